// An independent check of bar codes and digitable lines, written from the national rules
// (the interbank layout of the bar code, 44 digits; digitable line of 47 digits in five fields),
// not from the library's code: bar-code DV modulo 11 at position 5, line fields modulo 10, and the
// line holding exactly the digits of the bar code.
#pragma once

#include <string>
#include <string_view>

namespace validador {

inline bool SoDigitos(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// DV of the bar code: weights 2 to 9 from the right over the 43 other digits; 11 - remainder;
// 0, 10 and 11 become 1.
inline char DvCodigoBarras(std::string_view cb) {
  const std::string semDv = std::string(cb.substr(0, 4)) + std::string(cb.substr(5));
  int soma = 0, peso = 2;
  for (auto it = semDv.rbegin(); it != semDv.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int dv = 11 - soma % 11;
  return dv == 0 || dv == 10 || dv == 11 ? '1' : char('0' + dv);
}

// DV of a line field: weights 2, 1, 2... from the right; products above 9 count as the sum of
// their digits; (10 - sum mod 10) mod 10.
inline char DvCampo(std::string_view campo) {
  int soma = 0;
  bool dois = true;
  for (auto it = campo.rbegin(); it != campo.rend(); ++it) {
    int p = (*it - '0') * (dois ? 2 : 1);
    soma += p > 9 ? p - 9 : p;
    dois = !dois;
  }
  return char('0' + (10 - soma % 10) % 10);
}

// "" when the bar code is right, otherwise what is wrong with it.
inline std::string ErroCodigoBarras(std::string_view cb) {
  if (cb.size() != 44) return "o código de barras não tem 44 caracteres: " + std::string(cb);
  if (!SoDigitos(cb)) return "o código de barras tem caracteres que não são dígitos";
  if (cb[3] != '9') return "a moeda não é 9";
  if (cb[4] != DvCodigoBarras(cb)) return "DV do código de barras errado: " + std::string(cb);
  return {};
}

// "" when the line is right and matches the bar code, otherwise what is wrong.
inline std::string ErroLinhaDigitavel(std::string_view ln, std::string_view cb) {
  if (ln.size() != 54) return "a linha digitável não tem 54 caracteres: " + std::string(ln);
  static const std::string_view kForma = "99999.99999 99999.999999 99999.999999 9 99999999999999";
  int digitos = 0;
  for (size_t i = 0; i < ln.size(); ++i) {
    const bool digito = ln[i] >= '0' && ln[i] <= '9';
    if ((kForma[i] == '9') != digito || (!digito && ln[i] != kForma[i]))
      return "a linha digitável não tem a forma AAAAA.AAAAD BBBBB.BBBBBD CCCCC.CCCCCD K "
             "FFFFVVVVVVVVVV: " +
             std::string(ln);
    digitos += digito;
  }
  if (digitos != 47) return "a linha digitável não tem 47 dígitos";
  const std::string c1 = std::string(ln.substr(0, 5)) + std::string(ln.substr(6, 4));
  const std::string c2 = std::string(ln.substr(12, 5)) + std::string(ln.substr(18, 5));
  const std::string c3 = std::string(ln.substr(25, 5)) + std::string(ln.substr(31, 5));
  if (ln[10] != DvCampo(c1)) return "DV do campo 1 errado: " + std::string(ln);
  if (ln[23] != DvCampo(c2)) return "DV do campo 2 errado: " + std::string(ln);
  if (ln[36] != DvCampo(c3)) return "DV do campo 3 errado: " + std::string(ln);
  // The line is the bar code rearranged: bank and currency, free field, DV, factor and value.
  const std::string doCodigo = std::string(cb.substr(0, 4)) + std::string(cb.substr(19, 25)) +
                               std::string(cb.substr(4, 1)) + std::string(cb.substr(5, 14));
  const std::string daLinha =
      c1 + c2 + c3 + std::string(ln.substr(38, 1)) + std::string(ln.substr(40, 14));
  if (doCodigo != daLinha)
    return "a linha digitável não corresponde ao código de barras: " + std::string(ln) + " / " +
           std::string(cb);
  return {};
}

}  // namespace validador
