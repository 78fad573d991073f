// The one parse of a file and the documents located in it, with the transport documents' kinds
// and the NF-e's, so that the structure rules, the pairing of protocols and the messages hold for
// every side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LmdTypes.h"
#include "ParsedFile.h"
#include "dfeCarga.h"

namespace lumidoc {
namespace {

const std::string kChave1 = "35240112345678000195570010000000011000000011";
const std::string kChave2 = "35240112345678000195570010000000021000000022";
constexpr const char *kCTeNs = "http://www.portalfiscal.inf.br/cte";

std::string InfCte(const std::string &chave, const std::string &valor = "1") {
  return "<infCte Id=\"CTe" + chave + "\" versao=\"4.00\"><v>" + valor + "</v></infCte>";
}
std::string CTe(const std::string &chave, const std::string &root = "CTe") {
  return "<" + root + " xmlns=\"" + kCTeNs + "\">" + InfCte(chave) + "</" + root + ">";
}
std::string Prot(const std::string &chave) {
  return std::string("<protCTe xmlns=\"") + kCTeNs + "\"><infProt><chCTe>" + chave +
         "</chCTe><nProt>1</nProt></infProt></protCTe>";
}

std::string Replaced(std::string texto, const std::string &de, const std::string &para) {
  return texto.replace(texto.find(de), de.size(), para);
}

// "family:key" of each located document, and the key of its protocol ("-" for none).
std::vector<std::string> Located(const std::string &texto) {
  std::vector<std::string> out;
  const ParsedFilePtr file = ParsedFile::FromBytes(texto, {});
  for (const LocatedDocument &d : file->Documents()) {
    std::string protocolKey = "-";
    if (d.protocol)
      protocolKey = xml::Text(xml::Descendant(d.protocol, "infProt/chCTe")).substr(40);
    out.push_back(std::string(d.layout->name) + ":" + d.key.substr(40) + ":" + protocolKey);
  }
  return out;
}

TEST(Carga, LocatesEachKindByStructureAndNamespace) {
  struct Case {
    const char *name;
    std::string texto;
    std::vector<std::string> expected;
  } const cases[] = {
      {"two bare in a wrapper",
       "<lote>" + CTe(kChave1) + CTe(kChave2) + "</lote>",
       {"CT-e:0011:-", "CT-e:0022:-"}},
      {"enveloped with its protocol",
       "<cteProc xmlns=\"" + std::string(kCTeNs) + "\">" + CTe(kChave1) + Prot(kChave1) +
           "</cteProc>",
       {"CT-e:0011:0011"}},
      {"the protocol of another document placed first is paired by key",
       "<lote>" + Prot(kChave2) + "<cteProc>" + CTe(kChave1) + Prot(kChave1) + "</cteProc>" +
           CTe(kChave2) + "</lote>",
       {"CT-e:0011:0011", "CT-e:0022:0022"}},
      {"CT-e OS", "<cteOSProc>" + CTe(kChave1, "CTeOS") + "</cteOSProc>", {"CT-e OS:0011:-"}},
      {"a root inside a comment is none",
       "<lote><!-- " + CTe(kChave2) + " -->" + CTe(kChave1) + "</lote>",
       {"CT-e:0011:-"}},
      {"a prefix bound to the layout's namespace",
       "<c:CTe xmlns:c=\"" + std::string(kCTeNs) + "\"><c:infCte Id=\"CTe" + kChave1 +
           "\" versao=\"4.00\"/></c:CTe>",
       {"CT-e:0011:-"}},
      {"another namespace is another kind",
       "<lote><CTe xmlns=\"urn:outro\">" + InfCte(kChave2) + "</CTe>" + CTe(kChave1) + "</lote>",
       {"CT-e:0011:-"}},
      {"names keep their case", "<lote><cte>" + InfCte(kChave2) + "</cte></lote>", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(Located(c.texto), c.expected) << c.name;
}

TEST(Carga, SeveralDocumentsOneAfterTheOtherEachWithItsDeclaration) {
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  EXPECT_EQ(
      Located(declaracao + CTe(kChave1) + "\n" + declaracao + CTe(kChave2) + "\n<!-- fim -->"),
      (std::vector<std::string>{"CT-e:0011:-", "CT-e:0022:-"}));
  // A declaration inside a comment or a CDATA section is text: nothing is cut there.
  const std::string escondida = "<lote><!-- " + declaracao + CTe(kChave2) + " --><x><![CDATA[" +
                                declaracao + "]]></x>" + CTe(kChave1) + "</lote>";
  EXPECT_EQ(Located(escondida), std::vector<std::string>{"CT-e:0011:-"});
}

// A file whose last document is cut short (the rest of the file lost): the complete documents
// before it are read and a notice names the file and the lost one. Broken markup before the end,
// or a cut in the only document, still refuses the file.
TEST(Carga, ALastDocumentCutShortKeepsTheCompleteOnes) {
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string primeiro = declaracao + CTe(kChave1) + "\n";
  const std::string segundo = declaracao + CTe(kChave2);
  const std::string terceiro = declaracao + "<CTe xmlns=\"" + kCTeNs + "\">" + InfCte(kChave1);
  struct Case {
    const char *name;
    std::string texto;
    size_t documentos;  // npos: the file is refused
    const char *aviso;
  } const cases[] = {
      {"cut inside an element", primeiro + segundo.substr(0, segundo.size() - 20), 1,
       "termina no meio do documento 2: esse documento está incompleto e não foi lido; o anterior "
       "foi lido."},
      {"cut inside a tag name", primeiro + segundo.substr(0, segundo.find("<infCte") + 4), 1,
       "termina no meio do documento 2"},
      {"cut inside an attribute value", primeiro + segundo.substr(0, segundo.find("versao=") + 9),
       1, "termina no meio do documento 2"},
      {"cut after two documents", primeiro + segundo + "\n" + terceiro, 2,
       "termina no meio do documento 3: esse documento está incompleto e não foi lido; os "
       "anteriores foram lidos."},
      {"broken before the end", primeiro + Replaced(segundo, "</v>", "</w>"), std::string::npos,
       ""},
      {"the only document cut short", segundo.substr(0, segundo.size() - 20), std::string::npos,
       ""},
  };
  for (const auto &c : cases) {
    if (c.documentos == std::string::npos) {
      EXPECT_THROW(ParsedFile::FromBytes(c.texto, "nota.xml"), ELmdDFeException) << c.name;
      continue;
    }
    const ParsedFilePtr file = ParsedFile::FromBytes(c.texto, "nota.xml");
    EXPECT_EQ(file->Documents().size(), c.documentos) << c.name;
    EXPECT_NE(file->CutNotice().find(c.aviso), std::string::npos)
        << c.name << ": " << file->CutNotice();
    EXPECT_EQ(file->CutNotice().rfind("O arquivo \"nota.xml\"", 0), 0u) << c.name;
  }
  EXPECT_TRUE(ParsedFile::FromBytes(primeiro + segundo, "nota.xml")->CutNotice().empty());
}

TEST(Carga, ContentOutsideTheDocumentsIsListedAndNotRead) {
  const ParsedFilePtr file = ParsedFile::FromBytes(
      "<cteProc>\n<vPrest><vTPrest>1.50</vTPrest></vPrest>\n" + CTe(kChave1) + "</cteProc>",
      "conhecimento.xml");
  ASSERT_EQ(file->Documents().size(), 1u);
  EXPECT_EQ(file->Documents()[0].ReaderText().find("vPrest"), std::string::npos);
  EXPECT_EQ(file->OutsideNotice(),
            "O arquivo \"conhecimento.xml\" traz conteúdo fora dos documentos, que não foi lido "
            "nem impresso: <vPrest> (linha 2).");
}

TEST(Carga, TheReaderGetsTheCanonicalFormWithoutPrefixesOrForeignElements) {
  const ParsedFilePtr file = ParsedFile::FromBytes(
      "<c:CTe xmlns:c=\"" + std::string(kCTeNs) + "\"><c:infCte Id=\"CTe" + kChave1 +
          "\" versao='4.00'><x:v xmlns:x=\"urn:outro\">9</x:v><c:v>1</c:v><c:w/></c:infCte>"
          "</c:CTe>",
      {});
  ASSERT_EQ(file->Documents().size(), 1u);
  const LocatedDocument &d = file->Documents()[0];
  EXPECT_NE(d.Canonical().find("<x:v xmlns:x=\"urn:outro\">9</x:v>"), std::string::npos);
  EXPECT_NE(d.ReaderText().find("<v>1</v><w></w></infCte>"), std::string::npos) << d.ReaderText();
  EXPECT_EQ(d.ReaderText().find("urn:outro"), std::string::npos);
  EXPECT_EQ(file->Outside().size(), 1u);
}

TEST(Carga, ErrorsOfAFileNameItAndTheDocumentAndKeepTheirClass) {
  int lidos = 0;
  const auto ler = [&](const LocatedDocument &) {
    if (++lidos == 2) throw EConvertError("'x' não é um número inteiro válido");
  };
  constexpr DocumentFamily kCTe[] = {DocumentFamily::CTe};
  try {
    CarregarDocumentos(
        *ParsedFile::FromBytes("<a>" + CTe(kChave1) + CTe(kChave2) + "</a>", "nota.xml"), kCTe, {},
        ler);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "Arquivo \"nota.xml\", documento 2: 'x' não é um número inteiro válido");
  }
  EXPECT_EQ(lidos, 2);
  EXPECT_TRUE(ParsedFile::FromBytes(" \n", "vazio.xml")->Documents().empty());
  // (A second document cut short at the very end is not malformed: see the test above.)
  for (const char *malformado :
       {"<CTe>\n  &#x-1;</CTe>", "<CTe>1</CTe><CTe>2</C>\n<x/>", "não é XML"}) {
    try {
      ParsedFile::FromBytes(malformado, "nota.xml");
      ADD_FAILURE() << "no error: " << malformado;
    } catch (const ELmdDFeException &e) {
      EXPECT_EQ(std::string(e.what()).rfind("Arquivo \"nota.xml\": XML malformado, ", 0), 0u)
          << e.what();
    }
  }
}

TEST(Carga, AFileOfMoreDocumentsThanTheLimitIsRefused) {
  std::string texto = "<lote>";
  for (int i = 0; i <= kMaximoDocumentos; ++i) texto += CTe(kChave1);
  try {
    ParsedFile::FromBytes(texto + "</lote>", "muitos.xml");
    ADD_FAILURE() << "no error";
  } catch (const ELmdDFeException &e) {
    EXPECT_STREQ(e.what(),
                 "O arquivo \"muitos.xml\" tem mais de 1000 documentos; o arquivo foi recusado.");
  }
}

TEST(Carga, FilesThatCannotBeReadAreNamed) {
  try {
    LerBytesArquivo("/nao/existe.xml");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError &e) {
    EXPECT_STREQ(e.what(),
                 "Não foi possível abrir o arquivo \"/nao/existe.xml\": o arquivo ou a "
                 "pasta não existe.");
  }
  try {
    // The path exists but is a directory, which must get its own message instead of the one for a
    // missing file.
    LerBytesArquivo("/");
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError &e) {
    EXPECT_STREQ(e.what(), "Não foi possível abrir o arquivo \"/\": é uma pasta.");
  }
}

}  // namespace
}  // namespace lumidoc
