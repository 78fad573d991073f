// The tag reader: group cutting, tag reading by kind, attributes and the kept quirks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "LmdTypes.h"
#include "dfeLeitor.h"

namespace lumidoc {
namespace {

// Checks TLeitor from reading a single field up to loading whole files. The field and attribute
// tests place a group directly with SetGrupo, so they do not depend on cutting; the rExtrai tests
// set a whole text and check the returned group, Grupo and the level texts together. A cut
// replaces the group that later field reads use, while level texts outlive both failed cuts and a
// new text. The loading test goes through real files, because decoding and line joining happen
// there.
TLeitor ReaderOfGroup(const std::string &grupo) {
  TLeitor leitor;
  leitor.SetGrupo(grupo);
  return leitor;
}

TEST(rCampo, ReadsEachKind) {
  struct Case {
    const char *name;
    std::string grupo;
    TdfeTipoCampo tipo;
    const char *tag;
    ValueReader expected;
  } const cases[] = {
      {"decimal point", "<vProd>100.50</vProd>", TdfeTipoCampo::tcDe2, "vProd", 100.5},
      {"decimal comma", "<vProd>100,50</vProd>", TdfeTipoCampo::tcDe2, "vProd", 100.5},
      {"empty decimal", "<vProd></vProd>", TdfeTipoCampo::tcDe2, "vProd", int32_t{0}},
      {"missing decimal", "<x>1</x>", TdfeTipoCampo::tcDe4, "vProd", int32_t{0}},
      {"grouped decimal unreadable", "<v>1.234,5</v>", TdfeTipoCampo::tcDe2, "v", 0.0},
      {"leading zeros", "<nNF>000123</nNF>", TdfeTipoCampo::tcInt, "nNF", int32_t{123}},
      {"sign dropped", "<nNF>-5</nNF>", TdfeTipoCampo::tcInt, "nNF", int32_t{5}},
      {"point dropped", "<nNF>1.5</nNF>", TdfeTipoCampo::tcInt, "nNF", int32_t{15}},
      {"letters", "<nNF>abc</nNF>", TdfeTipoCampo::tcInt, "nNF", int32_t{0}},
      {"too long", "<nNF>99999999999</nNF>", TdfeTipoCampo::tcInt, "nNF", int32_t{0}},
      {"text trimmed, entities", "<xNome> A &amp; B </xNome>", TdfeTipoCampo::tcStr, "xNome",
       std::string("A & B")},
      // The loaders no longer decode the whole text, so every value decodes its own entities.
      {"tcEsp decodes entities too", "<xNome> A &amp; B </xNome>", TdfeTipoCampo::tcEsp, "xNome",
       std::string("A & B")},
      // Names keep their case: an upper-case twin placed first is another element.
      {"capital tag is another name", "<XNOME>Ana</XNOME>", TdfeTipoCampo::tcStr, "xNome",
       std::string()},
      {"tag with attribute not found", "<xNome a=\"1\">Ana</xNome>", TdfeTipoCampo::tcStr, "xNome",
       std::string()},
      {"self-closing not found", "<xNome/>", TdfeTipoCampo::tcStr, "xNome", std::string()},
      {"missing closing tag", "<xNome>Ana", TdfeTipoCampo::tcStr, "xNome", std::string()},
      {"case kept in content", "<XNOME>x</XNOME><xNome>aNa</xNome>", TdfeTipoCampo::tcStr, "xNome",
       std::string("aNa")},
      {"nested found", "<a><b><c>7</c></b></a>", TdfeTipoCampo::tcInt, "c", int32_t{7}},
      {"date", "<dEmi>2018-03-05</dEmi>", TdfeTipoCampo::tcDat, "dEmi",
       DateTimeValue{EncodeDate(2018, 3, 5)}},
      {"date-time with zone", "<dhEmi>2018-03-05T10:20:30-03:00</dhEmi>", TdfeTipoCampo::tcDatHor,
       "dhEmi", DateTimeValue{EncodeDate(2018, 3, 5) + EncodeTime(10, 20, 30)}},
      {"time", "<h>10:20:30</h>", TdfeTipoCampo::tcHor, "h", DateTimeValue{EncodeTime(10, 20, 30)}},
      {"CFe date", "<d>20180305</d>", TdfeTipoCampo::tcDatCFe, "d",
       DateTimeValue{EncodeDate(2018, 3, 5)}},
      {"CFe time", "<h>102030</h>", TdfeTipoCampo::tcHorCFe, "h",
       DateTimeValue{EncodeTime(10, 20, 30)}},
      {"due date", "<d>05/03/2018</d>", TdfeTipoCampo::tcDatVcto, "d",
       DateTimeValue{EncodeDate(2018, 3, 5)}},
      {"CFe date-time", "<d>20180305102030</d>", TdfeTipoCampo::tcDatHorCFe, "d",
       DateTimeValue{EncodeDate(2018, 3, 5) + EncodeTime(10, 20, 30)}},
      {"empty date", "<d></d>", TdfeTipoCampo::tcDat, "d", int32_t{0}},
  };
  for (const auto &c : cases) {
    TLeitor leitor = ReaderOfGroup(c.grupo);
    const ValueReader v = leitor.rCampo(c.tipo, c.tag);
    EXPECT_EQ(v.IsString(), c.expected.IsString()) << c.name;
    EXPECT_EQ(v.IsInteger(), c.expected.IsInteger()) << c.name;
    EXPECT_EQ(v.IsDouble(), c.expected.IsDouble()) << c.name;
    EXPECT_EQ(v.IsDateTime(), c.expected.IsDateTime()) << c.name;
    if (c.expected.IsString())
      EXPECT_EQ(v.AsString(), c.expected.AsString()) << c.name;
    else
      EXPECT_DOUBLE_EQ(v.AsDouble(), c.expected.AsDouble()) << c.name;
  }
}

// Missing content is quietly turned into a default, but a date or time that is present and
// malformed raises. A date without its time part raises for tcDatHor, and the message quotes the
// empty text that should have been a number.
TEST(rCampo, ConversionErrors) {
  struct Case {
    const char *name;
    std::string grupo;
    TdfeTipoCampo tipo;
    const char *message;
  } const cases[] = {
      {"date without time", "<dhEmi>2018-03-05</dhEmi>", TdfeTipoCampo::tcDatHor,
       "'' não é um número inteiro válido"},
      {"February 30th", "<dEmi>2018-02-30</dEmi>", TdfeTipoCampo::tcDat, "Data inexistente"},
      {"letters in date", "<dEmi>20x8-02-03</dEmi>", TdfeTipoCampo::tcDat,
       "'20x8' não é um número inteiro válido"},
      {"hour 25", "<dEmi>25:00:00</dEmi>", TdfeTipoCampo::tcHor, "Hora inexistente"},
  };
  for (const auto &c : cases) {
    TLeitor leitor = ReaderOfGroup(c.grupo);
    try {
      // Each group holds only one of the two tags, so one of these calls may meet a missing tag.
      // That must not raise: in the first case the error has to come from the second call.
      leitor.rCampo(c.tipo, "dEmi");
      leitor.rCampo(c.tipo, "dhEmi");
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EConvertError &e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

// The message shows the tag in upper case, as it is searched for, followed by the content. Kinds
// without a conversion raise even though the content itself is harmless.
TEST(rCampo, UnsupportedKindsRaiseWithTheContent) {
  for (auto tipo : {TdfeTipoCampo::tcBoolStr, TdfeTipoCampo::tcStrOrig, TdfeTipoCampo::tcNumStr}) {
    TLeitor leitor = ReaderOfGroup("<indX>1</indX>");
    try {
      leitor.rCampo(tipo, "indX");
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
      EXPECT_STREQ(e.what(), "Tag <INDX> com conteúdo inválido. 1");
    }
  }
}

// Only the order of the opening tags counts, not the nesting: vIPI lies inside IPI and still reads
// as absent when IPI is the stop tag, because IPI opens first. A stop tag that opens later, or
// does not occur at all, has no effect, so vBC is read in both of the last lines.
TEST(rCampo, StopTagBeforeTheTagMeansAbsent) {
  TLeitor leitor = ReaderOfGroup("<ICMS><vBC>1</vBC></ICMS><IPI><vIPI>2</vIPI></IPI>");
  EXPECT_EQ(leitor.rCampo(TdfeTipoCampo::tcStr, "vIPI", "IPI").AsString(), "");
  EXPECT_EQ(leitor.rCampo(TdfeTipoCampo::tcStr, "vIPI", "ICMS").AsString(), "");
  EXPECT_EQ(leitor.rCampo(TdfeTipoCampo::tcStr, "vIPI", "").AsString(), "2");
  EXPECT_EQ(leitor.rCampo(TdfeTipoCampo::tcStr, "vBC", "IPI").AsString(), "1");
  EXPECT_EQ(leitor.rCampo(TdfeTipoCampo::tcStr, "vBC", "absent").AsString(), "1");
}

// An empty CNPJ counts as missing and lets the CPF through; a filled one wins even when a CPF is
// present too.
TEST(rCampoCNPJCPF, FallsBackToTheCPF) {
  struct Case {
    const char *grupo, *expected;
  } const cases[] = {
      {"<dest><CNPJ></CNPJ><CPF>12345678901</CPF></dest>", "12345678901"},
      {"<dest><CNPJ>12345678000190</CNPJ><CPF>1</CPF></dest>", "12345678000190"},
      {"<dest><xNome>x</xNome></dest>", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(ReaderOfGroup(c.grupo).rCampoCNPJCPF(), c.expected);
}

// The attribute is passed with its equals sign, and the tag says where the search starts: without
// a tag the first versao in the group wins, which gives 1 instead of 4.00. Single and double
// quotes both work, but a value without quotes or without its closing quote reads as empty. Blanks
// around the value are trimmed and entities are decoded.
TEST(rAtributo, ReadsQuotedValues) {
  struct Case {
    const char *grupo, *atributo, *tag, *expected;
  } const cases[] = {
      {R"(<NFe><infNFe versao="4.00" Id="NFe1">)", "versao=", "infNFe", "4.00"},
      {R"(<NFe><infNFe versao='4.00' Id='NFe1'>)", "versao=", "infNFe", "4.00"},
      {R"(<NFe><infNFe versao=" 4.00 " Id="NFe1">)", "versao=", "infNFe", "4.00"},
      {R"(<x versao="1"/><infNFe versao="4.00">)", "versao=", "infNFe", "4.00"},
      {R"(<x versao="1"/><infNFe versao="4.00">)", "versao=", "", "1"},
      {R"(<infNFe versao="">)", "versao=", "infNFe", ""},
      {R"(<infNFe versao="4.00)", "versao=", "infNFe", ""},
      {R"(<infNFe versao=4.00>)", "versao=", "infNFe", ""},
      {R"(<infNFe Id="A&amp;B">)", "Id=", "infNFe", "A&B"},
      {R"(<Reference URI="#NFe1">)", "Reference URI=", "", "#NFe1"},
      {R"(<infNFe>)", "versao=", "infNFe", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ReaderOfGroup(c.grupo).rAtributo(c.atributo, c.tag).AsString(), c.expected)
        << c.grupo;
}

TEST(rExtrai, CutsTheItemThGroup) {
  TLeitor leitor;
  leitor.SetArquivo("<NFe><det><a>1</a></det><det><a>2</a></det></NFe>");
  EXPECT_EQ(leitor.rExtrai(1, "det", "", 2), "<det><a>2</a></det>");
  EXPECT_EQ(leitor.Grupo(), "<det><a>2</a></det>");
  // The field is read from the group just cut, so it gives the 2 of the second item and not the
  // first a in the text.
  EXPECT_EQ(leitor.rCampo(TdfeTipoCampo::tcInt, "a").AsInteger(), 2);
  EXPECT_EQ(leitor.rExtrai(1, "det", "", 3), "");
  EXPECT_EQ(leitor.Grupo(), "");
  EXPECT_EQ(leitor.Nivel(1), "<det><a>2</a></det>");  // a failed cut keeps the level text
  // Going back to an earlier item after running past the end must start again from the beginning
  // of the text.
  EXPECT_EQ(leitor.rExtrai(1, "det", "", 1), "<det><a>1</a></det>");
}

TEST(rExtrai, LevelOutsideOneToTenRaises) {
  TLeitor leitor;
  leitor.SetArquivo("<a></a>");
  // Level n is cut from level n - 1, so 0 has no source and 11 lies behind the last level. The
  // message repeats the number that was passed.
  for (int nivel : {0, 11, -1}) {
    try {
      leitor.rExtrai(nivel, "a");
      ADD_FAILURE() << nivel;
    } catch (const EListError &e) {
      EXPECT_EQ(std::string(e.what()), "Índice fora da lista (" + std::to_string(nivel) + ")");
    }
  }
  EXPECT_EQ(leitor.rExtrai(10, "a"), "");  // level 9 is empty
}

// Setting a new text does not clear the levels. A caller that reuses one reader for several
// documents therefore has to check for the empty result of a cut before cutting deeper, or it
// reads data of the previous document.
TEST(rExtrai, StaleLevelTextSurvivesANewArquivo) {
  TLeitor leitor;
  leitor.SetArquivo("<A><B><C>1</C></B></A>");
  EXPECT_EQ(leitor.rExtrai(1, "B"), "<B><C>1</C></B>");
  leitor.SetArquivo("<X></X>");
  // Level 1 still holds the group of the earlier text; level 2 is cut from it.
  EXPECT_EQ(leitor.rExtrai(1, "B"), "");
  EXPECT_EQ(leitor.rExtrai(2, "C"), "<C>1</C>");
}

TEST(CarregarArquivo, JoinsLinesWithCrLfAndDecodes) {
  struct Case {
    const char *name;
    std::string bytes, expected;
  } const cases[] = {
      {"LF lines", "<a>\n<b/>\n</a>", "<a>\r\n<b/>\r\n</a>\r\n"},
      {"CR LF and CR", "x\r\ny\rz\r\n", "x\r\ny\r\nz\r\n"},
      {"UTF-8 BOM", "\xEF\xBB\xBF<a>\xC3\xA7</a>", "<a>ç</a>\r\n"},
      {"valid UTF-8", "<a>\xC3\xA7</a>", "<a>ç</a>\r\n"},
      {"Windows-1252", "<a>\xE7\x80</a>", "<a>ç€</a>\r\n"},
      {"UTF-16 LE BOM", std::string("\xFF\xFE<\0a\0>\0\xE7\0", 10), "<a>ç\r\n"},
      {"empty", "", ""},
  };
  // Named after this process: two runs of the suite on one machine must not share it.
  const std::string path =
      ::testing::TempDir() + "leitor_carregar." + std::to_string(getpid()) + ".xml";
  for (const auto &c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    TLeitor leitor;
    EXPECT_TRUE(leitor.CarregarArquivo(path));
    EXPECT_EQ(leitor.Arquivo(), c.expected) << c.name;
  }
  TLeitor leitor;
  EXPECT_THROW(leitor.CarregarArquivo(path + ".absent"), EFOpenError);
  std::istringstream stream("<a>1</a>");
  EXPECT_TRUE(leitor.CarregarArquivo(stream));
  EXPECT_EQ(leitor.Arquivo(), "<a>1</a>");
  std::remove(path.c_str());
}

// Positions count from 1, and 0 stands for not found and also for an empty search text.
// Overlapping matches count: in aaa the last aa starts at 2.
TEST(TLeitor, PosLast) {
  EXPECT_EQ(TLeitor::PosLast("ab", "xabyab"), 5u);
  EXPECT_EQ(TLeitor::PosLast("aa", "aaa"), 2u);
  EXPECT_EQ(TLeitor::PosLast("z", "abc"), 0u);
  EXPECT_EQ(TLeitor::PosLast("", "abc"), 0u);
}

}  // namespace
}  // namespace lumidoc
