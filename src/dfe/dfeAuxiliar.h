// Text helpers of the document readers: entity decoding of tag contents, hexadecimal
// references, searching from an offset and the fixed-width numbers of the fiscal layouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumidoc {

// &amp; &lt; &gt; &quot; &#39; decoded once each, in this order, then every "&#x..;" reference
// read by HexToAscii, then trimmed. Raises EConvertError on a reference that is not hexadecimal.
std::string ReverterFiltroTextoXML(std::string_view aTexto);

// One character per pair of hexadecimal digits, the pair being its code (U+0000 to U+00FF): the
// digits 20AC give a blank and U+00AC, not the euro sign. A last lone digit is read alone.
// Raises EConvertError "'$zz' is not a valid integer value" on a pair that is not hexadecimal.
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
