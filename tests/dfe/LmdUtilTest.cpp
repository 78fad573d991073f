// Decoding of XML file bytes into UTF-8 text, the Windows-1252 table and entity decoding.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <optional>
#include <random>

#include "LmdDFeUtil.h"
#include "LmdTypes.h"
#include "LmdUtil.h"
#include "Windows1252.h"
#include "dfeAuxiliar.h"

namespace lumidoc {
namespace {

// Bytes to which Windows-1252 assigns no character, such as 0x81, map to the code point of the
// same value. That is why all 256 bytes can return unchanged; mapping them to a replacement
// character would break the round trip.
TEST(Windows1252, EveryByteRoundTripsThroughUtf8) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string original(1, static_cast<char>(byte));
    const std::string native = AnsiToNativeString(original);
    EXPECT_TRUE(IsValidUtf8(native)) << byte;
    // Starts false, so the check below passes only if the call sets it; the later case starts true
    // for the same reason.
    bool lossless = false;
    EXPECT_EQ(NativeStringToAnsi(native, &lossless), original) << byte;
    EXPECT_TRUE(lossless) << byte;
  }
  struct Case {
    uint8_t byte;
    char32_t cp;
  } const cases[] = {{0x80, 0x20AC}, {0x81, 0x81}, {0x8D, 0x8D},  {0x8F, 0x8F}, {0x90, 0x90},
                     {0x97, 0x2014}, {0x9D, 0x9D}, {0x9F, 0x178}, {0xE7, 0xE7}, {0x41, 0x41}};
  for (const auto &c : cases) EXPECT_EQ(Windows1252ToCodePoint(c.byte), c.cp) << int(c.byte);
  bool lossless = true;
  // The letter ő takes two bytes but gives one "?", and the stray byte 0xFF, which is not valid
  // UTF-8, gives another.
  EXPECT_EQ(NativeStringToAnsi("aőb\xFF", &lossless), "a?b?");
  EXPECT_FALSE(lossless);
}

// The encoding counts only inside a complete declaration: an attribute of the root element or an
// unclosed declaration gives false. Names and values match in either case, with blanks, tabs or
// line breaks around the equals sign.
TEST(XmlEhUTF8, ReadsTheDeclarationAsXmlDoes) {
  struct Case {
    const char *xml;
    bool utf8;
  } const cases[] = {
      {R"(<?xml version="1.0" encoding="utf-8"?><a/>)", true},
      {R"(<?xml version='1.0' encoding='UTF-8'?><a/>)", true},
      {R"(<?xml version="1.0" encoding = "UTF-8" ?><a/>)", true},
      {"<?xml version=\"1.0\"\n\tencoding\n=\n'Utf-8'?><a/>", true},
      {R"(<?xml version="1.0" ENCODING="UTF-8"?><a/>)", true},
      {R"(<?xml version="1.0"                               standalone="no" encoding="UTF-8"?>)",
       true},
      {R"(<?xml version="1.0" encoding="ISO-8859-1"?><a/>)", false},
      {R"(<?xml version="1.0"?><a/>)", false},
      {R"(<a encoding="UTF-8"/>)", false},
      {R"(<?xml version="1.0" encoding="UTF-8)", false},
      {"", false},
  };
  for (const auto &c : cases) EXPECT_EQ(XmlEhUTF8(c.xml), c.utf8) << c.xml;
}

