/*
 * Checks how values turn into text and how template expressions are compiled and evaluated. The
 * first half runs number, date and parsing functions over tables of cases. In the second half,
 * compilation asks a NameResolver to turn names into indexes, and evaluation reads the current
 * values through an EvalContext that points at the resolver's slots and the fixture's variables.
 * The data set, resolver and variables must therefore outlive the evaluation, and variable indexes
 * must agree between resolver and fixture.
 */
#include <gtest/gtest.h>

#include "Expression.h"
#include "Format.h"

using namespace lumidoc::report;

namespace {

// ---- formats ----

struct NumberCase {
  double value;
  const char *pattern;
  const char *expected;
};

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, WritesTheBrazilianStyle) {
  EXPECT_EQ(FormatNumber(GetParam().value, QString::fromUtf8(GetParam().pattern)).toStdString(),
            GetParam().expected);
}

// Rounding goes by the decimal digits, half away from zero: 2.675 gives 2,68 although its binary
// value lies just below. A result that rounds to zero loses its minus sign, as -0.001 does. A #
// prints a digit only when needed, so 0.25 under "#.##" has no leading zero and 12.3 under
// "0.0###" no trailing ones. The minus goes before literal text, and a pattern without digit
// places comes out as it stands.
INSTANTIATE_TEST_SUITE_P(
    Format, NumberFormat,
    ::testing::Values(NumberCase{1234567.891, "#,##0.00", "1.234.567,89"},
                      NumberCase{1234567.891, "###,###,##0.00", "1.234.567,89"},
                      NumberCase{0, "#,##0.00", "0,00"}, NumberCase{0.5, "#,##0", "1"},
                      NumberCase{2.675, "0.00", "2,68"},  // 2.67499999... in binary
                      NumberCase{1.005, "0.00", "1,01"},
                      NumberCase{-1234.5, "#,##0.00", "-1.234,50"},
                      NumberCase{-0.001, "0.00", "0,00"}, NumberCase{12.3, "0.0###", "12,3"},
                      NumberCase{12.34567, "0.0###", "12,3457"}, NumberCase{7, "000", "007"},
                      NumberCase{999.999, "#,##0.00", "1.000,00"}, NumberCase{0.25, "#.##", ",25"},
                      NumberCase{10, "R$ #,##0.00", "R$ 10,00"}, NumberCase{45, "0'%'", "45%"},
                      NumberCase{1e15, "#,##0", "1.000.000.000.000.000"},
                      NumberCase{-2.675, "R$ #,##0.00", "-R$ 2,68"},
                      NumberCase{123, "texto", "texto"}));

struct DateCase {
  const char *pattern;
  const char *expected;
};

class DateFormat : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormat, WritesDayMonthYear) {
  // Day, month, hour, minute and second all have one digit and different values, so missing
  // padding or swapped parts show up in the result.
  QDateTime value(QDate(2026, 3, 5), QTime(7, 8, 9, 45));
  EXPECT_EQ(FormatDateTime(value, QString::fromUtf8(GetParam().pattern)).toUtf8().toStdString(),
            GetParam().expected);
}

// In "dd/mm/yyyy hh:nn:ss" mm is the month and nn the minutes, but in "hh:mm" the same mm follows
// the hours and gives 08. Quoted text is copied, which keeps the d of 'de' from being read as a
// day. Names are Portuguese: 5 March 2026 is a Thursday, hence "qui".
INSTANTIATE_TEST_SUITE_P(
    Format, DateFormat,
    ::testing::Values(DateCase{"dd/mm/yyyy", "05/03/2026"}, DateCase{"d/m/yy", "5/3/26"},
                      DateCase{"dd/mm/yyyy hh:nn:ss", "05/03/2026 07:08:09"},
                      DateCase{"hh:mm", "07:08"},  // mm after hours: minutes
                      DateCase{"h:n:s.zzz", "7:8:9.045"},
                      DateCase{"dd 'de' mmmm 'de' yyyy", "05 de março de 2026"},
                      DateCase{"ddd, dd mmm", "qui, 05 mar"}));

