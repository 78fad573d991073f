// GerarBoleto and CalcularDigCodBarras of the quorvel entry: the bar code, the digitable
// line and the check digits of one boleto for the banks
// "001", "003", "033", "104", "237", "341" and "422".
//
// Errors: EConvertError (UnitModulo.h) for a character that must be a digit and is not;
// InputError for a width, amount, due date or given check digit that does not fit; DatabaseError
// (UDMBase.h) for bank "104" without a data module or with a failing one. Every message is the
// one the C interface hands to the host.
#pragma once

#include <quorvel.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "UDMBase.h"
#include "UnitModulo.h"

namespace quorvel {

// Input that does not fit the layout of the bank (Portuguese message naming the field).
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The inputs of the export, in its order. Texts are UTF-8; the views must outlive the call.
struct BoletoInput {
  std::string_view BcoCedente;
  std::string_view AgCedente;
  std::string_view ContaCedente;
  std::string_view Carteira;
  std::string_view NossoNum;
  std::string_view Convenio;
  double DataVenc = 0;   // day count since 1899-12-30; 0: no due date
  int64_t ValorDoc = 0;  // the amount times 10,000
};

// The named fields of one boleto (the struct entry point): each field a bank may need, by its
// name. Texts are UTF-8 views that must outlive the call; an empty text is a field not given.
// Which fields a bank reads, and their widths, are listed in quorvel.h.
struct BoletoFields {
  std::string_view Banco;
  std::string_view Agencia;
  std::string_view Conta;
  std::string_view Carteira;
  std::string_view Modalidade;
  std::string_view CodigoBeneficiario;
  std::string_view Posto;
  std::string_view NossoNumero;
  std::string_view Parcela;
  double Vencimento = 0;  // as DataVenc
  int64_t Valor = 0;      // as ValorDoc
};

// The code fields of the C struct as views (NULL reads as "").
BoletoFields CamposDoBoleto(const QuorvelBoleto &b);

// The six results (Resultado) and the nosso número as printed, with its digit (NossoNumero):
// the C interface's struct itself, so that the export writes straight into the caller's memory.
using BoletoResult = QuorvelBoletoGerado;

// Indexes of the six results, in their order.
namespace indice {
inline constexpr int CodigoBarras = QUORVEL_CODIGO_BARRAS;
inline constexpr int LinhaDigitavel = QUORVEL_LINHA_DIGITAVEL;
inline constexpr int DigNossoNum = QUORVEL_DIG_NOSSO_NUM;
inline constexpr int DigBanco = QUORVEL_DIG_BANCO;
inline constexpr int DigAgencia = QUORVEL_DIG_AGENCIA;
inline constexpr int DigCodBarras = QUORVEL_DIG_COD_BARRAS;
}  // namespace indice

using BoletoTexts = std::array<std::string, 6>;

// Writes the six results into `Resultado`, only on success (it is untouched when this throws).
// Bank "104" uses `dm` (null: fails with DatabaseError); no other bank touches it. Allocates
// nothing on success for the banks that need no database.
void GerarBoleto(const BoletoInput &Entrada, TResultArray &Resultado, DataModuleBase *dm);

// The same with the current data module (DMAtual) for bank "104".
void GerarBoleto(const BoletoInput &Entrada, TResultArray &Resultado);

// The same, returning the six texts.
BoletoTexts GerarBoleto(const BoletoInput &Entrada);

// The codes of one boleto from named fields, for the seven banks above and 004, 041, 070,
// 077, 084, 085, 133, 136, 336, 748 and 756. The seven give GerarBoleto's six results for the
// same inputs; bank "104" reads the beneficiary code from `dm` only when CodigoBeneficiario is
// empty. Writes `Resultado` only on success; throws as GerarBoleto. Allocates nothing on success.
void GerarBoleto(const BoletoFields &Campos, BoletoResult &Resultado, DataModuleBase *dm);

// The bank codes the library knows, in order, and the name it prints for each ("" if unknown).
const std::string_view *BancosConhecidos(size_t &quantidade);
std::string_view NomeDoBanco(std::string_view banco);

// The general check digit of a bar code without it (43 digits): 11 - (Modulo11 remainder),
// where 0, 10 and 11 give "1". EConvertError for a non-digit.
std::string CalcularDigCodBarras(std::string_view CompCodBarras);

// The due-date factor: "0000" for DataVenc 0 (no due date), otherwise four digits,
// 1000 + (days - 1000) mod 9000 with days counted from 7 October 1997. InputError for a date
// before 3 July 2000 or one that is no date (NaN, infinite, after 31/12/9999).
std::string FatorVencimento(double DataVenc);

// The value field: the amount rounded to cents (half away from zero), ten digits.
// InputError for a negative amount or one above 99,999,999.99.
std::string ValorDocStr(int64_t ValorDoc);

// The six results of a TResultArray as views.
inline std::string_view Item(const TResultArray &r, int i) { return r.item[i]; }

}  // namespace quorvel