// The bytes weigh more than the declaration: text declared as UTF-8 but holding the byte E7 is
// read as Windows-1252, and a byte-order mark makes C3 A7 one ç even under an ISO-8859-1
// declaration. A declaration naming UTF-8 is removed from the result; one naming another encoding,
// or none, stays.
TEST(ConverteXMLtoNativeString, DecodesFileBytes) {
  // The ő does not exist in Windows-1252, so a detour through that code page would lose it.
  const std::string body = "<a>ação € ő —</a>";  // UTF-8 source text
  struct Case {
    const char *name;
    std::string bytes, expected;
  } const cases[] = {
      {"double quotes", R"(<?xml version="1.0" encoding="UTF-8"?>)" + body, body},
      {"single quotes", R"(<?xml version='1.0' encoding='utf-8'?>)" + body, body},
      {"blanks around =", R"(<?xml version="1.0" encoding = "UTF-8"?>)" + body, body},
      {"upper case", R"(<?XML VERSION="1.0" ENCODING="UTF-8"?>)" + body, body},
      {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, body},
      {"byte-order mark over another declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA7</a>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ç</a>"},
      {"no declaration, valid UTF-8", body, body},
      {"declared UTF-8, Windows-1252 bytes",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>a\xE7\xE3o \x80 \x97</a>", "<a>ação € —</a>"},
      {"no declaration, Windows-1252 bytes", "<a>a\xE7\xE3o</a>", "<a>ação</a>"},
      {"declared ISO-8859-1 keeps its declaration",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE7</a>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ç</a>"},
      {"declaration without encoding, UTF-8", "<?xml version=\"1.0\"?>" + body,
       "<?xml version=\"1.0\"?>" + body},
      {"empty", "", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(ConverteXMLtoNativeString(c.bytes), c.expected) << c.name;
}

// Here entities are replaced one kind after another, with &amp; before &lt;, so "&amp;lt;" first
// becomes "&lt;" and then "<". Numeric references and unknown names stay as they are.
TEST(ParseText, DecodesEntitiesInOrderAndKeepsEveryCharacter) {
  struct Case {
    const char *name;
    std::string text;
    bool isUTF8;
    std::string expected;
  } const cases[] = {
      {"double decoding", "&amp;lt;", true, "<"},
      {"order", "&lt;b&gt; &quot;x&quot; &#39;y&apos; &amp;", true, "<b> \"x\" 'y' &"},
      {"accented letters", "&aacute;&Ccedil;&otilde;&Uuml;", true, "áÇõÜ"},
      {"outside Windows-1252 survives", "ő &amp; — € &lt;", true, "ő & — € <"},
      {"Windows-1252 bytes", "\xE7&amp;\x80", false, "ç&€"},
      {"invalid UTF-8 falls back", "\xE7&amp;", true, "ç&"},
      {"unknown entity kept", "&nbsp;&#233;", true, "&nbsp;&#233;"},
  };
  for (const auto &c : cases) EXPECT_EQ(ParseText(c.text, true, c.isUTF8), c.expected) << c.name;
  // Replaced text is not searched again for the same entity, so "&amp;amp;" stops at "&amp;".
  EXPECT_EQ(ParseNativeText("<x>ő&amp;amp;</x>"), "<x>ő&amp;</x>");
  // With false as the second argument the function escapes. The ampersand has to go first, or
  // "&lt;" would become "&amp;lt;".
  EXPECT_EQ(ParseText("a<b & 'c' \"d\"", false, false), "a&lt;b &amp; &#39;c&#39; &quot;d&quot;");
}

TEST(Declaration, FindAndRemove) {
  EXPECT_EQ(ObtemDeclaracaoXML(R"(<?xml version="1.0"?><a/>)"), R"(<?xml version="1.0"?>)");
  EXPECT_EQ(ObtemDeclaracaoXML("<a/>"), "");
  EXPECT_EQ(ObtemDeclaracaoXML("<?xml"), "");
  // The declaration is cut out wherever it stands; the text before it is kept.
  EXPECT_EQ(RemoverDeclaracaoXML(R"(x<?xml v="1"?><a/>)"), "x<a/>");
  EXPECT_EQ(RemoverDeclaracaoXML("<a/>"), "<a/>");
  EXPECT_EQ(ConverteXMLtoUTF8("<a>ç</a>"), R"(<?xml version="1.0" encoding="UTF-8"?><a>ç</a>)");
  EXPECT_EQ(ConverteXMLtoUTF8(R"(<?xml version='1.0' encoding='UTF-8'?><a/>)"),
            R"(<?xml version='1.0' encoding='UTF-8'?><a/>)");
}

// Entities are decoded once, in one pass: an escaped entity stays an entity.
TEST(ReverterFiltroTextoXML, DecodesEachReferenceOnce) {
  // Unlike ParseText, this leaves "&amp;lt;" as "&lt;". Outer blanks are trimmed. Zero, a
  // surrogate, a value above 10FFFF and a number too large to hold each become U+FFFD.
  struct Case {
    const char *text, *expected;
  } const cases[] = {
      {"a &amp;amp; b", "a &amp; b"},
      {"AT&amp;amp;T", "AT&amp;T"},
      {"&amp;lt;", "&lt;"},
      {"&#x41;&#x42;", "AB"},
      {"x&#x20AC;", "x€"},
      {"&#233;&#xe9;", "éé"},
      {"&#x26;#x41;", "&#x41;"},
      {"  x &lt; y  ", "x < y"},
      {"&quot;&apos;&gt;", "\"'>"},
      {"&aacute;&Ccedil;", "áÇ"},
      {"M&M &nbsp; &", "M&M &nbsp; &"},
      {"&#0;&#xD800;&#x110000;&#99999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"ő", "ő"},
  };
  for (const auto &c : cases) EXPECT_EQ(ReverterFiltroTextoXML(c.text), c.expected) << c.text;
  // A malformed numeric reference throws, while an unknown name or a bare ampersand passes through
  // unchanged.
  for (const char *malformed : {"&#x4G;", "&#x-41;", "&#;", "&#x;", "&#x41", "&#12a;"})
    EXPECT_THROW(ReverterFiltroTextoXML(malformed), EConvertError) << malformed;
}

// A pair is one Windows-1252 byte, so "e7" gives ç, which is two bytes in the UTF-8 result. The
// error names the failing pair, not the whole input.
TEST(HexToAscii, OneCharacterPerPair) {
  EXPECT_EQ(HexToAscii("4142"), "AB");
  EXPECT_EQ(HexToAscii("e7"), "ç");
  EXPECT_EQ(HexToAscii(""), "");
  try {
    HexToAscii("41zz");
    ADD_FAILURE();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'$zz' não é um número inteiro válido");
  }
}

// RetornarPosEx and PosLast count from one and return 0 for no match. An offset of 0 acts like 1,
// and an empty search text gives 0 at offset 1 but 2 at offset 2.
TEST(Search, PositionsFromOne) {
  struct Case {
    const char *sub, *s;
    size_t offset, expected;
  } const cases[] = {{"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 5, 0},
                     {"", "abc", 1, 0},   {"", "abc", 2, 2},   {"x", "abc", 1, 0},
                     {"b", "abcb", 0, 2}, {"cb", "abcb", 4, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(RetornarPosEx(c.sub, c.s, c.offset), c.expected) << c.sub << " " << c.offset;
  EXPECT_EQ(PosLast("</CTe>", "<CTe></CTe><CTe></CTe>"), 17u);
  EXPECT_EQ(PosLast("x", "abc"), 0u);
  // FindIgnoringCase counts from zero instead and returns npos for an empty needle.
  EXPECT_EQ(FindIgnoringCase("aB<XnOmE>", "<xnome>"), 2u);
  EXPECT_EQ(FindIgnoringCase("abc", ""), std::string_view::npos);
  EXPECT_TRUE(XmlEstaAssinado("<NFe><Signature xmlns=\"x\">"));
  EXPECT_TRUE(XmlEstaAssinado("<SIGNATURE>"));
  EXPECT_FALSE(XmlEstaAssinado("<NFe><signatur>"));
}

// The block-wise searches against the plain ones, on texts of every length around the block
// size, needles cut from the text or made up, letters in both cases.
TEST(FindText, SameAsThePlainSearch) {
  const std::string alphabet = "<>/aAbB x";
  // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  const auto upper = [](std::string s) {
    for (char &c : s) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return s;
  };
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % 70, ' ');
    for (char &c : text) c = alphabet[random() % alphabet.size()];
    // The needle has at least one character, since for an empty one std::string::find returns the
    // start position and FindIgnoringCase does not.
    std::string needle(1 + random() % 6, ' ');
    for (char &c : needle) c = alphabet[random() % alphabet.size()];
    // Odd rounds cut the needle from the text, because made-up needles of several characters
    // seldom match.
    if (round % 2 && !text.empty()) {
      const size_t at = random() % text.size();
      needle = text.substr(at, 1 + random() % 8);
    }
    // Reaches one past the end of the text, where both searches must report no match.
    const size_t from = random() % (text.size() + 2);
    EXPECT_EQ(FindText(text, needle, from), text.find(needle, from)) << text << " / " << needle;
    const size_t plain =
        from > text.size() ? std::string::npos : upper(text).find(upper(needle), from);
    EXPECT_EQ(FindIgnoringCase(text, needle, from), plain) << text << " / " << needle;
  }
}

// Short decimals are computed without from_chars: the value must be the same to the last bit.
TEST(StringToFloat, ShortDecimalsAsFromChars) {
  std::mt19937_64 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string text = round % 3 ? "" : "-";
    // Up to 8 whole digits and 11 decimals give texts of up to 19 digits, more than a double can
    // hold exactly.
    const int whole = static_cast<int>(random() % 9), decimals = static_cast<int>(random() % 12);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + random() % 10);
    if (decimals > 0 || whole == 0) text += '.';
    // The second condition forces a digit after a point, so a text with no digits yet becomes
    // something like ".7".
    for (int k = 0; k < decimals || text.back() == '.'; ++k)
      text += static_cast<char>('0' + random() % 10);
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const double got = StringToFloat(text);
    // Comparing bytes also tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
}

}  // namespace
}  // namespace lumidoc
