// The DANFE data of the 2026 rules: a note whose issuer and key carry letters and which has the
// tax reform groups, field by field in the data sets; the same data sets of a note without
// them; and the contingency code of a recipient with an alphanumeric CNPJ.
#include <gtest/gtest.h>

#include <string>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"
#include "ParametrosTotaisApoio.h"

namespace lumidoc {
namespace {

using teste::Celula;

const std::string kReforma = "../../nfe/fixtures/nfe400_reforma_alfanumerico.xml";

struct CampoEsperado {
  const char *campo;
  const char *esperado;
};

void Conferir(const report::DataSet &tabela, int linha,
              std::initializer_list<CampoEsperado> campos) {
  for (const CampoEsperado &c : campos)
    EXPECT_EQ(Celula(tabela, c.campo, linha), c.esperado)
        << tabela.userName().toStdString() << "[" << linha << "]." << c.campo;
}

class ReformaTest : public ::testing::Test {
 protected:
  TLmdNFeFRClass &Preencher(const std::string &fixture) {
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromString(teste::LerFixture(fixture)));
    TLmdNFeFRClass &dados = danfe.dmDanfe();
    dados.FNFe = &nfe.NotasFiscais()[0].NFe();
    dados.CarregaDadosNFe();
    return dados;
  }
  TLmdNFe nfe;
  TLmdNFeDANFEFR danfe;
};

TEST_F(ReformaTest, KeyAndIssuerKeepTheirLetters) {
  const TLmdNFeFRClass &dados = Preencher(kReforma);
  Conferir(dados.cdsIdentificacao, 0,
           {{"Id", "35260712ABC34501DE35550010000001231123456787"},
            {"Chave", "3526 0712 ABC3 4501 DE35 5500 1000 0001 2311 2345 6787"}});
  Conferir(dados.cdsEmitente, 0, {{"CNPJ", "12.ABC.345/01DE-35"}, {"CRT", "3"}});
  Conferir(dados.cdsDestinatario, 0, {{"CNPJCPF", "11.222.333/0001-81"}});
}

TEST_F(ReformaTest, TotalsBlockAndCRT) {
  const TLmdNFeFRClass &dados = Preencher(kReforma);
  ASSERT_EQ(dados.cdsReformaTributaria.rowCount(), 1);
  Conferir(dados.cdsReformaTributaria, 0,
           {{"CRT", "3 - REGIME NORMAL"},
            {"vBCIBSCBS", "150"},
            {"vCBS", "0.81"},
            {"vIBSUF", "0.15"},
            {"vIBSMun", "0.02"},
            {"vIBS", "0.17"},
            {"vIS", "5"},
            {"TemMono", "S"},
            {"vIBSMono", "1.11"},
            {"vCBSMono", "2.22"},
            {"vIBSMonoReten", "3.33"},
            {"vCBSMonoReten", "4.44"},
            {"vNFTot", "155.98"}});
}

// The values of 2027: the regime box, the Simples Nacional IBS/CBS and the net item values are
// offered; the total with the taxes on top is marked for printing only when the setting asks
// for it and it differs from vNF.
TEST(Reforma2027, RegimeSimplesNacionalValoresLiquidosETotal) {
  const std::string xml = teste::LerFixture("../../nfe/fixtures/nfe400_reforma_2027.xml");
  struct Caso {
    const char *nome;
    bool configuracao;
    std::string vNFTot;
    const char *imprime;
  };
  const Caso casos[] = {
      {"padrao", false, "50.50", "(nulo)"},
      {"pedido", true, "50.50", "S"},
      {"igual_ao_vNF", true, "50.00", "(nulo)"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    std::string variante = xml;
    variante.replace(variante.find("<vNFTot>50.50"), 13, "<vNFTot>" + c.vNFTot);
    TLmdNFe nfe;
    TLmdNFeDANFEFR danfe;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(variante));
    danfe.ImprimirValorTotalComIBSCBS = c.configuracao;
    danfe.CarregarDados(nfe.NotasFiscais()[0].NFe());
    const TLmdNFeFRClass &dados = danfe.dmDanfe();
    ASSERT_EQ(dados.cdsReformaTributaria.rowCount(), 1);
    Conferir(dados.cdsReformaTributaria, 0,
             {{"CRT", "1 - SIMPLES NACIONAL"},
              {"tpRegimeIBSCBS", "1"},
              {"vIBSSN", "0.04"},
              {"vCBSSN", "0.36"},
              {"ImprimeVNFTot", c.imprime}});
    Conferir(dados.cdsDadosProdutos, 0, {{"vUnComLiq", "24.75"}, {"vProdLiq", "49.5"}});
  }
}

TEST_F(ReformaTest, ItemValuesWithTheEffectiveRateWhereAReductionApplies) {
  const TLmdNFeFRClass &dados = Preencher(kReforma);
  ASSERT_EQ(dados.cdsDadosProdutos.rowCount(), 2);
  // Item 1: gRed in gIBSMun and gCBS, not in gIBSUF; no IS.
  Conferir(dados.cdsDadosProdutos, 0,
           {{"CSTIBSCBS", "200"},
            {"cClassTrib", "200003"},
            {"vBCIBSCBS", "100,00"},
            {"pIBSUF", "0,10"},
            {"vIBSUF", "0,10"},
            {"pIBSMun", "0,02"},
            {"vIBSMun", "0,02"},
            {"pCBS", "0,36"},
            {"vCBS", "0,36"},
            {"vBCIS", "(nulo)"},
            {"pIS", "(nulo)"},
            {"vIS", "(nulo)"},
            {"CProd", "R1"}});
  Conferir(dados.cdsDadosProdutos, 1,
           {{"cClassTrib", "000001"},
            {"pIBSMun", "0,00"},
            {"pCBS", "0,90"},
            {"vCBS", "0,45"},
            {"vBCIS", "50,00"},
            {"pIS", "10,00"},
            {"vIS", "5,00"}});
}

TEST_F(ReformaTest, NoteWithoutTheGroupsGetsNoReformData) {
  const TLmdNFeFRClass &dados = Preencher("run-nfe.xml");
  EXPECT_EQ(dados.cdsReformaTributaria.rowCount(), 0);
  ASSERT_EQ(dados.cdsDadosProdutos.rowCount(), 1);
  for (const char *campo : {"CSTIBSCBS", "cClassTrib", "vBCIBSCBS", "pIBSUF", "vIBSUF", "pCBS",
                            "vCBS", "vBCIS", "pIS", "vIS"})
    EXPECT_EQ(Celula(dados.cdsDadosProdutos, campo, 0), "(nulo)") << campo;
  Conferir(dados.cdsEmitente, 0, {{"CNPJ", "12.345.678/0001-95"}});
}

// The 36-digit contingency code holds the recipient's CNPJ as digits: with letters there is no
// rule, so no code is printed (never one with the letters dropped) and the DANFE says why.
TEST_F(ReformaTest, ContingencyCodeOfARecipientWithAnAlphanumericCNPJ) {
  std::string xml = teste::LerFixture("param-contingencia-fsda.xml");
  const size_t dest = xml.find("<dest>");
  ASSERT_NE(dest, std::string::npos);
  const size_t abre = xml.find("<CNPJ>", dest) + 6;
  xml.replace(abre, xml.find("</CNPJ>", abre) - abre, "12ABC34501DE35");
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(xml));
  TLmdNFeFRClass &dados = danfe.dmDanfe();
  dados.FNFe = &nfe.NotasFiscais()[0].NFe();
  EXPECT_EQ(TLmdNFeFRClass::GerarChaveContingencia(*dados.FNFe), "");
  dados.CarregaParametros();
  Conferir(dados.cdsParametros, 0,
           {{"Contingencia_ID", ""},
            {"Contingencia_Descricao", "DADOS DA NF-E"},
            {"Contingencia_Valor", "NÃO GERADOS: DESTINATÁRIO COM CNPJ ALFANUMÉRICO"}});
  EXPECT_NE(Celula(dados.cdsParametros, "ConsultaAutenticidade", 0).find("CNPJ alfanumérico"),
            std::string::npos);
}

}  // namespace
}  // namespace lumidoc
