// Running the program as a user or a batch job runs it: a shell command whose standard output,
// standard error (through a file) and exit status the tests read.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace lumidoc::testing {

struct Saida {
  int status = -1;
  std::string out, err;
};

inline std::string Aspas(const std::string &texto) { return "'" + texto + "'"; }

inline std::string Ler(const std::string &caminho) {
  std::ifstream in(caminho, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << in.rdbuf();
  return conteudo.str();
}

// Runs `comando` with its standard error sent to `erros`; -1 as status when it did not exit.
inline Saida Executar(const std::string &comando, const std::string &erros) {
  Saida saida;
  if (FILE *pipe = popen((comando + " 2>" + Aspas(erros)).c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) saida.out.append(buffer, n);
    const int status = pclose(pipe);
    saida.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  saida.err = Ler(erros);
  return saida;
}

// The text of a PDF as pdftotext lays it out ("" when it cannot be read); "-raw" gives it in the
// order it was written, which keeps rotated text together.
inline std::string TextoDoPdf(const std::string &pdf, const char *modo = "-layout") {
  std::string texto;
  if (FILE *pipe =
          popen(("pdftotext " + std::string(modo) + " " + Aspas(pdf) + " -").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) texto.append(buffer, n);
    pclose(pipe);
  }
  return texto;
}

}  // namespace lumidoc::testing
