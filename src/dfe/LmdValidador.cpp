/*
 * Punctuates identifiers for printing. The CPF, CNPJ and CEP formatters bring their input to full
 * width first and then cut fixed slices, so short or empty input still fills the mask. A CNPJ with
 * letters is recognised before the digit filter runs, because that filter would strip them.
 * Telephones take another path: the digit count picks a mask, which the generic filler completes
 * from right to left.
 */
#include "LmdValidador.h"

#include <algorithm>

#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

std::string FormatarCPF(std::string_view aValue) {
  const std::string s = PadLeft(OnlyNumber(aValue), 11, '0');
  return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 3) + "-" + s.substr(9, 2);
}

std::string FormatarCNPJ(std::string_view aValue) {
  // An alphanumeric CNPJ keeps its letters (12.ABC.345/01DE-35).
  const std::string alfanumerico = CNPJComLetras(aValue);
  const std::string s = !alfanumerico.empty() ? alfanumerico : PadLeft(OnlyNumber(aValue), 14, '0');
  return s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 3) + "/" + s.substr(8, 4) + "-" +
         s.substr(12, 2);
}

std::string FormatarCNPJouCPF(std::string_view aValue) {
  if (!CNPJComLetras(aValue).empty()) return FormatarCNPJ(aValue);
  const std::string s = OnlyNumber(aValue);
  if (s.empty()) return "";
  return s.size() == 14 ? FormatarCNPJ(s) : FormatarCPF(s);
}

std::string FormatarCEP(std::string_view aValue) {
  std::string s = OnlyNumber(aValue);
  if (s.size() < 5) s = PadLeft(s, 5, '0');
  // "01310" becomes "01310000" and prints as 01310-000, while "1310100", a number that lost its
  // leading zero, becomes "01310100" and prints as 01310-100.
  s = s.size() == 5 ? PadRight(s, 8, '0') : PadLeft(s, 8, '0');
  return s.substr(0, 5) + "-" + s.substr(5, 3);
}

std::string FormatarCEP(int aValue) { return FormatarCEP(std::to_string(aValue)); }

std::string FormatarMascaraNumerica(std::string_view aNumValue, std::string_view mascara) {
  const std::string_view value = TrimView(aNumValue);
  std::string reversed;
  size_t next = value.size();  // characters of value still unused: value[0, next)
  for (size_t i = mascara.size(); i > 0; --i) {
    const char m = mascara[i - 1];
    if (m != '*')
      reversed += m;
    else if (next > 0)
      reversed += value[--next];
    else
      reversed += '0';
  }
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

std::string FormatarFone(std::string_view aValue, std::string_view dddPadrao) {
  std::string n = OnlyNumber(aValue);
  // Must be read before the zeros are removed; the 10-digit case needs it to recognise 0800
  // numbers.
  const bool beganWithZero = !n.empty() && n[0] == '0';
  n = RemoveZerosEsquerda(n);
  if (n.empty() || n == "0") return "";
  if (n.size() <= 9 && !dddPadrao.empty()) n = std::string(dddPadrao.substr(0, 2)) + n;
  // Drops a trunk zero behind the country code: "55011987654321" becomes "5511987654321" and
  // prints as +55(11)98765-4321.
  if (n.size() > 12) n = n.substr(0, 2) + RemoveZerosEsquerda(n.substr(2));
  std::string_view mask;
  switch (n.size()) {
    case 9:
      mask = "*****-****";
      break;
    case 10:
      // This mask has eleven places for ten digits, so the filler restores the dropped zero:
      // "08001234567" prints as 0800-123-4567.
      mask = beganWithZero && n.substr(1, 2) == "00" ? "****-***-****" : "(**)****-****";
      break;
    case 11:
      mask = "(**)*****-****";
      break;
    case 12:
      mask = "+**(**)****-****";
      break;
    default:
      mask = n.size() > 12 ? "+**(**)*****-****" : "****-****";
      break;
  }
  return FormatarMascaraNumerica(n, mask);
}

}  // namespace lumidoc
