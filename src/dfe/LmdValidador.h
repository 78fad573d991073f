// Masks of the Brazilian identifiers printed on the auxiliary documents. Every function accepts
// any text and gives a text of its mask's shape (padded with "0" or cut).
#pragma once

#include <string>
#include <string_view>

namespace lumidoc {

// 999.999.999-99 from the digits, padded on the left with "0" to 11 (a longer value keeps its
// first 11).
std::string FormatarCPF(std::string_view aValue);
// 99.999.999/9999-99, likewise with 14 digits. An alphanumeric CNPJ (CNPJComLetras) keeps its
// letters in the same mask: 12.ABC.345/01DE-35.
std::string FormatarCNPJ(std::string_view aValue);
// "" without digits; the CNPJ form for exactly 14 digits or an alphanumeric CNPJ; the CPF form
// otherwise.
std::string FormatarCNPJouCPF(std::string_view aValue);
// 99999-999. A five-digit prefix gets "000" behind it; other values are padded on the left.
std::string FormatarCEP(std::string_view aValue);
std::string FormatarCEP(int aValue);
// A masked telephone number by its count of digits (after leading zeros are dropped and the
// default area code is put in front of a number of 9 digits or fewer); "" for no number.
std::string FormatarFone(std::string_view aValue, std::string_view dddPadrao = {});
// Walks the mask from its end: each "*" takes the next character of the trimmed value from its
// end, "0" once the value is used up; other mask characters are copied. Leftover characters
// of the value are dropped.
std::string FormatarMascaraNumerica(std::string_view aNumValue, std::string_view mascara);

}  // namespace lumidoc
