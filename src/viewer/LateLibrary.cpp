#include "LateLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace lumidoc::viewer {

LateLibrary::LateLibrary(const char *soname) : soname_(soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) {
    const char *motivo = dlerror();
    throw std::runtime_error("Não foi possível carregar a biblioteca " + soname_ + ": " +
                             (motivo ? motivo : "motivo desconhecido") + ".");
  }
}

void *LateLibrary::Simbolo(const char *nome) const {
  void *simbolo = dlsym(handle_, nome);
  if (!simbolo)
    throw std::runtime_error("A biblioteca " + soname_ + " não tem a função " + nome +
                             " que este programa usa.");
  return simbolo;
}

}  // namespace lumidoc::viewer
