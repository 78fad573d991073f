// Bar-code module patterns, compared as strings of 1s and 0s with encodings computed here from
// the Code 128 symbol table, and QR Code structure checks (size, finder and timing patterns).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Barcode.h"
#include "ReportError.h"

namespace lumidoc::report {
namespace {

// Code 128 symbol values 0..106 as bar/space widths (ISO/IEC 15417, table 1): 103..105 are the
// start codes A, B, C and 106 the stop pattern with its final bar.
constexpr std::array<const char *, 107> kCode128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Expands the widths of one symbol into modules, starting with a bar and alternating. Value 0,
// "212222", becomes 11 0 11 00 11 00, or 11011001100. The stop pattern has a seventh width and so
// ends on a bar.
std::string Modules(int value) {
  std::string modules;
  bool bar = true;
  for (const char *width = kCode128Widths[size_t(value)]; *width; ++width, bar = !bar)
    modules.append(size_t(*width - '0'), bar ? '1' : '0');
  return modules;
}

// Start C, one symbol per digit pair, the modulo-103 check symbol, stop.
std::string ExpectedSubsetC(const std::string &digits) {
  constexpr int kStartC = 105, kStop = 106;
  std::string modules = Modules(kStartC);
  int sum = kStartC;
  // Takes two digits a step, so the text must have an even number of them.
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int value = (digits[i] - '0') * 10 + (digits[i + 1] - '0');
    // Pairs are weighted by position from 1, while the start code enters the sum once, unweighted.
    // For "99999999" the sum is 105 + 99 * (1 + 2 + 3 + 4) = 1095, and 1095 mod 103 gives the
    // check value 65.
    sum += value * int(i / 2 + 1);
    modules += Modules(value);
  }
  return modules + Modules(sum % 103) + Modules(kStop);
}

// The modules are stored row after row in one sequence, so a row starts at row * columns.
std::string Row(const ModuleMatrix &matrix, int row) {
  std::string text;
  for (int column = 0; column < matrix.columns; ++column)
    text += matrix.dark[size_t(row * matrix.columns + column)] ? '1' : '0';
  return text;
}

// Checks the table typed in above, since the expected values of the other Code 128 tests rest on
// it. A wrong digit would usually change the width of a pattern or make two alike.
TEST(Code128Table, EveryPatternIsElevenModulesWideAndUnique) {
  for (int value = 0; value < 106; ++value) {
    EXPECT_EQ(Modules(value).size(), 11u) << value;
    // Comparing with the smaller values is enough to cover each pair once.
    for (int other = 0; other < value; ++other) EXPECT_NE(Modules(value), Modules(other));
  }
  // The stop pattern is left out of the loop because it is 13 modules wide instead of 11.
  EXPECT_EQ(Modules(106), "1100011101011");
}

struct SubsetCCase {
  const char *name;
  const char *digits;
};

class Code128SubsetC : public testing::TestWithParam<SubsetCCase> {};

// The expected modules come from the table and the check sum of this file, not from the encoder
// under test. The two size checks are ASSERTs because Row then reads one entry for each column.
TEST_P(Code128SubsetC, MatchesTheIndependentEncoding) {
  const std::string digits = GetParam().digits;
  const ModuleMatrix matrix = EncodeCode128(QString::fromStdString(digits));
  ASSERT_EQ(matrix.rows, 1);
  ASSERT_EQ(matrix.dark.size(), size_t(matrix.columns));
  const std::string expected = ExpectedSubsetC(digits);
  EXPECT_EQ(matrix.columns, int(expected.size()));
  EXPECT_EQ(Row(matrix, 0), expected);
}

// Each text has an even number of digits, as ExpectedSubsetC needs. "00" is the smallest: its pair
// adds nothing to the sum, so the check value is 105 mod 103 = 2.
INSTANTIATE_TEST_SUITE_P(
    Digits, Code128SubsetC,
    testing::Values(SubsetCCase{"TwoDigits", "00"}, SubsetCCase{"FourDigits", "1234"},
                    SubsetCCase{"Zeros", "000000"}, SubsetCCase{"Nines", "99999999"},
                    SubsetCCase{"AccessKey", "35240112345678000190550010000001231000001238"},
                    SubsetCCase{"AccessKeyOfCte", "43170612345678000123570010000000011000000011"}),
    [](const testing::TestParamInfo<SubsetCCase> &p) { return std::string(p.param.name); });

TEST(Code128, FourDigitsHaveTheKnownPattern) {
  // Start C (105), 12, 34, check (105 + 12 + 2 * 34) mod 103 = 82, stop: written out by hand.
  const std::string expected =
      std::string("11010011100") + "10110011100" + "10001011000" + "10010011110" + "1100011101011";
  // Written as literal modules, this holds even if the width table and the encoder shared a
  // mistake.
  EXPECT_EQ(Row(EncodeCode128(QStringLiteral("1234")), 0), expected);
}

TEST(Code128, AccessKeyIs277ModulesWide) {
  const ModuleMatrix key =
      EncodeCode128(QStringLiteral("35240112345678000190550010000001231000001238"));
  // A key of 44 digits is 22 symbols, to which start, check and stop add three. The stop is two
  // modules wider than the others, giving 11 * 25 + 2 = 277.
  EXPECT_EQ(key.columns, 11 * (22 + 3) + 2);
}

struct TextCase {
  const char *name;
  QString text;
};

class Code128Text : public testing::TestWithParam<TextCase> {};

// For these texts the choice of subsets is left to the encoder, so only the frame is checked: a
// valid start, whole symbols and the stop.
TEST_P(Code128Text, IsAWellFormedSymbol) {
  const ModuleMatrix matrix = EncodeCode128(GetParam().text);
  const std::string row = Row(matrix, 0);
  // The shortest frame is start 11, check 11 and stop 13, together 35 modules. It also keeps the
  // substr calls below within the string.
  ASSERT_GE(row.size(), 35u);
  // Taking off the two extra modules of the stop leaves a whole number of 11-module symbols.
  EXPECT_EQ((row.size() - 2) % 11, 0u);
  const std::string start = row.substr(0, 11);
  EXPECT_TRUE(start == Modules(103) || start == Modules(104) || start == Modules(105)) << start;
  EXPECT_EQ(row.substr(row.size() - 13), Modules(106));
}

// The texts are ones that digit pairs alone cannot encode: an odd count of digits, letters, a mix
// of both, and accented letters that lie outside ASCII but inside Latin-1.
INSTANTIATE_TEST_SUITE_P(Texts, Code128Text,
                         testing::Values(TextCase{"OddDigits", QStringLiteral("12345")},
                                         TextCase{"Letters", QStringLiteral("NFe")},
                                         TextCase{"Mixed", QStringLiteral("ABC-1234567890")},
                                         TextCase{"Latin1Accent", QStringLiteral("Ação")}),
                         [](const testing::TestParamInfo<TextCase> &p) {
                           return std::string(p.param.name);
                         });

// An empty text gives no symbol at all, rather than one with just start, check and stop. A caller
// can test columns for 0.
TEST(Code128, EmptyTextGivesAnEmptyMatrix) {
  const ModuleMatrix matrix = EncodeCode128(QString());
  EXPECT_EQ(matrix.columns, 0);
  EXPECT_TRUE(matrix.dark.empty());
}

// The euro sign is not in Latin-1, unlike the "ç" in the same text. The message must quote the
// text as it was given.
TEST(Code128, TextOutsideLatin1IsAnError) {
  try {
    EncodeCode128(QStringLiteral("Preço €"));
    FAIL() << "no error";
  } catch (const ReportError &error) {
    EXPECT_EQ(std::string(error.what()),
              "Não foi possível gerar o código de barras Code 128 de \"Preço €\": o texto tem "
              "caracteres que o Code 128 não representa.");
  }
}

TEST(Code128, TooLongTextIsAnError) {
  // The letter itself can be encoded, so it is the length that raises the error.
  EXPECT_THROW(EncodeCode128(QString(400, QLatin1Char('A'))), ReportError);
}

// QR Code

int Version(const ModuleMatrix &matrix) { return (matrix.columns - 17) / 4; }

// A number of bytes and the expected side in modules, which is 17 + 4 * version: 21 for version 1,
// 57 for version 10.
struct QrSizeCase {
  const char *name;
  int bytes;
  int size;
};

class QrCodeSize : public testing::TestWithParam<QrSizeCase> {};

// Byte-mode capacity at level M: version 1 holds 14 bytes, 2: 26, 3: 42, 6: 106, 10: 213.
TEST_P(QrCodeSize, IsTheSmallestVersionThatHoldsTheBytes) {
  // A lower-case letter is outside the alphanumeric set of QR Code, so the data has to go in byte
  // mode, to which the capacities above apply.
  const ModuleMatrix matrix = EncodeQrCode(QByteArray(GetParam().bytes, 'a'));
  EXPECT_EQ(matrix.columns, GetParam().size);
  EXPECT_EQ(matrix.rows, matrix.columns);
  EXPECT_EQ(matrix.dark.size(), size_t(matrix.columns * matrix.rows));
}

// Most sizes sit on either side of a capacity limit: 14 bytes still fit version 1 and 15 need
// version 2, and likewise 26 and 27, 213 and 214.
INSTANTIATE_TEST_SUITE_P(
    Bytes, QrCodeSize,
    testing::Values(QrSizeCase{"One", 1, 21}, QrSizeCase{"Fourteen", 14, 21},
                    QrSizeCase{"Fifteen", 15, 25}, QrSizeCase{"TwentySix", 26, 25},
                    QrSizeCase{"TwentySeven", 27, 29}, QrSizeCase{"Hundred", 100, 41},
                    QrSizeCase{"TwoHundredThirteen", 213, 57},
                    QrSizeCase{"TwoHundredFourteen", 214, 61}),
    [](const testing::TestParamInfo<QrSizeCase> &p) { return std::string(p.param.name); });

// Takes the column before the row, although the storage goes row by row.
bool Dark(const ModuleMatrix &matrix, int column, int row) {
  return matrix.dark[size_t(row * matrix.columns + column)];
}

// Draws a rectangle of the symbol as text with a slash after each row, so that a failed comparison
// shows the shape.
std::string Block(const ModuleMatrix &matrix, int left, int top, int width, int height) {
  std::string text;
  for (int row = top; row < top + height; ++row) {
    for (int column = left; column < left + width; ++column)
      text += Dark(matrix, column, row) ? '1' : '0';
    text += '/';
  }
  return text;
}

TEST(QrCode, HasFinderPatternsSeparatorsAndTimingPatterns) {
  const QByteArray url =
      "https://www.fazenda.sp.gov.br/nfce/"
      "qrcode?p=35240112345678000190650010000001231000001238|2|1|1|"
      "0123456789ABCDEF0123456789ABCDEF01234567";
  // The address is 135 bytes long, more than the 106 that version 6 holds, so the symbol has to be
  // version 7 or larger, as the last check expects.
  const ModuleMatrix matrix = EncodeQrCode(url);
  const int size = matrix.columns;
  // Stops here if the matrix is empty or too small, since the coordinates below are worked out
  // from the size and would fall outside it.
  ASSERT_GE(size, 21);
  const std::string finder = "1111111/1000001/1011101/1011101/1011101/1000001/1111111/";
  // Finders stand in three corners only; the bottom right one has none, which is how a reader
  // finds the orientation.
  EXPECT_EQ(Block(matrix, 0, 0, 7, 7), finder);
  EXPECT_EQ(Block(matrix, size - 7, 0, 7, 7), finder);
  EXPECT_EQ(Block(matrix, 0, size - 7, 7, 7), finder);
  for (int i = 0; i < 8; ++i) {  // light separators beside the finders
    EXPECT_FALSE(Dark(matrix, 7, i));
    EXPECT_FALSE(Dark(matrix, i, 7));
    EXPECT_FALSE(Dark(matrix, size - 8, i));
    EXPECT_FALSE(Dark(matrix, 7, size - 1 - i));
  }
  // The run goes from 8 to size - 9, between the finders and their separators, along row 6 and
  // column 6.
  for (int i = 8; i < size - 8; ++i) {  // timing patterns alternate, dark on even positions
    EXPECT_EQ(Dark(matrix, i, 6), i % 2 == 0) << i;
    EXPECT_EQ(Dark(matrix, 6, i), i % 2 == 0) << i;
  }
  EXPECT_TRUE(Dark(matrix, 8, size - 8));  // the dark module
  EXPECT_GE(Version(matrix), 7);           // versions 7 and up carry version information
}

TEST(QrCode, EncodesBytesAsGivenIncludingNulAndHighBytes) {
  // The length is given because the text has a zero byte inside, at which the constructor would
  // otherwise stop.
  const QByteArray bytes("a\0b\xff\xc3\xa7", 6);
  const ModuleMatrix matrix = EncodeQrCode(bytes);
  EXPECT_EQ(matrix.columns, 21);
  // The two inputs differ only in their last byte, behind the zero byte. Data cut at that zero
  // would give two equal symbols.
  EXPECT_NE(EncodeQrCode(bytes).dark, EncodeQrCode(QByteArray("a\0b\xff\xc3\xa8", 6)).dark);
}

TEST(QrCode, EmptyDataGivesAnEmptyMatrix) { EXPECT_EQ(EncodeQrCode(QByteArray()).columns, 0); }

TEST(QrCode, DataBeyondVersion40IsAnError) {
  // Version 40 at level M holds 2331 bytes.
  EXPECT_EQ(EncodeQrCode(QByteArray(2331, 'x')).columns, 177);
  // One byte more than the largest symbol holds. The message must state the size that was asked
  // for, 2332.
  try {
    EncodeQrCode(QByteArray(2332, 'x'));
    FAIL() << "no error";
  } catch (const ReportError &error) {
    EXPECT_EQ(
        std::string(error.what()),
        "Não foi possível gerar o QR Code (2332 bytes): os dados excedem a capacidade do símbolo.");
  }
}

}  // namespace
}  // namespace lumidoc::report
