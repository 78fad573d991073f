// The reader base: the tag index must answer as the tag reader does, and a reader built on the
// base must read what the tag reader alone would.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "DocumentReading.h"
#include "TagIndex.h"
#include "dfeLeitor.h"

namespace lumidoc {
namespace {

using enum TdfeTipoCampo;

// Texts where a search by positions could part from the tag reader's search of the text.
struct IndexCase {
  const char *name;
  std::string text;
  const char *tag;
};

const IndexCase kIndexCases[] = {
    {"plain", "<a><vNF>10.00</vNF></a>", "vNF"},
    {"other letter case", "<a><VNF>10.00</VNF></a>", "vNF"},
    {"mixed case pair", "<a><VNF>1</vnf></a>", "vNF"},
    {"attribute on the tag", "<a><vNF x=\"1\">2</vNF></a>", "vNF"},
    {"prefixed name", "<a><n:vNF>3</n:vNF></a>", "vNF"},
    {"name is a prefix of another", "<a><vNFx>4</vNFx><vNF>5</vNF></a>", "vNF"},
    {"closing tag first", "<a></vNF><vNF>6</vNF></a>", "vNF"},
    {"no closing tag", "<a><vNF>7</a>", "vNF"},
    {"empty content", "<a><vNF></vNF></a>", "vNF"},
    {"twice: the first", "<a><vNF>8</vNF><vNF>9</vNF></a>", "vNF"},
    {"absent", "<a><vProd>1</vProd></a>", "vNF"},
    {"long names differing after 16 bytes", "<a><vCredPresCondSusX>1</vCredPresCondSusX></a>",
     "vCredPresCondSus"},
    {"long name", "<a><vCredPresCondSus>12.5</vCredPresCondSus></a>", "vCredPresCondSus"},
    {"text ends inside a tag", "<a><vNF>1</vNF", "vNF"},
    {"lone angle bracket at the end", "<a><vNF>1</vNF></a><", "vNF"},
    {"entity in the content", "<a><xNome>A &amp; B</xNome></a>", "xNome"},
};

class TagIndexAgreesWithTheTagReader : public ::testing::TestWithParam<IndexCase> {};

TEST_P(TagIndexAgreesWithTheTagReader, ContentAndPresence) {
  const IndexCase &c = GetParam();
  TLeitor leitor;
  leitor.SetArquivo(c.text);
  leitor.SetGrupoArquivo();
  TagIndex index;
  index.Build(leitor.Arquivo());
  const TagName tag{std::string_view(c.tag)};

  const std::string byReader = leitor.rCampo(tcStr, c.tag).AsString();
  const std::string byIndex =
      TLeitor::ValorCampo(tcStr, c.tag, TagIndex::Content(index, index.Whole(), tag)).AsString();
  EXPECT_EQ(byIndex, byReader);

  // The index may say "may open" for a tag the cut does not find, never the reverse.
  const bool cut = !leitor.rExtrai(1, c.tag).empty();
  if (cut) {
    EXPECT_TRUE(TagIndex::MayOpen(&index, index.Whole(), tag));
  }
}

std::string CaseName(const ::testing::TestParamInfo<IndexCase> &param) {
  std::string name = param.param.name;
  for (char &ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TagIndexAgreesWithTheTagReader, ::testing::ValuesIn(kIndexCases),
                         CaseName);

TEST(TagIndex, PartsOfTheTextOnly) {
  const std::string text = "<a><b>1</b></a><b>2</b>";
  TagIndex index;
  index.Build(text);
  const TagName b("b");
  // The first "a" group holds one b; its content is read from the part, not the whole text.
  const TagIndex::Part a = index.PartOf(std::string_view(text).substr(0, 15));
  ASSERT_TRUE(a.indexed);
  EXPECT_EQ(TagIndex::Content(index, a, b), "1");
  const TagIndex::Part tail = index.PartOf(std::string_view(text).substr(15));
  EXPECT_EQ(TagIndex::Content(index, tail, b), "2");
  EXPECT_FALSE(
      TagIndex::MayOpen(&index, index.PartOf(std::string_view(text).substr(3, 8)), TagName("a")));
  // A copy of the text is not a part of it: no index, so the tag reader searches it.
  const std::string copy = text;
  EXPECT_FALSE(index.PartOf(copy).indexed);
  EXPECT_TRUE(TagIndex::MayOpen(&index, index.PartOf(copy), TagName("zzz")));
}

// A reader on the base, over a small layout: doc / grp (list) / sub.
class SmallReading : DocumentReading {
 public:
  explicit SmallReading(TLeitor &leitor) : DocumentReading(leitor) {}

  struct Result {
    std::string head, sub[3], other, afterOther;
  };

  Result Run(TLeitor &other) {
    Result r;
    IndexArquivo(index_);
    SetGrupoArquivo();
    if (Group(1, "doc")) r.head = Str("head");
    for (int i = 1; i <= 3; ++i) {
      if (!Group(2, "grp", i)) continue;
      // Read whether or not sub was found: an absent group reads as empty.
      Group(3, "sub");
      r.sub[i - 1] = Str("v");
    }
    {
      const auto scope = ReadingWith(other);
      SetGrupoArquivo();
      r.other = Str("v");
    }
    // Back on the indexed text and its last group (grp 3's absent sub).
    r.afterOther = Str("v");
    return r;
  }

 private:
  TagIndex index_;
};

TEST(DocumentReading, AbsentGroupsReadAsEmptyAndAnotherReaderIsLeftBehind) {
  TLeitor leitor, other;
  leitor.SetArquivo(
      "<doc><head>H</head>"
      "<grp><sub><v>1</v></sub></grp>"
      "<grp><w>x</w><v>2</v></grp>"
      "<grp><sub><v>3</v></sub></grp></doc>");
  other.SetArquivo("<v>O</v>");
  const SmallReading::Result r = SmallReading(leitor).Run(other);
  EXPECT_EQ(r.head, "H");
  EXPECT_EQ(r.sub[0], "1");
  // grp 2 has no sub: neither its own v nor the first item's sub (which the tag reader still
  // holds at level 3) is read.
  EXPECT_EQ(r.sub[1], "");
  EXPECT_EQ(r.sub[2], "3");
  EXPECT_EQ(r.other, "O");
  EXPECT_EQ(r.afterOther, "3");
}

}  // namespace
}  // namespace lumidoc
