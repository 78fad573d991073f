// Formatting and validation helpers of the reports: masks, numbers and dates in the Brazilian
// style, padding and list splitting.
#include <gtest/gtest.h>

#include <functional>

#include "LmdDFeUtil.h"
#include "LmdTypes.h"
#include "LmdUtil.h"
#include "LmdValidador.h"
#include "dfeAuxiliar.h"

namespace lumidoc {
namespace {

// Stores the call, not its result, so the helper runs inside the loop beside its expectation.
struct TextCase {
  const char *name;
  std::function<std::string()> call;
  const char *expected;
};

// Pins what the helpers do with short, long and empty input. A CEP of three or five digits is
// padded on the left to five and then gets the suffix 000 ("123" gives 00123-000), while seven
// digits are padded to eight (06900-000). Extra digits of a CPF, CEP or document number fall off
// the right end, but FormatarMascaraNumerica fills its mask from the right, so "123456" in **-**
// keeps 3456. Empty text gives zeros from FormatarCNPJ but "" from FormatarCNPJouCPF.
TEST(Formatting, EdgeCases) {
  // The two IntToStrZero functions cut opposite ends: for 123456 in four places dfeAuxiliar keeps
  // 3456 and LmdUtil keeps 1234, so one cannot replace the other. "0800 123 4567" has eleven
  // digits just like "11 98765-4321", so FormatarFone cannot choose the layout by length alone.
  // Padding counts characters, not bytes: "ação" takes six bytes in UTF-8 but four places, so
  // width 5 adds one dot.
  const TextCase cases[] = {
      {"OnlyNumber", [] { return OnlyNumber("12.345.678/0001-90"); }, "12345678000190"},
      {"OnlyNumber empty", [] { return OnlyNumber(""); }, ""},
      {"OnlyNumber non-ASCII digits", [] { return OnlyNumber("１2٣"); }, "2"},
      {"CNPJouCPF CNPJ", [] { return FormatarCNPJouCPF("12.345.678/0001-90"); },
       "12.345.678/0001-90"},
      {"CNPJouCPF CPF", [] { return FormatarCNPJouCPF("123.456.789-01"); }, "123.456.789-01"},
      {"CNPJouCPF empty", [] { return FormatarCNPJouCPF(""); }, ""},
      {"CNPJouCPF ISENTO", [] { return FormatarCNPJouCPF("ISENTO"); }, ""},
      {"CNPJouCPF 13 digits", [] { return FormatarCNPJouCPF("1234567890123"); }, "123.456.789-01"},
      {"CNPJ empty", [] { return FormatarCNPJ(""); }, "00.000.000/0000-00"},
      {"CPF empty", [] { return FormatarCPF(""); }, "000.000.000-00"},
      {"CPF short", [] { return FormatarCPF("191"); }, "000.000.001-91"},
      {"CEP five digits", [] { return FormatarCEP("69000"); }, "69000-000"},
      {"CEP seven digits", [] { return FormatarCEP("6900000"); }, "06900-000"},
      {"CEP three digits", [] { return FormatarCEP("123"); }, "00123-000"},
      {"CEP too long", [] { return FormatarCEP("123456789"); }, "12345-678"},
      {"CEP integer", [] { return FormatarCEP(1310100); }, "01310-100"},
      {"CEP integer zero", [] { return FormatarCEP(0); }, "00000-000"},
      {"Fone area code", [] { return FormatarFone("(11) 3333-4444"); }, "(11)3333-4444"},
      {"Fone toll-free", [] { return FormatarFone("0800 123 4567"); }, "0800-123-4567"},
      {"Fone eight digits", [] { return FormatarFone("33334444"); }, "3333-4444"},
      {"Fone seven digits", [] { return FormatarFone("1234567"); }, "0123-4567"},
      {"Fone zero", [] { return FormatarFone("0"); }, ""},
      {"Fone zeros", [] { return FormatarFone("000"); }, ""},
      {"Fone empty", [] { return FormatarFone(""); }, ""},
      {"Fone default area code", [] { return FormatarFone("33334444", "11"); }, "(11)3333-4444"},
      {"Fone mobile", [] { return FormatarFone("11 98765-4321"); }, "(11)98765-4321"},
      {"Fone nine digits", [] { return FormatarFone("987654321"); }, "98765-4321"},
      {"Fone country", [] { return FormatarFone("551133334444"); }, "+55(11)3333-4444"},
      {"Fone country mobile", [] { return FormatarFone("5511987654321"); }, "+55(11)98765-4321"},
      {"Mascara leftover dropped", [] { return FormatarMascaraNumerica("123456", "**-**"); },
       "34-56"},
      {"Mascara empty", [] { return FormatarMascaraNumerica("123", ""); }, ""},
      {"NumeroDocumento", [] { return FormatarNumeroDocumentoFiscal("1234"); }, "000.001.234"},
      {"NumeroDocumento long", [] { return FormatarNumeroDocumentoFiscal("1234567890"); },
       "123.456.789"},
      {"Chave 45 digits",
       [] { return FormatarChaveAcesso("123456789012345678901234567890123456789012345"); },
       "1234 5678 9012 3456 7890 1234 5678 9012 3456 7890 1234"},
      {"Chave one digit", [] { return FormatarChaveAcesso("7"); }, ""},
      {"Chave empty", [] { return FormatarChaveAcesso(""); }, ""},
      {"IntToStrZero dfeAuxiliar", [] { return dfeAuxiliar::IntToStrZero(123456, 4); }, "3456"},
      {"IntToStrZero dfeAuxiliar negative", [] { return dfeAuxiliar::IntToStrZero(-5, 4); },
       "00-5"},
      {"IntToStrZero LmdUtil", [] { return IntToStrZero(123456, 4); }, "1234"},
      {"IntToStrZero LmdUtil padded", [] { return IntToStrZero(42, 5); }, "00042"},
      {"Poem_Zeros trims", [] { return Poem_Zeros(" 12 ", 4); }, "0012"},
      {"PadLeft cut", [] { return PadLeft("12345", 3, '0'); }, "123"},
      {"PadRight cut", [] { return PadRight("12345", 3, '0'); }, "123"},
      {"PadLeft", [] { return PadLeft("7", 3, '0'); }, "007"},
      {"PadRight counts characters", [] { return PadRight("ação", 5, '.'); }, "ação."},
      {"PadLeft cuts whole characters", [] { return PadLeft("çççç", 2, ' '); }, "çç"},
      {"RemoveZerosEsquerda 0", [] { return RemoveZerosEsquerda("0"); }, "0"},
      {"RemoveZerosEsquerda 000", [] { return RemoveZerosEsquerda("000"); }, "0"},
      {"RemoveZerosEsquerda 0012", [] { return RemoveZerosEsquerda("0012"); }, "12"},
      {"RemoveZerosEsquerda empty", [] { return RemoveZerosEsquerda(""); }, ""},
      {"PathWithDelim", [] { return PathWithDelim(" /opt/lumidoc "); }, "/opt/lumidoc/"},
      {"PathWithDelim kept", [] { return PathWithDelim("/opt/"); }, "/opt/"},
      {"PathWithDelim blank", [] { return PathWithDelim("  "); }, ""},
      {"FloatMask 2 grouped", [] { return FloatMask(2, true); }, ",0.00"},
      {"FloatMask 4", [] { return FloatMask(4, false); }, "0.0000"},
      {"FloatMask 0", [] { return FloatMask(0, true); }, "0"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
}

// Patterns use a comma for grouping and a point for decimals, and the output swaps the two. Ties
// round away from zero on the decimal value as written: the double for 2.675 lies just below it,
// so rounding the binary value would give 2,67, but 2,68 is expected. A negative value that rounds
// to zero loses its sign, so -0.001 prints 0,00.
TEST(FormatFloatBr, Patterns) {
  struct Case {
    double value;
    const char *pattern, *expected;
  } const cases[] = {
      {1234.5, "", "1.234,50"},
      {0, "", "0,00"},
      {-1234567.891, "###,###,##0.00", "-1.234.567,89"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {1234567.8915, "###,##0.000", "1.234.567,892"},
      {0.125, "###,##0.00", "0,13"},
      {2.675, "0.00", "2,68"},
      {1.005, "0.00", "1,01"},
      {999.995, ",0.00", "1.000,00"},
      {-0.001, "0.00", "0,00"},
      {12.3456, "###,##0.0000", "12,3456"},
      {100, "0", "100"},
      {1e15, ",0.00", "1.000.000.000.000.000,00"},
      {5, "###,##0.00", "5,00"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatFloatBr(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

// The letters mm are minutes after hh, so "hh:mm" gives 14:07, but the month in "dd/mm/yyyy".
// Quoted text is copied as it stands, which keeps the h of "14h" from being read as an hour. The
// value 0 is a real date, not a blank.
TEST(FormatDateTimeBr, Patterns) {
  // Whole days plus a fraction for the time: 14:07:09 is 50829 of 86400 seconds, about 0.5883.
  const double moment = EncodeDate(2019, 3, 5) + EncodeTime(14, 7, 9);
  struct Case {
    double value;
    // Chooses FormatDateBr, whose empty pattern leaves out the time; FormatDateTimeBr prints it
    // even at midnight.
    bool dateOnly;
    const char *pattern, *expected;
  } const cases[] = {
      {moment, false, "", "05/03/2019 14:07:09"},
      {moment, true, "", "05/03/2019"},
      {0, true, "", "30/12/1899"},
      {0, false, "", "30/12/1899 00:00:00"},
      {moment, false, "dd/mm/yyyy hh:nn:ss", "05/03/2019 14:07:09"},
      {moment, false, "hh:mm", "14:07"},
      {moment, false, "d/m/yy", "5/3/19"},
      {moment, false, "yyyy-mm-dd 'às' hh\"h\"", "2019-03-05 às 14h"},
  };
  for (const auto &c : cases) {
    const std::string out =
        c.dateOnly ? FormatDateBr(c.value, c.pattern) : FormatDateTimeBr(c.value, c.pattern);
    EXPECT_EQ(out, c.expected) << c.pattern;
  }
}

// Point and comma both mean the decimal separator, so the grouped "1.234,56" is refused instead of
// guessed. Blanks around the number are accepted, blanks inside it are not, and trailing text such
// as "12abc" fails.
TEST(StringToFloat, ReadsPointOrCommaWithoutTheLocale) {
  struct Case {
    const char *text;
    double expected;
  } const cases[] = {{"100.50", 100.5}, {"100,50", 100.5}, {" -1.5 ", -1.5}, {"7", 7},
                     {",5", 0.5},       {"1e3", 1000},     {"+2", 2}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(StringToFloat(c.text), c.expected) << c.text;
  // "inf" and "nan" must fail too, although std::from_chars would accept both.
  for (const char *bad : {"1.234,56", "12abc", "", "abc", "inf", "nan", "1e", "-", "1 2"}) {
    EXPECT_THROW(StringToFloat(bad), EConvertError) << bad;
    EXPECT_DOUBLE_EQ(StringToFloatDef(bad, -1), -1) << bad;
  }
}

// Without a format the order is day, month, year. Format letters work in either case, so
// "MM/DD/YYYY" reads 03/05/2019 as 5 March. Missing seconds count as zero, and the year 19 becomes
// 2019. Empty text gives 0 and does not throw, unlike in StringToFloat.
TEST(StringToDateTime, ReadsDayMonthYearAndTime) {
  struct Case {
    const char *text, *format;
    double expected;
  } const cases[] = {
      {"05/03/2019", "", EncodeDate(2019, 3, 5)},
      {"05/03/2019 14:07:09", "", EncodeDate(2019, 3, 5) + EncodeTime(14, 7, 9)},
      {"05/03/2019 14:07", "dd/mm/yyyy hh:nn:ss", EncodeDate(2019, 3, 5) + EncodeTime(14, 7, 0)},
      {"2019/03/05", "yyyy/mm/dd", EncodeDate(2019, 3, 5)},
      {"03/05/2019", "MM/DD/YYYY", EncodeDate(2019, 3, 5)},
      {"5/3/19", "", EncodeDate(2019, 3, 5)},
      {"0", "", 0},
      {"", "", 0},
  };
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(StringToDateTime(c.text, c.format), c.expected) << c.text;
  for (const char *bad : {"30/02/2019", "2019-03-05", "aa/bb/cccc", "05/03/2019 25:00"}) {
    EXPECT_THROW(StringToDateTime(bad), EConvertError) << bad;
    EXPECT_DOUBLE_EQ(StringToDateTimeDef(bad, -1), -1) << bad;
  }
}

// Quotes shield a separator, and a doubled quote inside them stands for one quote character.
// Blanks stay part of the item. A separator at the end opens one more empty item, so "a;b;" has
// three and ";" has two, but empty text has none.
TEST(Split, HonoursQuotesAndEmptyItems) {
  struct Case {
    const char *text;
    std::vector<std::string> items;
  } const cases[] = {
      {R"(a;"b;c";;d)", {"a", "b;c", "", "d"}},
      {"a;b;", {"a", "b", ""}},
      {"", {}},
      {";", {"", ""}},
      {" a ; b", {" a ", " b"}},
      {R"("x""y";z)", {"x\"y", "z"}},
  };
  for (const auto &c : cases) EXPECT_EQ(Split(';', c.text), c.items) << c.text;
  // Starting with one item shows that the call appends: it returns the number added, 2, while the
  // list ends with three.
  std::vector<std::string> list = {"kept"};
  EXPECT_EQ(AddDelimitedTextToList("", ';', list, '"'), 0);
  EXPECT_EQ(AddDelimitedTextToList("1|2", '|', list, '"'), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "1", "2"}));
}

TEST(Formatting, ChaveAcessoIgnoresSeparators) {
  const std::string key = "35190312345678000190550010000012341000012345";
  const std::string expected = "3519 0312 3456 7800 0190 5500 1000 0012 3410 0001 2345";
  EXPECT_EQ(FormatarChaveAcesso(key), expected);
  std::string spaced;
  // Puts a blank after even positions and a dot after odd ones, so the text begins "3 5.1 9." and
  // ends in a dot.
  for (size_t i = 0; i < key.size(); ++i) spaced += std::string(1, key[i]) + (i % 2 ? "." : " ");
  EXPECT_EQ(FormatarChaveAcesso(spaced), expected);
}

}  // namespace
}  // namespace lumidoc
