#include "ViewerStartup.h"

#include <filesystem>
#include <system_error>

namespace lumidoc::viewer {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

LadoDocumento DecidirLado(std::string_view caminho) {
  for (size_t i = 0; i + 3 <= caminho.size(); ++i) {
    if (AsciiUpper(caminho[i]) == 'C' && AsciiUpper(caminho[i + 1]) == 'T' &&
        AsciiUpper(caminho[i + 2]) == 'E')
      return LadoDocumento::CTe;
  }
  return LadoDocumento::NFe;
}

std::string CaminhoTemplate(LadoDocumento lado, std::string_view pastaPrograma) {
  std::string caminho(pastaPrograma);
  caminho += lado == LadoDocumento::CTe ? kTemplateDACTE : kTemplateDANFE;
  return caminho;
}

std::string PastaDoPrograma() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string pasta = exe.parent_path().string();
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  return pasta;
}

}  // namespace lumidoc::viewer
