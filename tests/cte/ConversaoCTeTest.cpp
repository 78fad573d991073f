// The CT-e code tables: every code of a table read back to its member and written again, and
// the rows that the tables get wrong most easily (gaps, case, empty codes, the two air tables).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cteConversaoCTe.h"

namespace lumidoc {
namespace {

// Every code of the table, in ordinal order, reads as the member of that ordinal and writes back
// as the same code.
template <typename E>
void ExpectRoundTrip(const char *table, E (*strTo)(bool &, std::string_view),
                     std::string (*toStr)(E), const std::vector<std::string> &codes) {
  // The index doubles as the expected ordinal, so a list has to start at ordinal 0 and skip no
  // member. A code left out in the middle shifts the rest and fails, but one left out at the end
  // goes unnoticed, because the loop stops at the last code given.
  for (size_t i = 0; i < codes.size(); ++i) {
    // Starts false, so the reader has to set ok itself for the row to pass.
    bool ok = false;
    const E member = strTo(ok, codes[i]);
    EXPECT_TRUE(ok) << table << " " << codes[i];
    EXPECT_EQ(static_cast<size_t>(member), i) << table << " " << codes[i];
    // Writes from i and not from member, so a wrong reading does not also spoil the check of the
    // writing.
    EXPECT_EQ(toStr(static_cast<E>(i)), codes[i]) << table << " ordinal " << i;
  }
}

TEST(ConversaoCTeTest, EveryCodeOfEveryTable) {
  ExpectRoundTrip("forPag", StrTotpforPag, tpforPagToStr, {"0", "1", "2"});
  ExpectRoundTrip("tpCTe", StrTotpCTe, tpCTePagToStr, {"0", "1", "2", "3"});
  // There is no "5": "6" sits at ordinal 5, so from there on the number in the code is not the
  // ordinal of the member.
  ExpectRoundTrip("tpServ", StrToTpServ, TpServPagToStr, {"0", "1", "2", "3", "4", "6", "7", "8"});
  ExpectRoundTrip("retira", StrToTpRetira, TpRetiraPagToStr, {"0", "1"});
  ExpectRoundTrip("toma", StrToTpTomador, TpTomadorToStr, {"0", "1", "2", "3", "4"});
  ExpectRoundTrip("lota", StrToTpLotacao, TpLotacaoToStr, {"0", "1"});
  ExpectRoundTrip("direc", StrToTpDirecao, TpDirecaoToStr, {"N", "L", "S", "O"});
  ExpectRoundTrip("tpTraf", StrToTpTrafego, TpTrafegoToStr, {"0", "1", "2", "3"});
  ExpectRoundTrip("tpPer", StrToTpDataPeriodo, TpDataPeriodoToStr, {"0", "1", "2", "3", "4", "N"});
  ExpectRoundTrip("tpHor", StrToTpHorarioIntervalo, TpHorarioIntervaloToStr,
                  {"0", "1", "2", "3", "4", "N"});
  ExpectRoundTrip("tpDoc", StrToTpDocumento, TpDocumentoToStr, {"00", "10", "59", "65", "99"});
  ExpectRoundTrip(
      "tpDocAnt", StrToTpDocumentoAnterior, TpDocumentoAnteriorToStr,
      {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "99"});
  ExpectRoundTrip("tpPropriedade", StrToTpPropriedade, TpPropriedadeToStr, {"P", "T"});
  ExpectRoundTrip("trafMut", StrToTrafegoMutuo, TrafegoMutuoToStr, {"1", "2"});
  ExpectRoundTrip("indNegociavel", StrToindNegociavel, indNegociavelToStr, {"0", "1"});
  ExpectRoundTrip("tpVeic", StrToTpVeiculo, TpVeiculoToStr, {"0", "1"});
  ExpectRoundTrip("respSeg", StrToTpRspSeguro, TpRspSeguroToStr, {"0", "1", "2", "3", "4", "5"});
  ExpectRoundTrip("cInfManu", StrToTpInfManu, TpInfManuToStr,
                  {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13",
                   "14", "15", "99"});
  ExpectRoundTrip("uniAP", StrToUniMed, UniMedToStr, {"1", "2", "3", "4", "5"});
  // The empty code is a row of its own at ordinal 0 and must read with ok true.
  ExpectRoundTrip("tpFretamento", StrToTpFretamento, TpFretamentoToStr, {"", "1", "2"});
  ExpectRoundTrip("modelo", StrToModeloCTe, ModeloCTeToStr, {"57", "67"});
  ExpectRoundTrip("versao", StrToVersaoCTe, VersaoCTeToStr, {"2.00", "3.00"});
  ExpectRoundTrip("especie", StrToTEspecie, TEspecieToStr, {"1", "2", "3", "4"});
  ExpectRoundTrip("cUnid", StrToUnidMed, UnidMedToStr, {"00", "01", "02", "03", "04", "05"});
}

TEST(ConversaoCTeTest, UnknownCodesCaseAndTheOlderAirTable) {
  // One flag serves the whole test, so a call has to overwrite what the one before it left.
  // Starting from true shows that the first unknown code clears it.
  bool ok = true;
  EXPECT_EQ(StrToTpServ(ok, "5"), TcteTipoServico::tsNormal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpServ(ok, "6"), TcteTipoServico::tsTranspPessoas);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToTpDirecao(ok, "s"), TcteDirecao::drSul);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToTpDataPeriodo(ok, "n"), TcteTipoDataPeriodo::tdNaoInformado);
  EXPECT_EQ(StrToTpFretamento(ok, ""), TtpFretamento::tfNenhum);
  EXPECT_TRUE(ok);
  // "3" returns the same member as the empty code above; ok alone tells an absent value from an
  // unknown one.
  EXPECT_EQ(StrToTpFretamento(ok, "3"), TtpFretamento::tfNenhum);
  EXPECT_FALSE(ok);
  // "10" is a code of the other table only. Here it falls back to imCEEAV with ok false, so a
  // caller that ignores ok would keep a member that looks valid.
  EXPECT_EQ(StrToTpInfManuV2(ok, "10"), TpInfManu::imCEEAV);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpInfManu(ok, "10"), TpInfManu::imPI965);
  EXPECT_EQ(StrToTpInfManuV2(ok, "9"), TpInfManu::imAAGA);
  EXPECT_EQ(StrToTpInfManuV2(ok, "99"), TpInfManu::imOUTRO);
  // Writing has no ok: a member that this table lacks comes out as an empty string.
  EXPECT_EQ(TpInfManuToStrV2(TpInfManu::imPI967), "");
  EXPECT_EQ(TpInfManuToStr(TpInfManu::imPI967), "12");
  EXPECT_EQ(TpInfManuToStrV2(TpInfManu::imNR), "7");
  EXPECT_EQ(TpDataPeriodoToStr(TcteTipoDataPeriodo::tdNaoInformado), "N");
  EXPECT_EQ(StrToTpTomador(ok, " 4"), TcteTomador::tmRemetente);  // codes are not trimmed
  EXPECT_FALSE(ok);
}

