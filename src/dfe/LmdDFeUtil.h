// Numbers and keys of fiscal documents as printed, and the signature test of a document.
#pragma once

#include <string>
#include <string_view>

namespace lumidoc {

// An access key as the layouts write it: 44 characters, all digits except positions 7 to 18
// (the issuer's CNPJ root and order), which may also be capital letters since the
// alphanumeric CNPJ.
bool ChaveAcessoValida(std::string_view chave);
// The access key of a document's Id attribute (prefixo followed by the key, as "NFe..." or
// "CTe..."); empty when the Id holds no valid key.
std::string_view ChaveDoId(std::string_view id, std::string_view prefixo);

// True when the text holds "<signature" in any letter case.
bool XmlEstaAssinado(std::string_view aXML);
// 999.999.999 from the value trimmed and padded on the left with "0" to 9 (not filtered).
std::string FormatarNumeroDocumentoFiscal(std::string_view aValue);
// The digits in groups of four separated by one blank. A last group that would begin at the
// very last digit is not written (45 digits lose the 45th; one digit gives ""). A key whose
// issuer CNPJ carries letters keeps them (SomenteChaveAcesso): "3526 0712 ABC3 4501 ...".
std::string FormatarChaveAcesso(std::string_view aValue);

}  // namespace lumidoc
