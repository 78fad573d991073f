// GerarBoleto and CalcularDigCodBarras: every bank, the factor, the amount, every error.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Boleto.h"
#include "BoletoTestSupport.h"
#include "ValidadorBoleto.h"

namespace quorvel {
namespace {

// Both validators return an empty text for a valid code and a description otherwise, so comparing
// with "" puts the reason into the failure output. The barcode is checked first because the typed
// line is then checked against it.
void ExpectValido(const BoletoTexts &r) {
  EXPECT_EQ(validador::ErroCodigoBarras(r[indice::CodigoBarras]), "");
  EXPECT_EQ(validador::ErroLinhaDigitavel(r[indice::LinhaDigitavel], r[indice::CodigoBarras]), "");
  // The general check digit sits at index 4 of the barcode, after the three bank digits and one
  // more digit. The separate text result must agree with the digit actually embedded there.
  EXPECT_EQ(r[indice::DigCodBarras], r[indice::CodigoBarras].substr(4, 1));
}

// A data module for bank "104" that answers from a table and records its calls.
class TDMFalso : public DataModuleBase {
 public:
  // Keyed by bank code and account text exactly as passed, hyphen included: a row stored under
  // "0001234-5" is not found by "00012345".
  std::map<std::pair<std::string, std::string>, std::string> contas;
  // Holds the lookups in call order. Tests read it to prove how often the library asked and with
  // which arguments, or that it did not ask at all.
  std::vector<std::pair<std::string, std::string>> chamadas;
  // When set, a lookup throws even if a matching row exists, which imitates a lost server
  // connection.
  bool falhar = false;

