// The items data set: one row per item with the values written by the DANFE settings, and the
// item's additional text with the approximate taxes and the vehicle, medicine, batch, weapon
// and fuel details.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DanfeCampos.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"

namespace lumidoc {
namespace {

using danfe::Lido;

// The "NFe" prefix stays in the `ChaveNFe` column, which is expected to equal this whole string.
constexpr const char *kId = "NFe35240312345678000195550010000001231000001230";

Currency C(double valor) { return Currency::FromDouble(valor); }

// Tests add items to `nfe`, change settings on `danfe` or `dm`, call `Carregar` and read the rows
// back as text. Settings must be in place before `Carregar`, since the columns are written during
// loading; a later change shows only after another call.
class Itens : public ::testing::Test {
 protected:
  // `FNFe` is a pointer to the fixture's own document, so items added later by a test are seen
  // when loading. Model 55 lists its items without asking for a detailed print, and version 4.0
  // selects the newer medicine text; tests of other layouts override these values.
  void SetUp() override {
    dm.FNFe = &nfe;
    nfe.infNFe.ID = kId;
    nfe.infNFe.SetVersao(4.0);
    nfe.Ide.modelo = 55;
  }

  // Commercial and taxable data start out equal, so a test sets only what it wants to differ.
  // `vProd` is the gross total, for example 2 x 1234.5 = 2469, and isn't recalculated when the
  // caller changes the item through the returned reference.
  TDetCollectionItem &NovoItem(const std::string &cProd, double qCom, double vUnCom) {
    TDetCollectionItem &item = nfe.Det.Add();
    TProd &prod = item.Prod;
    prod.cProd = cProd;
    prod.xProd = "Produto " + cProd;
    prod.uCom = prod.uTrib = "UN";
    prod.qCom = prod.qTrib = C(qCom);
    prod.vUnCom = prod.vUnTrib = vUnCom;
    prod.vProd = C(qCom * vUnCom);
    return item;
  }

  // Parametros first: the items read their number formats back from it.
  void Carregar() {
    dm.CarregaParametros();
    dm.CarregaDadosProdutos();
  }

  // Moves the table's cursor and leaves it on that row, which later direct reads with `ValueOf`
  // depend on. EXPECT is used because ASSERT can't return from a function that has a result.
  std::string Campo(int linha, const char *campo) {
    EXPECT_TRUE(dm.cdsDadosProdutos.MoveTo(linha));
    return Lido(dm.cdsDadosProdutos, campo);
  }

