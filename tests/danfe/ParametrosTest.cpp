// The Parametros data set: status message, protocol and contingency lines, the contingency key,
// the settings handed to the template and the logo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "ParametrosTotaisApoio.h"

namespace lumidoc {
namespace {

using teste::Celula;
using teste::DiaHora;
using enum TdfeTipoEmissao;
// The text expected for a cell that holds null, kept apart from an empty string: with no document
// QtdeItens must be null, while an unset Fax must be empty.
constexpr const char *kNulo = "(nulo)";

// Base for the tests that go through CarregaParametros. It starts each test with a fresh document
// that has an ID and an emission date and is already attached to the report module.
class ParametrosTest : public ::testing::Test {
 protected:
  ParametrosTest() {
    nfe.infNFe.ID = "NFe41210111222333000181550010000001235123456785";
    nfe.Ide.dEmi = DiaHora(2021, 1, 7, 9, 30);
    // The module receives the address of nfe, so whatever a test changes in nfe later is seen at
    // the next CarregaParametros.
    dm().FNFe = &nfe;
  }
  TLmdNFeFRClass &dm() { return danfe.dmDanfe(); }
  // Loads the table and reads one cell in a single step, so every setting must be in place before
  // the call. Tests that check several cells load once and read the table directly.
  std::string Campo(const char *campo) {
    dm().CarregaParametros();
    return Celula(dm().cdsParametros, campo);
  }

