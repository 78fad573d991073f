// Legal or crafted XML that must not change what the DANFE prints, and hostile files that must
// be refused with a clear message: each fixture of fixtures/hostis with the value or the
// message it must give.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "LmdNFe.h"
#include "NFeReaderTestSupport.h"

namespace lumidoc {
namespace {

using lumidoc::testing::FixturePath;

// One value to check in one fixture. The field is a function, so a row can reach any depth of the
// document, and two rows may look at different fields of the same file.
struct ValueCase {
  const char *fixture;
  std::function<std::string(const TNFe &)> field;
  std::string expected;
};

// Turns an amount into text so that it fits the string column of ValueCase. Expected amounts must
// be in the form Txt gives, such as "10" or "538.32".
std::string Money(Currency c) { return lumidoc::testing::Txt(c); }

class HostileValueTest : public ::testing::TestWithParam<ValueCase> {};

// The load and the count are asserted, not just expected, because the field is read from document
// 0 and there must be one. The list of warnings has to be empty: odd but legal XML is read without
// complaint.
TEST_P(HostileValueTest, PrintsWhatTheXmlSays) {
  TLmdNFe component;
  const std::string path = FixturePath(std::string("hostis/") + GetParam().fixture);
  ASSERT_TRUE(component.NotasFiscais().LoadFromFile(path));
  ASSERT_EQ(component.NotasFiscais().Count(), 1);
  EXPECT_TRUE(component.NotasFiscais().Avisos().empty());
  EXPECT_EQ(GetParam().field(component.NotasFiscais()[0].NFe()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostileValueTest,
    ::testing::Values(
        ValueCase{"marcacao-escapada-item.xml",
                  [](const TNFe &n) { return Money(n.Det[0].Prod.vProd); }, "10"},
        ValueCase{"marcacao-escapada-item.xml", [](const TNFe &n) { return n.Det[0].Prod.xProd; },
                  "MICRO</xProd><vProd>999999.99</vProd><xProd>X"},
        ValueCase{"marcacao-escapada-endereco.xml",
                  [](const TNFe &n) { return n.Dest.EnderDest.xLgr; }, ""},
        ValueCase{"marcacao-escapada-endereco.xml", [](const TNFe &n) { return n.Dest.xNome; },
                  "CLIENTE<enderDest><xLgr>RUA FALSA</xLgr></enderDest>"},
        ValueCase{"entidade-escapada.xml", [](const TNFe &n) { return n.Emit.xNome; }, "AT&amp;T"},
        ValueCase{"comentario-total.xml", [](const TNFe &n) { return Money(n.Total.ICMSTot.vNF); },
                  "538.32"},
        ValueCase{"cdata.xml", [](const TNFe &n) { return n.Det[0].Prod.xProd; }, "MICRO & ZEN"},
        ValueCase{"brancos-nas-marcas.xml",
                  [](const TNFe &n) { return Money(n.Total.ICMSTot.vNF); }, "538.32"},
        ValueCase{"brancos-nas-marcas.xml", [](const TNFe &n) { return n.infNFe.ID; },
                  "NFe35261212345678000195550010000000111123456785"},
        ValueCase{"utf8-byte-solto.xml", [](const TNFe &n) { return n.Det[0].Prod.xProd; },
                  "SÉRIE AÇÃO"}),
    [](const ::testing::TestParamInfo<ValueCase> &param) {
      return "Case" + std::to_string(param.index);
    });

struct ErrorCase {
  const char *fixture;
  std::string message;  // after "Arquivo "<path>", documento 1: " or "Arquivo "<path>": "
  // Chooses the prefix the message must have: with the document number when the fault is found in
  // one document, without it when the file as a whole is refused.
  bool perDocument;
};

class HostileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The whole message is compared, path included, so a change of wording in the loader has to be
// made here too. Any std::exception is caught: the text is checked, not the type.
TEST_P(HostileErrorTest, RefusedWithTheMessage) {
  TLmdNFe component;
  const std::string path = FixturePath(std::string("hostis/") + GetParam().fixture);
  const std::string prefix = GetParam().perDocument ? "Arquivo \"" + path + "\", documento 1: "
                                                    : "Arquivo \"" + path + "\": ";
  try {
    component.NotasFiscais().LoadFromFile(path);
    ADD_FAILURE() << "no error";
  } catch (const std::exception &e) {
    EXPECT_EQ(std::string(e.what()), prefix + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostileErrorTest,
    ::testing::Values(
        // The XML parser's rules: a reference to no character, a reference to a character that
        // XML does not allow, and a DTD, which could change what the document says, are refused.
        ErrorCase{"referencia-malformada.xml",
                  "XML malformado, caractere que o XML não permite (linha 2, coluna 254).", false},
        ErrorCase{"referencia-invalida.xml",
                  "XML malformado, caractere que o XML não permite (linha 2, coluna 275).", false},
        ErrorCase{"doctype-instrucao.xml",
                  "o XML traz uma declaração DOCTYPE, que os documentos fiscais não usam.", false},
        ErrorCase{"id-caminho.xml",
                  "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" e 44 "
                  "caracteres): \"../../tmp/x\".",
                  true},
        ErrorCase{"id-palavra.xml",
                  "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" e 44 "
                  "caracteres): \"string\".",
                  true},
        // The prefix alone is not a key: the rest names the PDF.
        ErrorCase{"id-prefixo-caminho.xml",
                  "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" e 44 "
                  "caracteres): \"NFe/../../tmp/x\".",
                  true},
        ErrorCase{"id-chave-com-barras.xml",
                  "O atributo Id de infNFe não contém uma chave de acesso válida (\"NFe\" e 44 "
                  "caracteres): \"NFe352612123456780001955500100000001111/../../x\".",
                  true}),
    [](const ::testing::TestParamInfo<ErrorCase> &param) {
      return "Case" + std::to_string(param.index);
    });

// Broken markup is refused as a whole, with the line and column where the parser stopped: a file
// cut short cannot show part of its content as if it were the whole of it.
TEST(HostileFileTest, ALastDocumentCutShortIsReportedAndTheOthersRead) {
  TLmdNFe component;
  const std::string path = FixturePath("hostis/ultimo-cortado.xml");
  ASSERT_TRUE(component.NotasFiscais().LoadFromFile(path));
  ASSERT_EQ(component.NotasFiscais().Count(), 1);
  EXPECT_EQ(component.NotasFiscais()[0].NFe().Ide.nNF, 11);
  ASSERT_EQ(component.NotasFiscais().Avisos().size(), 1u);
  EXPECT_EQ(component.NotasFiscais().Avisos()[0],
            "O arquivo \"" + path +
                "\" termina no meio do documento 2: esse documento está incompleto e não foi "
                "lido; o anterior foi lido.");
  // The only document of a text cut short: nothing complete before it, the markup is broken.
  std::string xml = lumidoc::testing::ReadFixture("hostis/cdata.xml");
  xml.erase(xml.find("</nfeProc>"));
  EXPECT_THROW(component.NotasFiscais().LoadFromString(xml), ELmdDFeException);
  // The next load starts with no warning of its own.
  ASSERT_TRUE(component.NotasFiscais().LoadFromFile(FixturePath("hostis/cdata.xml")));
  EXPECT_TRUE(component.NotasFiscais().Avisos().empty());
}

// Builds a document with count copies of the fixture's item and with the first CLIENTE replaced by
// textLength letters. The copies are identical, so they differ in number only, not in content.
std::string WithItems(int count, size_t textLength = 8) {
  std::string xml = lumidoc::testing::ReadFixture("hostis/cdata.xml");
  // The blank after det keeps out longer tag names that begin the same way. The 6 added below is
  // the length of the closing tag, so the cut includes it.
  const size_t start = xml.find("<det ");
  const size_t end = xml.find("</det>") + 6;
  const std::string item = xml.substr(start, end - start);
  std::string items;
  for (int i = 0; i < count; ++i) items += item;
  xml.replace(start, end - start, items);
  // Searched for only after the items are in place, since inserting them may move the text, and
  // start and end are no longer valid offsets either.
  xml.replace(xml.find("CLIENTE"), 7, std::string(textLength, 'x'));
  return xml;
}

// The limit is inclusive: 990 items are read and 991 are refused. Loading from a string, the
// message carries no file or document prefix.
TEST(HostileFileTest, DocumentsBeyondTheLayoutsLimitsAreRefused) {
  TLmdNFe component;
  EXPECT_TRUE(component.NotasFiscais().LoadFromString(WithItems(990)));
  EXPECT_EQ(component.NotasFiscais()[0].NFe().Det.Count(), 990);
  // Empties the list so that the count of 0 at the end proves that neither refused document left
  // anything behind.
  component.NotasFiscais().Clear();
  try {
    component.NotasFiscais().LoadFromString(WithItems(991));
    ADD_FAILURE() << "no error";
  } catch (const ELmdDFeException &e) {
    EXPECT_STREQ(e.what(),
                 "a NF-e tem mais de 990 itens, o máximo que o leiaute permite; o documento foi "
                 "recusado.");
  }
  try {
    // 3 shifted by 20 is 3,145,728 letters in one text, well over the 512 KB (524,288) that the
    // message names. The single item keeps the item limit out of play.
    component.NotasFiscais().LoadFromString(WithItems(1, size_t{3} << 20));
    ADD_FAILURE() << "no error";
  } catch (const ELmdDFeException &e) {
    EXPECT_STREQ(e.what(),
                 "a NF-e tem um texto de mais de 512 KB entre duas marcas, muito além dos "
                 "limites do leiaute; o documento foi recusado.");
  }
  EXPECT_EQ(component.NotasFiscais().Count(), 0);
}

// Many documents of many items: the file's items are bounded, so is the memory they take.
TEST(HostileFileTest, AFileOfTooManyItemsIsRefusedAfterTheFirstDocuments) {
  // Each document is within its own limit, so only the total can fail: 20 documents make 19,800
  // items, and the 21st would make 20,790, above 20,000.
  const std::string document = WithItems(990);
  std::string xml;
  // Copying from the envelope tag onwards leaves out whatever precedes it in the fixture, so that
  // no prologue is repeated in the middle of the text.
  for (int i = 0; i < 21; ++i) xml += document.substr(document.find("<nfeProc"));
  TLmdNFe component;
  try {
    component.NotasFiscais().LoadFromString(xml);
    ADD_FAILURE() << "no error";
  } catch (const ELmdDFeException &e) {
    EXPECT_STREQ(e.what(),
                 "O texto tem mais de 20000 itens; os 20 primeiros documentos foram "
                 "lidos e o resto foi recusado.");
  }
  // The exception does not undo the load: the documents read before the limit stay in the list.
  EXPECT_EQ(component.NotasFiscais().Count(), 20);
}

// The file holds no XML at all, so the message about its size shows that the size is judged before
// the content.
TEST(HostileFileTest, AFileAboveTheSizeLimitIsRefusedAtTheDoor) {
  const std::string path = ::testing::TempDir() + "/grande-demais.xml";
  {
    // The inner block closes the stream before the load, so the file has its full size by then.
    // Binary mode keeps the newline a single byte on every platform.
    std::ofstream out(path, std::ios::binary);
    // Seeking to one byte before 200 times 1,048,576 and writing a single byte makes the size
    // exactly 200 MB, the figure in the message.
    out.seekp((std::streamoff{200} << 20) - 1);
    out.put('\n');  // a sparse file: 200 MB that take no disk
  }
  TLmdNFe component;
  try {
    component.NotasFiscais().LoadFromFile(path);
    ADD_FAILURE() << "no error";
  } catch (const ELmdDFeException &e) {
    EXPECT_EQ(std::string(e.what()), "O arquivo \"" + path +
                                         "\" tem 200 MB; um arquivo de documentos "
                                         "fiscais tem no máximo 32 MB.");
  }
  // The checks above do not stop the test when they fail, so the large file is removed in that
  // case as well.
  std::remove(path.c_str());
}

}  // namespace
}  // namespace lumidoc
