/*
 * Reads the whole DACTE_SAMPLE file and rebuilds its text around a generated infDoc element, with
 * the rest of the sample left as it was.
 */
#include "DacteAmostra.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace lumidoc::bench {

std::string AmostraCTe(int chaves) {
  std::ifstream entrada(DACTE_SAMPLE, std::ios::binary);
  std::string xml((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  const size_t inicio = xml.find("<infDoc>");
  const size_t fim = xml.find("</infDoc>");
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  std::string documentos = "<infDoc>";
  char chave[64];
  for (int i = 1; i <= chaves; ++i) {
    // 26 fixed digits, i in eight, a 1, i in eight and a 0 make 44.
    std::snprintf(chave, sizeof chave, "35261211222333000181550010%08d1%08d0", i, i);
    documentos += std::string("<infNFe><chave>") + chave + "</chave></infNFe>";
  }
  // The tail starts at the closing infDoc tag, so documentos must not add one.
  return xml.substr(0, inicio) + documentos + xml.substr(fim);
}

}  // namespace lumidoc::bench
