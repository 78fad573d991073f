#include "WatchFolder.h"

#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include "CapturedOutput.h"
#include "HeadlessJobs.h"
#include "LmdUtil.h"
#include "Supervisor.h"
#include "ViewerArquivos.h"

extern char **environ;

namespace lumidoc::viewer {

namespace fs = std::filesystem;

namespace {

constexpr const char *kProcessados = "processados";
constexpr const char *kErros = "erros";
constexpr const char *kAndamento = ".lumidoc-andamento";

// An XML file the watch folder takes: not hidden (its own folders and writers' temporary files).
bool EhXmlVisivel(const fs::path &nome) {
  const std::string texto = nome.filename().string();
  return EhXml(nome) && !texto.empty() && texto[0] != '.';
}

// `nome` in `pasta`, or "<stem>-2<ext>", "-3"... when that is taken.
fs::path NomeLivre(const fs::path &pasta, const fs::path &nome) {
  fs::path destino = pasta / nome;
  std::error_code erro;
  for (int n = 2; fs::exists(destino, erro); ++n)
    destino = pasta / (nome.stem().string() + "-" + std::to_string(n) + nome.extension().string());
  return destino;
}

void Mover(const fs::path &origem, const fs::path &pastaDestino) {
  std::error_code erro;
  fs::rename(origem, NomeLivre(pastaDestino, origem.filename()), erro);
  if (erro)
    throw std::runtime_error("Não foi possível mover " + origem.string() + " para " +
                             pastaDestino.string() + ": " + DescricaoDoErro(erro.value()) + ".");
}

// The files a worker (or an earlier run) had claimed go back to the folder watched.
void Devolver(const fs::path &reivindicados, const fs::path &entrada) {
  std::error_code erro;
  if (!fs::is_directory(reivindicados, erro)) return;
  for (const fs::directory_entry &arquivo : fs::directory_iterator(reivindicados, erro)) {
    try {
      Mover(arquivo.path(), entrada);
    } catch (const std::exception &) {
      // left where it is; the next start tries again
    }
  }
  fs::remove(reivindicados, erro);
}

void CriarPasta(const fs::path &pasta) {
  std::error_code erro;
  fs::create_directories(pasta, erro);
  if (erro || !fs::is_directory(pasta))
    throw std::runtime_error("Não foi possível criar a pasta " + pasta.string() + ": " +
                             DescricaoDoErro(erro ? erro.value() : ENOTDIR) + ".");
}

int Imprimir(const OpcoesVigia &opcoes, const std::string &caminho) {
  std::vector<std::string> argumentos{opcoes.programa, "--imprimir"};
  if (!opcoes.impressora.empty())
    argumentos.insert(argumentos.end(), {"--impressora", opcoes.impressora});
  argumentos.push_back(caminho);
  std::vector<char *> argv;
  for (std::string &a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, opcoes.programa.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return 1;
  int estado = 0;
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : 1;
}

class Vigia {
 public:
  Vigia(const OpcoesVigia &opcoes, std::FILE *out, std::FILE *err)
      : opcoes_(opcoes), entrada_(opcoes.entrada), out_(out), err_(err) {}

  int Executar() {
    reivindicados_ = entrada_ / kAndamento / std::to_string(getpid());
    CriarPasta(reivindicados_);
    const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify >= 0) inotify_add_watch(inotify, entrada_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    // Without events (no inotify), the folder is scanned every second.
    bool varrer = true;
    while (!PedidoParaParar()) {
      if (varrer) varrer = Varrer() || inotify < 0;
      if (inotify < 0) {
        usleep(1000 * 1000);
        continue;
      }
      pollfd espera{inotify, POLLIN, 0};
      if (poll(&espera, 1, varrer ? 1000 : 500) > 0) varrer = LerEventos(inotify) || varrer;
    }
    if (inotify >= 0) close(inotify);
    return 0;
  }

 private:
  // Returns whether the folder must be scanned again (the queue of events overflowed).
  bool LerEventos(int inotify) {
    alignas(inotify_event) char buffer[16384];
    std::vector<std::string> nomes;
    bool transbordou = false;
    for (ssize_t lidos; (lidos = read(inotify, buffer, sizeof buffer)) > 0;) {
      for (char *p = buffer; p < buffer + lidos;) {
        const auto *evento = reinterpret_cast<const inotify_event *>(p);
        if (evento->mask & IN_Q_OVERFLOW) transbordou = true;
        if (evento->len > 0 && EhXmlVisivel(evento->name)) nomes.emplace_back(evento->name);
        p += sizeof(inotify_event) + evento->len;
      }
    }
    for (const std::string &nome : nomes) {
      if (PedidoParaParar()) break;
      Tratar(nome);
    }
    return transbordou;
  }

  // The files that no event announced: there before the start, or missed when the queue of
  // events overflowed. A file changed in the last second may still be in its writer's hands:
  // its closing brings an event; if it was already closed, the next scan takes it. Returns
  // whether such a file was left for a later scan.
  bool Varrer() {
    std::error_code erro;
    std::set<std::string> nomes;
    bool recentes = false;
    const auto agora = fs::file_time_type::clock::now();
    for (const fs::directory_entry &item : fs::directory_iterator(entrada_, erro)) {
      if (!EhXmlVisivel(item.path()) || !item.is_regular_file(erro)) continue;
      const auto modificado = item.last_write_time(erro);
      if (erro) continue;
      if (agora - modificado >= std::chrono::seconds(1))
        nomes.insert(item.path().filename().string());
      else
        recentes = true;
    }
    for (const std::string &nome : nomes) {
      if (PedidoParaParar()) break;
      Tratar(nome);
    }
    return recentes;
  }

  void Tratar(const std::string &nome) {
    const fs::path original = entrada_ / nome;
    const fs::path meu = reivindicados_ / nome;
    // Whoever renames it first does it; the others find it gone.
    if (rename(original.c_str(), meu.c_str()) != 0) return;
    AdiarParada adiar;
    std::string pdfs, erro;
    try {
      erro = Fazer(meu, original, pdfs);
    } catch (const std::exception &e) {
      erro = e.what();
    }
    try {
      if (erro.empty()) {
        Mover(meu, entrada_ / kProcessados);
        std::fprintf(out_, "%s: %s\n", nome.c_str(), pdfs.c_str());
        std::fflush(out_);
        return;
      }
      const fs::path destino = NomeLivre(entrada_ / kErros, nome);
      Mover(meu, entrada_ / kErros);
      GravarMensagem(entrada_ / kErros / (destino.filename().string() + ".txt"), erro);
      std::fprintf(err_, "lumidoc: %s: %s\n", nome.c_str(), erro.c_str());
      std::fflush(err_);
    } catch (const std::exception &e) {
      std::fprintf(err_, "lumidoc: %s\n", e.what());
    }
  }

  // Returns "" or the message of the failure; `pdfs` gets the PDFs written, separated by blanks.
  std::string Fazer(const fs::path &meu, const fs::path &original, std::string &pdfs) {
    if (!opcoes_.pastaPdf.empty()) {
      const SaidaCapturada r = CapturarSaida([&](std::FILE *out, std::FILE *err) {
        return ExportPdf(opcoes_.pastaPdf, meu.string(), out, err);
      });
      pdfs = SemPrefixoDoPrograma(r.saida);
      std::replace(pdfs.begin(), pdfs.end(), '\n', ' ');
      if (r.status != 0) {
        const std::string mensagem =
            TrocarTodos(SemPrefixoDoPrograma(r.erros), meu.string(), original.string());
        return mensagem.empty() ? "não foi possível gravar o PDF" : mensagem;
      }
    }
    if (opcoes_.imprimir && Imprimir(opcoes_, meu.string()) != 0)
      return "não foi possível imprimir " + original.string();
    if (pdfs.empty()) pdfs = "impresso";
    return {};
  }

  static void GravarMensagem(const fs::path &arquivo, const std::string &mensagem) {
    if (std::FILE *f = std::fopen(arquivo.c_str(), "wb")) {
      std::fprintf(f, "%s\n", mensagem.c_str());
      std::fclose(f);
    }
  }

  const OpcoesVigia &opcoes_;
  fs::path entrada_, reivindicados_;
  std::FILE *out_, *err_;
};

}  // namespace

int VigiarPasta(const OpcoesVigia &opcoes, std::FILE *out, std::FILE *err) {
  const fs::path entrada(opcoes.entrada);
  std::error_code erro;
  if (!fs::is_directory(entrada, erro)) {
    std::fprintf(err, "lumidoc: a pasta a vigiar %s não existe ou não é uma pasta.\n",
                 opcoes.entrada.c_str());
    return 1;
  }
  if (access(entrada.c_str(), R_OK | W_OK | X_OK) != 0) {
    std::fprintf(err, "lumidoc: sem permissão para ler e gravar na pasta a vigiar %s.\n",
                 opcoes.entrada.c_str());
    return 1;
  }
  try {
    for (const char *pasta : {kProcessados, kErros, kAndamento}) CriarPasta(entrada / pasta);
    if (!opcoes.pastaPdf.empty()) CriarPasta(opcoes.pastaPdf);
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  // What a run that was stopped or crashed had claimed is done again.
  for (const fs::directory_entry &pasta : fs::directory_iterator(entrada / kAndamento, erro))
    Devolver(pasta.path(), entrada);
  std::fprintf(err, "lumidoc: vigiando %s com %d processo(s); Ctrl-C para parar.\n",
               opcoes.entrada.c_str(), opcoes.trabalhos);
  std::fflush(err);
  return Supervisionar(
      opcoes.trabalhos, [&] { return Vigia(opcoes, out, err).Executar(); },
      [&](pid_t pid) { Devolver(entrada / kAndamento / std::to_string(pid), entrada); }, err);
}

}  // namespace lumidoc::viewer
