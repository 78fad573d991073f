// The header and party data sets: Identificacao, Emitente, Destinatario with the NFC-e consumer
// block, and the upper-case municipality names.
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

// The key agrees with SetUp: 35 is cUF, 2403 March 2024, 55 the model, 001 the series and
// 000000123 the number.
constexpr const char *kId = "NFe35240312345678000195550010000001231000001230";

// Joins a component, the exporter and its data module to a small NF-e. A test changes `nfe` or
// `danfe`, calls Carregar() and reads the data sets back field by field. Carregar() may be called
// again in the same test: each load replaces the row of the one before.
class Cabecalho : public ::testing::Test {
 protected:
  void SetUp() override {
    danfe.SetLmdNFe(&componente);
    // A pointer, not a copy: whatever a test changes in `nfe` is seen at the next Carregar().
    dm.FNFe = &nfe;
    nfe.infNFe.ID = kId;
    nfe.infNFe.SetVersao(4.0);
    nfe.Ide.cUF = 35;
    nfe.Ide.modelo = 55;
    nfe.Ide.serie = 1;
    nfe.Ide.nNF = 123;
    nfe.Ide.dEmi = EncodeDate(2024, 3, 1) + EncodeTime(9, 15, 0);
  }

  // Identificacao first: Destinatario reads the model back from it.
  void Carregar() {
    dm.CarregaIdentificacao();
    dm.CarregaEmitente();
    dm.CarregaDestinatario();
  }

  std::string Identificacao(const char *campo) const { return Lido(dm.cdsIdentificacao, campo); }
  std::string Emitente(const char *campo) const { return Lido(dm.cdsEmitente, campo); }
  std::string Destinatario(const char *campo) const { return Lido(dm.cdsDestinatario, campo); }

  TLmdNFe componente;
  TLmdNFeDANFEFR danfe;
  // Refers to an object obtained from `danfe`, so it must be declared after it: members are
  // initialised in the order of declaration.
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  TNFe nfe;
};

// ---- Identificacao ---------------------------------------------------------------------------

TEST_F(Cabecalho, IdentificacaoDeUmaNFe) {
  nfe.Ide.cNF = 1230;
  nfe.Ide.natOp = "VENDA DE MERCADORIA";
  nfe.Ide.indPag = TdfeIndicadorPagamento::ipPrazo;
  nfe.Ide.tpNF = TdfeTipoNFe::tnSaida;
  nfe.Ide.cMunFG = 3550308;
  nfe.Ide.tpImp = TdfeTipoImpressao::tiRetrato;
  nfe.Ide.tpEmis = TdfeTipoEmissao::teContingencia;
  nfe.Ide.cDV = 0;
  nfe.Ide.tpAmb = TdfeTipoAmbiente::taProducao;
  nfe.Ide.finNFe = TdfeFinalidadeNFe::fnDevolucao;
  nfe.Ide.procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
  nfe.Ide.verProc = "ERP 2.1.7";  // cut to the field's six characters
  Carregar();
  // Fatal, since without a row there are no fields to compare.
  ASSERT_EQ(dm.cdsIdentificacao.rowCount(), 1);
  // Enumerations arrive as their layout codes, fnDevolucao as 4 for instance, and the number 123
  // as nine digits, 000.000.123. DEmi shows no time although dEmi holds 09:15, because this is
  // model 55; the same model leaves MensagemFiscal and URL blank. A dSaiEnt never filled gives an
  // empty date, not day zero.
  const std::pair<const char *, const char *> esperados[] = {
      {"Id", "35240312345678000195550010000001231000001230"},
      {"Chave", "3524 0312 3456 7800 0195 5500 1000 0001 2310 0000 1230"},
      {"cUF", "35"},
      {"cNF", "1230"},
      {"NatOp", "VENDA DE MERCADORIA"},
      {"IndPag", "1"},
      {"Mod_", "55"},
      {"Serie", "1"},
      {"NNF", "000.000.123"},
      {"DEmi", "01/03/2024"},
      {"DSaiEnt", ""},
      {"TpNF", "1"},
      {"CMunFG", "3550308"},
      {"TpImp", "1"},
      {"TpEmis", "2"},
      {"CDV", "0"},
      {"TpAmb", "1"},
      {"FinNFe", "4"},
      {"ProcEmi", "0"},
      {"VerProc", "ERP 2.1.7"},
      {"HoraSaida", ""},
      {"MensagemFiscal", ""},
      {"URL", ""},
  };
  for (const auto &[campo, valor] : esperados) EXPECT_EQ(Identificacao(campo), valor) << campo;
}

