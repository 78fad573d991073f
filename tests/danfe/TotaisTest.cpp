// The data sets of taxes, transport, volumes, invoice and instalments, payments, service tax,
// places and additional information.
#include <gtest/gtest.h>

#include <functional>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "ParametrosTotaisApoio.h"

namespace lumidoc {
namespace {

using teste::Celula;
using teste::DiaHora;
using teste::NomeDoCaso;
// Expected text for a cell without a value, kept apart from an empty string because the tables
// below distinguish the two: VTribFonte without a source expects this text, while the tBand of a
// payment without a card expects "".
constexpr const char *kNulo = "(nulo)";

Currency Reais(double valor) { return Currency::FromDouble(valor); }

// Each test gets a fresh document and a fresh data module, so options changed by one test never
// reach the next. The pattern is to edit nfe or the options on dm(), call one Carrega method, then
// read the cells of the matching table.
class TotaisTest : public ::testing::Test {
 protected:
  TotaisTest() {
    nfe.infNFe.ID = "NFe35140311222333000181550010000045671123456792";
    // The default layout is 4.00. Cases about the older layouts override it before filling, since
    // freight text and invoice row depend on the version.
    nfe.infNFe.SetVersao(4.00);
    // FNFe is a plain pointer to the member below, not a copy, so tests can go on editing nfe
    // after construction and the next Carrega call sees the changes.
    dm().FNFe = &nfe;
  }
  TLmdNFeFRClass &dm() { return danfe.dmDanfe(); }

