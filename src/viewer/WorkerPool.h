// Runs one job over many inputs on every core. Each worker is a process of its own, forked
// before any thread or Qt object exists: it builds its job once (components, parsed template,
// font data) and keeps it for every input it takes, its memory is its own and bounded, and a
// crash costs only the input it was working on. Inputs go to whichever worker is free.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lumidoc::viewer {

struct InputResult {
  bool ok = false;
  std::vector<std::string> saidas;  // what the job made of the input (PDF paths, a JSON text)
  std::string erro;  // why it failed, in Portuguese; with ok, what it warns of (still status 1)
  bool naoIniciada = false;  // failed because the batch was interrupted before it started
  std::string nota;          // how the input was read, said once per batch (no failure)
};

// Works on one input. Exceptions become a failed result with their message.
using Job = std::function<InputResult(std::size_t indice, const std::string &entrada)>;
// Builds a worker's job, once, inside the worker.
using JobFactory = std::function<Job()>;
// Called in the calling process with each finished input, in the order they finish.
using OnFinished = std::function<void(std::size_t indice, InputResult &resultado)>;

// The number of cores this process may use.
int DefaultWorkerCount();

// Runs the job over every input with at most `trabalhos` workers (never more than there are
// inputs). With one worker everything runs in this process. Call it before any other thread
// starts: workers are forked. A worker that dies is replaced; the input it held fails. Ctrl-C
// (SIGINT) or SIGTERM during the batch starts no further input: those left fail with a message
// and RunPool returns as usual, so the caller can clean up. Every input gets one result.
void RunPool(const std::vector<std::string> &entradas, int trabalhos, const JobFactory &criar,
             const OnFinished &aoConcluir);

}  // namespace lumidoc::viewer
