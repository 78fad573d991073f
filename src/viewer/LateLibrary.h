// A shared library opened the first time a job needs it instead of at every start: the PDF
// joiner and the HTTP service pull in some dozen libraries (a TLS stack among them) that a
// one-file run would otherwise load, relocate and initialise for nothing.
#pragma once

#include <string>

namespace lumidoc::viewer {

class LateLibrary {
 public:
  // Opens `soname` (kept open until the process ends); raises std::runtime_error in Portuguese
  // when it cannot.
  explicit LateLibrary(const char *soname);

  // The function `nome` of the library, with the type of its declaration in the library's
  // header (`Funcao<decltype(MHD_stop_daemon)>("MHD_stop_daemon")`); raises when it is missing.
  template <typename F>
  F *Funcao(const char *nome) const {
    return reinterpret_cast<F *>(Simbolo(nome));
  }

 private:
  void *Simbolo(const char *nome) const;

  void *handle_ = nullptr;
  std::string soname_;
};

}  // namespace lumidoc::viewer
