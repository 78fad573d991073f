// Loading NF-e files into the document list: cutting a file into documents, decoding,
// pre-filled values, derived status, errors, and the component's link to a DANFE.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LmdNFe.h"
#include "LmdNFeDANFEClassBase.h"
#include "NFeReaderTestSupport.h"

namespace lumidoc {
namespace {

using namespace lumidoc::testing;

// Without the XML declaration, so that fixtures can be joined into one file.
std::string Body(const std::string &fixture) {
  // Only a declaration at the very first character is cut, up to and including its "?>"; a fixture
  // that starts straight with an element passes through unchanged.
  std::string xml = ReadFixture(fixture);
  if (xml.rfind("<?xml", 0) == 0) xml.erase(0, xml.find("?>") + 2);
  return xml;
}

// Builds the smallest document these tests load: an Id attribute, a version and a number. The
// extra markup goes after the ide group, still inside infNFe.
std::string Minimal(int nNF, const std::string &extra = "") {
  std::string number = std::to_string(nNF);
  // The number is padded to nine digits so that the key in the Id stays 44 digits long: 25 before
  // it, 9 here, 10 after. For 50 seven zeros are inserted, giving 000000050. The min keeps the
  // unsigned subtraction from wrapping round for a longer number.
  number.insert(0, 9 - std::min<size_t>(9, number.size()), '0');
  return R"(<NFe><infNFe Id="NFe3524011234567800019555001)" + number +
         R"(1000000000" versao="4.00"><ide><nNF>)" + std::to_string(nNF) + "</nNF></ide>" + extra +
         "</infNFe></NFe>";
}

// The same document inside an envelope with a protocol, so a loaded item can be told from a bare
// one by its cStat of 100.
std::string Enveloped(int nNF) {
  return "<nfeProc versao=\"4.00\">" + Minimal(nNF) +
         "<protNFe><infProt><cStat>100</cStat></infProt></protNFe></nfeProc>";
}

// Reduces a list to its document numbers in list order, so that one vector comparison checks
// count, order and content together.
std::vector<int> Numbers(const TNotasFiscais &list) {
  std::vector<int> numbers;
  for (int i = 0; i < list.Count(); ++i) numbers.push_back(list[i].NFe().Ide.nNF);
  return numbers;
}

