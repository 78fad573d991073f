#include "Supervisor.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "LmdUtil.h"

namespace lumidoc::viewer {

namespace {

volatile std::sig_atomic_t pedidoParaParar = 0;

void AoSinalDeParada(int) { pedidoParaParar = 1; }

// No SA_RESTART: a wait (waitpid, poll) returns with EINTR, and the loop sees the request.
void InstalarSinaisDeParada() {
  struct sigaction acao {};
  acao.sa_handler = AoSinalDeParada;
  sigemptyset(&acao.sa_mask);
  sigaction(SIGTERM, &acao, nullptr);
  sigaction(SIGINT, &acao, nullptr);
}

sigset_t SinaisDeParada() {
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGTERM);
  sigaddset(&sinais, SIGINT);
  return sinais;
}

using Relogio = std::chrono::steady_clock;

pid_t Iniciar(const std::function<int()> &trabalhador) {
  const pid_t pid = fork();
  if (pid == 0) {
    pedidoParaParar = 0;
    InstalarSinaisDeParada();
    int status = 1;
    try {
      status = trabalhador();
    } catch (...) {
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
  }
  return pid;
}

}  // namespace

bool PedidoParaParar() { return pedidoParaParar != 0; }

AdiarParada::AdiarParada() {
  const sigset_t sinais = SinaisDeParada();
  sigprocmask(SIG_BLOCK, &sinais, nullptr);
}

AdiarParada::~AdiarParada() {
  const sigset_t sinais = SinaisDeParada();
  sigprocmask(SIG_UNBLOCK, &sinais, nullptr);
}

int Supervisionar(int quantos, const std::function<int()> &trabalhador,
                  const std::function<void(pid_t)> &aoTerminar, std::FILE *err) {
  InstalarSinaisDeParada();
  std::fflush(nullptr);  // a child must not write again what the parent had buffered
  std::map<pid_t, Relogio::time_point> vivos;
  int status = 0;
  for (int i = 0; i < quantos && !PedidoParaParar(); ++i) {
    const pid_t pid = Iniciar(trabalhador);
    if (pid < 0) {
      std::fprintf(err, "lumidoc: não foi possível iniciar um processo de trabalho: %s.\n",
                   DescricaoDoErro(errno).c_str());
      status = 1;
      pedidoParaParar = 1;
      break;
    }
    vivos[pid] = Relogio::now();
  }
  while (!PedidoParaParar()) {
    int estado = 0;
    const pid_t pid = waitpid(-1, &estado, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;  // no child left
    }
    const auto vivo = vivos.find(pid);
    if (vivo == vivos.end()) continue;
    const bool breve = Relogio::now() - vivo->second < std::chrono::seconds(1);
    vivos.erase(vivo);
    if (aoTerminar) aoTerminar(pid);
    if (PedidoParaParar()) break;
    if (WIFSIGNALED(estado))
      std::fprintf(
          err, "lumidoc: o processo de trabalho %d terminou com o sinal %d; outro o substitui.\n",
          static_cast<int>(pid), WTERMSIG(estado));
    if (breve) std::this_thread::sleep_for(std::chrono::seconds(1));
    const pid_t novo = Iniciar(trabalhador);
    if (novo > 0) vivos[novo] = Relogio::now();
  }
  for (const auto &[pid, inicio] : vivos) kill(pid, SIGTERM);
  for (const auto &[pid, inicio] : vivos) {
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    if (aoTerminar) aoTerminar(pid);
  }
  return status;
}

}  // namespace lumidoc::viewer
