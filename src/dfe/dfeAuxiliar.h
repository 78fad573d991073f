// Text helpers of the document readers: entity decoding of tag contents, hexadecimal
// references, searching from an offset and the fixed-width numbers of the fiscal layouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumidoc {

// The entity references of a text decoded in one pass, so that "&amp;lt;" gives "&lt;": the
// five of XML (&amp; &lt; &gt; &quot; &apos;), character references (&#233; &#xE9;) and the
// accented letters of the old layouts (&aacute;...&Ccedil;). A character reference to a code
// that is no XML character (&#0; &#xD800; &#x110000;) gives U+FFFD; an unknown name and an "&"
// that starts no reference stay as they are. Raises EConvertError on a malformed character
// reference ("&#x-41;", "&#;", one without its ";").
std::string DecodificarEntidades(std::string_view texto);

// Reads the character reference that begins at s[at] ("&#"): true with the code and the
// offset just past its ";", false when it is malformed. A code beyond U+10FFFF reads as
// 0x110000.
bool LerReferenciaCaractere(std::string_view s, size_t at, size_t &fim, char32_t &codigo);
// A code that XML allows in a document.
bool EhCaractereXML(char32_t codigo);

// DecodificarEntidades, then trimmed.
std::string ReverterFiltroTextoXML(std::string_view aTexto);

// One character per pair of hexadecimal digits, the pair being its code (U+0000 to U+00FF): the
// digits 20AC give a blank and U+00AC, not the euro sign. A last lone digit is read alone.
// Raises EConvertError "'$zz' não é um número inteiro válido" on a pair that is not hexadecimal.
std::string HexToAscii(std::string_view texto);

// Position (from 1) of subStr in s at or after offset (from 1; below 1 counts as 1), 0 if none.
// With an offset above 1 an empty subStr is found at the offset itself when it lies inside s
// or just past its end.
size_t RetornarPosEx(std::string_view subStr, std::string_view s, size_t offset);

namespace dfeAuxiliar {
// The decimal text of numero in exactly tamanho characters: zeros in front, or its LAST tamanho
// characters when it is longer (123456 in 4 gives "3456"; -5 in 4 gives "00-5"). Not the
// LmdUtil function of the same name, which keeps the first characters.
std::string IntToStrZero(int32_t numero, int tamanho);
}  // namespace dfeAuxiliar

}  // namespace lumidoc
