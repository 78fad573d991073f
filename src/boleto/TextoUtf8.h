// Small UTF-8 helpers of the boleto library: the layouts count "characters", our texts are UTF-8,
// so a character is one code point (an invalid byte counts as one character of its own).
// The library keeps its own helpers: it links nothing of the viewer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::texto {

// Byte length of the UTF-8 sequence that starts at s[i], 1 for an invalid or truncated one.
size_t TamanhoSequenciaUtf8(std::string_view s, size_t i);
inline size_t TamanhoSequencia(std::string_view s, size_t i) {
  return static_cast<unsigned char>(s[i]) < 0x80 ? 1 : TamanhoSequenciaUtf8(s, i);
}

// Number of characters of s.
size_t CaracteresUtf8(std::string_view s);
inline size_t Caracteres(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return CaracteresUtf8(s);
  return s.size();  // ASCII, the usual case: one byte, one character
}

// The first n characters of s (all of s when it has fewer).
std::string_view PrefixoUtf8(std::string_view s, size_t n);
inline std::string_view Prefixo(std::string_view s, size_t n) {
  const size_t k = n < s.size() ? n : s.size();
  for (size_t i = 0; i < k; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return PrefixoUtf8(s, n);
  return s.substr(0, k);
}

// The character at position pos (0-based); empty when s is shorter.
std::string_view CaractereEm(std::string_view s, size_t pos);

// The classic 1-based Copy over characters: `count` characters from position `pos1`.
std::string_view Copiar(std::string_view s, size_t pos1, size_t count);

// Everything but the last n characters (empty when s has n or fewer).
std::string_view SemUltimos(std::string_view s, size_t n);

// The character that contains byte i, walking back over continuation bytes.
std::string_view CaractereDoByte(std::string_view s, size_t i);

// s for a message: invalid bytes as \xNN, cut after `maximo` characters with "…".
std::string ParaMensagem(std::string_view s, size_t maximo = 40);

// True when every byte of s belongs to a well-formed UTF-8 sequence (no overlong forms, no
// surrogates).
bool Utf8Valido(std::string_view s);

// The bytes of s read as Windows-1252 (every byte one character; the five unassigned bytes
// keep their Latin-1 code point), as UTF-8.
std::string DeWindows1252(std::string_view s);

// UTF-8 as Windows-1252 bytes; false when a character has no Windows-1252 byte.
bool ParaWindows1252(std::string_view utf8, std::string &bytes);

}  // namespace quorvel::texto