  TLmdNFeDANFEFR danfe;
  // Refers to the provider inside `danfe`, so `danfe` has to be declared first: members are
  // initialised in declaration order.
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  TNFe nfe;
};

TEST_F(Itens, UmaLinhaPorItemEmOrdem) {
  NovoItem("A", 1, 1);
  NovoItem("B", 1, 1);
  NovoItem("C", 1, 1);
  Carregar();
  ASSERT_EQ(dm.cdsDadosProdutos.rowCount(), 3);
  EXPECT_EQ(Campo(0, "CProd"), "A");
  EXPECT_EQ(Campo(1, "CProd"), "B");
  EXPECT_EQ(Campo(2, "CProd"), "C");
}

// For model 65 the rows depend on `FDetalhado`: the same three items give no rows when it is off
// and three when it is on.
TEST_F(Itens, NFCeListaItensSoNaImpressaoDetalhada) {
  for (const char *codigo : {"A", "B", "C"}) NovoItem(codigo, 1, 1);
  nfe.Ide.modelo = 65;
  dm.FDetalhado = false;
  Carregar();
  EXPECT_EQ(dm.cdsDadosProdutos.rowCount(), 0);
  dm.FDetalhado = true;
  Carregar();
  EXPECT_EQ(dm.cdsDadosProdutos.rowCount(), 3);
}

// A new document never sees the rows of the previous one.
TEST_F(Itens, OutroDocumentoSubstituiAsLinhas) {
  NovoItem("A", 1, 1);
  NovoItem("B", 1, 1);
  Carregar();
  // The copy keeps the header data; only its items are swapped. One row after the second load
  // proves that the two earlier rows were removed and not just added to.
  TNFe outra = nfe;
  outra.Det.Clear();
  TDetCollectionItem &unico = outra.Det.Add();
  unico.Prod.cProd = "Z";
  dm.FNFe = &outra;
  Carregar();
  ASSERT_EQ(dm.cdsDadosProdutos.rowCount(), 1);
  EXPECT_EQ(Campo(0, "CProd"), "Z");
}

// Fills one item widely and checks nearly every column, so a new or renamed column should be added
// to the table below. Semicolons in the name become CR, and the additional text gets a leading CR,
// which lets `DescricaoProduto` be simply the name followed by that text.
TEST_F(Itens, CamposDeUmItem) {
  TDetCollectionItem &item = NovoItem("P-01", 2, 1234.5);
  TProd &prod = item.Prod;
  prod.cEAN = "7891234567895";
  prod.cEANTrib = "7891234567888";
  prod.xProd = "Caneta azul;caixa com 50";
  prod.NCM = "96081000";
  prod.EXTIPI = "01";
  prod.CFOP = "5102";
  prod.vFrete = C(10);
  prod.vSeg = C(2.5);
  prod.vOutro = C(1.25);
  prod.vDesc = C(100);
  TImposto &imposto = item.Imposto;
  imposto.ICMS.orig = TdfeOrigemMercadoria::oeEstrangeiraImportacaoDireta;
  imposto.ICMS.CST = TdfeCSTIcms::cst20;
  imposto.ICMS.vBC = C(2000);
  imposto.ICMS.pICMS = C(18);
  imposto.ICMS.vICMS = C(360);
  imposto.ICMS.vBCST = C(2500);
  imposto.ICMS.vICMSST = C(90);
  imposto.IPI.vIPI = C(246.9);
  imposto.IPI.pIPI = C(10);
  imposto.ISSQN.vISSQN = C(5);
  imposto.ISSQN.vBC = C(100);
  imposto.vTotTrib = C(500);  // hidden: ExibirTotalTributosItem is off
  item.infAdProd = "Cor azul";
  Carregar();
  // `VProd` is net of the discount by default: 2469 - 100 = 2369. `ValorAcrescimos` adds only
  // `vOutro` to the gross total, 2469 + 1.25 = 2470.25; freight, insurance and discount don't
  // enter it.
  const std::pair<const char *, const char *> esperados[] = {
      {"CProd", "P-01"},
      {"cEAN", "7891234567895"},
      {"XProd", "Caneta azul\rcaixa com 50"},
      {"infAdProd", "\rCor azul"},
      {"NCM", "96081000"},
      {"EXTIPI", "01"},
      {"genero", ""},
      {"CFOP", "5102"},
      {"UCom", "UN"},
      {"VProd", "2.369,00"},
      {"cEANTrib", "7891234567888"},
      {"UTrib", "UN"},
      {"vFrete", "10,00"},
      {"vOutro", "1,25"},
      {"vSeg", "2,50"},
      {"vDesc", "100,00"},
      {"ORIGEM", "1"},
      {"CST", "20"},
      {"vBC", "2.000,00"},
      {"pICMS", "18,00"},
      {"vICMS", "360,00"},
      {"vIPI", "246,90"},
      {"pIPI", "10,00"},
      {"VTotTrib", "0,00"},
      {"ChaveNFe", kId},
      {"vISSQN", "5,00"},
      {"vBcISSQN", "100,00"},
      {"vBcST", "2.500,00"},
      {"vICMSST", "90,00"},
      {"nLote", ""},
      {"DescricaoProduto", "Caneta azul\rcaixa com 50\rCor azul"},
      {"Unidade", "UN"},
      {"Quantidade", "2,00"},
      {"ValorUnitario", "1.234,50"},
      {"Valorliquido", "2.369,00"},
      {"ValorAcrescimos", "2.470,25"},
  };
  for (const auto &[campo, valor] : esperados) EXPECT_EQ(Campo(0, campo), valor) << campo;
  const report::DataSet &tabela = dm.cdsDadosProdutos;
  // Reads the row where the last `Campo` call left the cursor. `QCom` and `VUnCom` hold raw
  // doubles, unlike the formatted `Quantidade` and `ValorUnitario`. The batch quantity and date
  // are null when there is no batch, while `nLote` is an empty string.
  EXPECT_EQ(std::get<double>(tabela.ValueOf("QCom")), 2.0);
  EXPECT_EQ(std::get<double>(tabela.ValueOf("VUnCom")), 1234.5);
  EXPECT_TRUE(report::IsNull(tabela.ValueOf("qLote")));
  EXPECT_TRUE(report::IsNull(tabela.ValueOf("dFab")));
}

// With the net-total setting on, as it is by default, `VProd` is 50 - 5 = 45. Turning it off
// brings back the gross 50, but `Valorliquido` stays net either way.
TEST_F(Itens, ValorDoItemTotalOuLiquido) {
  TDetCollectionItem &item = NovoItem("A", 1, 50);
  item.Prod.vDesc = C(5);
  Carregar();
  EXPECT_EQ(Campo(0, "VProd"), "45,00");
  danfe.ImprimirTotalLiquido = false;
  Carregar();
  EXPECT_EQ(Campo(0, "VProd"), "50,00");
  EXPECT_EQ(Campo(0, "Valorliquido"), "45,00");
}

// Both codes are filled so that the column has to choose. Only `crtSimplesNacional` prints the
// CSOSN; the regime for excess revenue still prints the CST, like the normal one.
TEST_F(Itens, CSTOuCSOSNPeloRegimeDoEmissor) {
  TDetCollectionItem &item = NovoItem("A", 1, 1);
  item.Imposto.ICMS.CST = TdfeCSTIcms::cst60;
  item.Imposto.ICMS.CSOSN = TdfeCSOSNIcms::csosn500;
  nfe.Emit.CRT = TdfeCRT::crtRegimeNormal;
  Carregar();
  EXPECT_EQ(Campo(0, "CST"), "60");
  nfe.Emit.CRT = TdfeCRT::crtSimplesExcessoReceita;
  Carregar();
  EXPECT_EQ(Campo(0, "CST"), "60");
  nfe.Emit.CRT = TdfeCRT::crtSimplesNacional;
  Carregar();
  EXPECT_EQ(Campo(0, "CST"), "500");
}

// ---- Discount ----------------------------------------------------------------------------

struct CasoDesconto {
  const char *nome;
  bool porcentagem;
  double qCom;
  double vUnCom;
  double vDesc;
  const char *esperado;
};

// Takes the parameter through `WithParamInterface` because `Itens` already derives from
// `::testing::Test`; `TestWithParam` would bring in that base a second time.
class Desconto : public Itens, public ::testing::WithParamInterface<CasoDesconto> {};

TEST_P(Desconto, ValorOuPorcentagem) {
  const CasoDesconto &caso = GetParam();
  TDetCollectionItem &item = NovoItem("A", caso.qCom, caso.vUnCom);
  item.Prod.vDesc = C(caso.vDesc);
  danfe.ImprimirDescPorc = caso.porcentagem;
  Carregar();
  EXPECT_EQ(Campo(0, "vDesc"), caso.esperado);
}

// The percentage is the discount over quantity x unit value. 5 over 2 x 50 happens to read "5,00",
// the same as the amount, so the rounded row, 5 / 30 = 16,67, is the one that tells the modes
// apart. A quantity of zero gives 0,00 instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(Casos, Desconto,
                         ::testing::Values(CasoDesconto{"Valor", false, 2, 50, 5, "5,00"},
                                           CasoDesconto{"CincoPorCento", true, 2, 50, 5, "5,00"},
                                           CasoDesconto{"PorcentagemArredondada", true, 30, 1, 5,
                                                        "16,67"},
                                           CasoDesconto{"QuantidadeZero", true, 0, 50, 5, "0,00"},
                                           CasoDesconto{"SemDesconto", true, 2, 50, 0, "0,00"}),
                         [](const auto &teste) { return std::string(teste.param.nome); });

// ---- Approximate taxes -------------------------------------------------------------------

struct CasoTributos {
  const char *nome;
  bool exibir;
  TdfePercentualTributos base;
  double vProd;
  double vTotTrib;
  const char *vTotTribCampo;
  const char *infAdProd;
};

class Tributos : public Itens, public ::testing::WithParamInterface<CasoTributos> {};

TEST_P(Tributos, ColunaELinhaDoItem) {
  const CasoTributos &caso = GetParam();
  TDetCollectionItem &item = NovoItem("A", 1, caso.vProd);
  item.Imposto.vTotTrib = C(caso.vTotTrib);
  // These amounts matter only to the invoice base: 10 + 5 + 2 + 2 + 1 = 20 raises the product's 80
  // to 100, so a tax of 12.5 reads as 12,50%.
  if (caso.base == TdfePercentualTributos::ptValorNF) {
    item.Prod.vFrete = C(10);
    item.Prod.vOutro = C(5);
    item.Prod.vSeg = C(2);
    item.Imposto.IPI.vIPI = C(2);
    item.Imposto.ICMS.vICMSST = C(1);
  }
  dm.FExibirTotalTributosItem = caso.exibir;
  dm.FTributosPercentual = caso.base;
  Carregar();
  EXPECT_EQ(Campo(0, "VTotTrib"), caso.vTotTribCampo);
  EXPECT_EQ(Campo(0, "infAdProd"), caso.infAdProd);
}

constexpr auto kProdutos = TdfePercentualTributos::ptValorProdutos;
constexpr auto kNF = TdfePercentualTributos::ptValorNF;

// The percentage is rounded to two decimals: 1.23 / 26.97 gives 4,56 and 1234.56 / 10000 gives
// 12,35. Hidden taxes show as 0,00 in the column and add no line to the text. A tax of zero adds
// no line either, even when the display is on.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tributos,
    ::testing::Values(CasoTributos{"Ocultos", false, kProdutos, 26.97, 1.23, "0,00", ""},
                      CasoTributos{"SobreOProduto", true, kProdutos, 26.97, 1.23, "1,23",
                                   "\rVal Aprox Tributos: R$ 1,23 (4,56%)"},
                      // Base = product + freight + other + insurance + IPI + ICMS-ST = 100.
                      CasoTributos{"SobreONF", true, kNF, 80, 12.5, "12,50",
                                   "\rVal Aprox Tributos: R$ 12,50 (12,50%)"},
                      CasoTributos{"Milhares", true, kProdutos, 10000, 1234.56, "1.234,56",
                                   "\rVal Aprox Tributos: R$ 1.234,56 (12,35%)"},
                      // An item without value: percentage 0 rather than a division by zero.
                      CasoTributos{"BaseZero", true, kProdutos, 0, 1.23, "1,23",
                                   "\rVal Aprox Tributos: R$ 1,23 (0,00%)"},
                      CasoTributos{"SemTributos", true, kProdutos, 10, 0, "0,00", ""}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// ---- Additional text -----------------------------------------------------------------------

TEST_F(Itens, TextoAdicionalQuebradoNosPontoEVirgula) {
  // Each part is trimmed and joined with CR LF, and the final semicolon doesn't open an empty
  // line.
  NovoItem("A", 1, 1).infAdProd = "  linha 1 ; linha 2;";
  NovoItem("B", 1, 1).infAdProd = "   ";
  Carregar();
  EXPECT_EQ(Campo(0, "infAdProd"), "\rlinha 1\r\nlinha 2");
  EXPECT_EQ(Campo(0, "DescricaoProduto"), "Produto A\rlinha 1\r\nlinha 2");
  // Blank text stays as it is.
  EXPECT_EQ(Campo(1, "infAdProd"), "   ");
  // The column keeps its three blanks, but the full description ends with just the CR, so the
  // blanks aren't printed after the name.
  EXPECT_EQ(Campo(1, "DescricaoProduto"), "Produto B\r");
}

// Fills the fields in the same order as the lines of `kLinhasVeiculo`; a field added here needs
// its line at the matching place there.
void PreencherVeiculo(TveicProd &v) {
  v.tpOP = TdfeTipoOperacao::toVendaConcessionaria;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "A1";
  v.xCor = "PRATA";
  v.pot = "110";
  v.Cilin = "1598";
  v.pesoL = "1100";
  v.pesoB = "1200";
  v.nSerie = "S123";
  v.tpComb = "02";
  v.nMotor = "M987";
  v.CMT = "1,5";
  v.dist = "2,6";
  v.anoMod = 2024;
  v.anoFab = 2023;
  v.tpPint = "S";
  // Numeric codes are padded to two digits and followed by their description, so 6 is printed as
  // "06-AUTOMÓVEL" and 1 in the next field as "01-PASSAGEIRO".
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.condVeic = TdfeCondicaoVeiculo::cvAcabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "10";
  v.lota = 5;
  // Zero is a real code here and not a missing value: it must still print "0-NÃO HÁ".
  v.tpRest = 0;
}

// The order is part of the check, because the tests join these lines and compare the whole text at
// once.
const std::vector<std::string> kLinhasVeiculo = {
    "TIPO DE OPERAÇÃO: 1-VENDA CONCESSIONÁRIA",
    "CHASSI: 9BWZZZ377VT004251",
    "CÓDIGO DA COR: A1",
    "NOME DA COR: PRATA",
    "POTÊNCIA DO MOTOR: 110",
    "CILINDRADAS: 1598",
    "PESO LÍQUIDO: 1100",
    "PESO BRUTO: 1200",
    "NÚMERO DE SÉRIE: S123",
    "COMBUSTÍVEL: 02-GASOLINA",
    "NÚMERO DO MOTOR: M987",
    "CAP. MÁX. TRAÇÃO: 1,5",
    "DISTÂNCIA ENTRE EIXOS: 2,6",
    "ANO DO MODELO: 2024",
    "ANO DE FABRICAÇÃO: 2023",
    "TIPO DE PINTURA: S",
    "TIPO DE VEÍCULO: 06-AUTOMÓVEL",
    "ESPÉCIE DO VEÍCULO: 01-PASSAGEIRO",
    "VIN (CHASSI): N-NORMAL",
    "CONDIÇÃO DO VEÍCULO: 1-ACABADO",
    "CÓDIGO MARCA MODELO: 123456",
    "CÓDIGO COR DENATRAN: 10-PRATA",
    "CAP.MÁXIMA DE LOTAÇÃO: 5",
    "RESTRIÇÃO: 0-NÃO HÁ",
};

// Writes the separator between parts only, so the caller adds whatever has to come before the
// first one.
std::string Juntar(const std::vector<std::string> &partes, const std::string &separador) {
  std::string texto;
  for (const std::string &parte : partes) texto += (texto.empty() ? "" : separador) + parte;
  return texto;
}

TEST_F(Itens, VeiculoUmCampoPorLinha) {
  PreencherVeiculo(NovoItem("A", 1, 1).Prod.veicProd);
  Carregar();
  EXPECT_EQ(Campo(0, "infAdProd"), "\r" + Juntar(kLinhasVeiculo, "\r\n"));
}

// Without line breaks the same fields, in the same order, are joined with " - " after the initial
// CR.
TEST_F(Itens, VeiculoNumaLinhaSemQuebra) {
  PreencherVeiculo(NovoItem("A", 1, 1).Prod.veicProd);
  dm.fQuebraLinhaEmDetalhamentoEspecifico = false;
  Carregar();
  // The text starts with the separator, which trimming shortens to "-".
  EXPECT_EQ(Campo(0, "infAdProd"), "\r- " + Juntar(kLinhasVeiculo, " - "));
}

// One setting silences both the vehicle and the fuel details. The item's own text isn't part of
// them and must remain.
TEST_F(Itens, SemDetalhamentoEspecifico) {
  TDetCollectionItem &item = NovoItem("A", 1, 1);
  PreencherVeiculo(item.Prod.veicProd);
  item.Prod.comb.cProdANP = 320102001;
  item.infAdProd = "Só o texto";
  danfe.ImprimirDetalhamentoEspecifico = false;
  Carregar();
  EXPECT_EQ(Campo(0, "infAdProd"), "\rSó o texto");
}

// ---- Medicines, batches, weapons, fuel --------------------------------------------------

class Detalhes : public Itens {
 protected:
  // The default quantity of 10 matters to the medicine and batch tests, where a batch equal to the
  // item's quantity prints no "QTD: " line.
  TProd &Produto(double qCom = 10) { return NovoItem("A", qCom, 1).Prod; }
  // Reloads on every call, so a test can change a setting and ask for the text again.
  std::string InfAdProd() {
    Carregar();
    return Campo(0, "infAdProd");
  }
};

const TDateTime kFab = EncodeDate(2024, 1, 15);
const TDateTime kVal = EncodeDate(2026, 1, 15);

// Leaves `vPMC` unset on purpose: the price line appears only for callers that give it a value.
TmedCollectionItem &NovoMedicamento(TProd &prod, double qLote) {
  TmedCollectionItem &med = prod.med.Add();
  med.cProdANVISA = "1234567890123";
  med.nLote = "L01";
  med.qLote = C(qLote);
  med.dFab = kFab;
  med.dVal = kVal;
  return med;
}

// Before version 4.00 the text has batch, dates and price but no ANVISA code, although the helper
// fills it. The second batch holds 2.5 of the item's 10, so its quantity is printed. An empty line
// separates the two medicines.
TEST_F(Detalhes, MedicamentoAntesDa400) {
  nfe.infNFe.SetVersao(3.1);
  TProd &prod = Produto(10);
  NovoMedicamento(prod, 10);  // the whole quantity: no "QTD: "
  NovoMedicamento(prod, 2.5).vPMC = C(1234.5);
  EXPECT_EQ(InfAdProd(),
            "\rLOTE: L01\r\nFAB: 15/01/2024\r\nVAL: 15/01/2026\r\n\r\nLOTE: L01\r\nQTD: 2,50\r\n"
            "FAB: 15/01/2024\r\nVAL: 15/01/2026\r\nPMC: 1.234,50");
}

// In version 4.00 only the ANVISA code and the price come from this group. Batch and dates are
// filled here as well, but they are left out of the text.
TEST_F(Detalhes, MedicamentoNa400) {
  TProd &prod = Produto();
  NovoMedicamento(prod, 2).vPMC = C(9.9);
  EXPECT_EQ(InfAdProd(), "\rC.P. ANVISA: 1234567890123\r\nPMC: 9,90");
}

// A date the XML leaves out is not printed (it would read 30/12/1899).
TEST_F(Detalhes, MedicamentoSemDatasNaoMostraDatas) {
  nfe.infNFe.SetVersao(2.0);
  TProd &prod = Produto(1);
  TmedCollectionItem &med = NovoMedicamento(prod, 1);
  // Zero stands for an absent date. The batch quantity equals the item's quantity of 1, so nothing
  // but the batch number is left to print.
  med.dFab = med.dVal = 0;
  EXPECT_EQ(InfAdProd(), "\rLOTE: L01");
}

// Even without line breaks inside a batch, each batch starts a new line. The first loses its
// leading "- " while the second keeps it. Quantity is printed only where it differs from the
// item's 10, and the aggregation code only where it is filled.
TEST_F(Detalhes, Rastro) {
  TProd &prod = Produto(10);
  TrastroCollectionItem &primeiro = prod.rastro.Add();
  primeiro.nLote = "R1";
  primeiro.qLote = C(10);
  primeiro.dFab = kFab;
  primeiro.dVal = kVal;
  TrastroCollectionItem &segundo = prod.rastro.Add();
  segundo.nLote = "R2";
  segundo.qLote = C(1234.5);
  segundo.dFab = kFab;
  segundo.dVal = kVal;
  segundo.cAgreg = "AG9";
  dm.fQuebraLinhaEmDetalhamentoEspecifico = false;
  EXPECT_EQ(InfAdProd(),
            "\rLOTE: R1 - FAB: 15/01/2024 - VAL: 15/01/2026\r\n- LOTE: R2 - QTD: 1.234,50 - FAB: "
            "15/01/2024 - VAL: 15/01/2026 - C.AGREGAÇÃO: AG9");
}

// The item's text, the approximate taxes and the batch are separate lines, never "64,20LOTE:".
TEST_F(Detalhes, TextosDoItemSeparados) {
  // The item is worth 10 x 1, so a tax of 2 reads as 20,00%. The batch covers the full quantity
  // and therefore shows no "QTD: ".
  TDetCollectionItem &item = NovoItem("A", 10, 1);
  item.infAdProd = "Preço 64,20";
  item.Imposto.vTotTrib = C(2);
  TrastroCollectionItem &rastro = item.Prod.rastro.Add();
  rastro.nLote = "R1";
  rastro.qLote = C(10);
  rastro.dFab = kFab;
  rastro.dVal = kVal;
  dm.FExibirTotalTributosItem = true;
  EXPECT_EQ(InfAdProd(),
            "\rPreço 64,20\r\nVal Aprox Tributos: R$ 2,00 (20,00%)\r\nLOTE: R1\r\nFAB: "
            "15/01/2024\r\nVAL: 15/01/2026");
  // Second pass over the same item: without the tax line and with the batch on one line, the
  // item's text must still end before "LOTE".
  dm.FExibirTotalTributosItem = false;
  dm.fQuebraLinhaEmDetalhamentoEspecifico = false;
  EXPECT_EQ(InfAdProd(), "\rPreço 64,20\r\nLOTE: R1 - FAB: 15/01/2024 - VAL: 15/01/2026");
}

TEST_F(Detalhes, Arma) {
  TProd &prod = Produto();
  TarmaCollectionItem &arma = prod.arma.Add();
  arma.tpArma = TdfeTipoArma::taUsoRestrito;
  arma.nSerie = "A1";
  arma.nCano = "C1";
  arma.descr = "Pistola";
  EXPECT_EQ(InfAdProd(),
            "\rTIPO DE ARMA: 1-USO RESTRITO\r\nNo. SÉRIE ARMA: A1\r\nNo. SÉRIE CANO: C1\r\n"
            "DESCRIÇÃO ARMA: Pistola");
  // Weapons have a switch of their own. With it off and no other text on the item, the column is
  // empty and doesn't even hold the leading CR.
  dm.FImprimirDadosArma = false;
  EXPECT_EQ(InfAdProd(), "");
}

// The number of decimals depends on the field: four for the ambient-temperature quantity and for
// the CIDE base and rate, two for the CIDE amount, three for the pump readings. Trailing zeros are
// kept, so 12400 prints as "12.400,000".
TEST_F(Detalhes, CombustivelCompleto) {
  TComb &comb = Produto().comb;
  comb.cProdANP = 320102001;
  comb.CODIF = "CF77";
  comb.qTemp = C(1234.5678);
  comb.UFcons = "SP";
  comb.CIDE.qBCProd = C(1000);
  comb.CIDE.vAliqProd = C(0.1);
  comb.CIDE.vCIDE = C(100);
  comb.encerrante.nBico = 3;
  comb.encerrante.nBomba = 1;
  comb.encerrante.nTanque = 2;
  comb.encerrante.vEncIni = C(12345.678);
  comb.encerrante.vEncFin = C(12400);
  EXPECT_EQ(InfAdProd(),
            "\rCÓD. PRODUTO ANP: 320102001\r\nAUTORIZAÇÃO/CODIF: CF77\r\n"
            "QTD. FATURADA TEMP. AMBIENTE: 1.234,5678\r\nUF DE CONSUMO: SP\r\n"
            "BASE DE CÁLCULO CIDE: 1.000,0000\r\nALÍQUOTA CIDE: 0,1000\r\nVALOR CIDE: 100,00\r\n"
            "ENCERRANTE\r\nBICO: 3\r\nBOMBA: 1\r\nTANQUE: 2\r\nNO INÍCIO: 12.345,678\r\n"
            "NO FINAL: 12.400,000");
}

// The CIDE and pump groups are left unset and must vanish completely, including the "ENCERRANTE"
// heading; an empty authorisation code also prints no line.
TEST_F(Detalhes, CombustivelMinimo) {
  TComb &comb = Produto().comb;
  comb.cProdANP = 210203001;
  comb.UFcons = "RJ";
  EXPECT_EQ(InfAdProd(), "\rCÓD. PRODUTO ANP: 210203001\r\nUF DE CONSUMO: RJ");
}

// ---- Unit, quantity and unit value ------------------------------------------------------

struct CasoUnidade {
  const char *nome;
  TImprimirUnidQtdeValor modo;
  const char *uTrib;
  double qTrib;
  double vUnTrib;
  const char *unidade;
  const char *quantidade;
  const char *valorUnitario;
};

class UnidadeQuantidadeValor : public Itens, public ::testing::WithParamInterface<CasoUnidade> {};

// The commercial side is fixed at 3 "CX" of 12 and only the taxable side varies. With 36 units at
// 1 both describe the same total of 36.
TEST_P(UnidadeQuantidadeValor, PelaConfiguracao) {
  const CasoUnidade &caso = GetParam();
  TProd &prod = NovoItem("A", 3, 12).Prod;
  prod.uCom = "CX";
  prod.uTrib = caso.uTrib;
  prod.qTrib = C(caso.qTrib);
  prod.vUnTrib = caso.vUnTrib;
  dm.FImprimirUnQtVlComercial = caso.modo;
  Carregar();
  EXPECT_EQ(Campo(0, "Unidade"), caso.unidade);
  EXPECT_EQ(Campo(0, "Quantidade"), caso.quantidade);
  EXPECT_EQ(Campo(0, "ValorUnitario"), caso.valorUnitario);
}

constexpr auto kCom = TImprimirUnidQtdeValor::iuComercial;
constexpr auto kTrib = TImprimirUnidQtdeValor::iuTributavel;
constexpr auto kAmbas = TImprimirUnidQtdeValor::iuComercialETributavel;

// One mode governs the three columns together, so unit, quantity and unit value have the same
// number of lines. A missing taxable unit also leaves just the commercial values, with no empty
// second line.
INSTANTIATE_TEST_SUITE_P(
    Modos, UnidadeQuantidadeValor,
    ::testing::Values(CasoUnidade{"Comercial", kCom, "UN", 36, 1, "CX", "3,00", "12,00"},
                      CasoUnidade{"Tributavel", kTrib, "UN", 36, 1, "UN", "36,00", "1,00"},
                      CasoUnidade{"Ambas", kAmbas, "UN", 36, 1, "CX\r\nUN", "3,00\r\n36,00",
                                  "12,00\r\n1,00"},
                      // Equal units print the commercial values alone.
                      CasoUnidade{"AmbasMesmaUnidade", kAmbas, "CX", 36, 1, "CX", "3,00", "12,00"},
                      CasoUnidade{"AmbasSemTributavel", kAmbas, "", 0, 0, "CX", "3,00", "12,00"}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// The configured counts are minimums: 3 pads 3.5 to "3,500", while 4 doesn't cut 1234.56789, whose
// fifth decimal is significant.
TEST_F(Itens, FormatosLidosDosParametros) {
  TProd &prod = NovoItem("A", 3.5, 1234.5).Prod;
  prod.vUnCom = 1234.56789;
  TCasasDecimais &casas = danfe.CasasDecimais();
  casas.Set_qCom(3);
  casas.Set_vUnCom(4);
  Carregar();
  EXPECT_EQ(Campo(0, "Quantidade"), "3,500");
  EXPECT_EQ(Campo(0, "ValorUnitario"), "1.234,56789");

  // Under a mask the number is rounded to the mask's own decimals, 1234.56789 becoming
  // "1.234,568". The second `Carregar` is required, since the items take their formats from
  // Parametros and not straight from `casas`.
  casas.Formato = TDetFormato::tdetMascara;
  casas._Mask_qCom = "0.0";
  casas._Mask_vUnCom = "###,##0.000";
  Carregar();
  EXPECT_EQ(Campo(0, "Quantidade"), "3,5");
  EXPECT_EQ(Campo(0, "ValorUnitario"), "1.234,568");
}

// The items fill Parametros themselves when it has no row yet.
TEST_F(Itens, ParametrosPreenchidosQuandoVazios) {
  NovoItem("A", 3.5, 1);
  danfe.CasasDecimais().Set_qCom(1);
  // Calls `CarregaDadosProdutos` directly, as `Carregar` would fill Parametros beforehand and hide
  // what is tested. One decimal is configured, but quantities show at least two, hence "3,50".
  dm.cdsParametros.Clear();
  dm.CarregaDadosProdutos();
  EXPECT_EQ(dm.cdsParametros.rowCount(), 1);
  EXPECT_EQ(Campo(0, "Quantidade"), "3,50");
}

// A provider without a DANFE component fills with the settings' defaults.
TEST(ItensSemComponente, UsamOsPadroes) {
  TNFe nfe;
  TDetCollectionItem &item = nfe.Det.Add();
  item.Prod.uCom = "UN";
  item.Prod.qCom = C(3.5);
  item.Prod.vUnCom = 1234.5;
  item.Prod.vProd = C(4320.75);
  item.Prod.vDesc = C(0.75);
  // Built without a component, so the formats and the choice of net total can't come from `danfe`
  // settings. The defaults give two decimals and a net value: 4320.75 - 0.75 = 4.320,00.
  TLmdNFeFRClass dm(nullptr);
  dm.FNFe = &nfe;
  dm.CarregaDadosProdutos();
  ASSERT_EQ(dm.cdsDadosProdutos.rowCount(), 1);
  EXPECT_EQ(Lido(dm.cdsDadosProdutos, "Quantidade"), "3,50");
  EXPECT_EQ(Lido(dm.cdsDadosProdutos, "ValorUnitario"), "1.234,50");
  EXPECT_EQ(Lido(dm.cdsDadosProdutos, "VProd"), "4.320,00");
}

// ---- Through the reader ------------------------------------------------------------------

std::string LerFixture(const char *nome) {
  // Opened in binary so that the reader gets the file's bytes unchanged, line ends included. A
  // file that can't be opened yields an empty string, which then shows up as a failed load in the
  // test.
  std::ifstream arquivo(std::string(DANFE_FIXTURES) + "/" + nome, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << arquivo.rdbuf();
  return conteudo.str();
}

TEST(ItensLidos, DetalhesVindosDoXML) {
  TLmdNFe componente;
  TLmdNFeDANFEFR danfe;
  danfe.SetLmdNFe(&componente);
  // ASSERT stops the test here when loading fails, so the first document isn't indexed in an empty
  // list.
  ASSERT_TRUE(componente.NotasFiscais().LoadFromString(LerFixture("itens-detalhes.xml")));
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  // Points into the list owned by `componente`, which must outlive the loading below.
  dm.FNFe = &componente.NotasFiscais()[0].NFe();
  dm.CarregaParametros();
  dm.CarregaDadosProdutos();
  report::DataSet &tabela = dm.cdsDadosProdutos;
  ASSERT_EQ(tabela.rowCount(), 3);
  tabela.MoveTo(0);
  EXPECT_EQ(Lido(tabela, "XProd"), "Gasolina comum\rbico 3");
  EXPECT_EQ(Lido(tabela, "infAdProd"),
            "\rAbastecimento\r\nCÓD. PRODUTO ANP: 320102001\r\nDESCRIÇÃO ANP: GASOLINA C "
            "COMUM\r\nUF DE CONSUMO: GO\r\nENCERRANTE"
            "\r\nBICO: 3\r\nTANQUE: 1\r\nNO INÍCIO: 1.000,500\r\nNO FINAL: 1.040,750");
  EXPECT_EQ(Lido(tabela, "Quantidade"), "40,25");
  tabela.MoveTo(1);
  // Two groups of the XML feed this text: the medicine gives the ANVISA code and price, and the
  // batch that follows gives number, quantity and dates.
  EXPECT_EQ(Lido(tabela, "infAdProd"),
            "\rC.P. ANVISA: 1007300010019\r\nPMC: 45,90\r\nLOTE: LT-9\r\nQTD: 1,00\r\n"
            "FAB: 10/02/2024\r\nVAL: 10/02/2025");
  tabela.MoveTo(2);
  // A three-digit code in the `CST` column is the CSOSN, chosen by the issuer's regime as in
  // CSTOuCSOSNPeloRegimeDoEmissor.
  EXPECT_EQ(Lido(tabela, "CST"), "102");
  EXPECT_EQ(Lido(tabela, "vDesc"), "2,00");
  EXPECT_EQ(Lido(tabela, "VProd"), "18,00");
}

}  // namespace
}  // namespace lumidoc
