// The jobs that run until they are stopped, run as a shop's technician runs them: the watch
// folder beside an ERP and the local service for web ERPs (loopback only).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/Comando.h"
#include "support/Http.h"

namespace fs = std::filesystem;
using lumidoc::testing::Aspas;
using lumidoc::testing::Conectar;
using lumidoc::testing::Executar;
using lumidoc::testing::Ler;
using lumidoc::testing::Pedir;
using lumidoc::testing::PortaLivre;
using lumidoc::testing::RespostaHttp;

namespace {

const std::string kExe = LUMIDOC_EXE;
const std::string kNFe = std::string(LUMIDOC_EXAMPLES) + "/nfe/nfe-exemplo.xml";
const std::string kCTe = std::string(LUMIDOC_EXAMPLES) + "/cte/cte-rodoviario.xml";
constexpr const char *kChaveNFe = "35261212345678000195550010000012341876543219";
constexpr const char *kChaveCTe = "35261212345678000195570010000012341000012347";

class Pasta {
 public:
  Pasta() {
    std::string modelo = (fs::temp_directory_path() / "lumidoc-servico-teste-XXXXXX").string();
    caminho_ = mkdtemp(modelo.data());
  }
  ~Pasta() { fs::remove_all(caminho_); }
  const fs::path &operator()() const { return caminho_; }

