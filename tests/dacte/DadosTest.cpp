// DACTE data sets filled from CT-e documents built in code: the rules of each data set, field by
// field, for the modals, the CT-e OS, the parties, the documents carried, the components, the
// taxes, the parameters and the watermark.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CTeExemplo.h"
#include "LmdCTeDACTEFR.h"
#include "LmdTypes.h"
#include "ParametrosTotaisApoio.h"

namespace lumidoc {
namespace {

using teste::Celula;

// The value is compared as the text that Celula gives for the field, so numbers and dates are
// written in that form ("1500.75", "2026-12-18T10:30:00"). "(nulo)" and "" are different results,
// and many rows below depend on that difference.
struct Esperado {
  const char *campo;
  std::string valor;
};

// Fills every data set from `cte` with the settings of `dacte` and compares the fields of row
// `linha` (-1: the current row) of `tabela`.
void Conferir(TLmdCTeDACTEFR &dacte, const TCTe &cte, const char *tabela,
              const std::vector<Esperado> &esperados, int linha = -1) {
  // The filling happens here, so a setting of dacte or a change to cte has to be made before the
  // call.
  dacte.CarregarDados(cte);
  const report::DataSet *dados = dacte.DataSet(tabela);
  // A misspelt table name stops here instead of dereferencing a null pointer in the loop.
  // ASSERT_NE returns from this function only, and needs it to return void.
  ASSERT_NE(dados, nullptr) << tabela;
  for (const Esperado &e : esperados)
    EXPECT_EQ(Celula(*dados, e.campo, linha), e.valor) << tabela << "." << e.campo;
}

// One row of the rule table: a change to the road example, the data set to look at and the fields
// to compare. Fields that are not listed are not checked, so a row can name just those its rule
// affects.
struct Caso {
  std::string nome;
  // nullptr means the example is used unchanged. The first argument is the document, the second
  // the settings of the print.
  std::function<void(TCTe &, TLmdCTeDACTEFR &)> preparar;
  const char *tabela;
  std::vector<Esperado> esperados;
  // Counts from 0, so 1 is the second row. Give it when the data set holds several rows and the
  // one under test matters.
  int linha = -1;
};

// The fixture adds nothing to TestWithParam. The plain TEST cases further down share its name but
// not the class: GoogleTest registers the parameterised ones as Regras/DacteDados, so the two
// kinds do not clash as one suite with two fixtures.
class DacteDados : public ::testing::TestWithParam<Caso> {};

TEST_P(DacteDados, FillsTheFieldsByTheRules) {
  const Caso &caso = GetParam();
  // Document and settings are built anew for each row, so a lambda may change or replace them
  // freely without affecting another row.
  TCTe cte = teste::CTeRodoviario();
  TLmdCTeDACTEFR dacte;
  // Calling an empty std::function throws std::bad_function_call, so the rows with nullptr have to
  // be skipped.
  if (caso.preparar) caso.preparar(cte, dacte);
  Conferir(dacte, cte, caso.tabela, caso.esperados, caso.linha);
}

// Shortens the money values of the rows; a plain double has to pass through FromDouble to become
// Currency.
Currency R(double valor) { return Currency::FromDouble(valor); }

// Fills the Cancelamento group only. The authorisation in procCTe stays as the example has it, so
// the rows that use this show which of the two is printed.
void CancelarPorEvento(TCTe &cte) {
  cte.Cancelamento.cStat = 135;
  cte.Cancelamento.nProt = "135260000099999";
  // Date and time add up because a date is a count of days and a time a fraction of one: 09:15 is
  // 555 of 1440 minutes, about 0.385. The rows expect the sum back as "19/12/2026 09:15:00".
  cte.Cancelamento.dhRegEvento = EncodeDate(2026, 12, 19) + EncodeTime(9, 15, 0);
}

const std::vector<Caso> kCasos = {
    // Identification.
    {"IdentificacaoDoExemplo", nullptr, "Identificacao",
     {{"Id", "35261212345678000195570010000012341000012345"},
      {"Chave", "3526 1212 3456 7800 0195 5700 1000 0012 3410 0001 2345"},
      {"CUF", "35"},
      {"CFOP", "6353"},
      {"Mod_", "57"},
      {"Serie", "1"},
      {"NCT", "000.001.234"},
      {"dhEmi", "2026-12-18T10:30:00"},
      {"TpImp", "1"},
      {"TpEmis", "1"},
      {"TpAmb", "1"},
      {"TpCT", "Normal"},
      {"ProcEmi", "0"},
      {"modal", "01"},
      {"tpServ", "Normal"},
      {"indGlobalizado", "Não"},
      {"ObsGlobalizado", "(nulo)"},
      {"cMunFim", "3304557"},
      {"toma", "Remetente"},
      {"Versao", "(nulo)"},
      {"retira", "0"},
      {"qrCodCTe",
       "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe="
       "35261212345678000195570010000012341000012345&tpAmb=1"}}},
    {"IdentificacaoContingenciaHomologacao",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpEmis = TdfeTipoEmissao::teSVCSP;
       c.ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
       c.ide.tpImp = TdfeTipoImpressao::tiPaisagem;
       // The type of CT-e and the type of service come out as words ("Anulação"), while the
       // environment, the paper orientation and the modal keep their codes ("2", "2", "06").
       c.ide.tpCTe = TcteTipoCTe::tcAnulacao;
       c.ide.tpServ = TcteTipoServico::tsMultimodal;
       // Gives an empty ProcEmi, not a null one; the unchanged example gives "0".
       c.ide.procEmi = TdfeProcessoEmissao::peAvulsaFisco;
       c.ide.modal = TcteModal::mdMultimodal;
     },
     "Identificacao",
     {{"TpEmis", "5"},
      {"TpAmb", "2"},
      {"TpImp", "2"},
      {"TpCT", "Anulação"},
      {"tpServ", "Vinc. a Multimodal"},
      {"ProcEmi", ""},
      {"modal", "06"}}},
    {"GlobalizadoComObservacao",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.indGlobalizado = TIndicador::tiSim;
       // The leading space is part of the expected value: the text is copied without trimming.
       c.infCTeNorm.infGlobalizado.xObs = " vários remetentes";
     },
     "Identificacao", {{"indGlobalizado", "Sim"}, {"ObsGlobalizado", " vários remetentes"}}},
    {"GlobalizadoComObservacaoEmBranco",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.indGlobalizado = TIndicador::tiSim;
       // Blanks alone count as no observation, so the field is null and not three spaces, even
       // with the indicator set.
       c.infCTeNorm.infGlobalizado.xObs = "   ";
     },
     "Identificacao", {{"ObsGlobalizado", "(nulo)"}}},
    {"TomaOutrosNaIdentificacao",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       // The kind of taker is held in two groups. Both are set, so the document stays consistent
       // whichever of them a rule reads.
       c.ide.toma03.Toma = TcteTomador::tmOutros;
       c.ide.toma4.toma = TcteTomador::tmOutros;
     },
     "Identificacao", {{"toma", "Outros"}}},
    {"ChaveAlfanumericaMantemAsLetras",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       // The prefix "CTe" is dropped and the rest kept as it is; a rule that kept digits only
       // would lose ABC and DE from the key.
       c.infCTe.Id = "CTe35261212ABC34501DE35570010000012341000012345";
     },
     "Identificacao", {{"Id", "35261212ABC34501DE35570010000012341000012345"}}},
    // The service taker.
    {"TomadorRemetente", nullptr, "Tomador",
     {{"CNPJ", "11.222.333/0001-81"},
      {"XNome", "REMETENTE INDÚSTRIA S.A."},
      {"XFant", "REMETENTE"},
      {"Fone", "(11)4444-5555"},
      {"XMun", "São Paulo"},
      {"CEP", "01001-000"},
      {"CPais", "1058"},
      {"Email", "(nulo)"}}},
    {"TomadorDestinatarioSemFantasia",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.ide.toma03.Toma = TcteTomador::tmDestinatario; },
     "Tomador",
     {{"CNPJ", "123.456.789-09"}, {"XNome", "DESTINATÁRIO DA SILVA"}, {"XFant", ""}}},
    {"TomadorExpedidor",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.ide.toma03.Toma = TcteTomador::tmExpedidor; }, "Tomador",
     {{"XNome", "EXPEDIDOR LOGÍSTICA"}, {"XMun", "Campinas"}}},
    {"TomadorRecebedor",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.ide.toma03.Toma = TcteTomador::tmRecebedor; }, "Tomador",
     {{"XNome", "RECEBEDOR ARMAZÉNS"}}},
    {"TomadorOutros",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       // With tmOutros the taker's data comes from toma4 instead of one of the parties of the
       // document.
       c.ide.toma03.Toma = TcteTomador::tmOutros;
       c.ide.toma4.toma = TcteTomador::tmOutros;
       c.ide.toma4.CNPJCPF = "55666777000188";
       c.ide.toma4.xNome = "PAGADOR TERCEIRO";
       // This name and the e-mail below are filled, yet XFant is expected empty and Email null:
       // for a toma4 taker neither reaches the data set. For the CT-e OS taker both do, as
       // TomadorCTeOS shows.
       c.ide.toma4.xFant = "PAGADOR";
       c.ide.toma4.email = "pagador@example.com";
       c.ide.toma4.enderToma.xMun = "Niterói";
       // The postcode is a number in the document and gets its hyphen when printed: 24000000
       // becomes 24000-000.
       c.ide.toma4.enderToma.CEP = 24000000;
     },
     "Tomador",
     {{"CNPJ", "55.666.777/0001-88"},
      {"XNome", "PAGADOR TERCEIRO"},
      {"XFant", ""},
      {"Email", "(nulo)"},
      {"XMun", "Niterói"},
      {"CEP", "24000-000"}}},
    {"TomadorCTeOS",
     [](TCTe &c, TLmdCTeDACTEFR &) { c = teste::CTeOS(); }, "Tomador",
     {{"XNome", "ESCOLA TOMADORA"},
      {"XFant", "ESCOLA"},
      {"Email", "contato@escola.example"}}},
    // The parties.
    {"EmitenteComMunicipioSemAcentos",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.emit.enderEmit.xMun = "São João da Barra"; }, "Emitente",
     {{"CNPJ", "12.345.678/0001-95"},
      {"XFant", "EXEMPLO"},
      {"XMun", "SAO JOAO DA BARRA"},
      {"CEP", "03001-000"},
      {"Fone", "(11)3333-4444"},
      {"CPais", "(nulo)"},
      {"IM", "(nulo)"},
      {"CRT", "3"}}},
    {"EmitenteDeLayoutAntigoSemCRT", [](TCTe &c, TLmdCTeDACTEFR &) { c.infCTe.versao = 3; },
     "Emitente", {{"CRT", ""}}},
    {"CepZeroECepDeSeteAlgarismos",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.rem.enderReme.CEP = 0;
       c.dest.enderDest.CEP = 1234567;
     },
     "Remetente", {{"CEP", ""}, {"XMun", "SAO PAULO"}, {"XPais", "BRASIL"}}},
    {"DestinatarioComSuframa",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.dest.enderDest.CEP = 1234567; }, "Destinatario",
     {{"CNPJCPF", "123.456.789-09"}, {"ISUF", "123456789"}, {"CEP", "01234-567"}}},
    {"ExpedidorSemFantasia", nullptr, "Expedidor",
     {{"CNPJ", "22.333.444/0001-06"}, {"XFant", "(nulo)"}, {"XMun", "CAMPINAS"}}},
    // Documents carried: paper notes first, then NF-e keys, then other documents.
    {"NotaDePapel",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.infCTeNorm.infDoc.infNF[0].serie = "2"; },
     "DadosNotasFiscais",
     {{"tpDoc", "NF"},
      {"CNPJCPF", "11.222.333/0001-81"},
      {"Serie", "2"},
      {"NotaFiscal", "4567"},
      {"TextoImpressao", "NF" + std::string(14, ' ') + "11.222.333/0001-81" +
                             std::string(30, ' ') + "2  /  00000000000000004567"}},
     0},
    {"ChaveDeNFe", nullptr, "DadosNotasFiscais",
     {{"tpDoc", "NFe"},
      {"CNPJCPF", "11.222.333/0001-81"},
      {"Serie", "001"},
      {"NotaFiscal", "000000001"},
      {"ChaveAcesso", "35261211222333000181550010000000011000000010"},
      {"TextoImpressao", "NF-e 000000001      35261211222333000181550010000000011000000010"}},
     1},
    {"OutroDocumentoComRemetenteCPF",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.rem.CNPJCPF = "12345678909";
       TInfOutrosCollectionItem &outro = c.infCTeNorm.infDoc.infOutros.Add();
       outro.tpDoc = TcteTipoDocumento::tdDeclaracao;
       outro.nDoc = "D-9";
       outro.descOutros = "NOTA DE EMBARQUE";
       outro.dEmi = EncodeDate(2026, 12, 10);
     },
     "DadosNotasFiscais",
     {{"tpDoc", "Declaração"},
      {"CNPJCPF", "123.456.789-09"},
      {"NotaFiscal", "D-9"},
      {"Descricao", "NOTA DE EMBARQUE"},
      {"DataEmissao", "10/12/2026"},
      {"TextoImpressao",
       "Declaração          123.456.789-09" + std::string(40, ' ') + "D-9"}},
     3},
    // Parameters, watermark and protocol line.
    {"ParametrosAutorizado",
     [](TCTe &, TLmdCTeDACTEFR &d) {
       d.Fax = "1122223333";
       d.ImprimirDescPorc = true;
       d.PosCanhoto = TPosRecibo::prRodape;
       d.Usuario = "Operador";
     },
     "Parametros",
     {{"Mensagem0", ""},
      {"Versao", "3.00"},
      {"Sistema", "DACTE gerado por lumidoc"},
      {"Usuario", "Operador"},
      {"Fax", " - FAX 1122223333"},
      {"Desconto", "DESC %"},
      {"PrintCanhoto", "1"},
      {"ResumoCanhoto", ""},
      {"ChaveAcesso_Descricao", "CHAVE DE ACESSO"},
      {"Contingencia_ID", ""},
      {"Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
      {"Contingencia_Valor", "135260000012345 18/12/2026 10:31:00"},
      {"Imagem", "(nulo)"},
      {"LinhasPorPagina", "(nulo)"}}},
    {"ResumoDoCanhoto", [](TCTe &, TLmdCTeDACTEFR &d) { d.ExibirResumoCanhoto = true; },
     "Parametros",
     {{"ResumoCanhoto",
       "EMIT: TRANSPORTES EXEMPLO LTDA - EMISSÃO: 18/12/2026  - TOMADOR: REMETENTE INDÚSTRIA "
       "S.A. - VALOR A RECEBER: R$ 1.500,75"}}},
    {"HomologacaoMesmoCancelado",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
       c.procCTe.cStat = 101;
     },
     "Parametros",
     {{"Mensagem0", "CT-e sem Valor Fiscal - HOMOLOGAÇÃO"},
      {"Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"}}},
    {"SemProtocolo", [](TCTe &c, TLmdCTeDACTEFR &) { c.procCTe.nProt.clear(); }, "Parametros",
     {{"Mensagem0", "CT-e sem Autorização de Uso da SEFAZ"},
      {"Contingencia_Valor", "CT-e sem Autorização de Uso da SEFAZ"}}},
    {"ProtocoloDigitadoNaoDeixaSemAutorizacao",
     [](TCTe &c, TLmdCTeDACTEFR &d) {
       c.procCTe.nProt.clear();
       d.ProtocoloCTE = "999888777";
     },
     "Parametros", {{"Mensagem0", ""}, {"Contingencia_Valor", "999888777"}}},
    {"CanceladoPelaConfiguracao", [](TCTe &, TLmdCTeDACTEFR &d) { d.CTeCancelada = true; },
     "Parametros",
     {{"Mensagem0", "CT-e Cancelado"},
      {"Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"}}},
    // A registered cancellation event read from the file prints as the status 101, with the
    // event's protocol and date in place of the authorisation's.
    {"CanceladoPorEvento", [](TCTe &c, TLmdCTeDACTEFR &) { CancelarPorEvento(c); }, "Parametros",
     {{"Mensagem0", "CT-e Cancelado"},
      {"Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"Contingencia_Valor", "135260000099999 19/12/2026 09:15:00"}}},
    {"CanceladoPorEventoEmHomologacao",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpAmb = TdfeTipoAmbiente::taHomologacao;
       CancelarPorEvento(c);
     },
     "Parametros",
     {{"Mensagem0", "CT-e sem Valor Fiscal - HOMOLOGAÇÃO"},
      {"Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"Contingencia_Valor", "135260000099999 19/12/2026 09:15:00"}}},
    {"CTeOSCanceladoPorEvento",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c = teste::CTeOS();
       CancelarPorEvento(c);
     },
     "Parametros",
     {{"Mensagem0", "CT-e OS Cancelado"},
      {"Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"},
      {"Contingencia_Valor", "135260000099999 19/12/2026 09:15:00"}}},
    {"Denegado", [](TCTe &c, TLmdCTeDACTEFR &) { c.procCTe.cStat = 110; }, "Parametros",
     {{"Mensagem0", ""}, {"Contingencia_Descricao", "PROTOCOLO DE DENEGAÇÃO DE USO"}}},
    {"CTeOSSemProtocolo",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c = teste::CTeOS();
       c.procCTe.nProt.clear();
     },
     "Parametros", {{"Mensagem0", "CT-e OS sem Autorização de Uso da SEFAZ"}}},
    {"ContingenciaFSDA",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpEmis = TdfeTipoEmissao::teFSDA;
       c.procCTe = TProcCTe();
     },
     "Parametros",
     {{"Mensagem0", ""},
      // UF 33 and the CPF of the destinatário, FS-DA, 1.500,75, ICMS 00 only, day 18, check
      // digit 1.
      {"Contingencia_ID", "335000123456789090000000015007512181"},
      {"Contingencia_Descricao", "DADOS DO CT-E"},
      {"Contingencia_Valor", "3350 0012 3456 7890 9000 0000 0150 0751 2181"}}},
    {"ContingenciaDPEC",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpEmis = TdfeTipoEmissao::teDPEC;
       c.procCTe = TProcCTe();
     },
     "Parametros",
     {{"Contingencia_ID", ""},
      {"Contingencia_Descricao", "NÚMERO DE REGISTRO DO EPEC"},
      {"Contingencia_Valor", "CT-e sem Autorização de Uso da SEFAZ"},
      {"Mensagem0", "CT-e sem Autorização de Uso da SEFAZ"}}},
    // A registered EPEC: its protocol is the registration number, and there is no watermark.
    {"ContingenciaEPECRegistrado",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpEmis = TdfeTipoEmissao::teDPEC;
       c.procCTe = TProcCTe();
       c.EPEC.cStat = 135;
       c.EPEC.nProt = "943260000004444";
       c.EPEC.dhRegEvento = EncodeDate(2026, 12, 18) + EncodeTime(10, 35, 0, 0);
     },
     "Parametros",
     {{"Contingencia_ID", ""},
      {"Contingencia_Descricao", "NÚMERO DE REGISTRO DO EPEC"},
      {"Contingencia_Valor", "943260000004444 18/12/2026 10:35:00"},
      {"Mensagem0", ""}}},
    // Every denial code of use prints the denial protocol, which the watermark follows.
    {"Denegado301", [](TCTe &c, TLmdCTeDACTEFR &) { c.procCTe.cStat = 301; }, "Parametros",
     {{"Contingencia_Descricao", "PROTOCOLO DE DENEGAÇÃO DE USO"}}},
    {"Denegado302", [](TCTe &c, TLmdCTeDACTEFR &) { c.procCTe.cStat = 302; }, "Parametros",
     {{"Contingencia_Descricao", "PROTOCOLO DE DENEGAÇÃO DE USO"}}},
    {"ContingenciaSVCRSSemResposta",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpEmis = TdfeTipoEmissao::teSVCRS;
       c.procCTe.cStat = 0;
       c.procCTe.dhRecbto = 0;
     },
     "Parametros",
     {{"Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO"},
      {"Contingencia_Valor", "135260000012345 "}}},
    // Taxes.
    {"ICMS00", nullptr, "CalculoImposto",
     {{"TXTSITTRIB", "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
      {"VBC", "1500.75"},
      {"PICMS", "12"},
      {"VICMS", "180.09"},
      {"pRedBC", "(nulo)"},
      {"VICMSST", "(nulo)"}}},
    {"ICMS20",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.imp.ICMS.SituTrib = TdfeCSTIcms::cst20;
       c.imp.ICMS.ICMS20.pRedBC = R(10);
       c.imp.ICMS.ICMS20.vBC = R(900);
     },
     "CalculoImposto", {{"pRedBC", "10"}, {"VBC", "900"}, {"VCREDITO", "(nulo)"}}},
    {"ICMS60",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.imp.ICMS.SituTrib = TdfeCSTIcms::cst60;
       c.imp.ICMS.ICMS60.vBCSTRet = R(100);
       c.imp.ICMS.ICMS60.pICMSSTRet = R(7);
       c.imp.ICMS.ICMS60.vICMSSTRet = R(7);
       c.imp.ICMS.ICMS60.vCred = R(2.5);
     },
     "CalculoImposto", {{"VBC", "100"}, {"PICMS", "7"}, {"VICMS", "7"}, {"VCREDITO", "2.5"}}},
    {"ICMS90",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.imp.ICMS.SituTrib = TdfeCSTIcms::cst90;
       c.imp.ICMS.ICMS90.pRedBC = R(5);
       c.imp.ICMS.ICMS90.vCred = R(1);
     },
     "CalculoImposto", {{"pRedBC", "5"}, {"VCREDITO", "1"}, {"VBC", "0"}}},
    {"ICMSOutraUF",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.imp.ICMS.SituTrib = TdfeCSTIcms::cstICMSOutraUF;
       c.imp.ICMS.ICMSOutraUF.vBCOutraUF = R(50);
       c.imp.ICMS.ICMSOutraUF.vICMSOutraUF = R(6);
     },
     "CalculoImposto", {{"VBC", "50"}, {"VICMS", "6"}}},
    {"ICMSSimplesNacional",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.imp.ICMS.SituTrib = TdfeCSTIcms::cstICMSSN;
       c.imp.ICMS.ICMSSN.indSN = 1;
     },
     "CalculoImposto", {{"vIndSN", "1"}, {"VBC", "(nulo)"}}},
    {"ICMSIsento", [](TCTe &c, TLmdCTeDACTEFR &) { c.imp.ICMS.SituTrib = TdfeCSTIcms::cst41; },
     "CalculoImposto", {{"VBC", "(nulo)"}, {"TXTSITTRIB", "41 - ICMS NÃO TRIBUTADO"}}},
    {"TributosFederais",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.imp.infTribFed.vPIS = R(1.5);
       c.imp.infTribFed.vCSLL = R(3);
     },
     "InfTribFed", {{"vPIS", "1.5"}, {"vCOFINS", "0"}, {"vCSLL", "3"}}},
    // Cargo and service values.
    {"VolumesSomaMetrosCubicosEUnidades",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       auto &infQ = c.infCTeNorm.infCarga.infQ;
       infQ.Clear();
       for (const auto &[unidade, quantidade] :
            {std::pair{TUnidMed::uM3, 10.0}, {TUnidMed::uUNIDADE, 3.0}, {TUnidMed::uUNIDADE, 4.0}}) {
         TInfQCollectionItem &q = infQ.Add();
         q.cUnid = unidade;
         q.qCarga = R(quantidade);
       }
     },
     "Volumes",
     {{"MCub", "10"},
      {"QVol", "7"},
      {"UnMedida", "UND"},
      {"QMedida", "4"},
      {"Produto", "PEÇAS AUTOMOTIVAS"},
      {"ValorServico", "85000"}},
     2},
    {"VolumesSemQuantidades",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.infCTeNorm.infCarga.infQ.Clear(); }, "Volumes",
     {{"Produto", ""}, {"ValorServico", "0"}, {"MCub", "0"}, {"QVol", "0"}, {"UnMedida", "(nulo)"}}},
    {"ComponentesDoValor", nullptr, "ComponentesPrestacao",
     {{"Nome", "PEDÁGIO"}, {"Valor", "100.75"}, {"TotalServico", "1500.75"}}, 1},
    {"SemComponentes", [](TCTe &c, TLmdCTeDACTEFR &) { c.vPrest.Comp.Clear(); },
     "ComponentesPrestacao",
     {{"Nome", ""}, {"Valor", "0"}, {"TotalServico", "1500.75"}, {"TotalReceber", "1500.75"}}},
    // Observations.
    {"ObservacaoEmContingencia",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.Compl.xObs = "a;b";
       c.ide.tpEmis = TdfeTipoEmissao::teFSDA;
     },
     "InformacoesAdicionais",
     {{"OBS",
       "a\r\nb\r\nDACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n"}}},
    {"ObservacoesDoContribuinteEDoFisco",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.Compl.xObs = "  ";
       TObsContCollectionItem &obs = c.Compl.ObsCont.Add();
       obs.xCampo = "PEDIDO";
       obs.xTexto = "123";
       c.imp.infAdFisco = "x;y";
       c.Compl.fluxo.xOrig = "GRU";
     },
     "InformacoesAdicionais",
     {{"OBS", ""},
      {"ObsCont", "PEDIDO : 123\r\n\r\n"},
      {"infAdFisco", "x\r\ny\r\n"},
      {"Fluxo_xOrig", "GRU"}}},
    {"SeguroDoEmitente", nullptr, "Seguro",
     {{"RESPONSAVEL", "Emitente"}, {"NOMESEGURADORA", "SEGURADORA EXEMPLO"},
      {"NUMEROAVERBACAO", ""}}},
    {"SemSeguro", [](TCTe &c, TLmdCTeDACTEFR &) { c.infCTeNorm.seg.Clear(); }, "Seguro",
     {{"RESPONSAVEL", ""}, {"NUMEROAPOLICE", ""}}},
    // Road modal.
    {"RodoviarioComLotacao", nullptr, "ModalRodoviario",
     {{"LOTACAO", "Sim"}, {"RNTRC", "12345678"}, {"DATAPREVISTA", "20/12/2026"},
      {"LACRES", "L-001"}, {"CIOT", ""}}},
    {"LacresComUmVazio",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       auto &lacres = c.infCTeNorm.rodo.lacRodo;
       lacres.Clear();
       for (const char *n : {"A", "", "B"}) lacres.Add().nLacre = n;
       c.infCTeNorm.rodo.dPrev = 0;
       c.infCTeNorm.rodo.lota = TcteLotacao::ltNao;
     },
     "ModalRodoviario", {{"LACRES", "A/B"}, {"DATAPREVISTA", "(nulo)"}, {"LOTACAO", "Não"}}},
    {"LacreVazioPrimeiro",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       auto &lacres = c.infCTeNorm.rodo.lacRodo;
       lacres.Clear();
       for (const char *n : {"", "B"}) lacres.Add().nLacre = n;
     },
     "ModalRodoviario", {{"LACRES", "B"}}},
    {"VeiculoDeTerceiro",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       TVeicCollectionItem &v = c.infCTeNorm.rodo.veic.Add();
       v.tpVeic = TcteTipoVeiculo::tvReboque;
       v.tpProp = TcteTipoPropriedade::tpTerceiro;
       v.placa = "REB0A11";
       v.Prop.RNTRC = "87654321";
     },
     "Veiculos", {{"tpVeic", "Reboque"}, {"placa", "REB0A11"}, {"RNTRC", "87654321"}}, 1},
    {"VeiculoProprio", nullptr, "Veiculos",
     {{"tpVeic", "Tração"}, {"RNTRC", "12345678"}, {"RENAVAM", "(nulo)"}}},
    {"ValePedagio",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       TValePedCollectionItem &vale = c.infCTeNorm.rodo.valePed.Add();
       vale.CNPJForn = "11222333000181";
       vale.nCompra = "VP-1";
       vale.vValePed = R(35.5);
     },
     "ValePedagio",
     {{"CNPJForn", "11.222.333/0001-81"}, {"CNPJPg", ""}, {"nCompra", "VP-1"},
      {"vValePed", "35.5"}}},
    {"Motorista", nullptr, "Motorista", {{"xNome", "JOÃO MOTORISTA"}, {"CPF", "12345678909"}}},
    {"CTeOSVeiculoDoEmitente", [](TCTe &c, TLmdCTeDACTEFR &) { c = teste::CTeOS(); }, "Veiculos",
     {{"placa", "XYZ9A87"},
      {"UF", "SP"},
      {"TAF", "123456789012"},
      {"CPF/CNPJ", "12.345.678/0001-95"},
      {"tpVeic", "(nulo)"}}},
    {"CTeOSVeiculoDeProprietario",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c = teste::CTeOS();
       TPropOS &prop = c.infCTeNorm.rodoOS.veic.prop;
       prop.NroRegEstadual = "RE-55";
       prop.TAF = "999888777666";
       prop.UF = "MG";
       prop.CNPJCPF = "12345678909";
     },
     // The vehicle's state and the issuer's TAF; the owner gives only its number.
     "Veiculos",
     {{"UF", "SP"},
      {"TAF", "123456789012"},
      {"NroRegEstadual", ""},
      {"CPF/CNPJ", "123.456.789-09"}}},
    {"CTeOSServicoEPercurso", [](TCTe &c, TLmdCTeDACTEFR &) { c = teste::CTeOS(); },
     "Percurso", {{"UFsPer", "SP - MG - RJ"}}},
    {"CTeOSInfServico", [](TCTe &c, TLmdCTeDACTEFR &) { c = teste::CTeOS(); }, "InfServico",
     {{"xDescServ", "FRETAMENTO DE ÔNIBUS"}, {"qCarga", "45"}}},
    // Other modals.
    {"AereoDeLayout3",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.infCTe.versao = 3;
       c.ide.modal = TcteModal::mdAereo;
       TAereo &aereo = c.infCTeNorm.aereo;
       aereo.nMinu = 123;
       aereo.tarifa.CL = "G";
       aereo.tarifa.vTar = R(250.5);
       for (TpInfManu m : {TpInfManu::imCEEAV, TpInfManu::imPI967})
         aereo.natCarga.cinfManu.Add().nInfManu = m;
       c.Compl.fluxo.xDest = "GIG";
     },
     "ModalAereo",
     {{"nMinu", "123"}, {"CL", "G"}, {"vTar", "250.5"}, {"cInfManu", "01, 12."},
      {"xDest", "GIG"}}},
    {"AereoDeLayout2UsaOsCodigosAntigos",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.infCTe.versao = 2;
       c.ide.modal = TcteModal::mdAereo;
       for (TpInfManu m : {TpInfManu::imCEEAV, TpInfManu::imSAC})
         c.infCTeNorm.aereo.natCarga.cinfManu.Add().nInfManu = m;
     },
     "ModalAereo", {{"cInfManu", "1, 3."}}},
    {"AquaviarioComBalsas",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdAquaviario;
       TAquav &aquav = c.infCTeNorm.aquav;
       for (const char *b : {"X", "Y"}) aquav.balsa.Add().xBalsa = b;
       aquav.nViag = "42";
       aquav.direc = TcteDirecao::drOeste;
       aquav.tpNav = TTipoNavegacao::tnCabotagem;
       aquav.vAFRMM = R(12.34);
     },
     "ModalAquaviario",
     {{"xBalsa", "X,Y"}, {"nViag", "42"}, {"direc", "OESTE"}, {"tpNav", "CABOTAGEM"},
      {"vAFRMM", "12.34"}}},
    {"AquaviarioSemViagem", [](TCTe &c, TLmdCTeDACTEFR &) { c.ide.modal = TcteModal::mdAquaviario; },
     "ModalAquaviario", {{"nViag", ""}, {"xBalsa", ""}, {"tpNav", "INTERIOR"}}},
    {"Multimodal",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdMultimodal;
       c.infCTeNorm.multimodal.COTM = "COTM-1";
       c.infCTeNorm.multimodal.indNegociavel = TdfeindNegociavel::inNegociavel;
     },
     "MultiModal", {{"COTM", "COTM-1"}, {"indNegociavel", "1"}}},
    {"Ferroviario",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdFerroviario;
       c.infCTeNorm.ferrov.tpTraf = TcteTipoTrafego::ttMutuo;
       c.infCTeNorm.ferrov.trafMut.presente = true;
       c.infCTeNorm.ferrov.trafMut.respFat = TcteTrafegoMutuo::tmDestino;
       c.infCTeNorm.ferrov.fluxo = "F-9";
     },
     "ModalFerroviario",
     {{"tpTraf", "Mútuo"}, {"respFat", "2-Ferrovia de destino"},
      {"ferrEmi", "1-Ferrovia de origem"}, {"fluxo", "F-9"}}},
    {"Dutoviario",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdDutoviario;
       c.infCTeNorm.duto.vTar = 0.123456;
       c.infCTeNorm.duto.dIni = EncodeDate(2026, 12, 1);
     },
     "ModalDutoviario", {{"vTar", "0.123456"}, {"dIni", "2026-12-01T00:00:00"}, {"dFim", "(nulo)"}}},
    // Containers of the water modal: seals (blank ones left out) and documents, one a line.
    {"ConteinerComLacresEDocumentos",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdAquaviario;
       TdetContCollectionItem &conteiner = c.infCTeNorm.aquav.detCont.Add();
       conteiner.nCont = "MSCU1234567";
       for (const char *l : {"L-1", " ", "L-2"}) conteiner.Lacre.Add().nLacre = l;
       TInfNFAquavCollectionItem &nf = conteiner.infDoc.infNF.Add();
       nf.serie = "1";
       nf.nDoc = "123";
       nf.unidRat = 10.5;
       conteiner.infDoc.infNFe.Add().chave = "35261211222333000181550010000000011000000010";
     },
     "Conteineres",
     {{"nCont", "MSCU1234567"},
      {"Lacres", "L-1 / L-2"},
      {"Documentos",
       "NF 1/123 - unid. rateada 10,5\r\nNF-e 35261211222333000181550010000000011000000010"}}},
    {"SegundoConteinerSemLacresNemDocumentos",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdAquaviario;
       c.infCTeNorm.aquav.detCont.Add().nCont = "A";
       c.infCTeNorm.aquav.detCont.Add().nCont = "B";
     },
     "Conteineres", {{"nCont", "B"}, {"Lacres", ""}, {"Documentos", ""}}, 1},
    // Railways involved and wagons of the rail modal.
    {"FerroviaEnvolvida",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdFerroviario;
       c.infCTeNorm.ferrov.ferroEnv.Add().xNome = "PRIMEIRA";
       TFerroEnvCollectionItem &ferrovia = c.infCTeNorm.ferrov.ferroEnv.Add();
       ferrovia.CNPJ = "11222333000181";
       ferrovia.cInt = "FV2";
       ferrovia.IE = "123456789";
       ferrovia.xNome = "FERROVIA DOIS S.A.";
     },
     "FerroviasEnvolvidas",
     {{"CNPJ", "11.222.333/0001-81"}, {"cInt", "FV2"}, {"IE", "123456789"},
      {"xNome", "FERROVIA DOIS S.A."}},
     1},
    {"Vagao",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdFerroviario;
       TDetVagCollectionItem &vagao = c.infCTeNorm.ferrov.detVag.Add();
       vagao.nVag = 12345678;
       vagao.cap = R(80.5);
       vagao.tpVag = "HFE";
       vagao.pesoR = R(60.25);
       vagao.pesoBC = R(62);
     },
     "Vagoes",
     {{"nVag", "12345678"}, {"cap", "80.5"}, {"tpVag", "HFE"}, {"pesoR", "60.25"},
      {"pesoBC", "62"}}},
    // The pick-up indicator of the CT-e, and the insurer of the multimodal.
    {"RetiraNao",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.retira = TcteRetira::rtNao;
       c.ide.xDetRetira = "RETIRAR NO TERMINAL 2";
     },
     "Identificacao", {{"retira", "1"}, {"xDetRetira", "RETIRAR NO TERMINAL 2"}}},
    {"CTeOSSemRetira",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modelo = 67;
       c.ide.xDetRetira = "IGNORADO";
     },
     "Identificacao", {{"retira", "(nulo)"}, {"xDetRetira", "(nulo)"}}},
    {"SeguradoraDoMultimodal",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdMultimodal;
       TMultimodal &m = c.infCTeNorm.multimodal;
       m.xSeg = "SEGURADORA MULTI";
       m.CNPJ = "11222333000181";
       m.nApol = "AP-9";
       m.nAver = "AV-7";
     },
     "MultiModal",
     {{"xSeg", "SEGURADORA MULTI"}, {"CNPJ", "11.222.333/0001-81"}, {"nApol", "AP-9"},
      {"nAver", "AV-7"}}},
    // Previous, annulled and complemented documents; dangerous goods; new vehicles.
    {"DocumentoAnteriorEletronico",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       TEmiDocAntCollectionItem &emissor = c.infCTeNorm.docAnt.emiDocAnt.Add();
       emissor.CNPJCPF = "99888777000166";
       emissor.xNome = "TRANSPORTADORA ANTERIOR";
       TIdDocAntCollectionItem &id = emissor.idDocAnt.Add();
       id.idDocAntPap.Add().tpDoc = TcteTipoDocumentoAnterior::daBL;
       id.idDocAntEle.Add().chCTe = "35251199888777000166570020000004561000004567";
     },
     "DocAnterior",
     {{"Tipo", "CT-e"}, {"Serie", "002"}, {"nDoc", "000000456"}, {"dEmi", "11/25"},
      {"CNPJCPF", "99888777000166"}, {"Chave", "35251199888777000166570020000004561000004567"}},
     1},
    {"DocumentoAnteriorDePapel",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       TIdDocAntPapCollectionItem &papel =
           c.infCTeNorm.docAnt.emiDocAnt.Add().idDocAnt.Add().idDocAntPap.Add();
       papel.tpDoc = TcteTipoDocumentoAnterior::daOutros;
       papel.nDoc = "77";
       papel.dEmi = EncodeDate(2026, 3, 5);
     },
     "DocAnterior", {{"Tipo", "OUTROS"}, {"nDoc", "77"}, {"dEmi", "05/03/2026"}, {"Chave", "(nulo)"}}},
    {"ComplementoDeValores",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.tpCTe = TcteTipoCTe::tcComplemento;
       c.infCteComp.chave = "35261112345678000195570010000000991000000990";
     },
     "AnuladoComple", {{"Chave", "35261112345678000195570010000000991000000990"}}},
    {"NormalSemAnuladoComplementado", nullptr, "AnuladoComple", {{"Chave", ""}}},
    {"ProdutoPerigoso",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       TPeriCollectionItem &p = c.infCTeNorm.peri.Add();
       p.nONU = "1203";
       p.xNomeAE = "GASOLINA";
       p.qTotProd = "1000 L";
     },
     "ProdutosPerigosos", {{"nONU", "1203"}, {"xNomeAE", "GASOLINA"}, {"qTotProd", "1000 L"}}},
    {"VeiculoNovo",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       TVeicNovosCollectionItem &v = c.infCTeNorm.veicNovos.Add();
       v.chassi = "9BWZZZ377VT004251";
       v.vUnit = R(80000);
     },
     "VeiculosNovos", {{"Chassi", "9BWZZZ377VT004251"}, {"vUnit", "80000"}, {"vFrete", "0"}}},
};

