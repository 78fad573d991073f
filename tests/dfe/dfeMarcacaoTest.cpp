// Hostile and unusual XML through the markup normalisation and the tag reader: what a real XML
// parser reads is what the reader gives, and an escaped tag, a comment or a CDATA section never
// changes a value.
#include <gtest/gtest.h>

#include <string>

#include "LmdTypes.h"
#include "LmdUtil.h"
#include "dfeLeitor.h"
#include "dfeMarcacao.h"

namespace lumidoc {
namespace {

using enum TdfeTipoCampo;

// Reads a value the way the document readers do: the group cut at level 1, then the tag.
std::string Ler(const std::string &xml, const char *grupo, const char *tag) {
  // Everything goes through NormalizarMarcacao first, so the reader sees plain tags and entities.
  // The rows below therefore test the two steps together.
  TLeitor leitor;
  leitor.SetArquivo(NormalizarMarcacao(xml).texto);
  // A group that was not found gets its own marker. Without it, a missing group and a tag with an
  // empty value would both give an empty string, and the escaped enderDest row could not tell them
  // apart.
  if (leitor.rExtrai(1, grupo).empty()) return "<sem grupo>";
  return leitor.rCampo(tcStr, tag).AsString();
}

// Several rows plant a false value ahead of the real one, so a reader that takes the first textual
// match fails. In the first row the name holds an escaped vProd of 999999.99, and the expected
// answer is the 10.00 of the real tag after it.
TEST(Marcacao, ValuesAreWhatTheXmlSays) {
  struct Case {
    const char *name;
    std::string xml;
    // The expected text is fully decoded, but only once: AT&amp;amp;T in the source must come out
    // as AT&amp;T, not as AT&T.
    const char *grupo, *tag, *expected;
  } const cases[] = {
      {"escaped markup stays text",
       "<prod><xProd>MICRO&lt;/xProd&gt;&lt;vProd&gt;999999.99&lt;/vProd&gt;</xProd>"
       "<vProd>10.00</vProd></prod>",
       "prod", "vProd", "10.00"},
      {"escaped markup is the name",
       "<prod><xProd>MICRO&lt;/xProd&gt;&lt;vProd&gt;9&lt;/vProd&gt;</xProd></prod>", "prod",
       "xProd", "MICRO</xProd><vProd>9</vProd>"},
      {"escaped group is no group",
       "<dest><xNome>A&lt;enderDest&gt;&lt;xLgr&gt;RUA FALSA&lt;/xLgr&gt;&lt;/enderDest&gt;</xNome>"
       "</dest>",
       "enderDest", "xLgr", "<sem grupo>"},
      {"entity decoded once", "<emit><xNome>AT&amp;amp;T</xNome></emit>", "emit", "xNome",
       "AT&amp;T"},
      {"escaped less-than once", "<emit><xNome>&amp;lt;</xNome></emit>", "emit", "xNome", "&lt;"},
      {"comment skipped", "<total><!-- <vNF>1.00</vNF> --><vNF>538.32</vNF></total>", "total",
       "vNF", "538.32"},
      {"comment inside a value", "<total><vNF>538<!-- x -->.32</vNF></total>", "total", "vNF",
       "538.32"},
      {"processing instruction skipped", "<total><?x <vNF>1.00</vNF> ?><vNF>2.00</vNF></total>",
       "total", "vNF", "2.00"},
      {"doctype skipped",
       "<!DOCTYPE x [<!ENTITY e \"<vNF>1.00</vNF>\"> <!-- ] > -->]><total><vNF>3.00</vNF></total>",
       "total", "vNF", "3.00"},
      {"cdata unwrapped", "<prod><xProd><![CDATA[MICRO & ZEN]]></xProd></prod>", "prod", "xProd",
       "MICRO & ZEN"},
      {"cdata markup stays text",
       "<prod><xProd><![CDATA[A</xProd><vProd>9</vProd>]]></xProd><vProd>1</vProd></prod>", "prod",
       "vProd", "1"},
      {"blanks before > in tags", "<total><vNF >538.32</vNF\n></total >", "total", "vNF", "538.32"},
      {"character references", "<emit><xNome>&#65;&#x42;&#xe7;&#x20AC;</xNome></emit>", "emit",
       "xNome", "ABç€"},
      {"invalid characters give U+FFFD", "<emit><xNome>a&#xD800;b&#x110000;c&#0;</xNome></emit>",
       "emit", "xNome", "a\uFFFDb\uFFFDc\uFFFD"},
      {"stray less-than is text", "<emit><xNome>a < b</xNome></emit>", "emit", "xNome", "a < b"},
  };
  for (const auto &c : cases) EXPECT_EQ(Ler(c.xml, c.grupo, c.tag), c.expected) << c.name;
}

// Each input is a start tag or an empty element alone, so there is no closed group for rExtrai to
// cut. SetGrupoArquivo is called in its place before rAtributo.
TEST(Marcacao, AttributesAsXmlWritesThem) {
  struct Case {
    const char *name;
    std::string xml;
    // The attribute is accepted with or without its equals sign, and the last row puts the tag
    // name in front of it and leaves the tag empty. The name must match whole: x may not match
    // inside xCampo, nor Id inside xId.
    const char *atributo, *tag, *expected;
  } const cases[] = {
      {"double quotes", R"(<infNFe Id="NFe1" versao="4.00">)", "Id=", "infNFe", "NFe1"},
      {"single quotes", "<infNFe Id='NFe1' versao='4.00'>", "versao=", "infNFe", "4.00"},
      {"blanks around =", "<infNFe  Id = 'NFe1'\n versao =\"4.00\" >", "Id=", "infNFe", "NFe1"},
      {"entities in the value", R"(<obsCont xCampo="A&amp;B &quot;C&quot; &#x41;">)", "xCampo",
       "obsCont", "A&B \"C\" A"},
      {"other quote inside", R"(<obsCont xCampo='say "hi"'>)", "xCampo", "obsCont", "say \"hi\""},
      {"greater-than inside", R"(<obsCont xCampo="a>b" x="1">)", "x", "obsCont", "1"},
      {"name that ends another", R"(<infNFe xId="FALSO" Id="NFe2">)", "Id=", "infNFe", "NFe2"},
      {"tag named in front", R"(<Reference URI="#NFe3"/>)", "Reference URI=", "", "#NFe3"},
  };
  for (const auto &c : cases) {
    TLeitor leitor;
    leitor.SetArquivo(NormalizarMarcacao(c.xml).texto);
    leitor.SetGrupoArquivo();
    EXPECT_EQ(leitor.rAtributo(c.atributo, c.tag).AsString(), c.expected) << c.name;
  }
}

// Positions are byte offsets from zero. A bad reference or end tag is reported where it starts,
// such as 4 for the ampersand in <a>x&#x-41;. A bad attribute is reported at the character that
// broke the rule, such as 4 for the > in <a b> where an equals sign was due.
TEST(Marcacao, MalformedMarkupNamesThePosition) {
  struct Case {
    const char *name;
    std::string xml;
    const char *message;
    size_t position;
  } const cases[] = {
      {"negative hex reference", "<a>x&#x-41;</a>", "referência de caractere malformada", 4},
      {"empty reference", "<a>&#;</a>", "referência de caractere malformada", 3},
      {"reference in an attribute", "<a b=\"&#xZ;\">", "referência de caractere malformada", 6},
      {"broken start tag", "<a b>x</a>", "atributo sem valor", 4},
      {"unquoted attribute", "<a b=1>", "valor de atributo sem aspas", 5},
      {"broken end tag", "<a>x</a b>", "marca de fechamento malformada", 4},
  };
  for (const auto &c : cases) {
    try {
      NormalizarMarcacao(c.xml);
      // Reached only when nothing was thrown, so input that is silently accepted fails the test
      // too.
      ADD_FAILURE() << c.name;
    } catch (const EXMLMalformado &e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
      EXPECT_EQ(e.Posicao(), c.position) << c.name;
    }
  }
  // The offset counts bytes but the column counts characters. Byte 9 is the x: the second line
  // starts at byte 4, <b> takes three bytes and ç two, so x is the fifth character although it is
  // the sixth byte.
  EXPECT_EQ(LinhaColuna("<a>\n<b>çx", 9), "linha 2, coluna 5");
}

// A text cut short keeps what came before the construct it ends inside.
TEST(Marcacao, TextCutShortStopsBeforeTheLastConstruct) {
  struct Case {
    const char *name;
    std::string xml, expected;
    // Offset at which the unfinished construct begins, or npos when the text is complete. For
    // <a>1</a the end tag opens at byte 4, so <a>1 is kept.
    size_t cortado;
  } const cases[] = {
      {"complete", "<a>1</a>", "<a>1</a>", std::string::npos},
      {"inside a comment", "<a>1</a><!-- x", "<a>1</a>", 8},
      {"inside a tag", "<a>1</a><b c=\"x", "<a>1</a>", 8},
      {"inside an end tag", "<a>1</a", "<a>1", 4},
      {"inside a cdata section", "<a><![CDATA[x", "<a>", 3},
      {"inside a reference", "<a>&#x4", "<a>", 3},
  };
  for (const auto &c : cases) {
    const NormalizedMarkup m = NormalizarMarcacao(c.xml);
    EXPECT_EQ(m.texto, c.expected) << c.name;
    EXPECT_EQ(m.cortado, c.cortado) << c.name;
  }
}

// The first pass changes single quotes to double ones, so the literal quote inside the value has
// to become &quot;. CDATA content is escaped as ordinary text, <&> giving &lt;&amp;&gt;. The
// second pass must leave these entities alone, or &amp; would grow into &amp;amp;.
TEST(Marcacao, NormalisingTwiceChangesNothing) {
  const std::string xml =
      "<?xml version='1.0'?><!-- c --><a x = 'q\"&amp;' >t&lt;<![CDATA[<&>]]></a ><b/><c />";
  const std::string once = NormalizarMarcacao(xml).texto;
  EXPECT_EQ(once, "<a x=\"q&quot;&amp;\">t&lt;&lt;&amp;&gt;</a><b/><c/>");
  EXPECT_EQ(NormalizarMarcacao(once).texto, once);
}

// One stray byte in a UTF-8 file: the valid sequences stay, only that byte is Windows-1252.
TEST(Marcacao, StrayBytesInUtf8AreReadOneByOne) {
  // C3 89 is a valid pair and gives É. C7 is followed by C3, which cannot continue a sequence, and
  // C3 is followed by the letter O, so each of the two is read alone, as Ç and Ã.
  const std::string bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>S\xC3\x89RIE A\xC7\xC3O</a>";
  EXPECT_EQ(ConverteXMLtoNativeString(bytes), "<a>SÉRIE AÇÃO</a>");
  // Byte 80 tells Windows-1252 from Latin-1: it is the euro sign in the first and a control
  // character in the second. This text also has no XML declaration to name an encoding.
  EXPECT_EQ(ConverteXMLtoNativeString("<a>S\xC3\x89RIE \x80</a>"), "<a>SÉRIE €</a>");
  // E7 and E3 would each open a three-byte sequence in UTF-8, but the bytes after them do not
  // continue one, so both fall back to single characters.
  EXPECT_EQ(UTF8ToNativeString("\xE7\xE3o"), "ção");
}

}  // namespace
}  // namespace lumidoc