TEST_F(Cabecalho, EmissaoDaNFCeTemDataEHora) {
  nfe.Ide.modelo = 65;
  Carregar();
  EXPECT_EQ(Identificacao("DEmi"), "01/03/2024 09:15:00");
  EXPECT_EQ(Identificacao("Mod_"), "65");
}

struct CasoSaida {
  const char *nome;
  double versao;
  TDateTime dSaiEnt;
  TDateTime hSaiEnt;
  const char *data;
  const char *hora;
};

// Cabecalho already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Saida : public Cabecalho, public ::testing::WithParamInterface<CasoSaida> {};

TEST_P(Saida, DataEHora) {
  const CasoSaida &caso = GetParam();
  nfe.infNFe.SetVersao(caso.versao);
  nfe.Ide.dSaiEnt = caso.dSaiEnt;
  nfe.Ide.hSaiEnt = caso.hSaiEnt;
  Carregar();
  EXPECT_EQ(Identificacao("DSaiEnt"), caso.data);
  EXPECT_EQ(Identificacao("HoraSaida"), caso.hora);
}

// Whole days here and a fraction of a day below, so kDia + kHora is one complete date and time.
const TDateTime kDia = EncodeDate(2024, 3, 2);
const TDateTime kHora = EncodeTime(14, 5, 9);

// Layouts 3.1 and 4.0 take the time from the fraction of dSaiEnt, and a zero fraction prints as
// blank, not as 00:00:00. Layout 2.0 does the reverse: in Versao200SemHora the 14:05:09 inside
// dSaiEnt is ignored because hSaiEnt is 0.
INSTANTIATE_TEST_SUITE_P(
    Versoes, Saida,
    ::testing::Values(CasoSaida{"SemSaida", 4.0, 0, 0, "", ""},
                      CasoSaida{"DataEHora", 4.0, kDia + kHora, 0, "02/03/2024", "14:05:09"},
                      CasoSaida{"SoData", 3.1, kDia, 0, "02/03/2024", ""},
                      // Layout 2.00 kept the time in its own tag; later ones ignore that tag.
                      CasoSaida{"Versao200", 2.0, kDia, kHora, "02/03/2024", "14:05:09"},
                      CasoSaida{"Versao200SemHora", 2.0, kDia + kHora, 0, "02/03/2024", ""},
                      CasoSaida{"Versao400IgnoraHSaiEnt", 4.0, kDia, kHora, "02/03/2024", ""}),
    [](const auto &teste) { return std::string(teste.param.nome); });

struct CasoMensagem {
  const char *nome;
  int modelo;
  TdfeTipoAmbiente tpAmb;
  TdfeTipoEmissao tpEmis;
  const char *nProt;
  const char *esperada;
};

class MensagemFiscal : public Cabecalho, public ::testing::WithParamInterface<CasoMensagem> {};

TEST_P(MensagemFiscal, PorAmbienteEmissaoEProtocolo) {
  const CasoMensagem &caso = GetParam();
  nfe.Ide.modelo = caso.modelo;
  nfe.Ide.tpAmb = caso.tpAmb;
  nfe.Ide.tpEmis = caso.tpEmis;
  nfe.procNFe.nProt = caso.nProt;
  Carregar();
  EXPECT_EQ(Identificacao("MensagemFiscal"), caso.esperada);
}