struct ParseCase {
  const char *text;
  // An empty optional means the text was refused, which keeps it apart from a valid zero such as
  // "0,00".
  std::optional<double> expected;
};

class NumberParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumberParse, IsStrict) {
  EXPECT_EQ(ParseNumber(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// With a comma present, dots must separate groups of three, so "1.234,56" is read and "1.23,4" is
// not. A single dot without a comma is a decimal point, as in "-3.5". Blanks around the number are
// allowed, but an exponent, a comma with no digits after it and digits outside ASCII are refused.
INSTANTIATE_TEST_SUITE_P(
    Format, NumberParse,
    ::testing::Values(ParseCase{"12", 12.0}, ParseCase{" -3.5 ", -3.5},
                      ParseCase{"1.234,56", 1234.56}, ParseCase{"0,00", 0.0}, ParseCase{"+7", 7.0},
                      ParseCase{".5", 0.5}, ParseCase{"12abc", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"1.23,4", std::nullopt},
                      ParseCase{"1,", std::nullopt}, ParseCase{"1.2.3", std::nullopt},
                      ParseCase{"1e5", std::nullopt}, ParseCase{"--1", std::nullopt},
                      ParseCase{"١٢", std::nullopt}));

TEST(Format, ValuesWithoutPattern) {
  EXPECT_EQ(DisplayText(Value()), "");
  EXPECT_EQ(DisplayText(Value(qint32(-12))), "-12");
  EXPECT_EQ(DisplayText(Value(1234.5)), "1234,5");
  // The sum is 0.30000000000000004 as a double; the display text drops that binary noise.
  EXPECT_EQ(DisplayText(Value(0.1 + 0.2)), "0,3");
  // A time of exactly midnight is left out, so a plain date prints without 00:00:00.
  EXPECT_EQ(DisplayText(Value(QDateTime(QDate(2026, 1, 2), QTime(0, 0)))), "02/01/2026");
  EXPECT_EQ(DisplayText(Value(QDateTime(QDate(2026, 1, 2), QTime(13, 0, 5)))),
            "02/01/2026 13:00:05");
  // Under a pattern, text is first read as a number or an ISO date and then formatted; text that
  // cannot be read, such as "abc", passes through unchanged.
  EXPECT_EQ(FormatValue(Value(QStringLiteral("1234,5")), QStringLiteral("#,##0.00")), "1.234,50");
  EXPECT_EQ(FormatValue(Value(QStringLiteral("abc")), QStringLiteral("#,##0.00")), "abc");
  EXPECT_EQ(FormatValue(Value(QStringLiteral("2026-01-02T10:00:00")), QStringLiteral("dd/mm/yyyy")),
            "02/01/2026");
}

// ---- expressions ----

class TestResolver : public NameResolver {
 public:
  // Keeps plain pointers and owns nothing, so the data sets must live longer than the resolver.
  explicit TestResolver(std::vector<DataSet *> sets) : sets_(std::move(sets)) {}
  // Finds the set by name ignoring case, appends a slot and returns its position, which the
  // compiled expression uses later as an index. Two references in one expression get 0 and 1; a
  // field named twice gets two slots. An unknown set or field throws with the offset it was given.
  int ResolveField(const QString &dataSet, const QString &field, int offset) override {
    for (DataSet *ds : sets_) {
      if (ds->userName().compare(dataSet, Qt::CaseInsensitive) != 0) continue;
      int index = ds->FieldIndex(field);
      if (index < 0) throw ExpressionError(QStringLiteral("campo"), offset);
      slots_.push_back({ds, index});
      return static_cast<int>(slots_.size()) - 1;
    }
    throw ExpressionError(QStringLiteral("conjunto"), offset);
  }
  // Index 0 must match the position of the value in the fixture's variables vector.
  int ResolveVariable(const QString &name, int offset) override {
    if (name.compare(QLatin1String("PossuiNFe"), Qt::CaseInsensitive) == 0) return 0;
    throw ExpressionError(QStringLiteral("variável"), offset);
  }
  // Public because the evaluation context takes its address.
  std::vector<FieldSlot> slots_;

 private:
  std::vector<DataSet *> sets_;
};

// One posted row and one variable shared by the expression tests. The resolver is declared after
// ds because it takes its address, and the object must stay where it was built for that address to
// hold. The fields can still be added in the constructor body, as names are resolved only at
// compile time.
struct ExpressionFixture {
  DataSet ds{QStringLiteral("Calculo")};
  std::vector<Value> variables{Value(QStringLiteral("S"))};
  TestResolver resolver{{&ds}};
  ExpressionFixture() {
    ds.AddField(QStringLiteral("VTotTrib"), FieldType::Float);
    ds.AddField(QStringLiteral("Texto"), FieldType::Text, 50);
    // Left unset on purpose of the null cases: its value stays null in the posted row.
    ds.AddField(QStringLiteral("Vazio"), FieldType::Text, 50);
    ds.AddField(QStringLiteral("Qtd"), FieldType::Integer);
    ds.AddField(QStringLiteral("Valor"), FieldType::Text, 18);
    ds.Append();
    ds.SetValue(QStringLiteral("VTotTrib"), 12.5);
    // Two blanks on each side make the length 7, which the len case expects, and give trim
    // something to remove.
    ds.SetValue(QStringLiteral("Texto"), QStringLiteral("  Olá  "));
    ds.SetValue(QStringLiteral("Qtd"), qint32(3));
    // A number held as text with a decimal comma, for comparisons and patterns that must read it
    // as zero.
    ds.SetValue(QStringLiteral("Valor"), QStringLiteral("0,00"));
    ds.Post();
  }
  // Hands out pointers, not copies, so the slots added by a compilation are visible to evaluation.
  // Page, total and line have different values so that a mix-up changes the text.
  EvalContext Context() {
    EvalContext ctx;
    ctx.fields = &resolver.slots_;
    ctx.variables = &variables;
    ctx.page = 2;
    ctx.totalPages = 5;
    ctx.line = 7;
    return ctx;
  }
};

struct TextCase {
  const char *name;
  const char *text;
  const char *expected;
};

class TextExpressions : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextExpressions, Evaluate) {
  ExpressionFixture f;
  TextExpression e = TextExpression::Compile(QString::fromUtf8(GetParam().text), f.resolver);
  EXPECT_EQ(e.Evaluate(f.Context()).toUtf8().toStdString(), GetParam().expected);
}

// In the lines case \r\n and \n\r count as one break each: six breaks give 7 lines, the last two
// empty. The percentage is 12.5 * 100 / 30 = 41.666..., printed as 41,67. A null divisor yields an
// empty text instead of an error, "[[" writes one bracket, and a ] inside a quoted string does not
// end the expression.
INSTANTIATE_TEST_SUITE_P(
    Expression, TextExpressions,
    ::testing::Values(
        TextCase{"literal", "sem expressão", "sem expressão"},
        TextCase{"quoted_field", "Total: [Calculo.\"VTotTrib\" | #,##0.00] R$", "Total: 12,50 R$"},
        TextCase{"bare_field", "[calculo.vtottrib]", "12,5"},
        TextCase{"null_field", "<[Calculo.Vazio]>", "<>"},
        TextCase{"escaped_bracket", "[[nota] [Calculo.Qtd]", "[nota] 3"},
        TextCase{"page_numbers", "Folha [Page]/[TotalPages] linha [Line]", "Folha 2/5 linha 7"},
        TextCase{"hash_names", "[Page#] de [TotalPages#]", "2 de 5"},
        TextCase{"variable", "[PossuiNFe]", "S"},
        TextCase{"sum", "[Calculo.Qtd + Calculo.VTotTrib | 0.0]", "15,5"},
        TextCase{"concat", "[trim(Calculo.Texto) + '!']", "Olá!"},
        TextCase{"upper", "[upper(trim(Calculo.Texto))]", "OLÁ"},
        TextCase{"len", "[len(Calculo.Texto)]", "7"},
        TextCase{"lines", "[lines('a\r\nb\nc\n\rd\re\n\n')]", "7"},
        TextCase{"lines_of_one_line", "[lines(Calculo.Texto)]", "1"},
        TextCase{"lines_of_null", "[lines(Calculo.Vazio)]", "0"},
        TextCase{"iif", "[iif(Calculo.Qtd > 2, 'muitos', 'poucos')]", "muitos"},
        TextCase{"bracket_in_string", "[iif(1 = 1, ']', 'x')]", "]"},
        TextCase{"pattern_on_text_number", "[Calculo.Valor | #,##0.000]", "0,000"},
        TextCase{"negative", "[-Calculo.Qtd]", "-3"},
        TextCase{"precedence", "[1 + Calculo.Qtd * 2 - 4 / 2]", "5"},
        TextCase{"percentage", "[Calculo.VTotTrib * 100 / (Calculo.Qtd * 10) | 0.00]", "41,67"},
        TextCase{"division_by_zero", "<[Calculo.Qtd / Calculo.Vazio]>", "<>"},
        TextCase{"lower", "[lower(trim(Calculo.Texto))]", "olá"},
        TextCase{"subtraction", "[Calculo.Qtd - 5]", "-2"},
        TextCase{"apostrophe_in_text", "['it''s']", "it's"},
        TextCase{"boolean_literals", "[iif(false, 'a', 'b')][iif(true, 'c', 'd')]", "bc"},
        TextCase{"line_hash", "[Line#]", "7"}),
    [](const auto &param) { return std::string(param.param.name); });

struct ConditionCase {
  const char *condition;
  bool expected;
};

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, Evaluate) {
  ExpressionFixture f;
  Expression e = Expression::Compile(QString::fromUtf8(GetParam().condition), f.resolver);
  EXPECT_EQ(e.IsTrue(f.Context()), GetParam().expected) << GetParam().condition;
}

// Null equals both '' and 0 and is false on its own, while non-empty text is true. Text comparison
// respects case, so PossuiNFe != 's' holds for "S". The word not covers the whole comparison after
// it: not Calculo.Qtd = 4 means not (3 = 4), which is true.
INSTANTIATE_TEST_SUITE_P(
    Expression, Conditions,
    ::testing::Values(
        ConditionCase{"Calculo.VTotTrib > 0", true},
        ConditionCase{"Calculo.VTotTrib > 12.5", false},
        ConditionCase{"Calculo.VTotTrib >= 12.5", true}, ConditionCase{"Calculo.Valor > 0", false},
        ConditionCase{"Calculo.Valor = 0", true},  // "0,00" read as a number
        ConditionCase{"empty(Calculo.Vazio)", true},
        ConditionCase{"not empty(Calculo.Vazio)", false},
        ConditionCase{"empty(Calculo.Texto)", false}, ConditionCase{"Calculo.Vazio = ''", true},
        ConditionCase{"Calculo.Vazio = 0", true}, ConditionCase{"PossuiNFe = 'S'", true},
        ConditionCase{"PossuiNFe <> 'S'", false}, ConditionCase{"PossuiNFe != 's'", true},
        ConditionCase{"Calculo.Qtd = 3 and Calculo.VTotTrib < 20", true},
        ConditionCase{"Calculo.Qtd = 4 or not (Calculo.VTotTrib < 20)", false},
        ConditionCase{"not Calculo.Qtd = 4 and true", true},
        ConditionCase{"Calculo.Qtd = 4 or Calculo.Qtd = 3 and false", false},  // and binds tighter
        ConditionCase{"'abc' < 'abd'", true}, ConditionCase{"Page = 2 and TotalPages = 5", true},
        ConditionCase{"Calculo.Vazio", false}, ConditionCase{"Calculo.Texto", true},
        // Each comparison at its boundary, so that a swapped operator changes a result.
        ConditionCase{"Calculo.VTotTrib <= 12.5", true},
        ConditionCase{"Calculo.VTotTrib <= 12.49", false},
        ConditionCase{"Calculo.VTotTrib < 12.5", false},
        ConditionCase{"Calculo.VTotTrib >= 12.51", false}, ConditionCase{"Calculo.Qtd == 3", true},
        ConditionCase{"Calculo.Qtd == 4", false}, ConditionCase{"Calculo.Qtd <> 3", false},
        ConditionCase{"Calculo.Qtd != 4", true}, ConditionCase{"'abd' <= 'abd'", true},
        ConditionCase{"'abe' <= 'abd'", false}, ConditionCase{"false or Calculo.Qtd = 3", true},
        ConditionCase{"true and false", false}, ConditionCase{"Line = 7", true}));

TEST(Expression, TheObjectPatternAppliesWhereAnExpressionHasNone) {
  ExpressionFixture f;
  TextExpression e = TextExpression::Compile(
      QStringLiteral("[Calculo.VTotTrib] e [Calculo.Qtd | 0.0] e [Calculo.Texto]"), f.resolver);
  // The pattern passed here is only a fallback: 12.5 takes it and gives 12,50, while 3 keeps its
  // own 0.0. Text that is not a number keeps its blanks.
  EXPECT_EQ(e.Evaluate(f.Context(), QStringLiteral("#,##0.00")), "12,50 e 3,0 e   Olá  ");
}

// Offsets are zero-based positions in the source text. "Calculo.Qtd" takes 0 to 10, so the % after
// the blank is at 12; an incomplete expression reports the text's length, such as 13 for
// "Calculo.Qtd *". The messages "conjunto" and "variável" come from TestResolver and show that its
// exceptions pass through compilation.
TEST(Expression, SyntaxErrorsCarryTheirOffset) {
  ExpressionFixture f;
  struct Case {
    const char *text;
    int offset;
    const char *message;
  } cases[] = {
      {"Calculo.Qtd %", 12, "caractere inesperado '%'"},
      {"Calculo.Qtd *", 13, "expressão incompleta"},
      {"(Calculo.Qtd", 12, "expressão incompleta"},
      {"Calculo.", 8, "falta o nome do campo"},
      {"Calculo.Qtd Calculo.Qtd", 12, "símbolo inesperado Calculo"},
      {"Outro.Campo", 0, "conjunto"},
      {"x = 1", 0, "variável"},
  };
  for (const Case &c : cases) {
    try {
      Expression::Compile(QString::fromUtf8(c.text), f.resolver);
      // Without this, a text that compiled by mistake would pass unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const ExpressionError &e) {
      EXPECT_EQ(e.offset(), c.offset) << c.text;
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

// Compilation must stop at a depth limit, since unbounded recursion would exhaust the stack and
// end the test process.
TEST(Expression, DeepNestingIsAnErrorNotACrash) {
  ExpressionFixture f;
  QString deep = QString(5000, u'(') + QStringLiteral("1") + QString(5000, u')');
  EXPECT_THROW(Expression::Compile(deep, f.resolver), ExpressionError);
  QString nots;
  for (int i = 0; i < 5000; ++i) nots += QStringLiteral("not ");
  EXPECT_THROW(Expression::Compile(nots + QStringLiteral("1"), f.resolver), ExpressionError);
  // This chain has no brackets, yet 5000 joined terms are refused as well, so the limit also
  // covers long runs of and.
  QString chain = QStringLiteral("1");
  for (int i = 0; i < 5000; ++i) chain += QStringLiteral(" and 1");
  EXPECT_THROW(Expression::Compile(chain, f.resolver), ExpressionError);
  // Ordinary long conditions stay well inside the limit.
  QString ors = QStringLiteral("Calculo.Qtd = 0");
  for (int i = 1; i < 100; ++i) ors += QStringLiteral(" or Calculo.Qtd = %1").arg(i);
  // The field holds 3, so the fourth of the 100 comparisons makes the whole chain true.
  EXPECT_TRUE(Expression::Compile(ors, f.resolver).IsTrue(f.Context()));
}

}  // namespace
