// Events beside an NF-e in its file: the registered cancellation and the EPEC registration are
// found inside the nfeProc or next to it, only for the same key and only when registered.
#include <gtest/gtest.h>

#include <string>

#include "LmdNFe.h"
#include "LmdUtil.h"
#include "dfeNFeEventoR.h"

namespace lumidoc {
namespace {

// The 44 digits follow the prefix "NFe" in the Id that NFe() writes, but stand bare in the chNFe
// of an event, so matching the two has to work across both forms.
constexpr const char *kChave = "35240112345678000195550010000000011000000011";

std::string NFe() {
  return std::string(R"(<NFe><infNFe Id="NFe)") + kChave +
         R"(" versao="4.00"><ide><nNF>1</nNF></ide></infNFe></NFe>)";
}

// Protocol 135240000000077 differs from the 135240000000001 in Proc() and in the event sent, so
// the test can tell whose number was loaded.
std::string RetEvento(const std::string &tpEvento, const std::string &cStat,
                      const std::string &chave = kChave) {
  return R"(<retEvento versao="1.00"><infEvento><tpAmb>1</tpAmb><cStat>)" + cStat +
         "</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>" + tpEvento +
         "</tpEvento><dhRegEvento>2024-01-05T10:20:30-03:00</dhRegEvento>"
         "<nProt>135240000000077</nProt></infEvento></retEvento>";
}

// A procEventoNFe as the authority returns it: the event sent (with its own chNFe and
// tpEvento, but no cStat) and the answer.
std::string ProcEvento(const std::string &tpEvento, const std::string &cStat) {
  // The leading std::string is required: two string literals cannot be joined with +.
  return std::string(R"(<procEventoNFe versao="1.00"><evento versao="1.00"><infEvento>)") +
         "<chNFe>" + kChave + "</chNFe><tpEvento>" + tpEvento +
         "</tpEvento><detEvento><nProt>135240000000001</nProt></detEvento></infEvento></evento>" +
         RetEvento(tpEvento, cStat) + "</procEventoNFe>";
}

std::string Proc(const std::string &dentro = "") {
  return R"(<nfeProc versao="4.00">)" + NFe() +
         "<protNFe><infProt><nProt>135240000000001</nProt><cStat>100</cStat></infProt></protNFe>" +
         dentro + "</nfeProc>";
}

struct CasoEvento {
  const char *nome;
  std::string arquivo;
  int32_t cancelamento;  // cStat of the cancellation found; 0: none
  int32_t epec;
};

const CasoEvento kCasos[] = {
    {"sem_evento", Proc(), 0, 0},
    {"dentro_do_nfeProc", Proc(RetEvento("110111", "135")), 135, 0},
    {"ao_lado_do_nfeProc", "<lote>" + Proc() + ProcEvento("110111", "135") + "</lote>", 135, 0},
    {"antes_do_nfeProc", "<lote>" + ProcEvento("110111", "155") + Proc() + "</lote>", 155, 0},
    {"fora_do_prazo_136", Proc(RetEvento("110111", "136")), 136, 0},
    {"rejeitado_nao_vale", Proc(RetEvento("110111", "573")), 0, 0},
    {"outra_chave_nao_vale",
     Proc(RetEvento("110111", "135", "35240112345678000195550010000000021000000027")), 0, 0},
    {"carta_de_correcao_nao_cancela", Proc(RetEvento("110110", "135")), 0, 0},
    {"epec_registrado", "<lote>" + NFe() + ProcEvento("110140", "136") + "</lote>", 0, 136},
    {"evento_sem_chave_nem_tipo", Proc() + "<retEvento><cStat>135</cStat></retEvento>", 0, 0},
};

class EventoTest : public ::testing::TestWithParam<CasoEvento> {};

TEST_P(EventoTest, CarregadoComODocumento) {
  const CasoEvento &caso = GetParam();
  TLmdNFe componente;
  // An ASSERT, because item 0 is read next and an empty list has none.
  ASSERT_TRUE(componente.NotasFiscais().LoadFromString(caso.arquivo));
  const TNFe &nfe = componente.NotasFiscais()[0].NFe();
  EXPECT_EQ(nfe.Cancelamento.cStat, caso.cancelamento);
  EXPECT_EQ(nfe.EPEC.cStat, caso.epec);
  // When both statuses are 0 this picks EPEC, whose protocol must then be empty.
  const TEventoRegistrado &evento = caso.cancelamento != 0 ? nfe.Cancelamento : nfe.EPEC;
  if (caso.cancelamento != 0 || caso.epec != 0) {
    EXPECT_EQ(evento.nProt, "135240000000077");
    // The text carries -03:00, yet 10:20:30 is expected back: the clock time is kept as written,
    // not shifted to UTC.
    EXPECT_EQ(FormatDateTimeBr(evento.dhRegEvento, "dd/mm/yyyy hh:nn:ss"), "05/01/2024 10:20:30");
  } else {
    EXPECT_TRUE(evento.nProt.empty());
  }
}

// Test names must be unique and hold only letters, digits and underscores, so nome has to as well.
INSTANTIATE_TEST_SUITE_P(Casos, EventoTest, ::testing::ValuesIn(kCasos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace lumidoc
