// C++ wrapper of the C interface of libquorvel (quorvel.h): the same calls, with std::string
// in and out and a quorvel::Erro exception instead of status codes. Header-only; link with
// libquorvel (CMake target quorvel::quorvel, pkg-config quorvel).
//
// Ownership: every argument is read during the call only; every result is a value the caller
// owns. Thread safety as in quorvel.h.
#pragma once

#include <quorvel.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quorvel {

// A failed call: what() is the library's Portuguese message, codigo() its QUORVEL_ERRO_* code.
class Erro : public std::runtime_error {
 public:
  Erro(int codigo, const char *mensagem) : std::runtime_error(mensagem), codigo_(codigo) {}
  int codigo() const noexcept { return codigo_; }

 private:
  int codigo_;
};

// The six results of GerarBoleto, in their order.
struct Boleto {
  std::string CodigoBarras;    // 44 digits ("" for a bank the library does not know)
  std::string LinhaDigitavel;  // 54 characters ("" for a bank the library does not know)
  std::string DigNossoNum;
  std::string DigBanco;
  std::string DigAgencia;
  std::string DigCodBarras;
};

namespace detail {
inline void verificar(int codigo) {
  if (codigo != QUORVEL_OK) throw Erro(codigo, quorvel_last_error());
}
}  // namespace detail

// Conectar_quorvel. Throws Erro on failure.
inline void conectar(const std::string &alias) {
  detail::verificar(::Conectar_quorvel(alias.c_str()));
}

// Vendedor. Throws Erro on failure.
inline void vendedor() { detail::verificar(::Vendedor()); }

// GerarBoleto. Texts stop at an embedded NUL, as in C. Throws Erro on failure.
inline Boleto gerar_boleto(const std::string &BcoCedente, const std::string &AgCedente,
                           const std::string &ContaCedente, const std::string &Carteira,
                           const std::string &NossoNum, const std::string &Convenio,
                           double DataVenc, int64_t ValorDoc) {
  TResultArray r;
  detail::verificar(::GerarBoleto(BcoCedente.c_str(), AgCedente.c_str(), ContaCedente.c_str(),
                                  Carteira.c_str(), NossoNum.c_str(), Convenio.c_str(), DataVenc,
                                  ValorDoc, &r));
  return Boleto{r.item[QUORVEL_CODIGO_BARRAS], r.item[QUORVEL_LINHA_DIGITAVEL],
                r.item[QUORVEL_DIG_NOSSO_NUM], r.item[QUORVEL_DIG_BANCO],
                r.item[QUORVEL_DIG_AGENCIA],   r.item[QUORVEL_DIG_COD_BARRAS]};
}

// The version of the library loaded at run time (QUORVEL_VERSION_STRING is the one compiled
// against).
inline std::string versao() { return ::quorvel_version(); }

}  // namespace quorvel
