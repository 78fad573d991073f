#include "dfeAuxiliar.h"

#include "LmdTypes.h"
#include "LmdUtil.h"
#include "Windows1252.h"

namespace lumidoc {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HexToAscii(std::string_view texto) {
  std::string out;
  for (size_t i = 0; i < texto.size(); i += 2) {
    const std::string_view pair = texto.substr(i, 2);
    int code = 0;
    for (char c : pair) {
      const int digit = HexDigitValue(c);
      if (digit < 0)
        throw EConvertError("'$" + std::string(pair) + "' is not a valid integer value");
      code = code * 16 + digit;
    }
    AppendUtf8(out, static_cast<char32_t>(code));
  }
  return out;
}

namespace {

// The "&#x" rule as written: take the first reference (through the first ";" after it, or to the
// end), decode it and replace every occurrence of it, until none is left. Each round costs the
// length of the text.
void ReplaceHexReferencesOneByOne(std::string &text) {
  // Every round replaces at least the reference found by a shorter text, so this ends.
  for (size_t a = text.find("&#x"); a != std::string::npos; a = text.find("&#x")) {
    const size_t semicolon = text.find(';', a);
    const size_t end = semicolon == std::string::npos ? text.size() : semicolon + 1;
    const std::string reference = text.substr(a, end - a);
    const std::string digits = ReplaceAll(ReplaceAll(reference, "&#x", ""), ";", "");
    text = ReplaceAll(text, reference, HexToAscii(digits));
  }
}

// The same result in one pass when every "&#x" starts a reference of hex digits closed by ";"
// and no decoded reference holds "&", "#", "x" or ";": references are then disjoint and no
// replacement can form or change another one. False (text untouched) otherwise.
bool ReplaceWellFormedHexReferences(std::string &text) {
  std::string out;
  size_t done = 0;
  for (size_t a = text.find("&#x"); a != std::string::npos; a = text.find("&#x", done)) {
    size_t end = a + 3;
    while (end < text.size() && HexDigitValue(text[end]) >= 0) ++end;
    if (end >= text.size() || text[end] != ';') return false;
    const std::string decoded = HexToAscii(std::string_view(text).substr(a + 3, end - a - 3));
    if (decoded.find_first_of("&#x;") != std::string::npos) return false;
    out.append(text, done, a - done).append(decoded);
    done = end + 1;
  }
  if (done == 0) return true;
  text = out.append(text, done);
  return true;
}

}  // namespace

std::string ReverterFiltroTextoXML(std::string_view aTexto) {
  std::string text(aTexto);
  if (text.find('&') != std::string::npos) {
    for (auto [entity, replacement] : {std::pair<std::string_view, std::string_view>{"&amp;", "&"},
                                       {"&lt;", "<"},
                                       {"&gt;", ">"},
                                       {"&quot;", "\""},
                                       {"&#39;", "'"}})
      if (text.find(entity) != std::string::npos) text = ReplaceAll(text, entity, replacement);
    if (!ReplaceWellFormedHexReferences(text)) ReplaceHexReferencesOneByOne(text);
  }
  return Trim(text);
}

size_t RetornarPosEx(std::string_view subStr, std::string_view s, size_t offset) {
  if (offset <= 1) {
    if (subStr.empty()) return 0;
    const size_t hit = s.find(subStr);
    return hit == std::string_view::npos ? 0 : hit + 1;
  }
  if (offset - 1 > s.size()) return 0;
  const size_t hit = s.find(subStr, offset - 1);
  return hit == std::string_view::npos ? 0 : hit + 1;
}

namespace dfeAuxiliar {

std::string IntToStrZero(int32_t numero, int tamanho) {
  if (tamanho <= 0) return "";
  const std::string padded =
      std::string(static_cast<size_t>(tamanho), '0') + std::to_string(numero);
  return padded.substr(padded.size() - static_cast<size_t>(tamanho));
}

}  // namespace dfeAuxiliar

}  // namespace lumidoc
