#include "TextoUtf8.h"

#include <cstdint>

namespace quorvel::texto {

namespace {
bool Continuacao(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t TamanhoSequenciaUtf8(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 1;
  }
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if (!Continuacao(d)) return 1;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 1;
  return n;
}

size_t CaracteresUtf8(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += TamanhoSequencia(s, i)) ++n;
  return n;
}

std::string_view PrefixoUtf8(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n && i < s.size(); ++k) i += TamanhoSequencia(s, i);
  return s.substr(0, i);
}

std::string_view CaractereEm(std::string_view s, size_t pos) {
  size_t i = 0;
  for (size_t k = 0; k < pos && i < s.size(); ++k) i += TamanhoSequencia(s, i);
  if (i >= s.size()) return {};
  return s.substr(i, TamanhoSequencia(s, i));
}

std::string_view Copiar(std::string_view s, size_t pos1, size_t count) {
  if (pos1 == 0) pos1 = 1;
  const std::string_view resto = s.substr(Prefixo(s, pos1 - 1).size());
  return Prefixo(resto, count);
}

std::string_view SemUltimos(std::string_view s, size_t n) {
  const size_t total = Caracteres(s);
  return total <= n ? std::string_view() : Prefixo(s, total - n);
}

std::string_view CaractereDoByte(std::string_view s, size_t i) {
  if (Continuacao(static_cast<unsigned char>(s[i]))) {
    for (size_t back = 1; back <= 3 && back <= i; ++back) {
      const size_t start = i - back;
      if (Continuacao(static_cast<unsigned char>(s[start]))) continue;
      const size_t n = TamanhoSequencia(s, start);
      if (start + n > i) return s.substr(start, n);
      break;
    }
  }
  return s.substr(i, 1);
}

std::string ParaMensagem(std::string_view s, size_t maximo) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < s.size();) {
    if (chars == maximo) {
      out += "…";
      break;
    }
    const size_t n = TamanhoSequencia(s, i);
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 1 && c >= 0x80) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
    ++chars;
  }
  return out;
}

}  // namespace quorvel::texto
