// The batch machinery: which files a batch takes, the names it gives, and the workers that run
// it (results of every input, a crash costing only its own input).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <map>
#include <set>

#include "ViewerArquivos.h"
#include "WorkerPool.h"

namespace lumidoc::viewer {
namespace {

void Criar(const std::string &caminho) { std::ofstream(caminho) << "<x/>"; }

std::vector<std::string> Caminhos(const std::vector<Entrada> &entradas) {
  std::vector<std::string> caminhos;
  for (const Entrada &e : entradas) caminhos.push_back(e.caminho);
  return caminhos;
}

TEST(ColetarEntradas, FoldersGiveTheirXmlFilesRecursivelySortedAndFilesAsNamedOnce) {
  QTemporaryDir temp;
  const std::string dir = temp.path().toStdString();
  std::filesystem::create_directories(dir + "/lote/b");
  Criar(dir + "/lote/b/2.xml");
  Criar(dir + "/lote/1.XML");
  Criar(dir + "/lote/notas.txt");
  Criar(dir + "/avulsa.dat");
  std::filesystem::create_directories(dir + "/vazia");

  const std::vector<Entrada> entradas =
      ColetarEntradas({dir + "/avulsa.dat", dir + "/lote", dir + "/lote/b/2.xml", dir + "/vazia",
                       dir + "/falta.xml"});
  EXPECT_EQ(Caminhos(entradas),
            (std::vector<std::string>{dir + "/avulsa.dat", dir + "/lote/1.XML",
                                      dir + "/lote/b/2.xml", dir + "/falta.xml"}));
  for (const Entrada &e : entradas) EXPECT_EQ(e.erro, "") << e.caminho;
}

TEST(NomesUnicos, LaterClaimsOfATakenNameGetANumberBeforeTheExtension) {
  NomesUnicos nomes;
  const std::pair<const char *, const char *> casos[] = {
      {"/p/chave-nfe.pdf", "/p/chave-nfe.pdf"},       {"/p/chave-nfe.pdf", "/p/chave-nfe-2.pdf"},
      {"/q/chave-nfe.pdf", "/q/chave-nfe.pdf"},       {"/p/chave-nfe.pdf", "/p/chave-nfe-3.pdf"},
      {"/p/chave-nfe-2.pdf", "/p/chave-nfe-2-2.pdf"},  // taken by the second claim
  };
  for (const auto &[pedido, dado] : casos) EXPECT_EQ(nomes.Reservar(pedido), dado) << pedido;
}

// Every input gets exactly one result, whatever the number of workers.
TEST(RunPool, EveryInputGetsItsOwnResultOnAnyNumberOfWorkers) {
  std::vector<std::string> entradas;
  for (int i = 0; i < 200; ++i) entradas.push_back("entrada " + std::to_string(i));
  for (const int trabalhos : {1, 4, 16}) {
    std::map<std::size_t, InputResult> resultados;
    RunPool(
        entradas, trabalhos,
        [] {
          return Job([](std::size_t i, const std::string &entrada) {
            if (i % 7 == 3) throw std::runtime_error("falhou " + entrada);
            return InputResult{true, {entrada, std::to_string(getpid())}, {}};
          });
        },
        [&](std::size_t i, InputResult &r) { EXPECT_TRUE(resultados.emplace(i, r).second) << i; });
    ASSERT_EQ(resultados.size(), entradas.size()) << trabalhos;
    std::set<std::string> processos;
    for (const auto &[i, r] : resultados) {
      if (i % 7 == 3) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro, "falhou " + entradas[i]);
      } else {
        ASSERT_TRUE(r.ok) << i;
        EXPECT_EQ(r.saidas.at(0), entradas[i]);
        processos.insert(r.saidas.at(1));
      }
    }
    // One worker runs in this process; more run in their own.
    EXPECT_EQ(processos.count(std::to_string(getpid())), trabalhos == 1 ? 1u : 0u) << trabalhos;
  }
}

