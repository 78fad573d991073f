#include "ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "LmdUtil.h"

namespace lumidoc::viewer {

ScratchFolder::ScratchFolder(const std::string &pasta, const std::string &prefixo) {
  std::error_code erro;
  std::filesystem::create_directories(pasta, erro);
  std::string modelo = PathWithDelim(pasta) + prefixo + "XXXXXX";
  if (mkdtemp(modelo.data()) == nullptr)
    throw std::runtime_error("Não foi possível gravar na pasta " + pasta + ": " +
                             DescricaoDoErro(errno) + ".");
  caminho_ = modelo;
}

ScratchFolder::~ScratchFolder() {
  std::error_code erro;
  std::filesystem::remove_all(caminho_, erro);
}

}  // namespace lumidoc::viewer
