/*
 * Walks UTF-8 text one sequence at a time and converts it to and from Windows-1252. The other
 * functions rest on the sequence length, which is at least 1 even for a bad byte, so their loops
 * always advance and never read past the end. The prefix, copy and cut functions return views into
 * the caller's text, which must outlive them.
 */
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
  // 0xC0 and 0xC1 could only start overlong forms, and bytes from 0xF5 only values past U+10FFFF,
  // so they fall to the last branch. Each branch keeps the lead byte's payload bits in cp.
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
  // Each continuation byte adds six bits. For "€", E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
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
  // Position 0 is taken as 1, which also keeps pos1 - 1 from wrapping around. Copiar("ação", 2, 2)
  // skips "a" and returns "çã", four bytes.
  if (pos1 == 0) pos1 = 1;
  const std::string_view resto = s.substr(Prefixo(s, pos1 - 1).size());
  return Prefixo(resto, count);
}

std::string_view SemUltimos(std::string_view s, size_t n) {
  // Last n bytes all ASCII: they are the last n characters, whatever comes before them.
  if (s.size() > n) {
    bool ascii = true;
    for (size_t i = s.size() - n; i < s.size(); ++i)
      ascii = ascii && static_cast<unsigned char>(s[i]) < 0x80;
    if (ascii) return s.substr(0, s.size() - n);
  }
  const size_t total = Caracteres(s);
  // The comparison comes first because total - n is unsigned and would wrap for a short s.
  return total <= n ? std::string_view() : Prefixo(s, total - n);
}

// A sequence has at most three continuation bytes, so three steps back are enough. For "é", C3 A9,
// and i = 1, the sequence at 0 has length 2 and reaches past 1, so both bytes are returned. A
// continuation byte that no sequence covers is returned alone. i must be below s.size().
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
    // Tested only while text remains, so a text of exactly `maximo` characters gets no "…".
    if (chars == maximo) {
      out += "…";
      break;
    }
    const size_t n = TamanhoSequencia(s, i);
    const auto c = static_cast<unsigned char>(s[i]);
    // Length 1 with the high bit set marks an invalid byte: 0xE7 is written as \xE7.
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

namespace {

// Code points of the bytes 0x80 to 0x9F; the others are their own code point.
constexpr char16_t kWindows1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form needed here: the only caller passes Windows-1252 characters,
// the highest being U+2122.
void AdicionarUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The code point of the well-formed sequence at s[i] of n bytes.
char32_t CodigoUtf8(std::string_view s, size_t i, size_t n) {
  const auto b = [&](size_t k) { return char32_t(static_cast<unsigned char>(s[i + k])); };
  if (n == 1) return b(0);
  if (n == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (n == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

}  // namespace

bool Utf8Valido(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const size_t n = TamanhoSequenciaUtf8(s, i);
    // ASCII was handled above, so a length of 1 here means an invalid byte.
    if (n == 1) return false;
    i += n;
  }
  return true;
}

std::string DeWindows1252(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    AdicionarUtf8(out, c >= 0x80 && c < 0xA0 ? char32_t(kWindows1252Alto[c - 0x80]) : c);
  }
  return out;
}

// When it returns false, `bytes` holds the characters converted before the one that failed.
bool ParaWindows1252(std::string_view utf8, std::string &bytes) {
  bytes.clear();
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = TamanhoSequencia(utf8, i);
    if (n == 1 && static_cast<unsigned char>(utf8[i]) >= 0x80) return false;
    const char32_t c = CodigoUtf8(utf8, i, n);
    i += n;
    // These code points equal their byte. U+0080 to U+009F must go through the table instead,
    // where U+0081 is found at k = 1 and gives 0x81, while U+0080 is not found and fails.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      bytes += char(c);
      continue;
    }
    bool achou = false;
    for (int k = 0; k < 32 && !achou; ++k)
      if (kWindows1252Alto[k] == c) {
        bytes += char(0x80 + k);
        achou = true;
      }
    if (!achou) return false;
  }
  return true;
}

}  // namespace quorvel::texto