TEST(RunPool, AWorkerThatDiesFailsOnlyTheInputItHeld) {
  std::vector<std::string> entradas;
  for (int i = 0; i < 40; ++i) entradas.push_back(std::to_string(i));
  std::map<std::size_t, InputResult> resultados;
  RunPool(
      entradas, 3,
      [] {
        return Job([](std::size_t i, const std::string &entrada) {
          // SIGKILL, as the kernel's out-of-memory killer sends it: a sanitizer build would
          // catch a SIGSEGV and exit instead.
          if (i == 5 || i == 17) std::raise(SIGKILL);
          return InputResult{true, {entrada}, {}};
        });
      },
      [&](std::size_t i, InputResult &r) { resultados.emplace(i, r); });
  ASSERT_EQ(resultados.size(), entradas.size());
  for (const auto &[i, r] : resultados) {
    if (i == 5 || i == 17) {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.erro.find("Falha ao processar " + entradas[i] +
                            ": o processo que o tratava "
                            "terminou com o sinal 9"),
                std::string::npos)
          << r.erro;
    } else {
      EXPECT_TRUE(r.ok) << i << r.erro;
    }
  }
}

// When every worker has died, new ones take the inputs left: a crash costs its own input only,
// however many workers it leaves.
TEST(RunPool, DeadWorkersAreReplaced) {
  std::vector<std::string> entradas;
  for (int i = 0; i < 12; ++i) entradas.push_back(std::to_string(i));
  std::map<std::size_t, InputResult> resultados;
  RunPool(
      entradas, 2,
      [] {
        return Job([](std::size_t i, const std::string &entrada) {
          if (i < 2) std::raise(SIGKILL);  // the first input of each of the two workers
          return InputResult{true, {entrada}, {}};
        });
      },
      [&](std::size_t i, InputResult &r) { resultados.emplace(i, r); });
  ASSERT_EQ(resultados.size(), entradas.size());
  for (const auto &[i, r] : resultados) EXPECT_EQ(r.ok, i >= 2) << i << " " << r.erro;
}

TEST(RunPool, AJobThatCannotBeBuiltFailsEveryInputWithItsMessage) {
  const std::vector<std::string> entradas = {"a", "b", "c", "d"};
  for (const int trabalhos : {1, 2}) {
    std::map<std::size_t, InputResult> resultados;
    RunPool(
        entradas, trabalhos, []() -> Job { throw std::runtime_error("sem fontes"); },
        [&](std::size_t i, InputResult &r) { resultados.emplace(i, r); });
    ASSERT_EQ(resultados.size(), entradas.size());
    for (const auto &[i, r] : resultados) EXPECT_EQ(r.erro, "sem fontes") << i;
  }
}

}  // namespace
}  // namespace lumidoc::viewer

namespace lumidoc::viewer {
namespace {

// SIGTERM (or Ctrl-C) in the middle of a batch: no input starts after it, the ones left fail as
// not started, and RunPool returns so that the caller can clean up and report.
TEST(RunPool, AnInterruptionStartsNoMoreInputsAndEveryInputStillGetsAResult) {
  std::vector<std::string> entradas;
  for (int i = 0; i < 400; ++i) entradas.push_back(std::to_string(i));
  const pid_t lote = getpid();
  for (const int trabalhos : {1, 3}) {
    std::map<std::size_t, InputResult> resultados;
    RunPool(
        entradas, trabalhos,
        [lote] {
          return Job([lote](std::size_t i, const std::string &entrada) {
            if (i == 3) kill(lote, SIGTERM);
            usleep(2000);  // an input takes a while: the batch stops long before the end
            return InputResult{true, {entrada}, {}};
          });
        },
        [&](std::size_t i, InputResult &r) { EXPECT_TRUE(resultados.emplace(i, r).second) << i; });
    ASSERT_EQ(resultados.size(), entradas.size()) << trabalhos;
    EXPECT_TRUE(resultados[3].ok);
    std::size_t naoIniciadas = 0;
    for (const auto &[i, r] : resultados) {
      if (!r.naoIniciada) continue;
      ++naoIniciadas;
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.erro, "O lote foi interrompido antes de processar " + entradas[i] + ".");
    }
    EXPECT_GT(naoIniciadas, 200u) << trabalhos;
    if (trabalhos == 1) {
      EXPECT_EQ(naoIniciadas, entradas.size() - 4);
    }
  }
}

}  // namespace
}  // namespace lumidoc::viewer