// Holds a file on disk for the life of the object. The object's own address goes into the name, so
// two instances alive at once in a process get different paths.
class TempFile {
 public:
  explicit TempFile(const std::string &content) {
    path_ = (std::filesystem::temp_directory_path() /
             ("nfe_load_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".xml"))
                .string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // loader sees the full content. Binary mode keeps the line ends as given.
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// The least that can be linked to a component: it answers with the print type given at
// construction, which the pre-filled Ide.tpImp is compared with.
class DANFEStub : public TLmdNFeDANFEClassBase {
 public:
  explicit DANFEStub(TdfeTipoImpressao tipo = TdfeTipoImpressao::tiRetrato) : tipo_(tipo) {}
  TdfeTipoImpressao TipoDANFE() const override { return tipo_; }

 private:
  TdfeTipoImpressao tipo_;
};

TEST(NotasFiscaisTest, FileWithOneEnvelopedDocument) {
  TLmdNFe component;
  TNotasFiscais &list = component.NotasFiscais();
  const std::string path = FixturePath("nfe400_proc.xml");
  ASSERT_TRUE(list.LoadFromFile(path));
  ASSERT_EQ(list.Count(), 1);
  const NotaFiscal &nota = list[0];
  ExpectFields({
      {"NomeArq", nota.NomeArq, path},
      {"cStat", Txt(nota.cStat()), "100"},
      {"Msg", nota.Msg(), "Autorizado o uso da NF-e"},
      {"NumID", nota.NumID(), "35240112345678000195550010000012341000012345"},
      {"Confirmada", Txt(int(nota.Confirmada())), "1"},
      {"Processada", Txt(int(nota.Processada())), "1"},
      {"Cancelada", Txt(int(nota.Cancelada())), "0"},
      {"procNFe.nProt", nota.NFe().procNFe.nProt, "135240000012345"},
  });
  EXPECT_EQ(nota.XMLOriginal.rfind("<?xml", 0), 0u);
  // What the reader was fed: the signed element's canonical form, its signature and protocol.
  EXPECT_NE(nota.XMLOriginal.find("<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""),
            std::string::npos);
  EXPECT_NE(nota.XMLOriginal.find("</protNFe>"), std::string::npos);
  EXPECT_EQ(nota.XMLAssinado, nota.XMLOriginal);
  EXPECT_EQ(nota.XML(), nota.XMLOriginal);
  EXPECT_TRUE(nota.Alertas.empty() && nota.ErroValidacao.empty() &&
              nota.ErroValidacaoCompleto.empty() && nota.ErroRegrasdeNegocios.empty());
}

TEST(NotasFiscaisTest, UnsignedDocumentHasNoSignedXML) {
  TLmdNFe component;
  ASSERT_TRUE(component.NotasFiscais().LoadFromString(Body("nfce400.xml")));
  const NotaFiscal &nota = component.NotasFiscais()[0];
  EXPECT_EQ(nota.XMLAssinado, "");
  EXPECT_EQ(nota.XMLOriginal.rfind(R"(<?xml version="1.0" encoding="UTF-8"?><infNFe)", 0), 0u);
  EXPECT_EQ(nota.NomeArq, "");
  EXPECT_FALSE(nota.Confirmada());
}

// One input text and the document numbers it must yield, in order. The name becomes the suffix of
// the generated test name, so it has to be unique and made of letters and digits.
struct SplitCase {
  const char *name;
  std::string text;
  std::vector<int> numbers;
};

class NotasFiscaisSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(NotasFiscaisSplitTest, OneItemPerDocumentInFileOrder) {
  TLmdNFe component;
  EXPECT_TRUE(component.NotasFiscais().LoadFromString(GetParam().text));
  EXPECT_EQ(Numbers(component.NotasFiscais()), GetParam().numbers);
}

// The cases vary what stands between two documents (nothing, a line end, an envelope) and the
// order of bare and enveloped ones. The Fixtures case ends with the document it began with and
// expects 1234 twice: a repeated document is kept as a second item.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotasFiscaisSplitTest,
    ::testing::Values(
        SplitCase{"OneBare", Minimal(1), {1}},
        SplitCase{"TwoBare", Minimal(1) + "\n" + Minimal(2), {1, 2}},
        SplitCase{"TwoBareNoBlank", Minimal(1) + Minimal(2), {1, 2}},
        SplitCase{"TwoEnveloped", Enveloped(1) + "\r\n" + Enveloped(2), {1, 2}},
        SplitCase{"BareThenEnveloped", Minimal(1) + "\n" + Enveloped(2), {1, 2}},
        SplitCase{"EnvelopedThenBare", Enveloped(1) + Minimal(2), {1, 2}},
        SplitCase{
            "Mixed", Enveloped(1) + Minimal(2) + Enveloped(3) + Minimal(4) + "\n", {1, 2, 3, 4}},
        SplitCase{"OldEnvelopeName", "<procNFe>" + Minimal(1) + "</procNFe>" + Minimal(2), {1, 2}},
        SplitCase{"Fixtures",
                  ReadFixture("nfe400_proc.xml") + Body("nfe400_itens.xml") + Body("nfce400.xml") +
                      Body("nfe400_proc.xml"),
                  {1234, 567, 77, 1234}},
        SplitCase{"Fifty",
                  [] {
                    std::string s;
                    // Odd numbers are bare and even ones enveloped, so the form changes at each of
                    // the 49 boundaries.
                    for (int i = 1; i <= 50; ++i) s += (i % 2 ? Minimal(i) : Enveloped(i)) + "\n";
                    return s;
                  }(),
                  [] {
                    std::vector<int> v;
                    for (int i = 1; i <= 50; ++i) v.push_back(i);
                    return v;
                  }()}),
    [](const ::testing::TestParamInfo<SplitCase> &param) { return param.param.name; });

// The bare document comes first, right before the envelope of the second. It must take neither the
// opening tag nor the protocol of its neighbour, hence cStat 0 for the first and 100 for the
// second.
TEST(NotasFiscaisTest, EachEnvelopedDocumentKeepsItsOwnProtocol) {
  TLmdNFe component;
  TNotasFiscais &list = component.NotasFiscais();
  ASSERT_TRUE(list.LoadFromString(Minimal(1) + Enveloped(2)));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].cStat(), 0);
  EXPECT_EQ(list[1].cStat(), 100);
  EXPECT_EQ(list[0].XMLOriginal.find("nfeProc"), std::string::npos);
}

struct NoDocumentCase {
  const char *name;
  std::string text;
};

class NotasFiscaisNoDocumentTest : public ::testing::TestWithParam<NoDocumentCase> {};

TEST_P(NotasFiscaisNoDocumentTest, AddsNothing) {
  TLmdNFe component;
  EXPECT_FALSE(component.NotasFiscais().LoadFromString(GetParam().text));
  EXPECT_EQ(component.NotasFiscais().Count(), 0);
  // With a document already in the list the result is true and nothing is added.
  ASSERT_TRUE(component.NotasFiscais().LoadFromString(Minimal(1)));
  // The result tells whether the list holds documents after the call, not whether this call added
  // one; the same text gave false above, when the list was empty.
  EXPECT_TRUE(component.NotasFiscais().LoadFromString(GetParam().text));
  EXPECT_EQ(component.NotasFiscais().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotasFiscaisNoDocumentTest,
    ::testing::Values(NoDocumentCase{"Empty", ""},
                      NoDocumentCase{"TransportDocument",
                                     "<cteProc><CTe><infCte Id=\"CTe1\"/></CTe></cteProc>"},
                      NoDocumentCase{"PrefixOfAnotherNamespace",
                                     R"(<ns:NFe xmlns:ns="urn:outro"><ns:infNFe Id="NFe1" )"
                                     R"(versao="4.00"/></ns:NFe>)"},
                      NoDocumentCase{"UpperCaseNames", R"(<NFE><INFNFE Id="NFe1"/></NFE>)"}),
    [](const ::testing::TestParamInfo<NoDocumentCase> &param) { return param.param.name; });

// The raw bytes to load and the name expected from them once converted to UTF-8.
struct EncodingCase {
  const char *name;
  std::string bytes;
  const char *xNome;
};

class NotasFiscaisEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(NotasFiscaisEncodingTest, AccentedLettersSurvive) {
  TLmdNFe component;
  ASSERT_TRUE(component.NotasFiscais().LoadFromString(GetParam().bytes));
  EXPECT_EQ(component.NotasFiscais()[0].NFe().Emit.xNome, GetParam().xNome);
}

// The declaration is placed in front untouched, byte order mark included, and may be empty. The
// name is inserted as raw bytes in whatever encoding the case needs.
std::string WithName(const std::string &declaration, const std::string &name) {
  return declaration + Minimal(1, "<emit><xNome>" + name + "</xNome></emit>");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotasFiscaisEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf8DoubleQuotes", ReadFixture("nfe400_proc.xml"), "Distribuidora Ação Ltda"},
        EncodingCase{"Utf8SingleQuotes", ReadFixture("nfe310.xml"), "Oficina São João"},
        EncodingCase{"Windows1252Declared", ReadFixture("nfe200.xml"), "Indústria Gaúcha S.A."},
        EncodingCase{"Utf8Undeclared", ReadFixture("nfce400.xml"), "Padaria Pão Quente"},
        EncodingCase{
            "Utf8WithByteOrderMark",
            WithName("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", "Jo\xC3\xA3o"),
            "João"},
        EncodingCase{"Windows1252Undeclared", WithName("", "Jo\xE3o"), "João"},
        EncodingCase{"Entities", WithName("", "Jo&#xE3;o &amp; Cia &#199;"), "João & Cia Ç"}),
    [](const ::testing::TestParamInfo<EncodingCase> &param) { return param.param.name; });

// Bytes that are no XML, and named entities that XML does not declare, are refused by the parser.
TEST(NotasFiscaisTest, WhatIsNoXmlIsRefused) {
  for (const std::string &text :
       {std::string("\x00\xff\xfe<NF\x00", 8), WithName("", "Jo&atilde;o")}) {
    TLmdNFe component;
    EXPECT_THROW(component.NotasFiscais().LoadFromString(text), ELmdDFeException);
    EXPECT_EQ(component.NotasFiscais().Count(), 0);
  }
}

// The third of four documents has no Id attribute, so loading fails halfway through the file.
TEST(NotasFiscaisTest, AReadingErrorKeepsTheDocumentsSoFar) {
  TLmdNFe component;
  TNotasFiscais &list = component.NotasFiscais();
  const TempFile file(Enveloped(1) + Minimal(2) +
                      R"(<NFe><infNFe versao="4.00"><ide><nNF>3</nNF></ide></infNFe></NFe>)" +
                      Minimal(4));
  try {
    list.LoadFromFile(file.path());
    FAIL() << "no error raised";
  } catch (const std::runtime_error &e) {
    // The message gives the file and the position of the document counted from 1, so the item at
    // index 2 is reported as "documento 3".
    EXPECT_EQ(std::string(e.what()),
              "Arquivo \"" + file.path() + "\", documento 3: Não encontrei o atributo: Id");
  }
  // Two good documents plus the failing one, whose item is already in the list when its reading
  // fails. The fourth is never reached.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[1].NFe().Ide.nNF, 2);
  // The error leaves the load before the file name is given to the new items, so even the two that
  // were read well have none.
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i].NomeArq, "") << i;
}

