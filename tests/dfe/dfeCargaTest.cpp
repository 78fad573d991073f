// The shared loading with the kinds of another side than the NF-e (the transport documents'
// markers), so that the cutting, the envelope rules and the messages hold for every side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LmdTypes.h"
#include "dfeCarga.h"

namespace lumidoc {
namespace {

// Runs CarregarDocumentos over texts with CT-e and CT-e OS markers and pins what reaches the
// callback, which warnings come back and how errors are worded. The kind table feeds Cortar, which
// gathers the cut documents for comparison; the error tests pass their own callback so that they
// can count calls or throw from inside it. The last test covers LerBytesArquivo, the step that
// reads a file's bytes.
constexpr EnvelopeTags kEnvelopesOS[] = {{"<cteOSProc", "</cteOSProc>"},
                                         {"<procCTeOS", "</procCTeOS>"}};
constexpr EnvelopeTags kEnvelopes[] = {{"<cteProc", "</cteProc>"}, {"<procCTe", "</procCTe>"}};
// The opening markers carry no closing bracket, so the CT-e one is also the beginning of the CT-e
// OS one; the closing markers are complete and differ.
constexpr DocumentKind kTipos[] = {
    {"CT-e OS", "<CTeOS", "</CTeOS>", kEnvelopesOS, {}, 0},
    {"CT-e", "<CTe", "</CTe>", kEnvelopes, {}, 0},
};

// The callback receives views, so each one is copied into a string that outlives the call.
std::vector<std::string> Cortar(const std::string &texto, LoadResult *resultado = nullptr) {
  std::vector<std::string> documentos;
  const LoadResult r = CarregarDocumentos(texto, kTipos, {},
                                          [&](std::string_view d) { documentos.emplace_back(d); });
  if (resultado) *resultado = r;
  return documentos;
}

// A cut document takes one character beyond its closing tag when there is one: the line break in
// the first case, the bracket of the next envelope in the third. That character is not used up, as
// the next document still starts with its own bracket. Comments are removed before cutting, so a
// closing tag inside one ends nothing.
TEST(Carga, CutsEachKindAtItsOwnMarkers) {
  struct Case {
    const char *name;
    std::string texto;
    std::vector<std::string> expected;
  } const cases[] = {
      {"two bare", "<CTe>1</CTe>\n<CTe>2</CTe>", {"<CTe>1</CTe>\n", "<CTe>2</CTe>"}},
      {"enveloped",
       "<cteProc><CTe>1</CTe><protCTe/></cteProc>",
       {"<cteProc><CTe>1</CTe><protCTe/></cteProc>"}},
      {"bare then enveloped",
       "<CTe>1</CTe><cteProc><CTe>2</CTe></cteProc>",
       {"<CTe>1</CTe><", "<cteProc><CTe>2</CTe></cteProc>"}},
      {"CT-e OS",
       "<cteOSProc><CTeOS>1</CTeOS></cteOSProc> <CTeOS>2</CTeOS>",
       {"<cteOSProc><CTeOS>1</CTeOS></cteOSProc> ", "<CTeOS>2</CTeOS>"}},
      {"comment does not cut", "<CTe>1<!-- </CTe> --></CTe>", {"<CTe>1</CTe>"}},
      {"prefixed closing tag", "<ns:CTe>1</ns:CTe>", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(Cortar(c.texto), c.expected) << c.name;
}

TEST(Carga, ReportsTheDocumentThatTheTextEndsInside) {
  LoadResult r;
  // Two documents are complete and the third breaks off inside its envelope: the two are delivered
  // and the third becomes a warning, not an exception.
  EXPECT_EQ(Cortar("<CTe>1</CTe><CTe>2</CTe><cteProc><CTe>3</C", &r).size(), 2u);
  ASSERT_EQ(r.avisos.size(), 1u);
  EXPECT_EQ(r.avisos[0],
            "O texto termina no meio do documento 3: esse documento está incompleto e não foi "
            "lido; os 2 anteriores foram lidos.");
  // Blanks after the last document are not an unfinished document.
  EXPECT_EQ(Cortar("<CTe>1</CTe>  ", &r).size(), 1u);
  EXPECT_TRUE(r.avisos.empty());
}

TEST(Carga, ErrorsOfAFileNameItAndTheDocumentAndKeepTheirClass) {
  int lidos = 0;
  const auto ler = [&](std::string_view) {
    // Throws on the second document only, so the message must carry number 2 and the exception
    // must still arrive as EConvertError, not as a general one.
    if (++lidos == 2) throw EConvertError("'x' não é um número inteiro válido");
  };
  try {
    CarregarDocumentos("<CTe>1</CTe><CTe>2</CTe>", kTipos, "nota.xml", ler);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "Arquivo \"nota.xml\", documento 2: 'x' não é um número inteiro válido");
  }
  EXPECT_EQ(lidos, 2);
  try {
    CarregarDocumentos("<CTe>\n  &#x-1;</CTe>", kTipos, "nota.xml", ler);
    ADD_FAILURE() << "no error";
  } catch (const ELmdDFeException &e) {
    EXPECT_STREQ(e.what(),
                 "Arquivo \"nota.xml\": XML malformado, referência de caractere malformada "
                 "(linha 2, coluna 3).");
  }
  // Broken markup in a text that holds no document is no error: there is nothing to read.
  EXPECT_TRUE(Cortar("<a b>").empty());
}

TEST(Carga, AFileOfMoreDocumentsThanTheLimitIsRefused) {
  std::string texto;
  // The loop includes its upper bound and so builds one document more than the limit. The expected
  // message spells out 1000, so a change of the constant has to be carried into that text.
  for (int i = 0; i <= kMaximoDocumentos; ++i) texto += "<CTe>1</CTe>";
  int lidos = 0;
  try {
    CarregarDocumentos(texto, kTipos, "muitos.xml", [&](std::string_view) { ++lidos; });
    ADD_FAILURE() << "no error";
  } catch (const ELmdDFeException &e) {
    EXPECT_STREQ(e.what(),
                 "O arquivo \"muitos.xml\" tem mais de 1000 documentos; os primeiros "
                 "foram lidos e o resto foi recusado.");
  }
  // The refusal comes only after the permitted documents have gone through the callback; a caller
  // that catches the error has already processed them.
  EXPECT_EQ(lidos, kMaximoDocumentos);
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
