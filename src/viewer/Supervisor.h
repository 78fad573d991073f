// Long-lived worker processes for the jobs that run until they are stopped (the watch folder,
// the local service). The workers are forked before any thread or Qt object exists, so each
// builds its own components once and keeps them (the warm path); a worker that dies is
// replaced, and SIGTERM or SIGINT stops them all in order.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>

namespace lumidoc::viewer {

// Whether this process has been asked to stop (SIGTERM or SIGINT). A worker checks it between
// jobs; the signal never interrupts a job half done (see AdiarParada).
bool PedidoParaParar();

// While one lives, SIGTERM and SIGINT wait: a job runs to its end and the request to stop is
// seen right after, by PedidoParaParar.
class AdiarParada {
 public:
  AdiarParada();
  ~AdiarParada();
  AdiarParada(const AdiarParada &) = delete;
  AdiarParada &operator=(const AdiarParada &) = delete;
};

// Runs `trabalhador` in `quantos` worker processes until SIGTERM or SIGINT, then sends each
// SIGTERM and waits for it. A worker that ends by itself or dies is replaced (a second later
// when it lived less than a second, so that a worker that cannot start does not spin), after
// `aoTerminar(pid)` has cleaned up what it held. `trabalhador` returns the worker's exit status.
// Returns 0 when stopped by a signal, 1 when a worker cannot be forked (the message on `err`).
int Supervisionar(int quantos, const std::function<int()> &trabalhador,
                  const std::function<void(pid_t)> &aoTerminar, std::FILE *err);

}  // namespace lumidoc::viewer