// GoogleTest requires the generated test names to be unique and made of letters, digits and
// underscores. The nome values above keep to this, so a new row needs the same.
INSTANTIATE_TEST_SUITE_P(Regras, DacteDados, ::testing::ValuesIn(kCasos), teste::NomeDoCaso());

// Data sets of a modal stay without rows for the other modals.
TEST(DacteDados, ModalGroupsOfOtherModalsHaveNoRows) {
  // The document keeps its road data and only the modal changes. The road data sets therefore have
  // to be empty because of ide.modal, not for want of data.
  TCTe cte = teste::CTeRodoviario();
  cte.ide.modal = TcteModal::mdAereo;
  TLmdCTeDACTEFR dacte;
  dacte.CarregarDados(cte);
  for (const char *tabela :
       {"ModalRodoviario", "Veiculos", "ValePedagio", "Motorista", "ModalAquaviario", "MultiModal",
        "ModalFerroviario", "ModalDutoviario", "Percurso", "ProdutosPerigosos",
        "FerroviasEnvolvidas", "Vagoes", "Conteineres"})
    EXPECT_EQ(dacte.DataSet(tabela)->rowCount(), 0) << tabela;
  // The air group was never filled, yet its data set has one row: the modal alone creates it.
  EXPECT_EQ(dacte.DataSet("ModalAereo")->rowCount(), 1);
}

