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
#include <vector>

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

// One boleto by named fields (QuorvelBoleto in quorvel.h: which fields each bank reads); empty
// texts and zero numbers are fields not given.
struct CamposBoleto {
  std::string Banco, Agencia, Conta, Carteira, Modalidade, CodigoBeneficiario, Posto, NossoNumero,
      Parcela;
  double Vencimento = 0;
  int64_t Valor = 0;
  std::string NumeroDocumento, EspecieDocumento, Aceite;
  double DataDocumento = 0, DataProcessamento = 0;
  std::string LocalPagamento, Instrucoes;
  std::string BeneficiarioNome, BeneficiarioDocumento, BeneficiarioEndereco;
  std::string PagadorNome, PagadorDocumento, PagadorEndereco, PagadorCepCidadeUF;
  std::string SacadorAvalista, UsoBanco, Quantidade;
  int64_t Desconto = 0, Deducoes = 0, Multa = 0, Acrescimos = 0;
  std::string Pix;
};

// The six results and the nosso número as printed, with its digit.
struct BoletoGerado : Boleto {
  std::string NossoNumero;
};

namespace detail {
// The C struct over the texts of `c` (which must outlive it); LocalPagamento "" means the
// library's default.
inline QuorvelBoleto comoC(const CamposBoleto &c) {
  QuorvelBoleto b{};
  b.Banco = c.Banco.c_str();
  b.Agencia = c.Agencia.c_str();
  b.Conta = c.Conta.c_str();
  b.Carteira = c.Carteira.c_str();
  b.Modalidade = c.Modalidade.c_str();
  b.CodigoBeneficiario = c.CodigoBeneficiario.c_str();
  b.Posto = c.Posto.c_str();
  b.NossoNumero = c.NossoNumero.c_str();
  b.Parcela = c.Parcela.c_str();
  b.Vencimento = c.Vencimento;
  b.Valor = c.Valor;
  b.NumeroDocumento = c.NumeroDocumento.c_str();
  b.EspecieDocumento = c.EspecieDocumento.c_str();
  b.Aceite = c.Aceite.c_str();
  b.DataDocumento = c.DataDocumento;
  b.DataProcessamento = c.DataProcessamento;
  b.LocalPagamento = c.LocalPagamento.empty() ? nullptr : c.LocalPagamento.c_str();
  b.Instrucoes = c.Instrucoes.c_str();
  b.BeneficiarioNome = c.BeneficiarioNome.c_str();
  b.BeneficiarioDocumento = c.BeneficiarioDocumento.c_str();
  b.BeneficiarioEndereco = c.BeneficiarioEndereco.c_str();
  b.PagadorNome = c.PagadorNome.c_str();
  b.PagadorDocumento = c.PagadorDocumento.c_str();
  b.PagadorEndereco = c.PagadorEndereco.c_str();
  b.PagadorCepCidadeUF = c.PagadorCepCidadeUF.c_str();
  b.SacadorAvalista = c.SacadorAvalista.c_str();
  b.UsoBanco = c.UsoBanco.c_str();
  b.Quantidade = c.Quantidade.c_str();
  b.Desconto = c.Desconto;
  b.Deducoes = c.Deducoes;
  b.Multa = c.Multa;
  b.Acrescimos = c.Acrescimos;
  b.Pix = c.Pix.empty() ? nullptr : c.Pix.c_str();
  return b;
}
}  // namespace detail

// quorvel_boleto. Throws Erro on failure.
inline BoletoGerado gerar_boleto(const CamposBoleto &campos) {
  const QuorvelBoleto b = detail::comoC(campos);
  QuorvelBoletoGerado g;
  detail::verificar(::quorvel_boleto(&b, &g));
  const TResultArray &r = g.Resultado;
  BoletoGerado out;
  static_cast<Boleto &>(out) =
      Boleto{r.item[QUORVEL_CODIGO_BARRAS], r.item[QUORVEL_LINHA_DIGITAVEL],
             r.item[QUORVEL_DIG_NOSSO_NUM], r.item[QUORVEL_DIG_BANCO],
             r.item[QUORVEL_DIG_AGENCIA],   r.item[QUORVEL_DIG_COD_BARRAS]};
  out.NossoNumero = g.NossoNumero;
  return out;
}

// quorvel_boleto_pdf: the boletos in one PDF file, one per page or as a carnê. Throws Erro.
inline void boletos_pdf(const std::vector<CamposBoleto> &boletos, const std::string &arquivo,
                        bool carne = false) {
  std::vector<QuorvelBoleto> c;
  c.reserve(boletos.size());
  for (const CamposBoleto &b : boletos) c.push_back(detail::comoC(b));
  detail::verificar(::quorvel_boleto_pdf(c.data(), c.size(), arquivo.c_str(), carne ? 1 : 0));
}

// quorvel_pix_verificar. Throws Erro with the reason.
inline void verificar_pix(const std::string &pix) {
  detail::verificar(::quorvel_pix_verificar(pix.c_str()));
}

// The version of the library loaded at run time (QUORVEL_VERSION_STRING is the one compiled
// against).
inline std::string versao() { return ::quorvel_version(); }

}  // namespace quorvel
