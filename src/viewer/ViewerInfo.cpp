#include "ViewerInfo.h"

#include <exception>

#include "ViewerStartup.h"

namespace lumidoc::viewer {

int MostrarInfo(const std::string &caminho, std::FILE *out, std::FILE *err) {
  if (caminho.empty()) {
    std::fprintf(err, "lumidoc: %.*s\n", int(kMensagemSemArquivo.size()),
                 kMensagemSemArquivo.data());
    return 2;
  }
  try {
    const LadoDocumento lado = DecidirLado(caminho);
    std::fprintf(out, "Arquivo: %s\nTipo: %s\nModelo de impressão: %s\n", caminho.c_str(),
                 lado == LadoDocumento::CTe ? "CT-e" : "NF-e",
                 CaminhoTemplate(lado, PastaDoPrograma()).c_str());
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace lumidoc::viewer
