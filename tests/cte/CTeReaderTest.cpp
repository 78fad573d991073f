// The CT-e reader: every group of the layouts before 2.00, 2.00, 3.00 and 4.00 read from small
// fixtures and checked field by field, the version-dependent steps, the reader's failures and
// the edge cases of the layout.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CTeTestSupport.h"

namespace lumidoc {
namespace {

using namespace lumidoc::testing;

// Rows marked as not read or absent matter as much as the filled ones. forPag must still hold its
// initial fpPago, because a 3.00 document does not take it, and emit.CRT must keep
// crtSimplesNacional. A change that starts to read forPag in 3.00 shows up in that row.
TEST(CTeReaderTest, Layout300IdentificationComplementAndParties) {
  const auto c = ReadCTe(ReadFixture("cte300_proc.xml"));
  // These references point into the tree that c holds, so c has to stay alive until the last row
  // has been compared.
  const TIde &ide = c->ide;
  const TCompl &cp = c->Compl;
  // A failed ASSERT leaves the test before the table indexes pass[1], ObsCont[1] and ObsFisco[0].
  // With EXPECT, a short list would be read past its end while the table is being built.
  ASSERT_EQ(cp.fluxo.pass.Count(), 2);
  ASSERT_EQ(cp.ObsCont.Count(), 2);
  ASSERT_EQ(cp.ObsFisco.Count(), 1);
  // hIni and hFim hold only a time, as a fraction of a day, so their rows add 1 before When
  // formats them. 08:00 is 8/24 = 0.3333; plus 1 that is 1.3333, one day after the base day
  // 1899-12-30, hence 1899-12-31 08:00:00. An unset date shows as "0", as in the dhCont row. The
  // toma row joins CNPJCPF and xNome, so one comparison proves both empty: the toma3 element fills
  // toma03.Toma and must not be taken for the party group toma.
  ExpectFields({
      {"infCTe.Id", c->infCTe.Id, "CTe35240112345678000195570010000004561000004567"},
      {"infCTe.versao", Txt(c->infCTe.versao), "3"},
      {"infCTe.VersaoStr", c->infCTe.VersaoStr(), "versao=\"3.00\""},
      {"ide.cUF", Txt(ide.cUF), "35"},
      {"ide.cCT", Txt(ide.cCT), "456"},
      {"ide.CFOP", Txt(ide.CFOP), "5353"},
      {"ide.natOp", ide.natOp, "Prestação de serviço de transporte & frete"},
      {"ide.forPag (not read in 3.00)", Txt(ide.forPag), Txt(TcteFormaPagamento::fpPago)},
      {"ide.modelo", Txt(ide.modelo), "57"},
      {"ide.serie", Txt(ide.serie), "1"},
      {"ide.nCT", Txt(ide.nCT), "456"},
      {"ide.dhEmi", When(ide.dhEmi), "2024-01-15 10:20:30"},
      {"ide.tpImp", Txt(ide.tpImp), Txt(TdfeTipoImpressao::tiRetrato)},
      {"ide.tpEmis", Txt(ide.tpEmis), Txt(TdfeTipoEmissao::teNormal)},
      {"ide.cDV", Txt(ide.cDV), "7"},
      {"ide.tpAmb", Txt(ide.tpAmb), Txt(TdfeTipoAmbiente::taHomologacao)},
      {"ide.tpCTe", Txt(ide.tpCTe), Txt(TcteTipoCTe::tcNormal)},
      {"ide.procEmi", Txt(ide.procEmi), Txt(TdfeProcessoEmissao::peAplicativoContribuinte)},
      {"ide.verProc", ide.verProc, "Transp 3.1"},
      {"ide.indGlobalizado", Txt(ide.indGlobalizado), Txt(TIndicador::tiSim)},
      {"ide.cMunEnv", Txt(ide.cMunEnv), "3550308"},
      {"ide.xMunEnv", ide.xMunEnv, "São Paulo"},
      {"ide.UFEnv", ide.UFEnv, "SP"},
      {"ide.modal", Txt(ide.modal), Txt(TcteModal::mdRodoviario)},
      {"ide.tpServ", Txt(ide.tpServ), Txt(TcteTipoServico::tsNormal)},
      {"ide.cMunIni", Txt(ide.cMunIni), "3550308"},
      {"ide.UFIni", ide.UFIni, "SP"},
      {"ide.cMunFim", Txt(ide.cMunFim), "3304557"},
      {"ide.xMunFim", ide.xMunFim, "Rio de Janeiro"},
      {"ide.UFFim", ide.UFFim, "RJ"},
      {"ide.retira", Txt(ide.retira), Txt(TcteRetira::rtNao)},
      {"ide.xDetRetira", ide.xDetRetira, "Retira no depósito"},
      {"ide.indIEToma", Txt(ide.indIEToma), Txt(TdfeindIEDest::inContribuinte)},
      {"ide.toma03.Toma (toma3)", Txt(ide.toma03.Toma), Txt(TcteTomador::tmDestinatario)},
      {"ide.toma4.CNPJCPF", ide.toma4.CNPJCPF, ""},
      {"ide.dhCont", When(ide.dhCont), "0"},
      {"Compl.xCaracAd", cp.xCaracAd, "Entrega rápida"},
      {"Compl.xCaracSer", cp.xCaracSer, "Normal"},
      {"Compl.xEmi", cp.xEmi, "Maria"},
      {"Compl.fluxo.xOrig", cp.fluxo.xOrig, "SAO"},
      {"Compl.fluxo.pass[0]", cp.fluxo.pass[0].xPass, "CPQ"},
      {"Compl.fluxo.pass[1]", cp.fluxo.pass[1].xPass, "SJC"},
      {"Compl.fluxo.xDest", cp.fluxo.xDest, "RIO"},
      {"Compl.fluxo.xRota", cp.fluxo.xRota, "R1"},
      {"Entrega.TipoData", Txt(cp.Entrega.TipoData), Txt(TcteTipoDataPeriodo::tdNaData)},
      {"Entrega.comData.tpPer", Txt(cp.Entrega.comData.tpPer), Txt(TcteTipoDataPeriodo::tdAteData)},
      {"Entrega.comData.dProg", When(cp.Entrega.comData.dProg), "2024-01-20 00:00:00"},
      {"Entrega.TipoHora", Txt(cp.Entrega.TipoHora), Txt(TcteTipoHorarioIntervalo::thNoIntervalo)},
      {"Entrega.noInter.tpHor", Txt(cp.Entrega.noInter.tpHor),
       Txt(TcteTipoHorarioIntervalo::thNoIntervalo)},
      {"Entrega.noInter.hIni", When(1 + cp.Entrega.noInter.hIni), "1899-12-31 08:00:00"},
      {"Entrega.noInter.hFim", When(1 + cp.Entrega.noInter.hFim), "1899-12-31 17:30:00"},
      {"Compl.origCalc", cp.origCalc, "São Paulo"},
      {"Compl.destCalc", cp.destCalc, "Rio de Janeiro"},
      {"Compl.xObs", cp.xObs, "Observação geral"},
      {"ObsCont[0].xCampo", cp.ObsCont[0].xCampo, "Pedido"},
      {"ObsCont[0].xTexto", cp.ObsCont[0].xTexto, "PED-1"},
      {"ObsCont[1].xCampo", cp.ObsCont[1].xCampo, "Rota"},
      {"ObsCont[1].xTexto", cp.ObsCont[1].xTexto, "Via Dutra"},
      {"ObsFisco[0].xCampo", cp.ObsFisco[0].xCampo, "Regime"},
      {"ObsFisco[0].xTexto", cp.ObsFisco[0].xTexto, "Especial"},
      {"emit.CNPJ", c->emit.CNPJ, "12345678000195"},
      {"emit.IE", c->emit.IE, "111222333444"},
      {"emit.IEST", c->emit.IEST, "555"},
      {"emit.xNome", c->emit.xNome, "Transportes Ação Ltda"},
      {"emit.xFant", c->emit.xFant, "Ação"},
      {"emit.CRT (absent)", Txt(c->emit.CRT), Txt(TdfeCRT::crtSimplesNacional)},
      {"enderEmit.xLgr", c->emit.enderEmit.xLgr, "Rua das Flores"},
      {"enderEmit.nro", c->emit.enderEmit.nro, "100"},
      {"enderEmit.xCpl", c->emit.enderEmit.xCpl, "Galpão 2"},
      {"enderEmit.xBairro", c->emit.enderEmit.xBairro, "Centro"},
      {"enderEmit.cMun", Txt(c->emit.enderEmit.cMun), "3550308"},
      {"enderEmit.xMun", c->emit.enderEmit.xMun, "São Paulo"},
      {"enderEmit.CEP", Txt(c->emit.enderEmit.CEP), "1001000"},
      {"enderEmit.UF", c->emit.enderEmit.UF, "SP"},
      {"enderEmit.fone", c->emit.enderEmit.fone, "1133334444"},
      {"toma (the toma3 element, no party)", c->toma.CNPJCPF + c->toma.xNome, ""},
      {"rem.CNPJCPF", c->rem.CNPJCPF, "11222333000181"},
      {"rem.IE", c->rem.IE, "123456789"},
      {"rem.xNome", c->rem.xNome, "Indústria Remetente SA"},
      {"rem.xFant", c->rem.xFant, "Remetente"},
      {"rem.fone", c->rem.fone, "1144445555"},
      {"rem.email", c->rem.email, "rem@example.com"},
      {"enderReme.xLgr", c->rem.enderReme.xLgr, "Av. Industrial"},
      {"enderReme.nro", c->rem.enderReme.nro, "2000"},
      {"enderReme.xCpl", c->rem.enderReme.xCpl, ""},
      {"enderReme.xBairro", c->rem.enderReme.xBairro, "Distrito"},
      {"enderReme.cMun", Txt(c->rem.enderReme.cMun), "3509502"},
      {"enderReme.xMun", c->rem.enderReme.xMun, "Campinas"},
      {"enderReme.CEP", Txt(c->rem.enderReme.CEP), "13000000"},
      {"enderReme.UF", c->rem.enderReme.UF, "SP"},
      {"enderReme.cPais", Txt(c->rem.enderReme.cPais), "1058"},
      {"enderReme.xPais", c->rem.enderReme.xPais, "BRASIL"},
      {"exped.CNPJCPF (CPF)", c->exped.CNPJCPF, "12345678909"},
      {"exped.IE", c->exped.IE, "ISENTO"},
      {"exped.xNome", c->exped.xNome, "Expedidor Pessoa"},
      {"exped.fone", c->exped.fone, "1155556666"},
      {"exped.email", c->exped.email, "exp@example.com"},
      {"enderExped.xMun", c->exped.enderExped.xMun, "São Paulo"},
      {"receb.CNPJCPF", c->receb.CNPJCPF, "22333444000155"},
      {"receb.xNome", c->receb.xNome, "Recebedor Ltda"},
      {"enderReceb.xBairro", c->receb.enderReceb.xBairro, "Porto"},
      {"dest.CNPJCPF", c->dest.CNPJCPF, "33444555000166"},
      {"dest.IE", c->dest.IE, "77788"},
      {"dest.xNome", c->dest.xNome, "Destinatário Comércio"},
      {"dest.fone", c->dest.fone, "2122223333"},
      {"dest.ISUF", c->dest.ISUF, "12345"},
      {"dest.email", c->dest.email, "dest@example.com"},
      {"enderDest.nro", c->dest.enderDest.nro, "S/N"},
      {"enderDest.xCpl", c->dest.enderDest.xCpl, "Loja 1"},
      {"enderDest.CEP", Txt(c->dest.enderDest.CEP), "20000000"},
      {"enderDest.xPais", c->dest.enderDest.xPais, "Brasil"},
  });
}

// The same fixture is read again, here for the part from the values to the protocol. The hard part
// is the nesting: a document holds transport units, these hold cargo units, and both kinds hold
// seals and a qtdRat under the same element names, so each value has to end up at its own level.
TEST(CTeReaderTest, Layout300ValuesTaxesNormalInformationAndProtocol) {
  const auto c = ReadCTe(ReadFixture("cte300_proc.xml"));
  const TInfCTeNorm &n = c->infCTeNorm;
  // The counts are asserted from the outside in, since each step indexes the list that the step
  // before has checked. A new row that indexes a list needs its own ASSERT here.
  ASSERT_EQ(c->vPrest.Comp.Count(), 2);
  ASSERT_EQ(n.infCarga.infQ.Count(), 2);
  ASSERT_EQ(n.infDoc.infNFe.Count(), 2);
  ASSERT_EQ(n.infDoc.infNFe[0].infUnidTransp.Count(), 1);
  // The alias may be taken only after the ASSERT above has shown that infUnidTransp has an item 0.
  const TinfUnidTranspCollectionItem &ut = n.infDoc.infNFe[0].infUnidTransp[0];
  ASSERT_EQ(ut.lacUnidTransp.Count(), 2);
  ASSERT_EQ(ut.infUnidCarga.Count(), 2);
  ASSERT_EQ(ut.infUnidCarga[0].lacUnidCarga.Count(), 1);
  // The second document carries a cargo unit directly, without a transport unit around it, so both
  // places where infUnidCarga may stand are covered by one fixture.
  ASSERT_EQ(n.infDoc.infNFe[1].infUnidCarga.Count(), 1);
  ASSERT_EQ(n.docAnt.emiDocAnt.Count(), 1);
  ASSERT_EQ(n.docAnt.emiDocAnt[0].idDocAnt.Count(), 1);
  // idAnt reaches through two lists, emiDocAnt and idDocAnt, which is why both counts are asserted
  // first.
  const TIdDocAntCollectionItem &idAnt = n.docAnt.emiDocAnt[0].idDocAnt[0];
  ASSERT_EQ(idAnt.idDocAntPap.Count(), 1);
  ASSERT_EQ(idAnt.idDocAntEle.Count(), 1);
  ASSERT_EQ(n.rodo.occ.Count(), 1);
  ASSERT_EQ(n.cobr.dup.Count(), 2);
  ASSERT_EQ(c->autXML.Count(), 2);
  EXPECT_EQ(n.infDoc.infNF.Count(), 0);
  // The two cargo units of the first document lie inside its transport unit. They must not be
  // counted as the document's own as well, which a search for infUnidCarga at any depth would do.
  EXPECT_EQ(n.infDoc.infNFe[0].infUnidCarga.Count(), 0);
  // ICMS has one member for each situation group, and SituTrib tells which of them is filled. Here
  // that is ICMS20, so the other members have nothing to check.
  const TCST20 &icms = c->imp.ICMS.ICMS20;
  // The transport unit's own qtdRat stands after its cargo units in the fixture. Their values are
  // 0.5 and 0.25 and its own is 1.5, so a reader that took the first qtdRat inside the unit would
  // give 0.5. The previous electronic document goes to chCTe in 3.00 and leaves chave empty; the
  // 2.00 test expects chave to be filled instead. procCTe.Versao stays empty although the rest of
  // the protocol is read, so code that needs the layout version must take it from infCTe.versao.
  ExpectFields({
      {"vPrest.vTPrest", Txt(c->vPrest.vTPrest), "1234.56"},
      {"vPrest.vRec", Txt(c->vPrest.vRec), "1200"},
      {"Comp[0].xNome", c->vPrest.Comp[0].xNome, "Frete peso"},
      {"Comp[1].xNome", c->vPrest.Comp[1].xNome, "Pedágio"},
      {"Comp[1].vComp", Txt(c->vPrest.Comp[1].vComp), "234.56"},
      {"ICMS.SituTrib", Txt(c->imp.ICMS.SituTrib), Txt(TdfeCSTIcms::cst20)},
      {"ICMS20.CST", Txt(icms.CST), Txt(TdfeCSTIcms::cst20)},
      {"ICMS20.pRedBC", Txt(icms.pRedBC), "10"},
      {"ICMS20.vBC", Txt(icms.vBC), "1111.1"},
      {"ICMS20.pICMS", Txt(icms.pICMS), "12"},
      {"ICMS20.vICMS", Txt(icms.vICMS), "133.33"},
      {"imp.vTotTrib", Txt(c->imp.vTotTrib), "150.25"},
      {"imp.infAdFisco", c->imp.infAdFisco, "Redução de base"},
      {"ICMSUFFim.vBCUFFim", Txt(c->imp.ICMSUFFim.vBCUFFim), "1234.56"},
      {"ICMSUFFim.pFCPUFFim", Txt(c->imp.ICMSUFFim.pFCPUFFim), "2"},
      {"ICMSUFFim.pICMSUFFim", Txt(c->imp.ICMSUFFim.pICMSUFFim), "18"},
      {"ICMSUFFim.pICMSInter", Txt(c->imp.ICMSUFFim.pICMSInter), "12"},
      {"ICMSUFFim.pICMSInterPart", Txt(c->imp.ICMSUFFim.pICMSInterPart), "100"},
      {"ICMSUFFim.vFCPUFFim", Txt(c->imp.ICMSUFFim.vFCPUFFim), "24.69"},
      {"ICMSUFFim.vICMSUFFim", Txt(c->imp.ICMSUFFim.vICMSUFFim), "74.07"},
      {"ICMSUFFim.vICMSUFIni", Txt(c->imp.ICMSUFFim.vICMSUFIni), "0"},
      {"infCarga.vCarga", Txt(n.infCarga.vCarga), "50000"},
      {"infCarga.proPred", n.infCarga.proPred, "Peças automotivas"},
      {"infCarga.xOutCat", n.infCarga.xOutCat, "Frágil"},
      {"infCarga.vCargaAverb", Txt(n.infCarga.vCargaAverb), "48000"},
      {"infQ[0].cUnid", Txt(n.infCarga.infQ[0].cUnid), Txt(TUnidMed::uKG)},
      {"infQ[0].tpMed", n.infCarga.infQ[0].tpMed, "PESO BRUTO"},
      {"infQ[0].qCarga", Txt(n.infCarga.infQ[0].qCarga), "1500.1234"},
      {"infQ[1].cUnid", Txt(n.infCarga.infQ[1].cUnid), Txt(TUnidMed::uUNIDADE)},
      {"infNFe[0].chave", n.infDoc.infNFe[0].chave, "35240111222333000181550010000001231000001234"},
      {"infNFe[0].PIN", n.infDoc.infNFe[0].PIN, "9876"},
      {"infNFe[0].dPrev", When(n.infDoc.infNFe[0].dPrev), "2024-01-19 00:00:00"},
      {"unidTransp.tpUnidTransp", Txt(ut.tpUnidTransp), Txt(TdfeUnidTransp::utRodoReboque)},
      {"unidTransp.idUnidTransp", ut.idUnidTransp, "ABC1D23"},
      {"unidTransp.lacUnidTransp[1]", ut.lacUnidTransp[1].nLacre, "L2"},
      {"unidTransp.qtdRat (own, after the cargo units)", Txt(ut.qtdRat), "1.5"},
      {"unidCarga[0].tpUnidCarga", Txt(ut.infUnidCarga[0].tpUnidCarga), Txt(TdfeUnidCarga::ucULD)},
      {"unidCarga[0].idUnidCarga", ut.infUnidCarga[0].idUnidCarga, "CONT1"},
      {"unidCarga[0].lacUnidCarga[0]", ut.infUnidCarga[0].lacUnidCarga[0].nLacre, "C1"},
      {"unidCarga[0].qtdRat", Txt(ut.infUnidCarga[0].qtdRat), "0.5"},
      {"unidCarga[1].qtdRat", Txt(ut.infUnidCarga[1].qtdRat), "0.25"},
      {"infNFe[1] cargo unit", n.infDoc.infNFe[1].infUnidCarga[0].idUnidCarga, "ULD9"},
      {"infNFe[1] cargo qtdRat", Txt(n.infDoc.infNFe[1].infUnidCarga[0].qtdRat), "3"},
      {"emiDocAnt.CNPJCPF", n.docAnt.emiDocAnt[0].CNPJCPF, "44555666000177"},
      {"emiDocAnt.IE", n.docAnt.emiDocAnt[0].IE, "12"},
      {"emiDocAnt.UF", n.docAnt.emiDocAnt[0].UF, "MG"},
      {"emiDocAnt.xNome", n.docAnt.emiDocAnt[0].xNome, "Transportadora Anterior"},
      {"idDocAntPap.tpDoc", Txt(idAnt.idDocAntPap[0].tpDoc),
       Txt(TcteTipoDocumentoAnterior::daATRE)},
      {"idDocAntPap.serie", idAnt.idDocAntPap[0].serie, "1"},
      {"idDocAntPap.subser", idAnt.idDocAntPap[0].subser, "2"},
      {"idDocAntPap.nDoc", idAnt.idDocAntPap[0].nDoc, "321"},
      {"idDocAntPap.dEmi", When(idAnt.idDocAntPap[0].dEmi), "2024-01-10 00:00:00"},
      {"idDocAntEle.chCTe", idAnt.idDocAntEle[0].chCTe,
       "31240144555666000177570010000000011000000015"},
      {"idDocAntEle.chave (3.00 fills chCTe)", idAnt.idDocAntEle[0].chave, ""},
      {"rodo.RNTRC", n.rodo.RNTRC, "12345678"},
      {"occ.serie", n.rodo.occ[0].serie, "A"},
      {"occ.nOcc", Txt(n.rodo.occ[0].nOcc), "77"},
      {"occ.dEmi", When(n.rodo.occ[0].dEmi), "2024-01-14 00:00:00"},
      {"occ.emiOcc.CNPJ", n.rodo.occ[0].emiOcc.CNPJ, "55666777000188"},
      {"occ.emiOcc.cInt", n.rodo.occ[0].emiOcc.cInt, "X1"},
      {"occ.emiOcc.IE", n.rodo.occ[0].emiOcc.IE, "999"},
      {"occ.emiOcc.UF", n.rodo.occ[0].emiOcc.UF, "SP"},
      {"occ.emiOcc.fone", n.rodo.occ[0].emiOcc.fone, "1199990000"},
      {"cobr.fat.nFat", n.cobr.fat.nFat, "FAT-1"},
      {"cobr.fat.vOrig", Txt(n.cobr.fat.vOrig), "1234.56"},
      {"cobr.fat.vDesc", Txt(n.cobr.fat.vDesc), "34.56"},
      {"cobr.fat.vLiq", Txt(n.cobr.fat.vLiq), "1200"},
      {"dup[1].nDup", n.cobr.dup[1].nDup, "002"},
      {"dup[1].dVenc", When(n.cobr.dup[1].dVenc), "2024-03-15 00:00:00"},
      {"dup[1].vDup", Txt(n.cobr.dup[1].vDup), "600"},
      {"infGlobalizado.xObs", n.infGlobalizado.xObs, "Globalizado do mês"},
      {"autXML[0]", c->autXML[0].CNPJCPF, "66777888000199"},
      {"autXML[1]", c->autXML[1].CNPJCPF, "98765432100"},
      {"infRespTec.CNPJ", c->infRespTec.CNPJ, "77888999000100"},
      {"infRespTec.xContato", c->infRespTec.xContato, "Suporte"},
      {"infRespTec.email", c->infRespTec.email, "suporte@example.com"},
      {"infRespTec.fone", c->infRespTec.fone, "1130303030"},
      {"infRespTec.idCSRT", Txt(c->infRespTec.idCSRT), "1"},
      {"infRespTec.hashCSRT", c->infRespTec.hashCSRT, "aGFzaA=="},
      {"signature.URI", c->signature.URI, "#CTe35240112345678000195570010000004561000004567"},
      {"signature.DigestValue", c->signature.DigestValue, "ZGlnZXN0"},
      {"signature.SignatureValue", c->signature.SignatureValue, "c2lnbmF0dXJl"},
      {"signature.X509Certificate", c->signature.X509Certificate, "Y2VydA=="},
      {"procCTe.tpAmb", Txt(c->procCTe.tpAmb), Txt(TdfeTipoAmbiente::taHomologacao)},
      {"procCTe.verAplic", c->procCTe.verAplic, "SP-CTe-2024"},
      {"procCTe.chCTe", c->procCTe.chCTe, "35240112345678000195570010000004561000004567"},
      {"procCTe.dhRecbto", When(c->procCTe.dhRecbto), "2024-01-15 10:21:00"},
      {"procCTe.nProt", c->procCTe.nProt, "135240000001234"},
      {"procCTe.digVal", c->procCTe.digVal, "ZGlnZXN0"},
      {"procCTe.cStat", Txt(c->procCTe.cStat), "100"},
      {"procCTe.xMotivo", c->procCTe.xMotivo, "Autorizado o uso do CT-e"},
      {"procCTe.Versao (not read)", c->procCTe.Versao, ""},
  });
}

// Keys and CNPJs may hold letters in this layout, so neither may pass through a step that keeps
// digits only. The Id shows how the two are tied: after CTe and the six digits 352607 come the 14
// characters 1ABC234501DE35, the same text that the emit.CNPJ row expects. Dropping the letters
// would shorten the key and break that match.
TEST(CTeReaderTest, Layout400AddsItsGroupsAndKeepsLettersOfKeysAndCNPJ) {
  const auto c = ReadCTe(ReadFixture("cte400_proc.xml"));
  // The new groups are optional, and the left side of && is tested first because the right side
  // looks inside it. Swapping the two would dereference a group that may not be there.
  ASSERT_TRUE(c->imp.IBSCBS && c->imp.IBSCBS->gIBSCBS);
  ASSERT_TRUE(c->ide.gCompraGov && c->imp.vTotDFe);
  ASSERT_TRUE(c->ide.gPagAntecipado);
  // The size is checked in an ASSERT because the table reads both keys by index, and chCTePagAnt
  // can be reached only after the group has been found present.
  ASSERT_EQ(c->ide.gPagAntecipado->chCTePagAnt.size(), 2u);
  // The two dereferences rely on the ASSERT on IBSCBS and gIBSCBS above, so this line must stay
  // below it.
  const reforma::TgIBSCBS &g = *c->imp.IBSCBS->gIBSCBS;
  // The fixture spreads the optional parts over the state, municipal and federal groups: gDif in
  // gIBSUF, gRed in gIBSMun and gDevTrib in gCBS. If a part were read from the neighbouring group,
  // one of these tests or the one on gIBSMun.gDif would fail.
  ASSERT_TRUE(g.gIBSUF.gDif && g.gIBSMun.gRed && g.gCBS.gDevTrib && g.gTribRegular);
  // A group that is absent has to stay unset and not become a group full of zeros, since other
  // code can tell the two apart only by this test.
  EXPECT_FALSE(g.gIBSMun.gDif);
  EXPECT_FALSE(g.gTribCompraGov);
  const TCST90 &icms = c->imp.ICMS.ICMS90;
  // toma4 also sets toma03.Toma, so code that asks who pays can look at toma03.Toma for both forms
  // of the element. Two signatures are present, the document's and the one inside infPAA, and each
  // SignatureValue must stay with its owner. The pIBSMun row expects 0 in a group that was read,
  // which is not the same as an absent group. The xLgr row holds a euro sign, which Latin-1 lacks,
  // so a detour through that character set would lose it. The QR code text is CDATA and keeps its
  // plain ampersand.
  ExpectFields({
      {"infCTe.Id", c->infCTe.Id, "CTe3526071ABC234501DE35570010000000891000000898"},
      {"infCTe.versao", Txt(c->infCTe.versao), "4"},
      {"ide.tpImp", Txt(c->ide.tpImp), Txt(TdfeTipoImpressao::tiPaisagem)},
      {"ide.indGlobalizado (absent)", Txt(c->ide.indGlobalizado), Txt(TIndicador::tiNao)},
      {"ide.indIEToma", Txt(c->ide.indIEToma), Txt(TdfeindIEDest::inNaoContribuinte)},
      {"ide.toma4.toma", Txt(c->ide.toma4.toma), Txt(TcteTomador::tmOutros)},
      {"ide.toma03.Toma (copied from toma4)", Txt(c->ide.toma03.Toma), Txt(TcteTomador::tmOutros)},
      {"ide.toma4.CNPJCPF", c->ide.toma4.CNPJCPF, "1ABC2DEF000134"},
      {"ide.toma4.IE", c->ide.toma4.IE, "ISENTO"},
      {"ide.toma4.xNome", c->ide.toma4.xNome, "Tomador Outro Ltda"},
      {"ide.toma4.xFant", c->ide.toma4.xFant, "Outro"},
      {"ide.toma4.fone", c->ide.toma4.fone, "4130301010"},
      {"ide.toma4.email", c->ide.toma4.email, "toma@example.com"},
      {"toma4.enderToma.xLgr", c->ide.toma4.enderToma.xLgr, "Rua T"},
      {"toma4.enderToma.CEP", Txt(c->ide.toma4.enderToma.CEP), "80000000"},
      {"toma4.enderToma.cPais", Txt(c->ide.toma4.enderToma.cPais), "1058"},
      {"ide.gCompraGov.tpEnteGov", c->ide.gCompraGov->tpEnteGov, "1"},
      {"ide.gCompraGov.pRedutor", Txt(c->ide.gCompraGov->pRedutor), "10.5"},
      {"ide.gCompraGov.tpOperGov", c->ide.gCompraGov->tpOperGov, "2"},
      {"ide.tpPagAnt", c->ide.tpPagAnt, "2"},
      {"gPagAntecipado.chCTePagAnt[0]", c->ide.gPagAntecipado->chCTePagAnt[0],
       "35240112345678000195570010000000771000000774"},
      {"gPagAntecipado.chCTePagAnt[1] (letters kept)", c->ide.gPagAntecipado->chCTePagAnt[1],
       "3526071ABC234501DE35570010000000781000000785"},
      {"emit.ISUFEmit", c->emit.ISUFEmit, "123456789"},
      {"emit.CNPJ", c->emit.CNPJ, "1ABC234501DE35"},
      {"emit.xNome", c->emit.xNome, "Logística Ômega S.A."},
      {"emit.enderEmit.xLgr (outside Latin-1)", c->emit.enderEmit.xLgr, "Rodovia €uro"},
      {"emit.CRT", Txt(c->emit.CRT), Txt(TdfeCRT::crtMEI)},
      {"ICMS.SituTrib", Txt(c->imp.ICMS.SituTrib), Txt(TdfeCSTIcms::cst90)},
      {"ICMS90.CST", Txt(icms.CST), Txt(TdfeCSTIcms::cst90)},
      {"ICMS90.pRedBC", Txt(icms.pRedBC), "5"},
      {"ICMS90.vBC", Txt(icms.vBC), "475"},
      {"ICMS90.pICMS", Txt(icms.pICMS), "12"},
      {"ICMS90.vICMS", Txt(icms.vICMS), "57"},
      {"ICMS90.vCred", Txt(icms.vCred), "1.5"},
      {"ICMS90.vICMSDeson", Txt(icms.vICMSDeson), "3"},
      {"ICMS90.cBenef", icms.cBenef, "SP123456"},
      {"imp.vTotTrib", Txt(c->imp.vTotTrib), "60"},
      {"imp.vTotDFe", Txt(*c->imp.vTotDFe), "505"},
      {"IBSCBS.CST", c->imp.IBSCBS->CST, "000"},
      {"IBSCBS.cClassTrib", c->imp.IBSCBS->cClassTrib, "000001"},
      {"gIBSCBS.vBC", Txt(g.vBC), "500"},
      {"gIBSUF.pIBSUF", Txt(g.gIBSUF.pIBSUF), "0.1"},
      {"gIBSUF.gDif.pDif", Txt(g.gIBSUF.gDif->pDif), "5"},
      {"gIBSUF.gDif.vDif", Txt(g.gIBSUF.gDif->vDif), "0.03"},
      {"gIBSUF.vIBSUF", Txt(g.gIBSUF.vIBSUF), "0.5"},
      {"gIBSMun.pIBSMun", Txt(g.gIBSMun.pIBSMun), "0"},
      {"gIBSMun.gRed.pRedAliq", Txt(g.gIBSMun.gRed->pRedAliq), "60"},
      {"gIBSMun.gRed.pAliqEfet", Txt(g.gIBSMun.gRed->pAliqEfet), "0.04"},
      {"gIBSCBS.vIBS", Txt(g.vIBS), "0.5"},
      {"gCBS.pCBS", Txt(g.gCBS.pCBS), "0.9"},
      {"gCBS.gDevTrib.vDevTrib", Txt(g.gCBS.gDevTrib->vDevTrib), "0.1"},
      {"gCBS.vCBS", Txt(g.gCBS.vCBS), "4.5"},
      {"gTribRegular.CSTReg", g.gTribRegular->CSTReg, "000"},
      {"gTribRegular.cClassTribReg", g.gTribRegular->cClassTribReg, "000001"},
      {"gTribRegular.pAliqEfetRegIBSUF", Txt(g.gTribRegular->pAliqEfetRegIBSUF), "0.1"},
      {"gTribRegular.vTribRegIBSUF", Txt(g.gTribRegular->vTribRegIBSUF), "0.5"},
      {"gTribRegular.pAliqEfetRegCBS", Txt(g.gTribRegular->pAliqEfetRegCBS), "0.9"},
      {"gTribRegular.vTribRegCBS", Txt(g.gTribRegular->vTribRegCBS), "4.5"},
      {"infNFe[0].chave", c->infCTeNorm.infDoc.infNFe[0].chave,
       "3526071ABC234501DE35550010000001231123456787"},
      {"rodo.RNTRC", c->infCTeNorm.rodo.RNTRC, "87654321"},
      {"infCTeSupl.qrCodCTe (CDATA)", c->infCTeSupl.qrCodCTe,
       "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe="
       "3526071ABC234501DE35570010000000891000000898&tpAmb=1"},
      {"infPAA.CNPJPAA", c->infPAA.CNPJPAA, "99888777000166"},
      {"PAASignature.SignatureValue", c->infPAA.PAASignature.SignatureValue, "cGFh"},
      {"RSAKeyValue.Modulus", c->infPAA.PAASignature.RSAKeyValue.Modulus, "bW9k"},
      {"RSAKeyValue.Exponent", c->infPAA.PAASignature.RSAKeyValue.Exponent, "AQAB"},
      {"signature.SignatureValue (not the provider's)", c->signature.SignatureValue, "czQ="},
      {"signature.DigestValue", c->signature.DigestValue, "ZDQ="},
      {"procCTe.chCTe", c->procCTe.chCTe, "3526071ABC234501DE35570010000000891000000898"},
      {"procCTe.cStat", Txt(c->procCTe.cStat), "100"},
  });
}

// The version decides which steps run, so this test looks both ways: at what 2.00 still reads,
// such as forPag, and at what it must leave alone, such as indGlobalizado and the toma party. The
// document is marked as a complement and yet its infCTeNorm is checked in full, which shows that
// tpCTe does not choose the groups to read.
TEST(CTeReaderTest, Layout200ReadsItsOwnStepsOnly) {
  const auto c = ReadCTe(ReadFixture("cte200.xml"));
  const TInfCTeNorm &n = c->infCTeNorm;
  // These five lists are indexed in the aliases or the table below, so a short one has to end the
  // test here.
  ASSERT_EQ(n.infDoc.infNF.Count(), 1);
  ASSERT_EQ(n.infDoc.infOutros.Count(), 1);
  ASSERT_EQ(n.docAnt.emiDocAnt.Count(), 1);
  ASSERT_EQ(n.seg.Count(), 1);
  // Three handling codes are expected. The one that the older table does not know still adds an
  // item, so the positions of the codes in the XML and in the list agree.
  ASSERT_EQ(n.aereo.natCarga.cinfManu.Count(), 3);
  const TInfNFCollectionItem &nf = n.infDoc.infNF[0];
  const TInfOutrosCollectionItem &o = n.infDoc.infOutros[0];
  // refNF sits three groups deep, in infCteSub.tomaICMS, and is a plain member without a count to
  // check. If the group were not read, its rows would show the initial values.
  const TRefNF &refNF = n.infCteSub.tomaICMS.refNF;
  // Document numbers differ in type: nDoc of infNF is text and keeps its zeros as 000123, while
  // refNF.nro and refNF.serie are compared through Txt. An unknown handling code is no error: "10"
  // is missing from the older table and gives imCEEAV. A single infCteComp element shows up twice,
  // as the member infCteComp and as the one item of infCteComps. The count of 0 for infNFe holds
  // the reader to the rule that documents under the sender belong to the layouts before 2.00.
  ExpectFields({
      {"ide.forPag", Txt(c->ide.forPag), Txt(TcteFormaPagamento::fpAPagar)},
      {"ide.indGlobalizado (not read before 3.00)", Txt(c->ide.indGlobalizado),
       Txt(TIndicador::tiNao)},
      {"ide.tpCTe", Txt(c->ide.tpCTe), Txt(TcteTipoCTe::tcComplemento)},
      {"ide.refCTe", c->ide.refCTe, "41130612345678000195570010000000111000000110"},
      {"ide.dhEmi", When(c->ide.dhEmi), "2013-06-05 14:15:16"},
      {"ide.modal", Txt(c->ide.modal), Txt(TcteModal::mdAereo)},
      {"ide.toma03.Toma (toma03)", Txt(c->ide.toma03.Toma), Txt(TcteTomador::tmRemetente)},
      {"emit.CRT", Txt(c->emit.CRT), Txt(TdfeCRT::crtRegimeNormal)},
      {"toma (not read before 3.00)", c->toma.CNPJCPF, ""},
      {"rem documents (not read from 2.00 on)", Txt(n.infDoc.infNFe.Count()), "0"},
      {"ICMS.SituTrib", Txt(c->imp.ICMS.SituTrib), Txt(TdfeCSTIcms::cst40)},
      {"ICMS45.CST", Txt(c->imp.ICMS.ICMS45.CST), Txt(TdfeCSTIcms::cst40)},
      {"infNF.nRoma", nf.nRoma, "R1"},
      {"infNF.nPed", nf.nPed, "P1"},
      {"infNF.modelo", Txt(nf.modelo), Txt(TcteModeloNF::moNFProdutor)},
      {"infNF.serie", nf.serie, "3"},
      {"infNF.nDoc", nf.nDoc, "000123"},
      {"infNF.dEmi", When(nf.dEmi), "2013-06-01 00:00:00"},
      {"infNF.vBC", Txt(nf.vBC), "1"},
      {"infNF.vICMS", Txt(nf.vICMS), "2"},
      {"infNF.vBCST", Txt(nf.vBCST), "3"},
      {"infNF.vST", Txt(nf.vST), "4"},
      {"infNF.vProd", Txt(nf.vProd), "5"},
      {"infNF.vNF", Txt(nf.vNF), "6"},
      {"infNF.nCFOP", Txt(nf.nCFOP), "5102"},
      {"infNF.nPeso", Txt(nf.nPeso), "7.125"},
      {"infNF.PIN", nf.PIN, "PIN1"},
      {"infNF.dPrev", When(nf.dPrev), "2013-06-10 00:00:00"},
      {"infOutros.tpDoc", Txt(o.tpDoc), Txt(TcteTipoDocumento::tdOutros)},
      {"infOutros.descOutros", o.descOutros, "Declaração"},
      {"infOutros.nDoc", o.nDoc, "D1"},
      {"infOutros.dEmi", When(o.dEmi), "2013-06-02 00:00:00"},
      {"infOutros.vDocFisc", Txt(o.vDocFisc), "9.99"},
      {"infOutros.dPrev", When(o.dPrev), "2013-06-11 00:00:00"},
      {"emiDocAnt.CNPJCPF (CPF)", n.docAnt.emiDocAnt[0].CNPJCPF, "12345678909"},
      {"idDocAntEle.chave (before 3.00)", n.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle[0].chave,
       "41130612345678000195570010000000101000000100"},
      {"seg.respSeg", Txt(n.seg[0].respSeg), Txt(TcteRspSeg::rsEmitenteCTe)},
      {"seg.xSeg", n.seg[0].xSeg, "Seguradora"},
      {"seg.nApol", n.seg[0].nApol, "AP1"},
      {"seg.nAver", n.seg[0].nAver, "AV1"},
      {"seg.vCarga", Txt(n.seg[0].vCarga), "900"},
      {"aereo.nMinu", Txt(n.aereo.nMinu), "123456789"},
      {"aereo.nOCA", n.aereo.nOCA, "OCA1"},
      {"aereo.dPrevAereo", When(n.aereo.dPrevAereo), "2013-06-07 00:00:00"},
      {"aereo.xLAgEmi", n.aereo.xLAgEmi, "Agente"},
      {"aereo.IdT", n.aereo.IdT, "IDT1"},
      {"tarifa.CL", n.aereo.tarifa.CL, "G"},
      {"tarifa.cTar", n.aereo.tarifa.cTar, "T1"},
      {"tarifa.vTar", Txt(n.aereo.tarifa.vTar), "45.5"},
      {"natCarga.xDime", n.aereo.natCarga.xDime, "10X20X30"},
      {"natCarga.cIMP", n.aereo.natCarga.cIMP, "IMP"},
      {"cinfManu[0] (older table)", Txt(n.aereo.natCarga.cinfManu[0].nInfManu),
       Txt(TpInfManu::imAPCDEA)},
      {"cinfManu[1] (\"10\" is not in the older table)", Txt(n.aereo.natCarga.cinfManu[1].nInfManu),
       Txt(TpInfManu::imCEEAV)},
      {"cinfManu[2]", Txt(n.aereo.natCarga.cinfManu[2].nInfManu), Txt(TpInfManu::imOUTRO)},
      {"infCteSub.chCte", n.infCteSub.chCte, "41130612345678000195570010000000091000000090"},
      {"infCteSub.refCteAnu (3.00 only)", n.infCteSub.refCteAnu, ""},
      {"infCteSub.indAlteraToma (absent)", Txt(n.infCteSub.indAlteraToma), Txt(TIndicador::tiNao)},
      {"refNF.CNPJCPF", refNF.CNPJCPF, "11222333000181"},
      {"refNF.modelo", refNF.modelo, "01"},
      {"refNF.serie", Txt(refNF.serie), "1"},
      {"refNF.subserie", Txt(refNF.subserie), "2"},
      {"refNF.nro", Txt(refNF.nro), "345"},
      {"refNF.valor", Txt(refNF.valor), "80"},
      {"refNF.dEmi", When(refNF.dEmi), "2013-05-30 00:00:00"},
      {"infCteComp.chave (before 3.00)", c->infCteComp.chave,
       "41130612345678000195570010000000081000000080"},
      {"infCteComps", Txt(c->infCteComps.Count()), "1"},
      {"procCTe.nProt (bare CTe)", c->procCTe.nProt, ""},
  });
}

// Before 2.00 the documents stand under rem, but the reader puts them in infCTeNorm.infDoc, the
// place the later layouts use, so other code needs to look in one place only. This is also the
// only fixture read here that checks the vehicles, seals, drivers and toll vouchers of the rodo
// group.
TEST(CTeReaderTest, LayoutBefore200ReadsTheDocumentsOfTheSenderAndTheRoadVehicles) {
  const auto c = ReadCTe(ReadFixture("cte104.xml"));
  const TInfCTeNorm &n = c->infCTeNorm;
  // All three document kinds are asserted, because the delivery date copied from rodo has to reach
  // an item of each kind.
  ASSERT_EQ(n.infDoc.infNF.Count(), 1);
  ASSERT_EQ(n.infDoc.infNFe.Count(), 2);
  ASSERT_EQ(n.infDoc.infOutros.Count(), 1);
  ASSERT_EQ(n.rodo.valePed.Count(), 1);
  // The two vehicles differ on purpose: the first has an owner group and the second has none, so
  // an owner carried over from one item to the next would be noticed in the veic[1].Prop row.
  ASSERT_EQ(n.rodo.veic.Count(), 2);
  ASSERT_EQ(n.rodo.lacRodo.Count(), 1);
  ASSERT_EQ(n.rodo.moto.Count(), 1);
  ASSERT_EQ(n.peri.Count(), 1);
  ASSERT_EQ(n.veicNovos.Count(), 1);
  // The first vehicle is the one with an owner, and both levels have fields of the same name, such
  // as UF and tpProp. The rows below compare v.UF with SP and v.Prop.UF with MG.
  const TVeicCollectionItem &v = n.rodo.veic[0];
  // The delivery date stands once, in rodo, and is copied to the documents: infNF[0], infNFe[1]
  // and infOutros[0] all expect 2010-01-08. The documents come from rem and the date from rodo, so
  // the copy can be made only when both have been read, and changing that order would leave dPrev
  // unset. tpProp exists on the vehicle and on its owner with different types, TcteTipoPropriedade
  // and TcteProp, and neither value may replace the other.
  ExpectFields({
      {"infCTe.versao", Txt(c->infCTe.versao), "1.04"},
      {"infCTe.VersaoStr", c->infCTe.VersaoStr(), "versao=\"1.04\""},
      {"ide.forPag", Txt(c->ide.forPag), Txt(TcteFormaPagamento::fpOutros)},
      {"ide.cMunEnv", Txt(c->ide.cMunEnv), "3550308"},
      {"ide.toma03.Toma", Txt(c->ide.toma03.Toma), Txt(TcteTomador::tmRemetente)},
      {"ICMS.SituTrib", Txt(c->imp.ICMS.SituTrib), Txt(TdfeCSTIcms::cst00)},
      {"ICMS00.vICMS", Txt(c->imp.ICMS.ICMS00.vICMS), "1.2"},
      {"rem.infNF.nRoma", n.infDoc.infNF[0].nRoma, "R9"},
      {"rem.infNF.modelo", Txt(n.infDoc.infNF[0].modelo), Txt(TcteModeloNF::moNF011AAvulsa)},
      {"rem.infNF.nDoc", n.infDoc.infNF[0].nDoc, "55"},
      {"rem.infNF.nPeso", Txt(n.infDoc.infNF[0].nPeso), "1.5"},
      {"rem.infNF.dPrev (copied from rodo)", When(n.infDoc.infNF[0].dPrev), "2010-01-08 00:00:00"},
      {"rem.infNFe[0].chave", n.infDoc.infNFe[0].chave,
       "35100111222333000181550010000000011000000019"},
      {"rem.infNFe[0].PIN", n.infDoc.infNFe[0].PIN, "P"},
      {"rem.infNFe[1].dPrev (copied)", When(n.infDoc.infNFe[1].dPrev), "2010-01-08 00:00:00"},
      {"rem.infOutros.tpDoc", Txt(n.infDoc.infOutros[0].tpDoc),
       Txt(TcteTipoDocumento::tdDeclaracao)},
      {"rem.infOutros.vDocFisc", Txt(n.infDoc.infOutros[0].vDocFisc), "3"},
      {"rem.infOutros.dPrev (copied)", When(n.infDoc.infOutros[0].dPrev), "2010-01-08 00:00:00"},
      {"rodo.RNTRC", n.rodo.RNTRC, "00000001"},
      {"rodo.dPrev", When(n.rodo.dPrev), "2010-01-08 00:00:00"},
      {"rodo.lota", Txt(n.rodo.lota), Txt(TcteLotacao::ltSim)},
      {"rodo.CIOT", n.rodo.CIOT, "123456789012"},
      {"valePed.CNPJForn", n.rodo.valePed[0].CNPJForn, "44555666000177"},
      {"valePed.nCompra", n.rodo.valePed[0].nCompra, "C1"},
      {"valePed.CNPJPg", n.rodo.valePed[0].CNPJPg, "11222333000181"},
      {"valePed.vValePed", Txt(n.rodo.valePed[0].vValePed), "12.34"},
      {"veic.cInt", v.cInt, "V1"},
      {"veic.RENAVAM", v.RENAVAM, "123456789"},
      {"veic.placa", v.placa, "ABC1234"},
      {"veic.tara", Txt(v.tara), "5000"},
      {"veic.capKG", Txt(v.capKG), "10000"},
      {"veic.capM3", Txt(v.capM3), "40"},
      {"veic.tpProp (its own, not the owner's)", Txt(v.tpProp),
       Txt(TcteTipoPropriedade::tpTerceiro)},
      {"veic.tpVeic", Txt(v.tpVeic), Txt(TcteTipoVeiculo::tvTracao)},
      {"veic.tpRod", Txt(v.tpRod), Txt(TcteTipoRodado::trCavaloMecanico)},
      {"veic.tpCar", Txt(v.tpCar), Txt(TcteTipoCarroceria::tcFechada)},
      {"veic.UF", v.UF, "SP"},
      {"veic.Prop.CNPJCPF", v.Prop.CNPJCPF, "12345678909"},
      {"veic.Prop.RNTRC", v.Prop.RNTRC, "00000002"},
      {"veic.Prop.xNome", v.Prop.xNome, "Dono do Caminhão"},
      {"veic.Prop.IE", v.Prop.IE, "ISENTO"},
      {"veic.Prop.UF", v.Prop.UF, "MG"},
      {"veic.Prop.tpProp", Txt(v.Prop.tpProp), Txt(TcteProp::tpTACIndependente)},
      {"veic[1].placa", n.rodo.veic[1].placa, "XYZ9876"},
      {"veic[1].tpVeic", Txt(n.rodo.veic[1].tpVeic), Txt(TcteTipoVeiculo::tvReboque)},
      {"veic[1].Prop (absent)", n.rodo.veic[1].Prop.xNome, ""},
      {"lacRodo", n.rodo.lacRodo[0].nLacre, "LR1"},
      {"moto.xNome", n.rodo.moto[0].xNome, "José Motorista"},
      {"moto.CPF", n.rodo.moto[0].CPF, "98765432100"},
      {"peri.nONU", n.peri[0].nONU, "1203"},
      {"peri.xNomeAE", n.peri[0].xNomeAE, "GASOLINA"},
      {"peri.xClaRisco", n.peri[0].xClaRisco, "3"},
      {"peri.grEmb", n.peri[0].grEmb, "II"},
      {"peri.qTotProd", n.peri[0].qTotProd, "100 L"},
      {"peri.qVolTipo", n.peri[0].qVolTipo, "2 tambores"},
      {"peri.pontoFulgor", n.peri[0].pontoFulgor, "-43"},
      {"peri.qTotEmb", n.peri[0].qTotEmb, "2"},
      {"peri.uniAP", Txt(n.peri[0].uniAP), Txt(TpUniMed::umLitros)},
      {"veicNovos.chassi", n.veicNovos[0].chassi, "9BWZZZ377VT004251"},
      {"veicNovos.cCor", n.veicNovos[0].cCor, "01"},
      {"veicNovos.xCor", n.veicNovos[0].xCor, "Branco"},
      {"veicNovos.cMod", n.veicNovos[0].cMod, "M1"},
      {"veicNovos.vUnit", Txt(n.veicNovos[0].vUnit), "45000"},
      {"veicNovos.vFrete", Txt(n.veicNovos[0].vFrete), "300"},
  });
}

// ---- Modal groups -----------------------------------------------------------------------------

TEST(CTeReaderTest, WaterwayGroupWithContainersAndTheirDocuments) {
  const auto c = ReadCTe(BareCTe("3.00", R"(<infCTeNorm><infModal versaoModal="3.00"><aquav>
    <vPrest>100.50</vPrest><vAFRMM>25.00</vAFRMM><nBooking>BK1</nBooking><nCtrl>NC1</nCtrl>
    <xNavio>Navio Azul</xNavio><balsa><xBalsa>B1</xBalsa></balsa><balsa><xBalsa>B2</xBalsa></balsa>
    <nViag>V7</nViag><direc>s</direc><prtEmb>Santos</prtEmb><prtTrans>Rio</prtTrans>
    <prtDest>Manaus</prtDest><tpNav>1</tpNav><irin>IR1</irin>
    <detCont><nCont>CONT1</nCont><lacre><nLacre>S1</nLacre></lacre><Lacre><nLacre>S2</nLacre></Lacre>
      <infDoc><infNF><serie>3</serie><nDoc>44</nDoc><unidRat>1.25</unidRat></infNF>
      <infNFe><chave>35240111222333000181550010000001231000001234</chave><unidRat>2</unidRat></infNFe></infDoc>
    </detCont></aquav></infModal></infCTeNorm>)"));
  const TAquav &a = c->infCTeNorm.aquav;
  ASSERT_EQ(a.balsa.Count(), 2);
  ASSERT_EQ(a.detCont.Count(), 1);
  ASSERT_EQ(a.detCont[0].Lacre.Count(), 1);
  ASSERT_EQ(a.detCont[0].infDoc.infNF.Count(), 1);
  ASSERT_EQ(a.detCont[0].infDoc.infNFe.Count(), 1);
  // The container's infDoc is found by the search for infDoc inside infCTeNorm as well.
  ASSERT_EQ(c->infCTeNorm.infDoc.infNFe.Count(), 1);
  ExpectFields({
      {"aquav.vPrest", Txt(a.vPrest), "100.5"},
      {"aquav.vAFRMM", Txt(a.vAFRMM), "25"},
      {"aquav.nBooking", a.nBooking, "BK1"},
      {"aquav.nCtrl", a.nCtrl, "NC1"},
      {"aquav.xNavio", a.xNavio, "Navio Azul"},
      {"aquav.balsa[1]", a.balsa[1].xBalsa, "B2"},
      {"aquav.nViag", a.nViag, "V7"},
      {"aquav.direc (case ignored)", Txt(a.direc), Txt(TcteDirecao::drSul)},
      {"aquav.prtEmb", a.prtEmb, "Santos"},
      {"aquav.prtTrans", a.prtTrans, "Rio"},
      {"aquav.prtDest", a.prtDest, "Manaus"},
      {"aquav.tpNav", Txt(a.tpNav), Txt(TTipoNavegacao::tnCabotagem)},
      {"aquav.irin", a.irin, "IR1"},
      {"detCont.nCont", a.detCont[0].nCont, "CONT1"},
      {"detCont.Lacre[0] (group name is case-sensitive)", a.detCont[0].Lacre[0].nLacre, "S2"},
      {"detCont.infNF.serie", a.detCont[0].infDoc.infNF[0].serie, "3"},
      {"detCont.infNF.nDoc", a.detCont[0].infDoc.infNF[0].nDoc, "44"},
      {"detCont.infNF.unidRat", Txt(a.detCont[0].infDoc.infNF[0].unidRat), "1.25"},
      {"detCont.infNFe.chave", a.detCont[0].infDoc.infNFe[0].chave,
       "35240111222333000181550010000001231000001234"},
      {"detCont.infNFe.unidRat", Txt(a.detCont[0].infDoc.infNFe[0].unidRat), "2"},
      {"infDoc.infNFe[0].chave", c->infCTeNorm.infDoc.infNFe[0].chave,
       "35240111222333000181550010000001231000001234"},
  });
}

// Without any "Lacre", the seals written as the national schema has them ("lacre") are read.
TEST(CTeReaderTest, ContainerSealsInLowerCase) {
  // The text has no Lacre at all, unlike the waterway test above, where a single Lacre is enough
  // to hide the lacre group.
  const auto c = ReadCTe(BareCTe("4.00", R"(<infCTeNorm><infModal versaoModal="4.00"><aquav>
    <detCont><nCont>C1</nCont><lacre><nLacre>S1</nLacre></lacre><lacre><nLacre>S2</nLacre></lacre>
    </detCont></aquav></infModal></infCTeNorm>)"));
  const TAquav &a = c->infCTeNorm.aquav;
  ASSERT_EQ(a.detCont.Count(), 1);
  // Two items prove that the fallback goes through all repeated groups and does not stop at the
  // first.
  ASSERT_EQ(a.detCont[0].Lacre.Count(), 2);
  EXPECT_EQ(a.detCont[0].Lacre[1].nLacre, "S2");
}

// This is the counterpart of the waterway test. Here the document has an infDoc of its own,
// standing before the modal group, and the container has another. The search must settle on the
// first one and must not add the container's key to it.
TEST(CTeReaderTest, OwnDocumentsAndTheContainersDocumentsAreReadApart) {
  // The text places groups on both sides of infModal: infCarga and infDoc before it, cobr after
  // it, and infCteComp outside infCTeNorm. Reading the container's documents must not disturb the
  // search for what follows.
  const auto c = ReadCTe(BareCTe("3.00", R"(<infCTeNorm><infCarga><vCarga>1</vCarga></infCarga>
    <infDoc><infNFe><chave>PROPRIA1</chave></infNFe><infNFe><chave>PROPRIA2</chave></infNFe></infDoc>
    <infModal versaoModal="3.00"><aquav><detCont><nCont>C1</nCont><infDoc>
      <infNFe><chave>CONTEINER</chave><unidRat>1</unidRat></infNFe></infDoc></detCont></aquav></infModal>
    <cobr><fat><nFat>F1</nFat></fat></cobr></infCTeNorm><infCteComp><chCTe>COMP</chCTe></infCteComp>)"));
  const TInfCTeNorm &n = c->infCTeNorm;
  // The count is 2 and not 3: PROPRIA1 and PROPRIA2 belong to the document, and CONTEINER is found
  // only under detCont.
  ASSERT_EQ(n.infDoc.infNFe.Count(), 2);
  EXPECT_EQ(n.infDoc.infNFe[1].chave, "PROPRIA2");
  ASSERT_EQ(n.aquav.detCont.Count(), 1);
  ASSERT_EQ(n.aquav.detCont[0].infDoc.infNFe.Count(), 1);
  EXPECT_EQ(n.aquav.detCont[0].infDoc.infNFe[0].chave, "CONTEINER");
  EXPECT_EQ(Txt(n.infCarga.vCarga), "1");
  // cobr comes after the container's infDoc, so this value would be missing if the reader stayed
  // confined to the inner group once it had finished there.
  EXPECT_EQ(n.cobr.fat.nFat, "F1");
  // In the XML the key is named chCTe, but it is stored in the field chave, the same field that
  // the 2.00 test checks.
  EXPECT_EQ(c->infCteComp.chave, "COMP");
}

TEST(CTeReaderTest, RailPipelineAndMultimodalGroups) {
  const auto c = ReadCTe(BareCTe("3.00", R"(<infCTeNorm><infModal versaoModal="3.00">
    <ferrov><tpTraf>1</tpTraf><trafMut><respFat>2</respFat><ferrEmi>1</ferrEmi><vFrete>700.10</vFrete>
      <ferroEnv><CNPJ>11222333000181</CNPJ><cInt>F1</cInt><IE>5</IE><xNome>Ferrovia Sul</xNome>
        <enderFerro><xLgr>Estação</xLgr><nro>1</nro><xCpl>A</xCpl><xBairro>Centro</xBairro>
        <cMun>4106902</cMun><xMun>Curitiba</xMun><CEP>80010000</CEP><UF>PR</UF></enderFerro></ferroEnv>
      </trafMut><fluxo>FLX9</fluxo><idTrem>T55</idTrem>
      <detVag><nVag>123</nVag><cap>60.5</cap><tpVag>HFE</tpVag><pesoR>55.25</pesoR><pesoBC>50</pesoBC></detVag>
      <detVag><nVag>124</nVag></detVag></ferrov>
    <duto><vTar>1.234567</vTar><dIni>2024-02-01</dIni><dFim>2024-02-29</dFim></duto>
    <multimodal><COTM>COTM1</COTM><indNegociavel>1</indNegociavel>
      <seg><infSeg><xSeg>Seguros SA</xSeg><CNPJ>88999000000111</CNPJ></infSeg><nApol>AP9</nApol><nAver>AV9</nAver></seg>
    </multimodal></infModal></infCTeNorm>)"));
  const TInfCTeNorm &n = c->infCTeNorm;
  ASSERT_EQ(n.ferrov.ferroEnv.Count(), 1);
  ASSERT_EQ(n.ferrov.detVag.Count(), 2);
  // The multimodal insurance is found by the walk of seg inside infCTeNorm too.
  ASSERT_EQ(n.seg.Count(), 1);
  const TEnderFerro &e = n.ferrov.ferroEnv[0].enderFerro;
  ExpectFields({
      {"ferrov.tpTraf", Txt(n.ferrov.tpTraf), Txt(TcteTipoTrafego::ttMutuo)},
      {"trafMut.respFat", Txt(n.ferrov.trafMut.respFat), Txt(TcteTrafegoMutuo::tmDestino)},
      {"trafMut.ferrEmi", Txt(n.ferrov.trafMut.ferrEmi), Txt(TcteTrafegoMutuo::tmOrigem)},
      {"ferrov.fluxo", n.ferrov.fluxo, "FLX9"},
      {"ferrov.idTrem", n.ferrov.idTrem, "T55"},
      {"ferrov.vFrete", Txt(n.ferrov.vFrete), "700.1"},
      {"ferroEnv.CNPJ", n.ferrov.ferroEnv[0].CNPJ, "11222333000181"},
      {"ferroEnv.cInt", n.ferrov.ferroEnv[0].cInt, "F1"},
      {"ferroEnv.IE", n.ferrov.ferroEnv[0].IE, "5"},
      {"ferroEnv.xNome", n.ferrov.ferroEnv[0].xNome, "Ferrovia Sul"},
      {"enderFerro.xLgr", e.xLgr, "Estação"},
      {"enderFerro.xCpl", e.xCpl, "A"},
      {"enderFerro.cMun", Txt(e.cMun), "4106902"},
      {"enderFerro.CEP", Txt(e.CEP), "80010000"},
      {"enderFerro.UF", e.UF, "PR"},
      {"detVag[0].nVag", Txt(n.ferrov.detVag[0].nVag), "123"},
      {"detVag[0].cap", Txt(n.ferrov.detVag[0].cap), "60.5"},
      {"detVag[0].tpVag", n.ferrov.detVag[0].tpVag, "HFE"},
      {"detVag[0].pesoR", Txt(n.ferrov.detVag[0].pesoR), "55.25"},
      {"detVag[0].pesoBC", Txt(n.ferrov.detVag[0].pesoBC), "50"},
      {"detVag[1].nVag", Txt(n.ferrov.detVag[1].nVag), "124"},
      {"duto.vTar (six decimals kept)", Txt(n.duto.vTar), "1.234567"},
      {"duto.dIni", When(n.duto.dIni), "2024-02-01 00:00:00"},
      {"duto.dFim", When(n.duto.dFim), "2024-02-29 00:00:00"},
      {"multimodal.COTM", n.multimodal.COTM, "COTM1"},
      {"multimodal.indNegociavel", Txt(n.multimodal.indNegociavel),
       Txt(TdfeindNegociavel::inNegociavel)},
      {"multimodal.xSeg (any depth)", n.multimodal.xSeg, "Seguros SA"},
      {"multimodal.CNPJ", n.multimodal.CNPJ, "88999000000111"},
      {"multimodal.nApol", n.multimodal.nApol, "AP9"},
      {"multimodal.nAver", n.multimodal.nAver, "AV9"},
      {"seg[0].respSeg (absent)", Txt(n.seg[0].respSeg), Txt(TcteRspSeg::rsRemetente)},
      {"seg[0].xSeg", n.seg[0].xSeg, "Seguros SA"},
      {"seg[0].nApol", n.seg[0].nApol, "AP9"},
      {"rodo (absent)", n.rodo.RNTRC, ""},
  });
}

// This variant has other element names at the root, CTeOS inside cteOSProc, and its own road
// group, rodoOS. The text puts the owner's TAF and UF before or in place of the vehicle's and the
// company's, so a search that ignores nesting would pick up the wrong ones.
TEST(CTeReaderTest, CTeOS400WithRoadPassengerServiceAndServiceGroups) {
  // The vehicle's UF is written after the prop group on purpose: the first UF inside veic is the
  // owner's MG, and the vehicle's SP comes later. The company's own TAF is left out, so the only
  // TAF in the text is the owner's.
  const std::string xml =
      R"(<cteOSProc versao="4.00"><CTeOS versao="4.00"><infCte versao="4.00" Id="CTe35260712345678000195670010000000051000000052">
    <ide><cUF>35</cUF><cCT>5</cCT><CFOP>5357</CFOP><natOp>Fretamento</natOp><mod>67</mod><serie>1</serie><nCT>5</nCT>
      <dhEmi>2026-07-01T07:00:00-03:00</dhEmi><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>2</cDV><tpAmb>2</tpAmb>
      <tpCTe>0</tpCTe><procEmi>0</procEmi><verProc>OS 4</verProc><modal>01</modal><tpServ>6</tpServ>
      <indIEToma>1</indIEToma><infPercurso><UFPer>MG</UFPer></infPercurso><infPercurso><UFPer>BA</UFPer></infPercurso></ide>
    <emit><CNPJ>12345678000195</CNPJ><xNome>Viação Turismo</xNome><CRT>3</CRT></emit>
    <toma><CNPJ>11222333000181</CNPJ><IE>1</IE><xNome>Escola Contratante</xNome><fone>11</fone>
      <enderToma><xLgr>Rua E</xLgr><nro>5</nro><xBairro>B</xBairro><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF></enderToma>
      <email>escola@example.com</email></toma>
    <vPrest><vTPrest>3000.00</vTPrest><vRec>3000.00</vRec></vPrest>
    <imp><ICMS><ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN></ICMS></imp>
    <infCTeNorm><infServico><xDescServ>Transporte de alunos</xDescServ><infQ><qCarga>40.0000</qCarga></infQ></infServico>
      <infDocRef><nDoc>10</nDoc><serie>1</serie><subserie>0</subserie><dEmi>2026-06-30</dEmi><vDoc>3000.00</vDoc></infDocRef>
      <seg><respSeg>4</respSeg><xSeg>Seg OS</xSeg><nApol>P1</nApol></seg>
      <infModal versaoModal="4.00"><rodoOS><NroRegEstadual>REG-EMPRESA</NroRegEstadual>
        <veic><placa>BUS1A23</placa><RENAVAM>99887766</RENAVAM>
          <prop><CNPJ>44555666000177</CNPJ><TAF>TAF-DONO</TAF><xNome>Locadora de Ônibus</xNome><IE>7</IE><UF>MG</UF><tpProp>2</tpProp></prop>
          <UF>SP</UF></veic>
        <infFretamento><tpFretamento>1</tpFretamento><dhViagem>2026-07-02T06:30:00-03:00</dhViagem></infFretamento>
      </rodoOS></infModal></infCTeNorm>
  </infCte></CTeOS><protCTe versao="4.00"><infProt><nProt>135260000000005</nProt><cStat>100</cStat></infProt></protCTe></cteOSProc>)";
  const auto c = ReadCTe(xml);
  // rodoOS is a plain member, so the reference is valid even if the group was not found; the rows
  // would then show empty text.
  const TRodoOS &r = c->infCTeNorm.rodoOS;
  // Both percurso items are needed because the table reads index 1, which shows that the repeated
  // element was followed beyond its first occurrence.
  ASSERT_EQ(c->ide.infPercurso.Count(), 2);
  ASSERT_EQ(c->infCTeNorm.infDocRef.Count(), 1);
  // The tax group holds CST 90, a code that ICMS90 and ICMSOutraUF use as well, yet SituTrib must
  // be cstICMSSN: for this group its name decides and not its CST. dhViagem is expected as 06:30
  // although the text adds -03:00, so the local time is kept and not converted. qCarga stands in
  // infQ but is stored directly on infServico. The row on rodo proves that the name rodoOS is not
  // accepted for rodo because of its first four letters.
  ExpectFields({
      {"ide.modelo", Txt(c->ide.modelo), "67"},
      {"ide.tpServ", Txt(c->ide.tpServ), Txt(TcteTipoServico::tsTranspPessoas)},
      {"ide.infPercurso[1]", c->ide.infPercurso[1].UFPer, "BA"},
      {"emit.CRT", Txt(c->emit.CRT), Txt(TdfeCRT::crtRegimeNormal)},
      {"toma.CNPJCPF", c->toma.CNPJCPF, "11222333000181"},
      {"toma.xNome", c->toma.xNome, "Escola Contratante"},
      {"toma.email", c->toma.email, "escola@example.com"},
      {"toma.enderToma.xMun", c->toma.enderToma.xMun, "São Paulo"},
      {"ICMS.SituTrib", Txt(c->imp.ICMS.SituTrib), Txt(TdfeCSTIcms::cstICMSSN)},
      {"ICMSSN.indSN", Txt(c->imp.ICMS.ICMSSN.indSN), "1"},
      {"infServico.xDescServ", c->infCTeNorm.infServico.xDescServ, "Transporte de alunos"},
      {"infServico.qCarga", Txt(c->infCTeNorm.infServico.qCarga), "40"},
      {"infDocRef.nDoc", c->infCTeNorm.infDocRef[0].nDoc, "10"},
      {"infDocRef.serie", c->infCTeNorm.infDocRef[0].serie, "1"},
      {"infDocRef.subserie", c->infCTeNorm.infDocRef[0].subserie, "0"},
      {"infDocRef.dEmi", When(c->infCTeNorm.infDocRef[0].dEmi), "2026-06-30 00:00:00"},
      {"infDocRef.vDoc", Txt(c->infCTeNorm.infDocRef[0].vDoc), "3000"},
      {"seg.respSeg", Txt(c->infCTeNorm.seg[0].respSeg), Txt(TcteRspSeg::rsEmitenteCTe)},
      {"rodo (rodoOS is not rodo)", c->infCTeNorm.rodo.RNTRC, ""},
      {"rodoOS.TAF (not the owner's)", r.TAF, ""},
      {"rodoOS.NroRegEstadual", r.NroRegEstadual, "REG-EMPRESA"},
      {"rodoOS.veic.placa", r.veic.placa, "BUS1A23"},
      {"rodoOS.veic.RENAVAM", r.veic.RENAVAM, "99887766"},
      {"rodoOS.veic.UF (not the owner's)", r.veic.UF, "SP"},
      {"veic.prop.CNPJCPF", r.veic.prop.CNPJCPF, "44555666000177"},
      {"veic.prop.TAF", r.veic.prop.TAF, "TAF-DONO"},
      {"veic.prop.xNome", r.veic.prop.xNome, "Locadora de Ônibus"},
      {"veic.prop.IE", r.veic.prop.IE, "7"},
      {"veic.prop.UF", r.veic.prop.UF, "MG"},
      {"veic.prop.tpProp", Txt(r.veic.prop.tpProp), Txt(TcteProp::tpOutros)},
      {"infFretamento.tpFretamento", Txt(r.infFretamento.tpFretamento),
       Txt(TtpFretamento::tfEventual)},
      {"infFretamento.dhViagem", When(r.infFretamento.dhViagem), "2026-07-02 06:30:00"},
      {"procCTe.nProt", c->procCTe.nProt, "135260000000005"},
  });
}

// Three kinds of document are read one after the other, each from its own text and into its own
// tree, so nothing from one can hide a missing value in the next.
TEST(CTeReaderTest, ComplementAnnulmentAndSubstitution) {
  const auto comp =
      ReadCTe(BareCTe("4.00", R"(<ide><tpCTe>1</tpCTe><cCT>1</cCT><CFOP>1</CFOP><mod>57</mod></ide>
    <infCteComp><chCTe>35240112345678000195570010000000011000000015</chCTe></infCteComp>
    <infCteComp><chCTe>3524011ABC45678000195570010000000021000000020</chCTe></infCteComp>)"));
  // A 4.00 document may complement several others. The list infCteComps gets all of them, while
  // the member infCteComp holds only the first, so code that handles the member alone misses the
  // second key.
  ASSERT_EQ(comp->infCteComps.Count(), 2);
  EXPECT_EQ(comp->infCteComp.chave, "35240112345678000195570010000000011000000015");
  // The second key has letters in it, and they must arrive unchanged as they do in the other keys
  // of this layout.
  EXPECT_EQ(comp->infCteComps[1].chave, "3524011ABC45678000195570010000000021000000020");

  // infCteAnu stands directly under infCte and not in infCTeNorm. Its key element is spelled
  // chCte, while the field is chCTe.
  const auto anu = ReadCTe(
      BareCTe("3.00", R"(<infCteAnu><chCte>35240112345678000195570010000000011000000015</chCte>
    <dEmi>2024-01-31</dEmi></infCteAnu>)"));
  EXPECT_EQ(anu->infCteAnu.chCTe, "35240112345678000195570010000000011000000015");
  EXPECT_EQ(When(anu->infCteAnu.dEmi), "2024-01-31 00:00:00");

  // infDocRef stands before infDoc and begins with the same letters, so a match on the prefix
  // alone would open the wrong group and lose K1. The vinculated services work the same way:
  // infCTeMultimodal is the group and chCTeMultimodal the key inside it.
  const auto sub = ReadCTe(BareCTe("3.00", R"(<infCTeNorm><infDocRef><nDoc>1</nDoc></infDocRef>
    <infDoc><infNFe><chave>K1</chave></infNFe></infDoc><infCteSub>
    <chCte>35240112345678000195570010000000011000000015</chCte><refCteAnu>ANU1</refCteAnu>
    <tomaICMS><refNFe>NFE1</refNFe><refCte>CTE1</refCte></tomaICMS><indAlteraToma>1</indAlteraToma>
    </infCteSub><infServVinc><infCTeMultimodal><chCTeMultimodal>M1</chCTeMultimodal></infCTeMultimodal>
    <infCTeMultimodal><chCTeMultimodal>M2</chCTeMultimodal></infCTeMultimodal></infServVinc>
    <refCTeCanc>CANC1</refCTeCanc></infCTeNorm>)"));
  const TInfCTeNorm &n = sub->infCTeNorm;
  ASSERT_EQ(n.infServVinc.infCTeMultimodal.Count(), 2);
  // refCTeCanc is the last element of infCTeNorm, after infDoc, infCteSub and infServVinc. Its row
  // shows that the reader is back at the level of infCTeNorm after working through those groups.
  // refCteAnu is filled here and stays empty in the 2.00 test, as it is read from 3.00 on.
  ExpectFields({
      {"infCteSub.chCte", n.infCteSub.chCte, "35240112345678000195570010000000011000000015"},
      {"infCteSub.refCteAnu", n.infCteSub.refCteAnu, "ANU1"},
      {"infCteSub.indAlteraToma", Txt(n.infCteSub.indAlteraToma), Txt(TIndicador::tiSim)},
      {"tomaICMS.refNFe", n.infCteSub.tomaICMS.refNFe, "NFE1"},
      {"tomaICMS.refCte", n.infCteSub.tomaICMS.refCte, "CTE1"},
      {"infCTeMultimodal[1]", n.infServVinc.infCTeMultimodal[1].chCTeMultimodal, "M2"},
      {"refCTeCanc (after the documents)", n.refCTeCanc, "CANC1"},
      {"infDoc.infNFe[0].chave", n.infDoc.infNFe[0].chave, "K1"},
      {"infDocRef[0].nDoc", n.infDocRef[0].nDoc, "1"},
  });
}

// ---- Edge cases ---------------------------------------------------------------------------------

TEST(CTeReaderTest, ProcessedAndBareDocumentGiveTheSameTreeButTheProtocol) {
  const std::string proc = ReadFixture("cte300_proc.xml");
  // The search text ends in a space so that it finds the opening tag with its attributes and not a
  // longer name that begins with CTe. The closing tag </CTe> has 6 characters, and adding them
  // makes the piece end after the tag instead of before it.
  const size_t from = proc.find("<CTe "), to = proc.find("</CTe>") + 6;
  const auto bare = ReadCTe(proc.substr(from, to - from));
  const auto processed = ReadCTe(proc);
  // Without a protCTe around it the protocol keeps its initial state, an empty nProt and a cStat
  // of 0. Code can use this to tell a bare document from a processed one.
  EXPECT_EQ(bare->procCTe.nProt, "");
  EXPECT_EQ(bare->procCTe.cStat, 0);
  EXPECT_EQ(processed->procCTe.cStat, 100);
  // c's const applies to the pointer and not to the tree behind it, so the protocol can be
  // replaced here. The checks that follow concern the rest of the tree.
  processed->procCTe = TProcCTe();
  EXPECT_EQ(bare->infCTe.Id, processed->infCTe.Id);
  EXPECT_EQ(bare->rem.xNome, processed->rem.xNome);
  EXPECT_EQ(bare->infCTeNorm.infDoc.infNFe.Count(), processed->infCTeNorm.infDoc.infNFe.Count());
  // The signature is part of the CTe element, so cutting away the outer element must not lose it.
  EXPECT_EQ(bare->signature.SignatureValue, processed->signature.SignatureValue);
}

// Three topics share this test: the indicator that depends on the version, the difference between
// a missing group and an empty one in the delivery data, and observations whose name is an
// attribute.
TEST(CTeReaderTest, GlobalIndicatorDeliveryAndObservations) {
  // The bodies all carry cCT, CFOP and mod, because reading an ide without a valid number in any
  // of them ends in a conversion error and the indicator would never be reached. The last case has
  // the value 1 but expects tiNao, since 2.00 does not read the element.
  struct Case {
    const char *name;
    const char *versao;
    const char *body;
    TIndicador expected;
  } cases[] = {
      {"1 in 3.00", "3.00",
       "<ide><cCT>1</cCT><CFOP>1</CFOP><mod>57</mod><indGlobalizado>1</indGlobalizado></ide>",
       TIndicador::tiSim},
      {"0 in 3.00", "3.00",
       "<ide><cCT>1</cCT><CFOP>1</CFOP><mod>57</mod><indGlobalizado>0</indGlobalizado></ide>",
       TIndicador::tiNao},
      {"empty in 3.00", "3.00",
       "<ide><cCT>1</cCT><CFOP>1</CFOP><mod>57</mod><indGlobalizado></indGlobalizado></ide>",
       TIndicador::tiNao},
      {"1 in 2.00", "2.00",
       "<ide><cCT>1</cCT><CFOP>1</CFOP><mod>57</mod><indGlobalizado>1</indGlobalizado></ide>",
       TIndicador::tiNao},
  };
  // The tree is a temporary that lives until the end of the full expression, which is long enough
  // for the comparison inside the macro.
  for (const Case &c : cases)
    EXPECT_EQ(ReadCTe(BareCTe(c.versao, c.body))->ide.indGlobalizado, c.expected) << c.name;

  // A compl without Entrega is not the same as no compl. In the first case the reader sets both
  // kinds to the NaoInformado values; in the second it does not touch them, and they keep the
  // initial tdSemData and thSemHorario. Code that tests for one of these values only will miss the
  // other.
  const auto noEntrega = ReadCTe(BareCTe("3.00", "<compl><xObs>x</xObs></compl>"));
  EXPECT_EQ(noEntrega->Compl.Entrega.TipoData, TcteTipoDataPeriodo::tdNaoInformado);
  EXPECT_EQ(noEntrega->Compl.Entrega.TipoHora, TcteTipoHorarioIntervalo::thNaoInformado);
  const auto noCompl = ReadCTe(BareCTe("3.00", "<emit><xNome>x</xNome></emit>"));
  EXPECT_EQ(noCompl->Compl.Entrega.TipoData, TcteTipoDataPeriodo::tdSemData);
  EXPECT_EQ(noCompl->Compl.Entrega.TipoHora, TcteTipoHorarioIntervalo::thSemHorario);

  // One attribute is quoted with apostrophes and holds an escaped ampersand, the other uses double
  // quotes. Both forms are valid XML, and the name must arrive unescaped: A &amp; B becomes A & B.
  const auto obs =
      ReadCTe(BareCTe("3.00", R"(<compl><ObsCont xCampo='A &amp; B'><xTexto>um</xTexto></ObsCont>
    <ObsCont xCampo="B"><xTexto>dois</xTexto></ObsCont></compl>)"));
  ASSERT_EQ(obs->Compl.ObsCont.Count(), 2);
  EXPECT_EQ(obs->Compl.ObsCont[0].xCampo, "A & B");
  EXPECT_EQ(obs->Compl.ObsCont[0].xTexto, "um");
  // The second item must have its own name and text, so the attribute has to be taken from the
  // item at hand and not from the first ObsCont in the group.
  EXPECT_EQ(obs->Compl.ObsCont[1].xCampo, "B");
  EXPECT_EQ(obs->Compl.ObsCont[1].xTexto, "dois");
}

// Each document here is as small as its rule allows, so a failure points to one rule and not to a
// whole layout.
TEST(CTeReaderTest, GroupsAndElementsThatAreNotTheirOwn) {
  // The pick-up place's name is not the sender's.
  const auto rem = ReadCTe(BareCTe(
      "3.00",
      R"(<rem><CNPJ>1</CNPJ><locColeta><CNPJ>2</CNPJ><xNome>Coleta</xNome></locColeta></rem>)"));
  // The sender has no xNome of its own. The only one in the text belongs to locColeta, and the
  // expected result is an empty name, not the nearest match.
  EXPECT_EQ(rem->rem.xNome, "");
  EXPECT_EQ(rem->rem.CNPJCPF, "1");
  EXPECT_EQ(rem->rem.locColeta.xNome, "Coleta");
  const auto dest = ReadCTe(
      BareCTe("3.00", R"(<dest><locEnt><CPF>3</CPF><xNome>Entrega</xNome></locEnt></dest>)"));
  EXPECT_EQ(dest->dest.xNome, "");
  // The recipient has neither a CNPJ nor a CPF, so the CPF 3 of the delivery place must stay in
  // locEnt. Falling back from CNPJ to CPF must not go down into the inner group.
  EXPECT_EQ(dest->dest.CNPJCPF, "");
  EXPECT_EQ(dest->dest.locEnt.CNPJCPF, "3");

  // A situation group whose CST is another is skipped.
  const auto icms = ReadCTe(
      BareCTe("3.00", R"(<imp><ICMS><ICMS00><CST>20</CST><vBC>1</vBC></ICMS00></ICMS></imp>)"));
  // cst00 is the initial value as well, so this line alone does not prove that the group was
  // skipped. The next one does: vBC is 1 in the text and must still be zero in the tree.
  EXPECT_EQ(icms->imp.ICMS.SituTrib, TdfeCSTIcms::cst00);
  EXPECT_EQ(icms->imp.ICMS.ICMS00.vBC, Currency());
  const auto outraUF = ReadCTe(BareCTe(
      "3.00",
      R"(<imp><ICMS><ICMSOutraUF><CST>90</CST><pRedBCOutraUF>1</pRedBCOutraUF><vBCOutraUF>2</vBCOutraUF><pICMSOutraUF>3</pICMSOutraUF><vICMSOutraUF>4</vICMSOutraUF></ICMSOutraUF></ICMS></imp>)"));
  // CST 90 also belongs to ICMS90. Here the name of the group decides, and the result has to be
  // cstICMSOutraUF.
  EXPECT_EQ(outraUF->imp.ICMS.SituTrib, TdfeCSTIcms::cstICMSOutraUF);
  EXPECT_EQ(Txt(outraUF->imp.ICMS.ICMSOutraUF.vICMSOutraUF), "4");
  const auto cst60 = ReadCTe(BareCTe(
      "4.00",
      R"(<imp><ICMS><ICMS60><CST>60</CST><vBCSTRet>1</vBCSTRet><vICMSSTRet>2</vICMSSTRet><pICMSSTRet>3</pICMSSTRet><vCred>4</vCred><vICMSDeson>5</vICMSDeson><cBenef>B60</cBenef></ICMS60></ICMS></imp>)"));
  // ICMS60 is read in 4.00 with its credit, relief and benefit elements. Two of the values are
  // checked, one from the withheld tax and the last one in the group.
  EXPECT_EQ(cst60->imp.ICMS.SituTrib, TdfeCSTIcms::cst60);
  EXPECT_EQ(Txt(cst60->imp.ICMS.ICMS60.pICMSSTRet), "3");
  EXPECT_EQ(cst60->imp.ICMS.ICMS60.cBenef, "B60");
  const auto cst51 = ReadCTe(BareCTe(
      "4.00",
      R"(<imp><ICMS><ICMS45><CST>51</CST><vICMSDeson>7.5</vICMSDeson></ICMS45></ICMS></imp>)"));
  // The group ICMS45 serves several codes: the 2.00 test finds 40 in it and this one 51. SituTrib
  // therefore has to come from the CST element and not from the group's name.
  EXPECT_EQ(cst51->imp.ICMS.SituTrib, TdfeCSTIcms::cst51);
  EXPECT_EQ(Txt(cst51->imp.ICMS.ICMS45.vICMSDeson), "7.5");

  // Cargo units with their own qtdRat and none of the transport unit's.
  const auto units = ReadCTe(BareCTe(
      "3.00",
      R"(<infCTeNorm><infDoc><infNF><mod>01</mod><infUnidTransp><tpUnidTransp>1</tpUnidTransp>
    <infUnidCarga><qtdRat>1</qtdRat></infUnidCarga><infUnidCarga><qtdRat>2</qtdRat></infUnidCarga>
    </infUnidTransp></infNF></infDoc></infCTeNorm>)"));
  ASSERT_EQ(units->infCTeNorm.infDoc.infNF[0].infUnidTransp.Count(), 1);
  // The transport unit has no qtdRat, so it must stay 0 and take neither the 1 nor the 2 of its
  // cargo units. Together with the 1.5 in the 3.00 test this covers both sides of the rule.
  EXPECT_EQ(units->infCTeNorm.infDoc.infNF[0].infUnidTransp[0].qtdRat, 0);
  EXPECT_EQ(units->infCTeNorm.infDoc.infNF[0].infUnidTransp[0].infUnidCarga[1].qtdRat, 2);

  // Two road groups: the first one is read.
  const auto twoRodo = ReadCTe(BareCTe(
      "3.00",
      R"(<infCTeNorm><rodo><RNTRC>A</RNTRC></rodo><rodo><RNTRC>B</RNTRC></rodo></infCTeNorm>)"));
  // rodo is a single member and not a list, so a repeated group has nowhere to go, and a later one
  // must not overwrite the first.
  EXPECT_EQ(twoRodo->infCTeNorm.rodo.RNTRC, "A");

  // The Id keeps its prefix, and must hold an access key: the key names the PDF.
  const auto id = ReadCTe(
      R"(<CTe><infCte Id="CTe35240112345678000195570010000000011000000015" versao="3.00"></infCte></CTe>)");
  // The field holds 47 characters, the prefix CTe and the 44 of the key, so code that needs the
  // bare key has to remove the first three.
  EXPECT_EQ(id->infCTe.Id, "CTe35240112345678000195570010000000011000000015");
}

// The enum's position equals the written code in all the cases below, so "06" must give 6.
// Inserting or reordering constants in TUnidMed shifts the later ones and makes this test fail.
TEST(CTeReaderTest, CargoUnitCodes) {
  struct Case {
    const char *cUnid;
    int ordinal;
  } cases[] = {{"00", 0}, {"03", 3}, {"05", 5}, {"06", 6}, {"10", 10}};
  for (const Case &c : cases) {
    // The first literal is wrapped in std::string because two character pointers cannot be joined
    // with +.
    const auto cte =
        ReadCTe(BareCTe("3.00", std::string("<infCTeNorm><infCarga><infQ><cUnid>") + c.cUnid +
                                    "</cUnid></infQ></infCarga></infCTeNorm>"));
    // An ASSERT guards the index in the next line and names the code, as the loop gives no other
    // hint of which case failed.
    ASSERT_EQ(cte->infCTeNorm.infCarga.infQ.Count(), 1) << c.cUnid;
    EXPECT_EQ(static_cast<int>(cte->infCTeNorm.infCarga.infQ[0].cUnid), c.ordinal) << c.cUnid;
  }
}

// ---- Failures -----------------------------------------------------------------------------------

TEST(CTeReaderTest, FailsAtThePointsOfTheLayoutAndKeepsWhatWasRead) {
  const std::string ide = "<ide><cUF>35</cUF><cCT>1</cCT><CFOP>5353</CFOP><mod>57</mod></ide>";
  struct Case {
    const char *name;
    std::string xml;
    std::string message;  // empty: a conversion error
  } cases[] = {
      {"no Id", R"(<CTe><infCte versao="3.00"></infCte></CTe>)", "Não encontrei o atributo: Id"},
      // The attribute is there: what it holds is said, as on the NF-e side.
      {"Id without a digit", R"(<CTe><infCte Id="CTe" versao="3.00"></infCte></CTe>)",
       "O atributo Id de infCte não contém uma chave de acesso válida (\"CTe\" e 44 caracteres): "
       "\"CTe\"."},
      {"Id that holds no key", R"(<CTe><infCte Id="XYZ123" versao="3.00"></infCte></CTe>)",
       "O atributo Id de infCte não contém uma chave de acesso válida (\"CTe\" e 44 caracteres): "
       "\"XYZ123\"."},
      {"no versao",
       R"(<CTe><infCte Id="CTe35240112345678000195570010000000011000000015"></infCte></CTe>)",
       "Não encontrei o atributo: versao"},
      {"versao not a number",
       R"(<CTe><infCte Id="CTe35240112345678000195570010000000011000000015" versao="string"></infCte></CTe>)",
       "O atributo versao de infCte não é um número: \"string\"."},
      {"cCT absent", BareCTe("3.00", "<ide><cUF>35</cUF><CFOP>1</CFOP><mod>57</mod></ide>"), ""},
      {"CFOP not a number",
       BareCTe("3.00", "<ide><cCT>1</cCT><CFOP>5.353</CFOP><mod>57</mod></ide>"), ""},
      {"mod empty", BareCTe("3.00", "<ide><cCT>1</cCT><CFOP>1</CFOP><mod></mod></ide>"), ""},
      {"cUnid empty",
       BareCTe("3.00",
               ide + "<infCTeNorm><infCarga><infQ><cUnid></cUnid></infQ></infCarga></infCTeNorm>"),
       ""},
      {"hProg not a time",
       BareCTe("3.00", ide + "<compl><Entrega><comHora><tpHor>1</tpHor><hProg>25:00:00</hProg></"
                             "comHora></Entrega></compl>"),
       ""},
      {"hIni empty",
       BareCTe("3.00", ide + "<compl><Entrega><noInter><hIni></hIni><hFim>10:00:00</hFim></"
                             "noInter></Entrega></compl>"),
       ""},
      {"hFim absent",
       BareCTe("3.00",
               ide + "<compl><Entrega><noInter><hIni>09:00:00</hIni></noInter></Entrega></compl>"),
       ""},
  };
  for (const Case &c : cases) {
    auto cte = std::make_unique<TCTe>();
    TCTeR reader(*cte);
    reader.Leitor().SetArquivo(c.xml);
    if (c.message.empty()) {
      EXPECT_THROW(reader.LerXml(), EConvertError) << c.name;
    } else {
      try {
        reader.LerXml();
        ADD_FAILURE() << c.name << ": no error";
      } catch (const EConvertError &) {
        ADD_FAILURE() << c.name << ": conversion error";
      } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.name;
      }
    }
  }
  // What was read before the error stays.
  auto cte = std::make_unique<TCTe>();
  TCTeR reader(*cte);
  reader.Leitor().SetArquivo(
      BareCTe("3.00", ide + "<compl><xObs>antes</xObs><Entrega><comHora><hProg>x</hProg></"
                            "comHora></Entrega></compl><emit><xNome>depois</xNome></emit>"));
  EXPECT_THROW(reader.LerXml(), EConvertError);
  EXPECT_EQ(cte->ide.modelo, 57);
  EXPECT_EQ(cte->Compl.xObs, "antes");
  EXPECT_EQ(cte->emit.xNome, "");
  // A missing versao leaves the Id filled and nothing else.
  auto noVersao = std::make_unique<TCTe>();
  TCTeR r2(*noVersao);
  r2.Leitor().SetArquivo(
      R"(<CTe><infCte Id="CTe35240112345678000195570010000000011000000015"><ide><cCT>1</cCT></ide></infCte></CTe>)");
  EXPECT_THROW(r2.LerXml(), std::runtime_error);
  EXPECT_EQ(noVersao->infCTe.Id, "CTe35240112345678000195570010000000011000000015");
  EXPECT_EQ(noVersao->ide.cCT, 0);
}

// Most numbers are read leniently, unlike cCT, CFOP and mod, which fail when they are unreadable.
// This strictness applies only where the ide group exists: this document has none, modelo stays 0
// and no error is raised.
TEST(CTeReaderTest, AbsentGroupsAndUnreadableNumbersKeepTheInitialValues) {
  const auto c = ReadCTe(BareCTe("3.00", R"(<vPrest><vTPrest>abc</vTPrest><vRec>1,5</vRec></vPrest>
    <infCTeNorm><rodo><occ><nOcc>x1y2</nOcc></occ></rodo></infCTeNorm>)"));
  EXPECT_EQ(c->vPrest.vTPrest, Currency());
  // A decimal comma is accepted, so 1,5 is read as 1.5, while text without a number, such as abc
  // above, gives zero instead of an error.
  EXPECT_EQ(Txt(c->vPrest.vRec), "1.5");
  EXPECT_EQ(c->infCTeNorm.rodo.occ[0].nOcc, 12);  // int reads the digits
  EXPECT_EQ(c->ide.modelo, 0);
  EXPECT_EQ(c->ide.indGlobalizado, TIndicador::tiNao);
  EXPECT_EQ(c->emit.CRT, TdfeCRT::crtSimplesNacional);
  EXPECT_EQ(c->infCteComps.Count(), 0);
  // The optional groups must remain unset when their elements are absent, and vTotDFe as well, so
  // that a missing total can be told apart from a total of 0.
  EXPECT_FALSE(c->imp.IBSCBS);
  EXPECT_FALSE(c->imp.vTotDFe);
  EXPECT_FALSE(c->ide.gCompraGov);
  EXPECT_FALSE(c->ide.gPagAntecipado);
  // tpPagAnt and ISUFEmit are plain strings and not optional, so for them absent and empty look
  // the same.
  EXPECT_EQ(c->ide.tpPagAnt, "");
  EXPECT_EQ(c->emit.ISUFEmit, "");
}

}  // namespace
}  // namespace lumidoc
