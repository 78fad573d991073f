// The start-up decision of the viewer, kept apart from any window so it can be tested:
// which side (NF-e, CT-e or MDF-e) a file goes to, and which template that side loads.
#pragma once

#include <string>
#include <string_view>

#include "ParsedFile.h"

namespace lumidoc::viewer {

enum class LadoDocumento { NFe, CTe, MDFe, NFSe };

inline constexpr std::string_view kMensagemSemArquivo =
    "Associe um arquivo XML da NF-e ou CT-e ao aplicativo e abra o XML com duplo clique ou "
    "enter.";
inline constexpr std::string_view kTemplateDANFE = "DANFeRetrato.fr3";
inline constexpr std::string_view kTemplateDACTE = "DACTE_RETRATO.fr3";
inline constexpr std::string_view kTemplateDAMDFE = "DAMDFE.fr3";
inline constexpr std::string_view kTemplateDANFSe = "DANFSe.fr3";

// A path is a CT-e when the letters C, T, E stand in a row anywhere in it, in any case,
// folder names included; the file's contents play no part.
LadoDocumento DecidirLado(std::string_view caminho);

// The side a file goes to: the path's (DecidirLado), unless the file holds no document of
// that side but holds documents of the other; then the content's, and `aviso` says so for
// standard error. Each side is recognised by the documents located in the parsed file (a comment
// or a CDATA section does not count). A file that holds MDF-e (or events of MDF-e alone) and none
// of the path's side is an MDF-e, without a warning: no path names that side.
// The NFS-e has no path rule either: a file that holds one (or NFS-e events alone) and none of
// the path's side is an NFS-e, without a warning.
struct LadoEscolhido {
  LadoDocumento lado;
  std::string aviso;  // empty when the path's side holds
};
LadoEscolhido EscolherLado(std::string_view caminho, const ParsedFile &arquivo);
// Whether the parsed file holds documents of the families that `lado` prints.
bool TemDocumentosDoLado(const ParsedFile &arquivo, LadoDocumento lado);
// The same decision on the file's bytes; bytes that cannot be parsed keep the path's side.
LadoEscolhido EscolherLado(std::string_view caminho, std::string_view bytes);

// A file read once (its size checked first; a FIFO or /dev/stdin works) and parsed once, with
// the side its documents go to: every later step (reading, signature check) works on it.
// Raises EFOpenError naming the path when the file cannot be read, ELmdDFeException when it is
// too large or its XML is malformed.
struct ArquivoAberto {
  ParsedFilePtr arquivo;
  LadoEscolhido escolha;
};
ArquivoAberto AbrirArquivo(const std::string &caminho);

// The template of the side, in the program's folder (which must end with "/" or be empty).
std::string CaminhoTemplate(LadoDocumento lado, std::string_view pastaPrograma);

}  // namespace lumidoc::viewer
