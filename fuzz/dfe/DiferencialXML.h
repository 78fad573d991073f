// What a real XML parser (pugixml) reads from a well-formed input, for the fuzz targets to
// compare with what the tag reader and the document readers give for the same paths. A
// divergence (an escaped tag taken as markup, a comment read as a value, a value decoded
// twice) aborts the run.
#pragma once

#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "LmdUtil.h"
#include "Windows1252.h"
#include "dfeAuxiliar.h"

namespace lumidoc::fuzz {

inline void Exigir(bool condicao) {
  if (!condicao) std::abort();
}

// Both trees of the input: values decoded and as written. False when the input is not
// well-formed XML in UTF-8 (the comparison then has nothing to say).
struct ArvoresXML {
  pugi::xml_document decodificada, crua;

  bool Analisar(std::string_view bytes) {
    // The reader reads stray bytes as Windows-1252; the parser passes them on as they are.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF" || !IsValidUtf8(bytes)) return false;
    const std::string encoding = LowerCase(DeclaredEncoding(bytes));
    if (!encoding.empty() && encoding != "utf-8") return false;
    constexpr unsigned base = pugi::parse_default;
    return decodificada.load_buffer(bytes.data(), bytes.size(), base, pugi::encoding_utf8) &&
           crua.load_buffer(bytes.data(), bytes.size(), base & ~pugi::parse_escapes,
                            pugi::encoding_utf8) &&
           decodificada.document_element();
  }
};

// The text an element holds directly (its character data and CDATA sections, in order).
inline std::string TextoDe(pugi::xml_node no) {
  std::string texto;
  for (pugi::xml_node filho : no.children())
    if (filho.type() == pugi::node_pcdata || filho.type() == pugi::node_cdata)
      texto += filho.value();
  return texto;
}

inline bool Folha(pugi::xml_node no) {
  for (pugi::xml_node filho : no.children())
    if (filho.type() == pugi::node_element) return false;
  return true;
}

inline bool MesmoNome(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

// The elements of the tree named `nome`, compared as the tag reader compares (ASCII case).
inline int ContarNome(pugi::xml_node raiz, std::string_view nome) {
  int n = MesmoNome(raiz.name(), nome) ? 1 : 0;
  for (pugi::xml_node filho : raiz.children())
    if (filho.type() == pugi::node_element) n += ContarNome(filho, nome);
  return n;
}

// The elements whose name begins with `prefixo` (a namespace prefix such as "ide:").
inline int ContarPrefixo(pugi::xml_node raiz, std::string_view prefixo) {
  int n = std::string_view(raiz.name()).starts_with(prefixo) ? 1 : 0;
  for (pugi::xml_node filho : raiz.children())
    if (filho.type() == pugi::node_element) n += ContarPrefixo(filho, prefixo);
  return n;
}

// The first element named `nome` in document order.
inline pugi::xml_node PrimeiroComNome(pugi::xml_node raiz, std::string_view nome) {
  if (MesmoNome(raiz.name(), nome)) return raiz;
  for (pugi::xml_node filho : raiz.children())
    if (filho.type() == pugi::node_element)
      if (pugi::xml_node achado = PrimeiroComNome(filho, nome)) return achado;
  return {};
}

// The parser turns line ends into "\n"; the reader keeps them as written. Both are trimmed.
inline std::string Comparavel(std::string_view valor) {
  std::string texto;
  for (size_t i = 0; i < valor.size(); ++i) {
    if (valor[i] == '\r') {
      texto += '\n';
      if (i + 1 < valor.size() && valor[i + 1] == '\n') ++i;
    } else {
      texto += valor[i];
    }
  }
  return Trim(texto);
}

// Where the comparison has nothing to say: references to codes that are no XML character
// (the reader gives U+FFFD, the parser the code itself) and the accented-letter entities of the
// old layouts (the reader decodes them, an XML parser does not know them).
inline bool ForaDaComparacao(std::string_view cru) {
  for (size_t at = cru.find('&'); at != std::string_view::npos; at = cru.find('&', at + 1)) {
    if (cru.substr(at, 2) == "&#") {
      size_t fim = 0;
      char32_t codigo = 0;
      if (!LerReferenciaCaractere(cru, at, fim, codigo) || !EhCaractereXML(codigo)) return true;
      continue;
    }
    const size_t fim = cru.find(';', at);
    if (fim == std::string_view::npos) break;
    const std::string_view nome = cru.substr(at + 1, fim - at - 1);
    if (nome != "amp" && nome != "lt" && nome != "gt" && nome != "quot" && nome != "apos")
      return true;
  }
  return false;
}

}  // namespace lumidoc::fuzz
