// A job's standard output and error kept in memory, for the long-lived jobs (the watch folder,
// the service) that run the one-shot jobs of the command line and report what they wrote.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace lumidoc::viewer {

struct SaidaCapturada {
  int status = 1;
  std::string saida, erros;
};

// Runs `trabalho(out, err)` with both streams in memory. Status 1 and no text when memory for
// them cannot be had.
SaidaCapturada CapturarSaida(const std::function<int(std::FILE *out, std::FILE *err)> &trabalho);

// The job's messages as one line each, without the program's "lumidoc: " prefix.
std::string SemPrefixoDoPrograma(const std::string &texto);

// `texto` with every `de` replaced by `para`.
std::string TrocarTodos(std::string texto, const std::string &de, const std::string &para);

}  // namespace lumidoc::viewer
