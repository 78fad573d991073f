// The MDF-e reader and document list: every modal's groups, the shared groups, the 1.00 layout,
// the events paired by key and registration, and the documents refused with a message.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "LmdMDFe.h"
#include "MDFeExemplo.h"

namespace {

using namespace lumidoc::mdfe;
using mdfe_teste::Exemplo;

const TMDFe &Carregar(TLmdMDFe &componente, const std::string &xml) {
  EXPECT_TRUE(componente.Manifestos().LoadFromString(xml));
  EXPECT_EQ(componente.Manifestos().Count(), 1);
  return componente.Manifestos()[0].MDFe();
}

TEST(MDFeReader, ReadsTheSharedGroupsAndTheRoadModal) {
  Exemplo e;
  e.protocolo = mdfe_teste::Protocolo(e.chave);
  e.extra =
      "<lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres>"
      "<autXML><CPF>12345678909</CPF></autXML><infAdic><infAdFisco>FISCO</infAdFisco>"
      "<infCpl>OBS &lt;1&gt;</infCpl></infAdic>";
  TLmdMDFe c;
  const TMDFe &m = Carregar(c, e.Xml());
  EXPECT_EQ(m.Chave(), mdfe_teste::kChave);
  EXPECT_DOUBLE_EQ(m.versao, 3.0);
  EXPECT_EQ(m.ide.nMDF, 123);
  EXPECT_EQ(m.ide.serie, 1);
  EXPECT_EQ(m.ide.UFIni, "SP");
  EXPECT_EQ(m.ide.UFFim, "RS");
  ASSERT_EQ(m.ide.infMunCarrega.size(), 1u);
  EXPECT_EQ(m.ide.infMunCarrega[0].xMunCarrega, "São Paulo");
  EXPECT_EQ(m.ide.infPercurso, (std::vector<std::string>{"PR", "SC"}));
  EXPECT_EQ(m.emit.xNome, "TRANSPORTES TESTE & CIA");
  EXPECT_EQ(m.emit.enderEmit.CEP, "01001000");
  const TRodo &r = m.infModal.rodo;
  EXPECT_EQ(r.RNTRC, "12345678");
  ASSERT_EQ(r.infCIOT.size(), 1u);
  EXPECT_EQ(r.infCIOT[0].CNPJCPF, "12345678000199");
  ASSERT_EQ(r.valePed.size(), 1u);
  EXPECT_EQ(r.valePed[0].nCompra, "998877");
  EXPECT_DOUBLE_EQ(r.valePed[0].vValePed, 45.90);
  ASSERT_EQ(r.infContratante.size(), 1u);
  EXPECT_EQ(r.infContratante[0].CNPJCPF, "12345678909");
  ASSERT_EQ(r.infPag.size(), 1u);
  EXPECT_EQ(r.infPag[0].PIX, "chave@pix.example");
  EXPECT_EQ(r.infPag[0].CNPJCPF, "12345678000199");
  ASSERT_EQ(r.infPag[0].infPrazo.size(), 1u);
  // The vehicle's own UF, not its owner's written before it.
  EXPECT_EQ(r.veicTracao.UF, "SP");
  EXPECT_EQ(r.veicTracao.prop.UF, "MG");
  EXPECT_EQ(r.veicTracao.prop.RNTRC, "87654321");
  ASSERT_EQ(r.veicTracao.condutor.size(), 2u);
  EXPECT_EQ(r.veicTracao.condutor[1].xNome, "MOTORISTA DOIS");
  ASSERT_EQ(r.veicReboque.size(), 1u);
  EXPECT_EQ(r.veicReboque[0].placa, "XYZ9A87");
  EXPECT_FALSE(r.veicReboque[0].temProp);
  ASSERT_EQ(m.infDoc.Count(), 1);
  EXPECT_EQ(m.infDoc[0].documentos.Count(), 2);
  EXPECT_EQ(m.infDoc[0].documentos[1].chave, mdfe_teste::ChaveDoItem(2));
  ASSERT_EQ(m.seg.size(), 1u);
  EXPECT_EQ(m.seg[0].CNPJSeg, "33444555000166");
  EXPECT_EQ(m.seg[0].nAver, (std::vector<std::string>{"AV-1", "AV-2"}));
  EXPECT_EQ(m.prodPred.xProd, "PECAS");
  EXPECT_EQ(m.tot.qNFe, 2);
  EXPECT_DOUBLE_EQ(m.tot.vCarga, 12345.67);
  EXPECT_DOUBLE_EQ(m.tot.qCarga, 1500.5);
  EXPECT_EQ(m.lacres, (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(m.autXML, (std::vector<std::string>{"12345678909"}));
  EXPECT_EQ(m.infAdic.infCpl, "OBS <1>");
  EXPECT_NE(m.qrCodMDFe.find("chMDFe=" + std::string(mdfe_teste::kChave) + "&tpAmb=1"),
            std::string::npos);
  EXPECT_EQ(m.procMDFe.nProt, "935260000000123");
  EXPECT_EQ(m.procMDFe.cStat, 100);
}

TEST(MDFeReader, ReadsEachOtherModal) {
  struct Caso {
    const char *modal;
    const char *grupo;
    void (*conferir)(const TMDFe &);
  };
  const Caso casos[] = {
      {"2", mdfe_teste::kAereo,
       [](const TMDFe &m) {
         EXPECT_EQ(m.infModal.aereo.nac + m.infModal.aereo.matr, "PRABCD");
         EXPECT_EQ(m.infModal.aereo.cAerDes, "SBPA");
         EXPECT_NE(m.infModal.aereo.dVoo, 0);
       }},
      {"3", mdfe_teste::kAquav,
       [](const TMDFe &m) {
         const TAquav &a = m.infModal.aquav;
         EXPECT_EQ(a.xEmbar, "NAVIO TESTE");
         ASSERT_EQ(a.infTermDescarreg.size(), 1u);
         EXPECT_EQ(a.infTermDescarreg[0].nome, "TERMINAL RIO GRANDE");
         ASSERT_EQ(a.infEmbComb.size(), 1u);
       }},
      {"4", mdfe_teste::kFerrov,
       [](const TMDFe &m) {
         const TFerrov &f = m.infModal.ferrov;
         EXPECT_EQ(f.xPref, "P12");
         EXPECT_EQ(f.qVag, 2);
         ASSERT_EQ(f.vag.size(), 2u);
         EXPECT_EQ(f.vag[1].nVag, "7654321");
         EXPECT_DOUBLE_EQ(f.vag[1].TU, 61.0);
       }},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.modal);
    Exemplo e;
    e.modal = caso.modal;
    e.infModal = caso.grupo;
    TLmdMDFe c;
    const TMDFe &m = Carregar(c, e.Xml());
    EXPECT_EQ(m.ide.modal, caso.modal);
    EXPECT_TRUE(m.infModal.rodo.veicTracao.placa.empty());
    caso.conferir(m);
  }
}

TEST(MDFeReader, ReadsTheOldLayout) {
  Exemplo e;
  e.versao = "1.00";
  e.infModal =
      "<rodo><RNTRC>01263488</RNTRC><CIOT>999888777666</CIOT><veicTracao><placa>ARU7174</placa>"
      "<tara>100</tara><condutor><xNome>CONDUTOR</xNome><CPF>11144477735</CPF></condutor>"
      "<UF>PR</UF></veicTracao></rodo>";
  e.infDoc =
      "<infMunDescarga><cMunDescarga>4114609</cMunDescarga><xMunDescarga>CIDADE</xMunDescarga>"
      "<infCTe><chCTe>" +
      mdfe_teste::ChaveDoItem(1, "57") + "</chCTe></infCTe></infMunDescarga>";
  std::string xml = e.Xml();
  xml.replace(xml.find("<qNFe>2</qNFe>"), 14, "<qCT>1</qCT>");
  TLmdMDFe c;
  const TMDFe &m = Carregar(c, xml);
  EXPECT_DOUBLE_EQ(m.versao, 1.0);
  EXPECT_EQ(m.infModal.rodo.RNTRC, "01263488");
  ASSERT_EQ(m.infModal.rodo.infCIOT.size(), 1u);
  EXPECT_EQ(m.infModal.rodo.infCIOT[0].CIOT, "999888777666");
  EXPECT_EQ(m.tot.qCTe, 1);
  ASSERT_EQ(m.infDoc[0].documentos.Count(), 1);
  EXPECT_EQ(m.infDoc[0].documentos[0].tipo, TTipoDocumento::CTe);
}

TEST(MDFeReader, MarksOnlyRegisteredEventsOfItsOwnKey) {
  const std::string outra = "35260612345678000199580010000009991000009990";
  struct Caso {
    const char *nome;
    std::string depois;
    int cStatProtocolo;
    bool cancelado, encerrado;
    size_t condutores;
  };
  const std::string k = mdfe_teste::kChave;
  const Caso casos[] = {
      {"authorised only", "", 100, false, false, 0},
      {"closing registered", mdfe_teste::RetEvento(k, "110112", 135), 100, false, true, 0},
      {"closing of another key", mdfe_teste::RetEvento(outra, "110112", 135), 100, false, false, 0},
      {"closing rejected", mdfe_teste::RetEvento(k, "110112", 580), 100, false, false, 0},
      {"cancelled by event", mdfe_teste::RetEvento(k, "110111", 135), 100, true, false, 0},
      {"cancelled wins over closed",
       mdfe_teste::RetEvento(k, "110112", 135) + mdfe_teste::RetEvento(k, "110111", 136), 100, true,
       false, 0},
      {"protocol says cancelled", "", 101, true, false, 0},
      {"protocol says closed", "", 103, false, true, 0},
      {"driver included", mdfe_teste::ProcEventoCondutor(k, "NOVO MOTORISTA", "33366699911", 135),
       100, false, false, 1},
      {"driver request without answer",
       mdfe_teste::ProcEventoCondutor(k, "NOVO MOTORISTA", "33366699911", 0), 100, false, false, 0},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    Exemplo e;
    e.protocolo = mdfe_teste::Protocolo(k, caso.cStatProtocolo);
    e.depois = caso.depois;
    TLmdMDFe c;
    const TMDFe &m = Carregar(c, e.Xml());
    EXPECT_EQ(Cancelado(m), caso.cancelado);
    EXPECT_EQ(Encerrado(m), caso.encerrado);
    ASSERT_EQ(m.eventos.condutoresIncluidos.size(), caso.condutores);
    if (caso.condutores) {
      EXPECT_EQ(m.eventos.condutoresIncluidos[0].condutor.xNome, "NOVO MOTORISTA");
      EXPECT_EQ(m.eventos.condutoresIncluidos[0].registro.nProt, "935260000000300");
    }
  }
}

TEST(MDFeReader, RefusesWhatDoesNotIdentifyTheDocument) {
  struct Caso {
    const char *nome;
    std::string de, para, mensagem;
  };
  const Caso casos[] = {
      {"Id without a key", std::string("Id=\"MDFe") + mdfe_teste::kChave + "\"", "Id=\"MDFe123\"",
       "não contém uma chave de acesso válida"},
      {"number not a number", "<nMDF>123</nMDF>", "<nMDF>12a</nMDF>", "<nMDF>"},
      {"series missing", "<serie>1</serie>", "", "<serie>"},
      {"no version", "versao=\"3.00\" Id", "Id", "versao"},
      {"version not a number", "versao=\"3.00\" Id", "versao=\"tres\" Id",
       "O atributo versao de infMDFe não é um número: \"tres\""},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::string xml = Exemplo().Xml();
    xml.replace(xml.find(caso.de), caso.de.size(), caso.para);
    TLmdMDFe c;
    try {
      c.Manifestos().LoadFromString(xml);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception &erro) {
      EXPECT_NE(std::string(erro.what()).find(caso.mensagem), std::string::npos) << erro.what();
    }
  }
}

TEST(MDFeReader, AFileOfEventsAloneSaysWhatIsMissing) {
  const std::string chave = mdfe_teste::kChave;
  for (const std::string &xml : {mdfe_teste::ProcEventoCondutor(chave, "X", "33366699911", 135),
                                 mdfe_teste::RetEvento(chave, "110112", 135)}) {
    TLmdMDFe c;
    EXPECT_FALSE(c.Manifestos().LoadFromString(xml));
    ASSERT_EQ(c.Manifestos().Avisos().size(), 1u);
    EXPECT_NE(c.Manifestos().Avisos()[0].find("contém eventos de MDF-e mas nenhum MDF-e"),
              std::string::npos);
  }
  TLmdMDFe vazio;
  EXPECT_FALSE(vazio.Manifestos().LoadFromString("<outro/>"));
  EXPECT_TRUE(vazio.Manifestos().Avisos().empty());
}

TEST(MDFeReader, ReadsTwoThousandKeysInOrder) {
  Exemplo e;
  e.infDoc = mdfe_teste::MunicipioComNFe(1200, "A") + mdfe_teste::MunicipioComNFe(800, "B");
  TLmdMDFe c;
  const TMDFe &m = Carregar(c, e.Xml());
  ASSERT_EQ(m.infDoc.Count(), 2);
  EXPECT_EQ(m.infDoc[0].documentos.Count(), 1200);
  EXPECT_EQ(m.infDoc[1].documentos.Count(), 800);
  EXPECT_EQ(m.infDoc[1].documentos[799].chave, mdfe_teste::ChaveDoItem(800));
  EXPECT_EQ(m.QuantidadeDocumentos(), 2000);
  // The groups after the list are still read from the rest of the text.
  EXPECT_EQ(m.tot.qNFe, 2);
  EXPECT_EQ(m.seg.size(), 1u);
}

}  // namespace
