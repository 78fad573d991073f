/*
 * Encodes a key with letters as a Code 128 symbol that switches between subset C, two digits per
 * codeword, and subset A, one character per codeword. ChaveCode128AC decides whether a text
 * qualifies, CodewordsCode128AC turns it into values ending in check and stop, and ModulosCode128
 * expands those into bars and spaces.
 */
#include "BarcodeCode128AC.h"

#include <array>
#include <string>

#include "ReportError.h"

namespace lumidoc::report {

namespace {

// 99 switches to C only while A is in force; within C it is the digit pair 99.
constexpr int kCodeC = 99, kCodeA = 101, kStartC = 105, kStop = 106;

// Bar and space widths of the values 0 to 106 (ISO/IEC 15417); 106 is the stop pattern.
constexpr std::array<const char *, 107> kLarguras = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

bool Digito(char c) { return c >= '0' && c <= '9'; }

size_t DigitosSeguidos(std::string_view text, size_t from) {
  size_t n = 0;
  while (from + n < text.size() && Digito(text[from + n])) ++n;
  return n;
}

// Space gives 0, '0' gives 16 and 'A' gives 33; lower case and control characters throw.
int ValorA(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code < 32 || code > 95)
    throw ReportError("Não foi possível gerar o código de barras da chave \"" + std::string(1, c) +
                      "\": caractere fora dos subconjuntos A e C do Code 128.");
  return code - 32;
}

}  // namespace

// Upper-case letters are accepted only at indexes 6 to 17, and at least one is required.
bool ChaveCode128AC(std::string_view text) {
  if (text.size() != 44) return false;
  bool letra = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool cnpj = i >= 6 && i < 18;
    if (cnpj && c >= 'A' && c <= 'Z')
      letra = true;
    else if (!Digito(c))
      return false;
  }
  return letra;
}

std::vector<int> CodewordsCode128AC(std::string_view text) {
  if (text.empty()) return {};
  std::vector<int> words{kStartC};
  bool subsetC = true;
  size_t i = 0;
  while (i < text.size()) {
    const size_t run = DigitosSeguidos(text, i);
    if (subsetC) {
      // Takes the even part of the run: "12345" followed by a letter emits 12 and 34, leaving the
      // 5 for subset A.
      for (size_t end = i + run - run % 2; i < end; i += 2)
        words.push_back((text[i] - '0') * 10 + (text[i + 1] - '0'));
      if (i < text.size()) {
        words.push_back(kCodeA);
        subsetC = false;
      }
      continue;
    }
    // An odd run gives its first digit to A so that the rest pairs up: "34567" becomes 19, 99, 45,
    // 67.
    if (run >= 4) {
      if (run % 2 == 1) words.push_back(ValorA(text[i++]));
      words.push_back(kCodeC);
      subsetC = true;
      continue;
    }
    words.push_back(ValorA(text[i++]));
  }
  // The start value has weight 1 and word k has weight k. "12AB3456" gives 105, 12, 101, 33, 34,
  // 99, 34, 56; the sum is 1645, so the check value is 100.
  int soma = words[0];
  for (size_t k = 1; k < words.size(); ++k) soma += words[k] * static_cast<int>(k);
  words.push_back(soma % 103);
  words.push_back(kStop);
  return words;
}

ModuleMatrix ModulosCode128(const std::vector<int> &codewords) {
  ModuleMatrix matrix;
  matrix.rows = codewords.empty() ? 0 : 1;
  for (const int word : codewords) {
    if (word < 0 || word > kStop) throw ReportError("Código de barras Code 128 inválido.");
    // Every pattern starts with a bar. Six widths end in a space, so the next pattern can follow
    // directly; the stop has a seventh width and closes the symbol with a bar.
    bool barra = true;
    for (const char *largura = kLarguras[static_cast<size_t>(word)]; *largura;
         ++largura, barra = !barra)
      matrix.dark.insert(matrix.dark.end(), static_cast<size_t>(*largura - '0'), barra);
  }
  matrix.columns = static_cast<int>(matrix.dark.size());
  return matrix;
}

}  // namespace lumidoc::report
