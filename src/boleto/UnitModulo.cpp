#include "UnitModulo.h"

#include <utility>

#include "TextoUtf8.h"

namespace quorvel {

EConvertError::EConvertError(std::string_view texto)
    : std::runtime_error("'" + texto::ParaMensagem(texto, 64) + "' is not a valid integer value"),
      texto_(texto) {}

EConvertError::EConvertError(std::string_view texto, const std::string &mensagem)
    : std::runtime_error(mensagem), texto_(texto) {}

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

// Digit value of every byte, and the digit sum of twice it (12 counts 1 + 2); kNaoDigito for a
// byte that is no digit. One lookup per character, and the flag collects in an OR.
constexpr unsigned char kNaoDigito = 0x80;
struct TTabelaDigitos {
  unsigned char valor[256];
  unsigned char dobro[256];
};
constexpr TTabelaDigitos kDigitos = [] {
  TTabelaDigitos t{};
  for (int c = 0; c < 256; ++c) {
    const bool digito = c >= '0' && c <= '9';
    const int d = c - '0';
    t.valor[c] = digito ? static_cast<unsigned char>(d) : kNaoDigito;
    t.dobro[c] = digito ? static_cast<unsigned char>(2 * d / 10 + 2 * d % 10) : kNaoDigito;
  }
  return t;
}();

// Weights 2 to kBase cycling from the right, for the bases known at compile time: whole
// cycles with constant weights, then the rest. A bad character only sets a flag; the error is
// raised afterwards for the character that a walk from the right stops at.
template <unsigned kBase>
int Modulo11ComBase(std::string_view Valor) {
  constexpr size_t kCiclo = kBase - 1;
  const auto *p = reinterpret_cast<const unsigned char *>(Valor.data());
  size_t n = Valor.size();
  uint64_t soma = 0;  // at most 255 * kBase per character: no text in memory overflows it
  unsigned flags = 0;
  for (; n >= kCiclo; n -= kCiclo) {
    const unsigned char *fim = p + n;
    [&]<size_t... j>(std::index_sequence<j...>) {  // unrolled: the weights are constants
      ((flags |= kDigitos.valor[fim[-1 - int(j)]],
        soma += kDigitos.valor[fim[-1 - int(j)]] * (2 + j)),
       ...);
    }
    (std::make_index_sequence<kCiclo>());
  }
  for (size_t j = 0; j < n; ++j) {
    const unsigned v = kDigitos.valor[p[n - 1 - j]];
    flags |= v;
    soma += v * (2 + j);
  }
  if (flags & kNaoDigito) FalhaNoPrimeiroInvalido(Valor);
  return static_cast<int>(soma % 11);
}

}  // namespace

int Modulo10Digito(std::string_view Conteudo) {
  // From the right: weight 2, weight 1, weight 2...
  const auto *p = reinterpret_cast<const unsigned char *>(Conteudo.data());
  size_t n = Conteudo.size();
  uint64_t soma = 0;  // at most 255 per character: no text in memory overflows it
  unsigned flags = 0;
  for (; n >= 2; n -= 2) {
    const unsigned dois = kDigitos.dobro[p[n - 1]], um = kDigitos.valor[p[n - 2]];
    flags |= dois | um;
    soma += dois + um;
  }
  if (n == 1) {
    const unsigned dois = kDigitos.dobro[p[0]];
    flags |= dois;
    soma += dois;
  }
  if (flags & kNaoDigito) FalhaNoPrimeiroInvalido(Conteudo);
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