 private:
  fs::path caminho_;
};

// The program started in the background, stopped with SIGTERM by Parar() or at the end.
class Processo {
 public:
  Processo(std::vector<std::string> argumentos, const fs::path &erros) {
    pid_ = fork();
    if (pid_ == 0) {
      std::freopen(erros.c_str(), "w", stderr);
      std::freopen((erros.string() + ".out").c_str(), "w", stdout);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      std::vector<char *> argv{const_cast<char *>(kExe.c_str())};
      for (std::string &a : argumentos) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(kExe.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Processo() {
    if (pid_ > 0) Parar();
  }
  // The exit status after SIGTERM (-1 when it did not exit by itself within 10 s).
  int Parar() {
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      int estado = 0;
      if (waitpid(pid_, &estado, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

bool Esperar(const std::function<bool()> &condicao, int segundos = 20) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
  while (std::chrono::steady_clock::now() < limite) {
    if (condicao()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condicao();
}

size_t Arquivos(const fs::path &pasta) {
  std::error_code erro;
  size_t n = 0;
  for (const auto &item : fs::directory_iterator(pasta, erro))
    if (item.is_regular_file()) ++n;
  return n;
}

// --- The watch folder ------------------------------------------------------------------------

TEST(LumidocVigia, EveryFileOnceWhateverWayItArrives) {
  Pasta tmp;
  const fs::path entrada = tmp() / "entrada", saida = tmp() / "pdf";
  fs::create_directories(entrada);
  fs::copy_file(kNFe, entrada / "ja-estava.xml");  // there before the start
  Processo vigia({"--vigiar", entrada.string(), "--pdf", saida.string(), "-j", "2"},
                 tmp() / "erros.txt");
  ASSERT_TRUE(Esperar([&] { return Arquivos(entrada / "processados") == 1; }));

  fs::copy_file(kCTe, tmp() / "rascunho.tmp");
  fs::rename(tmp() / "rascunho.tmp", entrada / "renomeado.xml");  // renamed in
  {
    // Written slowly: half, a pause longer than the scan's rest, then the rest.
    const std::string xml = Ler(kNFe);
    std::ofstream lento(entrada / "lento.xml", std::ios::binary);
    lento << xml.substr(0, xml.size() / 2) << std::flush;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    lento << xml.substr(xml.size() / 2);
  }
  std::ofstream(entrada / "quebrado.xml") << "<NFe><infNFe>";
  fs::copy_file(kNFe, entrada / "ignorado.txt");
  ASSERT_TRUE(Esperar([&] {
    return Arquivos(entrada / "processados") == 3 && fs::exists(entrada / "erros" / "quebrado.xml");
  })) << Ler((tmp() / "erros.txt").string());
  // Taken only once its writer had closed it.
  EXPECT_FALSE(fs::exists(entrada / "erros" / "lento.xml"));
  fs::copy_file(kNFe, entrada / "ja-estava.xml");  // the same name again
  ASSERT_TRUE(Esperar([&] { return Arquivos(entrada / "processados") == 4; }));
  EXPECT_EQ(vigia.Parar(), 0);

  EXPECT_TRUE(fs::exists(entrada / "processados" / "ja-estava.xml"));
  EXPECT_TRUE(fs::exists(entrada / "processados" / "ja-estava-2.xml"));
  EXPECT_TRUE(fs::exists(entrada / "processados" / "lento.xml"));
  EXPECT_TRUE(fs::exists(entrada / "processados" / "renomeado.xml"));
  EXPECT_TRUE(fs::exists(entrada / "ignorado.txt"));  // not an XML: left alone
  EXPECT_TRUE(fs::exists(saida / (std::string(kChaveNFe) + "-nfe.pdf")));
  EXPECT_TRUE(fs::exists(saida / (std::string(kChaveCTe) + "-cte.pdf")));
  EXPECT_EQ(Arquivos(saida), 2u);  // no scratch file left behind
  // The broken file's message names it, beside it in erros.
  const std::string mensagem = Ler((entrada / "erros" / "quebrado.xml.txt").string());
  EXPECT_NE(mensagem.find("quebrado.xml"), std::string::npos) << mensagem;
  EXPECT_EQ(mensagem.find(".lumidoc-andamento"), std::string::npos) << mensagem;
  // One line per file.
  const std::string log = Ler((tmp() / "erros.txt.out").string());
  EXPECT_NE(log.find("lento.xml: "), std::string::npos) << log;
  EXPECT_NE(log.find(std::string(kChaveCTe) + "-cte.pdf"), std::string::npos) << log;
}

TEST(LumidocVigia, FilesClaimedByAStoppedRunAreDoneAgain) {
  Pasta tmp;
  const fs::path entrada = tmp() / "entrada", saida = tmp() / "pdf";
  // What a run killed in the middle of a file leaves behind.
  fs::create_directories(entrada / ".lumidoc-andamento" / "99999");
  fs::copy_file(kNFe, entrada / ".lumidoc-andamento" / "99999" / "nota.xml");
  Processo vigia({"--vigiar", entrada.string(), "--pdf", saida.string()}, tmp() / "erros.txt");
  ASSERT_TRUE(Esperar([&] { return fs::exists(entrada / "processados" / "nota.xml"); }))
      << Ler((tmp() / "erros.txt").string());
  EXPECT_EQ(vigia.Parar(), 0);
  EXPECT_TRUE(fs::exists(saida / (std::string(kChaveNFe) + "-nfe.pdf")));
  EXPECT_FALSE(fs::exists(entrada / ".lumidoc-andamento" / "99999"));
}

TEST(LumidocVigia, UsageErrorsSayWhatIsMissing) {
  Pasta tmp;
  const std::string erros = (tmp() / "erros.txt").string();
  struct Caso {
    const char *nome, *argumentos;
    int status;
    const char *mensagem;
  } casos[] = {
      {"sem saída", "--vigiar PASTA", 2, "--vigiar precisa de --pdf PASTA ou de --imprimir"},
      {"pasta inexistente", "--vigiar PASTA/nao-existe --pdf PASTA/pdf", 1, "não existe"},
      {"com arquivos", "--vigiar PASTA --pdf PASTA/pdf nota.xml", 2, "não recebe arquivos"},
  };
  for (const Caso &caso : casos) {
    std::string argumentos = caso.argumentos;
    for (size_t p; (p = argumentos.find("PASTA")) != std::string::npos;)
      argumentos.replace(p, 5, tmp().string());
    const auto r = Executar(Aspas(kExe) + " " + argumentos, erros);
    EXPECT_EQ(r.status, caso.status) << caso.nome;
    EXPECT_NE(r.err.find(caso.mensagem), std::string::npos) << caso.nome << ": " << r.err;
  }
}

// --- The local service -----------------------------------------------------------------------

class LumidocServico : public ::testing::Test {
 protected:
  void Iniciar(std::vector<std::string> extra = {}) {
    porta_ = PortaLivre();
    std::vector<std::string> argumentos{"--servir", "127.0.0.1:" + std::to_string(porta_), "-j",
                                        "2"};
    argumentos.insert(argumentos.end(), extra.begin(), extra.end());
    servico_ = std::make_unique<Processo>(argumentos, tmp_() / "servico.txt");
    ASSERT_TRUE(Esperar([&] { return Pedir(porta_, "GET", "/saude").codigo == 200; }))
        << Ler((tmp_() / "servico.txt").string());
  }

  Pasta tmp_;
  int porta_ = 0;
  std::unique_ptr<Processo> servico_;
};

TEST_F(LumidocServico, AnswersPdfVerificationAndHealth) {
  Iniciar();
  const RespostaHttp saude = Pedir(porta_, "GET", "/saude");
  EXPECT_EQ(saude.corpo, "{\"status\": \"ok\"}\n");

  const RespostaHttp pdf = Pedir(porta_, "POST", "/pdf", Ler(kNFe));
  ASSERT_EQ(pdf.codigo, 200) << pdf.corpo;
  EXPECT_EQ(pdf.corpo.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.cabecalhos.find("application/pdf"), std::string::npos);
  EXPECT_NE(pdf.cabecalhos.find(std::string(kChaveNFe) + "-nfe.pdf"), std::string::npos);

  const RespostaHttp verificacao = Pedir(porta_, "POST", "/verificar", Ler(kCTe));
  ASSERT_EQ(verificacao.codigo, 200) << verificacao.corpo;
  EXPECT_NE(verificacao.corpo.find(kChaveCTe), std::string::npos) << verificacao.corpo;
  EXPECT_EQ(verificacao.corpo.find("lumidoc-servico-"), std::string::npos) << verificacao.corpo;
  EXPECT_EQ(servico_->Parar(), 0);
}

TEST_F(LumidocServico, RefusesWhatItCannotServe) {
  Iniciar();
  struct Caso {
    const char *nome, *metodo, *caminho;
    std::string corpo, extra;
    int codigo;
    const char *mensagem;
  } casos[] = {
      {"XML quebrado", "POST", "/pdf", "<NFe><infNFe>", "", 422, "o XML enviado"},
      {"corpo vazio", "POST", "/pdf", "", "", 400, "vazio"},
      {"caminho desconhecido", "POST", "/outro", "x", "", 404, "Caminho desconhecido"},
      {"método errado", "GET", "/pdf", "", "", 405, "POST"},
      {"grande demais", "POST", "/pdf", "", "Content-Length: 40000000\r\n", 413, "32 MB"},
  };
  for (const Caso &caso : casos) {
    // The oversize case announces a body it never sends: the answer must not wait for it.
    const std::string extra = caso.extra;
    RespostaHttp r;
    if (extra.empty()) {
      r = Pedir(porta_, caso.metodo, caso.caminho, caso.corpo);
    } else {
      const int fd = Conectar(porta_);
      ASSERT_GE(fd, 0);
      const std::string pedido = std::string(caso.metodo) + " " + caso.caminho +
                                 " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
      ASSERT_GT(send(fd, pedido.data(), pedido.size(), MSG_NOSIGNAL), 0);
      std::string tudo;
      char buffer[4096];
      for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        tudo.append(buffer, static_cast<size_t>(n));
      close(fd);
      if (tudo.size() > 12) r.codigo = std::stoi(tudo.substr(9, 3));
      r.corpo = tudo;
    }
    EXPECT_EQ(r.codigo, caso.codigo) << caso.nome << ": " << r.corpo;
    EXPECT_NE(r.corpo.find(caso.mensagem), std::string::npos) << caso.nome << ": " << r.corpo;
  }
}

TEST_F(LumidocServico, SlowClientsDoNotHoldOthersAndLoadIsServed) {
  Iniciar();
  // Clients that connect and say nothing.
  std::vector<int> lentos;
  for (int i = 0; i < 6; ++i) lentos.push_back(Conectar(porta_));
  const std::string xml = Ler(kNFe);
  std::vector<int> codigos(24);
  std::vector<std::thread> clientes;
  for (size_t i = 0; i < codigos.size(); ++i)
    clientes.emplace_back([&, i] { codigos[i] = Pedir(porta_, "POST", "/pdf", xml).codigo; });
  for (std::thread &t : clientes) t.join();
  for (int fd : lentos) close(fd);
  for (size_t i = 0; i < codigos.size(); ++i) EXPECT_EQ(codigos[i], 200) << "pedido " << i;
}

TEST_F(LumidocServico, TokenIsCheckedOnEveryRequest) {
  const fs::path token = tmp_() / "token";
  std::ofstream(token) << "  segredo-de-teste \n";
  Iniciar({"--token", token.string()});
  EXPECT_EQ(Pedir(porta_, "POST", "/pdf", Ler(kNFe)).codigo, 401);
  EXPECT_EQ(Pedir(porta_, "POST", "/pdf", Ler(kNFe), "Authorization: Bearer errado\r\n").codigo,
            401);
  EXPECT_EQ(
      Pedir(porta_, "POST", "/pdf", Ler(kNFe), "Authorization: Bearer segredo-de-teste\r\n").codigo,
      200);
}

TEST(LumidocServicoInicio, AnyOtherAddressNeedsAToken) {
  Pasta tmp;
  struct Caso {
    const char *endereco;
    int status;
    const char *mensagem;
  } casos[] = {
      {"0.0.0.0:18080", 2, "token"},
      {"127.0.0.1:porta", 2, "endereço inválido"},
      {"127.0.0.1:99999", 2, "endereço inválido"},
  };
  for (const Caso &caso : casos) {
    const auto r = Executar(Aspas(kExe) + " --servir " + caso.endereco, (tmp() / "e.txt").string());
    EXPECT_EQ(r.status, caso.status) << caso.endereco;
    EXPECT_NE(r.err.find(caso.mensagem), std::string::npos) << caso.endereco << ": " << r.err;
  }
}

}  // namespace