// Free-form numbers that are not integers are printed as the XML writes them; the filling
// goes on.
TEST(DacteDados, NumbersThatAreNotIntegersArePrintedAsWritten) {
  struct {
    const char *nome;
    std::function<void(TCTe &)> escrever;
    const char *tabela, *campo;
    std::string valor;
  } casos[] = {
      {"nDoc da nota", [](TCTe &c) { c.infCTeNorm.infDoc.infNF[0].nDoc = "12A"; },
       "DadosNotasFiscais", "NotaFiscal", "12A"},
      {"número da chave", [](TCTe &c) { c.infCTeNorm.infDoc.infNFe[0].chave = "3526"; },
       "DadosNotasFiscais", "NotaFiscal", ""},
      {"viagem com letras",
       [](TCTe &c) {
         c.ide.modal = TcteModal::mdAquaviario;
         c.infCTeNorm.aquav.nViag = "V1";
       },
       "ModalAquaviario", "nViag", "V1"},
      {"viagem além do inteiro",
       [](TCTe &c) {
         c.ide.modal = TcteModal::mdAquaviario;
         c.infCTeNorm.aquav.nViag = "3000000000";
       },
       "ModalAquaviario", "nViag", "3000000000"},
  };
  for (const auto &caso : casos) {
    TCTe cte = teste::CTeRodoviario();
    caso.escrever(cte);
    TLmdCTeDACTEFR dacte;
    ASSERT_NO_THROW(dacte.CarregarDados(cte)) << caso.nome;
    report::DataSet *tabela = dacte.DataSet(caso.tabela);
    bool achado = false;
    for (int linha = 0; linha < tabela->rowCount(); ++linha)
      achado = achado || Celula(*tabela, caso.campo, linha) == caso.valor;
    EXPECT_TRUE(achado) << caso.nome;
  }
}

