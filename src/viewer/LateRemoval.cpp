#include "LateRemoval.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace lumidoc::viewer {

namespace {

// The helper: reads paths ('\0' after each) from `entrada` until it closes, `linhas` threads
// unlink them.
[[noreturn]] void Ajudar(int entrada, int linhas) {
  // An interrupted batch still wants its old files gone; the batch closes the pipe when it ends.
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  std::mutex trava;
  std::condition_variable mudou;
  std::deque<std::string> fila;
  bool fim = false;
  std::vector<std::thread> threads;
  for (int i = 0; i < linhas; ++i)
    threads.emplace_back([&] {
      for (;;) {
        std::unique_lock<std::mutex> lock(trava);
        mudou.wait(lock, [&] { return fim || !fila.empty(); });
        if (fila.empty()) return;
        const std::string caminho = std::move(fila.front());
        fila.pop_front();
        lock.unlock();
        unlink(caminho.c_str());
      }
    });
  std::string resto;
  char bloco[4096];
  for (;;) {
    const ssize_t lidos = read(entrada, bloco, sizeof bloco);
    if (lidos < 0 && errno == EINTR) continue;
    if (lidos <= 0) break;
    resto.append(bloco, static_cast<std::size_t>(lidos));
    std::size_t inicio = 0;
    std::lock_guard<std::mutex> lock(trava);
    for (std::size_t fimLinha; (fimLinha = resto.find('\0', inicio)) != std::string::npos;
         inicio = fimLinha + 1)
      fila.push_back(resto.substr(inicio, fimLinha - inicio));
    resto.erase(0, inicio);
    mudou.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(trava);
    fim = true;
  }
  mudou.notify_all();
  for (std::thread &t : threads) t.join();
  _exit(0);
}

}  // namespace

LateRemoval::LateRemoval(int linhas) {
  int canal[2];
  if (pipe2(canal, O_CLOEXEC) != 0) return;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid == 0) {
    close(canal[1]);
    Ajudar(canal[0], std::max(1, linhas));
  }
  close(canal[0]);
  if (pid < 0) {
    close(canal[1]);
    return;
  }
  ajudante_ = pid;
  canal_ = canal[1];
}

LateRemoval::~LateRemoval() {
  if (ajudante_ < 0) return;
  close(canal_);
  while (waitpid(ajudante_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void LateRemoval::Remover(const std::string &caminho) {
  if (ajudante_ >= 0) {
    const std::string linha = caminho + '\0';
    std::size_t escritos = 0;
    while (escritos < linha.size()) {
      const ssize_t n = write(canal_, linha.data() + escritos, linha.size() - escritos);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      escritos += static_cast<std::size_t>(n);
    }
    if (escritos == linha.size()) return;
    // The helper is gone: the rest is removed here.
    close(canal_);
    waitpid(ajudante_, nullptr, 0);
    ajudante_ = -1;
  }
  unlink(caminho.c_str());
}

}  // namespace lumidoc::viewer
