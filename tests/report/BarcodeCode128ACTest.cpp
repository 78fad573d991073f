// The hybrid Code 128 (subsets C and A) of access keys whose CNPJ carries letters: code words
// worked out by hand from the switching rules, the rule's own example, and every symbol read
// back by a bar-code reader (zbarimg).
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "Barcode.h"
#include "BarcodeCode128AC.h"
#include "ReportError.h"

namespace lumidoc::report {
namespace {

constexpr int A = 101, C = 99, kStartC = 105, kStop = 106;

// The check word over the listed words and the stop word behind them.
std::vector<int> Fechado(std::vector<int> words) {
  int sum = words[0];
  for (size_t i = 1; i < words.size(); ++i) sum += words[i] * int(i);
  words.push_back(sum % 103);
  words.push_back(kStop);
  return words;
}

struct HybridCase {
  const char *name;
  const char *text;
  std::vector<int> words;  // without the check and stop words
};

TEST(Code128AC, CodewordsFollowTheSwitchingRules) {
  const HybridCase cases[] = {
      {"letters and an odd run of 5 in A",
       "35260712ABC34501DE35550010000001231123456787",
       {kStartC, 35, 26, 7,  12, A,  33, 34, 35, 19, C,  45, 1,  A,  36,
        37,      C,  35, 55, 0,  10, 0,  0,  1,  23, 11, 23, 45, 67, 87}},
      {"whole root and order in letters",
       "352607ABCDEFGHIJKL35550010000001231123456780",
       {kStartC, 35, 26, 7,  A, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
        44,      C,  35, 55, 0, 10, 0,  0,  1,  23, 11, 23, 45, 67, 80}},
      {"odd run in C before a letter: CODE A before its last digit",
       "35260712345A78900135550010000001231123456787",
       {kStartC, 35, 26, 7,  12, 34, A, 21, 33, C,  78, 90, 1,
        35,      55, 0,  10, 0,  0,  1, 23, 11, 23, 45, 67, 87}},
      {"two digits between letters stay in A",
       "352607AB12CDEF000135550010000001231123456787",
       {kStartC, 35, 26, 7, A,  33, 34, 17, 18, 35, 36, 37, 38, C, 0,
        1,       35, 55, 0, 10, 0,  0,  1,  23, 11, 23, 45, 67, 87}},
      {"the rule's example", "5225AB83", {kStartC, 52, 25, A, 33, 34, 24, 19}},
  };
  for (const HybridCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodewordsCode128AC(c.text), Fechado(c.words));
  }
}

TEST(Code128AC, OnlyKeysWithLettersInTheirCNPJAreHybrid) {
  EXPECT_TRUE(ChaveCode128AC("35260712ABC34501DE35550010000001231123456787"));
  EXPECT_FALSE(ChaveCode128AC("35240112345678000190550010000001231000001238"));  // numeric
  EXPECT_FALSE(ChaveCode128AC("A5260712ABC34501DE35550010000001231123456787"));  // letter in cUF
  EXPECT_FALSE(ChaveCode128AC("35260712ABC34501DE3555001000000123112345678A"));  // and at the end
  EXPECT_FALSE(ChaveCode128AC("35260712ABC34501DE3555001000000123112345678"));   // 43
  // Numeric text keeps the pure subset C symbol of the library.
  const ModuleMatrix numeric =
      EncodeCode128(QStringLiteral("35240112345678000190550010000001231000001238"));
  EXPECT_EQ(numeric.columns, 277);
}

TEST(Code128AC, SymbolIsTheModulesOfItsCodewords) {
  const char *key = "35260712ABC34501DE35550010000001231123456787";
  const ModuleMatrix symbol = EncodeCode128(QString::fromLatin1(key));
  const ModuleMatrix direct = ModulosCode128(CodewordsCode128AC(key));
  EXPECT_EQ(symbol.dark, direct.dark);
  // 31 words of 11 modules and the 13 of the stop pattern: 374 with the quiet zones.
  EXPECT_EQ(symbol.columns, 31 * 11 + 13);
  // The table of the hybrid symbol draws a numeric key as the library does.
  const char *numeric = "35240112345678000190550010000001231000001238";
  EXPECT_EQ(ModulosCode128(CodewordsCode128AC(numeric)).dark,
            EncodeCode128(QString::fromLatin1(numeric)).dark);
  EXPECT_THROW(CodewordsCode128AC("ab"), ReportError);
}

// What zbarimg reads in the symbol drawn 3 pixels a module with a quiet zone of 20 modules.
QString Lido(const ModuleMatrix &matrix, const QTemporaryDir &dir) {
  constexpr int kPx = 3, kQuiet = 20, kHeight = 120;
  QImage image((matrix.columns + 2 * kQuiet) * kPx, kHeight, QImage::Format_Grayscale8);
  image.fill(255);
  for (int column = 0; column < matrix.columns; ++column) {
    if (!matrix.dark[size_t(column)]) continue;
    for (int y = 10; y < kHeight - 10; ++y)
      for (int x = 0; x < kPx; ++x) image.setPixel((kQuiet + column) * kPx + x, y, qRgb(0, 0, 0));
  }
  const QString path = dir.filePath(QStringLiteral("code.png"));
  image.save(path);
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), path});
  if (!zbar.waitForFinished(30000)) return {};
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

TEST(Code128AC, EverySymbolDecodesBackToItsText) {
  if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
    GTEST_SKIP() << "zbarimg is not installed (zbar-tools)";
  QTemporaryDir dir;
  const char *texts[] = {
      "35260712ABC34501DE35550010000001231123456787",
      "352607ABCDEFGHIJKL35550010000001231123456780",
      "35260712345A78900135550010000001231123456787",
      "352607AB12CDEF000135550010000001231123456787",
      "5225AB83",
  };
  for (const char *text : texts)
    EXPECT_EQ(Lido(ModulosCode128(CodewordsCode128AC(text)), dir), QString::fromLatin1(text));
  // The rule's own example goes back to C for two digits; its check word is 30.
  const std::vector<int> exemplo{kStartC, 52, 25, A, 33, 34, C, 83, 30, kStop};
  EXPECT_EQ(Fechado({kStartC, 52, 25, A, 33, 34, C, 83}), exemplo);
  EXPECT_EQ(Lido(ModulosCode128(exemplo), dir), QStringLiteral("5225AB83"));
}

}  // namespace
}  // namespace lumidoc::report