  std::string ContaFinIdentCob(std::string_view BcoNum, std::string_view ContaFinCCorNum) override {
    chamadas.emplace_back(BcoNum, ContaFinCCorNum);
    if (falhar) throw DatabaseError("Falha simulada de conexão com o servidor");
    auto it = contas.find({std::string(BcoNum), std::string(ContaFinCCorNum)});
    return it == contas.end() ? std::string() : it->second;
  }
};

// ---- the worked example ---------------------------------------------------------------------

TEST(GerarBoleto, ExemploBradesco) {
  const auto r = GerarBoleto(
      Entrada("237", "1234-5", "0012345-6", "09", "00000012345", "", Data(2020, 5, 15), 1507500));
  // Reads as 237, 9, check digit 1, factor 8256, amount 0000015075, then the 25-character free
  // field: agency 1234, carteira 09, nosso número 00000012345, account 0012345 and a closing 0.
  // That makes 3+1+1+4+10+25 = 44 digits.
  EXPECT_EQ(r[indice::CodigoBarras], "23791825600000150751234090000001234500123450");
  // The line rearranges the barcode: 2379 plus free-field digits 12340, then 9000000123, then
  // 4500123450, each closed by a modulo 10 digit (5, 1 and 4). After them come the general digit 1
  // and the factor with the amount. For 237912340 the doubled and reduced digits sum to 35, and 5
  // more reach 40.
  EXPECT_EQ(r[indice::LinhaDigitavel], "23791.23405 90000.001231 45001.234504 1 82560000015075");
  // Computed over carteira and nosso número, "0900000012345". From the right, 5*2 + 4*3 + 3*4 +
  // 2*5 + 1*6 + 9*7 = 113; the remainder by 11 is 3, and 11 - 3 = 8. The 9 is where the weight
  // range matters, since it gets 7 here but would get 5 if the weights ran on to 9.
  EXPECT_EQ(r[indice::DigNossoNum], "8");  // weights 2 to 7 (with 2 to 9 it would be "4")
  // Modulo 11 over the bank code itself: 7*2 + 3*3 + 2*4 = 31, remainder 9, and 11 - 9 = 2.
  EXPECT_EQ(r[indice::DigBanco], "2");
  EXPECT_EQ(r[indice::DigAgencia], "5");
  EXPECT_EQ(r[indice::DigCodBarras], "1");
  ExpectValido(r);
}

// Uses the literal positions 0 to 5 and not the named indices, so it pins the order that C callers
// see. Renumbering the indices together with the library would pass the other tests but fail here.
TEST(GerarBoleto, EscreveOsSeisTextosNaEstruturaC) {
  TResultArray r;
  // Filling with 'Z' makes a missing terminator visible: a text written without its closing zero
  // byte would run on into the leftover letters and fail the string comparison.
  std::memset(&r, 'Z', sizeof r);
  GerarBoleto(Entrada("237", "1234-5", "0012345-6", "09", "00000012345", ""), r);
  EXPECT_STREQ(r.item[0], "23791825600000150751234090000001234500123450");
  EXPECT_STREQ(r.item[1], "23791.23405 90000.001231 45001.234504 1 82560000015075");
  EXPECT_STREQ(r.item[2], "8");
  EXPECT_STREQ(r.item[3], "2");
  EXPECT_STREQ(r.item[4], "5");
  EXPECT_STREQ(r.item[5], "1");
}

TEST(CalcularDigCodBarras, NuncaZero) {
  // These are the 43 digits of the worked example without its check digit. With weights 2 to 9
  // repeating from the right the sum is 562, remainder 1, and 11 - 1 = 10 does not fit in one
  // digit, so the result becomes "1".
  EXPECT_EQ(CalcularDigCodBarras("2379825600000150751234090000001234500123450"), "1");
  // Remainder 0 (11) and remainder 1 (10) both give "1"; others give 11 - remainder.
  EXPECT_EQ(CalcularDigCodBarras("0"), "1");
  // 6*2 = 12 leaves remainder 1, so the raw result 10 is replaced by "1".
  EXPECT_EQ(CalcularDigCodBarras("6"), "1");
  // The ordinary case: 1*2 = 2, and 11 - 2 = 9.
  EXPECT_EQ(CalcularDigCodBarras("1"), "9");
  // A letter raises a conversion error instead of being counted as some digit value, which would
  // give a plausible but wrong check digit.
  EXPECT_THROW(CalcularDigCodBarras("12a"), EConvertError);
}

// ---- due-date factor -----------------------------------------------------------------------

struct CasoFator {
  const char *nome;
  double data;
  const char *fator;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoFator &c, std::ostream *os) { *os << c.nome; }

class FatorTest : public ::testing::TestWithParam<CasoFator> {};

// Checks the factor twice, from the function alone and as it lands in a complete boleto, so a
// correct factor written at the wrong place also fails.
TEST_P(FatorTest, QuatroDigitos) {
  EXPECT_EQ(FatorVencimento(GetParam().data), GetParam().fator);
  const auto r =
      GerarBoleto(Entrada("237", "1234-5", "0012345-6", "09", "00000012345", "", GetParam().data));
  // Index 5 follows the bank code, one digit and the check digit.
  EXPECT_EQ(r[indice::CodigoBarras].substr(5, 4), GetParam().fator);
  // The typed line puts the factor at index 40: fields of 11, 12 and 12 characters, the single
  // general digit, and four spaces come before it.
  EXPECT_EQ(r[indice::LinhaDigitavel].substr(40, 4), GetParam().fator);
  ExpectValido(r);
}

// From day 1000 on, the factor is 1000 + (days since 7 October 1997 - 1000) mod 9000, so it stays
// within four digits and wraps from 9999 to 1000. 21 and 22 February 2025 straddle the first wrap,
// 13 and 14 October 2049 the second. For 31 December 9999 there are 2922755 days; less 1000, the
// remainder by 9000 is 5755, giving 6755. Date 0 means no due date and gives 0000, and a time of
// day (+0.75) is dropped.
INSTANTIATE_TEST_SUITE_P(Vencimento, FatorTest,
                         ::testing::Values(CasoFator{"SemVencimento", 0.0, "0000"},
                                           CasoFator{"Em03Jul2000", Data(2000, 7, 3), "1000"},
                                           CasoFator{"Em15Mai2020", Data(2020, 5, 15), "8256"},
                                           CasoFator{"ComHora", Data(2020, 5, 15) + 0.75, "8256"},
                                           CasoFator{"Em21Fev2025", Data(2025, 2, 21), "9999"},
                                           CasoFator{"Em22Fev2025", Data(2025, 2, 22), "1000"},
                                           CasoFator{"Em23Fev2025", Data(2025, 2, 23), "1001"},
                                           CasoFator{"Em19Nov2027", Data(2027, 11, 19), "2000"},
                                           CasoFator{"Em13Out2049", Data(2049, 10, 13), "9999"},
                                           CasoFator{"Em14Out2049", Data(2049, 10, 14), "1000"},
                                           CasoFator{"Em31Dez9999", Data(9999, 12, 31), "6755"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

struct CasoErro {
  const char *nome;
  // A complete input, so a row can vary the date and the amount as well as the texts.
  BoletoInput entrada;
  // The whole message, compared exactly: changing one character of a library message means
  // changing its row.
  const char *mensagem;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoErro &c, std::ostream *os) { *os << c.nome; }

// ---- amounts -------------------------------------------------------------------------------

TEST(ValorDocStr, DezDigitosArredondandoMetadeParaLonge) {
  // The conversion goes from ten-thousandths to cents, which drops two decimal places, then pads
  // with zeros to ten digits. It behaves like (value + 50) / 100 in integers: 10049 gives 100 and
  // 10050 gives 101.
  EXPECT_EQ(ValorDocStr(0), "0000000000");
  EXPECT_EQ(ValorDocStr(1507500), "0000015075");
  EXPECT_EQ(ValorDocStr(10049), "0000000100");  // 1,0049
  EXPECT_EQ(ValorDocStr(10050), "0000000101");  // 1,0050: half a cent goes up
  EXPECT_EQ(ValorDocStr(49), "0000000000");
  EXPECT_EQ(ValorDocStr(50), "0000000001");
  EXPECT_EQ(ValorDocStr(999'999'999'900), "9999999999");  // 99.999.999,99
  // The largest amount that still fits. Adding 50 and dividing by 100 gives 9999999999; one unit
  // more, 999999999950, would round up to eleven digits, and the error table further down expects
  // that value to be refused.
  EXPECT_EQ(ValorDocStr(999'999'999'949), "9999999999");
  const auto r = GerarBoleto(
      Entrada("237", "1234-5", "0012345-6", "09", "00000012345", "", k15Maio2020, 999'999'999'900));
  // The amount occupies indices 9 to 18, right after the factor. With ten nines this would also
  // show a digit spilling into a neighbouring field.
  EXPECT_EQ(r[indice::CodigoBarras].substr(9, 10), "9999999999");
  ExpectValido(r);
}

// ---- each bank's free field -----------------------------------------------------------------

struct CasoBanco {
  const char *nome;
  const char *bco, *ag, *conta, *cart, *nn, *conv;
  const char *campoLivre;
  const char *digNossoNum;
  const char *codigoBarras;
  const char *linha;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoBanco &c, std::ostream *os) { *os << c.nome; }

class BancoTest : public ::testing::TestWithParam<CasoBanco> {};

// The parts are compared before the full codes, so a failure shows whether the free field, a digit
// or the assembly went wrong. The date and amount are the defaults, which leaves the free field
// and the digits that depend on it as the main difference between rows of one bank.
TEST_P(BancoTest, CampoLivreEDigitos) {
  const auto &c = GetParam();
  const auto r = GerarBoleto(Entrada(c.bco, c.ag, c.conta, c.cart, c.nn, c.conv));
  EXPECT_EQ(r[indice::CodigoBarras].substr(19), c.campoLivre);
  // Bank 001 example: 12345612302 with weights 9 down to 2 repeating from the right sums to 153,
  // remainder 10, hence "X"; 12345612307 sums to 198, remainder 0, hence "0". Bank 341 works over
  // agency, account, carteira and number: 00571234511012345678 gives a modulo 10 sum of 72, so the
  // digit is 8.
  EXPECT_EQ(r[indice::DigNossoNum], c.digNossoNum);
  EXPECT_EQ(r[indice::CodigoBarras], c.codigoBarras);
  EXPECT_EQ(r[indice::LinhaDigitavel], c.linha);
  EXPECT_EQ(r[indice::CodigoBarras].substr(0, 3), c.bco);
  // Factor 8256 followed by the ten amount digits 0000015075. They must come out the same
  // whichever bank is used.
  EXPECT_EQ(r[indice::CodigoBarras].substr(5, 14), "82560000015075");
  ExpectValido(r);
}

// Expected values assembled by hand from each bank's layout; the check digits come from an
// independent implementation of the banks' rules (Banco do Brasil: weights 9 to 2, remainder
// 10 as "X"; Bradesco: weights 2 to 7; Itaú: modulo 10; Santander and Caixa: modulo 11).
INSTANTIATE_TEST_SUITE_P(
    Bancos, BancoTest,
    ::testing::Values(
        // 001: 7- and 8-character convênio: "000000" + nosso número (17) + carteira.
        CasoBanco{"BB_Convenio7", "001", "1234-5", "00012345-6", "17", "12345670000000001",
                  "1234567", "0000001234567000000000117", "",
                  "00198825600000150750000001234567000000000117",
                  "00190.00009 01234.567004 00000.001172 8 82560000015075"},
        CasoBanco{"BB_Convenio8", "001", "1234-5", "00012345-6", "17", "12345678000000001",
                  "12345678", "0000001234567800000000117", "",
                  "00191825600000150750000001234567800000000117",
                  "00190.00009 01234.567806 00000.001172 1 82560000015075"},
        // 001 otherwise: nosso número (11) + agency + account (8) + carteira.
        CasoBanco{"BB_Convenio6", "001", "1234-5", "00012345-6", "18", "12345612345", "123456",
                  "1234561234512340001234518", "3", "00198825600000150751234561234512340001234518",
                  "00191.23454 61234.512343 00012.345187 8 82560000015075"},
        CasoBanco{"BB_Convenio4", "001", "0001", "99999999-9", "11", "12340000012", "1234",
                  "1234000001200019999999911", "7", "00191825600000150751234000001200019999999911",
                  "00191.23405 00001.200013 99999.999115 1 82560000015075"},
        CasoBanco{"BB_DigitoX", "001", "1234", "12345-6", "18", "12345612302", "123456",
                  "1234561230212340001234518", "X", "00192825600000150751234561230212340001234518",
                  "00191.23454 61230.212344 00012.345187 2 82560000015075"},
        CasoBanco{"BB_Digito0", "001", "1234", "12345-6", "18", "12345612307", "123456",
                  "1234561230712340001234518", "0", "00196825600000150751234561230712340001234518",
                  "00191.23454 61230.712343 00012.345187 6 82560000015075"},
        CasoBanco{"BB_SemConvenio", "001", "1234", "1-0", "18", "00000000001", "",
                  "0000000000112340000000118", "9", "00193825600000150750000000000112340000000118",
                  "00190.00009 00000.112342 00000.001180 3 82560000015075"},
        // 003: agency + convênio + nosso número padded on the right to 16 + "8".
        CasoBanco{"Amazonia_Curto", "003", "1234", "", "", "123", "5678",
                  "1234567812300000000000008", "0", "00391825600000150751234567812300000000000008",
                  "00391.23450 67812.300001 00000.000083 1 82560000015075"},
        CasoBanco{"Amazonia_16", "003", "1234-0", "", "", "1234567890123456", "5678",
                  "1234567812345678901234568", "9", "00399825600000150751234567812345678901234568",
                  "00391.23450 67812.345675 89012.345685 9 82560000015075"},
        CasoBanco{"Amazonia_Vazio", "003", "1234", "", "", "", "5678", "1234567800000000000000008",
                  "0", "00391825600000150751234567800000000000000008",
                  "00391.23450 67800.000001 00000.000083 1 82560000015075"},
        // 033: "9" + convênio + nosso número padded on the left to 13 + "0" + carteira.
        CasoBanco{"Santander_8", "033", "1234", "", "101", "12345678", "1234567",
                  "9123456700000123456780101", "9", "03396825600000150759123456700000123456780101",
                  "03399.12347 56700.000120 34567.801013 6 82560000015075"},
        CasoBanco{"Santander_12", "033", "1234", "", "102", "123456789012", "7654321",
                  "9765432101234567890120102", "0", "03391825600000150759765432101234567890120102",
                  "03399.76540 32101.234568 78901.201026 1 82560000015075"},
        CasoBanco{"Santander_13", "033", "1234", "", "201", "1234567890123", "7654321",
                  "9765432112345678901230201", "3", "03391825600000150759765432112345678901230201",
                  "03399.76540 32112.345676 89012.302017 1 82560000015075"},
        CasoBanco{"Santander_1", "033", "1234", "", "101", "5", "1234567",
                  "9123456700000000000050101", "0", "03399825600000150759123456700000000000050101",
                  "03399.12347 56700.000005 00000.501015 9 82560000015075"},
        // 237: agency + carteira + nosso número (11) + account (7) + "0".
        CasoBanco{"Bradesco_Exemplo", "237", "1234-5", "0012345-6", "09", "00000012345", "",
                  "1234090000001234500123450", "8", "23791825600000150751234090000001234500123450",
                  "23791.23405 90000.001231 45001.234504 1 82560000015075"},
        CasoBanco{"Bradesco_DigitoP", "237", "1234-5", "0012345-6", "09", "00000000002", "",
                  "1234090000000000200123450", "P", "23791825600000150751234090000000000200123450",
                  "23791.23405 90000.000001 02001.234505 1 82560000015075"},
        CasoBanco{"Bradesco_Digito0", "237", "1234-5", "0012345-6", "09", "00000000007", "",
                  "1234090000000000700123450", "0", "23792825600000150751234090000000000700123450",
                  "23791.23405 90000.000001 07001.234504 2 82560000015075"},
        CasoBanco{"Bradesco_Conta7", "237", "0001", "1234567-8", "06", "12345678901", "",
                  "0001061234567890112345670", "P", "23799825600000150750001061234567890112345670",
                  "23790.00108 61234.567891 01123.456707 9 82560000015075"},
        // 341: carteira + nosso número and digit + agency + account and digit (6) + "000".
        CasoBanco{"Itau_ComHifen", "341", "0057", "12345-7", "110", "12345678-8", "",
                  "1101234567880057123457000", "8", "34197825600000150751101234567880057123457000",
                  "34191.10121 34567.880058 71234.570001 7 82560000015075"},
        CasoBanco{"Itau_SemHifen", "341", "0057", "12345-7", "110", "123456788", "",
                  "1101234567880057123457000", "8", "34197825600000150751101234567880057123457000",
                  "34191.10121 34567.880058 71234.570001 7 82560000015075"},
        CasoBanco{"Itau_ContaCurta", "341", "0057-1", "1234-5", "109", "00000001-3", "",
                  "1090000000130057012345000", "3", "34198825600000150751090000000130057012345000",
                  "34191.09008 00000.130054 70123.450002 8 82560000015075"},
        // 422: "7" + agency and its digit + account (9) + nosso número (9) + "2".
        CasoBanco{"Safra_AgenciaComDigito", "422", "1234-5", "123456-7", "", "123456789", "",
                  "7123450012345671234567892", "9", "42297825600000150757123450012345671234567892",
                  "42297.12346 50012.345679 12345.678929 7 82560000015075"},
        CasoBanco{"Safra_AgenciaSemDigito", "422", "1234", "123456789", "", "987654321", "",
                  "7123431234567899876543212", "1", "42295825600000150757123431234567899876543212",
                  "42297.12346 31234.567894 98765.432129 5 82560000015075"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// ---- bank 104 through a fake data module ----------------------------------------------------

struct CasoCaixa {
  const char *nome;
  const char *nn;
  const char *campoLivre;
  const char *digNossoNum;
  const char *codigoBarras;
  const char *linha;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoCaixa &c, std::ostream *os) { *os << c.nome; }

class CaixaTest : public ::testing::TestWithParam<CasoCaixa> {};

// This bank's free field needs a value that the caller does not supply, so the fake module is
// given one row and passed in explicitly. For nosso número 24123456789012345 the field is 1234567,
// 123, 2, 456, 4, 789012345 and a closing digit: the 24 digits give a weighted sum of 491,
// remainder 7, and 11 - 7 = 4.
TEST_P(CaixaTest, CodigoDoBeneficiarioDoBanco) {
  const auto &c = GetParam();
  TDMFalso dm;
  dm.contas[{"104", "0001234-5"}] = "1234567";
  TResultArray r;
  GerarBoleto(Entrada("104", "1234", "0001234-5", "", c.nn, ""), r, &dm);
  EXPECT_EQ(Item(r, indice::CodigoBarras).substr(19), c.campoLivre);
  EXPECT_EQ(Item(r, indice::DigNossoNum), c.digNossoNum);
  EXPECT_EQ(Item(r, indice::CodigoBarras), c.codigoBarras);
  EXPECT_EQ(Item(r, indice::LinhaDigitavel), c.linha);
  // 4*2 + 0*3 + 1*4 = 12 leaves remainder 1, and the raw result 10 becomes "0" here. The barcode's
  // general digit treats the same case differently and turns it into "1", so the two rules must
  // not be merged.
  EXPECT_EQ(Item(r, indice::DigBanco), "0");
  // The agency comes without a digit, so one is computed: 4*2 + 3*3 + 2*4 + 1*5 = 30, remainder 8,
  // and 11 - 8 = 3.
  EXPECT_EQ(Item(r, indice::DigAgencia), "3");
  EXPECT_EQ(validador::ErroCodigoBarras(Item(r, indice::CodigoBarras)), "");
  EXPECT_EQ(
      validador::ErroLinhaDigitavel(Item(r, indice::LinhaDigitavel), Item(r, indice::CodigoBarras)),
      "");
  // One lookup, with the bank code and the account as given.
  ASSERT_EQ(dm.chamadas.size(), 1u);
  EXPECT_EQ(dm.chamadas[0].first, "104");
  EXPECT_EQ(dm.chamadas[0].second, "0001234-5");
}

// Beneficiary code + nosso número characters 3-5, 1, 6-8, 2, 9-17 + Modulo11 of all that.
INSTANTIATE_TEST_SUITE_P(
    Bancos, CaixaTest,
    ::testing::Values(CasoCaixa{"Caixa_1", "14000000000000001", "1234567000100040000000014", "4",
                                "10491825600000150751234567000100040000000014",
                                "10491.23456 67000.100049 00000.000141 1 82560000015075"},
                      CasoCaixa{"Caixa_2", "24123456789012345", "1234567123245647890123454", "6",
                                "10499825600000150751234567123245647890123454",
                                "10491.23456 67123.245648 78901.234548 9 82560000015075"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Covers the path without a module argument, where the library falls back on the module last set
// through DefinirDMAtual.
TEST(Caixa, UsaODMAtual) {
  auto dm = std::make_shared<TDMFalso>();
  dm->contas[{"104", "0001234-5"}] = "1234567";
  DefinirDMAtual(dm);
  const auto r = GerarBoleto(Entrada("104", "1234", "0001234-5", "", "14000000000000001", ""));
  // The current module is state shared by the whole process, so it is cleared before the checks to
  // keep it from leaking into later tests. The local shared pointer keeps the fake alive, so its
  // call list can still be read afterwards.
  DefinirDMAtual(nullptr);
  EXPECT_EQ(r[indice::CodigoBarras], "10491825600000150751234567000100040000000014");
  EXPECT_EQ(dm->chamadas.size(), 1u);
}

// Both modules know the same account but answer with different codes, so the code found in the
// barcode tells which of them was asked.
TEST(Caixa, UmNovoDMSubstituiOAnterior) {
  auto primeiro = std::make_shared<TDMFalso>();
  auto segundo = std::make_shared<TDMFalso>();
  primeiro->contas[{"104", "1"}] = "1111111";
  segundo->contas[{"104", "1"}] = "2222222";
  DefinirDMAtual(primeiro);
  DefinirDMAtual(segundo);
  const auto r = GerarBoleto(Entrada("104", "1234", "1", "", "14000000000000001", ""));
  DefinirDMAtual(nullptr);
  EXPECT_EQ(r[indice::CodigoBarras].substr(19, 7), "2222222");
  // The replaced module must see no call at all; a result taken from the second module would not
  // by itself rule out a needless query to the first.
  EXPECT_TRUE(primeiro->chamadas.empty());
  EXPECT_EQ(segundo->chamadas.size(), 1u);
}

// The fake is installed but has no rows. Boletos for the other banks must work without a database,
// so even one harmless lookup counts as a failure.
TEST(Caixa, OutrosBancosNaoConsultamODM) {
  auto dm = std::make_shared<TDMFalso>();
  DefinirDMAtual(dm);
  GerarBoleto(Entrada("237", "1234-5", "0012345-6", "09", "00000012345", ""));
  GerarBoleto(Entrada("001", "1234", "12345-6", "18", "12345612302", "123456"));
  DefinirDMAtual(nullptr);
  EXPECT_TRUE(dm->chamadas.empty());
}

TEST(Caixa, SemDMConectado) {
  DefinirDMAtual(nullptr);
  try {
    GerarBoleto(Entrada("104", "1234", "0001234-5", "", "14000000000000001", ""));
    FAIL();
  } catch (const DatabaseError &e) {
    EXPECT_STREQ(e.what(),
                 "Banco de dados não conectado: chame Conectar_quorvel antes de gerar boletos "
                 "do banco 104.");
  }
}

TEST(Caixa, ErroDoBancoDeDadosChegaInalterado) {
  TDMFalso dm;
  dm.falhar = true;
  TResultArray r;
  try {
    GerarBoleto(Entrada("104", "1234", "0001234-5", "", "14000000000000001", ""), r, &dm);
    FAIL();
  } catch (const DatabaseError &e) {
    EXPECT_STREQ(e.what(), "Falha simulada de conexão com o servidor");
  }
}

TEST(Caixa, ContaSemCodigoDoBeneficiario) {
  TDMFalso dm;  // no row for the account
  TResultArray r;
  try {
    GerarBoleto(Entrada("104", "1234", "0009999-9", "", "14000000000000001", ""), r, &dm);
    FAIL();
  } catch (const InputError &e) {
    EXPECT_STREQ(e.what(),
                 "Banco 104: a conta '0009999-9' não tem código do beneficiário "
                 "(ContaFinIdentCob em CONTA_FIN); o código deve ter 7 dígitos.");
  }
  dm.contas[{"104", "0009999-9"}] = "123456";
  try {
    GerarBoleto(Entrada("104", "1234", "0009999-9", "", "14000000000000001", ""), r, &dm);
    FAIL();
  } catch (const InputError &e) {
    EXPECT_STREQ(e.what(),
                 "Banco 104: o código do beneficiário da conta '0009999-9' (ContaFinIdentCob) "
                 "deve ter 7 dígitos, mas '123456' tem 6 caracteres.");
  }
  dm.contas[{"104", "0009999-9"}] = "12345A7";
  try {
    GerarBoleto(Entrada("104", "1234", "0009999-9", "", "14000000000000001", ""), r, &dm);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(),
                 "Banco 104: o código do beneficiário da conta '0009999-9' (ContaFinIdentCob) "
                 "deve ter só dígitos, mas '12345A7' tem 'A'.");
  }
}

// ---- agency rules (step 1) ------------------------------------------------------------------

struct CasoAgencia {
  const char *nome;
  const char *ag;
  // A text and not a number: the digit may be "X", which is passed on as given.
  const char *digAgencia;
  const char *agencia;  // the 4 characters in bank 237's free field
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoAgencia &c, std::ostream *os) { *os << c.nome; }

class AgenciaTest : public ::testing::TestWithParam<CasoAgencia> {};

// Bank 237 is used because its free field starts with the agency, so one boleto shows both results
// of splitting it: the digit in its own text and the four characters at index 19.
TEST_P(AgenciaTest, DigitoEQuatroCaracteres) {
  const auto &c = GetParam();
  const auto r = GerarBoleto(Entrada("237", c.ag, "0012345-6", "09", "00000012345", ""));
  EXPECT_EQ(r[indice::DigAgencia], c.digAgencia);
  EXPECT_EQ(r[indice::CodigoBarras].substr(19, 4), c.agencia);
  ExpectValido(r);
}

// Hyphens are removed wherever they stand, then a fifth character is taken as the digit: "12-34-5"
// becomes "12345", agency 1234 and digit 5. With four characters the digit is computed, and 1234
// gives 3 (sum 30, remainder 8).
INSTANTIATE_TEST_SUITE_P(Agencias, AgenciaTest,
                         ::testing::Values(CasoAgencia{"ComHifen", "1234-5", "5", "1234"},
                                           CasoAgencia{"SemHifen", "12345", "5", "1234"},
                                           CasoAgencia{"SemDigito", "1234", "3",
                                                       "1234"},  // Modulo11 of 1234
                                           CasoAgencia{"DigitoX", "1234-X", "X", "1234"},
                                           CasoAgencia{"VariosHifens", "12-34-5", "5", "1234"}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(Agencia, QuintoCaractereAcentuado) {
  // Bank 033 does not put the agency into its free field: any fifth character is the digit.
  const auto r = GerarBoleto(Entrada("033", "1234é", "", "101", "12345678", "1234567"));
  EXPECT_EQ(r[indice::DigAgencia], "é");
}

// ---- an unknown bank ------------------------------------------------------------------------

TEST(BancoDesconhecido, RecusadoSemResultado) {
  for (const char *banco : {"999", "756", "000"}) {
    TResultArray r;
    std::memset(&r, 0, sizeof r);
    try {
      GerarBoleto(Entrada(banco, "1234", "0012345-6", "09", "00000012345", ""), r);
      ADD_FAILURE() << banco;
    } catch (const InputError &e) {
      EXPECT_EQ(std::string(e.what()), "Banco " + std::string(banco) +
                                           " desconhecido: a biblioteca gera boletos dos bancos "
                                           "001, 003, 033, 104, 237, 341 e 422.");
    }
    for (const auto &item : r.item) EXPECT_STREQ(item, "");
  }
}

// ---- every error and its message ------------------------------------------------------------

class ErroTest : public ::testing::TestWithParam<CasoErro> {};

// Checks two promises for every row: the exact message, and that a refused input leaves the
// caller's structure as it was. Catching std::exception accepts the library's different error
// types alike, so the type itself is not tested here.
TEST_P(ErroTest, MensagemEResultadoIntacto) {
  const auto &c = GetParam();
  TResultArray r;
  // A non-zero pattern, so that clearing the structure before the checks would be noticed too, as
  // would a partial write.
  std::memset(&r, 'Z', sizeof r);
  TDMFalso dm;
  // Gives the bank 104 rows a valid beneficiary code for account "1", so they fail on their nosso
  // número and not earlier on a missing code.
  dm.contas[{"104", "1"}] = "1234567";
  try {
    GerarBoleto(c.entrada, r, &dm);
    ADD_FAILURE() << "sem erro";
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(), c.mensagem);
  }
  // Compares every byte of the structure and not just the texts, so a stray write after a
  // terminator is found as well. The assertion stops at the first changed byte, which keeps one
  // failure from printing hundreds of lines.
  for (size_t i = 0; i < sizeof r; ++i)
    ASSERT_EQ(reinterpret_cast<const char *>(&r)[i], 'Z') << "resultado alterado no byte " << i;
}

// Ordered comparisons with NaN are false, so a range check written as "too small or too large"
// would let it pass. The library has to detect it separately before turning the date into a whole
// number.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity cannot be converted to an integer day count, so it must be refused while the date is
// still a floating-point value.
const double kInf = std::numeric_limits<double>::infinity();
// Texts far longer than any layout (the table keeps pointers into them).
const std::string k200Uns(200, '1'), k10000Uns(10000, '1');

INSTANTIATE_TEST_SUITE_P(
    Erros, ErroTest,
    ::testing::Values(
        // Bank code.
        CasoErro{"BancoComDoisDigitos", Entrada("23", "1234", "1-0", "09", "00000012345", ""),
                 "Código do banco inválido: '23' tem 2 caracteres; o código do banco deve ter 3 "
                 "dígitos."},
        CasoErro{"BancoVazio", Entrada("", "1234", "1-0", "09", "00000012345", ""),
                 "Código do banco inválido: '' tem 0 caracteres; o código do banco deve ter 3 "
                 "dígitos."},
        CasoErro{"BancoComQuatroDigitos", Entrada("2370", "1234", "1-0", "09", "1", ""),
                 "Código do banco inválido: '2370' tem 4 caracteres; o código do banco deve ter "
                 "3 dígitos."},
        CasoErro{"BancoComLetra", Entrada("2a7", "1234", "1-0", "09", "00000012345", ""),
                 "O código do banco '2a7' deve ter só dígitos, mas tem 'a'."},
        // Agency: its digit is computed over the text as given when it is not 5 characters.
        CasoErro{"AgenciaComHifenECurta", Entrada("237", "123-4", "1-0", "09", "00000012345", ""),
                 "A agência '123-4' deve ter só dígitos, mas tem '-'."},
        CasoErro{"AgenciaComLetra", Entrada("237", "12a4", "1-0", "09", "00000012345", ""),
                 "A agência '12a4' deve ter só dígitos, mas tem 'a'."},
        CasoErro{"AgenciaComLetraEDigito", Entrada("237", "12a4-5", "1-0", "09", "00000012345", ""),
                 "Banco 237: a agência '12a4' deve ter só dígitos, mas tem 'a'."},
        CasoErro{"AgenciaSeisDigitos", Entrada("237", "123456", "1-0", "09", "00000012345", ""),
                 "A agência deve ter 4 dígitos e, se houver, o dígito da agência (no máximo 5 "
                 "caracteres sem \"-\"), mas '123456' tem 6 caracteres sem \"-\"."},
        CasoErro{"Agencia200Digitos",
                 Entrada("033", k200Uns.c_str(), "", "101", "12345678", "1234567"),
                 "A agência deve ter 4 dígitos e, se houver, o dígito da agência (no máximo 5 "
                 "caracteres sem \"-\"), mas '1111111111111111111111111111111111111111…' tem "
                 "200 caracteres sem \"-\"."},
        CasoErro{"AgenciaCurta", Entrada("237", "123", "1-0", "09", "00000012345", ""),
                 "Banco 237: a agência deve ter 4 dígitos, mas '123' tem 3 caracteres."},
        // Due date.
        CasoErro{"VencimentoAntesDe2000",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", Data(2000, 7, 2)),
                 "Data de vencimento 02/07/2000 anterior a 03/07/2000, a primeira data com fator "
                 "de vencimento (1000); use 0 para um boleto sem vencimento."},
        CasoErro{"VencimentoNaDataBase",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", Data(1997, 10, 7)),
                 "Data de vencimento 07/10/1997 anterior a 03/07/2000, a primeira data com fator "
                 "de vencimento (1000); use 0 para um boleto sem vencimento."},
        CasoErro{"VencimentoAntesDaDataBase",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", Data(1990, 1, 1)),
                 "Data de vencimento 01/01/1990 anterior a 03/07/2000, a primeira data com fator "
                 "de vencimento (1000); use 0 para um boleto sem vencimento."},
        CasoErro{"VencimentoNegativo",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", -1.25),
                 "Data de vencimento 29/12/1899 anterior a 03/07/2000, a primeira data com fator "
                 "de vencimento (1000); use 0 para um boleto sem vencimento."},
        CasoErro{"VencimentoNaN", Entrada("237", "1234", "1-0", "09", "00000012345", "", kNaN),
                 "Data de vencimento inválida: nan não é uma data (dias desde 30/12/1899, até "
                 "31/12/9999); use 0 para um boleto sem vencimento."},
        CasoErro{"VencimentoInfinito", Entrada("237", "1234", "1-0", "09", "00000012345", "", kInf),
                 "Data de vencimento inválida: inf não é uma data (dias desde 30/12/1899, até "
                 "31/12/9999); use 0 para um boleto sem vencimento."},
        CasoErro{"VencimentoDepoisDe9999",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", 1e10),
                 "Data de vencimento inválida: 1e+10 não é uma data (dias desde 30/12/1899, até "
                 "31/12/9999); use 0 para um boleto sem vencimento."},
        // Amount.
        CasoErro{"ValorNegativo",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", k15Maio2020, -15000),
                 "Valor do documento negativo (-1,50): o valor deve estar entre 0,00 e "
                 "99.999.999,99."},
        CasoErro{"ValorNegativoMinimo",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", k15Maio2020, -1),
                 "Valor do documento negativo (-0,0001): o valor deve estar entre 0,00 e "
                 "99.999.999,99."},
        CasoErro{
            "ValorAcimaDoMaximo",
            Entrada("237", "1234", "1-0", "09", "00000012345", "", k15Maio2020, 1'000'000'000'000),
            "Valor do documento acima do máximo (100.000.000,00): o campo de valor do "
            "código de barras tem 10 dígitos, até 99.999.999,99."},
        CasoErro{
            "ValorQueArredondaParaForaDoMaximo",
            Entrada("237", "1234", "1-0", "09", "00000012345", "", k15Maio2020, 999'999'999'950),
            "Valor do documento acima do máximo (99.999.999,995): o campo de valor do "
            "código de barras tem 10 dígitos, até 99.999.999,99."},
        CasoErro{"ValorInt64Max",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", k15Maio2020, INT64_MAX),
                 "Valor do documento acima do máximo (922.337.203.685.477,5807): o campo de "
                 "valor do código de barras tem 10 dígitos, até 99.999.999,99."},
        CasoErro{"ValorInt64Min",
                 Entrada("237", "1234", "1-0", "09", "00000012345", "", k15Maio2020, INT64_MIN),
                 "Valor do documento negativo (-922.337.203.685.477,5808): o valor deve estar "
                 "entre 0,00 e 99.999.999,99."},
        // 001.
        CasoErro{"BB7_NossoNumCurto",
                 Entrada("001", "1234", "1-0", "17", "1234567000001", "1234567"),
                 "Banco 001 (convênio de 7 posições): o nosso número deve ter 17 dígitos, mas "
                 "'1234567000001' tem 13 caracteres."},
        CasoErro{"BB8_NossoNumLongo",
                 Entrada("001", "1234", "1-0", "17", "123456780000000012", "12345678"),
                 "Banco 001 (convênio de 8 posições): o nosso número deve ter 17 dígitos, mas "
                 "'123456780000000012' tem 18 caracteres."},
        CasoErro{"BB7_Carteira",
                 Entrada("001", "1234", "1-0", "017", "12345670000000001", "1234567"),
                 "Banco 001 (convênio de 7 posições): a carteira deve ter 2 dígitos, mas '017' "
                 "tem 3 caracteres."},
        CasoErro{"BB6_NossoNumCurto", Entrada("001", "1234", "1-0", "18", "1234561234", "123456"),
                 "Banco 001: o nosso número deve ter 11 dígitos, mas '1234561234' tem 10 "
                 "caracteres."},
        CasoErro{"BB6_Agencia", Entrada("001", "12", "1-0", "18", "12345612345", "123456"),
                 "Banco 001: a agência deve ter 4 dígitos, mas '12' tem 2 caracteres."},
        CasoErro{"BB6_Carteira", Entrada("001", "1234", "1-0", "1", "12345612345", "123456"),
                 "Banco 001: a carteira deve ter 2 dígitos, mas '1' tem 1 caractere."},
        CasoErro{"BB6_ContaLonga",
                 Entrada("001", "1234", "123456789-0", "18", "12345612345", "123456"),
                 "Banco 001: a conta '123456789-0' tem 9 dígitos sem o dígito; o banco aceita no "
                 "máximo 8."},
        CasoErro{"BB_ContaComLetra", Entrada("001", "1234", "12a45-6", "18", "12345612345", "1"),
                 "Banco 001: a conta '12a45-6' deve ter só dígitos, mas tem 'a'."},
        CasoErro{"BB_ContaCurta", Entrada("001", "1234", "1", "18", "12345612345", "123456"),
                 "Banco 001: a conta '1' não tem número antes do dígito da conta."},
        CasoErro{"BB_ContaForaDe32Bits",
                 Entrada("001", "1234", "2147483648-0", "18", "12345612345", "123456"),
                 "Banco 001: a conta '2147483648-0' tem 10 dígitos sem o dígito; o banco aceita no "
                 "máximo 8."},
        CasoErro{"BB_NossoNumComLetra",
                 Entrada("001", "1234", "1-0", "18", "1234561234X", "123456"),
                 "Banco 001: o nosso número '1234561234X' deve ter só dígitos, mas tem 'X'."},
        CasoErro{"BB6_NossoNumLongo",
                 Entrada("001", "1234", "1-0", "18", "1234561234500", "123456"),
                 "Banco 001: o nosso número deve ter 11 dígitos, mas '1234561234500' tem 13 "
                 "caracteres."},
        // 003.
        CasoErro{"Amazonia_Convenio", Entrada("003", "1234", "", "", "123", "567"),
                 "Banco 003: o convênio deve ter 4 dígitos, mas '567' tem 3 caracteres."},
        CasoErro{"Amazonia_NossoNumLongo",
                 Entrada("003", "1234", "", "", "12345678901234567", "5678"),
                 "Banco 003: o nosso número deve ter no máximo 16 dígitos, mas "
                 "'12345678901234567' tem 17 caracteres."},
        CasoErro{"Amazonia_Agencia", Entrada("003", "", "", "", "123", "5678"),
                 "Banco 003: a agência deve ter 4 dígitos, mas '' tem 0 caracteres."},
        // 033.
        CasoErro{"Santander_Convenio", Entrada("033", "1234", "", "101", "12345678", "123456"),
                 "Banco 033: o convênio (código do beneficiário) deve ter 7 dígitos, mas "
                 "'123456' tem 6 caracteres."},
        CasoErro{"Santander_NossoNumLongo",
                 Entrada("033", "1234", "", "101", "12345678901234", "1234567"),
                 "Banco 033: o nosso número com o seu dígito deve ter de 1 a 13 dígitos, mas "
                 "'12345678901234' tem 14 caracteres."},
        CasoErro{"Santander_NossoNumVazio", Entrada("033", "1234", "", "101", "", "1234567"),
                 "Banco 033: o nosso número com o seu dígito deve ter de 1 a 13 dígitos, mas '' "
                 "tem 0 caracteres."},
        CasoErro{"Santander_Carteira", Entrada("033", "1234", "", "11", "12345678", "1234567"),
                 "Banco 033: a carteira deve ter 3 dígitos, mas '11' tem 2 caracteres."},
        CasoErro{
            "Santander_ConvenioComLetra", Entrada("033", "1234", "", "101", "12345678", "12C4567"),
            "Banco 033: o convênio (código do beneficiário) '12C4567' deve ter só dígitos, mas "
            "tem 'C'."},
        // 237.
        CasoErro{"Bradesco_Carteira", Entrada("237", "1234", "1-0", "9", "00000012345", ""),
                 "Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 caractere."},
        CasoErro{"Bradesco_NossoNumCurto", Entrada("237", "1234", "1-0", "09", "12345", ""),
                 "Banco 237: o nosso número deve ter 11 dígitos, mas '12345' tem 5 caracteres."},
        CasoErro{"Bradesco_ContaLonga",
                 Entrada("237", "1234", "12345678-9", "09", "00000012345", ""),
                 "Banco 237: a conta '12345678-9' tem 8 dígitos sem o dígito; o banco aceita no "
                 "máximo 7."},
        CasoErro{"Bradesco_NossoNumAcentuado",
                 Entrada("237", "1234", "1-0", "09", "0000001234é", ""),
                 "Banco 237: o nosso número '0000001234é' deve ter só dígitos, mas tem 'é'."},
        CasoErro{"Bradesco_NossoNumLongo", Entrada("237", "1234", "1-0", "09", "000000123458", ""),
                 "Banco 237: o nosso número deve ter 11 dígitos, mas '000000123458' tem 12 "
                 "caracteres."},
        CasoErro{"Bradesco_NossoNum10000",
                 Entrada("237", "1234", "1-0", "09", k10000Uns.c_str(), ""),
                 "Banco 237: o nosso número deve ter 11 dígitos, mas "
                 "'1111111111111111111111111111111111111111…' tem 10000 caracteres."},
        // The characters just outside "0" to "9", anywhere in an eight-byte group.
        CasoErro{"Bradesco_NossoNumDoisPontos",
                 Entrada("237", "1234", "1-0", "09", "00000:12345", ""),
                 "Banco 237: o nosso número '00000:12345' deve ter só dígitos, mas tem ':'."},
        CasoErro{"Bradesco_NossoNumBarra", Entrada("237", "1234", "1-0", "09", "0000000/345", ""),
                 "Banco 237: o nosso número '0000000/345' deve ter só dígitos, mas tem '/'."},
        CasoErro{"Bradesco_CarteiraComLetra",
                 Entrada("237", "1234", "1-0", "0A", "00000012345", ""),
                 "Banco 237: a carteira '0A' deve ter só dígitos, mas tem 'A'."},
        // 341.
        CasoErro{"Itau_Carteira", Entrada("341", "0057", "12345-7", "11", "12345678-8", ""),
                 "Banco 341: a carteira deve ter 3 dígitos, mas '11' tem 2 caracteres."},
        CasoErro{"Itau_NossoNumSemDigito", Entrada("341", "0057", "12345-7", "110", "12345678", ""),
                 "Banco 341: o nosso número com o seu dígito (sem \"-\") deve ter 9 dígitos, mas "
                 "'12345678' tem 8 caracteres."},
        CasoErro{"Itau_DigitoNaoConfere",
                 Entrada("341", "0057", "12345-7", "110", "12345678-5", ""),
                 "Banco 341: o dígito do nosso número '12345678-5' não confere: o dígito "
                 "calculado sobre agência, conta, carteira e nosso número é 8, não '5'."},
        CasoErro{"Itau_DigitoNaoConfereSemHifen",
                 Entrada("341", "0057", "12345-7", "110", "123456780", ""),
                 "Banco 341: o dígito do nosso número '123456780' não confere: o dígito "
                 "calculado sobre agência, conta, carteira e nosso número é 8, não '0'."},
        CasoErro{"Itau_ContaLonga", Entrada("341", "0057", "123456-7", "110", "12345678-8", ""),
                 "Banco 341: a conta '123456-7' tem 7 dígitos com o dígito; o banco aceita no "
                 "máximo 6."},
        CasoErro{"Itau_ContaComLetra", Entrada("341", "0057", "1234X-7", "110", "12345678-8", ""),
                 "Banco 341: a conta '1234X-7' deve ter só dígitos, mas tem 'X'."},
        CasoErro{"Itau_Agencia", Entrada("341", "57", "12345-7", "110", "12345678-8", ""),
                 "Banco 341: a agência deve ter 4 dígitos, mas '57' tem 2 caracteres."},
        // 422.
        CasoErro{"Safra_NossoNumCurto", Entrada("422", "1234-5", "123456-7", "", "12345678", ""),
                 "Banco 422: o nosso número deve ter 9 dígitos, mas '12345678' tem 8 "
                 "caracteres."},
        CasoErro{"Safra_ContaLonga", Entrada("422", "1234-5", "1234567890", "", "123456789", ""),
                 "Banco 422: a conta '1234567890' tem 10 dígitos; o banco aceita no máximo 9."},
        CasoErro{"Safra_DigitoAgenciaX", Entrada("422", "1234-X", "123456-7", "", "123456789", ""),
                 "Banco 422: o dígito da agência 'X' deve ter só dígitos, mas tem 'X'."},
        // 104.
        CasoErro{"Caixa_NossoNumCurto", Entrada("104", "1234", "1", "", "1400000000000001", ""),
                 "Banco 104: o nosso número deve ter 17 dígitos, mas '1400000000000001' tem 16 "
                 "caracteres."},
        CasoErro{"Caixa_NossoNumComLetra", Entrada("104", "1234", "1", "", "1400000000000000A", ""),
                 "Banco 104: o nosso número '1400000000000000A' deve ter só dígitos, mas tem 'A'."},
        CasoErro{"Caixa_NossoNumLongo", Entrada("104", "1234", "1", "", "141234567890123459", ""),
                 "Banco 104: o nosso número deve ter 17 dígitos, mas '141234567890123459' tem 18 "
                 "caracteres."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(Erro, MensagemCortaTextoLongo) {
  const std::string longo(1000, '7');
  try {
    GerarBoleto(Entrada("003", "1234", "", "", longo.c_str(), "5678"));
    FAIL();
  } catch (const InputError &e) {
    EXPECT_EQ(std::string(e.what()),
              "Banco 003: o nosso número deve ter no máximo 16 dígitos, mas '" +
                  std::string(40, '7') + "…' tem 1000 caracteres.");
  }
}

// ---- every code the library produces passes the independent validation ----------------------

TEST(Validacao, MuitasEntradasDeTodosOsBancos) {
  TDMFalso dm;
  dm.contas[{"104", "1"}] = "7654321";
  const double datas[] = {0.0,
                          Data(2000, 7, 3),
                          Data(2025, 2, 21),
                          Data(2025, 2, 22),
                          Data(2031, 1, 1),
                          Data(2049, 10, 13)};
  const int64_t valores[] = {0, 1, 50, 1507500, 123456789, 999'999'999'949};
  for (int n = 0; n < 400; ++n) {
    const std::string seq = std::to_string((1000003 * n + 7) % 100000000);
    auto pad = [&](size_t w) { return std::string(w - std::min(w, seq.size()), '0') + seq; };
    const std::string nn17 = pad(17), nn11 = pad(11), nn9 = pad(9), nn8 = pad(8), nn12 = pad(12);
    // Bank 341: the nosso número with its right digit, found by asking once without it.
    std::string itau = nn8 + "-0";
    for (char d = '0'; d <= '9'; ++d) {
      itau.back() = d;
      TResultArray t;
      try {
        GerarBoleto(Entrada("341", "0057", "12345-7", "110", itau.c_str(), ""), t, nullptr);
        break;
      } catch (const InputError &) {
      }
    }
    const BoletoInput entradas[] = {
        Entrada("001", "1234-5", "00012345-6", "17", nn17.c_str(), "1234567"),
        Entrada("001", "1234-5", "00012345-6", "18", nn11.c_str(), "123456"),
        Entrada("003", "1234", "", "", nn11.c_str(), "5678"),
        Entrada("033", "1234", "", "101", nn12.c_str(), "1234567"),
        Entrada("237", "1234-5", "0012345-6", "09", nn11.c_str(), ""),
        Entrada("341", "0057", "12345-7", "110", itau.c_str(), ""),
        Entrada("422", "1234-5", "123456-7", "", nn9.c_str(), ""),
        Entrada("104", "1234", "1", "", nn17.c_str(), ""),
    };
    for (const auto &base : entradas) {
      BoletoInput e = base;
      e.DataVenc = datas[n % 6];
      e.ValorDoc = valores[(n / 6) % 6];
      TResultArray r;
      GerarBoleto(e, r, &dm);
      ASSERT_EQ(validador::ErroCodigoBarras(Item(r, indice::CodigoBarras)), "") << e.BcoCedente;
      ASSERT_EQ(validador::ErroLinhaDigitavel(Item(r, indice::LinhaDigitavel),
                                              Item(r, indice::CodigoBarras)),
                "")
          << e.BcoCedente;
      ASSERT_EQ(Item(r, indice::DigCodBarras), Item(r, indice::CodigoBarras).substr(4, 1));
    }
  }
}

TEST(Validacao, ValidadorRecusaCodigosErrados) {
  // The validator itself catches a changed digit, so a pass above means something.
  std::string cb = "23791825600000150751234090000001234500123450";
  std::string ln = "23791.23405 90000.001231 45001.234504 1 82560000015075";
  // The unchanged pair must pass first; otherwise the refusals below could come from a validator
  // that rejects everything.
  EXPECT_EQ(validador::ErroCodigoBarras(cb), "");
  EXPECT_EQ(validador::ErroLinhaDigitavel(ln, cb), "");
  std::string cb2 = cb;
  // Turns a 0 inside the nosso número into 9. That position has weight 7, so the sum rises by 63
  // from 562 to 625, the remainder becomes 9 and the check digit would have to be 2, while the
  // code still carries 1.
  cb2[30] = '9';
  EXPECT_NE(validador::ErroCodigoBarras(cb2), "");
  std::string ln2 = ln;
  // Index 10 is the check digit of the first field. It changes from 5 to 9 while the data digits
  // stay right, so this shows that the fields' own digits are verified.
  ln2[10] = '9';
  EXPECT_NE(validador::ErroLinhaDigitavel(ln2, cb), "");
  // Here the line is intact and only the barcode was altered, so the two no longer describe the
  // same boleto. The validator has to compare them and not just check the line by itself.
  EXPECT_NE(validador::ErroLinhaDigitavel(ln, cb2), "");
}

}  // namespace
}  // namespace quorvel
