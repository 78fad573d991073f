// The CT-e model: a fresh tree, its two initial values that are not the type's default, the
// version text, and items whose own lists and groups are there from the start.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "CTeTestSupport.h"

namespace lumidoc {
namespace {

using namespace lumidoc::testing;

// The tree is const, so the fields and Count() calls used here must also work on a const object. A
// field or list added to the model is checked only once a row or an entry for it is added by hand
// below.
TEST(CTeModelTest, FreshTreeHoldsTheInitialValuesAndEmptyLists) {
  const TCTe c;
  // Enums go through Txt on both sides, so a row pins the constant and not the text that Txt gives
  // it.
  ExpectFields({
      {"ide.indGlobalizado", Txt(c.ide.indGlobalizado), Txt(TIndicador::tiNao)},
      {"infCteSub.indAlteraToma", Txt(c.infCTeNorm.infCteSub.indAlteraToma),
       Txt(TIndicador::tiNao)},
      {"ide.forPag", Txt(c.ide.forPag), Txt(TcteFormaPagamento::fpPago)},
      {"ide.tpImp", Txt(c.ide.tpImp), Txt(TdfeTipoImpressao::tiSemGeracao)},
      {"ide.modelo", Txt(c.ide.modelo), "0"},
      {"Compl.Entrega.TipoData", Txt(c.Compl.Entrega.TipoData),
       Txt(TcteTipoDataPeriodo::tdSemData)},
      {"Compl.Entrega.TipoHora", Txt(c.Compl.Entrega.TipoHora),
       Txt(TcteTipoHorarioIntervalo::thSemHorario)},
      {"emit.CRT", Txt(c.emit.CRT), Txt(TdfeCRT::crtSimplesNacional)},
      {"ICMS.SituTrib", Txt(c.imp.ICMS.SituTrib), Txt(TdfeCSTIcms::cst00)},
      {"rodoOS.infFretamento.tpFretamento", Txt(c.infCTeNorm.rodoOS.infFretamento.tpFretamento),
       Txt(TtpFretamento::tfNenhum)},
      {"duto.vTar", Txt(c.infCTeNorm.duto.vTar), "0"},
      {"procCTe.nProt", c.procCTe.nProt, ""},
      {"infCTeSupl.qrCodCTe", c.infCTeSupl.qrCodCTe, ""},
  });
  // A failure names a list by its position in this array, counted from 0: "list 5" is
  // infCarga.infQ.
  const int counts[] = {
      c.ide.infPercurso.Count(),
      c.Compl.fluxo.pass.Count(),
      c.Compl.ObsCont.Count(),
      c.Compl.ObsFisco.Count(),
      c.vPrest.Comp.Count(),
      c.infCTeNorm.infCarga.infQ.Count(),
      c.infCTeNorm.infDoc.infNF.Count(),
      c.infCTeNorm.infDoc.infNFe.Count(),
      c.infCTeNorm.infDoc.infOutros.Count(),
      c.infCTeNorm.docAnt.emiDocAnt.Count(),
      c.infCTeNorm.seg.Count(),
      c.infCTeNorm.rodo.occ.Count(),
      c.infCTeNorm.rodo.valePed.Count(),
      c.infCTeNorm.rodo.veic.Count(),
      c.infCTeNorm.rodo.lacRodo.Count(),
      c.infCTeNorm.rodo.moto.Count(),
      c.infCTeNorm.aereo.natCarga.cinfManu.Count(),
      c.infCTeNorm.aquav.balsa.Count(),
      c.infCTeNorm.aquav.detCont.Count(),
      c.infCTeNorm.ferrov.ferroEnv.Count(),
      c.infCTeNorm.ferrov.detVag.Count(),
      c.infCTeNorm.peri.Count(),
      c.infCTeNorm.veicNovos.Count(),
      c.infCTeNorm.cobr.dup.Count(),
      c.infCTeNorm.infServVinc.infCTeMultimodal.Count(),
      c.infCTeNorm.infDocRef.Count(),
      c.infCteComps.Count(),
      c.autXML.Count(),
  };
  // EXPECT instead of ASSERT lets the loop run on, so one run reports all the lists that are not
  // empty.
  for (size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(counts[i], 0) << "list " << i;
}

// Zero and negative versions fall back to 2.00, and other values are written with two decimals:
// 2.5 gives 2.50 and 3 gives 3.00.
TEST(CTeModelTest, VersionText) {
  struct Case {
    double versao;
    const char *text;
  } cases[] = {{0, "versao=\"2.00\""},
               {-1, "versao=\"2.00\""},
               {3, "versao=\"3.00\""},
               {2.5, "versao=\"2.50\""},
               {4, "versao=\"4.00\""}};
  for (const Case &c : cases) {
    TInfCTe inf;
    inf.versao = c.versao;
    EXPECT_EQ(inf.VersaoStr(), c.text) << c.versao;
  }
}

TEST(CTeModelTest, ItemsComeWithTheirOwnListsAndGroups) {
  TCTe c;
  TInfNFeCollectionItem &nfe = c.infCTeNorm.infDoc.infNFe.Add();
  // The type checks run at compile time, so a collection of the wrong type breaks the build before
  // a test can start.
  static_assert(std::is_same_v<decltype(nfe.infUnidTransp), TinfUnidTranspNFeCollection>);
  static_assert(std::is_same_v<decltype(nfe.infUnidCarga), TinfUnidCargaNFeCollection>);
  // The NF and NFe collections must remain two distinct types, although the items of both hold the
  // same kind of unit.
  static_assert(!std::is_same_v<TinfUnidTranspNFCollection, TinfUnidTranspNFeCollection>);
  EXPECT_EQ(nfe.infUnidTransp.Count(), 0);
  // Add returns a reference to the item in the list, so what is added through unit lands in the
  // tree.
  TinfUnidTranspCollectionItem &unit = nfe.infUnidTransp.Add();
  EXPECT_EQ(unit.lacUnidTransp.Count(), 0);
  EXPECT_EQ(unit.infUnidCarga.Count(), 0);
  EXPECT_EQ(unit.infUnidCarga.Add().lacUnidCarga.Count(), 0);
  EXPECT_EQ(c.infCTeNorm.rodo.veic.Add().Prop.xNome, "");
  TdetContCollectionItem &cont = c.infCTeNorm.aquav.detCont.Add();
  EXPECT_EQ(cont.Lacre.Count(), 0);
  // Counts are not negative, so a sum of 0 proves both lists empty.
  EXPECT_EQ(cont.infDoc.infNF.Count() + cont.infDoc.infNFe.Count(), 0);
  TEmiDocAntCollectionItem &emi = c.infCTeNorm.docAnt.emiDocAnt.Add();
  EXPECT_EQ(emi.idDocAnt.Add().idDocAntEle.Count(), 0);
  // Items stay in the order they were added and the list owns them.
  c.autXML.Add().CNPJCPF = "1";
  c.autXML.Add().CNPJCPF = "2";
  ASSERT_EQ(c.autXML.Count(), 2);
  EXPECT_EQ(c.autXML[1].CNPJCPF, "2");
  // With two items the valid indexes are 0 and 1. An index equal to Count() must throw EListError.
  EXPECT_THROW(c.autXML.Items(2), EListError);
  c.autXML.Clear();
  EXPECT_EQ(c.autXML.Count(), 0);
}

}  // namespace
}  // namespace lumidoc
