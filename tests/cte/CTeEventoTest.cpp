// The cancellation of a CT-e that its file holds: found inside the cteProc / cteOSProc or beside
// it, only for the same key, only when the authority registered it and only for the
// cancellation event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LmdCTe.h"
#include "LmdUtil.h"

namespace lumidoc {
namespace {

constexpr const char *kChave = "35240112345678000195570010000000011000000015";
constexpr const char *kOutraChave = "35240112345678000195570010000000021000000025";
constexpr const char *kChaveOS = "35240112345678000195670010000000031000000035";

std::string CTe(const std::string &chave = kChave) {
  return R"(<CTe xmlns="http://www.portalfiscal.inf.br/cte"><infCte versao="4.00" Id="CTe)" +
         chave +
         R"("><ide><cCT>1</cCT><CFOP>5353</CFOP><mod>57</mod><nCT>1</nCT></ide></infCte></CTe>)";
}

std::string CTeOS() {
  return R"(<CTeOS versao="4.00"><infCte versao="4.00" Id="CTe)" + std::string(kChaveOS) +
         R"("><ide><cCT>3</cCT><CFOP>5353</CFOP><mod>67</mod><nCT>3</nCT></ide></infCte></CTeOS>)";
}

std::string ProtCTe(const std::string &chave = kChave) {
  return "<protCTe><infProt><chCTe>" + chave +
         "</chCTe><dhRecbto>2024-01-02T08:00:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

// The authority's answer to an event, as the CT-e layouts write it.
std::string RetEventoCTe(const std::string &tpEvento, const std::string &cStat,
                         const std::string &chave = kChave) {
  return R"(<retEventoCTe versao="4.00"><infEvento><tpAmb>1</tpAmb><cOrgao>35</cOrgao><cStat>)" +
         cStat + "</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" + chave +
         "</chCTe><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento>"
         "<dhRegEvento>2024-01-05T10:20:30-03:00</dhRegEvento>"
         "<nProt>135240000000077</nProt></infEvento></retEventoCTe>";
}

// A procEventoCTe: the event sent (its own chCTe and tpEvento, no cStat) and the answer.
std::string ProcEventoCTe(const std::string &tpEvento, const std::string &cStat,
                          const std::string &chave = kChave) {
  return R"(<procEventoCTe versao="4.00"><eventoCTe versao="4.00"><infEvento><chCTe>)" + chave +
         "</chCTe><tpEvento>" + tpEvento +
         "</tpEvento><detEvento><evCancCTe><nProt>135240000000001</nProt></evCancCTe>"
         "</detEvento></infEvento></eventoCTe>" +
         RetEventoCTe(tpEvento, cStat, chave) + "</procEventoCTe>";
}

std::string Proc(const std::string &dentro = "", const std::string &chave = kChave) {
  return R"(<cteProc versao="4.00">)" + CTe(chave) + ProtCTe(chave) + dentro + "</cteProc>";
}

struct CasoEvento {
  const char *nome;
  std::string arquivo;
  std::vector<int32_t> cancelamentos;  // cStat of the cancellation found, per document; 0: none
};

const CasoEvento kCasos[] = {
    {"sem_evento", Proc(), {0}},
    {"dentro_do_cteProc",
     Proc("<procCancCTe>" + RetEventoCTe("110111", "135") + "</procCancCTe>"),
     {135}},
    {"ao_lado_do_cteProc", "<lote>" + Proc() + ProcEventoCTe("110111", "135") + "</lote>", {135}},
    {"antes_do_cteProc", "<lote>" + ProcEventoCTe("110111", "155") + Proc() + "</lote>", {155}},
    {"fora_do_prazo_136", Proc(RetEventoCTe("110111", "136")), {136}},
    {"rejeitado_nao_vale", Proc(RetEventoCTe("110111", "220")), {0}},
    {"outra_chave_nao_vale", Proc(RetEventoCTe("110111", "135", kOutraChave)), {0}},
    {"carta_de_correcao_nao_cancela", Proc(RetEventoCTe("110110", "135")), {0}},
    // The NF-e's answer element carries no CT-e's cancellation.
    {"retEvento_da_NFe_nao_vale",
     Proc(R"(<retEvento><infEvento><cStat>135</cStat><chCTe>)" + std::string(kChave) +
          "</chCTe><tpEvento>110111</tpEvento><nProt>1</nProt></infEvento></retEvento>"),
     {0}},
    {"cteOSProc",
     R"(<cteOSProc versao="4.00">)" + CTeOS() + RetEventoCTe("110111", "135", kChaveOS) +
         "</cteOSProc>",
     {135}},
    // Each document of the file takes the event of its own key only.
    {"dois_documentos_um_cancelado",
     "<lote>" + Proc() + Proc("", kOutraChave) + ProcEventoCTe("110111", "135", kOutraChave) +
         "</lote>",
     {0, 135}},
    {"evento_sem_chave_nem_tipo",
     Proc() + "<retEventoCTe><infEvento><cStat>135</cStat></infEvento></retEventoCTe>",
     {0}},
};

class CTeEventoTest : public ::testing::TestWithParam<CasoEvento> {};

TEST_P(CTeEventoTest, CarregadoComODocumento) {
  const CasoEvento &caso = GetParam();
  TLmdCTe componente;
  ASSERT_TRUE(componente.Conhecimentos().LoadFromString(caso.arquivo));
  ASSERT_EQ(componente.Conhecimentos().Count(), static_cast<int>(caso.cancelamentos.size()));
  for (size_t i = 0; i < caso.cancelamentos.size(); ++i) {
    const TCTe &cte = componente.Conhecimentos()[static_cast<int>(i)].CTe();
    EXPECT_EQ(cte.Cancelamento.cStat, caso.cancelamentos[i]) << "documento " << i;
    // The authorisation protocol is kept as read: the event stands beside it.
    if (cte.procCTe.cStat != 0) {
      EXPECT_EQ(cte.procCTe.nProt, "135240000000001");
    }
    if (caso.cancelamentos[i] != 0) {
      EXPECT_EQ(cte.Cancelamento.nProt, "135240000000077");
      EXPECT_EQ(cte.Cancelamento.xMotivo, "Evento registrado e vinculado a CT-e");
      EXPECT_EQ(FormatDateTimeBr(cte.Cancelamento.dhRegEvento, "dd/mm/yyyy hh:nn:ss"),
                "05/01/2024 10:20:30");
    } else {
      EXPECT_TRUE(cte.Cancelamento.nProt.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, CTeEventoTest, ::testing::ValuesIn(kCasos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace lumidoc
