// Numbers and keys of fiscal documents as printed, and the signature test of a document.
#pragma once

#include <string>
#include <string_view>

namespace lumidoc {

// True when the text holds "<signature" in any letter case.
bool XmlEstaAssinado(std::string_view aXML);
// 999.999.999 from the value trimmed and padded on the left with "0" to 9 (not filtered).
std::string FormatarNumeroDocumentoFiscal(std::string_view aValue);
// The digits in groups of four separated by one blank. A last group that would begin at the
// very last digit is not written (45 digits lose the 45th; one digit gives ""). A key whose
// issuer CNPJ carries letters keeps them (SomenteChaveAcesso): "3526 0712 ABC3 4501 ...".
std::string FormatarChaveAcesso(std::string_view aValue);

}  // namespace lumidoc