// A document is loaded first to show that a failed opening leaves the existing list as it was: the
// count is still 1 after both attempts.
TEST(NotasFiscaisTest, FileThatCannotBeOpened) {
  TLmdNFe component;
  ASSERT_TRUE(component.NotasFiscais().LoadFromString(Minimal(1)));
  const std::string path = "/nonexistent/dir/nota.xml";
  try {
    component.NotasFiscais().LoadFromFile(path);
    FAIL() << "no error raised";
  } catch (const EFOpenError &e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_THROW(component.NotasFiscais().LoadFromFile(NFE_FIXTURES), EFOpenError);
  EXPECT_EQ(component.NotasFiscais().Count(), 1);
}

// The list already holds an item that came from a string. Its empty file name must survive, so the
// path may go only to items from index 1 on.
TEST(NotasFiscaisTest, LoadFromFileNamesOnlyTheDocumentsItAdded) {
  TLmdNFe component;
  TNotasFiscais &list = component.NotasFiscais();
  ASSERT_TRUE(list.LoadFromString(Minimal(1)));
  const TempFile file(Minimal(2) + Minimal(3));
  ASSERT_TRUE(list.LoadFromFile(file.path()));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0].NomeArq, "");
  EXPECT_EQ(list[1].NomeArq, file.path());
  EXPECT_EQ(list[2].NomeArq, file.path());
}

