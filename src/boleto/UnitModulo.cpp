#include "UnitModulo.h"

#include <cmath>
#include <cstdint>
#include <string>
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
struct DigitTable {
  unsigned char valor[256];
  unsigned char dobro[256];
};
constexpr DigitTable kDigitos = [] {
  DigitTable t{};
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

// ---- stored passwords ------------------------------------------------------------------------

namespace {

int ValorBase64(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard Base64; line breaks and blanks between the groups are skipped, the "=" padding may
// be left out. False on any other character or a misplaced "=".
bool DecodificarBase64(std::string_view s, std::string &out) {
  out.clear();
  uint32_t acumulado = 0;
  int bits = 0, simbolos = 0;
  bool fim = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      fim = true;
      continue;
    }
    const int v = ValorBase64(c);
    if (v < 0 || fim) return false;
    acumulado = (acumulado << 6) | uint32_t(v);
    bits += 6;
    ++simbolos;
    if (bits >= 8) {
      bits -= 8;
      out += char((acumulado >> bits) & 0xFF);
    }
  }
  // A last group of one symbol carries no whole byte; leftover bits must be zero.
  if (simbolos % 4 == 1) return false;
  return (acumulado & ((1u << bits) - 1)) == 0;
}

std::string CodificarBase64(std::string_view bytes) {
  static const char kAlfabeto[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                       uint8_t(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kAlfabeto[(v >> k) & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlfabeto[(v >> 18) & 63];
    out += kAlfabeto[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlfabeto[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The characters of a UTF-8 text in reverse order.
std::string InverterCaracteres(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t fim = s.size(); fim > 0;) {
    size_t inicio = fim - 1;
    while (inicio > 0 && (static_cast<unsigned char>(s[inicio]) & 0xC0) == 0x80) --inicio;
    out.append(s.substr(inicio, fim - inicio));
    fim = inicio;
  }
  return out;
}

}  // namespace

size_t TamanhoSufixoSenha(size_t caracteres) {
  // Decimal digits of caracteres!, from the sum of the logarithms beyond what 64 bits hold.
  uint64_t f = 1;
  size_t n = 1;
  for (; n <= caracteres && n <= 20; ++n) f *= n;
  if (caracteres <= 20) return caracteres + std::to_string(f).size();
  double log10 = 0;
  for (size_t i = 2; i <= caracteres; ++i) log10 += std::log10(double(i));
  return caracteres + size_t(log10) + 1;
}

std::string Decrypt(std::string_view Texto, std::string_view Chave) {
  std::string bytes;
  if (!DecodificarBase64(Texto, bytes))
    throw PasswordFormatError(
        "a senha gravada não está em Base64 válido (letras, dígitos, \"+\", \"/\" e \"=\" no "
        "final)");
  const std::string invertido = InverterCaracteres(texto::DeWindows1252(bytes));
  const size_t k = TamanhoSufixoSenha(texto::Caracteres(Chave));
  const size_t total = texto::Caracteres(invertido);
  return total <= k ? std::string() : std::string(texto::Prefixo(invertido, total - k));
}

std::string Encrypt(std::string_view Senha, std::string_view Sufixo) {
  std::string bytes;
  const std::string texto = InverterCaracteres(std::string(Senha) + std::string(Sufixo));
  if (!texto::ParaWindows1252(texto, bytes))
    throw PasswordFormatError("a senha tem um caractere que não existe em Windows-1252");
  return CodificarBase64(bytes);
}

}  // namespace quorvel
