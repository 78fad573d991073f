/*
 * Converts between Windows-1252 bytes, code points and UTF-8. Only 0x80 to 0x9F need a table, read
 * by index in one direction and searched in the other. The UTF-8 decoder reports failure yet still
 * advances, so a caller can scan damaged text to its end, while the validator stops at the first
 * failure. No state is kept between calls; the position belongs to the caller.
 */
#include "Windows1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace lumidoc {

namespace {

// Code points of the bytes 0x80 to 0x9F; the other bytes are their own code point.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t Windows1252ToCodePoint(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

bool CodePointToWindows1252(char32_t cp, uint8_t &byte) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    byte = static_cast<uint8_t>(cp);
    return true;
  }
  // The index found gives the byte: U+20AC sits at index 0 and becomes 0x80. U+0080 is not in the
  // table, so it ends in false, and byte is then left untouched.
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) {
      byte = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

void AppendUtf8(std::string &out, char32_t cp) {
  // Replaced before the length is chosen, so that a surrogate can't be written as three bytes.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 gives C3 A9: the upper bits 0x03 go into the lead byte, the low six bits 0x29 into
    // the continuation.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool NextUtf8CodePoint(std::string_view s, size_t &i, char32_t &cp) {
  const auto byteAt = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  // Requires i < s.size(); there is no check for an empty rest.
  const uint8_t lead = byteAt(i);
  if (lead < 0x80) {
    cp = lead;
    ++i;
    return true;
  }
  size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // C0, C1 and F5 to FF match no branch and leave length at 0, as does a stray continuation byte,
  // so all of them fail below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  }
  bool ok = length != 0 && i + length <= s.size();
  for (size_t k = 1; ok && k < length; ++k) {
    const uint8_t next = byteAt(i + k);
    if ((next & 0xC0) != 0x80) ok = false;
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum catches overlong forms that the lead byte alone doesn't reveal: E0 80 80 decodes
  // to 0, below 0x800.
  if (ok && (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)))
    ok = false;
  if (!ok) {
    // Consumes the lead byte only, so a valid character right after a broken sequence is still
    // decoded.
    cp = lead;
    ++i;
    return false;
  }
  cp = value;
  i += length;
  return true;
}

namespace {

// The position of the first byte at or after i that is not ASCII, found eight bytes at a time.
size_t SkipAscii(std::string_view bytes, size_t i) {
  // The mask tests the top bit of eight bytes at once, whatever the byte order. memcpy allows an
  // unaligned start. The byte loop below then finds the exact position within the word, or
  // finishes a tail shorter than eight bytes.
  for (uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (i < bytes.size() && static_cast<uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  char32_t cp = 0;
  while (i < bytes.size()) {
    // Runs of ASCII are the common case; skip them without decoding.
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      i = SkipAscii(bytes, i + 1);
      continue;
    }
    if (!NextUtf8CodePoint(bytes, i, cp)) return false;
  }
  return true;
}

}  // namespace lumidoc