TEST(NotasFiscaisTest, LoadFromStreamReadsFromTheStart) {
  TLmdNFe component;
  std::istringstream stream(Minimal(5) + Minimal(6));
  // Ten characters in, the position is inside the first infNFe tag. Reading on from there would
  // lose the opening of document 5, so the load has to go back to the start.
  stream.seekg(10);
  ASSERT_TRUE(component.NotasFiscais().LoadFromStream(stream));
  // The extra parentheses round the vector are needed: the preprocessor would otherwise split the
  // macro argument at the comma between the braces.
  EXPECT_EQ(Numbers(component.NotasFiscais()), (std::vector<int>{5, 6}));
  EXPECT_EQ(component.NotasFiscais()[0].NomeArq, "");
}

// The infNFe element is empty, so apart from its attributes what the item holds is what was set
// before reading. The version is the exception in the table: it comes from the attribute, "4.00"
// read as 4.
TEST(NotasFiscaisTest, PreFilledValuesWhereTheXMLHasNoGroups) {
  TLmdNFe component;
  const std::string bare =
      R"(<NFe><infNFe Id="NFe35240112345678000195550010000000011000000000" versao="4.00"></infNFe></NFe>)";
  ASSERT_TRUE(component.NotasFiscais().LoadFromString(bare));
  const TNFe &n = component.NotasFiscais()[0].NFe();
  ExpectFields({
      {"Ide.modelo", Txt(n.Ide.modelo), "55"},
      {"Ide.tpNF", Txt(n.Ide.tpNF), Txt(TdfeTipoNFe::tnSaida)},
      {"Ide.indPag", Txt(n.Ide.indPag), Txt(TdfeIndicadorPagamento::ipVista)},
      {"Ide.verProc", n.Ide.verProc, "LmdNFe"},
      {"Ide.tpAmb", Txt(n.Ide.tpAmb), Txt(TdfeTipoAmbiente::taHomologacao)},
      {"Ide.tpEmis", Txt(n.Ide.tpEmis), Txt(TdfeTipoEmissao::teNormal)},
      {"Ide.tpImp (no DANFE)", Txt(n.Ide.tpImp), Txt(TdfeTipoImpressao::tiSemGeracao)},
      {"EnderEmit.xPais", n.Emit.EnderEmit.xPais, "BRASIL"},
      {"EnderEmit.cPais", Txt(n.Emit.EnderEmit.cPais), "1058"},
      {"EnderEmit.nro", n.Emit.EnderEmit.nro, "SEM NUMERO"},
      {"EnderDest.xPais", n.Dest.EnderDest.xPais, "BRASIL"},
      {"EnderDest.cPais", Txt(n.Dest.EnderDest.cPais), "1058"},
      {"Dest.indIEDest", Txt(n.Dest.indIEDest), Txt(TdfeindIEDest::inNaoContribuinte)},
      {"infNFe.Versao (read)", Txt(n.infNFe.Versao()), "4"},
  });
}

