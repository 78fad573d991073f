// The start-up decision of the viewer, kept apart from any window so it can be tested:
// which side (NF-e or CT-e) a path goes to, and which template that side loads.
#pragma once

#include <string>
#include <string_view>

namespace lumidoc::viewer {

enum class LadoDocumento { NFe, CTe };

inline constexpr std::string_view kMensagemSemArquivo =
    "Associe um arquivo XML da NF-e ou CT-e ao aplicativo e abra o XML com duplo clique ou "
    "enter.";
// Until the CT-e reader arrives, the CT-e side says so.
inline constexpr const char *kMensagemCTeIndisponivel =
    "A leitura de CT-e ainda não está disponível nesta versão.";
inline constexpr std::string_view kTemplateDANFE = "DANFeRetrato.fr3";
inline constexpr std::string_view kTemplateDACTE = "DACTE_RETRATO.fr3";

// A path is a CT-e when the letters C, T, E stand in a row anywhere in it, in any case,
// folder names included; the file's contents play no part.
LadoDocumento DecidirLado(std::string_view caminho);

// The template of the side, in the program's folder (which must end with "/" or be empty).
std::string CaminhoTemplate(LadoDocumento lado, std::string_view pastaPrograma);

}  // namespace lumidoc::viewer
