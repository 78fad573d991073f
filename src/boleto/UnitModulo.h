// UnitModulo: the two check-digit routines from which every digit of a boleto is
// computed. Pure functions: no state, safe on any thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// The platform's conversion error. what() reads "'%s' is not a valid integer value", the
// offending text in place of %s (one character for the check-digit routines, the whole text
// for a number conversion).
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(std::string_view texto);
  // The same error with the library's own message (GerarBoleto names the field in Portuguese).
  EConvertError(std::string_view texto, const std::string &mensagem);
  // The text that could not be converted (as given, not shortened).
  const std::string &Texto() const noexcept { return texto_; }

 private:
  std::string texto_;
};

// Modulus 10, weights 2, 1, 2, ... from the rightmost character, digits of each product added
// separately; "10" becomes "0". Every character must be "0" to "9" (EConvertError otherwise,
// naming the rightmost offending character). Empty input gives "0".
std::string Modulo10(std::string_view Conteudo);

// Modulus 11, weights 2 to Base cycling from the rightmost character (every weight 2 when
// Base <= 2). Resto true: the remainder, "0" to "10". Resto false: 11 - remainder, where 10 and
// 11 become "0". Same conversion error as Modulo10.
std::string Modulo11(std::string_view Valor, int32_t Base, bool Resto);

// The same computations as numbers, for callers that build their own texts.
int Modulo10Digito(std::string_view Conteudo);            // 0..9
int Modulo11Resto(std::string_view Valor, int32_t Base);  // 0..10

// A stored password ("Senha" of Brivent.ini) that is not valid Base64.
class PasswordFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a stored password: Base64 -> bytes -> text in Windows-1252 -> characters reversed
// -> without its last k characters, k = the length of Chave plus the number of decimal digits
// of its factorial (13 for an 8-character key). Empty when the text has k characters or
// fewer. PasswordFormatError (naming no part of the value) when Texto is not Base64.
std::string Decrypt(std::string_view Texto, std::string_view Chave);

// The inverse, for the configuration of the demo and of tests: the stored form of `Senha`
// with the suffix `Sufixo`, which must have the k characters that Decrypt removes.
std::string Encrypt(std::string_view Senha, std::string_view Sufixo);

// k of Decrypt for a key of `caracteres` characters.
size_t TamanhoSufixoSenha(size_t caracteres);

}  // namespace quorvel
