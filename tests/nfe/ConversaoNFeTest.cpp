/*
 * Checks the conversions between the NF-e enumerations and their XML codes, and the functions that
 * turn codes into printable descriptions. Most code tests fill one table of reads and one of
 * writes and hand them to ExpectReads and ExpectWrites, which call the conversion under test on
 * every row. A read reports success through a flag and still returns a member when it fails, so
 * the tables fix that fallback as well. The description tests compare finished texts, including
 * what comes out for codes that have no description. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "dfeConversaoNFe.h"

namespace lumidoc {
namespace {

// One row for a function that reads a code. When ok is false, member is the fallback the function
// must still return, so changing a fallback breaks these tables even though the code was refused.
template <typename E>
struct ReadCase {
  const char *code;
  E member;
  bool ok;
};

// Taking the array by reference lets the compiler deduce both the enumeration and the row count,
// so a table needs no separate length. strTo is any callable that takes the flag by reference and
// then the code.
template <typename E, size_t N, typename Fn>
void ExpectReads(Fn strTo, const ReadCase<E> (&cases)[N]) {
  for (const auto &c : cases) {
    // The flag starts as the opposite of what is expected. A function that forgets to set it on
    // success or on failure is caught in either case.
    bool ok = !c.ok;
    EXPECT_EQ(strTo(ok, c.code), c.member) << '"' << c.code << '"';
    EXPECT_EQ(ok, c.ok) << '"' << c.code << '"';
  }
}

// One row for the way back, from member to code. It is kept apart from ReadCase because the two
// directions are not mirror images: several codes may read as one member, and a member outside the
// enumeration has a text but no code to read.
template <typename E>
struct WriteCase {
  E member;
  const char *code;
};

// The failure message shows the member as a number, which also works for a value that has no name,
// such as the one from Outside.
template <typename E, size_t N, typename Fn>
void ExpectWrites(Fn toStr, const WriteCase<E> (&cases)[N]) {
  for (const auto &c : cases)
    EXPECT_EQ(toStr(c.member), c.code) << "member #" << static_cast<int>(c.member);
}

// A value outside the enumeration, as a corrupted or future value would be.
template <typename E>
constexpr E Outside() {
  return static_cast<E>(200);
}

// Codes are compared whole, with no trimming and no numeric reading: " 1" and "01" are refused
// although "1" is valid. Every refused code returns tnEntrada, the same member as a valid "0", so
// callers must look at the flag.
TEST(ConversaoNFe, TipoNFe) {
  using enum TdfeTipoNFe;
  const ReadCase<TdfeTipoNFe> reads[] = {
      {"0", tnEntrada, true}, {"1", tnSaida, true},     {"2", tnEntrada, false},
      {"", tnEntrada, false}, {" 1", tnEntrada, false}, {"01", tnEntrada, false},
  };
  ExpectReads(StrToTpNF, reads);
  const WriteCase<TdfeTipoNFe> writes[] = {
      {tnEntrada, "0"}, {tnSaida, "1"}, {Outside<TdfeTipoNFe>(), ""}};
  ExpectWrites(tpNFToStr, writes);
}

// The codes start at 1, so "0" is refused like "5", and both fall back to fnNormal.
TEST(ConversaoNFe, FinalidadeNFe) {
  using enum TdfeFinalidadeNFe;
  const ReadCase<TdfeFinalidadeNFe> reads[] = {
      {"1", fnNormal, true},    {"2", fnComplementar, true}, {"3", fnAjuste, true},
      {"4", fnDevolucao, true}, {"0", fnNormal, false},      {"5", fnNormal, false},
      {"", fnNormal, false},
  };
  ExpectReads(StrToFinNFe, reads);
  const WriteCase<TdfeFinalidadeNFe> writes[] = {
      {fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}};
  ExpectWrites(FinNFeToStr, writes);
}

// "57" is refused and falls back to moNFe, so the returned member alone does not prove that the
// model was 55.
TEST(ConversaoNFe, ModeloDF) {
  using enum TdfeModeloDF;
  const ReadCase<TdfeModeloDF> reads[] = {
      {"55", moNFe, true}, {"65", moNFCe, true}, {"57", moNFe, false}, {"", moNFe, false}};
  ExpectReads(StrToModeloDF, reads);
  const WriteCase<TdfeModeloDF> writes[] = {{moNFe, "55"}, {moNFCe, "65"}};
  ExpectWrites(ModeloDFToStr, writes);
  EXPECT_EQ(ModeloDFToPrefixo(moNFe), "NFe");
  EXPECT_EQ(ModeloDFToPrefixo(moNFCe), "NFCe");
  // The prefix falls back to "NFe" for an unknown member, unlike tpNFToStr, which gives an empty
  // text for one.
  EXPECT_EQ(ModeloDFToPrefixo(Outside<TdfeModeloDF>()), "NFe");
}

// The text must have both decimals: "3.1" is refused here, while the number 3.1 is accepted by
// DblToVersaoDF.
TEST(ConversaoNFe, VersaoDFCodes) {
  using enum TdfeVersaoDF;
  const ReadCase<TdfeVersaoDF> reads[] = {
      {"2.00", ve200, true}, {"3.00", ve300, true}, {"3.10", ve310, true},
      {"4.00", ve400, true}, {"3.1", ve200, false}, {"", ve200, false},
  };
  ExpectReads(StrToVersaoDF, reads);
  const WriteCase<TdfeVersaoDF> writes[] = {
      {ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}, {ve400, "4.00"}};
  ExpectWrites(VersaoDFToStr, writes);
}

// The comparison is exact, with no tolerance. It holds for 3.1, which has no exact binary form,
// only if VersaoDFToDbl returns the same double as the literal.
TEST(ConversaoNFe, VersaoDFToDblAndBack) {
  using enum TdfeVersaoDF;
  const struct {
    TdfeVersaoDF member;
    double number;
  } cases[] = {{ve200, 2.0}, {ve300, 3.0}, {ve310, 3.1}, {ve400, 4.0}};
  for (const auto &c : cases) {
    EXPECT_EQ(VersaoDFToDbl(c.member), c.number);
    bool ok = false;
    EXPECT_EQ(DblToVersaoDF(ok, c.number), c.member) << c.number;
    EXPECT_TRUE(ok);
  }
}

TEST(ConversaoNFe, DblToVersaoDFBounds) {
  using enum TdfeVersaoDF;
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    double number;
    TdfeVersaoDF member;
    bool ok;
  } cases[] = {
      {1.0, ve200, true},  {0.0, ve200, true},
      {-inf, ve200, true}, {std::nextafter(3.0, 0.0), ve200, true},
      {3.0, ve300, true},  {std::nextafter(3.1, 0.0), ve300, true},
      {3.1, ve310, true},  // the version attribute "3.10" read as a double
      {3.5, ve310, true},  {std::nextafter(4.0, 0.0), ve310, true},
      {4.0, ve400, true},  {4.5, ve400, true},
      {inf, ve400, true},  {std::nan(""), ve310, false},
  };
  for (const auto &c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(DblToVersaoDF(ok, c.number), c.member) << c.number;
    EXPECT_EQ(ok, c.ok) << c.number;
  }
}

// Here "0" is a valid code, for toOutros, yet an unknown or empty code gives
// toVendaConcessionaria. A fallback written as the member of code "0" would fail the last two
// reads.
TEST(ConversaoNFe, TipoOperacaoFallsBackToItsFirstRowNotToZero) {
  using enum TdfeTipoOperacao;
  const ReadCase<TdfeTipoOperacao> reads[] = {
      {"1", toVendaConcessionaria, true},  {"2", toFaturamentoDireto, true},
      {"3", toVendaDireta, true},          {"0", toOutros, true},
      {"7", toVendaConcessionaria, false}, {"", toVendaConcessionaria, false},
  };
  ExpectReads(StrTotpOP, reads);
  const WriteCase<TdfeTipoOperacao> writes[] = {{toVendaConcessionaria, "1"},
                                                {toFaturamentoDireto, "2"},
                                                {toVendaDireta, "3"},
                                                {toOutros, "0"}};
  ExpectWrites(tpOPToStr, writes);
}

// The two enumerations start differently: "0" is refused for the vehicle condition but is the
// first valid weapon code. In both, the fallback is the member of the lowest code.
TEST(ConversaoNFe, CondicaoVeiculoAndTipoArma) {
  using enum TdfeCondicaoVeiculo;
  const ReadCase<TdfeCondicaoVeiculo> condicoes[] = {
      {"1", cvAcabado, true},  {"2", cvInacabado, true}, {"3", cvSemiAcabado, true},
      {"0", cvAcabado, false}, {"", cvAcabado, false},
  };
  ExpectReads(StrTocondVeic, condicoes);
  const WriteCase<TdfeCondicaoVeiculo> condWrites[] = {
      {cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}};
  ExpectWrites(condVeicToStr, condWrites);

  const ReadCase<TdfeTipoArma> armas[] = {
      {"0", TdfeTipoArma::taUsoPermitido, true},
      {"1", TdfeTipoArma::taUsoRestrito, true},
      {"2", TdfeTipoArma::taUsoPermitido, false},
  };
  ExpectReads(StrTotpArma, armas);
  const WriteCase<TdfeTipoArma> armaWrites[] = {{TdfeTipoArma::taUsoPermitido, "0"},
                                                {TdfeTipoArma::taUsoRestrito, "1"}};
  ExpectWrites(tpArmaToStr, armaWrites);
}

// An empty code is a success here and gives ieNenhum, whereas the other readers in these tests
// refuse it. A refused code gives ieRelevante, the member "S" also gives, so only the flag
// separates "X" from "S". Writing gives upper case, so "s" comes back as "S".
TEST(ConversaoNFe, IndEscalaIgnoresCaseAndReadsTheEmptyCode) {
  using enum TdfeIndEscala;
  const ReadCase<TdfeIndEscala> reads[] = {
      {"S", ieRelevante, true},    {"s", ieRelevante, true},   {"N", ieNaoRelevante, true},
      {"n", ieNaoRelevante, true}, {"", ieNenhum, true},       {"X", ieRelevante, false},
      {" ", ieRelevante, false},   {"SN", ieRelevante, false},
  };
  ExpectReads(StrToIndEscala, reads);
  const WriteCase<TdfeIndEscala> writes[] = {
      {ieRelevante, "S"}, {ieNaoRelevante, "N"}, {ieNenhum, ""}};
  ExpectWrites(IndEscalaToStr, writes);
}

// The codes jump from 4 to 9, so the code cannot be computed from a member's position. "5" lies in
// the gap and is refused, with mfContaEmitente as the fallback.
TEST(ConversaoNFe, ModalidadeFrete) {
  using enum TdfeModalidadeFrete;
  const ReadCase<TdfeModalidadeFrete> reads[] = {
      {"0", mfContaEmitente, true},       {"1", mfContaDestinatario, true},
      {"2", mfContaTerceiros, true},      {"3", mfProprioRemetente, true},
      {"4", mfProprioDestinatario, true}, {"9", mfSemFrete, true},
      {"5", mfContaEmitente, false},      {"", mfContaEmitente, false},
  };
  ExpectReads(StrTomodFrete, reads);
  const WriteCase<TdfeModalidadeFrete> writes[] = {
      {mfContaEmitente, "0"},    {mfContaDestinatario, "1"},   {mfContaTerceiros, "2"},
      {mfProprioRemetente, "3"}, {mfProprioDestinatario, "4"}, {mfSemFrete, "9"}};
  ExpectWrites(modFreteToStr, writes);
}

// The codes are 1 and 2, not 1 and 0. An empty code falls back to iirSim, so a caller that ignores
// the flag would take a missing value for that member.
TEST(ConversaoNFe, IndISSRet) {
  const ReadCase<TdfeindISSRet> reads[] = {{"1", TdfeindISSRet::iirSim, true},
                                           {"2", TdfeindISSRet::iirNao, true},
                                           {"", TdfeindISSRet::iirSim, false}};
  ExpectReads(StrToindISSRet, reads);
  const WriteCase<TdfeindISSRet> writes[] = {{TdfeindISSRet::iirSim, "1"},
                                             {TdfeindISSRet::iirNao, "2"}};
  ExpectWrites(indISSRetToStr, writes);
}

// Only codes 0 and 1 change their wording, and only at ve400: code 1 is "1 - DEST/REM" up to ve310
// and "1 - DESTINATARIO" from then on. With an unknown version these two give an empty text, since
// no wording can be chosen, while code 9 keeps its text because it does not look at the version.
TEST(ConversaoNFeDescricoes, ModalidadeFreteDependsOnTheVersion) {
  using enum TdfeModalidadeFrete;
  using enum TdfeVersaoDF;
  const struct {
    TdfeModalidadeFrete modFrete;
    TdfeVersaoDF versao;
    const char *texto;
  } cases[] = {
      {mfContaEmitente, ve200, "0 - EMITENTE"},
      {mfContaEmitente, ve310, "0 - EMITENTE"},
      {mfContaEmitente, ve400, "0 - REMETENTE"},
      {mfContaDestinatario, ve200, "1 - DEST/REM"},
      {mfContaDestinatario, ve300, "1 - DEST/REM"},
      {mfContaDestinatario, ve310, "1 - DEST/REM"},
      {mfContaDestinatario, ve400, "1 - DESTINATARIO"},
      {mfContaTerceiros, ve310, "2 - TERCEIROS"},
      {mfContaTerceiros, ve400, "2 - TERCEIROS"},
      {mfProprioRemetente, ve200, "3 - PROP/REMT"},
      {mfProprioDestinatario, ve400, "4 - PROP/DEST"},
      {mfSemFrete, ve310, "9 - SEM FRETE"},
      {mfSemFrete, ve400, "9 - SEM FRETE"},
      {mfContaEmitente, Outside<TdfeVersaoDF>(), ""},
      {mfContaDestinatario, Outside<TdfeVersaoDF>(), ""},
      {mfSemFrete, Outside<TdfeVersaoDF>(), "9 - SEM FRETE"},
      {Outside<TdfeModalidadeFrete>(), ve400, ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(modFreteToDesStr(c.modFrete, c.versao), c.texto)
        << static_cast<int>(c.modFrete) << "/" << static_cast<int>(c.versao);
}

// An unknown member gives an empty text, but VeiculosVinStr takes a string and answers "NÃO
// DEFINIDA" for whatever is not exactly "R" or "N". Lower case and a leading blank are not
// forgiven.
TEST(ConversaoNFeDescricoes, VehicleAndWeaponMembers) {
  using enum TdfeTipoOperacao;
  using enum TdfeCondicaoVeiculo;
  const struct {
    // Holds the result, computed while the table is built, so functions with different parameter
    // types can share one table.
    std::string texto;
    const char *esperado;
  } cases[] = {
      {VeiculosTipoOperStr(toVendaConcessionaria), "1-VENDA CONCESSIONÁRIA"},
      {VeiculosTipoOperStr(toFaturamentoDireto), "2-FAT. DIRETO CONS. FINAL"},
      {VeiculosTipoOperStr(toVendaDireta), "3-VENDA DIRETA"},
      {VeiculosTipoOperStr(toOutros), "0-OUTROS"},
      {VeiculosTipoOperStr(Outside<TdfeTipoOperacao>()), ""},
      {VeiculosCondicaoStr(cvAcabado), "1-ACABADO"},
      {VeiculosCondicaoStr(cvInacabado), "2-INACABADO"},
      {VeiculosCondicaoStr(cvSemiAcabado), "3-SEMI-ACABADO"},
      {VeiculosCondicaoStr(Outside<TdfeCondicaoVeiculo>()), ""},
      {ArmaTipoStr(TdfeTipoArma::taUsoPermitido), "0-USO PERMITIDO"},
      {ArmaTipoStr(TdfeTipoArma::taUsoRestrito), "1-USO RESTRITO"},
      {ArmaTipoStr(Outside<TdfeTipoArma>()), ""},
      {VeiculosVinStr("R"), "R-REMARCADO"},
      {VeiculosVinStr("N"), "N-NORMAL"},
      {VeiculosVinStr("r"), "NÃO DEFINIDA"},
      {VeiculosVinStr(" N"), "NÃO DEFINIDA"},
      {VeiculosVinStr(""), "NÃO DEFINIDA"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.texto, c.esperado);
}

// Known codes of species and type are padded to two digits, as in 1 giving "01-PASSAGEIRO", while
// restrictions are not padded. An unknown number is put in front of the phrase as it is, unpadded
// and with no separator: 0 gives "0NÃO DEFINIDA". The lowest 32-bit integer is included because
// its sign cannot be flipped without overflow. The ending also differs, DEFINIDA for species and
// DEFINIDO for the other two.
TEST(ConversaoNFeDescricoes, VehicleNumberCodesAppendTheNumberWithoutABlank) {
  const struct {
    std::string texto;
    const char *esperado;
  } cases[] = {
      {VeiculosRestricaoStr(0), "0-NÃO HÁ"},
      {VeiculosRestricaoStr(1), "1-ALIENAÇÃO FIDUCIÁRIA"},
      {VeiculosRestricaoStr(2), "2-RESERVA DE DOMICÍLIO"},
      {VeiculosRestricaoStr(3), "3-RESERVA DE DOMÍNIO"},
      {VeiculosRestricaoStr(4), "4-PENHOR DE VEÍCULOS"},
      {VeiculosRestricaoStr(9), "9-OUTRAS"},
      {VeiculosRestricaoStr(5), "5NÃO DEFINIDO"},
      {VeiculosRestricaoStr(-1), "-1NÃO DEFINIDO"},
      {VeiculosEspecieStr(1), "01-PASSAGEIRO"},
      {VeiculosEspecieStr(5), "05-TRAÇÃO"},
      {VeiculosEspecieStr(7), "07-COLEÇÃO"},
      {VeiculosEspecieStr(0), "0NÃO DEFINIDA"},
      {VeiculosEspecieStr(8), "8NÃO DEFINIDA"},
      {VeiculosTipoStr(1), "01-BICICLETA"},
      {VeiculosTipoStr(6), "06-AUTOMÓVEL"},
      {VeiculosTipoStr(14), "14-CAMINHÃO"},
      {VeiculosTipoStr(15), "15-CARROÇA"},
      {VeiculosTipoStr(16), "16-CARRO DE MÃO"},
      {VeiculosTipoStr(22), "22-CHASSI/PLATAFORMA"},
      {VeiculosTipoStr(26), "26-MOTOR-CASA"},
      {VeiculosTipoStr(0), "0NÃO DEFINIDO"},
      {VeiculosTipoStr(27), "27NÃO DEFINIDO"},
      {VeiculosTipoStr(30), "30NÃO DEFINIDO"},
      {VeiculosTipoStr(INT32_MIN), "-2147483648NÃO DEFINIDO"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.texto, c.esperado);
}

// The text is read as a whole number before the lookup, so "1" and "01" both give "01-AMARELO".
// When that fails or the number is unknown, the original text is echoed before the phrase: "2.0"
// stays "2.0", and an empty text leaves the phrase alone. The twenty nines exceed 64 bits and must
// come back digit by digit, not wrapped into some valid code.
TEST(ConversaoNFeDescricoes, VehicleTextCodesReadAsWholeNumbers) {
  const struct {
    std::string texto;
    const char *esperado;
  } cases[] = {
      {VeiculosCorDENATRANStr("1"), "01-AMARELO"},
      {VeiculosCorDENATRANStr("01"), "01-AMARELO"},
      {VeiculosCorDENATRANStr("07"), "07-GRENÁ"},
      {VeiculosCorDENATRANStr("16"), "16-FANTASIA"},
      {VeiculosCorDENATRANStr("99"), "99NÃO DEFINIDA"},
      {VeiculosCorDENATRANStr("0"), "0NÃO DEFINIDA"},
      {VeiculosCorDENATRANStr(""), "NÃO DEFINIDA"},
      {VeiculosCorDENATRANStr("AZUL"), "AZULNÃO DEFINIDA"},
      {VeiculosCorDENATRANStr("2.0"), "2.0NÃO DEFINIDA"},
      {VeiculosCombustivelStr("1"), "01-ÁLCOOL"},
      {VeiculosCombustivelStr("04"), "04-GASOGÊNIO"},
      {VeiculosCombustivelStr("10"), "10-DIESEL / GNC"},
      {VeiculosCombustivelStr("11"), "11-VIDE CAMPO OBSERVAÇÃO"},
      {VeiculosCombustivelStr("18"), "18-GASOLINA/ELÉTRICO"},
      {VeiculosCombustivelStr("19"), "19NÃO DEFINIDO"},
      {VeiculosCombustivelStr("X"), "XNÃO DEFINIDO"},
      {VeiculosCombustivelStr("99999999999999999999"), "99999999999999999999NÃO DEFINIDO"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.texto, c.esperado);
}

}  // namespace
}  // namespace lumidoc