TEST(NotasFiscaisTest, PreFilledValuesFollowTheConfigurationAndTheDANFE) {
  TLmdNFe component;
  DANFEStub danfe(TdfeTipoImpressao::tiRetrato);
  // The link and the configuration are set before Add, because the new item is filled from them at
  // that moment.
  component.SetDANFE(&danfe);
  component.Configuracoes().Geral.ModeloDF = TdfeModeloDF::moNFCe;
  component.Configuracoes().Geral.FormaEmissao = TdfeTipoEmissao::teOffLine;
  component.Configuracoes().WebServices.Ambiente = TdfeTipoAmbiente::taProducao;
  NotaFiscal &nota = component.NotasFiscais().Add();
  ExpectFields({
      {"Ide.modelo", Txt(nota.NFe().Ide.modelo), "65"},
      {"infNFe.Versao", Txt(nota.NFe().infNFe.Versao()), "3.1"},
      {"Ide.tpEmis", Txt(nota.NFe().Ide.tpEmis), Txt(TdfeTipoEmissao::teOffLine)},
      {"Ide.tpAmb", Txt(nota.NFe().Ide.tpAmb), Txt(TdfeTipoAmbiente::taProducao)},
      {"Ide.tpImp", Txt(nota.NFe().Ide.tpImp), Txt(TdfeTipoImpressao::tiRetrato)},
  });
  // The values read from the XML replace the pre-filled ones.
  nota.SetXML(ReadFixture("nfe310.xml"));
  // Each of these differs from its pre-filled value: the model was 65, the print type tiRetrato,
  // and the address number "SEM NUMERO" unless the XML gives one.
  EXPECT_EQ(nota.NFe().Ide.modelo, 55);
  EXPECT_EQ(nota.NFe().Ide.tpImp, TdfeTipoImpressao::tiPaisagem);
  EXPECT_EQ(nota.NFe().Emit.EnderEmit.nro, "10");
}

