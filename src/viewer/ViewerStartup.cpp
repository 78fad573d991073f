#include "ViewerStartup.h"

#include "LmdUtil.h"

namespace lumidoc::viewer {

LadoDocumento DecidirLado(std::string_view caminho) {
  // ASCII-only upper-casing, so the path keeps its length and other letters stay as they are.
  return UpperCase(caminho).find("CTE") != std::string::npos ? LadoDocumento::CTe
                                                             : LadoDocumento::NFe;
}

std::string CaminhoTemplate(LadoDocumento lado, std::string_view pastaPrograma) {
  std::string caminho(pastaPrograma);
  caminho += lado == LadoDocumento::CTe ? kTemplateDACTE : kTemplateDANFE;
  return caminho;
}

}  // namespace lumidoc::viewer