TEST(ConversaoCTeTest, ModelAndVersion) {
  EXPECT_EQ(ModeloCTeToPrefixo(TModeloCTe::moCTe), "CTe");
  EXPECT_EQ(ModeloCTeToPrefixo(TModeloCTe::moCTeOS), "CTeOS");
  EXPECT_EQ(VersaoCTeToDbl(TVersaoCTe::ve200), 2);
  EXPECT_EQ(VersaoCTeToDbl(TVersaoCTe::ve300), 3);
  EXPECT_EQ(VersaoCTeToDbl(static_cast<TVersaoCTe>(7)), 0);
  // A failed conversion also returns ve200, so 2 and 4 differ only by ok. 2.5 is refused, not
  // rounded to a neighbour.
  struct Case {
    double d;
    TVersaoCTe versao;
    bool ok;
  } cases[] = {{2, TVersaoCTe::ve200, true},
               {3, TVersaoCTe::ve300, true},
               {4, TVersaoCTe::ve200, false},
               {2.5, TVersaoCTe::ve200, false}};
  for (const Case &c : cases) {
    // Starts opposite to the expected flag, so a conversion that left ok untouched would fail
    // here.
    bool ok = !c.ok;
    EXPECT_EQ(DblToVersaoCTe(ok, c.d), c.versao) << c.d;
    EXPECT_EQ(ok, c.ok) << c.d;
  }
}

}  // namespace
}  // namespace lumidoc
