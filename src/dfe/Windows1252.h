// The built-in Windows-1252 table: the one 8-bit code page of the program. Every byte maps to
// exactly one character and back, so 8-bit text survives a round trip without loss. The five
// bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control
// characters of the same value (U+0081...), as the system code page does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumidoc {

char32_t Windows1252ToCodePoint(uint8_t byte);
// False when the character has no byte in the code page.
bool CodePointToWindows1252(char32_t cp, uint8_t &byte);

// Appends the UTF-8 form of cp (U+FFFD for a value that is not a scalar value).
void AppendUtf8(std::string &out, char32_t cp);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Reads the code point at s[i] of valid or invalid UTF-8 and advances i by at least one byte.
// An invalid sequence reads as one byte and gives false.
bool NextUtf8CodePoint(std::string_view s, size_t &i, char32_t &cp);

}  // namespace lumidoc
