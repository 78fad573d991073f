// The shared code tables and the generic conversions.
#include <gtest/gtest.h>

#include "dfeConversao.h"

namespace lumidoc {
namespace {

// Pins how codes become enum members and back. Each StrTo function returns a member even for a
// code it does not know and reports the failure only through ok, so a caller has to look at ok
// before trusting the member. The tests share one ok variable across many calls, which also shows
// that it is set on success as well as on failure. Reading and writing are separate mappings: some
// codes are read but never written back, and some members share one written code.
TEST(dfeConversao, EdgeCasesOfThePart) {
  bool ok = true;
  EXPECT_EQ(StrToCSTICMS(ok, "45"), TdfeCSTIcms::cst00);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToCSTICMS(ok, "sn"), TdfeCSTIcms::cstICMSSN);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToCSTICMS(ok, "10PART"), TdfeCSTIcms::cstPart10);
  EXPECT_TRUE(ok);

  EXPECT_EQ(StrToCRT(ok, ""), TdfeCRT::crtRegimeNormal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CRTToStr(TdfeCRT::crtRegimeNormal), "3");

  EXPECT_EQ(StrToindTot(ok, "x"), TdfeIndicadorTotal::itNaoSomaTotalNFe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToindTot(ok, "1"), TdfeIndicadorTotal::itSomaTotalNFe);
  EXPECT_TRUE(ok);

  EXPECT_EQ(StrToRegTribISSQN(ok, "0"), TdfeRegTribISSQN::RTISSNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToRegTribISSQN(ok, "77"), TdfeRegTribISSQN::RTISSNenhum);
  EXPECT_FALSE(ok);

  EXPECT_EQ(StrToTpAmb(ok, " 1"), TdfeTipoAmbiente::taProducao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpAmb(ok, "2"), TdfeTipoAmbiente::taHomologacao);
  EXPECT_TRUE(ok);

  EXPECT_EQ(CSOSNIcmsToStr(TdfeCSOSNIcms::csosnVazio), "0");
  EXPECT_EQ(StrToCSOSNIcms(ok, "0"), TdfeCSOSNIcms::csosnVazio);
  EXPECT_FALSE(ok);

