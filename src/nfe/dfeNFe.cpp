/*
 * Renders two stored values of the NF-e tree as text: the layout version as an XML attribute and a
 * vehicle's fuel code as a description.
 */
#include "dfeNFe.h"

#include <charconv>

namespace lumidoc {

std::string TInfNFe::VersaoStr() const {
  if (FVersao <= 0) return "versao=\"2.00\"";
  // Two decimals with "." whatever the process locale (to_chars ignores it).
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, FVersao, std::chars_format::fixed, 2);
  // to_chars adds no terminator, so end bounds the text (3.1 gives 3.10); a number too long for
  // buf, such as 1e70, falls back to 0.00.
  const std::string number = ec == std::errc() ? std::string(buf, end) : std::string("0.00");
  return "versao=\"" + number + "\"";
}

std::string TveicProd::CombDescricao() const {
  static constexpr const char *kDescricoes[] = {
      "01 - ALCOOL",
      "02 - GASOLINA",
      "03 - DIESEL",
      "04 - GASOGENIO",
      "05 - GAS METANO",
      "06 - ELETRICO/FONTE INTERNA",
      "07 - ELETRICO/FONTE EXTERNA",
      "08 - GASOL/GAS NATURAL COMBUSTIVEL",
      "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
      "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
      "11 - VIDE/CAMPO/OBSERVACAO",
      "12 - ALCOOL/GAS NATURAL VEICULAR",
      "13 - GASOLINA/GAS NATURAL VEICULAR",
      "14 - DIESEL/GAS NATURAL VEICULAR",
      "15 - GAS NATURAL VEICULAR",
      "16 - ALCOOL/GASOLINA",
      "17 - GASOLINA/ALCOOL/GAS NATURAL",
      "18 - GASOLINA/ELETRICO",
  };
  int32_t n = 0;
  if (!TryStrToInt(tpComb, n)) n = 0;
  // Row order is the code minus one: "02" reads as 2 and picks kDescricoes[1]. The limit 18 must
  // match the row count.
  if (n >= 1 && n <= 18) return kDescricoes[n - 1];
  return tpComb;
}

}  // namespace lumidoc
