// The start-up decision of the viewer, kept apart from any window so it can be tested:
// which side (NF-e, CT-e or MDF-e) a file goes to, and which template that side loads.
#pragma once

#include <string>
#include <string_view>

namespace lumidoc::viewer {

enum class LadoDocumento { NFe, CTe, MDFe };

inline constexpr std::string_view kMensagemSemArquivo =
    "Associe um arquivo XML da NF-e ou CT-e ao aplicativo e abra o XML com duplo clique ou "
    "enter.";
inline constexpr std::string_view kTemplateDANFE = "DANFeRetrato.fr3";
inline constexpr std::string_view kTemplateDACTE = "DACTE_RETRATO.fr3";
inline constexpr std::string_view kTemplateDAMDFE = "DAMDFE.fr3";

// A path is a CT-e when the letters C, T, E stand in a row anywhere in it, in any case,
// folder names included; the file's contents play no part.
LadoDocumento DecidirLado(std::string_view caminho);

// The side a file goes to: the path's (DecidirLado), unless the file holds no document of
// that side but holds documents of the other; then the content's, and `aviso` says so for
// standard error. Each side is recognised by the closing tags of its documents, as its loader
// finds them (a comment or a CDATA section does not count). A file that cannot be read keeps
// the path's side: its loader reports why. A file that holds MDF-e and none of the path's side
// is an MDF-e, without a warning: no path names that side.
struct LadoEscolhido {
  LadoDocumento lado;
  std::string aviso;  // empty when the path's side holds
};
LadoEscolhido EscolherLado(const std::string &caminho);
// The same decision on the file's bytes.
LadoEscolhido EscolherLado(std::string_view caminho, std::string_view bytes);

// The template of the side, in the program's folder (which must end with "/" or be empty).
std::string CaminhoTemplate(LadoDocumento lado, std::string_view pastaPrograma);

}  // namespace lumidoc::viewer