  TLmdNFeDANFEFR danfe;
  TNFe nfe;
};

// ---- a 3.10 document read from XML, data set by data set ------------------------------------

struct CampoEsperado {
  // Compared with the table's userName() by TabelaPorNome, so the spelling must match exactly,
  // case included.
  const char *tabela;
  // Zero-based row, needed where a table has several, as with the two volumes or the five
  // payments.
  int linha;
  const char *campo;
  const char *valor;
};

// Some expected values are derived. ValorApagar is 150 (VProd) - 5 (VDesc) + 1.5 (VOutro) = 146.5;
// the freight of 20 is not in it, although VNF at 166.5 does include it. VTribPerc is 30 / 150 =
// 20 percent, taken over the products and not over VNF. vTotPago is VProd plus the change, 150 +
// 0, and so differs from the vPag of 166.5 in Pagamento.
const CampoEsperado kDocumento310[] = {
    {"CalculoImposto", 0, "VBC", "165"},
    {"CalculoImposto", 0, "VICMS", "29.7"},
    {"CalculoImposto", 0, "VBCST", "0"},
    {"CalculoImposto", 0, "VProd", "150"},
    {"CalculoImposto", 0, "VFrete", "20"},
    {"CalculoImposto", 0, "VDesc", "5"},
    {"CalculoImposto", 0, "VPIS", "0.98"},
    {"CalculoImposto", 0, "VCOFINS", "4.5"},
    {"CalculoImposto", 0, "VOutro", "1.5"},
    {"CalculoImposto", 0, "VNF", "166.5"},
    {"CalculoImposto", 0, "VTotTrib", "30"},
    {"CalculoImposto", 0, "ValorApagar", "146.5"},
    {"CalculoImposto", 0, "VTribPerc", "20"},
    {"CalculoImposto", 0, "VTribFonte", kNulo},
    {"CalculoImposto", 0, "vTroco", "0"},
    {"CalculoImposto", 0, "vTotPago", "150"},
    {"Transportador", 0, "ModFrete", "1 - DEST/REM"},
    {"Transportador", 0, "CNPJCPF", "55.666.777/0001-88"},
    {"Transportador", 0, "XNome", "Transportes Rapidos"},
    {"Transportador", 0, "IE", "555666777"},
    {"Transportador", 0, "XEnder", "Rodovia 1, km 5"},
    {"Transportador", 0, "XMun", "SÃO PAULO"},
    {"Transportador", 0, "UF", "SP"},
    {"Veiculo", 0, "PLACA", "ABC1D23"},
    {"Veiculo", 0, "UF", "SP"},
    {"Veiculo", 0, "RNTC", "12345678"},
    {"Volumes", 0, "QVol", "2"},
    {"Volumes", 0, "Esp", "CAIXA"},
    {"Volumes", 0, "Marca", "ACME"},
    {"Volumes", 0, "NVol", "1-2"},
    {"Volumes", 0, "PesoL", "10.5"},
    {"Volumes", 0, "PesoB", "11.25"},
    {"Volumes", 1, "QVol", "1"},
    {"Volumes", 1, "Esp", "PALETE"},
    {"Volumes", 1, "PesoB", "120"},
    {"ISSQN", 0, "vSERV", "40"},
    {"ISSQN", 0, "vBC", "40"},
    {"ISSQN", 0, "vISS", "2"},
    {"ISSQN", 0, "vDescIncond", "1"},
    {"ISSQN", 0, "vISSRet", "0.5"},
    {"Fatura", 0, "iForma", "0"},
    {"Fatura", 0, "Pagamento", "PAGAMENTO À VISTA"},
    {"Fatura", 0, "nFat", "FAT-77"},
    {"Fatura", 0, "vOrig", "166.5"},
    {"Fatura", 0, "vDesc", "0"},
    {"Fatura", 0, "vLiq", "166.5"},
    {"LocalRetirada", 0, "CNPJ", "987.654.321-00"},
    {"LocalRetirada", 0, "XLgr", "Estrada Velha"},
    {"LocalRetirada", 0, "Nro", "km 3"},
    {"LocalRetirada", 0, "XCpl", "Galpao 2"},
    {"LocalRetirada", 0, "XBairro", "Rural"},
    {"LocalRetirada", 0, "CMun", "5200258"},
    {"LocalRetirada", 0, "XMun", "SÃO JOÃO D'ALIANÇA"},
    {"LocalRetirada", 0, "UF", "GO"},
    {"LocalEntrega", 0, "CNPJ", "99.888.777/0001-66"},
    {"LocalEntrega", 0, "XMun", "RIO DE JANEIRO"},
    {"LocalEntrega", 0, "UF", "RJ"},
    {"Pagamento", 0, "tPag", "Dinheiro"},
    {"Pagamento", 0, "vPag", "166.5"},
    {"Pagamento", 0, "vTroco", kNulo},
    // Without a card operator the CNPJ mask comes out zero-filled.
    {"Pagamento", 0, "CNPJ", "00.000.000/0000-00"},
    {"InformacoesAdicionais", 0, "OBS",
     "Regime especial 12\r\nVendedor: Joana\r\nPedido 55\r\nEntregar pela manha\r\n"},
    {"InformacoesAdicionais", 0, "LinhasOBS", "1"},
};

// Linear search by userName() over the tables listed here; a table missing from the list cannot be
// used in a CampoEsperado row until it is added. The reference returned belongs to dm and lives no
// longer than it does.
const report::DataSet &TabelaPorNome(const TLmdNFeFRClass &dm, const std::string &nome) {
  for (const report::DataSet *tabela :
       {&dm.cdsIdentificacao, &dm.cdsEmitente, &dm.cdsDestinatario, &dm.cdsCalculoImposto,
        &dm.cdsTransportador, &dm.cdsVeiculo, &dm.cdsVolumes, &dm.cdsDuplicatas, &dm.cdsISSQN,
        &dm.cdsFatura, &dm.cdsLocalRetirada, &dm.cdsLocalEntrega, &dm.cdsPagamento,
        &dm.cdsInformacoesAdicionais})
    if (tabela->userName().toStdString() == nome) return *tabela;
  // An unknown name throws, so a misspelt table in the expected data fails the test instead of
  // being skipped.
  throw std::invalid_argument(nome);
}

// Fills only the tables this suite is about. Identificacao, Emitente and Destinatario are not
// loaded here, so a test that reads them has to call CarregaDadosNFe instead.
void CarregaTotais(TLmdNFeFRClass &dm) {
  dm.CarregaCalculoImposto();
  dm.CarregaTransportador();
  dm.CarregaVeiculo();
  dm.CarregaVolumes();
  dm.CarregaDuplicatas();
  dm.CarregaISSQN();
  dm.CarregaLocalRetirada();
  dm.CarregaLocalEntrega();
  dm.CarregaFatura();
  dm.CarregaPagamento();
  dm.CarregaInformacoesAdicionais();
}

// The data module points into the document owned by componente. Declaring componente before danfe
// makes it outlive danfe, because locals are destroyed in reverse order.
TEST(DocumentoLido, Versao310AVista) {
  TLmdNFe componente;
  // A fatal assertion, because the code below takes element 0 of the list and that needs a loaded
  // document.
  ASSERT_TRUE(componente.NotasFiscais().LoadFromString(teste::LerFixture("totais-310-avista.xml")));
  TLmdNFeDANFEFR danfe;
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  dm.FNFe = &componente.NotasFiscais()[0].NFe();
  CarregaTotais(dm);
  for (const CampoEsperado &esperado : kDocumento310) {
    // Adds "table.field" to a failure message; without it every mismatch in the loop would report
    // the same source line.
    SCOPED_TRACE(std::string(esperado.tabela) + "." + esperado.campo);
    const report::DataSet &tabela = TabelaPorNome(dm, esperado.tabela);
    // Non-fatal on purpose of the loop: one run reports all the wrong cells rather than stopping
    // at the first.
    EXPECT_EQ(Celula(tabela, esperado.campo, esperado.linha), esperado.valor);
  }
  // A cash sale of this layout shows its terms in Fatura, and its instalments too.
  EXPECT_EQ(dm.cdsDuplicatas.rowCount(), 1);
  // The cell table can only show that expected rows exist. The row counts also catch surplus rows,
  // such as a third volume.
  EXPECT_EQ(dm.cdsVolumes.rowCount(), 2);
  EXPECT_EQ(dm.cdsPagamento.rowCount(), 1);
}

// What an accountant reads off the page: every value of the XML, none cut, none invented.
const CampoEsperado kDocumento400[] = {
    {"Emitente", 0, "Fone", "+55(11)99999-9999"},
    {"Emitente", 0, "DADOS_ENDERECO",
     "Rua A, 1 - Centro - SÃO PAULO - SP - CEP: 01001-000\r Fone: +55(11)99999-9999"},
    {"Destinatario", 0, "CEP", "00037-741"},
    {"Destinatario", 0, "XMun", "JABOATÃO DOS GUARARAPES"},
    {"Identificacao", 0, "VerProc", "ERP Loja 12.4.1-b"},
    {"LocalRetirada", 0, "CNPJ", "99.888.777/0001-66"},
    {"LocalRetirada", 0, "XNome", "Depósito Central Ltda"},
    {"LocalRetirada", 0, "IE", "244827055110"},
    {"LocalRetirada", 0, "XCpl", "Galpão 2"},
    {"LocalRetirada", 0, "CEP", "01310-100"},
    {"LocalRetirada", 0, "Fone", "(19)3333-4444"},
    {"LocalRetirada", 0, "XMun", "CAMPINAS"},
    {"LocalEntrega", 0, "CNPJ", "123.456.789-09"},
    {"LocalEntrega", 0, "XNome", "Maria Compradora"},
    {"LocalEntrega", 0, "CEP", ""},
    {"LocalEntrega", 0, "Fone", ""},
    {"CalculoImposto", 0, "vICMSUFDest", "8.4"},
    {"CalculoImposto", 0, "vICMSUFRemet", "1.25"},
    {"CalculoImposto", 0, "vFCPUFDest", "2.8"},
    {"Volumes", 0, "QVol", kNulo},
    {"Volumes", 0, "PesoL", kNulo},
    {"Volumes", 0, "PesoB", kNulo},
    {"Volumes", 0, "Esp", "CAIXA"},
    {"Duplicatas", 0, "NDup", "00007777-01/12"},
    {"Pagamento", 0, "tPag", "Pagamento Instantâneo (PIX) – Dinâmico"},
    {"Pagamento", 0, "tBand", ""},
    {"Pagamento", 1, "tPag", "Outros - Permuta de mercadorias"},
    {"Pagamento", 2, "tPag", "77"},
    {"Pagamento", 3, "tPag", "Cartão de Crédito"},
    {"Pagamento", 3, "tBand", "MasterCard"},
    {"Pagamento", 3, "cAut", "AUT-998877"},
    {"Pagamento", 3, "CNPJ", "11.222.333/0001-81"},
    {"Pagamento", 4, "tPag", "Dinheiro"},
    {"InformacoesAdicionais", 0, "OBS", "Pedido \"urgente\" nº 55\r\n"},
};

TEST(DocumentoLido, Versao400Completo) {
  TLmdNFe componente;
  ASSERT_TRUE(
      componente.NotasFiscais().LoadFromString(teste::LerFixture("totais-400-completo.xml")));
  TLmdNFeDANFEFR danfe;
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  dm.FNFe = &componente.NotasFiscais()[0].NFe();
  // The full load is needed here, as kDocumento400 also names Emitente, Destinatario and
  // Identificacao, which CarregaTotais leaves out.
  dm.CarregaDadosNFe();
  for (const CampoEsperado &esperado : kDocumento400) {
    SCOPED_TRACE(std::string(esperado.tabela) + "." + esperado.campo);
    const report::DataSet &tabela = TabelaPorNome(dm, esperado.tabela);
    EXPECT_EQ(Celula(tabela, esperado.campo, esperado.linha), esperado.valor);
  }
}

// Filling again empties every table first: a second document never sees the first one's rows.
TEST(DocumentoLido, SegundoDocumentoNaoHerdaLinhas) {
  TLmdNFe componente;
  ASSERT_TRUE(componente.NotasFiscais().LoadFromString(teste::LerFixture("totais-310-avista.xml")));
  TLmdNFeDANFEFR danfe;
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  // The first pass must put rows in the tables, or the zero counts after the second pass would
  // prove nothing. The same dm is used for both passes for that reason.
  dm.FNFe = &componente.NotasFiscais()[0].NFe();
  CarregaTotais(dm);
  TNFe vazia;
  // Redirecting the pointer is all it takes to change documents; the tables keep the old rows
  // until the Carrega methods run again.
  dm.FNFe = &vazia;
  CarregaTotais(dm);
  EXPECT_EQ(dm.cdsVolumes.rowCount(), 0);
  EXPECT_EQ(dm.cdsLocalRetirada.rowCount(), 0);
  EXPECT_EQ(dm.cdsLocalEntrega.rowCount(), 0);
  EXPECT_EQ(dm.cdsPagamento.rowCount(), 0);
  // Unlike volumes or payments, the tax totals have one row even for an empty document. The check
  // is therefore on the content: VNF must be "0" and not the 166.5 left by the first document.
  EXPECT_EQ(dm.cdsCalculoImposto.rowCount(), 1);
  EXPECT_EQ(Celula(dm.cdsCalculoImposto, "VNF"), "0");
  EXPECT_EQ(Celula(dm.cdsInformacoesAdicionais, "OBS"), "");
}

// ---- tax percentage and change ---------------------------------------------------------------

struct CasoPercentual {
  // Used as the suffix of the generated test name. googletest accepts only ASCII letters, digits
  // and underscores there and requires the names in a suite to be unique.
  const char *nome;
  TdfePercentualTributos base;
  // Matters only with ptPersonalizado; the other cases pass 0.
  double personalizado;
  double vNF, vProd, vTotTrib;
  const char *esperado;
};

// vNF and vProd differ so that using the wrong base shows: 50 / 200 gives 25, 50 / 250 gives 20. A
// base of zero must give "0" rather than a division by zero. The custom percentage is printed as
// configured, 12.5, whatever the totals would yield.
const CasoPercentual kCasosPercentual[] = {
    {"sobre_produtos", TdfePercentualTributos::ptValorProdutos, 0, 250, 200, 50, "25"},
    {"produtos_zerados", TdfePercentualTributos::ptValorProdutos, 0, 250, 0, 50, "0"},
    {"sobre_nota", TdfePercentualTributos::ptValorNF, 0, 250, 200, 50, "20"},
    {"nota_zerada", TdfePercentualTributos::ptValorNF, 0, 0, 200, 50, "0"},
    {"personalizado", TdfePercentualTributos::ptPersonalizado, 12.5, 250, 200, 50, "12.5"},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one inherited through TotaisTest.
class PercentualTest : public TotaisTest, public ::testing::WithParamInterface<CasoPercentual> {};

TEST_P(PercentualTest, VTribPerc) {
  const CasoPercentual &caso = GetParam();
  // The options are read while the table is being filled, so they have to be set before
  // CarregaCalculoImposto.
  dm().FTributosPercentual = caso.base;
  dm().FTributosPercentualPersonalizado = caso.personalizado;
  nfe.Total.ICMSTot.vNF = Reais(caso.vNF);
  nfe.Total.ICMSTot.vProd = Reais(caso.vProd);
  nfe.Total.ICMSTot.vTotTrib = Reais(caso.vTotTrib);
  dm().CarregaCalculoImposto();
  EXPECT_EQ(Celula(dm().cdsCalculoImposto, "VTribPerc"), caso.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, PercentualTest, ::testing::ValuesIn(kCasosPercentual),
                         NomeDoCaso());

// Change can come from two places, the document (pag.vTroco) and the configuration (FvTroco), and
// it shows up in two tables, which do not follow the same source.
struct CasoTroco {
  const char *nome;
  double trocoDoDocumento;
  double trocoConfigurado;
  const char *vTroco;
  const char *vTotPago;
  const char *linhaDeTroco;  // vPag of the "Troco R$" row; "" when there is none
};

// In CalculoImposto the document's change wins and the configured one is used when the document
// has none; vTotPago is then vProd plus that change, so 100 + 5 = 105 or 100 + 2 = 102. The extra
// row in Pagamento follows the configured value alone: "documento_prevalece" shows 5 in the totals
// but 2 in the row, and "do_documento" has no row at all.
const CasoTroco kCasosTroco[] = {
    {"do_documento", 5, 0, "5", "105", ""},
    {"configurado", 0, 2, "2", "102", "2"},
    {"documento_prevalece", 5, 2, "5", "105", "2"},
    {"sem_troco", 0, 0, "0", "100", ""},
};

class TrocoTest : public TotaisTest, public ::testing::WithParamInterface<CasoTroco> {};

TEST_P(TrocoTest, TrocoEPago) {
  const CasoTroco &caso = GetParam();
  nfe.Total.ICMSTot.vProd = Reais(100);
  nfe.pag.vTroco = Reais(caso.trocoDoDocumento);
  // This payment becomes row 0, which puts the change row at index 1. Its 105 is not the source of
  // vTotPago: the "configurado" case still expects 102.
  nfe.pag.Add().vPag = Reais(105);
  dm().FvTroco = Reais(caso.trocoConfigurado);
  dm().CarregaCalculoImposto();
  dm().CarregaPagamento();
  EXPECT_EQ(Celula(dm().cdsCalculoImposto, "vTroco"), caso.vTroco);
  EXPECT_EQ(Celula(dm().cdsCalculoImposto, "vTotPago"), caso.vTotPago);
  const bool comLinhaDeTroco = *caso.linhaDeTroco != '\0';
  // Fatal, because row 1 is read below.
  ASSERT_EQ(dm().cdsPagamento.rowCount(), comLinhaDeTroco ? 2 : 1);
  if (!comLinhaDeTroco) return;
  EXPECT_EQ(Celula(dm().cdsPagamento, "tPag", 1), "Troco R$");
  EXPECT_EQ(Celula(dm().cdsPagamento, "vPag", 1), caso.linhaDeTroco);
  // The change row leaves the CNPJ null, whereas a real payment without a card operator gets the
  // zero-filled mask seen in kDocumento310.
  EXPECT_EQ(Celula(dm().cdsPagamento, "CNPJ", 1), kNulo);
}

INSTANTIATE_TEST_SUITE_P(Casos, TrocoTest, ::testing::ValuesIn(kCasosTroco), NomeDoCaso());

TEST_F(TotaisTest, FonteDosTributos) {
  dm().CarregaCalculoImposto();
  // With no source configured the cell is null, not an empty pair of brackets; the "(Fonte: ...)"
  // wrapping appears only once there is a text to wrap.
  EXPECT_EQ(Celula(dm().cdsCalculoImposto, "VTribFonte"), kNulo);
  dm().FTributosFonte = "Tabela oficial";
  dm().CarregaCalculoImposto();
  EXPECT_EQ(Celula(dm().cdsCalculoImposto, "VTribFonte"), "(Fonte: Tabela oficial)");
}

// Totals near the limit of the fixed-point type: the amount due must not wrap to a negative.
TEST_F(TotaisTest, ValorAPagarDeTotaisEnormes) {
  // Raw units are ten-thousandths. Each amount fits in 64 bits, but their sum, about 1.8e19 raw,
  // is twice what a signed 64-bit integer can hold, so adding them as fixed-point integers would
  // overflow.
  nfe.Total.ICMSTot.vProd = Currency::FromRaw(INT64_MAX - 1);
  nfe.Total.ICMSTot.vOutro = Currency::FromRaw(INT64_MAX - 1);
  dm().CarregaCalculoImposto();
  // Read as a stored value instead of through Celula, so that the number itself is compared and
  // not its text form.
  const report::Value &valor = dm().cdsCalculoImposto.ValueOf(QStringLiteral("ValorApagar"));
  // Fatal, since std::get throws when the variant holds another type.
  ASSERT_TRUE(std::holds_alternative<double>(valor));
  // The expected amount is about 1.8447e15. At this size a double cannot represent the "- 1" raw
  // unit of the inputs, and the comparison tolerates a few units in the last place, so INT64_MAX
  // serves here.
  EXPECT_DOUBLE_EQ(std::get<double>(valor), 2 * (static_cast<double>(INT64_MAX) / 10000));
}

// ---- transport -------------------------------------------------------------------------------

TEST_F(TotaisTest, ModalidadeDoFretePelaVersao) {
  // The same freight mode has two wordings: layout 4.00 prints "DESTINATARIO", 3.10 prints
  // "DEST/REM". Only the version changes between the two fills.
  nfe.Transp.modFrete = TdfeModalidadeFrete::mfContaDestinatario;
  dm().CarregaTransportador();
  EXPECT_EQ(Celula(dm().cdsTransportador, "ModFrete"), "1 - DESTINATARIO");
  nfe.infNFe.SetVersao(3.10);
  dm().CarregaTransportador();
  EXPECT_EQ(Celula(dm().cdsTransportador, "ModFrete"), "1 - DEST/REM");
}

TEST_F(TotaisTest, TransportadorSemDocumentoEPessoaFisica) {
  dm().CarregaTransportador();
  // A carrier without a document number prints blank, not a zero-filled mask as the payment CNPJ
  // does.
  EXPECT_EQ(Celula(dm().cdsTransportador, "CNPJCPF"), "");
  // Eleven digits select the CPF mask; the fourteen-digit carrier in kDocumento310 gets the CNPJ
  // one.
  nfe.Transp.Transporta.CNPJCPF = "12345678909";
  // The "ç" takes two bytes in UTF-8, so upper-casing byte by byte as ASCII would leave it in
  // lower case. The expected "GUAÇU" covers that.
  nfe.Transp.Transporta.xMun = "Mogi-Guaçu";
  dm().CarregaTransportador();
  EXPECT_EQ(Celula(dm().cdsTransportador, "CNPJCPF"), "123.456.789-09");
  EXPECT_EQ(Celula(dm().cdsTransportador, "XMun"), "MOGI-GUAÇU");
}

// ---- instalments and invoice -----------------------------------------------------------------

struct CasoDuplicatas {
  const char *nome;
  double versao;
  TdfeIndicadorPagamento indPag;
  bool exibeFatura;
  int linhas;
};

using enum TdfeIndicadorPagamento;

// Version, payment term and the FExibeCampoFatura switch vary, yet the row count stays at 2: none
// of them may suppress instalments. The invoice table does obey the switch, see kCasosFatura.
const CasoDuplicatas kCasosDuplicatas[] = {
    // The instalments of the XML are always printed, also for a cash sale of the old layouts.
    {"v310_a_vista_com_fatura", 3.10, ipVista, true, 2},
    {"v200_a_vista_com_fatura", 2.00, ipVista, true, 2},
    {"v310_a_vista_sem_fatura", 3.10, ipVista, false, 2},
    {"v310_a_prazo", 3.10, ipPrazo, true, 2},
    {"v400_a_vista", 4.00, ipVista, true, 2},
};

class DuplicatasTest : public TotaisTest, public ::testing::WithParamInterface<CasoDuplicatas> {};

TEST_P(DuplicatasTest, Linhas) {
  const CasoDuplicatas &caso = GetParam();
  nfe.infNFe.SetVersao(caso.versao);
  nfe.Ide.indPag = caso.indPag;
  dm().FExibeCampoFatura = caso.exibeFatura;
  // The reference is used only until the next Add, so the test does not rely on it staying valid
  // when the collection grows.
  TDupCollectionItem &primeira = nfe.Cobr.Dup.Add();
  primeira.nDup = "001";
  primeira.dVenc = DiaHora(2014, 4, 10);
  primeira.vDup = Reais(80.25);
  // Only the number is set, which leaves the due date unset for the blank DVenc check at the end.
  nfe.Cobr.Dup.Add().nDup = "002";
  dm().CarregaDuplicatas();
  const report::DataSet &duplicatas = dm().cdsDuplicatas;
  ASSERT_EQ(duplicatas.rowCount(), caso.linhas);
  if (caso.linhas == 0) return;
  EXPECT_EQ(Celula(duplicatas, "NDup", 0), "001");
  EXPECT_EQ(Celula(duplicatas, "DVenc", 0), "10/04/2014");
  EXPECT_EQ(Celula(duplicatas, "VDup", 0), "80.25");
  // Each instalment row repeats the full document ID, "NFe" prefix included.
  EXPECT_EQ(Celula(duplicatas, "ChaveNFe", 0), nfe.infNFe.ID);
  EXPECT_EQ(Celula(duplicatas, "NDup", 1), "002");
  EXPECT_EQ(Celula(duplicatas, "DVenc", 1), "") << "an absent due date prints blank";
}

INSTANTIATE_TEST_SUITE_P(Casos, DuplicatasTest, ::testing::ValuesIn(kCasosDuplicatas),
                         NomeDoCaso());

// Describes when the single invoice row exists and what it says, depending on version, payment
// term, invoice number and display switch.
struct CasoFatura {
  const char *nome;
  double versao;
  TdfeIndicadorPagamento indPag;
  const char *nFat;
  bool exibeFatura;
  int linhas;
  const char *iForma;
  const char *pagamento;
};

// With the switch off there is no row, even with a number. Layout 4.00 needs an nFat and uses one
// fixed label. In 3.10 the label follows the payment term: a cash sale or ipNenhum gives a row
// even without a number, while ipOutras needs one. ipNenhum has no label, so Pagamento is null
// there.
const CasoFatura kCasosFatura[] = {
    {"desligada", 3.10, ipPrazo, "F1", false, 0, "", ""},
    {"v400_com_numero", 4.00, ipPrazo, "F1", true, 1, "1", "DADOS DA FATURA"},
    {"v400_sem_numero", 4.00, ipPrazo, "", true, 0, "", ""},
    {"v310_a_vista_sem_numero", 3.10, ipVista, "", true, 1, "0", "PAGAMENTO À VISTA"},
    {"v310_a_prazo", 3.10, ipPrazo, "F1", true, 1, "1", "PAGAMENTO A PRAZO"},
    {"v310_outras_sem_numero", 3.10, ipOutras, "", true, 0, "", ""},
    {"v310_outras_com_numero", 3.10, ipOutras, "F1", true, 1, "2", "OUTROS"},
    {"v310_nenhum", 3.10, ipNenhum, "", true, 1, "3", kNulo},
};

class FaturaTest : public TotaisTest, public ::testing::WithParamInterface<CasoFatura> {};

TEST_P(FaturaTest, Linha) {
  const CasoFatura &caso = GetParam();
  nfe.infNFe.SetVersao(caso.versao);
  nfe.Ide.indPag = caso.indPag;
  nfe.Cobr.Fat.nFat = caso.nFat;
  // The amounts are set in every case, also without an invoice number. The null cells expected
  // below thus show that the number decides whether they are copied, not that they happened to be
  // zero.
  nfe.Cobr.Fat.vOrig = Reais(100);
  nfe.Cobr.Fat.vDesc = Reais(10);
  nfe.Cobr.Fat.vLiq = Reais(90);
  dm().FExibeCampoFatura = caso.exibeFatura;
  dm().CarregaFatura();
  const report::DataSet &fatura = dm().cdsFatura;
  ASSERT_EQ(fatura.rowCount(), caso.linhas);
  if (caso.linhas == 0) return;
  EXPECT_EQ(Celula(fatura, "iForma", 0), caso.iForma);
  EXPECT_EQ(Celula(fatura, "Pagamento", 0), caso.pagamento);
  // A row without nFat carries only the payment term; number and amounts stay null together.
  const bool comNumero = *caso.nFat != '\0';
  EXPECT_EQ(Celula(fatura, "nFat", 0), comNumero ? caso.nFat : kNulo);
  EXPECT_EQ(Celula(fatura, "vOrig", 0), comNumero ? "100" : kNulo);
  EXPECT_EQ(Celula(fatura, "vDesc", 0), comNumero ? "10" : kNulo);
  EXPECT_EQ(Celula(fatura, "vLiq", 0), comNumero ? "90" : kNulo);
}

INSTANTIATE_TEST_SUITE_P(Casos, FaturaTest, ::testing::ValuesIn(kCasosFatura), NomeDoCaso());

// ---- places and payments ---------------------------------------------------------------------

TEST_F(TotaisTest, LocaisSemDocumentoFicamVazios) {
  // A street alone must not produce a row, so that a pickup or delivery place nobody is identified
  // for does not appear on the page.
  nfe.Retirada.xLgr = "Rua sem dono";
  nfe.Entrega.xLgr = "Rua sem dono";
  dm().CarregaLocalRetirada();
  dm().CarregaLocalEntrega();
  EXPECT_EQ(dm().cdsLocalRetirada.rowCount(), 0);
  EXPECT_EQ(dm().cdsLocalEntrega.rowCount(), 0);
}

TEST_F(TotaisTest, PagamentoComCartao) {
  // All card fields are filled before the second Add, after which this reference is not touched
  // again.
  TpagCollectionItem &cartao = nfe.pag.Add();
  cartao.tPag = TdfeFormaPagamento::fpCartaoCredito;
  cartao.vPag = Reais(59.9);
  cartao.CNPJ = "11222333000181";
  cartao.tBand = TdfeBandeiraCartao::bcMasterCard;
  cartao.cAut = "AUT123";
  // A second payment without card data checks that there is one row per payment, in document
  // order.
  nfe.pag.Add().tPag = TdfeFormaPagamento::fpDinheiro;
  dm().CarregaPagamento();
  const report::DataSet &pagamento = dm().cdsPagamento;
  ASSERT_EQ(pagamento.rowCount(), 2);
  EXPECT_EQ(Celula(pagamento, "tPag", 0), "Cartão de Crédito");
  EXPECT_EQ(Celula(pagamento, "vPag", 0), "59.9");
  EXPECT_EQ(Celula(pagamento, "CNPJ", 0), "11.222.333/0001-81");
  EXPECT_EQ(Celula(pagamento, "tBand", 0), "MasterCard");
  EXPECT_EQ(Celula(pagamento, "cAut", 0), "AUT123");
  EXPECT_EQ(Celula(pagamento, "tPag", 1), "Dinheiro");
}

// ---- additional information -----------------------------------------------------------------

using AjusteDoDocumento = std::function<void(TNFe &, TLmdNFeFRClass &)>;

// One case edits the document and gives the exact OBS text, line ends included, since the report
// prints the breaks as they are in the cell.
struct CasoInformacoes {
  const char *nome;
  // Receives the data module too, because some cases change a print option and not the document,
  // as "referencias_desligadas" does.
  AjusteDoDocumento ajuste;
  const char *obs;
  const char *linhasObs;
};

// A 44-digit key without the "NFe" prefix. The expected text shows it as eleven groups of four
// digits.
constexpr const char *kChaveReferenciada = "35140311222333000181550010000045671123456792";

// Leaves the document as the fixture made it. The table still gets its one row then, with empty
// text and "0" in LinhasOBS.
void SemInformacoes(TNFe &, TLmdNFeFRClass &) {}

// In these cases LinhasOBS is "0" when OBS is empty and "1" otherwise, however many lines the text
// has: the four printed pieces of "ordem_fisco_e_contribuinte" still give "1". Every non-empty
// text ends with a line break, and each ";" in infCpl becomes one.
const CasoInformacoes kCasosInformacoes[] = {
    {"nada", SemInformacoes, "", "0"},
    {"so_espacos", [](TNFe &n, auto &) { n.InfAdic.infCpl = "   "; }, "", "0"},
    {"ponto_e_virgula_quebra_linha",
     [](TNFe &n, auto &) { n.InfAdic.infCpl = "Pedido 55;Entregar"; }, "Pedido 55\r\nEntregar\r\n",
     "1"},
    // Quotes are the issuer's text, not a way of quoting: kept, and ";" still breaks lines.
    {"aspas_mantidas", [](TNFe &n, auto &) { n.InfAdic.infCpl = "\"NAO GERA CREDITO;IPI\";Fim"; },
     "\"NAO GERA CREDITO\r\nIPI\"\r\nFim\r\n", "1"},
    {"pedacos_nao_aparados", [](TNFe &n, auto &) { n.InfAdic.infCpl = " a ; b"; }, " a \r\n b\r\n",
     "1"},
    {"ordem_fisco_e_contribuinte",
     [](TNFe &n, auto &) {
       // The parts are short and distinct to make their order visible: tax authority observations,
       // infAdFisco, issuer observations, then infCpl. Observations are joined as "xCampo:
       // xTexto".
       TobsFiscoCollectionItem &fisco = n.InfAdic.obsFisco.Add();
       fisco.xCampo = "A";
       fisco.xTexto = "1";
       n.InfAdic.infAdFisco = "FISCO";
       TobsContCollectionItem &cont = n.InfAdic.obsCont.Add();
       cont.xCampo = "B";
       cont.xTexto = "2";
       n.InfAdic.infCpl = "FIM";
     },
     "A: 1\r\nFISCO\r\nB: 2\r\nFIM\r\n", "1"},
    {"epec",
     [](TNFe &n, auto &) {
       // The date and reason lines are optional and follow the contingency sentence; the next case
       // leaves both unset and gets the sentence alone. The contingency block closes with an extra
       // blank line.
       n.Ide.tpEmis = TdfeTipoEmissao::teDPEC;
       n.Ide.dhCont = DiaHora(2021, 2, 3, 4, 5, 6);
       n.Ide.xJust = "Queda do autorizador";
     },
     "DANFE IMPRESSO EM CONTINGÊNCIA - EPEC REGULARMENTE RECEBIDO PELA RECEITA FEDERAL DO "
     "BRASIL\r\nDATA/HORA INÍCIO: 03/02/2021 04:05:06\r\nMOTIVO CONTINGÊNCIA: Queda do "
     "autorizador\r\n\r\n",
     "1"},
    {"epec_sem_data_nem_motivo", [](TNFe &n, auto &) { n.Ide.tpEmis = TdfeTipoEmissao::teDPEC; },
     "DANFE IMPRESSO EM CONTINGÊNCIA - EPEC REGULARMENTE RECEBIDO PELA RECEITA FEDERAL DO "
     "BRASIL\r\n\r\n",
     "1"},
    {"svc_an_sem_texto_de_formulario_de_seguranca",
     [](TNFe &n, auto &) {
       // Contingency text comes after infCpl, so "Obs" is printed first.
       n.Ide.tpEmis = TdfeTipoEmissao::teSVCAN;
       n.InfAdic.infCpl = "Obs";
     },
     "Obs\r\nDANFE EMITIDO EM CONTINGÊNCIA - SVC-AN\r\n\r\n", "1"},
    {"svc_rs", [](TNFe &n, auto &) { n.Ide.tpEmis = TdfeTipoEmissao::teSVCRS; },
     "DANFE EMITIDO EM CONTINGÊNCIA - SVC-RS\r\n\r\n", "1"},
    {"fs_da_formulario_de_seguranca",
     [](TNFe &n, auto &) {
       // No dhCont is set, so the reason follows the sentence directly, without a start-date line.
       n.Ide.tpEmis = TdfeTipoEmissao::teFSDA;
       n.Ide.xJust = "Sem internet";
     },
     "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\nMOTIVO "
     "CONTINGÊNCIA: Sem internet\r\n\r\n",
     "1"},
    {"nfce_offline_sem_texto_nem_data",
     [](TNFe &n, auto &) {
       // Date and reason are filled in deliberately: for model 65 issued offline neither they nor
       // a contingency sentence may reach the text, leaving just infCpl.
       n.Ide.modelo = 65;
       n.Ide.tpEmis = TdfeTipoEmissao::teOffLine;
       n.Ide.dhCont = DiaHora(2021, 2, 3, 4, 5, 6);
       n.Ide.xJust = "Sem internet";
       n.InfAdic.infCpl = "Obs";
     },
     "Obs\r\n", "1"},
    {"fisco_separado_do_contribuinte",
     [](TNFe &n, auto &) {
       // With infCpl empty, the issuer observations are followed by a blank line; in
       // "ordem_fisco_e_contribuinte" the infCpl text takes that place.
       n.InfAdic.infAdFisco = "LEI 10.637";
       TobsContCollectionItem &cont = n.InfAdic.obsCont.Add();
       cont.xCampo = "email";
       cont.xTexto = "a@b.com";
     },
     "LEI 10.637\r\nemail: a@b.com\r\n\r\n", "1"},
    {"documento_referenciado",
     [](TNFe &n, auto &) {
       // Referenced documents are printed ahead of infCpl. This case does not touch the option, so
       // it also pins down that printing them is the default.
       n.Ide.NFref.Add().refNFe = kChaveReferenciada;
       n.InfAdic.infCpl = "X";
     },
     "NFe Ref.:(3514 0311 2223 3300 0181 5500 1000 0045 6711 2345 6792)\r\nX\r\n", "1"},
    {"referencias_desligadas",
     [](TNFe &n, TLmdNFeFRClass &m) {
       n.Ide.NFref.Add().refNFe = kChaveReferenciada;
       n.InfAdic.infCpl = "X";
       m.FImprimirDadosDocReferenciados = false;
     },
     "X\r\n", "1"},
};

class InformacoesTest : public TotaisTest, public ::testing::WithParamInterface<CasoInformacoes> {};

TEST_P(InformacoesTest, OBS) {
  // The adjustment has to run before the fill, as it may change both the document and the options
  // that the fill reads.
  GetParam().ajuste(nfe, dm());
  dm().CarregaInformacoesAdicionais();
  const report::DataSet &informacoes = dm().cdsInformacoesAdicionais;
  // One row is required in every case, including those with no text, and the cells are read only
  // once it is known to exist.
  ASSERT_EQ(informacoes.rowCount(), 1);
  EXPECT_EQ(Celula(informacoes, "OBS"), GetParam().obs);
  EXPECT_EQ(Celula(informacoes, "LinhasOBS"), GetParam().linhasObs);
}

INSTANTIATE_TEST_SUITE_P(Casos, InformacoesTest, ::testing::ValuesIn(kCasosInformacoes),
                         NomeDoCaso());

// infCpl (5000) and infAdFisco (2000) at their schema lengths, with the observations and the
// contingency text, all reach the page.
TEST_F(TotaisTest, OBSInteiro) {
  // Each part uses its own letter, so a long run found in the result can only come from one field.
  nfe.InfAdic.infAdFisco = std::string(2000, 'f');
  nfe.InfAdic.infCpl = std::string(5000, 'a');
  // Ten observations of 20 + 60 characters add over 800 more to the 7000 of the two long fields.
  for (int i = 0; i < 10; ++i) {
    TobsContCollectionItem &obs = nfe.InfAdic.obsCont.Add();
    obs.xCampo = std::string(20, 'c');
    obs.xTexto = std::string(60, 't');
  }
  nfe.Ide.tpEmis = TdfeTipoEmissao::teFSDA;
  dm().CarregaInformacoesAdicionais();
  const std::string obs = Celula(dm().cdsInformacoesAdicionais, "OBS");
  // Searching for the whole run together with its line break fails if even one character is cut
  // from the end.
  EXPECT_NE(obs.find(std::string(2000, 'f') + "\r\n"), std::string::npos);
  // The contingency sentence must start right after the complete infCpl, which checks order and
  // length at once.
  EXPECT_NE(obs.find(std::string(5000, 'a') + "\r\nDANFE EM CONTINGÊNCIA"), std::string::npos);
  EXPECT_NE(obs.find("PROBLEMAS TÉCNICOS\r\n"), std::string::npos);
}

// Without a document every filling leaves its table empty instead of failing.
TEST(SemDocumento, TabelasVazias) {
  // The TotaisTest fixture is not used because its constructor assigns FNFe; here the pointer
  // stays as the component created it.
  TLmdNFeDANFEFR danfe;
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  CarregaTotais(dm);
  // CalculoImposto and InformacoesAdicionais matter most in this list: an empty document gives
  // each of them one row, but no document must give none.
  for (const report::DataSet *tabela :
       {&dm.cdsCalculoImposto, &dm.cdsTransportador, &dm.cdsVeiculo, &dm.cdsISSQN, &dm.cdsFatura,
        &dm.cdsPagamento, &dm.cdsInformacoesAdicionais})
    EXPECT_EQ(tabela->rowCount(), 0) << tabela->userName().toStdString();
}

}  // namespace
}  // namespace lumidoc
