// Code 128 of an access key whose issuer CNPJ carries letters: subset C for the digits and
// subset A for the letters, switched as the national rule for such keys prescribes (subset B
// is not used). Numeric keys keep the pure subset C symbol of EncodeCode128.
#pragma once

#include <string_view>
#include <vector>

#include "Barcode.h"

namespace lumidoc::report {

// True for a 44-character access key (6 digits, 12 of 0-9/A-Z, 26 digits) with a letter in
// its positions 7 to 18: the keys that need the hybrid symbol.
bool ChaveCode128AC(std::string_view text);

// The code words of the hybrid symbol of `text` (digits and the characters of subset A, codes
// 32 to 95): Start C first; in C a run of digits is written in pairs, and an odd run before a
// non-digit (or the end) switches to A (CODE A) before its last digit; a non-digit in C
// switches to A before it; in A a run of 4 or more digits switches to C before its first digit
// (even run) or after it (odd run). A character in A is its code - 32. The list ends with the
// modulo-103 check word and the stop word (106). Empty for empty text; a character outside the
// subsets throws ReportError.
std::vector<int> CodewordsCode128AC(std::string_view text);

// The modules of a list of Code 128 code words (values 0 to 106, 106 being the stop pattern
// with its final bar); no quiet zone.
ModuleMatrix ModulosCode128(const std::vector<int> &codewords);

}  // namespace lumidoc::report
