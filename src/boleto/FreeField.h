// The shared pieces of the free-field builders of every bank: a fixed-capacity text, the checks
// of a field's width and digits with their Portuguese messages, and the assembly of the bar code
// and the digitable line around a free field. Internal to the library (namespace detail).
#pragma once

#include <quorvel.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Boleto.h"
#include "TextoUtf8.h"

namespace quorvel::detail {

using texto::Caracteres;

// Copies the few bytes of a boleto's pieces without a call: fixed-size moves that overlap
// (reading and writing only inside [s, s + n) and [d, d + n)).
inline void CopiaCurta(char *d, const char *s, size_t n) {
  if (n >= 8) {
    if (n > 16) {
      std::memcpy(d, s, n);
      return;
    }
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n > 0) {
    d[0] = s[0];
    d[n / 2] = s[n / 2];
    d[n - 1] = s[n - 1];
  }
}

// A text of fixed capacity on the stack: the routine allocates nothing on success.
template <size_t N>
class FixedText {
 public:
  void Add(std::string_view s) {
    if (s.size() > N - size_) {
      excedeu_ = true;
      return;
    }
    CopiaCurta(buf_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  void Add(char c) { Add(std::string_view(&c, 1)); }
  void AddZeros(size_t n) {
    for (size_t i = 0; i < n; ++i) Add('0');
  }
  std::string_view View() const { return {buf_, size_}; }
  size_t Size() const { return size_; }
  bool Excedeu() const { return excedeu_; }

 private:
  char buf_[N];
  size_t size_ = 0;
  bool excedeu_ = false;
};

// ---- messages -------------------------------------------------------------------------------

inline std::string Citar(std::string_view s) {
  std::string r(1, '\'');
  r += texto::ParaMensagem(s);
  r += '\'';
  return r;
}

inline std::string QuantosCaracteres(size_t n) {
  return std::to_string(n) + (n == 1 ? " caractere" : " caracteres");
}

// "Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 caractere."
[[noreturn]] inline void FalhaLargura(std::string_view banco, std::string_view campo,
                                      std::string_view esperado, std::string_view valor) {
  throw InputError("Banco " + std::string(banco) + ": " + std::string(campo) + " deve ter " +
                   std::string(esperado) + ", mas " + Citar(valor) + " tem " +
                   QuantosCaracteres(Caracteres(valor)) + ".");
}

inline void ExigirExato(std::string_view banco, std::string_view campo, std::string_view valor,
                        size_t n) {
  if (Caracteres(valor) != n) FalhaLargura(banco, campo, std::to_string(n) + " dígitos", valor);
}

// Every conversion error names its field: each text that enters a digit routine is checked
// here first, so the host reads which field holds the character (and in Portuguese).
inline std::string Sujeito(std::string_view banco, std::string_view campo) {
  if (!banco.empty()) return "Banco " + std::string(banco) + ": " + std::string(campo);
  std::string s(campo);
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
  return s;
}

[[noreturn]] inline void FalhaDigitos(std::string_view banco, std::string_view campo,
                                      std::string_view valor, std::string_view ruim) {
  throw EConvertError(ruim, Sujeito(banco, campo) + " " + Citar(valor) +
                                " deve ter só dígitos, mas tem " + Citar(ruim) + ".");
}

// Whether every byte is "0" to "9", eight bytes at a time: per byte, adding 0x50 sets the top
// bit from "0" up and adding 0x46 from ":" up (no carry leaves a byte below 0x80, and a byte
// from 0x80 up fails on its own top bit).
inline bool SoDigitos(std::string_view s) {
  constexpr uint64_t kAlto = 0x8080808080808080u;
  const auto oito = [](const char *p) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    return ((x | ~(x + 0x5050505050505050u) | (x + 0x4646464646464646u)) & kAlto) == 0;
  };
  const size_t n = s.size();
  if (n >= 8) {
    for (size_t i = 0; i + 8 <= n; i += 8)
      if (!oito(s.data() + i)) return false;
    return oito(s.data() + n - 8);  // the last eight, overlapping
  }
  unsigned fora = 0;
  for (char c : s) fora |= unsigned(static_cast<unsigned char>(c) - '0') > 9;
  return fora == 0;
}

// Every character of `valor` a decimal digit ("-" skipped when `semHifen`).
inline void ExigirDigitos(std::string_view banco, std::string_view campo, std::string_view valor,
                          bool semHifen = false) {
  if (SoDigitos(valor)) return;
  for (size_t i = 0; i < valor.size(); ++i) {
    const char c = valor[i];
    if ((c >= '0' && c <= '9') || (semHifen && c == '-')) continue;
    FalhaDigitos(banco, campo, valor, valor.substr(i, texto::TamanhoSequencia(valor, i)));
  }
}

// Exactly n characters, all digits.
[[gnu::noinline]] inline void ExigirExatoDigitosLento(std::string_view banco,
                                                      std::string_view campo,
                                                      std::string_view valor, size_t n) {
  ExigirExato(banco, campo, valor, n);
  ExigirDigitos(banco, campo, valor);
}

inline void ExigirExatoDigitos(std::string_view banco, std::string_view campo,
                               std::string_view valor, size_t n) {
  if (valor.size() == n && SoDigitos(valor)) [[likely]]
    return;
  ExigirExatoDigitosLento(banco, campo, valor, n);
}

inline void ExigirMaximo(std::string_view banco, std::string_view campo, std::string_view valor,
                         size_t n) {
  if (Caracteres(valor) > n)
    FalhaLargura(banco, campo, "no máximo " + std::to_string(n) + " dígitos", valor);
}

// DigNossoNum from a Modulo11 remainder r: 11 - r, where 10 gives `dez` and 11 gives "0".
inline char DigitoResto(int r, char dez) {
  const int d = 11 - r;
  if (d == 10) return dez;
  if (d == 11) return '0';
  return char('0' + d);
}

// The agency without "-": its first 4 characters and its digit.
struct AgencyParts {
  FixedText<16> Agencia;  // at most 4 characters
  FixedText<8> Digito;    // one character
};
void LerAgencia(std::string_view AgCedente, AgencyParts &ag);

// A free field of the bank and the nosso-número digit it computes.
struct FreeField {
  FixedText<128> Campo;
  FixedText<8> DigNossoNum;
};

struct BoletoCodes {
  std::string_view Banco;
  char FatorVenc[4];
  char Valor[10];
  char DigCodBarras = '1';
  char CodigoBarras[45];    // 44 digits and a NUL
  char LinhaDigitavel[55];  // 54 characters and a NUL
};

// The due-date factor and the value field (InputError as FatorVencimento and ValorDocStr).
void CalcularFator(double DataVenc, char out[4]);
void CalcularValor(int64_t ValorDoc, char out[10]);

// The bar code and the digitable line around a free field of 25 digits (InputError otherwise).
void MontarCodigos(const FixedText<128> &campoLivre, BoletoCodes &c);

// The check digit of a bank code: Modulo11 with "0" for 10 and 11.
char DigitoBanco(std::string_view banco);

void ExigirCodigoBanco(std::string_view banco);

// The digits of `valor` without "-", "/", "." and blanks, checked as digits of `campo`.
void SoOsDigitos(std::string_view banco, std::string_view campo, std::string_view valor,
                 FixedText<32> &digitos);

// The codes of the seven banks of GerarBoleto; `codigo104` (empty: from the data module) is
// the beneficiary code of bank "104".
void GerarSeteBancos(const BoletoInput &e, DataModuleBase *dm, std::string_view codigo104,
                     AgencyParts &ag, FreeField &cl, BoletoCodes &c);
void EscreverResultado(const BoletoCodes &c, const FreeField &cl, std::string_view digAgencia,
                       TResultArray &Resultado);

// The Bradesco layout, shared by the banks that use it: agency (4) + carteira (2) + nosso
// número (11) + account (7) + "0".
void CampoLivreBradesco(std::string_view banco, const BoletoInput &e, const AgencyParts &ag,
                        FreeField &cl);

// The free fields of the banks beyond the seven; false for a bank the library does not know.
bool CampoLivreOutroBanco(const BoletoFields &f, FreeField &cl, FixedText<64> &nossoImpresso);

// Copies at most 63 bytes and a NUL into one result.
void Copiar(char (&destino)[64], std::string_view s);

}  // namespace quorvel::detail
