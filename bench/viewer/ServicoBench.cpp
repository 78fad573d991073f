// The local service under load: POST /pdf of a one-item NF-e from as many clients as there are
// cores, against a service with one worker per core (requests per second, to set beside the
// batch's files per second of lumidoc_bench).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/Http.h"

namespace {

using lumidoc::testing::Pedir;

struct Servico {
  int porta = lumidoc::testing::PortaLivre();
  pid_t pid = -1;
  std::string xml;

  Servico() {
    std::ifstream f(LUMIDOC_EXAMPLES "/nfe/nfe-exemplo.xml", std::ios::binary);
    std::ostringstream texto;
    texto << f.rdbuf();
    xml = texto.str();
    const std::string endereco = "127.0.0.1:" + std::to_string(porta);
    const std::string trabalhos = std::to_string(std::thread::hardware_concurrency());
    pid = fork();
    if (pid == 0) {
      std::freopen("/dev/null", "w", stderr);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      execl(LUMIDOC_EXE, LUMIDOC_EXE, "--servir", endereco.c_str(), "-j", trabalhos.c_str(),
            static_cast<char *>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200 && Pedir(porta, "GET", "/saude").codigo != 200; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~Servico() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

Servico &ServicoDoBench() {
  static Servico servico;
  return servico;
}

void BM_ServicoPdf(benchmark::State &state) {
  Servico &servico = ServicoDoBench();
  for (auto _ : state) {
    const auto r = Pedir(servico.porta, "POST", "/pdf", servico.xml);
    if (r.codigo != 200) state.SkipWithError("o serviço não respondeu 200");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServicoPdf)->ThreadPerCpu()->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