constexpr auto kHom = TdfeTipoAmbiente::taHomologacao;
constexpr auto kProd = TdfeTipoAmbiente::taProducao;
constexpr auto kNormal = TdfeTipoEmissao::teNormal;
constexpr auto kOffLine = TdfeTipoEmissao::teOffLine;

// The cases fix an order of precedence for model 65: the test environment wins over contingency,
// contingency shows its pending notice while there is no protocol number, and otherwise the
// neutral text prints. Model 55 gets no message, even in the test environment.
INSTANTIATE_TEST_SUITE_P(
    Casos, MensagemFiscal,
    ::testing::Values(CasoMensagem{"Homologacao", 65, kHom, kNormal, "",
                                   "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
                      CasoMensagem{"HomologacaoEmContingencia", 65, kHom, kOffLine, "",
                                   "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
                      CasoMensagem{"ContingenciaSemProtocolo", 65, kProd, kOffLine, "",
                                   "EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização"},
                      CasoMensagem{"ContingenciaAutorizada", 65, kProd, kOffLine, "135240000012345",
                                   "ÁREA DE MENSAGEM FISCAL"},
                      CasoMensagem{"Normal", 65, kProd, kNormal, "", "ÁREA DE MENSAGEM FISCAL"},
                      CasoMensagem{"NFe", 55, kHom, kOffLine, "", ""}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// Goes through the sources of the address in turn on one document, reloading after each change:
// nothing configured, the configured table, the document's own address, and at last model 55.
TEST_F(Cabecalho, URLDaNFCe) {
  nfe.Ide.modelo = 65;
  nfe.Ide.tpAmb = kProd;
  Carregar();
  EXPECT_EQ(Identificacao("URL"), "") << "no address configured";

  // Rows hold state, environment, consultation address and QR code address. The row of the other
  // environment comes first, so picking by state alone would give the wrong address.
  componente.Configuracoes().WebServices.EnderecosNFCe = {
      {35, kHom, "https://hom.exemplo/consulta", ""},
      {35, kProd, "https://exemplo/consulta", "https://exemplo/qrcode"},
  };
  Carregar();
  EXPECT_EQ(Identificacao("URL"), "https://exemplo/consulta");

  // The address written in the document wins over the configured one.
  nfe.infNFeSupl.urlChave = "https://documento/consulta";
  Carregar();
  EXPECT_EQ(Identificacao("URL"), "https://documento/consulta");

  // urlChave is still filled, yet model 55 prints no address.
  nfe.Ide.modelo = 55;
  Carregar();
  EXPECT_EQ(Identificacao("URL"), "");
}

TEST(EnderecosNFCe, ConsultaEQRCodePorEstadoEAmbiente) {
  TLmdNFe componente;
  EXPECT_EQ(componente.GetURLConsultaNFCe(35, kProd, 4.0), "");
  EXPECT_EQ(componente.GetURLQRCode(35, kProd, kId, "", 0, {}, {}, "", 4.0), "");
  componente.Configuracoes().WebServices.EnderecosNFCe = {
      {35, kProd, "https://exemplo/consulta", "https://exemplo/qrcode"},
      {31, kProd, "https://mg/consulta", ""},
  };
  EXPECT_EQ(componente.GetURLConsultaNFCe(35, kProd, 4.0), "https://exemplo/consulta");
  EXPECT_EQ(componente.GetURLConsultaNFCe(35, kHom, 4.0), "");
  // The key goes into the query without its NFe prefix, and tpAmb=1 stands for production.
  EXPECT_EQ(componente.GetURLQRCode(35, kProd, kId, "", 0, {}, {}, "", 4.0),
            "https://exemplo/qrcode?chNFe=35240312345678000195550010000001231000001230&tpAmb=1");
  // State 31 has a row but a blank QR code address: the result is empty, not a query string with
  // no host.
  EXPECT_EQ(componente.GetURLQRCode(31, kProd, kId, "", 0, {}, {}, "", 4.0), "");
}

// ---- Emitente --------------------------------------------------------------------------------

class DadosEmitente : public Cabecalho {
 protected:
  // gtest calls just the most derived SetUp, so the base one has to be called here, and first, to
  // link the objects.
  void SetUp() override {
    Cabecalho::SetUp();
    TEmit &emissor = nfe.Emit;
    emissor.CNPJCPF = "12345678000195";
    emissor.xNome = "Comércio Exemplo Ltda";
    emissor.xFant = "Exemplo";
    // The blanks around the street are there for a contrast: XLgr keeps them, DADOS_ENDERECO trims
    // them.
    emissor.EnderEmit.xLgr = " Rua das Flores ";
    emissor.EnderEmit.nro = "100";
    emissor.EnderEmit.xBairro = "Centro";
    emissor.EnderEmit.cMun = 5200258;
    emissor.EnderEmit.xMun = "São João d'Aliança";
    emissor.EnderEmit.UF = "GO";
    // Seven digits, as a number drops the leading zero; the field pads it back to eight and prints
    // 01310-100.
    emissor.EnderEmit.CEP = 1310100;
    emissor.EnderEmit.fone = "1133334444";
    emissor.IE = "123456789";
    emissor.IM = "998877";
    emissor.IEST = "";
    emissor.CRT = TdfeCRT::crtRegimeNormal;
  }
};

TEST_F(DadosEmitente, Campos) {
  Carregar();
  // CPais and XPais are not set by SetUp, so 1058 and BRASIL are the defaults. In DADOS_ENDERECO
  // an empty complement leaves no stray comma: the number is followed directly by the district.
  const std::pair<const char *, const char *> esperados[] = {
      {"CNPJ", "12.345.678/0001-95"},
      {"XNome", "Comércio Exemplo Ltda"},
      {"XFant", "Exemplo"},
      {"XLgr", " Rua das Flores "},
      {"Nro", "100"},
      {"XCpl", ""},
      {"XBairro", "Centro"},
      {"CMun", "5200258"},
      {"XMun", "SÃO JOÃO D'ALIANÇA"},
      {"UF", "GO"},
      {"CEP", "01310-100"},
      {"CPais", "1058"},
      {"XPais", "BRASIL"},
      {"Fone", "(11)3333-4444"},
      {"IE", "123456789"},
      {"IM", "998877"},
      {"CRT", "3"},
      {"DESCR_CST", "CST"},
      {"DADOS_ENDERECO",
       "Rua das Flores, 100 - Centro - SÃO JOÃO D'ALIANÇA - GO - CEP: 01310-100\r Fone: "
       "(11)3333-4444"},
  };
  for (const auto &[campo, valor] : esperados) EXPECT_EQ(Emitente(campo), valor) << campo;
}

// CRT 1 changes the column title from CST to CSOSN; ImprimeNomeFantasia puts xFant in the place of
// the name.
TEST_F(DadosEmitente, SimplesNacionalUsaCSOSNENomeFantasia) {
  nfe.Emit.CRT = TdfeCRT::crtSimplesNacional;
  danfe.ImprimeNomeFantasia = true;
  Carregar();
  EXPECT_EQ(Emitente("CRT"), "1");
  EXPECT_EQ(Emitente("DESCR_CST"), "CSOSN");
  EXPECT_EQ(Emitente("XNome"), "Exemplo");
}

// The 11 digits are padded on the left to 14 before the mask: 12345678909 becomes 00012345678909,
// printed as 00.012.345/6789-09.
TEST_F(DadosEmitente, EmissorComCPFUsaAMascaraDoCNPJ) {
  nfe.Emit.CNPJCPF = "12345678909";
  Carregar();
  EXPECT_EQ(Emitente("CNPJ"), "00.012.345/6789-09");
}

// Complement, fax, site and e-mail are given with outer blanks, which must be gone from the block.
// The fax gets the phone mask and stays on the phone's line; site and e-mail each start a new one
// with \r.
TEST_F(DadosEmitente, EnderecoComComplementoEContatos) {
  nfe.Emit.EnderEmit.xCpl = " Sala 2 ";
  danfe.Fax = " 1133335555 ";
  danfe.Site = " www.exemplo.com.br ";
  danfe.Email = " contato@exemplo.com.br ";
  Carregar();
  EXPECT_EQ(Emitente("DADOS_ENDERECO"),
            "Rua das Flores, 100, Sala 2 - Centro - SÃO JOÃO D'ALIANÇA - GO - CEP: 01310-100\r "
            "Fone: (11)3333-4444 - FAX: (11)3333-5555\rwww.exemplo.com.br\r"
            "contato@exemplo.com.br");
}

// ---- CollateBr -------------------------------------------------------------------------------

struct CasoCollate {
  const char *nome;
  const char *entrada;
  const char *saida;
};

class CollateBr : public ::testing::TestWithParam<CasoCollate> {};

TEST_P(CollateBr, MaiusculasComAcento) {
  EXPECT_EQ(TLmdNFeFRClass::CollateBr(GetParam().entrada), GetParam().saida);
}

// Upper case keeps what the XML wrote: accents, the cedilla and every other character.
INSTANTIATE_TEST_SUITE_P(
    Nomes, CollateBr,
    ::testing::Values(CasoCollate{"ApostrofoEBrancos", "São João d'Aliança", "SÃO JOÃO D'ALIANÇA"},
                      CasoCollate{"Hifen", "Mogi-Guaçu", "MOGI-GUAÇU"},
                      CasoCollate{"TodasAsVogais", "àáâãäå èéêë ìíîï òóôõö ùúûü ñ ç",
                                  "ÀÁÂÃÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ñ Ç"},
                      CasoCollate{"Maiusculas", "ÀÁÂÃÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ñ Ç",
                                  "ÀÁÂÃÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ñ Ç"},
                      CasoCollate{"Digitos", "Distrito 3", "DISTRITO 3"},
                      CasoCollate{"Pontuacao", "Sta. Rita (Sul)/GO, 1", "STA. RITA (SUL)/GO, 1"},
                      CasoCollate{"ForaDoLatin1", "€✓🙂", "€✓🙂"},
                      CasoCollate{"Vazio", "", ""}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// ---- Destinatario ----------------------------------------------------------------------------

class DadosDestinatario : public Cabecalho {
 protected:
  // Leaves CNPJCPF and idEstrangeiro empty, so that each test chooses the kind of document the
  // recipient has.
  void SetUp() override {
    Cabecalho::SetUp();
    TDest &dest = nfe.Dest;
    dest.xNome = " Maria da Silva ";
    dest.IE = "ISENTO";
    dest.EnderDest.xLgr = "Av. Brasil";
    dest.EnderDest.nro = "50";
    dest.EnderDest.xBairro = "Jardim América";
    dest.EnderDest.cMun = 3550308;
    dest.EnderDest.xMun = "São Paulo";
    dest.EnderDest.UF = "SP";
    dest.EnderDest.CEP = 1310100;
    dest.EnderDest.fone = "11999998888";
  }
};

TEST_F(DadosDestinatario, Campos) {
  nfe.Dest.CNPJCPF = "12345678000195";
  Carregar();
  const std::pair<const char *, const char *> esperados[] = {
      {"CNPJCPF", "12.345.678/0001-95"},
      {"XNome", " Maria da Silva "},
      {"XLgr", "Av. Brasil"},
      {"Nro", "50"},
      {"XCpl", ""},
      {"XBairro", "Jardim América"},
      {"CMun", "3550308"},
      {"XMun", "SÃO PAULO"},
      {"UF", "SP"},
      {"CEP", "01310-100"},
      {"CPais", "1058"},
      {"XPais", "BRASIL"},
      {"Fone", "(11)99999-8888"},
      {"IE", "ISENTO"},
      {"Consumidor", ""},  // model 55
  };
  for (const auto &[campo, valor] : esperados) EXPECT_EQ(Destinatario(campo), valor) << campo;
}

// A foreign document prints as written, with no mask. With neither document the field is empty,
// and the second load also shows that the earlier value does not linger.
TEST_F(DadosDestinatario, EstrangeiroSemMascaraESemDocumento) {
  nfe.Dest.idEstrangeiro = "AB-123456";
  Carregar();
  EXPECT_EQ(Destinatario("CNPJCPF"), "AB-123456");
  nfe.Dest.idEstrangeiro.clear();
  Carregar();
  EXPECT_EQ(Destinatario("CNPJCPF"), "");
}

struct CasoConsumidor {
  const char *nome;
  const char *cnpjcpf;
  const char *idEstrangeiro;
  bool comEndereco;
  const char *xCpl;
  const char *esperado;
};

class Consumidor : public DadosDestinatario,
                   public ::testing::WithParamInterface<CasoConsumidor> {};

TEST_P(Consumidor, BlocoDaNFCe) {
  const CasoConsumidor &caso = GetParam();
  nfe.Ide.modelo = 65;
  nfe.Dest.CNPJCPF = caso.cnpjcpf;
  nfe.Dest.idEstrangeiro = caso.idEstrangeiro;
  nfe.Dest.EnderDest.xCpl = caso.xCpl;
  // Replacing the whole address also discards the xCpl set just above; the cases without an
  // address have an empty complement, so they lose nothing.
  if (!caso.comEndereco) nfe.Dest.EnderDest = TenderDest();
  Carregar();
  EXPECT_EQ(Destinatario("Consumidor"), caso.esperado);
}

// Without a document the name is left out too, although SetUp gives one. Each part of the address
// starts with its own \r, so a consumer with no address gets no trailing line break, and a
// complement takes a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Casos, Consumidor,
    ::testing::Values(
        CasoConsumidor{"NaoIdentificado", "", "", false, "", "CONSUMIDOR NÃO IDENTIFICADO"},
        CasoConsumidor{"NaoIdentificadoComEndereco", "", "", true, "",
                       "CONSUMIDOR NÃO IDENTIFICADO\rAv. Brasil, 50\rJardim América - SÃO "
                       "PAULO/SP"},
        CasoConsumidor{"CPF", "12345678909", "", true, " Bloco B ",
                       "CPF: 123.456.789-09 Maria da Silva\rAv. Brasil, 50\rBloco B\rJardim "
                       "América - SÃO PAULO/SP"},
        CasoConsumidor{"CNPJ", "12345678000195", "", false, "",
                       "CNPJ: 12.345.678/0001-95 Maria da Silva"},
        CasoConsumidor{"Estrangeiro", "", "P12345", false, "",
                       "ESTRANGEIRO: P12345 Maria da Silva"}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// Every step appends to what the 150-character field kept.
// The whole consumer block reaches the roll: names and addresses at their schema lengths.
TEST_F(DadosDestinatario, ConsumidorInteiro) {
  // The expected block has 236 characters: 81 for the document, name and break, 65 for the street
  // line, 61 for the complement and its break, and 29 for the district and city. Nothing may be
  // cut from it.
  nfe.Ide.modelo = 65;
  nfe.Dest.CNPJCPF = "12345678909";
  nfe.Dest.xNome = std::string(60, 'N');
  nfe.Dest.EnderDest.xLgr = std::string(60, 'L');
  nfe.Dest.EnderDest.xCpl = std::string(60, 'C');
  Carregar();
  const std::string esperado = "CPF: 123.456.789-09 " + std::string(60, 'N') + "\r" +
                               std::string(60, 'L') + ", 50\r" + std::string(60, 'C') +
                               "\rJardim América - SÃO PAULO/SP";
  EXPECT_EQ(Destinatario("Consumidor"), esperado);
}

// ---- Through the reader ------------------------------------------------------------------------

std::string LerFixture(const char *nome) {
  // Binary mode hands the bytes of the XML to the reader unchanged. A file that cannot be opened
  // leaves the result empty.
  std::ifstream arquivo(std::string(DANFE_FIXTURES) + "/" + nome, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << arquivo.rdbuf();
  return conteudo.str();
}

TEST(CabecalhoLido, NFCeCarregadaDoXML) {
  TLmdNFe componente;
  TLmdNFeDANFEFR danfe;
  danfe.SetLmdNFe(&componente);
  ASSERT_TRUE(componente.NotasFiscais().LoadFromString(LerFixture("cab-nfce.xml")));
  TLmdNFeFRClass &dm = danfe.dmDanfe();
  // Points into the component's own list, so the component must outlive the loads; the load is
  // asserted above because index 0 needs a document.
  dm.FNFe = &componente.NotasFiscais()[0].NFe();
  dm.CarregaIdentificacao();
  dm.CarregaEmitente();
  dm.CarregaDestinatario();
  EXPECT_EQ(Lido(dm.cdsIdentificacao, "Id"), "52240398765432000110650020000004561000004568");
  EXPECT_EQ(Lido(dm.cdsIdentificacao, "NNF"), "000.000.456");
  EXPECT_EQ(Lido(dm.cdsIdentificacao, "DEmi"), "15/03/2024 18:40:05");
  EXPECT_EQ(Lido(dm.cdsIdentificacao, "MensagemFiscal"), "ÁREA DE MENSAGEM FISCAL");
  // This test configures no EnderecosNFCe, so the address comes from the XML.
  EXPECT_EQ(Lido(dm.cdsIdentificacao, "URL"), "https://nfce.exemplo.gov.br/consulta");
  EXPECT_EQ(Lido(dm.cdsEmitente, "XMun"), "SÃO JOÃO D'ALIANÇA");
  EXPECT_EQ(Lido(dm.cdsEmitente, "DESCR_CST"), "CSOSN");
  EXPECT_EQ(Lido(dm.cdsEmitente, "CEP"), "73760-000");
  EXPECT_EQ(Lido(dm.cdsDestinatario, "Consumidor"),
            "CPF: 123.456.789-09 José Araújo\rRua 5, S/N\rSetor Sul - SÃO JOÃO D'ALIANÇA/GO");
}

TEST_F(Cabecalho, SemDocumentoAsTabelasFicamVazias) {
  // Fills the tables first: the loads without a document must then remove rows, not merely add
  // none.
  Carregar();
  dm.FNFe = nullptr;
  Carregar();
  dm.CarregaDadosProdutos();
  EXPECT_EQ(dm.cdsIdentificacao.rowCount(), 0);
  EXPECT_EQ(dm.cdsEmitente.rowCount(), 0);
  EXPECT_EQ(dm.cdsDestinatario.rowCount(), 0);
  EXPECT_EQ(dm.cdsDadosProdutos.rowCount(), 0);
}

// A new document never sees the rows of the previous one.
TEST_F(Cabecalho, OutroDocumentoSubstituiALinha) {
  Carregar();
  // A separate copy with two changes. Reading 000.000.007 in a single row shows that the load
  // follows FNFe to the new document and replaces the old row instead of appending.
  TNFe outra = nfe;
  outra.Ide.nNF = 7;
  outra.Emit.xNome = "Outro Emissor";
  dm.FNFe = &outra;
  Carregar();
  EXPECT_EQ(dm.cdsIdentificacao.rowCount(), 1);
  EXPECT_EQ(dm.cdsEmitente.rowCount(), 1);
  EXPECT_EQ(dm.cdsDestinatario.rowCount(), 1);
  EXPECT_EQ(Identificacao("NNF"), "000.000.007");
  EXPECT_EQ(Emitente("XNome"), "Outro Emissor");
}

}  // namespace
}  // namespace lumidoc