  EXPECT_EQ(StrToIndpag(ok, ""), TdfeIndicadorPagamento::ipNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(IndpagToStr(TdfeIndicadorPagamento::ipNenhum), "");

  EXPECT_EQ(CUFtoUF(35), "SP");
  EXPECT_EQ(CUFtoUF(0), "");
}

// These numbers are the declaration order counted from 0. A member inserted ahead of a pinned one
// fails here: one placed before cst45 would move it from 6 to 7. New members therefore belong
// behind the existing ones unless the numbers are meant to change.
TEST(dfeConversao, OrdinalsFollowTheNotes) {
  EXPECT_EQ(static_cast<int>(TdfeCRT::crtSimplesNacional), 0);
  EXPECT_EQ(static_cast<int>(TdfeCRT::crtRegimeNormal), 2);
  EXPECT_EQ(static_cast<int>(TdfeCSTIcms::cst45), 6);
  EXPECT_EQ(static_cast<int>(TdfeCSTIcms::cstVazio), 17);
  EXPECT_EQ(static_cast<int>(TdfeCSTIcms::cstRep60), 20);
  EXPECT_EQ(static_cast<int>(TdfeIndicadorTotal::itSomaTotalNFe), 0);
  EXPECT_EQ(static_cast<int>(TdfeRegTribISSQN::RTISSNenhum), 6);
  EXPECT_EQ(static_cast<int>(TdfeCstIpi::ipi99), 3);
  EXPECT_EQ(static_cast<int>(TIndicador::tiSim), 0);
  EXPECT_EQ(static_cast<int>(TdfeTipoCampo::tcNumStr), 17);
  EXPECT_EQ(static_cast<int>(TdfeTamanhoPapel::tpA5), 2);
}

// Writing loses information: cstICMSOutraUF and cstPart90 both give 90, and cstPart10 gives 10
// although it is read from 10PART. cst45 gives an empty text just like cstVazio, so an empty
// result does not prove that the member was cstVazio.
TEST(dfeConversao, CSTICMSToStrHasItsOwnRows) {
  struct Case {
    TdfeCSTIcms member;
    const char *code;
  } const cases[] = {
      {TdfeCSTIcms::cstVazio, ""},    {TdfeCSTIcms::cst45, ""},
      {TdfeCSTIcms::cst00, "00"},     {TdfeCSTIcms::cstICMSOutraUF, "90"},
      {TdfeCSTIcms::cstICMSSN, "SN"}, {TdfeCSTIcms::cstPart10, "10"},
      {TdfeCSTIcms::cstPart90, "90"}, {TdfeCSTIcms::cstRep41, "41"},
      {TdfeCSTIcms::cstRep60, "60"},  {TdfeCSTIcms::cst81, "81"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CSTICMSToStr(c.member), c.code) << static_cast<int>(c.member);
  bool ok = false;
  // Code 91 can be read but comes back as 90, so reading and writing again may alter a code.
  EXPECT_EQ(CSTICMSToStr(StrToCSTICMS(ok, "91")), "90");
}

// Only codes that survive the trip unchanged are listed. Comparing the text is enough to notice a
// code that fell back to another member, because that member would write a different code.
TEST(dfeConversao, RoundTripsOfTheWritersWithTheSameRows) {
  bool ok = false;
  for (const char *code : {"0", "1", "2", "3", "4", "5"})
    EXPECT_EQ(TpImpToStr(StrToTpImp(ok, code)), code);
  for (const char *code : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
    EXPECT_EQ(TpEmisToStr(StrToTpEmis(ok, code)), code);
  for (const char *code : {"0", "1", "2", "3"})
    EXPECT_EQ(procEmiToStr(StrToprocEmi(ok, code)), code);
  for (const char *code : {"0", "1", "2", "3", "4", "5", "6", "7", "8"})
    EXPECT_EQ(OrigToStr(StrToOrig(ok, code)), code);
  for (const char *code : {"", "2B", "2C", "2D"})
    EXPECT_EQ(ECFModRefToStr(StrToECFModRef(ok, code)), code);
  for (const char *code : {"01", "02", "03", "04", "05", "06"})
    EXPECT_EQ(TpModalToStr(StrToTpModal(ok, code)), code);
  // Lower case is accepted on reading, while the writer gives 2B.
  EXPECT_EQ(StrToECFModRef(ok, "2b"), TdfeECFModRef::ECFModRef2B);
  // An unknown code yields tiSim, a meaningful member, and only ok tells it from a real one.
  EXPECT_EQ(StrToTIndicador(ok, "9"), TIndicador::tiSim);
  EXPECT_FALSE(ok);
}

// The descriptions have rows of their own: cstICMSSN is described under 90 although CSTICMSToStr
// writes SN, and cstPart10 has a written code but no description.
TEST(dfeConversao, Descriptions) {
  EXPECT_EQ(CSTICMSToStrTagPosText(TdfeCSTIcms::cst00), "00 - TRIBUTAÇÃO NORMAL DO ICMS");
  EXPECT_EQ(CSTICMSToStrTagPosText(TdfeCSTIcms::cstICMSSN), "90 - SIMPLES NACIONAL");
  EXPECT_EQ(CSTICMSToStrTagPosText(TdfeCSTIcms::cstPart10), "");
  EXPECT_EQ(FormaPagamentoToDescricao(TdfeFormaPagamento::fpCartaoCredito), "Cartão de Crédito");
  EXPECT_EQ(FormaPagamentoToDescricao(TdfeFormaPagamento::fpOutro), "Outro");
  EXPECT_EQ(BandeiraCartaoToDescStr(TdfeBandeiraCartao::bcDinersClub), "Diners Club");
  // A number cast into the enum without a matching member must give an empty text, so the function
  // has to cope with values outside its list.
  EXPECT_EQ(BandeiraCartaoToDescStr(static_cast<TdfeBandeiraCartao>(200)), "");
  const char *ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                       "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                       "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  // Entry i belongs to entry i of the list above, for example index 24 pairs SP with 35. Both
  // lists must be changed together, along with the 27 in the loop.
  const int codes[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15,
                       25, 41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17};
  for (int i = 0; i < 27; ++i) EXPECT_EQ(CUFtoUF(codes[i]), ufs[i]);
}

}  // namespace
}  // namespace lumidoc
