// The markup of an XML text, recognised once on the raw text so that the tag reader's plain
// searches only ever meet real tags.
//
// NormalizarMarcacao rewrites a document into the one form the tag reader searches:
// - comments, processing instructions (the XML declaration too) and the DOCTYPE are dropped;
// - a CDATA section becomes its text with & < > escaped;
// - tags lose the blanks before ">" (`<vNF >` is `<vNF>`, `</vNF >` is `</vNF>`), and
//   attributes are written as ` name="value"` whatever the quotes and blanks around "=";
// - a "<" that starts no markup is text and becomes "&lt;".
// Text and attribute values keep their entity references: they are decoded once, in each value
// read (DecodificarEntidades), so an escaped tag in a value stays text. Entities declared in a
// DOCTYPE are not expanded.
//
// A text that ends inside a comment, a CDATA section, a tag or a declaration was cut short:
// the result stops where that construct began and Cortado tells where. Markup that no XML
// allows (a malformed character reference such as "&#x-41;", a tag broken inside) raises
// EXMLMalformado with the byte offset in the text.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumidoc {

class EXMLMalformado : public std::runtime_error {
 public:
  EXMLMalformado(const std::string &motivo, size_t posicao)
      : std::runtime_error(motivo), posicao_(posicao) {}
  // Byte offset (from 0) in the text given to NormalizarMarcacao.
  size_t Posicao() const { return posicao_; }

 private:
  size_t posicao_;
};

struct NormalizedMarkup {
  std::string texto;
  // Where the construct that the text ends inside began (byte offset from 0); npos when the
  // text is complete.
  size_t cortado = std::string::npos;
  // The longest run of text between two tags (CDATA and references count as the text they
  // are written as) and where it begins in `texto`, for the loaders' limits.
  size_t maiorTexto = 0;
  size_t posicaoMaiorTexto = 0;
};

NormalizedMarkup NormalizarMarcacao(std::string_view texto);

// "linha L, coluna C" of a byte offset, lines and columns from 1; a column counts characters.
std::string LinhaColuna(std::string_view texto, size_t posicao);

}  // namespace lumidoc
