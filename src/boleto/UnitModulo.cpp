#include "UnitModulo.h"

#include "TextoUtf8.h"

namespace quorvel {

EConvertError::EConvertError(std::string_view texto)
    : std::runtime_error("'" + texto::ParaMensagem(texto, 64) + "' is not a valid integer value"),
      texto_(texto) {}

namespace {

// The routines convert character by character from the right, so the error names the first
// bad character met in that walk (a whole UTF-8 character, not one of its bytes).
[[noreturn]] void FalhaConversao(std::string_view s, size_t i) {
  throw EConvertError(texto::CaractereDoByte(s, i));
}

}  // namespace

namespace {

// The rightmost character that is not a digit, the first one a walk from the right meets.
[[noreturn]] void FalhaNoPrimeiroInvalido(std::string_view s) {
  for (size_t i = s.size(); i-- > 0;)
    if (static_cast<unsigned char>(s[i]) - unsigned('0') > 9) FalhaConversao(s, i);
  FalhaConversao(s, 0);  // not reached: the caller saw a bad character
}

// Weights 2 to kBase cycling from the right, for the bases known at compile time. No branch in
// the loop (a bad character only sets a flag), so the compiler may vectorise it; the error is
// raised afterwards, for the same character that a walk from the right would stop at.
template <unsigned kBase>
int Modulo11ComBase(std::string_view Valor) {
  uint64_t soma = 0;  // at most 255 * kBase per character: no text in memory overflows it
  unsigned ruim = 0;
  const size_t n = Valor.size();
  for (size_t k = 0; k < n; ++k) {
    const unsigned d = static_cast<unsigned char>(Valor[n - 1 - k]) - unsigned('0');
    ruim |= d > 9;
    soma += d * (2 + k % (kBase - 1));
  }
  if (ruim) FalhaNoPrimeiroInvalido(Valor);
  return static_cast<int>(soma % 11);
}

}  // namespace

int Modulo10Digito(std::string_view Conteudo) {
  uint64_t soma = 0;  // at most 255 per character: no text in memory overflows it
  unsigned ruim = 0;
  const size_t n = Conteudo.size();
  for (size_t k = 0; k < n; ++k) {  // k: position from the right; even positions weigh 2
    const unsigned d = static_cast<unsigned char>(Conteudo[n - 1 - k]) - unsigned('0');
    ruim |= d > 9;
    // The digits of the product added separately: 2d is 2d below 10, 1 + (2d - 10) from 10 on.
    const unsigned dobro = 2 * d - (d >= 5 ? 9 : 0);
    soma += (k & 1) ? d : dobro;
  }
  if (ruim) FalhaNoPrimeiroInvalido(Conteudo);
  const unsigned r = static_cast<unsigned>(soma % 10);
  return r == 0 ? 0 : static_cast<int>(10 - r);
}

int Modulo11Resto(std::string_view Valor, int32_t Base) {
  // The two bases the boleto uses, without a branch for the weights.
  if (Base == 9) return Modulo11ComBase<9>(Valor);
  if (Base == 7) return Modulo11ComBase<7>(Valor);
  // Any other base. Only the sum modulo 11 matters. A weight is at most max(Base, 2) < 2^31,
  // so a product is below 2^35, and the sum is reduced when it nears 2^62: no input can
  // overflow it.
  uint64_t soma = 0;
  uint64_t peso = 2;
  const uint64_t base = Base > 2 ? uint64_t(Base) : 2;
  for (size_t i = Valor.size(); i-- > 0;) {
    const unsigned d = static_cast<unsigned char>(Valor[i]) - unsigned('0');
    if (d > 9) FalhaConversao(Valor, i);
    soma += d * peso;
    if (soma >= (uint64_t(1) << 62)) soma %= 11;
    peso = peso < base ? peso + 1 : 2;
  }
  return static_cast<int>(soma % 11);
}

std::string Modulo10(std::string_view Conteudo) {
  return std::string(1, static_cast<char>('0' + Modulo10Digito(Conteudo)));
}

std::string Modulo11(std::string_view Valor, int32_t Base, bool Resto) {
  const int r = Modulo11Resto(Valor, Base);
  if (Resto) return std::to_string(r);
  const int d = 11 - r;
  return std::string(1, static_cast<char>('0' + (d > 9 ? 0 : d)));
}

}  // namespace quorvel
