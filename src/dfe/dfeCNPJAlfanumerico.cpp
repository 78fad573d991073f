/*
 * Computes and checks the modulo 11 digits of CNPJs and access keys and extracts both from loose
 * text. One weighted sum serves every check digit. The validators recompute the digits and
 * compare, whereas the extractors test only the shape, so an extracted value may still have wrong
 * check digits. An empty result from an extractor means "no letters form", which sends the Somente
 * functions to the plain digit filter.
 */
#include "dfeCNPJAlfanumerico.h"

#include "LmdDFeUtil.h"
#include "LmdUtil.h"

namespace lumidoc {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }

char Maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// 0 for a remainder of 0 or 1, else 11 - remainder.
int DigitoModulo11(int soma) {
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// Weights 2, 3, ... 9, 2, 3 ... from the last character to the first.
int SomaPonderada(std::string_view texto) {
  int soma = 0, peso = 2;
  for (size_t i = texto.size(); i > 0; --i) {
    soma += ValorDigitoCNPJ(texto[i - 1]) * peso;
    // Restarts at 2 after 9, so the weights repeat every eight characters.
    peso = peso == 9 ? 2 : peso + 1;
  }
  return soma;
}

bool TodosAlfanumericos(std::string_view texto) {
  for (char c : texto)
    if (!CaractereAlfanumericoCNPJ(c)) return false;
  return true;
}

bool TodosDigitos(std::string_view texto) {
  for (char c : texto)
    if (!Digito(c)) return false;
  return true;
}

bool TemLetra(std::string_view texto) {
  for (char c : texto)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

}  // namespace

std::string CalcularDVCNPJ(std::string_view base) {
  if (base.size() != 12 || !TodosAlfanumericos(base)) return {};
  std::string comDV(base);
  // The order matters, as the second sum includes the first digit. For "12ABC34501DE" the first
  // sum is 459, remainder 8, digit 3; with that 3 appended the sum is 424, remainder 6, digit 5.
  comDV += static_cast<char>('0' + DigitoModulo11(SomaPonderada(comDV)));
  comDV += static_cast<char>('0' + DigitoModulo11(SomaPonderada(comDV)));
  return comDV.substr(12);
}

bool ValidarCNPJ(std::string_view cnpj) {
  // The size test comes first because substr(12) throws on a shorter text.
  return cnpj.size() == 14 && TodosDigitos(cnpj.substr(12)) &&
         CalcularDVCNPJ(cnpj.substr(0, 12)) == cnpj.substr(12);
}

int CalcularDVChaveAcesso(std::string_view chave43) {
  if (chave43.size() != 43 || !TodosAlfanumericos(chave43)) return -1;
  return DigitoModulo11(SomaPonderada(chave43));
}

bool ValidarChaveAcesso(std::string_view chave) {
  // The layout test must pass before position 43 is read.
  return ChaveAcessoValida(chave) && CalcularDVChaveAcesso(chave.substr(0, 43)) == chave[43] - '0';
}

std::string CNPJComLetras(std::string_view valor) {
  std::string s;
  for (char c : valor) {
    if (c == '.' || c == '/' || c == '-' || static_cast<unsigned char>(c) <= ' ') continue;
    s += Maiuscula(c);
    // Gives up at the fifteenth character, so a long text isn't copied whole.
    if (s.size() > 14) return {};
  }
  if (s.size() != 14 || !TodosAlfanumericos(s.substr(0, 12)) || !TodosDigitos(s.substr(12)) ||
      !TemLetra(s))
    return {};
  return s;
}

std::string ChaveComLetras(std::string_view valor) {
  std::string s;
  s.reserve(valor.size());
  for (char c : valor) {
    const char m = Maiuscula(c);
    if (CaractereAlfanumericoCNPJ(m)) s += m;
  }
  if (s.size() < 44) return {};
  // Keeps the tail because the letters of a prefix such as "NFe" also pass the filter above.
  s.erase(0, s.size() - 44);
  // Only offsets 6 to 17 are searched for a letter; a purely numeric key returns empty.
  if (!ChaveAcessoValida(s) || !TemLetra(std::string_view(s).substr(6, 12))) return {};
  return s;
}

std::string SomenteCNPJ(std::string_view valor) {
  std::string cnpj = CNPJComLetras(valor);
  // A value with letters but the wrong shape also lands in OnlyNumber.
  return cnpj.empty() ? OnlyNumber(valor) : cnpj;
}

std::string SomenteChaveAcesso(std::string_view valor) {
  std::string chave = ChaveComLetras(valor);
  return chave.empty() ? OnlyNumber(valor) : chave;
}

}  // namespace lumidoc
