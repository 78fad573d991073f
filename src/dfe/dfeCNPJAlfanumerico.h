// The alphanumeric CNPJ (new companies from July 2026) and access keys that carry it: check
// digits, the shape tests and the extraction of a CNPJ or a key from the text of a document.
//
// A CNPJ is 12 characters of 0-9/A-Z (root and order) and 2 numeric check digits; an access key
// may hold letters only in its positions 7 to 18, where the issuer's root and order stand. Both
// check digits count each character as its ASCII code minus 48 (0-9 as themselves, A as 17 ...
// Z as 42), so a numeric CNPJ or key keeps the digits it always had.
#pragma once

#include <string>
#include <string_view>

namespace lumidoc {

// The value of a character in the check digits: ASCII code - 48.
inline int ValorDigitoCNPJ(char c) { return static_cast<unsigned char>(c) - 48; }
inline bool CaractereAlfanumericoCNPJ(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The two check digits of a CNPJ base of 12 characters (modulo 11; weights 5..2,9..2 and
// 6..2,9..2); "" when the base is not 12 characters of 0-9/A-Z.
std::string CalcularDVCNPJ(std::string_view base);
// True for 14 characters whose first 12 are 0-9/A-Z and whose last 2 are their check digits.
bool ValidarCNPJ(std::string_view cnpj);

// The check digit of the first 43 characters of an access key (modulo 11, weights 2..9 from the
// right); -1 when they are not 43 characters of 0-9/A-Z.
int CalcularDVChaveAcesso(std::string_view chave43);
// True for a key of the layout (6 digits, 12 of 0-9/A-Z, 26 digits) whose last digit checks.
bool ValidarChaveAcesso(std::string_view chave);

// The CNPJ shape with letters: after dropping blanks and the mask characters ". / -" and
// upper-casing, 12 characters of 0-9/A-Z, at least one of them a letter, then 2 digits. The
// result is those 14 characters, or "" when the value does not have that shape.
std::string CNPJComLetras(std::string_view valor);
// The 44 characters of an access key with letters in the text (an infNFe Id such as
// "NFe3526...", a key in blocks of four...): its last 44 letters and digits, upper-cased, when
// they have the key's layout and positions 7 to 18 hold a letter; "" otherwise.
std::string ChaveComLetras(std::string_view valor);

// What the printing and the file names take from a CNPJ or a key: the alphanumeric form when
// it carries letters, else only its digits (OnlyNumber), as a numeric value always was.
std::string SomenteCNPJ(std::string_view valor);
std::string SomenteChaveAcesso(std::string_view valor);

}  // namespace lumidoc
