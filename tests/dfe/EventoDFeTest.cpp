// The reading of event files: the fields of each kind of event, and the registration that counts
// only for the same key, type and sequence with a registering status.
#include <gtest/gtest.h>

#include <string>

#include "LmdTypes.h"
#include "dfeEventoDFeR.h"

namespace {

using namespace lumidoc;

const std::string kChave = "35261212345678000195550010000012341876543219";
const std::string kOutra = "35261212345678000195550010000012351876543210";

std::string Evento(const std::string &tipo, int seq, const std::string &detalhe) {
  return "<evento versao=\"1.00\"><infEvento Id=\"ID" + tipo + kChave + "0" + std::to_string(seq) +
         "\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" + kChave +
         "</chNFe><dhEvento>2026-12-15T10:20:30-03:00</dhEvento><tpEvento>" + tipo +
         "</tpEvento><nSeqEvento>" + std::to_string(seq) +
         "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + detalhe +
         "</detEvento></infEvento></evento>";
}

std::string Resposta(const std::string &chave, const std::string &tipo, int seq,
                     const std::string &cStat) {
  return "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>" + cStat +
         "</cStat><xMotivo>Motivo " + cStat + "</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>" +
         tipo + "</tpEvento><nSeqEvento>" + std::to_string(seq) +
         "</nSeqEvento><dhRegEvento>2026-12-15T10:20:35-03:00</dhRegEvento><nProt>1352600000" +
         cStat + "</nProt></infEvento></retEvento>";
}

const std::string kCCe =
    "<descEvento>Carta de Correcao</descEvento><xCorrecao>Peso &amp; volume corretos</xCorrecao>"
    "<xCondUso>Condicoes</xCondUso>";

TEST(EventoDFe, RegistrationCountsOnlyForItsKeyTypeSequenceAndStatus) {
  const struct {
    const char *caso;
    std::string resposta;
    bool registrado;
  } casos[] = {
      {"registered", Resposta(kChave, "110110", 1, "135"), true},
      {"registered, not linked", Resposta(kChave, "110110", 1, "136"), true},
      {"rejected", Resposta(kChave, "110110", 1, "573"), false},
      {"another key", Resposta(kOutra, "110110", 1, "135"), false},
      {"another type", Resposta(kChave, "110111", 1, "135"), false},
      {"another sequence", Resposta(kChave, "110110", 2, "135"), false},
      {"no answer", "", false},
  };
  for (const auto &caso : casos) {
    const std::string texto = "<procEventoNFe versao=\"1.00\">" + Evento("110110", 1, kCCe) +
                              caso.resposta + "</procEventoNFe>";
    const EventosLidos lidos = LerEventos(texto, "evento.xml");
    ASSERT_EQ(lidos.eventos.size(), 1u) << caso.caso;
    const TEventoDFe &e = lidos.eventos[0];
    EXPECT_EQ(e.registro.Registrado(), caso.registrado) << caso.caso;
    EXPECT_EQ(e.registro.nProt.empty(), !caso.registrado) << caso.caso;
    EXPECT_EQ(e.xCorrecao, "Peso & volume corretos") << caso.caso;
    EXPECT_EQ(e.chave, kChave);
    EXPECT_EQ(e.nSeqEvento, 1);
    EXPECT_EQ(e.CNPJCPF, "12345678000195");
  }
}

// A lot of requests with the lot's answer after it: each event takes its own answer.
TEST(EventoDFe, ALotPairsEachEventWithItsOwnAnswer) {
  const std::string cancelamento =
      "<descEvento>Cancelamento</descEvento><nProt>135260000123456</nProt>"
      "<xJust>Justificativa do cancelamento</xJust>";
  const std::string texto = "<envEvento versao=\"1.00\"><idLote>1</idLote>" +
                            Evento("110110", 1, kCCe) + Evento("110110", 2, kCCe) +
                            Evento("110111", 1, cancelamento) +
                            "</envEvento><retEnvEvento versao=\"1.00\"><idLote>1</idLote>" +
                            Resposta(kChave, "110110", 2, "135") +
                            Resposta(kChave, "110111", 1, "135") + "</retEnvEvento>";
  const EventosLidos lidos = LerEventos("<raiz>" + texto + "</raiz>", "lote.xml");
  ASSERT_EQ(lidos.eventos.size(), 3u);
  EXPECT_FALSE(lidos.eventos[0].registro.Registrado());
  EXPECT_TRUE(lidos.eventos[1].registro.Registrado());
  EXPECT_TRUE(lidos.eventos[2].registro.Registrado());
  EXPECT_EQ(lidos.eventos[2].tpEvento, "110111");
  EXPECT_EQ(lidos.eventos[2].nProt, "135260000123456");
  EXPECT_EQ(lidos.eventos[2].xJust, "Justificativa do cancelamento");
  EXPECT_TRUE(CancelaODocumento(lidos.eventos[2]));
  EXPECT_FALSE(CancelaODocumento(lidos.eventos[0]));
}

TEST(EventoDFe, ReadsTheCorrectedFieldsOfACTeLetter) {
  const std::string chave = "35261212345678000195570010000012341000012347";
  const std::string texto =
      "<procEventoCTe versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID110110" + chave +
      "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chCTe>" + chave +
      "</chCTe><dhEvento>2026-12-16T09:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
      "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCCeCTe><descEvento>Carta de "
      "Correcao</descEvento><infCorrecao><grupoAlterado>ide</grupoAlterado><campoAlterado>xMunIni"
      "</campoAlterado><valorAlterado>Campinas</valorAlterado></infCorrecao><infCorrecao>"
      "<grupoAlterado>infNF</grupoAlterado><campoAlterado>nDoc</campoAlterado><valorAlterado>77"
      "</valorAlterado><nroItemAlterado>3</nroItemAlterado></infCorrecao><xCondUso>Art. 58-B"
      "</xCondUso></evCCeCTe></detEvento></infEvento></eventoCTe></procEventoCTe>";
  const EventosLidos lidos = LerEventos(texto, "cce.xml");
  ASSERT_EQ(lidos.eventos.size(), 1u);
  const TEventoDFe &e = lidos.eventos[0];
  EXPECT_EQ(e.lado, LadoEvento::CTe);
  EXPECT_EQ(e.chave, chave);
  EXPECT_EQ(e.xCondUso, "Art. 58-B");
  ASSERT_EQ(e.correcoes.size(), 2u);
  EXPECT_EQ(e.correcoes[0].campoAlterado, "xMunIni");
  EXPECT_EQ(e.correcoes[0].valorAlterado, "Campinas");
  EXPECT_EQ(e.correcoes[0].nroItemAlterado, 0);
  EXPECT_EQ(e.correcoes[1].nroItemAlterado, 3);
  EXPECT_FALSE(e.registro.Registrado());
  EXPECT_EQ(ModeloDaChave(e.chave), "57");
}

// The same code means different events on each side.
TEST(EventoDFe, NamesEachTypeOnItsSide) {
  const struct {
    LadoEvento lado;
    const char *tipo;
    const char *nome;
  } casos[] = {
      {LadoEvento::NFe, "110110", "Carta de Correção"},
      {LadoEvento::CTe, "110111", "Cancelamento"},
      {LadoEvento::NFe, "110112", "Cancelamento por substituição"},
      {LadoEvento::NFe, "110140", "EPEC"},
      {LadoEvento::CTe, "110113", "EPEC"},
      {LadoEvento::CTe, "110140", "Evento 110140"},
      {LadoEvento::NFe, "210200", "Evento 210200"},
  };
  for (const auto &caso : casos) EXPECT_EQ(NomeDoEvento(caso.lado, caso.tipo), caso.nome);
}

TEST(EventoDFe, AnEventWithoutKeyIsAnErrorNamingTheFile) {
  const std::string texto =
      "<evento versao=\"1.00\"><infEvento Id=\"ID\"><tpEvento>110110</tpEvento></infEvento>"
      "</evento>";
  try {
    LerEventos(texto, "sem-chave.xml");
    FAIL() << "no error";
  } catch (const std::exception &e) {
    EXPECT_NE(std::string(e.what()).find("sem-chave.xml"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(LerEventos("<outro/>", "outro.xml").eventos.empty());
}

}  // namespace