  TLmdNFeDANFEFR danfe;
  TNFe nfe;
};

// ---- status message over the page -----------------------------------------------------------

struct CasoStatus {
  // GoogleTest requires case names to be unique and made of letters, digits and underscores, so
  // new rows should keep to that form.
  const char *nome;
  TdfeTipoAmbiente tpAmb;
  TdfeTipoEmissao tpEmis;
  int32_t cStat;
  // Decides between two messages when cStat is 135: with a protocol the page says "NFe Cancelada",
  // without one it says the authorisation is missing.
  const char *nProt;
  // Cancels by setting, whatever the status says: a row with cStat 100 and this flag still expects
  // "NFe Cancelada".
  bool nfeCancelada;
  // Protocol text supplied through the DANFE component. If filled, it counts as an authorisation,
  // so cStat 0 with an empty nProt brings no warning.
  const char *protocoloInformado;
  TdfeTipoImpressao tpImp;
  // Added after the status lines, with no line break of its own: a cancelled document marked
  // "CÓPIA" gives "NFe Cancelada\n\rCÓPIA".
  const char *marcaDagua;
  // Compared byte for byte. Each status line ends in "\n\r", in that order, and the homologation
  // line comes before any contingency or cancellation line.
  const char *mensagem0;
};

constexpr auto kProducao = TdfeTipoAmbiente::taProducao;
constexpr auto kHomologacao = TdfeTipoAmbiente::taHomologacao;
constexpr auto kRetrato = TdfeTipoImpressao::tiRetrato;

// In these rows the missing-authorisation message appears only for teNormal in production; teDPEC,
// teSVCRS and teFSDA without a protocol leave the page clear. In homologation the emission type
// matters too: teFSDA adds a contingency line, teOffLine does not, and a cancelled teSVCAN joins
// contingency and cancellation in one line, with a space before the preceding break.
const CasoStatus kCasosStatus[] = {
    {"autorizada", kProducao, teNormal, 100, "135", false, "", kRetrato, "", ""},
    {"sem_protocolo", kProducao, teNormal, 0, "", false, "", kRetrato, "",
     "NFe sem Autorização de Uso da SEFAZ\n\r"},
    // EPEC stands in for the authorisation: no "sem Autorização" over the page.
    {"epec_sem_protocolo", kProducao, teDPEC, 0, "", false, "", kRetrato, "", ""},
    {"homologacao_normal", kHomologacao, teNormal, 100, "135", false, "", kRetrato, "",
     "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\r"},
    {"homologacao_offline", kHomologacao, teOffLine, 0, "", false, "", kRetrato, "",
     "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\r"},
    {"homologacao_fsda", kHomologacao, teFSDA, 0, "", false, "", kRetrato, "",
     "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe em Contingência\n\r"},
    {"homologacao_svcan_cancelada", kHomologacao, teSVCAN, 135, "135", false, "", kRetrato, "",
     "NFe sem Valor Fiscal - HOMOLOGAÇÃO \n\rNFe em Contingência - CANCELADA\n\r"},
    {"cancelada_por_ajuste", kProducao, teNormal, 100, "135", true, "", kRetrato, "",
     "NFe Cancelada\n\r"},
    {"cstat_135_com_protocolo", kProducao, teNormal, 135, "135", false, "", kRetrato, "",
     "NFe Cancelada\n\r"},
    {"cstat_135_sem_protocolo", kProducao, teNormal, 135, "", false, "", kRetrato, "",
     "NFe sem Autorização de Uso da SEFAZ\n\r"},
    {"denegada", kProducao, teSCAN, 302, "135", false, "", kRetrato, "",
     "NFe denegada pelo Fisco\n\r"},
    {"protocolo_informado", kProducao, teNormal, 0, "", false, "135 - 01/02/2021 10:00:00",
     kRetrato, "", ""},
    {"simplificado", kProducao, teNormal, 100, "135", false, "", TdfeTipoImpressao::tiSimplificado,
     "", "EMISSÃO NORMAL\n\r"},
    {"svcrs_producao", kProducao, teSVCRS, 0, "", false, "", kRetrato, "", ""},
    // A cancelled or denied document never prints as valid, whatever its emission type.
    {"svcrs_cancelada_por_ajuste", kProducao, teSVCRS, 0, "", true, "", kRetrato, "",
     "NFe Cancelada\n\r"},
    {"fsda_cancelada", kProducao, teFSDA, 101, "135", false, "", kRetrato, "", "NFe Cancelada\n\r"},
    {"svcan_denegada", kProducao, teSVCAN, 302, "135", false, "", kRetrato, "",
     "NFe denegada pelo Fisco\n\r"},
    {"homologacao_cancelada", kHomologacao, teNormal, 101, "135", false, "", kRetrato, "",
     "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe Cancelada\n\r"},
    {"fsda_producao", kProducao, teFSDA, 0, "", false, "", kRetrato, "", ""},
    {"marca_sem_status", kProducao, teNormal, 100, "135", false, "", kRetrato, "CÓPIA", "CÓPIA"},
    {"marca_apos_status", kProducao, teNormal, 100, "135", true, "", kRetrato, "CÓPIA",
     "NFe Cancelada\n\rCÓPIA"},
};

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// base beside the one inherited from ParametrosTest.
class StatusTest : public ParametrosTest, public ::testing::WithParamInterface<CasoStatus> {};

// The inputs are spread over the document, the DANFE component and the report module. All three
// are filled before Campo, because the message is composed during the load.
TEST_P(StatusTest, Mensagem0) {
  const CasoStatus &caso = GetParam();
  nfe.Ide.tpAmb = caso.tpAmb;
  nfe.Ide.tpEmis = caso.tpEmis;
  nfe.Ide.tpImp = caso.tpImp;
  nfe.procNFe.cStat = caso.cStat;
  nfe.procNFe.nProt = caso.nProt;
  danfe.NFeCancelada = caso.nfeCancelada;
  danfe.ProtocoloNFe = caso.protocoloInformado;
  dm().FMarcaDaguaMSG = caso.marcaDagua;
  EXPECT_EQ(Campo("Mensagem0"), caso.mensagem0);
}

// Without this instantiation the TEST_P body would never run on the table. Each row becomes a test
// of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Casos, StatusTest, ::testing::ValuesIn(kCasosStatus), teste::NomeDoCaso());

// ---- protocol line -----------------------------------------------------------------------------

struct CasoProtocolo {
  const char *nome;
  TdfeTipoEmissao tpEmis;
  int32_t cStat;
  const char *nProt;
  // If false, dhRecbto is zero: the printed value is then the protocol number alone, while the
  // date cell holds the zero date and not null.
  bool comDataRecebimento;
  bool nfeCancelada;
  // For teNormal this text wins over nProt, as "informado_prevalece" shows. For teDPEC the order
  // is reversed: with a protocol present, "REG-1" is ignored.
  const char *protocoloInformado;
  // Null for teOffLine and teDPEC, where the access key caption is not filled in.
  const char *chaveDescricao;
  const char *descricao;
  // Supplied text is printed unchanged, spaces included: " 999888 " stays as it is here, though
  // nProt receives it trimmed.
  const char *valor;
  // From supplied text, the part before the first hyphen, trimmed: "42-01/01/2022 00:00:01" gives
  // "42", and the registration "REG-1" gives "REG".
  const char *nProtCampo;
  // From supplied text, the date after the hyphen. If there is none or it cannot be read, as in
  // "777 - ontem", the cell gets the zero date and the load goes on without an error.
  const char *dhRecbtoCampo;
};

constexpr const char *kChave = "CHAVE DE ACESSO";
constexpr const char *kAutorizacao = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
constexpr const char *kCancelamento = "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO";
// Shown in the protocol's place when there is none. Unlike the same words in Mensagem0, it carries
// no line break.
constexpr const char *kSemAutorizacao = "NFe sem Autorização de Uso da SEFAZ";
// Number, one space, then day/month/year and time. It is the same moment as kRecebimento, which is
// how the date cell itself reads.
constexpr const char *kProtocolo = "135200000012345 04/03/2020 10:11:12";
constexpr const char *kRecebimento = "2020-03-04T10:11:12";
// Day zero of the TDateTime count. A cell with this value was written with an empty date, whereas
// a null cell was never written.
constexpr const char *kDataZero = "1899-12-30T00:00:00";

// The rows hold three states apart: filled, written but empty ("offline_pendente" has "" and the
// zero date), and never written ("sem_protocolo" has nulls). The caption also follows other rules
// than Mensagem0: cStat 101 and 155 select the cancellation caption, but 135 keeps the
// authorisation one even though the page message says cancelled.
const CasoProtocolo kCasosProtocolo[] = {
    {"autorizada", teNormal, 100, "135200000012345", true, false, "", kChave, kAutorizacao,
     kProtocolo, "135200000012345", kRecebimento},
    {"sem_protocolo", teNormal, 0, "", false, false, "", kChave, kAutorizacao, kSemAutorizacao,
     kNulo, kNulo},
    {"recebimento_sem_data", teNormal, 100, "135200000012345", false, false, "", kChave,
     kAutorizacao, "135200000012345", "135200000012345", kDataZero},
    {"cancelada_por_ajuste", teNormal, 100, "135200000012345", true, true, "", kChave,
     kCancelamento, kProtocolo, "135200000012345", kRecebimento},
    {"cstat_155", teSVCAN, 155, "135200000012345", true, false, "", kChave, kCancelamento,
     kProtocolo, "135200000012345", kRecebimento},
    {"cstat_135_sem_legenda_de_cancelamento", teNormal, 135, "135200000012345", true, false, "",
     kChave, kAutorizacao, kProtocolo, "135200000012345", kRecebimento},
    {"denegada", teSCAN, 110, "135200000012345", true, false, "", kChave,
     "PROTOCOLO DE DENEGAÇÃO DE USO", kProtocolo, "135200000012345", kRecebimento},
    {"informado_com_data", teNormal, 0, "", false, false, "123456789012345 - 05/06/2021 07:08:09",
     kChave, kAutorizacao, "123456789012345 - 05/06/2021 07:08:09", "123456789012345",
     "2021-06-05T07:08:09"},
    {"informado_sem_traco", teSVCSP, 0, "", false, false, " 999888 ", kChave, kAutorizacao,
     " 999888 ", "999888", kDataZero},
    {"informado_data_ilegivel", teNormal, 0, "", false, false, "777 - ontem", kChave, kAutorizacao,
     "777 - ontem", "777", kDataZero},
    {"informado_prevalece", teNormal, 100, "135200000012345", true, false, "42-01/01/2022 00:00:01",
     kChave, kAutorizacao, "42-01/01/2022 00:00:01", "42", "2022-01-01T00:00:01"},
    {"offline", teOffLine, 100, "135200000012345", true, false, "", kNulo, kAutorizacao, kProtocolo,
     "135200000012345", kRecebimento},
    {"offline_cancelada", teOffLine, 101, "135200000012345", true, false, "", kNulo, kCancelamento,
     kProtocolo, "135200000012345", kRecebimento},
    {"offline_pendente", teOffLine, 0, "", false, false, "", kNulo, kNulo, "", "", kDataZero},
    {"epec_com_protocolo", teDPEC, 100, "135200000012345", true, false, "REG-1", kNulo,
     kAutorizacao, kProtocolo, "135200000012345", kRecebimento},
    {"epec_registro", teDPEC, 0, "", false, false, "REG-1", kNulo, "NÚMERO DE REGISTRO DO EPEC",
     "REG-1", "REG", kDataZero},
    {"epec_sem_registro", teDPEC, 0, "", false, false, "", kNulo, "NÚMERO DE REGISTRO DO EPEC",
     kNulo, kNulo, kNulo},
};

class ProtocoloTest : public ParametrosTest, public ::testing::WithParamInterface<CasoProtocolo> {};

TEST_P(ProtocoloTest, LinhaDoProtocolo) {
  const CasoProtocolo &caso = GetParam();
  nfe.Ide.tpEmis = caso.tpEmis;
  nfe.procNFe.cStat = caso.cStat;
  nfe.procNFe.nProt = caso.nProt;
  nfe.procNFe.dhRecbto = caso.comDataRecebimento ? DiaHora(2020, 3, 4, 10, 11, 12) : 0;
  danfe.NFeCancelada = caso.nfeCancelada;
  danfe.ProtocoloNFe = caso.protocoloInformado;
  dm().CarregaParametros();
  const report::DataSet &parametros = dm().cdsParametros;
  EXPECT_EQ(Celula(parametros, "ChaveAcesso_Descricao"), caso.chaveDescricao);
  EXPECT_EQ(Celula(parametros, "Contingencia_Descricao"), caso.descricao);
  EXPECT_EQ(Celula(parametros, "Contingencia_Valor"), caso.valor);
  EXPECT_EQ(Celula(parametros, "nProt"), caso.nProtCampo);
  EXPECT_EQ(Celula(parametros, "dhRecbto"), caso.dhRecbtoCampo);
  // Empty in every row because none uses an emission type that prints a contingency key; the FS-DA
  // test below covers the filled case.
  EXPECT_EQ(Celula(parametros, "Contingencia_ID"), "");
  // With start position 0, rfind can match only at the beginning, so this is a prefix test. The
  // full text is checked once, in kCasosCampo.
  EXPECT_EQ(Celula(parametros, "ConsultaAutenticidade").rfind("Consulta de autenticidade", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Casos, ProtocoloTest, ::testing::ValuesIn(kCasosProtocolo),
                         teste::NomeDoCaso());

// A cancellation event registered beside an authorised document prints as status 101: the
// event's protocol and time take the authorisation's place, whatever the emission type.
TEST_F(ParametrosTest, EventoDeCancelamentoComoStatus101) {
  // One fixture serves all three passes. Each pass sets the authorisation and the event again, so
  // it does not rest on what the previous load left in the document.
  for (const TdfeTipoEmissao tpEmis : {teNormal, teOffLine, teSVCRS}) {
    SCOPED_TRACE(static_cast<int>(tpEmis));
    nfe.Ide.tpEmis = tpEmis;
    nfe.procNFe.cStat = 100;
    nfe.procNFe.nProt = "135210000000001";
    nfe.procNFe.dhRecbto = DiaHora(2021, 1, 7, 9, 31);
    // The document itself still says 100; only the event carries the cancellation.
    nfe.Cancelamento.cStat = 135;
    nfe.Cancelamento.nProt = "135210000000999";
    nfe.Cancelamento.dhRegEvento = DiaHora(2021, 1, 8, 14, 0, 5);
    dm().CarregaParametros();
    const report::DataSet &parametros = dm().cdsParametros;
    EXPECT_EQ(Celula(parametros, "Mensagem0"), "NFe Cancelada\n\r");
    EXPECT_EQ(Celula(parametros, "Contingencia_Descricao"), kCancelamento);
    EXPECT_EQ(Celula(parametros, "Contingencia_Valor"), "135210000000999 08/01/2021 14:00:05");
    EXPECT_EQ(Celula(parametros, "nProt"), "135210000000999");
  }
}

// The EPEC registration read from the file is the number the page shows.
TEST_F(ParametrosTest, RegistroDoEPECDoArquivo) {
  nfe.Ide.tpEmis = teDPEC;
  // procNFe and ProtocoloNFe stay empty, so the number and time expected below can come only from
  // this event.
  nfe.EPEC.cStat = 136;
  nfe.EPEC.nProt = "891210000000042";
  nfe.EPEC.dhRegEvento = DiaHora(2021, 1, 7, 9, 35);
  dm().CarregaParametros();
  const report::DataSet &parametros = dm().cdsParametros;
  EXPECT_EQ(Celula(parametros, "Mensagem0"), "");
  EXPECT_EQ(Celula(parametros, "Contingencia_Descricao"), "NÚMERO DE REGISTRO DO EPEC");
  EXPECT_EQ(Celula(parametros, "Contingencia_Valor"), "891210000000042 07/01/2021 09:35:00");
}

// ---- contingency key -------------------------------------------------------------------------

struct CasoChave {
  const char *nome;
  TdfeTipoNFe tpNF;
  const char *ufDestinatario;
  TdfeTipoEmissao tpEmis;
  const char *documentoDestinatario;
  // In cents and 64 bits wide, because one row uses 2147483648, one more than a signed 32-bit
  // integer can hold.
  int64_t vNFCentavos;
  bool comICMS;
  bool comST;
  // Month and year are fixed in the test, since only the day enters the key, as two digits: 7
  // becomes "07".
  int dia;
  // The 36 digits are state (2), emission type (1), recipient document (14), total in cents (14),
  // ICMS flag, ST flag, day (2) and check digit. A flag is 1 with an amount and 2 without. First
  // row: 35, 5, 12345678000195, 00000000123456, 1, 2, 07, 1. Its weighted sum is 428, which leaves
  // 10 on division by 11, and 11 - 10 = 1.
  const char *chave;
};

constexpr auto kSaida = TdfeTipoNFe::tnSaida;
constexpr auto kEntrada = TdfeTipoNFe::tnEntrada;

// Expected keys worked out by hand (check digit by the weights
// 43298765432987654329876543298765432).
const CasoChave kCasosChave[] = {
    {"saida_usa_municipio_do_destinatario", kSaida, "SP", teFSDA, "12345678000195", 123456, true,
     false, 7, "355123456780001950000000012345612071"},
    {"entrada_usa_municipio_do_emitente", kEntrada, "SP", teContingencia, "12345678909", 99, false,
     true, 28, "412000123456789090000000000009921282"},
    {"destinatario_no_exterior", kSaida, "EX", teSVCAN, "", 100000, false, false, 1,
     "996000000000000000000000010000022011"},
    {"emissao_normal_tem_digito_zero", kSaida, "SP", teNormal, "12345678000195", 123456, true,
     false, 7, "350123456780001950000000012345612070"},
    {"resto_zero_da_digito_zero", kSaida, "SP", teFSDA, "12345678000195", 1, true, false, 7,
     "355123456780001950000000000000112070"},
    // 32 bits of cents end at 21,474,836.47: larger totals keep their true value.
    {"total_acima_de_32_bits", kSaida, "SP", teFSDA, "12345678000195", 2147483648, true, false, 7,
     "355123456780001950000214748364812071"},
    {"total_de_14_digitos", kSaida, "SP", teFSDA, "12345678000195", 12345678901234, true, false, 7,
     "355123456780001951234567890123412072"},
};

class ChaveContingenciaTest : public ::testing::TestWithParam<CasoChave> {};

TEST_P(ChaveContingenciaTest, GerarChaveContingencia) {
  const CasoChave &caso = GetParam();
  TNFe nfe;
  nfe.Ide.tpNF = caso.tpNF;
  nfe.Ide.tpEmis = caso.tpEmis;
  // The last second of the day checks that the time part does not push the key to the next day.
  nfe.Ide.dEmi = DiaHora(2021, 1, caso.dia, 23, 59, 59);
  // The first two digits of a municipality code are the state, so an incoming document must start
  // with 41 here, although its recipient is in 35.
  nfe.Emit.EnderEmit.cMun = 4106902;
  // An outgoing document takes its state from the recipient: 3550308 gives 35, and 9999999, used
  // for a recipient abroad, gives 99.
  nfe.Dest.EnderDest.cMun =
      caso.tpNF == kSaida && std::string(caso.ufDestinatario) == "EX" ? 9999999 : 3550308;
  nfe.Dest.EnderDest.UF = caso.ufDestinatario;
  // Padded with zeros on the left to 14 digits: the 11-digit "12345678909" becomes 00012345678909,
  // and an empty document becomes 14 zeros.
  nfe.Dest.CNPJCPF = caso.documentoDestinatario;
  // Currency counts in ten-thousandths, so cents are multiplied by 100: 123456 cents become raw
  // 12345600, that is 1234.56. Passing integers keeps the 14-digit total exact, with no double in
  // between.
  nfe.Total.ICMSTot.vNF = Currency::FromRaw(caso.vNFCentavos * 100);
  // Only the presence of an amount matters; the 10 here and the 5 below do not show up in the key.
  nfe.Total.ICMSTot.vICMS = caso.comICMS ? Currency::FromDouble(10) : Currency();
  nfe.Total.ICMSTot.vST = caso.comST ? Currency::FromDouble(5) : Currency();
  const std::string chave = TLmdNFeFRClass::GerarChaveContingencia(nfe);
  EXPECT_EQ(chave, caso.chave);
  EXPECT_EQ(chave.size(), 36u);
}

INSTANTIATE_TEST_SUITE_P(Casos, ChaveContingenciaTest, ::testing::ValuesIn(kCasosChave),
                         teste::NomeDoCaso());

TEST(ChaveContingencia, SemMunicipioNemValorValidoContinuaComDigitos) {
  TNFe nfe;
  nfe.Ide.tpNF = kSaida;
  nfe.Total.ICMSTot.vNF = Currency::FromDouble(-12.34);
  // With no municipality the state becomes "00", and a negative total is written without its sign.
  // A minus sign among the digits would break both the fixed width and the check digit.
  const std::string chave = TLmdNFeFRClass::GerarChaveContingencia(nfe);
  ASSERT_EQ(chave.size(), 36u);
  EXPECT_EQ(chave.substr(0, 2), "00");
  EXPECT_EQ(chave.substr(17, 14), "00000000001234");
  EXPECT_EQ(chave.find_first_not_of("0123456789"), std::string::npos) << chave;
}

// An FS-DA document read from XML: the key goes into the parameters, grouped by four.
TEST(ParametrosContingencia, DocumentoEmFSDALidoDoXML) {
  // Owns the document that the DANFE points to. Being declared first it is destroyed last, so the
  // pointer stays valid for the whole test.
  TLmdNFe componente;
  // Must stop the test on failure, because the first element of NotasFiscais is used right after.
  ASSERT_TRUE(
      componente.NotasFiscais().LoadFromString(teste::LerFixture("param-contingencia-fsda.xml")));
  TLmdNFeDANFEFR danfe;
  danfe.dmDanfe().FNFe = &componente.NotasFiscais()[0].NFe();
  danfe.dmDanfe().CarregaParametros();
  const report::DataSet &parametros = danfe.dmDanfe().cdsParametros;
  EXPECT_EQ(Celula(parametros, "ChaveAcesso_Descricao"), "CHAVE DE ACESSO");
  // The same key as the first row of kCasosChave, reached here from XML. The cell holds the plain
  // 36 digits and Contingencia_Valor the same digits in nine groups of four.
  EXPECT_EQ(Celula(parametros, "Contingencia_ID"), "355123456780001950000000012345612071");
  EXPECT_EQ(Celula(parametros, "Contingencia_Descricao"), "DADOS DA NF-E");
  EXPECT_EQ(Celula(parametros, "Contingencia_Valor"),
            "3551 2345 6780 0019 5000 0000 0123 4561 2071");
  // The fixed-phrase lookup text gives way to the contingency data: this cell is empty, not null.
  EXPECT_EQ(Celula(parametros, "ConsultaAutenticidade"), "");
  EXPECT_EQ(Celula(parametros, "Mensagem0"), "");
  EXPECT_EQ(Celula(parametros, "QtdeItens"), "1");
}

// ---- settings handed to the template --------------------------------------------------------

using Ajuste = std::function<void(TLmdNFeDANFEFR &, TLmdNFeFRClass &)>;

struct CasoCampo {
  const char *nome;
  Ajuste ajuste;
  const char *campo;
  const char *esperado;
};

// Stands for the default settings. An empty std::function would throw when Valor calls it, so the
// rows need a function that does nothing.
void NadaMuda(TLmdNFeDANFEFR &, TLmdNFeFRClass &) {}

// Rows with NadaMuda pin the defaults. Flags have no common form: LogoExpandido uses "0" and "1",
// ExpandirDadosAdicionaisAuto uses "N" and "S". Usuario and Fax gain a leading " - " only when
// filled, so an empty one leaves no stray hyphen. A logo that names no file is stored as its own
// text, hence "bytes:11" for 11 characters.
const CasoCampo kCasosCampo[] = {
    {"poscanhoto_padrao", NadaMuda, "poscanhoto", "0"},
    {"poscanhoto_esquerda", [](auto &d, auto &) { d.PosCanhoto = TPosRecibo::prEsquerda; },
     "poscanhoto", "2"},
    {"consulta_autenticidade", NadaMuda, "ConsultaAutenticidade",
     "Consulta de autenticidade no portal nacional da NF-e\r"
     "https://www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"},
    {"resumo_desligado", NadaMuda, "ResumoCanhoto", ""},
    {"resumo_montado", [](auto &d, auto &) { d.ExibirResumoCanhoto = true; }, "ResumoCanhoto",
     "Emissão: 07/01/2021  Dest/Reme: Cliente Exemplo  Valor Total: 1.234,56"},
    {"resumo_informado",
     [](auto &d, auto &) {
       // The flag alone builds the summary from date, recipient and total. A text given as well
       // replaces that summary whole.
       d.ExibirResumoCanhoto = true;
       d.ExibirResumoCanhoto_Texto = "Recebemos as mercadorias";
     },
     "ResumoCanhoto", "Recebemos as mercadorias"},
    {"sistema_padrao", NadaMuda, "Sistema", "DANFE gerado por lumidoc"},
    {"sistema_informado", [](auto &d, auto &) { d.Sistema = "Meu Sistema 2.1"; }, "Sistema",
     "Meu Sistema 2.1"},
    {"usuario_vazio", NadaMuda, "Usuario", ""},
    {"usuario_informado", [](auto &d, auto &) { d.Usuario = "Ana"; }, "Usuario", " - Ana"},
    {"fax_vazio", NadaMuda, "Fax", ""},
    {"fax_informado", [](auto &d, auto &) { d.Fax = "(11) 5555-0000"; }, "Fax",
     " - FAX (11) 5555-0000"},
    {"site", [](auto &d, auto &) { d.Site = "exemplo.com.br"; }, "Site", "exemplo.com.br"},
    {"email", [](auto &d, auto &) { d.Email = "nf@exemplo.com.br"; }, "Email", "nf@exemplo.com.br"},
    {"desconto_valor", NadaMuda, "Desconto", "VALOR"},
    {"desconto_percentual", [](auto &d, auto &) { d.ImprimirDescPorc = true; }, "Desconto", "%"},
    {"total_liquido", NadaMuda, "TotalLiquido", "LÍQUIDO"},
    {"total_bruto", [](auto &d, auto &) { d.ImprimirTotalLiquido = false; }, "TotalLiquido",
     "TOTAL"},
    {"linhas_por_pagina", [](auto &d, auto &) { d.ProdutosPorPagina = 12; }, "LinhasPorPagina",
     "12"},
    {"logo_normal", NadaMuda, "LogoExpandido", "0"},
    {"logo_expandido", [](auto &d, auto &) { d.ExpandirLogoMarca = true; }, "LogoExpandido", "1"},
    {"dados_adicionais_fixos", NadaMuda, "ExpandirDadosAdicionaisAuto", "N"},
    {"dados_adicionais_expandidos", [](auto &, auto &m) { m.FExpandirDadosAdicionaisAuto = true; },
     "ExpandirDadosAdicionaisAuto", "S"},
    {"formato_de_exibicao", NadaMuda, "sDisplayFormat", "###,###,###,##0.%.*d"},
    {"formato_inteiro", NadaMuda, "iFormato", "0"},
    {"formato_mascara",
     [](auto &d, auto &) { d.CasasDecimais().Formato = TDetFormato::tdetMascara; }, "iFormato",
     "1"},
    {"casas_quantidade", [](auto &d, auto &) { d.CasasDecimais().Set_qCom(4); }, "Casas_qCom", "4"},
    {"casas_valor_unitario", [](auto &d, auto &) { d.CasasDecimais().Set_vUnCom(10); },
     "Casas_vUnCom", "10"},
    {"mascara_quantidade", NadaMuda, "Mask_qCom", ",0.00"},
    {"mascara_valor_unitario", [](auto &d, auto &) { d.CasasDecimais()._Mask_vUnCom = "0.000"; },
     "Mask_vUnCom", "0.000"},
    {"via_padrao", NadaMuda, "DescricaoViaEstabelec", "Via do Consumidor"},
    {"via_da_copia", [](auto &, auto &m) { m.FDescricaoViaEstabelec = "Via Estabelecimento"; },
     "DescricaoViaEstabelec", "Via Estabelecimento"},
    {"desconto_acrescimo_no_item", NadaMuda, "ImprimeDescAcrescItem", "1"},
    {"sem_desconto_acrescimo_no_item", [](auto &d, auto &) { d.ImprimeDescAcrescItem = false; },
     "ImprimeDescAcrescItem", "0"},
    {"sem_logo_imagem", NadaMuda, "Imagem", kNulo},
    {"sem_logo_bytes", NadaMuda, "LogoCarregado", kNulo},
    {"logo_em_texto", [](auto &d, auto &) { d.Logo = "iVBORw0KGgo"; }, "Imagem", "iVBORw0KGgo"},
    {"logo_em_texto_bytes", [](auto &d, auto &) { d.Logo = "iVBORw0KGgo"; }, "LogoCarregado",
     "bytes:11"},
    {"cst_nao_preenchido", NadaMuda, "DESCR_CST", kNulo},
    {"qrcode_nao_preenchido", NadaMuda, "QrCodeCarregado", kNulo},
    {"quantidade_de_itens", NadaMuda, "QtdeItens", "2"},
};

class CampoTest : public ParametrosTest, public ::testing::WithParamInterface<CasoCampo> {};

// Fills in the data that the expected values quote: the name and 1.234,56 for the summary, and two
// items for QtdeItens. The emission date comes from the fixture.
TEST_P(CampoTest, Valor) {
  nfe.Dest.xNome = "Cliente Exemplo";
  nfe.Total.ICMSTot.vNF = Currency::FromDouble(1234.56);
  nfe.procNFe.nProt = "135";
  nfe.Det.Add();
  nfe.Det.Add();
  // Runs after the common data and before the load, so a row can still override anything set
  // above.
  GetParam().ajuste(danfe, dm());
  EXPECT_EQ(Campo(GetParam().campo), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, CampoTest, ::testing::ValuesIn(kCasosCampo), teste::NomeDoCaso());

// ---- document life cycle --------------------------------------------------------------------

TEST_F(ParametrosTest, SemDocumentoFicamSoAsConfiguracoes) {
  // A null document is accepted: the load still writes one row, with the settings filled and the
  // document's own cells null.
  dm().FNFe = nullptr;
  dm().FMarcaDaguaMSG = "RASCUNHO";
  dm().CarregaParametros();
  const report::DataSet &parametros = dm().cdsParametros;
  ASSERT_EQ(parametros.rowCount(), 1);
  EXPECT_EQ(Celula(parametros, "Mensagem0"), "RASCUNHO");
  // Null and not "0", so the template can tell a missing document from one without items.
  EXPECT_EQ(Celula(parametros, "QtdeItens"), kNulo);
  EXPECT_EQ(Celula(parametros, "Contingencia_Valor"), kNulo);
  EXPECT_EQ(Celula(parametros, "TotalLiquido"), "LÍQUIDO");
}

// Each document starts from an empty table: nothing of the one before is left over.
TEST_F(ParametrosTest, SegundoDocumentoNaoHerdaDoPrimeiro) {
  nfe.procNFe.nProt = "135200000012345";
  nfe.procNFe.dhRecbto = DiaHora(2020, 3, 4, 10, 11, 12);
  dm().CarregaParametros();
  TNFe segunda;
  // Without a registration this emission type leaves nProt, dhRecbto and the key caption null, so
  // a value left over from the first document would show at once.
  segunda.Ide.tpEmis = teDPEC;
  dm().FNFe = &segunda;
  dm().CarregaParametros();
  const report::DataSet &parametros = dm().cdsParametros;
  // One row, not two: the second load replaces the first instead of adding to it.
  ASSERT_EQ(parametros.rowCount(), 1);
  EXPECT_EQ(Celula(parametros, "nProt"), kNulo);
  EXPECT_EQ(Celula(parametros, "dhRecbto"), kNulo);
  EXPECT_EQ(Celula(parametros, "ChaveAcesso_Descricao"), kNulo);
}

TEST_F(ParametrosTest, LogoLidoDoArquivo) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString caminho = pasta.filePath(QStringLiteral("logo.png"));
  // The length is given because the content has zero bytes; built from the literal alone, the
  // array would stop after the first 8 of its 16 bytes.
  const QByteArray conteudo("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  QFile arquivo(caminho);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(conteudo);
  // Closing flushes the buffer, so the load finds the whole file on disk.
  arquivo.close();
  danfe.Logo = caminho.toStdString();
  dm().CarregaParametros();
  const report::Value &bytes = dm().cdsParametros.ValueOf(QStringLiteral("LogoCarregado"));
  // std::get throws when the variant holds another type; this check turns that case into a plain
  // failure.
  ASSERT_TRUE(std::holds_alternative<QByteArray>(bytes));
  EXPECT_EQ(std::get<QByteArray>(bytes), conteudo);
  // Imagem keeps the path as given; only LogoCarregado receives the file's content.
  EXPECT_EQ(Celula(dm().cdsParametros, "Imagem"), danfe.Logo);
}

// A folder of that name is not an image file: the text itself is taken as the image.
TEST_F(ParametrosTest, LogoQueNomeiaUmaPastaEhTexto) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  danfe.Logo = pasta.path().toStdString();
  // The byte count equals the length of the path, which shows that the path text was stored and no
  // file was read.
  EXPECT_EQ(Campo("LogoCarregado"), "bytes:" + std::to_string(danfe.Logo.size()));
}

// Root reads any file: for the open, the test gives up its privileges (as the user "nobody").
class SemPrivilegios {
 public:
  // Only the effective user changes; the real user stays root, which is what allows the way back.
  // A run that is not root changes nothing. ADD_FAILURE is used because the fatal assertions
  // return from the function, which a constructor does not allow.
  SemPrivilegios() : eraRoot_(geteuid() == 0) {
    if (eraRoot_ && seteuid(65534) != 0) ADD_FAILURE() << "seteuid: " << std::strerror(errno);
  }
  ~SemPrivilegios() {
    // Going on without root rights would upset every later test in the process, and a destructor
    // that may run during unwinding cannot throw, so the process stops.
    if (eraRoot_ && seteuid(0) != 0) std::abort();
  }
  // A copy would switch back to root at its own end, while the first object still counts on
  // reduced rights.
  SemPrivilegios(const SemPrivilegios &) = delete;
  SemPrivilegios &operator=(const SemPrivilegios &) = delete;

 private:
  bool eraRoot_;
};

TEST_F(ParametrosTest, LogoIlegivelFalhaComErroDeArquivo) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString caminho = pasta.filePath(QStringLiteral("fechado.png"));
  QFile arquivo(caminho);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write("x");
  arquivo.close();
  // An empty set removes every permission. It has to come after the write, and the file still
  // exists, so the load tries to open it instead of taking the path as image text.
  ASSERT_TRUE(arquivo.setPermissions(QFileDevice::Permissions()));
  // The folder stays open to others, so that only the file itself is unreadable.
  ASSERT_TRUE(QFile::setPermissions(
      pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ExeGroup | QFileDevice::ExeOther));
  danfe.Logo = caminho.toStdString();
  try {
    // Lives inside the try block, so root rights are back before the handler runs and before the
    // temporary folder is removed.
    SemPrivilegios semPrivilegios;
    dm().CarregaParametros();
    FAIL() << "no error";
  } catch (const EFOpenError &erro) {
    // The message must contain the path, so that the user can tell which logo file could not be
    // opened.
    EXPECT_NE(std::string(erro.what()).find(danfe.Logo), std::string::npos) << erro.what();
  }
}

}  // namespace
}  // namespace lumidoc
