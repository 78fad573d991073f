// The CT-e Simplificado read into the CT-e model through the document list (the roots CTeSimp,
// cteSimpProc and cteProcSimp located by the one parse), field by field: the taker whose group
// holds an element of its own name, the cargo, the deliveries with their documents and IBS/CBS,
// the modal, billing, substitution and totals, in the layout of 2026.004 and the one before it;
// and the charge of fines and interest on an earlier CT-e in any CT-e.
#include <gtest/gtest.h>

#include <string>

#include "CTeTestSupport.h"
#include "LmdCTe.h"
#include "LmdCTeConhecimentos.h"
#include "LmdUtil.h"

namespace lumidoc {
namespace {

using namespace lumidoc::testing;

// The only document of the text, through the document list as every program path reads it.
const TCTe &Carregado(TLmdCTe &componente, const std::string &xml) {
  EXPECT_TRUE(componente.Conhecimentos().LoadFromString(xml));
  EXPECT_EQ(componente.Conhecimentos().Count(), 1);
  return componente.Conhecimentos()[0].CTe();
}

std::string Dia(TDateTime valor) { return FormatDateTimeBr(valor, "dd/mm/yyyy"); }

TEST(CTeSimplificadoTest, RoadDeliveriesInTheLayoutOf2026) {
  TLmdCTe componente;
  const TCTe &c = Carregado(componente, ReadFixture("ctesimp_rodo_proc.xml"));
  EXPECT_TRUE(EhSimplificado(c));
  EXPECT_EQ(c.ide.tpCTe, TcteTipoCTe::tcSimplificado);
  EXPECT_EQ(c.ide.modelo, 57);
  EXPECT_EQ(c.ide.nCT, 705);
  EXPECT_EQ(c.ide.tpServ, TcteTipoServico::tsRedespacho);
  EXPECT_EQ(c.ide.UFIni, "PR");
  EXPECT_EQ(c.ide.UFFim, "SC");
  EXPECT_EQ(c.ide.cMunIni, 0);  // only the deliveries have municipalities
  EXPECT_FALSE(c.ide.gMultaJuros.has_value());
  EXPECT_EQ(c.emit.xNome, "LOGISTICA PINHAIS DE TESTE");

  // The taker: its role from the inner "toma", its data whatever the role.
  EXPECT_EQ(c.ide.toma03.Toma, TcteTomador::tmOutros);
  EXPECT_EQ(c.ide.indIEToma, TdfeindIEDest::inNaoContribuinte);
  EXPECT_EQ(c.toma.CNPJCPF, "12345678909");
  EXPECT_EQ(c.toma.xNome, "MARIA TOMADORA DE TESTE");
  EXPECT_EQ(c.toma.ISUF, "123456789");
  EXPECT_EQ(c.toma.fone, "41999990000");
  EXPECT_EQ(c.toma.email, "maria@tomadora.test");
  EXPECT_EQ(c.toma.enderToma.xMun, "FLORIANOPOLIS");
  EXPECT_EQ(c.toma.enderToma.CEP, 88010000);
  EXPECT_EQ(c.toma.enderToma.xPais, "BRASIL");

  const TInfCarga &carga = c.infCTeNorm.infCarga;
  EXPECT_EQ(carga.vCarga, Currency::FromDouble(9870.40));
  EXPECT_EQ(carga.proPred, "PECAS AUTOMOTIVAS");
  ASSERT_EQ(carga.infQ.Count(), 3);
  EXPECT_EQ(carga.infQ[0].tpMed, "03");  // the code as written
  EXPECT_EQ(carga.infQ[0].qCarga, Currency::FromDouble(812.25));
  EXPECT_EQ(carga.infQ[1].cUnid, TUnidMed::uUNIDADE);

  ASSERT_EQ(c.det.Count(), 2);
  const TDetSimpCollectionItem &d1 = c.det[0];
  EXPECT_EQ(d1.nItem, 1);
  EXPECT_EQ(d1.cMunIni, 4106902);
  EXPECT_EQ(d1.xMunIni, "CURITIBA");
  EXPECT_EQ(d1.cMunFim, 4205407);
  EXPECT_EQ(d1.xMunFim, "FLORIANOPOLIS");
  EXPECT_EQ(d1.vPrest, Currency::FromDouble(310));
  EXPECT_EQ(d1.vRec, Currency::FromDouble(300));
  ASSERT_EQ(d1.Comp.Count(), 2);
  EXPECT_EQ(d1.Comp[1].xNome, "PEDAGIO");
  EXPECT_EQ(d1.Comp[1].vComp, Currency::FromDouble(30));
  ASSERT_EQ(d1.infNFe.Count(), 2);
  EXPECT_EQ(d1.infNFe[0].chave, "41261111111111000111550010000001011000001010");
  EXPECT_EQ(d1.infNFe[0].PIN, "1234");
  EXPECT_EQ(Dia(d1.infNFe[0].dPrev), "23/11/2026");
  ASSERT_EQ(d1.infNFe[0].infUnidCarga.Count(), 1);
  EXPECT_EQ(d1.infNFe[0].infUnidCarga[0].idUnidCarga, "PAL-01");
  EXPECT_EQ(d1.infNFe[1].chave, "41261111111111000111550010000001021000001026");
  EXPECT_TRUE(d1.infDocAnt.Empty());
  ASSERT_TRUE(d1.IBSCBS.has_value());
  EXPECT_EQ(d1.IBSCBS->cClassTrib, "000001");
  ASSERT_TRUE(d1.IBSCBS->gIBSCBS.has_value());
  EXPECT_EQ(d1.IBSCBS->gIBSCBS->gCBS.vCBS, Currency::FromDouble(2.79));
  ASSERT_TRUE(d1.vPrestLiq.has_value());
  EXPECT_EQ(*d1.vPrestLiq, Currency::FromDouble(306.90));

  const TDetSimpCollectionItem &d2 = c.det[1];
  EXPECT_EQ(d2.xMunFim, "BLUMENAU");
  EXPECT_TRUE(d2.Comp.Empty());
  EXPECT_TRUE(d2.infNFe.Empty());
  ASSERT_EQ(d2.infDocAnt.Count(), 2);
  EXPECT_EQ(d2.infDocAnt[0].chCTe, "41261122222222000122570010000003031000003034");
  EXPECT_EQ(d2.infDocAnt[0].tpPrest, "2");
  ASSERT_EQ(d2.infDocAnt[0].infNFeTranspParcial.Count(), 2);
  EXPECT_EQ(d2.infDocAnt[0].infNFeTranspParcial[1].chNFe,
            "41261133333333000133550010000004051000004051");
  EXPECT_EQ(d2.infDocAnt[1].tpPrest, "1");
  EXPECT_TRUE(d2.infDocAnt[1].infNFeTranspParcial.Empty());
  EXPECT_EQ(d2.IBSCBS->gIBSCBS->gIBSUF.vIBSUF, Currency::FromDouble(0.19));

  EXPECT_EQ(c.infCTeNorm.rodo.RNTRC, "87654321");
  EXPECT_EQ(c.infCTeNorm.cobr.fat.nFat, "F-705");
  EXPECT_EQ(c.infCTeNorm.cobr.fat.vLiq, Currency::FromDouble(490));
  ASSERT_EQ(c.infCTeNorm.cobr.dup.Count(), 1);
  EXPECT_EQ(Dia(c.infCTeNorm.cobr.dup[0].dVenc), "20/12/2026");
  EXPECT_EQ(c.imp.ICMS.ICMS00.vICMS, Currency::FromDouble(60));
  EXPECT_FALSE(c.imp.IBSCBS.has_value());  // per delivery in this layout
  EXPECT_EQ(c.vPrest.vTPrest, Currency::FromDouble(500));
  EXPECT_EQ(c.vPrest.vRec, Currency::FromDouble(490));
  EXPECT_TRUE(c.vPrest.Comp.Empty());  // the deliveries' components are not the document's
  ASSERT_TRUE(c.total.vTPrestLiq.has_value());
  EXPECT_EQ(*c.total.vTPrestLiq, Currency::FromDouble(495));
  ASSERT_TRUE(c.total.IBSCBSTot.has_value());
  EXPECT_EQ(c.total.IBSCBSTot->vBCIBSCBS, Currency::FromDouble(500));
  ASSERT_TRUE(c.total.IBSCBSTot->gIBS.has_value());
  EXPECT_EQ(c.total.IBSCBSTot->gIBS->gIBSUF.vIBSUF, Currency::FromDouble(0.50));
  EXPECT_EQ(c.total.IBSCBSTot->gIBS->vIBS, Currency::FromDouble(0.50));
  ASSERT_TRUE(c.total.IBSCBSTot->gCBS.has_value());
  EXPECT_EQ(c.total.IBSCBSTot->gCBS->vCBS, Currency::FromDouble(4.50));
  EXPECT_EQ(c.infCTeSupl.qrCodCTe,
            "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe="
            "41261198765432000110570030000007051000007052&tpAmb=2");
  EXPECT_EQ(c.procCTe.nProt, "141260000007051");
  EXPECT_EQ(c.procCTe.cStat, 100);
}

TEST(CTeSimplificadoTest, SubstitutionByAirInTheLayoutBefore2026UnderTheOldEnvelopeName) {
  TLmdCTe componente;
  const TCTe &c = Carregado(componente, ReadFixture("ctesimp_substituicao_aereo.xml"));
  EXPECT_EQ(c.ide.tpCTe, TcteTipoCTe::tcSubstSimplificado);
  EXPECT_TRUE(EhSimplificado(c));
  EXPECT_EQ(c.ide.modal, TcteModal::mdAereo);
  EXPECT_EQ(c.ide.toma03.Toma, TcteTomador::tmDestinatario);
  EXPECT_EQ(c.toma.CNPJCPF, "44555666000177");
  EXPECT_EQ(c.toma.enderToma.UF, "AM");
  EXPECT_EQ(c.infCTeNorm.infCteSub.chCte, "41261198765432000110570030000006991000006990");
  EXPECT_EQ(c.infCTeNorm.infCteSub.indAlteraToma, TIndicador::tiSim);
  EXPECT_EQ(c.infCTeNorm.aereo.nOCA, "12345678901");
  EXPECT_EQ(c.infCTeNorm.aereo.tarifa.vTar, Currency::FromDouble(640));
  EXPECT_EQ(Dia(c.infCTeNorm.aereo.dPrevAereo), "22/06/2026");
  ASSERT_EQ(c.det.Count(), 1);
  EXPECT_FALSE(c.det[0].IBSCBS.has_value());
  EXPECT_FALSE(c.det[0].vPrestLiq.has_value());
  ASSERT_EQ(c.det[0].infDocAnt.Count(), 1);
  // The document-level IBS/CBS and the document's total of this layout.
  ASSERT_TRUE(c.imp.IBSCBS.has_value());
  EXPECT_EQ(c.imp.IBSCBS->gIBSCBS->gCBS.vCBS, Currency::FromDouble(5.76));
  ASSERT_TRUE(c.imp.vTotDFe.has_value());
  EXPECT_EQ(*c.imp.vTotDFe, Currency::FromDouble(646.40));
  EXPECT_FALSE(c.total.IBSCBSTot.has_value());
  EXPECT_FALSE(c.total.vTPrestLiq.has_value());
  EXPECT_EQ(c.imp.ICMS.SituTrib, TdfeCSTIcms::cst40);
}

// A bare CTeSimp, its taker group and deliveries as given.
std::string Simplificado(const std::string &tpCTe, const std::string &corpo) {
  return "<CTeSimp xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" "
         "Id=\"CTe41261198765432000110570030000007071000007073\"><ide><cCT>7</cCT><CFOP>5353</"
         "CFOP><mod>57</mod>"
         "<nCT>707</nCT>"
         "<tpCTe>" +
         tpCTe + "</tpCTe></ide>" + corpo + "</infCte></CTeSimp>";
}

TEST(CTeSimplificadoTest, EdgesOfTheLayout) {
  struct Caso {
    const char *nome;
    std::string xml;
    TcteTipoCTe tipo;
    TcteTomador papel;
    std::string tomador;
    int entregas;
  } casos[] = {
      // The root says Simplificado: a type outside its table reads as its first member.
      {"tipo_fora_da_tabela",
       Simplificado("string", "<det nItem=\"1\"><vPrest>1.00</vPrest></det>"),
       TcteTipoCTe::tcSimplificado, TcteTomador::tmRemetente, "", 1},
      // Hand-written order: the role after the party's data.
      {"papel_depois_dos_dados",
       Simplificado("5", "<toma><xNome>FULANO</xNome><CNPJ>1</CNPJ><toma>2</toma></toma>"),
       TcteTipoCTe::tcSimplificado, TcteTomador::tmRecebedor, "FULANO", 0},
      {"sem_tomador", Simplificado("6", ""), TcteTipoCTe::tcSubstSimplificado,
       TcteTomador::tmRemetente, "", 0},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    TLmdCTe componente;
    const TCTe &c = Carregado(componente, caso.xml);
    EXPECT_EQ(c.ide.tpCTe, caso.tipo);
    EXPECT_EQ(c.ide.toma03.Toma, caso.papel);
    EXPECT_EQ(c.toma.xNome, caso.tomador);
    EXPECT_EQ(c.det.Count(), caso.entregas);
  }
  // The reader alone, on a text whose taker group never closes: nothing read past its end.
  const auto c = ReadCTe(
      "<infCte versao=\"4.00\" Id=\"CTe41261198765432000110570030000007071000007073\">"
      "<ide><cCT>7</cCT><CFOP>5353</CFOP><mod>57</mod><tpCTe>5</tpCTe></ide>"
      "<toma><toma>1</toma><xNome>X</xNome>");
  EXPECT_EQ(c->ide.tpCTe, TcteTipoCTe::tcSimplificado);
  EXPECT_TRUE(c->toma.xNome.empty());
}

TEST(CTeSimplificadoTest, TheCancellationEventOnItsKeyIsItsOwn) {
  std::string xml = ReadFixture("ctesimp_rodo_proc.xml");
  const std::string evento =
      "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
      "<eventoCTe versao=\"4.00\"><infEvento Id=\"ID1101114126119876543200011057003000000705100"
      "0007052001\"><chCTe>41261198765432000110570030000007051000007052</chCTe>"
      "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></eventoCTe>"
      "<retEventoCTe versao=\"4.00\"><infEvento><cStat>135</cStat><xMotivo>Evento registrado"
      "</xMotivo><chCTe>41261198765432000110570030000007051000007052</chCTe>"
      "<tpEvento>110111</tpEvento><dhRegEvento>2026-11-21T10:00:00-03:00</dhRegEvento>"
      "<nProt>141260000009999</nProt></infEvento></retEventoCTe></procEventoCTe>";
  xml = "<lote>" + xml.substr(xml.find("<cteSimpProc")) + evento + "</lote>";
  TLmdCTe componente;
  const TCTe &c = Carregado(componente, xml);
  EXPECT_EQ(c.Cancelamento.cStat, 135);
  EXPECT_EQ(c.Cancelamento.nProt, "141260000009999");
}

TEST(CTeSimplificadoTest, FinesAndInterestOnAnEarlierCTeInAnyKind) {
  const std::string chave = "41261098765432000110570030000006001000006002";
  const std::string grupo = "<gMultaJuros><chCTeRef>" + chave + "</chCTeRef></gMultaJuros>";
  const std::string ordinario =
      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" "
      "Id=\"CTe41261198765432000110570030000007081000007089\"><ide><cCT>8</cCT><CFOP>5353</"
      "CFOP><mod>57</mod>"
      "<tpCTe>0</tpCTe>" +
      grupo + "</ide></infCte></CTe>";
  const std::string simplificado = Simplificado("5", "");
  std::string comGrupo = simplificado;
  comGrupo.insert(comGrupo.find("</ide>"), grupo);
  for (const std::string &xml : {ordinario, comGrupo}) {
    TLmdCTe componente;
    const TCTe &c = Carregado(componente, xml);
    ASSERT_TRUE(c.ide.gMultaJuros.has_value());
    EXPECT_EQ(c.ide.gMultaJuros->chCTeRef, chave);
  }
  TLmdCTe componente;
  EXPECT_FALSE(Carregado(componente, simplificado).ide.gMultaJuros.has_value());
}

}  // namespace
}  // namespace lumidoc
