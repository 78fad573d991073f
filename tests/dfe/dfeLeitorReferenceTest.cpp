// The reader resumes item skipping where the previous call stopped and searches tags without
// upper-casing the group. These tests run it side by side with a straightforward transcription
// of the cutting rule (copies, re-scan from the start, upper-cased group) and require the same
// result, Grupo and level texts after every call, quirks included.
#include <gtest/gtest.h>

#include <random>
#include <variant>

#include "LmdUtil.h"
#include "ReferenceLeitor.h"
#include "dfeLeitor.h"

namespace lumidoc {
namespace {

using reference::ReferenceReader;

// Describes reader calls as data and replays them on TLeitor and ReferenceReader in step. A script
// is a list of Op values: cut an item, read a field or replace the whole text. RunBoth keeps one
// pair of readers for the whole script, so that whatever an earlier call leaves behind in the
// levels or in a remembered position can influence the later ones. One test feeds it hand-written
// scripts for known odd cases, the other feeds it generated ones.
struct Extrai {
  int nivel;
  std::string inicio, fim;
  int item;
};
struct Campo {
  std::string tag, parada;
};
struct NovoArquivo {
  std::string text;
};
using Op = std::variant<Extrai, Campo, NovoArquivo>;

// Runs the operations on both readers and compares everything observable after each one.
void RunBoth(const std::string &name, const std::string &document, const std::vector<Op> &ops) {
  // Both readers live for the whole script; fresh ones for each operation would hide errors in the
  // remembered state.
  TLeitor leitor;
  ReferenceReader reference;
  leitor.SetArquivo(document);
  reference.arquivo = document;
  for (size_t k = 0; k < ops.size(); ++k) {
    const std::string where = name + ", operation " + std::to_string(k);
    if (auto *e = std::get_if<Extrai>(&ops[k])) {
      EXPECT_EQ(leitor.rExtrai(e->nivel, e->inicio, e->fim, e->item),
                reference.rExtrai(e->nivel, e->inicio, e->fim, e->item))
          << where;
    } else if (auto *c = std::get_if<Campo>(&ops[k])) {
      // tcEsp decodes entities and the reference's Conteudo does not, so the documents used here
      // must stay free of them.
      EXPECT_EQ(leitor.rCampo(TdfeTipoCampo::tcEsp, c->tag, c->parada).AsString(),
                reference.Conteudo(c->tag, c->parada))
          << where;
    } else {
      leitor.SetArquivo(std::get<NovoArquivo>(ops[k]).text);
      // This leaves the reference's level 0 alone; it takes the new text only at the next rExtrai.
      // As level 0 is compared below, the real reader has to show the old text until then too.
      reference.arquivo = std::get<NovoArquivo>(ops[k]).text;
    }
    // A fatal assertion leaves RunBoth at the first difference in state, since later operations
    // would only repeat it. The calling test carries on with its next case.
    ASSERT_EQ(leitor.Grupo(), reference.grupo) << where;
    for (int n = 0; n <= 10; ++n) ASSERT_EQ(leitor.Nivel(n), reference.nivel[n]) << where;
  }
}

// An empty fim makes the opening tag serve as the closing one. Asking for more items than exist is
// intended, as it exercises the skips that find nothing.
std::vector<Op> ItemLoop(int nivel, const std::string &tag, int last, const std::string &fim = "") {
  std::vector<Op> ops;
  for (int i = 1; i <= last; ++i) ops.push_back(Extrai{nivel, tag, fim, i});
  return ops;
}

// Worked example for the case without any closing tag: each skip drops 5 characters, so items 1 to
// 3 find nothing, but for item 4 the remaining text starts one character before the second det and
// the cut returns the bare opening tag. In the attribute case, nItem 3 asked for as item 1 gives
// nothing, because the text is first shortened to the first closing tag; asked for as item 3 it is
// found. Items 0 and -4 behave like item 1, since no skip takes place.
TEST(ReaderQuirks, SameResultsAsTheStraightforwardRule) {
  const std::string list =
      "<NFe><det nItem=\"1\"><prod><x>1</x></prod></det>\r\n<det nItem=\"2\"><prod><x>2</x>"
      "</prod></det><det nItem=\"3\"><prod><x>3</x></prod></det><total/></NFe>";
  struct Case {
    std::string name, document;
    std::vector<Op> ops;
  } const cases[] = {
      {"item loop past the end", list, ItemLoop(1, "det", 5)},
      {"item loop with an attribute opening tag",
       list,
       {Extrai{1, "det nItem=\"2\"", "det", 1}, Extrai{1, "det nItem=\"3\"", "det", 1},
        Extrai{1, "det nItem=\"3\"", "det", 3}}},
      {"items back and forth",
       list,
       {Extrai{1, "det", "", 3}, Extrai{1, "det", "", 1}, Extrai{1, "det", "", 2},
        Extrai{1, "det", "", 2}, Extrai{1, "det", "", 0}, Extrai{1, "det", "", -4},
        Extrai{1, "det", "", 20000}}},
      {"nested loops",
       list,
       {Extrai{1, "det", "", 1}, Extrai{2, "x", "", 1}, Extrai{2, "x", "", 2},
        Extrai{1, "det", "", 2}, Extrai{2, "prod", "", 1}, Extrai{3, "x", "", 1}, Campo{"X", ""},
        Extrai{1, "det", "", 3}, Extrai{2, "x", "", 1}}},
      {"missing closing tag", "<a><det><x>1</x><det><x>2</x></det></a>", ItemLoop(1, "det", 4)},
      {"no closing tag at all", "<a><det><x>1</x><det><x>2</x></a>", ItemLoop(1, "det", 4)},
      {"closing tag with a colon", "<ns:det>1</ns:det><ns:det>2</ns:det>", ItemLoop(1, "ns", 3)},
      {"TagFim differs from TagInicio", "<g><a>1</b><a>2</b></g>", ItemLoop(1, "a", 3, "b")},
      {"opening tag after its closing tag", "</det><det>1</det>", ItemLoop(1, "det", 3)},
      {"blanks around tags",
       "<a> <b>1</b> </a>",
       {Extrai{1, "  b ", " ", 1}, Extrai{1, "a", "  ", 1}}},
      {"stale level after a failed cut",
       "<A><B><C>1</C></B></A><Z><C>9</C></Z>",
       {Extrai{1, "B", "", 1}, Extrai{1, "Q", "", 1}, Extrai{2, "C", "", 1}, Extrai{1, "Z", "", 1},
        Extrai{2, "C", "", 1}, Extrai{1, "B", "", 2}, Extrai{2, "C", "", 1}}},
      {"stale level across documents",
       "<A><B><C>1</C></B></A>",
       {Extrai{1, "B", "", 1}, NovoArquivo{"<X/>"}, Extrai{1, "B", "", 1}, Extrai{2, "C", "", 1},
        Campo{"c", ""}}},
      {"interleaved lists at one level",
       "<r><a>1</a><b>1</b><a>2</a><b>2</b><c>1</c><d>1</d><e>1</e></r>",
       {Extrai{1, "a", "", 1}, Extrai{1, "b", "", 1}, Extrai{1, "c", "", 1}, Extrai{1, "d", "", 1},
        Extrai{1, "e", "", 1}, Extrai{1, "a", "", 2}, Extrai{1, "b", "", 2},
        Extrai{1, "a", "", 3}}},
      {"empty tag names", "<>x</><a></a>", ItemLoop(1, "", 3)},
      {"fields and stop tags",
       "<p><A>1</A><b>2</b><B>3</b><c></c></p>",
       {Extrai{1, "p", "", 1}, Campo{"a", ""}, Campo{"b", "a"}, Campo{"a", "b"}, Campo{"c", ""},
        Campo{"B", "zz"}, Campo{"", ""}}},
  };
  for (const auto &c : cases) RunBoth(c.name, c.document, c.ops);
}

// Tag soup from a few pieces, and random calls on it: the resumed skipping must never differ
// from the rule however the closing tags are missing, repeated or misnested.
TEST(ReaderQuirks, SameResultsOnRandomTagSoup) {
  const std::vector<std::string> pieces = {
      "<a>", "</a>", "<b>", "</b>", "<a x=1>", "</a:", "<a:", "x", " ", "<", "</A>", "<B>"};
  const std::vector<std::string> tags = {"a", "b", "A", "a x=1", " b"};
  // The fixed seed and the plain remainders make each run generate the same rounds, so a failure
  // can be repeated.
  std::mt19937 random(20240607);
  for (int round = 0; round < 300; ++round) {
    std::string document;
    // Zero is possible, so empty documents are tried as well.
    const int length = static_cast<int>(random() % 40);
    for (int k = 0; k < length; ++k) document += pieces[random() % pieces.size()];
    std::vector<Op> ops;
    int item = 1;
    for (int k = 0; k < 40; ++k) {
      const int nivel = 1 + static_cast<int>(random() % 3);
      const std::string &tag = tags[random() % tags.size()];
      switch (random() % 6) {
        case 0:
          ops.push_back(Campo{tag, random() % 2 ? "" : tags[random() % tags.size()]});
          break;
        case 1:
          // Sets the counter to a new value from 1 to 5, which may lie before the last item asked
          // for; the fall-through then cuts at that item. Together with item++ below this mixes
          // steady forward runs, where skipping can be resumed, with jumps that must not reuse the
          // wrong position.
          item = 1 + static_cast<int>(random() % 5);
          [[fallthrough]];
        default:
          // The counter runs on even when the tag or level changes, and about one cut in four
          // closes with b whatever its opening tag is.
          ops.push_back(Extrai{nivel, tag, random() % 4 ? "" : "b", item++});
          break;
      }
    }
    // The document becomes part of the name, so a failure message shows the text that caused it.
    RunBoth("round " + std::to_string(round) + " on " + document, document, ops);
  }
}

}  // namespace
}  // namespace lumidoc