// The FS-DA data carry the destinatário's state and number, else the remetente's (the taker's on
// the CT-e OS), and the ICMS indicators of the group the document uses.
TEST(DacteDados, ContingencyKeyParts) {
  struct {
    const char *nome;
    std::function<void(TCTe &)> preparar;
    const char *inicio;  // cUF, tpEmis, CNPJ/CPF
    const char *icms;    // ICMSp and ICMSs
  } casos[] = {
      {"destinatário", nullptr, "33500012345678909", "12"},
      {"destinatário no exterior", [](TCTe &c) { c.dest.enderDest.UF = "EX"; }, "99500000000000000",
       "12"},
      {"sem destinatário",
       [](TCTe &c) {
         c.dest = TDest();
         c.dest.enderDest = TEndereco();
       },
       "35511222333000181", "12"},
      {"tomador expedidor e toma4 não mudam a parte",
       [](TCTe &c) {
         c.ide.toma03.Toma = TcteTomador::tmExpedidor;
         c.ide.toma4.CNPJCPF = "55666777000188";
         c.ide.toma4.enderToma.cMun = 3304557;
       },
       "33500012345678909", "12"},
      {"CT-e OS: o tomador", [](TCTe &c) { c = teste::CTeOS(); }, "35544555666000177", "22"},
      {"ICMS20",
       [](TCTe &c) {
         c.imp.ICMS.SituTrib = TdfeCSTIcms::cst20;
         c.imp.ICMS.ICMS20.vICMS = Currency::FromDouble(10);
       },
       "33500012345678909", "12"},
      {"ICMS90",
       [](TCTe &c) {
         c.imp.ICMS.SituTrib = TdfeCSTIcms::cst90;
         c.imp.ICMS.ICMS90.vICMS = Currency::FromDouble(10);
       },
       "33500012345678909", "12"},
      {"ICMS60",
       [](TCTe &c) {
         c.imp.ICMS.SituTrib = TdfeCSTIcms::cst60;
         c.imp.ICMS.ICMS60.vICMSSTRet = Currency::FromDouble(10);
       },
       "33500012345678909", "21"},
      {"ICMSOutraUF",
       [](TCTe &c) {
         c.imp.ICMS.SituTrib = TdfeCSTIcms::cstICMSOutraUF;
         c.imp.ICMS.ICMSOutraUF.vICMSOutraUF = Currency::FromDouble(10);
       },
       "33500012345678909", "22"},
      {"ICMS45", [](TCTe &c) { c.imp.ICMS.SituTrib = TdfeCSTIcms::cst45; }, "33500012345678909",
       "22"},
  };
  for (const auto &caso : casos) {
    TCTe cte = teste::CTeRodoviario();
    if (caso.preparar) caso.preparar(cte);
    cte.ide.tpEmis = TdfeTipoEmissao::teFSDA;
    const std::string chave = TLmdCTe::GerarChaveContingencia(cte);
    ASSERT_EQ(chave.size(), 36U) << caso.nome;
    EXPECT_EQ(chave.substr(0, 17), caso.inicio) << caso.nome;
    EXPECT_EQ(chave.substr(31, 2), caso.icms) << caso.nome;
  }
}