// Here cStat stands directly under protNFe, without the infProt level that Enveloped writes, and
// is still read.
TEST(NotasFiscaisTest, DerivedStatusByProtocolCode) {
  // One flag serves for both Confirmada and Processada, since the two agree for each code in the
  // table. Codes 0 and 204 set neither these nor Cancelada.
  struct Row {
    int cStat;
    bool confirmada, cancelada;
  };
  const Row rows[] = {{100, true, false}, {110, true, false}, {150, true, false},
                      {301, true, false}, {302, true, false}, {303, true, false},
                      {101, false, true}, {151, false, true}, {155, false, true},
                      {0, false, false},  {204, false, false}};
  for (const Row &row : rows) {
    TLmdNFe component;
    component.NotasFiscais().LoadFromString("<nfeProc>" + Minimal(1) + "<protNFe><cStat>" +
                                            std::to_string(row.cStat) +
                                            "</cStat></protNFe></nfeProc>");
    const NotaFiscal &nota = component.NotasFiscais()[0];
    EXPECT_EQ(nota.cStat(), row.cStat);
    EXPECT_EQ(nota.Confirmada(), row.confirmada) << row.cStat;
    EXPECT_EQ(nota.Processada(), row.confirmada) << row.cStat;
    EXPECT_EQ(nota.Cancelada(), row.cancelada) << row.cStat;
  }
}

TEST(NotasFiscaisTest, ListOperations) {
  TLmdNFe component;
  TNotasFiscais &list = component.NotasFiscais();
  EXPECT_EQ(&list.LmdNFe(), &component);
  list.Add().NFe().Ide.nNF = 1;
  list.Add().NFe().Ide.nNF = 3;
  // Inserting at 1 moves the item numbered 3 from index 1 to 2, which gives the order 1, 2, 3.
  list.Insert(1).NFe().Ide.nNF = 2;
  EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3}));
  // With three items, index 3 is the first one past the end.
  EXPECT_THROW(list.Items(3), std::out_of_range);
  EXPECT_THROW(list.Insert(5), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THROW(TNotasFiscais(nullptr), ELmdNFeException);
  // The check above covers only the type of the exception; this second attempt is for its text.
  try {
    TNotasFiscais orphan(nullptr);
  } catch (const ELmdNFeException &e) {
    EXPECT_STREQ(e.what(), "AOwner deve ser do tipo TLmdNFe");
  }
}

// The link is one to one and seen from both sides. Setting it from either side must also undo the
// former link of each partner, or a pointer to an object that no longer points back would remain.
TEST(LmdNFeDANFELinkTest, SettingEitherSideLinksBoth) {
  TLmdNFe a, b;
  DANFEStub d1, d2;
  a.SetDANFE(&d1);
  EXPECT_EQ(d1.LmdNFe(), &a);
  d2.SetLmdNFe(&a);  // replaces d1
  EXPECT_EQ(a.DANFE(), &d2);
  EXPECT_EQ(d1.LmdNFe(), nullptr);
  b.SetDANFE(&d2);  // d2 moves from a to b
  EXPECT_EQ(b.DANFE(), &d2);
  EXPECT_EQ(a.DANFE(), nullptr);
  d2.SetLmdNFe(nullptr);
  EXPECT_EQ(b.DANFE(), nullptr);
  EXPECT_EQ(d2.LmdNFe(), nullptr);
}

// Each block ends the life of one partner while the other lives on. The survivor must then hold
// null, as its pointer would otherwise refer to a destroyed object.
TEST(LmdNFeDANFELinkTest, DestroyingEitherSideClearsTheOther) {
  TLmdNFe component;
  {
    DANFEStub danfe;
    component.SetDANFE(&danfe);
  }
  EXPECT_EQ(component.DANFE(), nullptr);
  DANFEStub danfe;
  {
    TLmdNFe shortLived;
    danfe.SetLmdNFe(&shortLived);
    EXPECT_EQ(shortLived.DANFE(), &danfe);
  }
  EXPECT_EQ(danfe.LmdNFe(), nullptr);
}

}  // namespace
}  // namespace lumidoc
