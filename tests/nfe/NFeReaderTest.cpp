// The NF-e reader through the document list: every group of the layouts 2.00, 3.10 and 4.00
// read from small fixtures, checked field by field, and the reader's errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LmdNFe.h"
#include "NFeReaderTestSupport.h"

namespace lumidoc {
namespace {

using namespace lumidoc::testing;

// Feeds NF-e documents to the reader and compares the TNFe it fills with expected text. The input
// is a fixture file, or a short XML built by Document to isolate one rule. Load and LoadText send
// it through the document list of nfe_ and hand back the TNFe held there, while the re-read, error
// and partial-read tests call SetXMLString on a bare TNFe. Field checks go to ExpectFields as rows
// of label, text found and text expected, with Txt and When turning numbers, enums and dates into
// text. googletest builds a new fixture object per test, so documents loaded by one test are not
// seen by the next.
class NFeReaderTest : public ::testing::Test {
 protected:
  // The reference points into the list owned by nfe_, so it is good while the fixture object lives
  // and the list still holds that entry. Call it once per test: the count check expects exactly
  // one document after the load.
  TNFe &Load(const std::string &fixture) {
    nfe_.NotasFiscais().LoadFromFile(FixturePath(fixture));
    // ASSERT_EQ would not compile here: it leaves the function with a plain return, which
    // googletest allows in functions returning void. EXPECT_EQ records the failure and carries on
    // to the return below.
    EXPECT_EQ(nfe_.NotasFiscais().Count(), 1);
    return nfe_.NotasFiscais().Items(0).NFe();
  }
  // Counterpart of Load for XML that the test writes or edits itself. It takes the text through
  // LoadFromString but still ends in the first entry of the list, so the same lifetime and
  // single-document rules hold.
  TNFe &LoadText(const std::string &xml) {
    nfe_.NotasFiscais().LoadFromString(xml);
    EXPECT_EQ(nfe_.NotasFiscais().Count(), 1);
    return nfe_.NotasFiscais().Items(0).NFe();
  }
  // Owns the document list, and with it the TNFe objects whose references the tests hold. It has
  // to be a member: as a local of Load it would be destroyed on return and leave the reference
  // dangling.
  TLmdNFe nfe_;
};

// A bare NFe with the given infNFe attributes and body.
std::string Document(const std::string &attributes, const std::string &body) {
  // Both arguments are pasted in unchanged, so the caller supplies the quotes around attribute
  // values and escapes the body where needed. An empty body gives an infNFe with nothing inside,
  // which is enough for the cases that test the attributes. The text has no XML declaration,
  // namespace, signature or protocol, so tests built on it also show that the reader does not
  // insist on them.
  return "<NFe><infNFe " + attributes + ">" + body + "</infNFe></NFe>";
}
// The key after "NFe" must have 44 characters, otherwise the reader raises an error before the
// body matters. This one splits as 35, 2401, a 14-digit CNPJ, 55, 001, 000001234, 1, 00001234 and
// 5, in line with the cUF 35, modelo 55, serie 1, nNF 1234, cNF 1234 and cDV 5 expected from the
// full 4.00 fixture. Tests about other rules take this constant so that the identity check passes.
const std::string kIdentity400 =
    R"(Id="NFe35240112345678000195550010000012341000012345" versao="4.00")";

// Covers the first half of the processed 4.00 fixture: identification, referenced documents,
// issuer, recipient, pickup and delivery places, and the parties allowed to download. The second
// half of the same file is checked by the next test.
TEST_F(NFeReaderTest, Layout400IdentificationAndParties) {
  const TNFe &n = Load("nfe400_proc.xml");
  // An ASSERT, because NFref[4] is indexed further down and a shorter list must end the test
  // first. The five entries are of different kinds: NF-e key, RefNF, RefNFP, CT-e key and RefECF.
  // Rows such as NFref[1].RefECF.modelo and NFref[2].RefNF.nNF check that the kinds an entry does
  // not carry keep their empty values.
  ASSERT_EQ(n.Ide.NFref.Count(), 5);
  // One entry has a 14-digit CNPJ and the other an 11-digit CPF. Both end up in the single field
  // CNPJCPF, as they also do for the issuer, the recipient and the producer reference.
  ASSERT_EQ(n.autXML.Count(), 2);
  const auto &refNF = n.Ide.NFref[1].RefNF;
  const auto &refNFP = n.Ide.NFref[2].RefNFP;
  // Enum rows pass both sides through Txt, so they do not depend on how an enum is written out.
  // Fields kept as numbers lose leading zeros, which is why an eight-digit CEP shows as "1001000",
  // while text fields keep them, as in nECF "005". Absent tags have fixed results too: the
  // issuer's country becomes 1058 and BRASIL, dhCont shows as "0", and Ide.indPag is ipNenhum,
  // since in this layout the payment indicator is read from the pag entries.
  ExpectFields({
      {"infNFe.ID", n.infNFe.ID, "NFe35240112345678000195550010000012341000012345"},
      {"infNFe.Versao", Txt(n.infNFe.Versao()), "4"},
      {"Ide.cUF", Txt(n.Ide.cUF), "35"},
      {"Ide.cNF", Txt(n.Ide.cNF), "1234"},
      {"Ide.natOp", n.Ide.natOp, "Venda de mercadoria & serviço"},
      {"Ide.indPag", Txt(n.Ide.indPag), Txt(TdfeIndicadorPagamento::ipNenhum)},
      {"Ide.modelo", Txt(n.Ide.modelo), "55"},
      {"Ide.serie", Txt(n.Ide.serie), "1"},
      {"Ide.nNF", Txt(n.Ide.nNF), "1234"},
      {"Ide.dEmi", When(n.Ide.dEmi), "2024-01-15 14:30:05"},
      {"Ide.dSaiEnt", When(n.Ide.dSaiEnt), "2024-01-16 08:00:00"},
      {"Ide.tpNF", Txt(n.Ide.tpNF), Txt(TdfeTipoNFe::tnSaida)},
      {"Ide.idDest", Txt(n.Ide.idDest), Txt(TdfeDestinoOperacao::doInterestadual)},
      {"Ide.cMunFG", Txt(n.Ide.cMunFG), "3550308"},
      {"Ide.tpImp", Txt(n.Ide.tpImp), Txt(TdfeTipoImpressao::tiRetrato)},
      {"Ide.tpEmis", Txt(n.Ide.tpEmis), Txt(TdfeTipoEmissao::teNormal)},
      {"Ide.cDV", Txt(n.Ide.cDV), "5"},
      {"Ide.tpAmb", Txt(n.Ide.tpAmb), Txt(TdfeTipoAmbiente::taHomologacao)},
      {"Ide.finNFe", Txt(n.Ide.finNFe), Txt(TdfeFinalidadeNFe::fnNormal)},
      {"Ide.indFinal", Txt(n.Ide.indFinal), Txt(TdfeConsumidorFinal::cfConsumidorFinal)},
      {"Ide.indPres", Txt(n.Ide.indPres), Txt(TdfePresencaComprador::pcOutros)},
      {"Ide.procEmi", Txt(n.Ide.procEmi), Txt(TdfeProcessoEmissao::peAplicativoContribuinte)},
      {"Ide.verProc", n.Ide.verProc, "Emissor 2.1"},
      {"Ide.dhCont", When(n.Ide.dhCont), "0"},
      {"NFref[0].refNFe", n.Ide.NFref[0].refNFe, "35231112345678000195550010000000011000000011"},
      {"NFref[0].RefNF.CNPJ", n.Ide.NFref[0].RefNF.CNPJ, ""},
      {"NFref[1].RefNF.cUF", Txt(refNF.cUF), "35"},
      {"NFref[1].RefNF.AAMM", refNF.AAMM, "2311"},
      {"NFref[1].RefNF.CNPJ", refNF.CNPJ, "11222333000181"},
      {"NFref[1].RefNF.modelo", Txt(refNF.modelo), "1"},
      {"NFref[1].RefNF.serie", Txt(refNF.serie), "2"},
      {"NFref[1].RefNF.nNF", Txt(refNF.nNF), "77"},
      {"NFref[1].RefECF.modelo", Txt(n.Ide.NFref[1].RefECF.modelo),
       Txt(TdfeECFModRef::ECFModRefVazio)},
      {"NFref[2].RefNFP.cUF", Txt(refNFP.cUF), "31"},
      {"NFref[2].RefNFP.AAMM", refNFP.AAMM, "2312"},
      {"NFref[2].RefNFP.CNPJCPF", refNFP.CNPJCPF, "12345678909"},
      {"NFref[2].RefNFP.IE", refNFP.IE, "ISENTO"},
      {"NFref[2].RefNFP.modelo", refNFP.modelo, "4"},
      {"NFref[2].RefNFP.serie", Txt(refNFP.serie), "0"},
      {"NFref[2].RefNFP.nNF", Txt(refNFP.nNF), "88"},
      {"NFref[2].RefNF.nNF", Txt(n.Ide.NFref[2].RefNF.nNF), "0"},
      {"NFref[3].refCTe", n.Ide.NFref[3].refCTe, "35231299888777000166570010000000991000000990"},
      {"NFref[4].RefECF.modelo", Txt(n.Ide.NFref[4].RefECF.modelo),
       Txt(TdfeECFModRef::ECFModRef2D)},
      {"NFref[4].RefECF.nECF", n.Ide.NFref[4].RefECF.nECF, "005"},
      {"NFref[4].RefECF.nCOO", n.Ide.NFref[4].RefECF.nCOO, "123456"},
      {"Emit.CNPJCPF", n.Emit.CNPJCPF, "12345678000195"},
      {"Emit.xNome", n.Emit.xNome, "Distribuidora Ação Ltda"},
      {"Emit.xFant", n.Emit.xFant, "Ação"},
      {"Emit.IE", n.Emit.IE, "111222333444"},
      {"Emit.IEST", n.Emit.IEST, "555666"},
      {"Emit.IM", n.Emit.IM, "7788"},
      {"Emit.CNAE", n.Emit.CNAE, "4639701"},
      {"Emit.CRT", Txt(n.Emit.CRT), Txt(TdfeCRT::crtRegimeNormal)},
      {"EnderEmit.xLgr", n.Emit.EnderEmit.xLgr, "Rua das Flores"},
      {"EnderEmit.nro", n.Emit.EnderEmit.nro, "100"},
      {"EnderEmit.xCpl", n.Emit.EnderEmit.xCpl, "Sala 2"},
      {"EnderEmit.xBairro", n.Emit.EnderEmit.xBairro, "Centro"},
      {"EnderEmit.cMun", Txt(n.Emit.EnderEmit.cMun), "3550308"},
      {"EnderEmit.xMun", n.Emit.EnderEmit.xMun, "São Paulo"},
      {"EnderEmit.UF", n.Emit.EnderEmit.UF, "SP"},
      {"EnderEmit.CEP", Txt(n.Emit.EnderEmit.CEP), "1001000"},
      {"EnderEmit.cPais (absent)", Txt(n.Emit.EnderEmit.cPais), "1058"},
      {"EnderEmit.xPais (absent)", n.Emit.EnderEmit.xPais, "BRASIL"},
      {"EnderEmit.fone", n.Emit.EnderEmit.fone, "1133334444"},
      {"Dest.CNPJCPF", n.Dest.CNPJCPF, "98765432100"},
      {"Dest.xNome", n.Dest.xNome, "José da Conceição"},
      {"Dest.indIEDest", Txt(n.Dest.indIEDest), Txt(TdfeindIEDest::inNaoContribuinte)},
      {"Dest.IE", n.Dest.IE, ""},
      {"Dest.IM", n.Dest.IM, "1234"},
      {"Dest.Email", n.Dest.Email, "jose@example.com"},
      {"EnderDest.nro", n.Dest.EnderDest.nro, "S/N"},
      {"EnderDest.xMun", n.Dest.EnderDest.xMun, "Rio de Janeiro"},
      {"EnderDest.CEP", Txt(n.Dest.EnderDest.CEP), "20000000"},
      {"EnderDest.xPais", n.Dest.EnderDest.xPais, "Brasil"},
      {"Retirada.CNPJCPF", n.Retirada.CNPJCPF, "12345678000276"},
      {"Retirada.xLgr", n.Retirada.xLgr, "Rua do Depósito"},
      {"Retirada.nro", n.Retirada.nro, "5"},
      {"Retirada.xBairro", n.Retirada.xBairro, "Industrial"},
      {"Retirada.cMun", Txt(n.Retirada.cMun), "3550308"},
      {"Retirada.UF", n.Retirada.UF, "SP"},
      {"Entrega.CNPJCPF", n.Entrega.CNPJCPF, "98765432100"},
      {"Entrega.xCpl", n.Entrega.xCpl, "Fundos"},
      {"Entrega.xMun", n.Entrega.xMun, "Rio de Janeiro"},
      {"autXML[0]", n.autXML[0].CNPJCPF, "11111111000191"},
      {"autXML[1]", n.autXML[1].CNPJCPF, "22222222222"},
  });
}

// Reads the same fixture as the test above but checks the groups after the items: totals,
// transport, billing, payments, additional information, sugar cane, signature and protocol.
TEST_F(NFeReaderTest, Layout400TotalsTransportBillingAndProtocol) {
  const TNFe &n = Load("nfe400_proc.xml");
  const auto &tot = n.Total.ICMSTot;
  const auto &t = n.Transp;
  // The run of ASSERTs guards the indexes used in the rows below. Their order counts: Vol is
  // checked before Vol[0] is opened to count its seals, so a missing volume ends the test instead
  // of indexing an empty list.
  ASSERT_EQ(t.Reboque.Count(), 2);
  ASSERT_EQ(t.Vol.Count(), 2);
  // The first volume has two seals and the second has none. The row for Vol[1].Lacres.Count
  // expects "0", which would fail if seals of one volume were added to the next.
  ASSERT_EQ(t.Vol[0].Lacres.Count(), 2);
  ASSERT_EQ(n.Cobr.Dup.Count(), 2);
  // pag is a list of payments that also carries vTroco, the change for the whole group. For that
  // reason the rows below read n.pag.vTroco next to n.pag[0] and n.pag[1].
  ASSERT_EQ(n.pag.Count(), 2);
  ASSERT_EQ(n.InfAdic.obsCont.Count(), 2);
  ASSERT_EQ(n.InfAdic.obsFisco.Count(), 1);
  ASSERT_EQ(n.InfAdic.procRef.Count(), 1);
  // Both day entries are needed because the rows read fordia[1]. The dia value comes from an
  // attribute of forDia and qtde from a child element, so the two reach the entry by different
  // routes.
  ASSERT_EQ(n.cana.fordia.Count(), 2);
  ASSERT_EQ(n.cana.deduc.Count(), 1);
  // The fixture's amounts agree with each other, so keep that when editing it: vNF is 12.35 + 5 +
  // 1 - 0.5 + 0.15 = 18, qTotGer is 30.75 + 100.1234567891 = 130.8734567891, and vLiqFor is 500 -
  // 1.5 = 498.5. The qTotAnt row also shows that ten decimals survive. Expected numbers are
  // written without trailing zeros. obsCont[1] proves that xCampo may stand in single quotes,
  // which nItem of det may not, and procNFe.Versao is expected to stay empty although its sibling
  // fields are filled.
  ExpectFields({
      {"ICMSTot.vBC", Txt(tot.vBC), "12.35"},
      {"ICMSTot.vICMS", Txt(tot.vICMS), "1.48"},
      {"ICMSTot.vProd", Txt(tot.vProd), "12.35"},
      {"ICMSTot.vFrete", Txt(tot.vFrete), "5"},
      {"ICMSTot.vSeg", Txt(tot.vSeg), "1"},
      {"ICMSTot.vDesc", Txt(tot.vDesc), "0.5"},
      {"ICMSTot.vPIS", Txt(tot.vPIS), "0.2"},
      {"ICMSTot.vCOFINS", Txt(tot.vCOFINS), "0.94"},
      {"ICMSTot.vOutro", Txt(tot.vOutro), "0.15"},
      {"ICMSTot.vNF", Txt(tot.vNF), "18"},
      {"ICMSTot.vTotTrib", Txt(tot.vTotTrib), "3.1"},
      {"ISSQNtot.vServ", Txt(n.Total.ISSQNtot.vServ), "100"},
      {"ISSQNtot.vISS", Txt(n.Total.ISSQNtot.vISS), "5"},
      {"ISSQNtot.dCompet", When(n.Total.ISSQNtot.dCompet), "2024-01-15 00:00:00"},
      {"ISSQNtot.vISSRet", Txt(n.Total.ISSQNtot.vISSRet), "1.25"},
      {"ISSQNtot.cRegTrib", Txt(n.Total.ISSQNtot.cRegTrib), Txt(TdfeRegTribISSQN::RTISSMEI)},
      {"retTrib.vRetPIS", Txt(n.Total.retTrib.vRetPIS), "0.65"},
      {"retTrib.vRetCOFINS", Txt(n.Total.retTrib.vRetCOFINS), "3"},
      {"retTrib.vRetCSLL", Txt(n.Total.retTrib.vRetCSLL), "1"},
      {"retTrib.vBCIRRF", Txt(n.Total.retTrib.vBCIRRF), "100"},
      {"retTrib.vIRRF", Txt(n.Total.retTrib.vIRRF), "1.5"},
      {"retTrib.vBCRetPrev", Txt(n.Total.retTrib.vBCRetPrev), "100"},
      {"retTrib.vRetPrev", Txt(n.Total.retTrib.vRetPrev), "11"},
      {"Transp.modFrete", Txt(t.modFrete), Txt(TdfeModalidadeFrete::mfContaDestinatario)},
      {"Transporta.CNPJCPF", t.Transporta.CNPJCPF, "33444555000166"},
      {"Transporta.xNome", t.Transporta.xNome, "Transportes Rápidos"},
      {"Transporta.IE", t.Transporta.IE, "998877"},
      {"Transporta.xEnder", t.Transporta.xEnder, "Rod. Anhanguera km 10"},
      {"Transporta.xMun", t.Transporta.xMun, "Campinas"},
      {"Transporta.UF", t.Transporta.UF, "SP"},
      {"retTransp.vServ", Txt(t.retTransp.vServ), "50"},
      {"retTransp.pICMSRet", Txt(t.retTransp.pICMSRet), "12"},
      {"retTransp.vICMSRet", Txt(t.retTransp.vICMSRet), "6"},
      {"retTransp.CFOP", t.retTransp.CFOP, "5352"},
      {"retTransp.cMunFG", Txt(t.retTransp.cMunFG), "3509502"},
      {"veicTransp.placa", t.veicTransp.placa, "ABC1D23"},
      {"veicTransp.RNTC", t.veicTransp.RNTC, "12345678"},
      {"Reboque[0].UF", t.Reboque[0].UF, "MG"},
      {"Reboque[1].placa", t.Reboque[1].placa, "QWE4R56"},
      {"Reboque[1].RNTC", t.Reboque[1].RNTC, ""},
      {"Vol[0].qVol", Txt(t.Vol[0].qVol), "2"},
      {"Vol[0].esp", t.Vol[0].esp, "CAIXA"},
      {"Vol[0].marca", t.Vol[0].marca, "ACME"},
      {"Vol[0].nVol", t.Vol[0].nVol, "1-2"},
      {"Vol[0].pesoL", Txt(t.Vol[0].pesoL), "10.5"},
      {"Vol[0].pesoB", Txt(t.Vol[0].pesoB), "11.25"},
      {"Vol[0].Lacres[1]", t.Vol[0].Lacres[1].nLacre, "L-2"},
      {"Vol[1].esp", t.Vol[1].esp, "PALLET"},
      {"Vol[1].Lacres.Count", Txt(t.Vol[1].Lacres.Count()), "0"},
      {"Fat.nFat", n.Cobr.Fat.nFat, "FAT-9"},
      {"Fat.vOrig", Txt(n.Cobr.Fat.vOrig), "18.5"},
      {"Fat.vLiq", Txt(n.Cobr.Fat.vLiq), "18"},
      {"Dup[1].nDup", n.Cobr.Dup[1].nDup, "002"},
      {"Dup[1].dVenc", When(n.Cobr.Dup[1].dVenc), "2024-03-15 00:00:00"},
      {"Dup[1].vDup", Txt(n.Cobr.Dup[1].vDup), "9"},
      {"pag.vTroco", Txt(n.pag.vTroco), "2"},
      {"pag[0].indPag", Txt(n.pag[0].indPag), Txt(TdfeIndicadorPagamento::ipPrazo)},
      {"pag[0].tPag", Txt(n.pag[0].tPag), Txt(TdfeFormaPagamento::fpCartaoCredito)},
      {"pag[0].vPag", Txt(n.pag[0].vPag), "10"},
      {"pag[0].tpIntegra", Txt(n.pag[0].tpIntegra), Txt(TtpIntegra::tiPagIntegrado)},
      {"pag[0].CNPJ", n.pag[0].CNPJ, "01425787000104"},
      {"pag[0].tBand", Txt(n.pag[0].tBand), Txt(TdfeBandeiraCartao::bcMasterCard)},
      {"pag[0].cAut", n.pag[0].cAut, "AUT123"},
      {"pag[1].indPag", Txt(n.pag[1].indPag), Txt(TdfeIndicadorPagamento::ipNenhum)},
      {"pag[1].tPag", Txt(n.pag[1].tPag), Txt(TdfeFormaPagamento::fpDinheiro)},
      {"pag[1].cAut", n.pag[1].cAut, ""},
      {"InfAdic.infAdFisco", n.InfAdic.infAdFisco, "Fisco: isento"},
      {"InfAdic.infCpl", n.InfAdic.infCpl, "Pedido 77 <urgente>"},
      {"obsCont[0].xCampo", n.InfAdic.obsCont[0].xCampo, "Vendedor"},
      {"obsCont[0].xTexto", n.InfAdic.obsCont[0].xTexto, "Maria"},
      {"obsCont[1].xCampo (single quotes)", n.InfAdic.obsCont[1].xCampo, "Rota"},
      {"obsFisco[0].xCampo", n.InfAdic.obsFisco[0].xCampo, "Regime"},
      {"obsFisco[0].xTexto", n.InfAdic.obsFisco[0].xTexto, "Especial"},
      {"procRef[0].nProc", n.InfAdic.procRef[0].nProc, "PROC-1"},
      {"procRef[0].indProc", Txt(n.InfAdic.procRef[0].indProc),
       Txt(TdfeIndicadorProcesso::ipJusticaFederal)},
      {"exporta.UFSaidaPais", n.exporta.UFSaidaPais, "SP"},
      {"exporta.xLocExporta", n.exporta.xLocExporta, "Porto de Santos"},
      {"exporta.xLocDespacho", n.exporta.xLocDespacho, "Recinto A"},
      {"compra.xNEmp", n.compra.xNEmp, "EMP-1"},
      {"compra.xPed", n.compra.xPed, "PED-2"},
      {"compra.xCont", n.compra.xCont, "CONT-3"},
      {"cana.safra", n.cana.safra, "2023/2024"},
      {"cana.ref", n.cana.ref, "01/2024"},
      {"cana.qTotMes", Txt(n.cana.qTotMes), "30.75"},
      {"cana.qTotAnt", Txt(n.cana.qTotAnt), "100.1234567891"},
      {"cana.qTotGer", Txt(n.cana.qTotGer), "130.8734567891"},
      {"cana.vFor", Txt(n.cana.vFor), "500"},
      {"cana.vTotDed", Txt(n.cana.vTotDed), "1.5"},
      {"cana.vLiqFor", Txt(n.cana.vLiqFor), "498.5"},
      {"cana.fordia[0].dia", Txt(n.cana.fordia[0].dia), "1"},
      {"cana.fordia[1].dia", Txt(n.cana.fordia[1].dia), "2"},
      {"cana.fordia[1].qtde", Txt(n.cana.fordia[1].qtde), "20.25"},
      {"cana.deduc[0].xDed", n.cana.deduc[0].xDed, "Frete"},
      {"cana.deduc[0].vDed", Txt(n.cana.deduc[0].vDed), "1.5"},
      {"signature.URI", n.signature.URI, "#NFe35240112345678000195550010000012341000012345"},
      {"signature.DigestValue", n.signature.DigestValue, "ZGlnZXN0"},
      {"signature.SignatureValue", n.signature.SignatureValue, "c2lnbmF0dXJl"},
      {"signature.X509Certificate", n.signature.X509Certificate, "Y2VydA=="},
      {"procNFe.tpAmb", Txt(n.procNFe.tpAmb), Txt(TdfeTipoAmbiente::taHomologacao)},
      {"procNFe.verAplic", n.procNFe.verAplic, "SP_NFE_PL009"},
      {"procNFe.chNFe", n.procNFe.chNFe, "35240112345678000195550010000012341000012345"},
      {"procNFe.dhRecbto", When(n.procNFe.dhRecbto), "2024-01-15 14:31:00"},
      {"procNFe.nProt", n.procNFe.nProt, "135240000012345"},
      {"procNFe.digVal", n.procNFe.digVal, "ZGlnZXN0"},
      {"procNFe.cStat", Txt(n.procNFe.cStat), "100"},
      {"procNFe.xMotivo", n.procNFe.xMotivo, "Autorizado o uso da NF-e"},
      {"procNFe.Versao (not read)", n.procNFe.Versao, ""},
      {"infNFeSupl.qrCode (absent)", n.infNFeSupl.qrCode, ""},
  });
}

// Checks the product side of the 4.00 item fixture; the tax side of the same file follows in
// Layout400Taxes. The special groups are spread over the items: import, export and lots in the
// first, then a vehicle, a medicine, weapons and fuel, and an item with an empty cEAN element.
TEST_F(NFeReaderTest, Layout400Products) {
  const TNFe &n = Load("nfe400_itens.xml");
  // Needed before anything else, since references to Det[0] up to Det[4] are taken below and the
  // rows reach Det[7]. A short list must stop the test here.
  ASSERT_EQ(n.Det.Count(), 8);
  const TProd &p = n.Det[0].Prod;
  ASSERT_EQ(p.NVE.Count(), 2);
  ASSERT_EQ(p.DI.Count(), 1);
  // Works on DI[0], so it has to come after the assertion on DI. The adi entries are nested inside
  // their import declaration, not kept in a list of the product.
  ASSERT_EQ(p.DI[0].adi.Count(), 2);
  ASSERT_EQ(p.detExport.Count(), 2);
  ASSERT_EQ(p.rastro.Count(), 2);
  // Taken from the second item, the one with the vehicle. A row below reads the chassi of the
  // first item as well and expects it empty, so a vehicle written to the wrong item would show up.
  const TveicProd &v = n.Det[1].Prod.veicProd;
  const TProd &med = n.Det[2].Prod;
  // In 4.00 the lot, its quantity and its dates come from rastro, so med[0].nLote is expected
  // empty here and rastro[0] holds the data. Layout310 expects the opposite, with the lot inside
  // med.
  ASSERT_EQ(med.med.Count(), 1);
  ASSERT_EQ(med.rastro.Count(), 1);
  const TProd &arma = n.Det[3].Prod;
  // Two weapons in one product, one of permitted and one of restricted use, show that a repeated
  // group makes one list entry per occurrence.
  ASSERT_EQ(arma.arma.Count(), 2);
  const TComb &c = n.Det[4].Prod.comb;
  // Several vehicle fields are text even where they look numeric, so CMT keeps its zeros as
  // "1.5000" and cCor stays "01", while anoMod and lota are compared as numbers. vUnCom must keep
  // ten decimals: 100.0000000001 rounded to four would show as 100. The fuel figures fit together:
  // 1040.246 - 1000.123 gives the 40.123 of qBCProd, and 40.123 times 0.1 gives a vCIDE of 4.01
  // after rounding.
  ExpectFields({
      {"Det[0].Prod.nItem", Txt(p.nItem), "1"},
      {"Det[7].Prod.nItem", Txt(n.Det[7].Prod.nItem), "8"},
      {"Det[0].infAdProd", n.Det[0].infAdProd, "Importado via Paranaguá"},
      {"Prod.cProd", p.cProd, "IMP-1"},
      {"Prod.cEAN", p.cEAN, "7891234567895"},
      {"Prod.xProd", p.xProd, "Peça importada"},
      {"Prod.NCM", p.NCM, "84713012"},
      {"Prod.NVE[0]", p.NVE[0].NVE, "AA0001"},
      {"Prod.NVE[1]", p.NVE[1].NVE, "BB0002"},
      {"Prod.CEST", p.CEST, "2106400"},
      {"Prod.indEscala", Txt(p.indEscala), Txt(TdfeIndEscala::ieRelevante)},
      {"Prod.CNPJFab", p.CNPJFab, "55666777000188"},
      {"Prod.cBenef", p.cBenef, "PR800001"},
      {"Prod.EXTIPI", p.EXTIPI, "01"},
      {"Prod.CFOP", p.CFOP, "5102"},
      {"Prod.uCom", p.uCom, "PC"},
      {"Prod.qCom", Txt(p.qCom), "2.5"},
      {"Prod.vUnCom (ten decimals)", Txt(p.vUnCom), "100.0000000001"},
      {"Prod.vProd", Txt(p.vProd), "250"},
      {"Prod.cEANTrib", p.cEANTrib, "7891234567895"},
      {"Prod.uTrib", p.uTrib, "KG"},
      {"Prod.qTrib", Txt(p.qTrib), "5.1234"},
      {"Prod.vUnTrib", Txt(p.vUnTrib), "48.7956"},
      {"Prod.vFrete", Txt(p.vFrete), "10"},
      {"Prod.vSeg", Txt(p.vSeg), "2"},
      {"Prod.vDesc", Txt(p.vDesc), "5"},
      {"Prod.vOutro", Txt(p.vOutro), "1"},
      {"Prod.IndTot", Txt(p.IndTot), Txt(TdfeIndicadorTotal::itSomaTotalNFe)},
      {"Det[2].Prod.IndTot", Txt(med.IndTot), Txt(TdfeIndicadorTotal::itNaoSomaTotalNFe)},
      {"Prod.xPed", p.xPed, "PED-77"},
      {"Prod.nItemPed", p.nItemPed, "3"},
      {"Prod.nFCI", p.nFCI, "B01F70AF-10BF-4B1F-848C-65FF57F616FE"},
      {"DI[0].nDi", p.DI[0].nDi, "2401234567"},
      {"DI[0].dDi", When(p.DI[0].dDi), "2024-01-10 00:00:00"},
      {"DI[0].xLocDesemb", p.DI[0].xLocDesemb, "Paranaguá"},
      {"DI[0].UFDesemb", p.DI[0].UFDesemb, "PR"},
      {"DI[0].dDesemb", When(p.DI[0].dDesemb), "2024-01-12 00:00:00"},
      {"DI[0].tpViaTransp", Txt(p.DI[0].tpViaTransp), Txt(TdfeTipoViaTransp::tvMaritima)},
      {"DI[0].vAFRMM", Txt(p.DI[0].vAFRMM), "12.34"},
      {"DI[0].tpIntermedio", Txt(p.DI[0].tpIntermedio), Txt(TdfeTipoIntermedio::tiContaOrdem)},
      {"DI[0].CNPJ", p.DI[0].CNPJ, "44555666000177"},
      {"DI[0].UFTerceiro", p.DI[0].UFTerceiro, "SC"},
      {"DI[0].cExportador", p.DI[0].cExportador, "EXP-9"},
      {"adi[0].nAdicao", Txt(p.DI[0].adi[0].nAdicao), "1"},
      {"adi[0].cFabricante", p.DI[0].adi[0].cFabricante, "FAB-A"},
      {"adi[0].vDescDI", Txt(p.DI[0].adi[0].vDescDI), "1.5"},
      {"adi[1].nSeqAdi", Txt(p.DI[0].adi[1].nSeqAdi), "2"},
      {"adi[1].nDraw", p.DI[0].adi[1].nDraw, "20240000001"},
      {"detExport[0].nDraw", p.detExport[0].nDraw, "20249999999"},
      {"detExport[0].nRE", p.detExport[0].nRE, ""},
      {"detExport[1].nRE", p.detExport[1].nRE, "240000000001"},
      {"detExport[1].chNFe", p.detExport[1].chNFe, "41240299888777000166550020000005671000005679"},
      {"detExport[1].qExport", Txt(p.detExport[1].qExport), "1.5"},
      {"rastro[0].nLote", p.rastro[0].nLote, "LOTE-1"},
      {"rastro[0].qLote", Txt(p.rastro[0].qLote), "1.25"},
      {"rastro[0].dFab", When(p.rastro[0].dFab), "2023-12-01 00:00:00"},
      {"rastro[0].dVal", When(p.rastro[0].dVal), "2025-12-01 00:00:00"},
      {"rastro[0].cAgreg", p.rastro[0].cAgreg, "AG1"},
      {"rastro[1].nLote", p.rastro[1].nLote, "LOTE-2"},
      {"veicProd.tpOP", Txt(v.tpOP), Txt(TdfeTipoOperacao::toVendaConcessionaria)},
      {"veicProd.chassi", v.chassi, "9BWZZZ377VT004251"},
      {"veicProd.cCor", v.cCor, "01"},
      {"veicProd.xCor", v.xCor, "PRATA"},
      {"veicProd.pot", v.pot, "110"},
      {"veicProd.Cilin", v.Cilin, "1598"},
      {"veicProd.pesoL", v.pesoL, "1100"},
      {"veicProd.pesoB", v.pesoB, "1250"},
      {"veicProd.nSerie", v.nSerie, "SER123"},
      {"veicProd.tpComb", v.tpComb, "16"},
      {"veicProd.nMotor", v.nMotor, "MOT456"},
      {"veicProd.CMT", v.CMT, "1.5000"},
      {"veicProd.dist", v.dist, "2500"},
      {"veicProd.anoMod", Txt(v.anoMod), "2024"},
      {"veicProd.anoFab", Txt(v.anoFab), "2023"},
      {"veicProd.tpPint", v.tpPint, "M"},
      {"veicProd.tpVeic", Txt(v.tpVeic), "6"},
      {"veicProd.espVeic", Txt(v.espVeic), "1"},
      {"veicProd.VIN", v.VIN, "N"},
      {"veicProd.condVeic", Txt(v.condVeic), Txt(TdfeCondicaoVeiculo::cvAcabado)},
      {"veicProd.cMod", v.cMod, "123456"},
      {"veicProd.cCorDENATRAN", v.cCorDENATRAN, "10"},
      {"veicProd.lota", Txt(v.lota), "5"},
      {"veicProd.tpRest", Txt(v.tpRest), "0"},
      {"Det[0].veicProd.chassi (absent)", n.Det[0].Prod.veicProd.chassi, ""},
      {"med[0].cProdANVISA", med.med[0].cProdANVISA, "1234567890123"},
      {"med[0].vPMC", Txt(med.med[0].vPMC), "25.9"},
      {"med[0].nLote (not in 4.00)", med.med[0].nLote, ""},
      {"Det[2].rastro[0].qLote", Txt(med.rastro[0].qLote), "3"},
      {"Det[2].rastro[0].dVal", When(med.rastro[0].dVal), "2026-01-01 00:00:00"},
      {"arma[0].tpArma", Txt(arma.arma[0].tpArma), Txt(TdfeTipoArma::taUsoPermitido)},
      {"arma[0].nSerie", arma.arma[0].nSerie, "ARM001"},
      {"arma[0].nCano", arma.arma[0].nCano, "CANO001"},
      {"arma[0].descr", arma.arma[0].descr, "Pistola calibre .380"},
      {"arma[1].tpArma", Txt(arma.arma[1].tpArma), Txt(TdfeTipoArma::taUsoRestrito)},
      {"comb.cProdANP", Txt(c.cProdANP), "320102001"},
      {"comb.pMixGN", Txt(c.pMixGN), "0"},
      {"comb.descANP", c.descANP, "GASOLINA C COMUM"},
      {"comb.pGNn", Txt(c.pGNn), "1.25"},
      {"comb.pGNi", Txt(c.pGNi), "2.5"},
      {"comb.vPart", Txt(c.vPart), "4.1"},
      {"comb.CODIF", c.CODIF, "CODIF-1"},
      {"comb.qTemp", Txt(c.qTemp), "40"},
      {"comb.UFcons", c.UFcons, "PR"},
      {"comb.CIDE.qBCProd", Txt(c.CIDE.qBCProd), "40.123"},
      {"comb.CIDE.vAliqProd", Txt(c.CIDE.vAliqProd), "0.1"},
      {"comb.CIDE.vCIDE", Txt(c.CIDE.vCIDE), "4.01"},
      {"comb.encerrante.nBico", Txt(c.encerrante.nBico), "3"},
      {"comb.encerrante.nBomba", Txt(c.encerrante.nBomba), "2"},
      {"comb.encerrante.nTanque", Txt(c.encerrante.nTanque), "1"},
      {"comb.encerrante.vEncIni", Txt(c.encerrante.vEncIni), "1000.123"},
      {"comb.encerrante.vEncFin", Txt(c.encerrante.vEncFin), "1040.246"},
      {"comb.ICMS.vBCICMS", Txt(c.ICMS.vBCICMS), "236.69"},
      {"comb.ICMS.vICMS", Txt(c.ICMS.vICMS), "42.6"},
      {"comb.ICMSInter.vBCICMSSTDest", Txt(c.ICMSInter.vBCICMSSTDest), "100"},
      {"comb.ICMSInter.vICMSSTDest", Txt(c.ICMSInter.vICMSSTDest), "12"},
      {"comb.ICMSCons.vBCICMSSTCons", Txt(c.ICMSCons.vBCICMSSTCons), "200"},
      {"comb.ICMSCons.vICMSSTCons", Txt(c.ICMSCons.vICMSSTCons), "24"},
      {"comb.ICMSCons.UFcons", c.ICMSCons.UFcons, "SC"},
      {"Det[5].Prod.cEAN (empty element)", n.Det[5].Prod.cEAN, ""},
  });
}

// Checks how tax groups become CST values and amounts, using the item fixture of
// Layout400Products. The items differ in which ICMS, IPI, PIS and COFINS variants they carry, so
// one file reaches many branches of the reader.
TEST_F(NFeReaderTest, Layout400Taxes) {
  const TNFe &n = Load("nfe400_itens.xml");
  // Has to precede the references below, which go straight to Det[7]. The using enum after it is
  // C++20 and lets the rows write cstPart10 or cst51 without the enum name; the other enums stay
  // qualified.
  ASSERT_EQ(n.Det.Count(), 8);
  using enum TdfeCSTIcms;
  const TImposto &i1 = n.Det[0].Imposto;
  const TImposto &i2 = n.Det[1].Imposto;
  const TImposto &i3 = n.Det[2].Imposto;
  // This item has a CSOSN and no CST tag, so CST is expected to be cst00, the value it has when
  // nothing sets it. A caller cannot tell this from a real 00 by CST alone and has to look at
  // CSOSN too.
  const TImposto &i4 = n.Det[3].Imposto;
  const TImposto &i5 = n.Det[4].Imposto;
  // The service item: it has ISSQN and no ICMS group. ISSQN is filled from its own tags, and
  // ICMS.vBC must stay 0.
  const TImposto &i6 = n.Det[5].Imposto;
  // The last two references go directly to TICMS, because for these items the rows compare ICMS
  // fields and nothing else.
  const TICMS &i7 = n.Det[6].Imposto.ICMS;
  const TICMS &i8 = n.Det[7].Imposto.ICMS;
  // The same code gives different CST values depending on the group around it: 10 and 90 inside
  // ICMSPart become cstPart10 and cstPart90, 41 and 60 inside ICMSST become cstRep41 and cstRep60.
  // IPI has three outcomes: the code read from IPITrib or IPINT, a preset of ipi53 when the group
  // has no code on an exit document, and ipi00 when there is no IPI group. Amounts follow from the
  // rates: with 10000 as base, (18 - 12)% gives vICMSUFDest 600 and 2% gives vFCPUFDest 200; with
  // deferral, 54 - 18 leaves vICMS 36.
  ExpectFields({
      {"Det[0].vTotTrib", Txt(i1.vTotTrib), "40"},
      {"Det[0].ICMS.orig", Txt(i1.ICMS.orig),
       Txt(TdfeOrigemMercadoria::oeEstrangeiraImportacaoDireta)},
      {"Det[0].ICMS.CST (ICMSPart 10)", Txt(i1.ICMS.CST), Txt(cstPart10)},
      {"Det[0].ICMS.modBC", Txt(i1.ICMS.modBC), Txt(TdfeDeterminacaoBaseIcms::dbiValorOperacao)},
      {"Det[0].ICMS.pRedBC", Txt(i1.ICMS.pRedBC), "10"},
      {"Det[0].ICMS.vBC", Txt(i1.ICMS.vBC), "250"},
      {"Det[0].ICMS.pICMS", Txt(i1.ICMS.pICMS), "18"},
      {"Det[0].ICMS.vICMS", Txt(i1.ICMS.vICMS), "45"},
      {"Det[0].ICMS.modBCST", Txt(i1.ICMS.modBCST),
       Txt(TdfeDeterminacaoBaseIcmsST::dbisMargemValorAgregado)},
      {"Det[0].ICMS.pMVAST", Txt(i1.ICMS.pMVAST), "40"},
      {"Det[0].ICMS.vBCST", Txt(i1.ICMS.vBCST), "350"},
      {"Det[0].ICMS.vICMSST", Txt(i1.ICMS.vICMSST), "18"},
      {"Det[0].ICMS.pBCOp", Txt(i1.ICMS.pBCOp), "100"},
      {"Det[0].ICMS.UFST", i1.ICMS.UFST, "SC"},
      {"Det[0].IPI.cEnq", i1.IPI.cEnq, "999"},
      {"Det[0].IPI.CST (IPITrib)", Txt(i1.IPI.CST), Txt(TdfeCstIpi::ipi50)},
      {"Det[0].IPI.vBC", Txt(i1.IPI.vBC), "250"},
      {"Det[0].IPI.pIPI", Txt(i1.IPI.pIPI), "5"},
      {"Det[0].IPI.vIPI", Txt(i1.IPI.vIPI), "12.5"},
      {"Det[0].II.vBc", Txt(i1.II.vBc), "200"},
      {"Det[0].II.vDespAdu", Txt(i1.II.vDespAdu), "10"},
      {"Det[0].II.vII", Txt(i1.II.vII), "20"},
      {"Det[0].II.vIOF", Txt(i1.II.vIOF), "2"},
      {"Det[0].PIS.CST", Txt(i1.PIS.CST), Txt(TdfeCstPis::pis02)},
      {"Det[0].PIS.vBC", Txt(i1.PIS.vBC), "250"},
      {"Det[0].PIS.pPIS", Txt(i1.PIS.pPIS), "1.65"},
      {"Det[0].PIS.vPIS", Txt(i1.PIS.vPIS), "4.13"},
      {"Det[0].COFINS.CST", Txt(i1.COFINS.CST), Txt(TdfeCstCofins::cof02)},
      {"Det[0].COFINS.pCOFINS", Txt(i1.COFINS.pCOFINS), "7.6"},
      {"Det[0].COFINS.vCOFINS", Txt(i1.COFINS.vCOFINS), "19"},
      {"Det[1].ICMS.CST (ICMSPart 90)", Txt(i2.ICMS.CST), Txt(cstPart90)},
      {"Det[1].ICMS.pBCOp", Txt(i2.ICMS.pBCOp), "50"},
      {"Det[1].ICMS.UFST", i2.ICMS.UFST, "RS"},
      {"Det[1].IPI.CST (IPINT)", Txt(i2.IPI.CST), Txt(TdfeCstIpi::ipi53)},
      {"Det[1].PIS.CST", Txt(i2.PIS.CST), Txt(TdfeCstPis::pis07)},
      {"Det[1].PISST.vBc", Txt(i2.PISST.vBc), "100"},
      {"Det[1].PISST.pPis", Txt(i2.PISST.pPis), "0.65"},
      {"Det[1].PISST.vPIS", Txt(i2.PISST.vPIS), "0.65"},
      {"Det[1].COFINS.CST", Txt(i2.COFINS.CST), Txt(TdfeCstCofins::cof07)},
      {"Det[1].COFINSST.qBCProd", Txt(i2.COFINSST.qBCProd), "10"},
      {"Det[1].COFINSST.vAliqProd", Txt(i2.COFINSST.vAliqProd), "0.5"},
      {"Det[1].COFINSST.vCOFINS", Txt(i2.COFINSST.vCOFINS), "5"},
      {"Det[2].ICMS.CST (ICMSST 60)", Txt(i3.ICMS.CST), Txt(cstRep60)},
      {"Det[2].ICMS.vBCSTRet", Txt(i3.ICMS.vBCSTRet), "55"},
      {"Det[2].ICMS.pST", Txt(i3.ICMS.pST), "18"},
      {"Det[2].ICMS.vICMSSTRet", Txt(i3.ICMS.vICMSSTRet), "9.9"},
      {"Det[2].ICMS.vBCSTDest", Txt(i3.ICMS.vBCSTDest), "55"},
      {"Det[2].ICMS.vICMSSTDest", Txt(i3.ICMS.vICMSSTDest), "6.6"},
      {"Det[2].IPI.CST (preset, exit)", Txt(i3.IPI.CST), Txt(TdfeCstIpi::ipi53)},
      {"Det[2].IPI.cSelo", i3.IPI.cSelo, "SELO1"},
      {"Det[2].IPI.qSelo", Txt(i3.IPI.qSelo), "3"},
      {"Det[2].PIS.CST", Txt(i3.PIS.CST), Txt(TdfeCstPis::pis99)},
      {"Det[2].PIS.qBCProd", Txt(i3.PIS.qBCProd), "3"},
      {"Det[2].PIS.vAliqProd", Txt(i3.PIS.vAliqProd), "0.1"},
      {"Det[2].COFINS.vBC", Txt(i3.COFINS.vBC), "60"},
      {"Det[2].COFINS.vCOFINS", Txt(i3.COFINS.vCOFINS), "1.8"},
      {"Det[3].ICMS.CSOSN", Txt(i4.ICMS.CSOSN), Txt(TdfeCSOSNIcms::csosn101)},
      {"Det[3].ICMS.CST (no CST tag)", Txt(i4.ICMS.CST), Txt(cst00)},
      {"Det[3].ICMS.pCredSN", Txt(i4.ICMS.pCredSN), "2.56"},
      {"Det[3].ICMS.vCredICMSSN", Txt(i4.ICMS.vCredICMSSN), "256"},
      {"Det[3].ICMSUFDest.vBCUFDest", Txt(i4.ICMSUFDest.vBCUFDest), "10000"},
      {"Det[3].ICMSUFDest.vBCFCPUFDest", Txt(i4.ICMSUFDest.vBCFCPUFDest), "10000"},
      {"Det[3].ICMSUFDest.pFCPUFDest", Txt(i4.ICMSUFDest.pFCPUFDest), "2"},
      {"Det[3].ICMSUFDest.pICMSUFDest", Txt(i4.ICMSUFDest.pICMSUFDest), "18"},
      {"Det[3].ICMSUFDest.pICMSInter", Txt(i4.ICMSUFDest.pICMSInter), "12"},
      {"Det[3].ICMSUFDest.pICMSInterPart", Txt(i4.ICMSUFDest.pICMSInterPart), "100"},
      {"Det[3].ICMSUFDest.vFCPUFDest", Txt(i4.ICMSUFDest.vFCPUFDest), "200"},
      {"Det[3].ICMSUFDest.vICMSUFDest", Txt(i4.ICMSUFDest.vICMSUFDest), "600"},
      {"Det[3].pDevol", Txt(n.Det[3].pDevol), "50"},
      {"Det[3].vIPIDevol", Txt(n.Det[3].vIPIDevol), "25"},
      {"Det[3].IPI.CST (no IPI group)", Txt(i4.IPI.CST), Txt(TdfeCstIpi::ipi00)},
      {"Det[4].ICMS.CST (ICMSST 41)", Txt(i5.ICMS.CST), Txt(cstRep41)},
      {"Det[4].ICMS.vICMSSTRet", Txt(i5.ICMS.vICMSSTRet), "36"},
      {"Det[4].PIS.CST", Txt(i5.PIS.CST), Txt(TdfeCstPis::pis04)},
      {"Det[5].ISSQN.vBC", Txt(i6.ISSQN.vBC), "200"},
      {"Det[5].ISSQN.vAliq", Txt(i6.ISSQN.vAliq), "5"},
      {"Det[5].ISSQN.vISSQN", Txt(i6.ISSQN.vISSQN), "10"},
      {"Det[5].ISSQN.cMunFG", Txt(i6.ISSQN.cMunFG), "4106902"},
      {"Det[5].ISSQN.cListServ", i6.ISSQN.cListServ, "14.01"},
      {"Det[5].ISSQN.cSitTrib", Txt(i6.ISSQN.cSitTrib), Txt(TdfeISSQNcSitTrib::ISSQNcSitTribVazio)},
      {"Det[5].ISSQN.vDeducao", Txt(i6.ISSQN.vDeducao), "1"},
      {"Det[5].ISSQN.vOutro", Txt(i6.ISSQN.vOutro), "2"},
      {"Det[5].ISSQN.vDescIncond", Txt(i6.ISSQN.vDescIncond), "3"},
      {"Det[5].ISSQN.vDescCond", Txt(i6.ISSQN.vDescCond), "4"},
      {"Det[5].ISSQN.vISSRet", Txt(i6.ISSQN.vISSRet), "5"},
      {"Det[5].ISSQN.indISS", Txt(i6.ISSQN.indISS), Txt(TdfeindISS::iiExigivel)},
      {"Det[5].ISSQN.cServico", i6.ISSQN.cServico, "1401"},
      {"Det[5].ISSQN.cMun", Txt(i6.ISSQN.cMun), "4106902"},
      {"Det[5].ISSQN.cPais", Txt(i6.ISSQN.cPais), "1058"},
      {"Det[5].ISSQN.nProcesso", i6.ISSQN.nProcesso, "PROC-9"},
      {"Det[5].ISSQN.indIncentivo", Txt(i6.ISSQN.indIncentivo), Txt(TdfeindIncentivo::iiNao)},
      {"Det[5].ICMS.vBC (no ICMS group)", Txt(i6.ICMS.vBC), "0"},
      {"Det[6].ICMS.CST", Txt(i7.CST), Txt(cst51)},
      {"Det[6].ICMS.vICMSOp", Txt(i7.vICMSOp), "54"},
      {"Det[6].ICMS.pDif", Txt(i7.pDif), "33.3333"},
      {"Det[6].ICMS.vICMSDif", Txt(i7.vICMSDif), "18"},
      {"Det[6].ICMS.vICMS", Txt(i7.vICMS), "36"},
      {"Det[6].ICMS.vBCFCP", Txt(i7.vBCFCP), "300"},
      {"Det[6].ICMS.pFCP", Txt(i7.pFCP), "2"},
      {"Det[6].ICMS.vFCP", Txt(i7.vFCP), "6"},
      {"Det[7].ICMS.orig", Txt(i8.orig), Txt(TdfeOrigemMercadoria::oeEstrangeiraAdquiridaBrasil)},
      {"Det[7].ICMS.CST", Txt(i8.CST), Txt(cst70)},
      {"Det[7].ICMS.pRedBC", Txt(i8.pRedBC), "20"},
      {"Det[7].ICMS.pRedBCST", Txt(i8.pRedBCST), "20"},
      {"Det[7].ICMS.pICMSST", Txt(i8.pICMSST), "18"},
      {"Det[7].ICMS.vICMSST", Txt(i8.vICMSST), "3.46"},
      {"Det[7].ICMS.vBCFCPST", Txt(i8.vBCFCPST), "57.6"},
      {"Det[7].ICMS.pFCPST", Txt(i8.pFCPST), "2"},
      {"Det[7].ICMS.vFCPST", Txt(i8.vFCPST), "1.15"},
      {"Det[7].ICMS.vICMSDeson", Txt(i8.vICMSDeson), "1"},
      {"Det[7].ICMS.motDesICMS", Txt(i8.motDesICMS), Txt(TdfeMotivoDesoneracaoICMS::mdiOutros)},
  });
}

// Covers what 3.10 does differently from 4.00: the payment indicator sits in Ide, medicine lots
// sit inside med, and vTroco and indEscala are not read, so they show 0 and ieNenhum. The fixture
// also brings a CPF issuer, a foreign recipient identified by idEstrangeiro, wagon and ferry, and
// contingency data.
TEST_F(NFeReaderTest, Layout310) {
  const TNFe &n = Load("nfe310.xml");
  ASSERT_EQ(n.Det.Count(), 1);
  // Both payments are indexed below, the second with its card data. The count also matters for
  // VersionAttributeSelectsTheDateTags, which loads this same text as 2.00 and expects no
  // payments.
  ASSERT_EQ(n.pag.Count(), 2);
  const TProd &p = n.Det[0].Prod;
  // Guards med[0], whose nLote, qLote, dFab and dVal are read in this layout.
  ASSERT_EQ(p.med.Count(), 1);
  // Some values are not plain copies of the file. A cNF of 0 is turned into -2, so code using the
  // field must expect a negative number. The time zone of dhEmi is dropped without shifting the
  // clock, leaving 14:30:00 as written. There is no protocol in this file, and cStat then stays 0.
  // An absent dSaiEnt shows as "0".
  ExpectFields({
      {"infNFe.Versao", Txt(n.infNFe.Versao()), "3.1"},
      {"Ide.cNF (0 becomes -2)", Txt(n.Ide.cNF), "-2"},
      {"Ide.indPag", Txt(n.Ide.indPag), Txt(TdfeIndicadorPagamento::ipOutras)},
      {"Ide.dEmi (zone ignored)", When(n.Ide.dEmi), "2016-05-10 14:30:00"},
      {"Ide.dSaiEnt (absent)", When(n.Ide.dSaiEnt), "0"},
      {"Ide.idDest", Txt(n.Ide.idDest), Txt(TdfeDestinoOperacao::doExterior)},
      {"Ide.tpImp", Txt(n.Ide.tpImp), Txt(TdfeTipoImpressao::tiPaisagem)},
      {"Ide.tpEmis", Txt(n.Ide.tpEmis), Txt(TdfeTipoEmissao::teOffLine)},
      {"Ide.tpAmb", Txt(n.Ide.tpAmb), Txt(TdfeTipoAmbiente::taProducao)},
      {"Ide.finNFe", Txt(n.Ide.finNFe), Txt(TdfeFinalidadeNFe::fnDevolucao)},
      {"Ide.indFinal", Txt(n.Ide.indFinal), Txt(TdfeConsumidorFinal::cfNao)},
      {"Ide.indPres", Txt(n.Ide.indPres), Txt(TdfePresencaComprador::pcInternet)},
      {"Ide.procEmi", Txt(n.Ide.procEmi), Txt(TdfeProcessoEmissao::peContribuinteAplicativoFisco)},
      {"Ide.dhCont", When(n.Ide.dhCont), "2016-05-10 13:00:00"},
      {"Ide.xJust", n.Ide.xJust, "Falha de comunicação com a SEFAZ"},
      {"Emit.CNPJCPF (CPF)", n.Emit.CNPJCPF, "12345678909"},
      {"Emit.xNome (single-quoted UTF-8 declaration)", n.Emit.xNome, "Oficina São João"},
      {"Emit.CRT", Txt(n.Emit.CRT), Txt(TdfeCRT::crtSimplesExcessoReceita)},
      {"Dest.CNPJCPF", n.Dest.CNPJCPF, ""},
      {"Dest.idEstrangeiro", n.Dest.idEstrangeiro, "AR-778899"},
      {"Dest.IM", n.Dest.IM, "555"},
      {"EnderDest.cPais", Txt(n.Dest.EnderDest.cPais), "639"},
      {"EnderDest.xPais", n.Dest.EnderDest.xPais, "ARGENTINA"},
      {"Prod.indEscala (not in 3.10)", Txt(p.indEscala), Txt(TdfeIndEscala::ieNenhum)},
      {"Prod.xProd", p.xProd, "Motor elétrico"},
      {"med[0].nLote", p.med[0].nLote, "ML-1"},
      {"med[0].qLote", Txt(p.med[0].qLote), "1"},
      {"med[0].dFab", When(p.med[0].dFab), "2016-01-01 00:00:00"},
      {"med[0].dVal", When(p.med[0].dVal), "2018-01-01 00:00:00"},
      {"med[0].vPMC", Txt(p.med[0].vPMC), "12.5"},
      {"ICMS.CST", Txt(n.Det[0].Imposto.ICMS.CST), Txt(TdfeCSTIcms::cst41)},
      {"IPI.CST (preset, exit)", Txt(n.Det[0].Imposto.IPI.CST), Txt(TdfeCstIpi::ipi53)},
      {"ISSQNtot.dCompet", When(n.Total.ISSQNtot.dCompet), "2016-05-10 00:00:00"},
      {"ISSQNtot.vDeducao", Txt(n.Total.ISSQNtot.vDeducao), "1"},
      {"ISSQNtot.cRegTrib", Txt(n.Total.ISSQNtot.cRegTrib), Txt(TdfeRegTribISSQN::RTISSMEEPP)},
      {"Transp.modFrete", Txt(n.Transp.modFrete), Txt(TdfeModalidadeFrete::mfContaEmitente)},
      {"Transp.vagao", n.Transp.vagao, "VG-1"},
      {"Transp.balsa", n.Transp.balsa, "BS-2"},
      {"pag[0].tPag", Txt(n.pag[0].tPag), Txt(TdfeFormaPagamento::fpDinheiro)},
      {"pag[0].vPag", Txt(n.pag[0].vPag), "500"},
      {"pag[1].tPag", Txt(n.pag[1].tPag), Txt(TdfeFormaPagamento::fpCartaoDebito)},
      {"pag[1].CNPJ", n.pag[1].CNPJ, "01027058000191"},
      {"pag[1].tBand", Txt(n.pag[1].tBand), Txt(TdfeBandeiraCartao::bcElo)},
      {"pag[1].cAut", n.pag[1].cAut, "XYZ"},
      {"pag.vTroco (not in 3.10)", Txt(n.pag.vTroco), "0"},
      {"procNFe.cStat (no protocol)", Txt(n.procNFe.cStat), "0"},
  });
}

// Covers the oldest layout in these tests, where issue date and exit date have no time and the
// exit hour is a field of its own. Groups added later are expected at their defaults: idDest
// doInterna, dCompet and vDeducao zero, and no payments.
TEST_F(NFeReaderTest, Layout200) {
  const TNFe &n = Load("nfe200.xml");
  ASSERT_EQ(n.Det.Count(), 1);
  // hSaiEnt is a time without a date, so it is shown on 1899-12-30, day zero of the date type, and
  // a caller who wants the full moment has to join it with dSaiEnt. The file is in Windows-1252,
  // so accented rows such as natOp match only after conversion to the encoding of this source. The
  // document is an entry, hence the IPI preset is ipi03 and not the ipi53 seen on exits. Without a
  // dest group the recipient still gets inNaoContribuinte, 1058 and BRASIL.
  ExpectFields({
      {"infNFe.Versao", Txt(n.infNFe.Versao()), "2"},
      {"Ide.natOp (Windows-1252 file)", n.Ide.natOp, "Devolução de compra"},
      {"Ide.indPag", Txt(n.Ide.indPag), Txt(TdfeIndicadorPagamento::ipPrazo)},
      {"Ide.dEmi", When(n.Ide.dEmi), "2012-01-31 00:00:00"},
      {"Ide.dSaiEnt", When(n.Ide.dSaiEnt), "2012-02-01 00:00:00"},
      {"Ide.hSaiEnt", When(n.Ide.hSaiEnt), "1899-12-30 07:45:30"},
      {"Ide.tpNF", Txt(n.Ide.tpNF), Txt(TdfeTipoNFe::tnEntrada)},
      {"Ide.idDest (not in 2.00)", Txt(n.Ide.idDest), Txt(TdfeDestinoOperacao::doInterna)},
      {"Emit.xNome", n.Emit.xNome, "Indústria Gaúcha S.A."},
      {"Dest.indIEDest (no dest)", Txt(n.Dest.indIEDest), Txt(TdfeindIEDest::inNaoContribuinte)},
      {"EnderDest.cPais (no dest)", Txt(n.Dest.EnderDest.cPais), "1058"},
      {"EnderDest.xPais (no dest)", n.Dest.EnderDest.xPais, "BRASIL"},
      {"Prod.xProd", n.Det[0].Prod.xProd, "Tecido algodão"},
      {"Prod.vUnCom", Txt(n.Det[0].Prod.vUnCom), "7.5"},
      {"IPI.CST (preset, entry)", Txt(n.Det[0].Imposto.IPI.CST), Txt(TdfeCstIpi::ipi03)},
      {"ISSQNtot.vServ", Txt(n.Total.ISSQNtot.vServ), "1"},
      {"ISSQNtot.dCompet (not in 2.00)", When(n.Total.ISSQNtot.dCompet), "0"},
      {"ISSQNtot.vDeducao (not in 2.00)", Txt(n.Total.ISSQNtot.vDeducao), "0"},
      {"pag.Count (not in 2.00)", Txt(n.pag.Count()), "0"},
      {"InfAdic.infCpl", n.InfAdic.infCpl, "Devolução parcial"},
  });
}

// A consumer invoice, model 65, with no recipient and no signature but with the supplement group
// that the model 55 fixture lacks.
TEST_F(NFeReaderTest, ConsumerInvoiceWithSupplement) {
  const TNFe &n = Load("nfce400.xml");
  // Stops the test before pag[0] is read. The change of 10.55 belongs to pag itself and not to
  // this entry.
  ASSERT_EQ(n.pag.Count(), 1);
  // The address in qrCode is wrapped in CDATA in the file, and the expected text has no trace of
  // the wrapper. Its parts are adjacent literals that the compiler joins, so a break there must
  // not add a character. Missing dest and signature groups raise no error: indIEDest takes its
  // default and DigestValue stays empty.
  ExpectFields({
      {"Ide.modelo", Txt(n.Ide.modelo), "65"},
      {"Ide.tpImp", Txt(n.Ide.tpImp), Txt(TdfeTipoImpressao::tiNFCe)},
      {"Emit.xNome", n.Emit.xNome, "Padaria Pão Quente"},
      {"Emit.CRT", Txt(n.Emit.CRT), Txt(TdfeCRT::crtSimplesNacional)},
      {"Dest.indIEDest (no dest)", Txt(n.Dest.indIEDest), Txt(TdfeindIEDest::inNaoContribuinte)},
      {"ICMS.CSOSN", Txt(n.Det[0].Imposto.ICMS.CSOSN), Txt(TdfeCSOSNIcms::csosn102)},
      {"pag.vTroco", Txt(n.pag.vTroco), "10.55"},
      {"pag[0].indPag", Txt(n.pag[0].indPag), Txt(TdfeIndicadorPagamento::ipVista)},
      {"pag[0].tPag", Txt(n.pag[0].tPag), Txt(TdfeFormaPagamento::fpCartaoDebito)},
      {"pag[0].tpIntegra", Txt(n.pag[0].tpIntegra), Txt(TtpIntegra::tiPagNaoIntegrado)},
      {"pag[0].tBand", Txt(n.pag[0].tBand), Txt(TdfeBandeiraCartao::bcVisa)},
      {"pag[0].cAut", n.pag[0].cAut, "A1B2"},
      {"infNFeSupl.qrCode (CDATA removed)", n.infNFeSupl.qrCode,
       "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?"
       "p=35240312345678000195650010000000771000000770|2|2|1|ABCDEF"},
      {"infNFeSupl.urlChave", n.infNFeSupl.urlChave,
       "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"},
      {"signature.DigestValue (unsigned)", n.signature.DigestValue, ""},
  });
}

// The version attribute decides which tags are read: the 3.10 text marked 2.00 reads dEmi,
// which it does not have.
TEST_F(NFeReaderTest, VersionAttributeSelectsTheDateTags) {
  // The raw text is needed here because Load would parse the fixture before its version could be
  // changed. Taking the same file as Layout310 makes the version the one difference between the
  // two reads.
  std::string xml = ReadFixture("nfe310.xml");
  // 13 is the length of versao="3.10", counting both quotes. If the fixture no longer has that
  // text, find returns npos and replace throws std::out_of_range, so the test fails instead of
  // quietly reading the 3.10 document.
  xml.replace(xml.find(R"(versao="3.10")"), 13, R"(versao="2.00")");
  const TNFe &n = LoadText(xml);
  // Shows that the edit took effect before the absences below are judged. Exact comparison is
  // fine, as 2.0 has an exact binary form.
  EXPECT_EQ(n.infNFe.Versao(), 2.0);
  // The issue date is in the text as dhEmi, which the 2.00 path does not look for. The field keeps
  // 0 and no error is raised.
  EXPECT_EQ(n.Ide.dEmi, 0);
  // Layout310 reads "AR-778899" and two payments from this very text. Here both must be missing,
  // so the version also decides about whole groups and not just about the date tags.
  EXPECT_EQ(n.Dest.idEstrangeiro, "");
  EXPECT_EQ(n.pag.Count(), 0);
}

TEST_F(NFeReaderTest, ItemsAreNumberedByPositionAndReadFromTheirOwnGroup) {
  const std::string xml = Document(
      kIdentity400,
      R"(<det nItem="5"><prod><cProd>five</cProd></prod></det>)"
      "<det nItem=\"7\"><prod><cProd>seven</cProd></prod><infAdProd>a\r\nb\nc</infAdProd></det>"
      R"(<det nItem="9"><prod><cProd>nine</cProd></prod></det>)"
      "<total></total><infAdic><infCpl>x\r\ny</infCpl></infAdic>");
  const TNFe &n = LoadText(xml);
  ASSERT_EQ(n.Det.Count(), 3);
  ExpectFields({
      {"Det[0].nItem", Txt(n.Det[0].Prod.nItem), "1"},
      {"Det[1].nItem", Txt(n.Det[1].Prod.nItem), "2"},
      {"Det[2].nItem", Txt(n.Det[2].Prod.nItem), "3"},
      {"Det[0].cProd", n.Det[0].Prod.cProd, "five"},
      {"Det[1].cProd", n.Det[1].Prod.cProd, "seven"},
      {"Det[2].cProd", n.Det[2].Prod.cProd, "nine"},
      // The XML parser reads every line end as LF.
      {"Det[1].infAdProd (line ends as the parser reads them)", n.Det[1].infAdProd, "a\nb\nc"},
      {"InfAdic.infCpl (outside the items)", n.InfAdic.infCpl, "x\ny"},
  });
}

// Items are found only if a total group follows them. Without it the list stays empty and no error
// is raised, so an empty Det does not prove that the document had no items. Inline documents
// elsewhere in these tests therefore end their items with total, in either its open or its
// self-closed form.
TEST_F(NFeReaderTest, ItemsNeedTheTotalGroupAfterThem) {
  const TNFe &n =
      LoadText(Document(kIdentity400, R"(<det nItem="1"><prod><cProd>A</cProd></prod></det>)"));
  EXPECT_EQ(n.Det.Count(), 0);
}

// A group absent from an item leaves that item's values alone, whatever the item before held.
TEST_F(NFeReaderTest, AbsentItemGroupsDoNotTakeThePreviousItems) {
  // Item 1 sets values that differ from the defaults: vCIDE 2.00, CST 10 inside ICMSPart and PIS
  // 02. Item 2 has a prod but no comb or taxes, and item 3 has taxes but no prod. Anything carried
  // over from item 1 would thus be visible in the later ones.
  const std::string xml = Document(
      kIdentity400,
      R"(<det nItem="1"><prod><cProd>A</cProd><comb><cProdANP>1</cProdANP>)"
      R"(<CIDE><vCIDE>2.00</vCIDE></CIDE></comb></prod><imposto><ICMS><ICMSPart><CST>10</CST>)"
      R"(</ICMSPart></ICMS><PIS><PISAliq><CST>02</CST></PISAliq></PIS></imposto></det>)"
      R"(<det nItem="2"><prod><cProd>B</cProd></prod></det>)"
      R"(<det nItem="3"><imposto><vTotTrib>1.00</vTotTrib></imposto></det><total/>)");
  const TNFe &n = LoadText(xml);
  ASSERT_EQ(n.Det.Count(), 3);
  // For item 2 the expected values are those of an untouched item: vCIDE 0, cst00 and pis01. Note
  // that cst00 and pis01 are also real codes, so they do not show whether the group was present.
  // Item 3 proves that imposto is read even when prod is missing.
  ExpectFields({
      {"Det[0].comb.CIDE.vCIDE", Txt(n.Det[0].Prod.comb.CIDE.vCIDE), "2"},
      {"Det[0].ICMS.CST", Txt(n.Det[0].Imposto.ICMS.CST), Txt(TdfeCSTIcms::cstPart10)},
      {"Det[1].comb.CIDE.vCIDE", Txt(n.Det[1].Prod.comb.CIDE.vCIDE), "0"},
      {"Det[1].ICMS.CST", Txt(n.Det[1].Imposto.ICMS.CST), Txt(TdfeCSTIcms::cst00)},
      {"Det[1].PIS.CST", Txt(n.Det[1].Imposto.PIS.CST), Txt(TdfeCstPis::pis01)},
      {"Det[2].cProd (no prod)", n.Det[2].Prod.cProd, ""},
      {"Det[2].vTotTrib", Txt(n.Det[2].Imposto.vTotTrib), "1"},
  });
}

// Here fat and dup are direct children of infNFe, without the cobr element around them. The reader
// looks for them inside cobr, so neither is taken, and this raises no error.
TEST_F(NFeReaderTest, DuplicatesNeedTheBillingGroup) {
  const TNFe &n =
      LoadText(Document(kIdentity400, "<fat><nFat>1</nFat></fat><dup><nDup>001</nDup></dup>"));
  EXPECT_EQ(n.Cobr.Dup.Count(), 0);
  EXPECT_EQ(n.Cobr.Fat.nFat, "");
}

// Both reads go to one TNFe, because the rule is about what a second SetXMLString does to the
// result of the first.
TEST_F(NFeReaderTest, ReadingAgainRebuildsListsAndKeepsAbsentGroups) {
  TNFe nfe;
  nfe.SetXMLString(
      Document(kIdentity400, "<compra><xPed>P1</xPed></compra><autXML><CPF>1</CPF></autXML>"));
  // The second document repeats autXML with another CPF and leaves out compra, so one case shows a
  // list and the other a plain group.
  nfe.SetXMLString(Document(kIdentity400, "<autXML><CPF>2</CPF></autXML>"));
  // One entry, not two: the list is emptied before it is filled again.
  ASSERT_EQ(nfe.autXML.Count(), 1);
  EXPECT_EQ(nfe.autXML[0].CNPJCPF, "2");
  // P1 comes from the first document, as nothing in the second replaces it. A caller who wants no
  // values of an earlier document has to start with a new TNFe.
  EXPECT_EQ(nfe.compra.xPed, "P1");
}

// One row of the error table: a document that must be refused and the text of the error it must
// raise.
struct ReaderErrorCase {
  // Becomes part of the googletest name through the lambda at the end of the instantiation, so it
  // must be unique and made of letters, digits and underscores.
  const char *name;
  std::string xml;
  // Compared in full, punctuation and quoted value included, so a change in the reader's wording
  // has to be repeated here.
  const char *message;
};

// Needs no members: TestWithParam supplies GetParam, and the test creates its own TNFe.
class NFeReaderErrorTest : public ::testing::TestWithParam<ReaderErrorCase> {};

// Uses try and catch instead of EXPECT_THROW because the text of the error is what matters. The
// type is not checked beyond std::exception.
TEST_P(NFeReaderErrorTest, RaisesWithTheMessage) {
  TNFe nfe;
  try {
    nfe.SetXMLString(GetParam().xml);
    // Reached when SetXMLString accepts the document. FAIL records the failure and returns, so a
    // missing error cannot pass unnoticed.
    FAIL() << "no error raised";
  } catch (const std::exception &e) {
    // Both sides are C strings, so STREQ is needed to compare the characters; EXPECT_EQ would
    // compare the two pointers.
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

const std::string kIdentity310 =
    R"(Id="NFe31160511222333000181550010000000421000000424" versao="3.10")";

INSTANTIATE_TEST_SUITE_P(
    Cases, NFeReaderErrorTest,
    ::testing::Values(
        ReaderErrorCase{"NoId", Document(R"(versao="4.00")", ""), "Não encontrei o atributo: Id"},
        ReaderErrorCase{"EmptyId", Document(R"(Id="" versao="4.00")", ""),
                        "Não encontrei o atributo: Id"},
        // The key names the PDF file: an Id that holds no key is refused.
        ReaderErrorCase{"IdWithoutKey", Document(R"(Id="NFe" versao="4.00")", ""),
                        "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" "
                        "e 44 caracteres): \"NFe\"."},
        ReaderErrorCase{"IdThatIsAPath", Document(R"(Id="../../tmp/x" versao="4.00")", ""),
                        "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" "
                        "e 44 caracteres): \"../../tmp/x\"."},
        ReaderErrorCase{"IdThatIsAWord", Document(R"(Id="string" versao="4.00")", ""),
                        "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" "
                        "e 44 caracteres): \"string\"."},
        ReaderErrorCase{"KeyTooShort", Document(R"(Id="NFe123" versao="4.00")", ""),
                        "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" "
                        "e 44 caracteres): \"NFe123\"."},
        ReaderErrorCase{
            "LetterOutsideTheCNPJ",
            Document(R"(Id="NFe3524011234567800019555001000001234100001234X" versao="4.00")", ""),
            "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" "
            "e 44 caracteres): \"NFe3524011234567800019555001000001234100001234X\"."},
        ReaderErrorCase{"NoVersion",
                        Document(R"(Id="NFe35240112345678000195550010000012341000012345")", ""),
                        "Não encontrei o atributo: versao"},
        ReaderErrorCase{
            "UnreadableVersion",
            Document(R"(Id="NFe35240112345678000195550010000012341000012345" versao="4.0a")", ""),
            "O atributo versao de infNFe não é um número: \"4.0a\"."},
        ReaderErrorCase{"DateThatDoesNotExist",
                        Document(kIdentity310, "<ide><dhEmi>2016-02-30T10:00:00</dhEmi></ide>"),
                        "Data inexistente"},
        ReaderErrorCase{"DateTimeWithoutTime",
                        Document(kIdentity310, "<ide><dhEmi>2016-02-10</dhEmi></ide>"),
                        "'' não é um número inteiro válido"},
        ReaderErrorCase{"LettersInADate",
                        Document(kIdentity400, "<cobr><dup><dVenc>2024-ab-01</dVenc></dup></cobr>"),
                        "'ab' não é um número inteiro válido"},
        ReaderErrorCase{"ItemNumberInOtherQuotes",
                        Document(kIdentity400, "<det nItem='1'><prod/></det><total/>"),
                        "'' não é um número inteiro válido"},
        ReaderErrorCase{"ItemNumberNotANumber",
                        Document(kIdentity400, R"(<det nItem="x1"><prod/></det><total/>)"),
                        "'x1' não é um número inteiro válido"},
        ReaderErrorCase{
            "RetentionCityNotANumber",
            Document(kIdentity400, "<transp><retTransp><cMunFG>35A</cMunFG></retTransp></transp>"),
            "'35A' não é um número inteiro válido"},
        ReaderErrorCase{
            "CaneDayNotANumber",
            Document(kIdentity400, R"(<cana><forDia dia="1o"><qtde>1</qtde></forDia></cana>)"),
            "'1o' não é um número inteiro válido"}),
    [](const ::testing::TestParamInfo<ReaderErrorCase> &param) { return param.param.name; });

// The document keeps what was read before the error.
TEST(NFeReaderPartialTest, KeepsWhatWasReadBeforeTheError) {
  // Declared outside the EXPECT_THROW so that the object is still there to be inspected after the
  // exception.
  TNFe nfe;
  // The groups ide and emit are complete, and the fault sits in the dVenc of a duplicate. Unlike
  // the table above, this checks the type of the error, EConvertError, and not its text.
  EXPECT_THROW(nfe.SetXMLString(Document(kIdentity400,
                                         "<ide><nNF>7</nNF></ide><emit><xNome>E</xNome></emit>"
                                         "<cobr><dup><dVenc>x</dVenc></dup></cobr>")),
               EConvertError);
  // Number and issuer were stored before the billing group was reached. Nothing is rolled back, so
  // after a failed read the object holds a mix of new and untouched fields and must not be taken
  // for a complete document.
  EXPECT_EQ(nfe.Ide.nNF, 7);
  EXPECT_EQ(nfe.Emit.xNome, "E");
  // The failing duplicate is counted too: its entry joins the list before its fields are read, so
  // the last entry can be half filled after an error.
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 1);
}

}  // namespace
}  // namespace lumidoc