TEST(DacteDados, CollateBrTable) {
  // Letters lose their accent and become capitals, while digits, hyphens and spaces stay. In the
  // last pair ß and € have no plain letter and give one space each, although they take two and
  // three bytes in UTF-8.
  const std::pair<const char *, const char *> casos[] = {
      {"São João da Barra", "SAO JOAO DA BARRA"},
      {"Ýpsilon ÿ", "YPSILON Y"},
      {"Açaí-Grande 2", "ACAI-GRANDE 2"},
      {"Ñandú Ü", "NANDU U"},
      {"ß€x", "  X"},
  };
  for (const auto &[entrada, saida] : casos) EXPECT_EQ(CollateBr(entrada), saida) << entrada;
}

TEST(DacteDados, LogoFromAFileOrAsText) {
  TLmdCTeDACTEFR dacte;
  // Names no existing file, so the text itself is taken as the content of the logo instead of
  // raising an error.
  dacte.Logo = "não é um arquivo";
  dacte.CarregarDados(teste::CTeRodoviario());
  EXPECT_EQ(Celula(dacte.cdsParametros, "Imagem"), "não é um arquivo");
  // The length counts bytes and not letters: the 16 characters of the text take 18 bytes in UTF-8,
  // because ã and é need two each.
  EXPECT_EQ(Celula(dacte.cdsParametros, "LogoCarregado"),
            "bytes:" + std::to_string(std::string("não é um arquivo").size()));
}

}  // namespace
}  // namespace lumidoc
