#include "DacteAmostra.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace lumidoc::bench {

namespace {

std::string Ler(const char *caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string AmostraCTe(int chaves) {
  const std::string xml = Ler(DACTE_SAMPLE);
  const size_t inicio = xml.find("<infDoc>");
  const size_t fim = xml.find("</infDoc>");
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  std::string documentos = "<infDoc>";
  char chave[64];
  for (int i = 1; i <= chaves; ++i) {
    std::snprintf(chave, sizeof chave, "35261211222333000181550010%08d1%08d0", i, i);
    documentos += std::string("<infNFe><chave>") + chave + "</chave></infNFe>";
  }
  return xml.substr(0, inicio) + documentos + xml.substr(fim);
}

#ifdef DACTE_SAMPLE_SIMPLIFICADO
std::string AmostraCTeSimplificado(int entregas) {
  const std::string xml = Ler(DACTE_SAMPLE_SIMPLIFICADO);
  const size_t inicio = xml.find("<det ");
  const size_t fim = xml.find("<infModal");
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  std::string dets;
  char chave[64];
  for (int i = 1; i <= entregas; ++i) {
    dets += "<det nItem=\"" + std::to_string(i) +
            "\"><cMunIni>4106902</cMunIni><xMunIni>CURITIBA</xMunIni><cMunFim>4205407</cMunFim>"
            "<xMunFim>FLORIANOPOLIS</xMunFim><vPrest>10.00</vPrest><vRec>10.00</vRec>"
            "<Comp><xNome>FRETE PESO</xNome><vComp>10.00</vComp></Comp>";
    for (int j = 1; j <= 2; ++j) {
      std::snprintf(chave, sizeof chave, "41261111111111000111550010%08d%d%08d", i, j, i);
      dets += std::string("<infNFe><chNFe>") + chave + "</chNFe></infNFe>";
    }
    dets += "</det>";
  }
  return xml.substr(0, inicio) + dets + xml.substr(fim);
}
#endif

}  // namespace lumidoc::bench
