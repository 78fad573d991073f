// The tax reform groups (IBSCBS, IS, vItem, DFeReferenciado, the ide additions and the totals)
// read from a project-written note whose issuer CNPJ and key carry letters; and a note without
// them, which keeps every group absent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LmdNFe.h"
#include "NFeReaderTestSupport.h"

namespace lumidoc {
namespace {

using namespace reforma;

using namespace lumidoc::testing;

// Turns the presence of an optional group into text, so that a missing group can be a row of an
// ExpectFields table like any value.
template <typename T>
std::string Has(const std::optional<T> &group) {
  return group ? "present" : "absent";
}

class ReformaReaderTest : public ::testing::Test {
 protected:
  // The reference returned points into the list of nfe_, so it holds only while that list is
  // unchanged. Call it once per test: a second load would append to the list and break the count
  // of 1. The check is an EXPECT because the ASSERT macros can be used only in functions that
  // return void.
  const TNFe &Load(const std::string &fixture) {
    nfe_.NotasFiscais().LoadFromFile(FixturePath(fixture));
    EXPECT_EQ(nfe_.NotasFiscais().Count(), 1);
    return nfe_.NotasFiscais().Items(0).NFe();
  }
  // GoogleTest builds a new fixture object for each test, so each one starts with an empty list.
  TLmdNFe nfe_;
};

TEST_F(ReformaReaderTest, IdentificationAndIssuerWithLetters) {
  const TNFe &n = Load("nfe400_reforma_alfanumerico.xml");
  // The table below dereferences this optional group, so its absence has to end the test first.
  ASSERT_TRUE(n.Ide.gCompraGov);
  // The ID keeps its "NFe" prefix while NumID is the bare 44-character key. Characters 7 to 20 of
  // that key are the issuer's CNPJ, 12ABC34501DE35, so the letters must come through in three
  // places. The delivery date is expected with a time of midnight.
  ExpectFields({
      {"infNFe.ID", n.infNFe.ID, "NFe35260712ABC34501DE35550010000001231123456787"},
      {"NumID", nfe_.NotasFiscais().Items(0).NumID(),
       "35260712ABC34501DE35550010000001231123456787"},
      {"Emit.CNPJCPF", n.Emit.CNPJCPF, "12ABC34501DE35"},
      {"Ide.cMunFGIBS", Txt(n.Ide.cMunFGIBS), "3550308"},
      {"Ide.dPrevEntrega", When(n.Ide.dPrevEntrega), "2026-07-25 00:00:00"},
      {"Ide.gCompraGov.tpEnteGov", n.Ide.gCompraGov->tpEnteGov, "2"},
      {"Ide.gCompraGov.pRedutor", Txt(n.Ide.gCompraGov->pRedutor), "10.5"},
      {"Ide.gCompraGov.tpOperGov", n.Ide.gCompraGov->tpOperGov, "1"},
      {"Ide.gPagAntecipado", Has(n.Ide.gPagAntecipado), "absent"},
      // Tags after the reform groups keep their values.
      {"Ide.verProc", n.Ide.verProc, "teste-rtc"},
      {"Emit.CRT", Txt(n.Emit.CRT), Txt(TdfeCRT::crtRegimeNormal)},
  });
}

TEST_F(ReformaReaderTest, ItemWithReductionsInSomeGroups) {
  const TNFe &n = Load("nfe400_reforma_alfanumerico.xml");
  ASSERT_EQ(n.Det.Count(), 2);
  const TDetCollectionItem &det = n.Det[0];
  ASSERT_TRUE(det.Imposto.IBSCBS);
  const TIBSCBS &t = *det.Imposto.IBSCBS;
  ASSERT_TRUE(t.gIBSCBS);
  const TgIBSCBS &g = *t.gIBSCBS;
  // The reduction is looked for in the municipal and CBS parts only; the state part of the same
  // item has none, and the table expects it absent. A reduction must therefore stay with the part
  // it was read from.
  ASSERT_TRUE(g.gIBSMun.gRed && g.gCBS.gRed && g.gCBS.gDif && g.gTribCompraGov);
  ASSERT_TRUE(t.gCredPresOper && t.gCredPresOper->gIBSCredPres);
  // The figures of the fixture fit together, which helps when changing them: the municipal rate
  // 0.05 less 60 per cent is 0.02, on a base of 100 that gives 0.02, and with the state's 0.1 vIBS
  // is 0.12. With the CBS of 0.36, the item comes to 100 + 0.12 + 0.36 = 100.48.
  ExpectFields({
      {"vItem", det.vItem ? Txt(*det.vItem) : "absent", "100.48"},
      {"IS", Has(det.Imposto.IS), "absent"},
      {"CST", t.CST, "200"},
      {"cClassTrib", t.cClassTrib, "200003"},
      {"gIBSCBS.vBC", Txt(g.vBC), "100"},
      {"gIBSUF.pIBSUF", Txt(g.gIBSUF.pIBSUF), "0.1"},
      {"gIBSUF.gRed", Has(g.gIBSUF.gRed), "absent"},
      {"gIBSUF.vIBSUF", Txt(g.gIBSUF.vIBSUF), "0.1"},
      {"gIBSMun.pIBSMun", Txt(g.gIBSMun.pIBSMun), "0.05"},
      {"gIBSMun.gRed.pRedAliq", Txt(g.gIBSMun.gRed->pRedAliq), "60"},
      {"gIBSMun.gRed.pAliqEfet", Txt(g.gIBSMun.gRed->pAliqEfet), "0.02"},
      {"gIBSMun.vIBSMun", Txt(g.gIBSMun.vIBSMun), "0.02"},
      {"vIBS", Txt(g.vIBS), "0.12"},
      {"gCBS.pCBS", Txt(g.gCBS.pCBS), "0.9"},
      {"gCBS.gDif.pDif", Txt(g.gCBS.gDif->pDif), "1"},
      {"gCBS.gDif.vDif", Txt(g.gCBS.gDif->vDif), "0.01"},
      {"gCBS.gRed.pAliqEfet", Txt(g.gCBS.gRed->pAliqEfet), "0.36"},
      {"gCBS.vCBS", Txt(g.gCBS.vCBS), "0.36"},
      {"gTribCompraGov.pAliqIBSMun", Txt(g.gTribCompraGov->pAliqIBSMun), "0.02"},
      {"gTribCompraGov.vTribCBS", Txt(g.gTribCompraGov->vTribCBS), "0.36"},
      {"gCredPresOper.vBCCredPres", Txt(t.gCredPresOper->vBCCredPres), "100"},
      {"gCredPresOper.cCredPres", t.gCredPresOper->cCredPres, "01"},
      {"gIBSCredPres.pCredPres", Txt(t.gCredPresOper->gIBSCredPres->pCredPres), "1"},
      {"gIBSCredPres.vCredPres", Txt(t.gCredPresOper->gIBSCredPres->vCredPres), "1"},
      {"gCBSCredPres", Has(t.gCredPresOper->gCBSCredPres), "absent"},
      {"gIBSCBSMono", Has(t.gIBSCBSMono), "absent"},
      {"gTransfCred", Has(t.gTransfCred), "absent"},
      // The ordinary taxes of the item are read as before.
      {"ICMS.vICMS", Txt(det.Imposto.ICMS.vICMS), "18"},
      {"Prod.vProd", Txt(det.Prod.vProd), "100"},
  });
}

// The second item has what the first lacks: the IS group and a reference to another document.
// Codes such as "000" and "000001" are compared as text, so their leading zeros must be kept. In
// numbers, 10 per cent of 50 gives vIS 5.
TEST_F(ReformaReaderTest, ItemWithSelectiveTaxAndReferencedDocument) {
  const TNFe &n = Load("nfe400_reforma_alfanumerico.xml");
  const TDetCollectionItem &det = n.Det[1];
  ASSERT_TRUE(det.Imposto.IS && det.Imposto.IBSCBS && det.DFeReferenciado);
  const TIS &is = *det.Imposto.IS;
  ExpectFields({
      {"IS.CSTIS", is.CSTIS, "000"},
      {"IS.cClassTribIS", is.cClassTribIS, "000001"},
      {"IS.vBCIS", Txt(is.vBCIS), "50"},
      {"IS.pIS", Txt(is.pIS), "10"},
      {"IS.uTrib", is.uTrib, "UN"},
      {"IS.qTrib", Txt(is.qTrib), "1"},
      {"IS.vIS", Txt(is.vIS), "5"},
      {"IBSCBS.gIBSCBS.gCBS.vCBS", Txt(det.Imposto.IBSCBS->gIBSCBS->gCBS.vCBS), "0.45"},
      {"DFeReferenciado.chaveAcesso", det.DFeReferenciado->chaveAcesso,
       "35260611222333000181550010000000451000000453"},
      {"DFeReferenciado.nItem", Txt(det.DFeReferenciado->nItem), "2"},
      {"vItem", det.vItem ? Txt(*det.vItem) : "absent", "55.5"},
  });
}

// The totals match the two items: base 100 + 50 = 150, CBS 0.36 + 0.45 = 0.81, and vNFTot 100.48 +
// 55.5 = 155.98. That is vNF 155 plus IBS 0.17 and CBS 0.81.
TEST_F(ReformaReaderTest, Totals) {
  const TNFe &n = Load("nfe400_reforma_alfanumerico.xml");
  const TTotal &total = n.Total;
  ASSERT_TRUE(total.ISTot && total.IBSCBSTot && total.vNFTot);
  const TIBSCBSTot &tot = *total.IBSCBSTot;
  // These parts are optional inside an optional group, so they are checked in a second step, after
  // the group itself is known to exist.
  ASSERT_TRUE(tot.gIBS && tot.gCBS && tot.gMono);
  // The four gMono amounts are all different, 1.11 to 4.44, so a value read into the wrong field
  // would show.
  ExpectFields({
      {"ISTot.vIS", Txt(total.ISTot->vIS), "5"},
      {"vBCIBSCBS", Txt(tot.vBCIBSCBS), "150"},
      {"gIBS.gIBSUF.vIBSUF", Txt(tot.gIBS->gIBSUF.vIBSUF), "0.15"},
      {"gIBS.gIBSMun.vIBSMun", Txt(tot.gIBS->gIBSMun.vIBSMun), "0.02"},
      {"gIBS.vIBS", Txt(tot.gIBS->vIBS), "0.17"},
      {"gIBS.vCredPres", Txt(tot.gIBS->vCredPres), "1"},
      {"gCBS.vDif", Txt(tot.gCBS->vDif), "0.01"},
      {"gCBS.vCBS", Txt(tot.gCBS->vCBS), "0.81"},
      {"gMono.vIBSMono", Txt(tot.gMono->vIBSMono), "1.11"},
      {"gMono.vCBSMono", Txt(tot.gMono->vCBSMono), "2.22"},
      {"gMono.vIBSMonoReten", Txt(tot.gMono->vIBSMonoReten), "3.33"},
      {"gMono.vCBSMonoReten", Txt(tot.gMono->vCBSMonoReten), "4.44"},
      {"gEstornoCred", Has(tot.gEstornoCred), "absent"},
      {"vNFTot", Txt(*total.vNFTot), "155.98"},
      {"ICMSTot.vNF", Txt(total.ICMSTot.vNF), "155"},
  });
}

// The values of 2027: the issuer's IBS/CBS regime, the Simples Nacional IBS/CBS of an item and
// of the note, and the item's values net of the taxes charged on top.
TEST_F(ReformaReaderTest, ValuesOf2027) {
  const TNFe &n = Load("nfe400_reforma_2027.xml");
  ASSERT_EQ(n.Det.Count(), 1);
  const TProd &prod = n.Det[0].Prod;
  ASSERT_TRUE(n.Total.IBSCBSTot);
  ASSERT_TRUE(n.Total.IBSCBSTot->gTribSN);
  ASSERT_TRUE(n.Det[0].Imposto.IBSCBS);
  ASSERT_TRUE(n.Det[0].Imposto.IBSCBS->gTribSN);
  ASSERT_TRUE(prod.vUnComLiq);
  ASSERT_TRUE(prod.vProdLiq);
  const TgTribSN &item = *n.Det[0].Imposto.IBSCBS->gTribSN;
  const TgTribSN &total = *n.Total.IBSCBSTot->gTribSN;
  ExpectFields({
      {"Emit.tpRegimeIBSCBS", n.Emit.tpRegimeIBSCBS, "1"},
      {"Ide.tpImpLido", n.Ide.tpImpLido.value_or("(nenhum)"), "1"},
      {"Emit.CRT", Txt(n.Emit.CRT), Txt(TdfeCRT::crtSimplesNacional)},
      {"item gTribSN.vIBSSN", Txt(item.vIBSSN), "0.04"},
      {"item gTribSN.vCBSSN", Txt(item.vCBSSN), "0.36"},
      {"total gTribSN.vIBSSN", Txt(total.vIBSSN), "0.04"},
      {"total gTribSN.vCBSSN", Txt(total.vCBSSN), "0.36"},
      {"Prod.vUnComLiq", std::to_string(*prod.vUnComLiq).substr(0, 5), "24.75"},
      {"Prod.vProdLiq", Txt(*prod.vProdLiq), "49.5"},
      {"vNFTot", Txt(*n.Total.vNFTot), "50.5"},
      // The tags around the new ones keep their values.
      {"Prod.vProd", Txt(prod.vProd), "50"},
      {"IBSCBS.cClassTrib", n.Det[0].Imposto.IBSCBS->cClassTrib, "000001"},
  });
}

TEST_F(ReformaReaderTest, NoteWithoutTheGroupsHasNone) {
  const TNFe &n = Load("nfe400_proc.xml");
  ASSERT_GT(n.Det.Count(), 0);
  for (const TDetCollectionItem &det : n.Det) {
    EXPECT_FALSE(det.Imposto.IBSCBS);
    EXPECT_FALSE(det.Imposto.IS);
    EXPECT_FALSE(det.vItem);
    EXPECT_FALSE(det.DFeReferenciado);
  }
  EXPECT_FALSE(n.Total.ISTot);
  EXPECT_FALSE(n.Total.IBSCBSTot);
  EXPECT_FALSE(n.Total.vNFTot);
  EXPECT_TRUE(n.Emit.tpRegimeIBSCBS.empty());
  for (const TDetCollectionItem &det : n.Det) {
    EXPECT_FALSE(det.Prod.vUnComLiq);
    EXPECT_FALSE(det.Prod.vProdLiq);
  }
  EXPECT_FALSE(n.Ide.gCompraGov);
  EXPECT_EQ(n.Ide.cMunFGIBS, 0);
}

}  // namespace
}  // namespace lumidoc
