#include "JsonText.h"

#include <cstdint>

namespace lumidoc {

namespace {

// The length of the valid UTF-8 sequence that starts at s[at]; 0 when none does (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
size_t Utf8Sequence(std::string_view s, size_t at) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = b(0);
  size_t length = 0;
  unsigned char min = 0x80, max = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) min = 0xA0;  // overlong
    if (lead == 0xED) max = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) min = 0x90;  // overlong
    if (lead == 0xF4) max = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (at + length > s.size() || b(1) < min || b(1) > max) return 0;
  for (size_t i = 2; i < length; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return length;
}

}  // namespace

void AppendJsonString(std::string &out, std::string_view texto) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < texto.size();) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (c >= 0x80) {
      const size_t length = Utf8Sequence(texto, i);
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(texto, i, length);
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

std::string JsonString(std::string_view texto) {
  std::string out;
  out.reserve(texto.size() + 2);
  AppendJsonString(out, texto);
  return out;
}

}  // namespace lumidoc
