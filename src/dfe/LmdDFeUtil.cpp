#include "LmdDFeUtil.h"

#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

bool ChaveAcessoValida(std::string_view chave) {
  if (chave.size() != 44) return false;
  for (size_t i = 0; i < chave.size(); ++i) {
    const char c = chave[i];
    const bool digito = c >= '0' && c <= '9';
    const bool letra = c >= 'A' && c <= 'Z' && i >= 6 && i < 18;
    if (!digito && !letra) return false;
  }
  return true;
}

std::string_view ChaveDoId(std::string_view id, std::string_view prefixo) {
  if (!id.starts_with(prefixo)) return {};
  const std::string_view chave = id.substr(prefixo.size());
  return ChaveAcessoValida(chave) ? chave : std::string_view();
}

bool XmlEstaAssinado(std::string_view aXML) {
  return FindIgnoringCase(aXML, "<signature") != std::string_view::npos;
}

std::string FormatarNumeroDocumentoFiscal(std::string_view aValue) {
  const std::string s = Poem_Zeros(aValue, 9);
  return std::string(Utf8Copy(s, 1, 3)) + "." + std::string(Utf8Copy(s, 4, 3)) + "." +
         std::string(Utf8Copy(s, 7, 3));
}

std::string FormatarChaveAcesso(std::string_view aValue) {
  const std::string s = SomenteChaveAcesso(aValue);
  std::string out;
  for (size_t i = 0; i + 1 < s.size(); i += 4) out.append(s, i, 4).append(" ");
  return TrimRight(out);
}

}  // namespace lumidoc
