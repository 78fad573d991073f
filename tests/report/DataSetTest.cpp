/*
 * Exercises a typed in-memory table: fields are declared first, then rows are opened with Append,
 * filled with SetValue and closed with Post, and a cursor moves over them with First and Next.
 * Most tests start from the same seven-field schema, while the text-cutting cases build a
 * one-field table. SetValue converts what it receives to the declared type or throws ReportError,
 * so the expectations check both the stored Value and the refusals.
 */
#include <gtest/gtest.h>

#include "DataSet.h"
#include "ReportError.h"

using namespace lumidoc::report;

namespace {

// Order matters: the tests rely on the zero-based positions 0 and 1 and on the total of seven.
// XNome is limited to 5 characters, while Livre has no size and so no limit.
DataSet MakeTable() {
  DataSet ds(QStringLiteral("Emitente"));
  ds.AddField(QStringLiteral("XNome"), FieldType::Text, 5);
  ds.AddField(QStringLiteral("cUF"), FieldType::Integer);
  ds.AddField(QStringLiteral("VNF"), FieldType::Float);
  ds.AddField(QStringLiteral("dhRecbto"), FieldType::DateTime);
  ds.AddField(QStringLiteral("Logo"), FieldType::Blob);
  ds.AddField(QStringLiteral("Qr"), FieldType::Image);
  ds.AddField(QStringLiteral("Livre"), FieldType::Text);
  return ds;
}

TEST(DataSet, FieldLookupIgnoresCase) {
  DataSet ds = MakeTable();
  EXPECT_EQ(ds.FieldIndex(QStringLiteral("CUF")), 1);
  EXPECT_EQ(ds.FieldIndex(QStringLiteral("xnome")), 0);
  EXPECT_EQ(ds.FieldIndex(QStringLiteral("Nada")), -1);
  // A name that differs only in case from VNF counts as a duplicate, since lookup could not tell
  // the two apart.
  EXPECT_THROW(ds.AddField(QStringLiteral("VNf"), FieldType::Float), ReportError);
}

TEST(DataSet, UnfilledFieldsAreNullAndRowsPostInOrder) {
  DataSet ds = MakeTable();
  EXPECT_TRUE(ds.eof());
  // Reading with no row present gives null instead of throwing, unlike writing, which does throw.
  EXPECT_TRUE(IsNull(ds.ValueAt(0)));
  ds.Append();
  ds.SetValue(QStringLiteral("CUF"), qint32(35));
  ds.Post();
  ds.Append();
  ds.SetValue(QStringLiteral("cuf"), qint32(41));
  ds.Append();  // posts the pending row first
  ds.Post();
  // Three calls to Append give three rows, even though the last one was posted without a value.
  ASSERT_EQ(ds.rowCount(), 3);
  EXPECT_EQ(ds.currentRow(), 2);
  ds.First();
  EXPECT_EQ(ds.ValueOf(QStringLiteral("cUF")), Value(qint32(35)));
  EXPECT_TRUE(IsNull(ds.ValueOf(QStringLiteral("XNome"))));
  EXPECT_TRUE(ds.Next());
  EXPECT_EQ(ds.ValueOf(QStringLiteral("cUF")), Value(qint32(41)));
  EXPECT_TRUE(ds.Next());
  EXPECT_FALSE(ds.Next());
  // A failed Next leaves the cursor on the last row, not beyond it.
  EXPECT_EQ(ds.currentRow(), 2);
  ds.Clear();
  EXPECT_EQ(ds.rowCount(), 0);
  EXPECT_EQ(ds.fields().size(), 7u);
  EXPECT_THROW(ds.SetValue(QStringLiteral("cUF"), qint32(1)), ReportError);  // no row
}

struct CutCase {
  const char *name;
  const char *input;
  int size;
  const char *expected;
};

class TextCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TextCut, KeepsAtMostTheSizeInCharacters) {
  DataSet ds(QStringLiteral("T"));
  ds.AddField(QStringLiteral("Campo"), FieldType::Text, GetParam().size);
  ds.Append();
  ds.SetValue(QStringLiteral("Campo"), QString::fromUtf8(GetParam().input));
  ds.Post();
  EXPECT_EQ(std::get<QString>(ds.ValueOf(QStringLiteral("Campo"))).toUtf8().toStdString(),
            GetParam().expected);
}

// The limit counts code points, not bytes: in "SÃO JOÃO" the first 4 are "SÃO " and the trailing
// blank is kept. In the astral case the literal is split because b and c are hex digits and would
// otherwise extend the \x80 escape. Size 0 means no limit.
INSTANTIATE_TEST_SUITE_P(
    DataSet, TextCut,
    ::testing::Values(CutCase{"shorter", "abc", 5, "abc"}, CutCase{"exact", "abcde", 5, "abcde"},
                      CutCase{"longer", "abcdefgh", 5, "abcde"},
                      CutCase{"accents", "SÃO JOÃO", 4, "SÃO "},
                      // U+1F600 is two UTF-16 units and four UTF-8 bytes: one character.
                      CutCase{"astral",
                              "a\xF0\x9F\x98\x80"
                              "bc",
                              2, "a\xF0\x9F\x98\x80"},
                      CutCase{"astral_at_end", "ab\xF0\x9F\x98\x80", 2, "ab"},
                      CutCase{"no_limit", "abcdefgh", 0, "abcdefgh"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(DataSet, ValuesAreConvertedToTheFieldType) {
  DataSet ds = MakeTable();
  ds.Append();
  ds.SetValue(QStringLiteral("cUF"), QStringLiteral("35"));
  ds.SetValue(QStringLiteral("VNF"), QStringLiteral("1.234,56"));
  ds.SetValue(QStringLiteral("dhRecbto"), QStringLiteral("18/12/2026 10:20:30"));
  // The number becomes text with a decimal comma; "12,5" has 4 characters, so the limit of 5 does
  // not cut it.
  ds.SetValue(QStringLiteral("XNome"), 12.5);
  ds.SetValue(QStringLiteral("Logo"), QStringLiteral("inline"));
  ds.Post();
  EXPECT_EQ(ds.ValueOf(QStringLiteral("cUF")), Value(qint32(35)));
  EXPECT_EQ(ds.ValueOf(QStringLiteral("VNF")), Value(1234.56));
  EXPECT_EQ(std::get<QDateTime>(ds.ValueOf(QStringLiteral("dhRecbto"))),
            QDateTime(QDate(2026, 12, 18), QTime(10, 20, 30)));
  EXPECT_EQ(ds.ValueOf(QStringLiteral("XNome")), Value(QStringLiteral("12,5")));
  EXPECT_EQ(ds.ValueOf(QStringLiteral("Logo")), Value(QByteArray("inline")));

  ds.Append();
  EXPECT_THROW(ds.SetValue(QStringLiteral("cUF"), QStringLiteral("12abc")), ReportError);
  EXPECT_THROW(ds.SetValue(QStringLiteral("cUF"), QStringLiteral("1,5")), ReportError);
  // 3e10 is above 2147483647, the largest qint32, so it is refused rather than wrapped.
  EXPECT_THROW(ds.SetValue(QStringLiteral("cUF"), 3e10), ReportError);
  EXPECT_THROW(ds.SetValue(QStringLiteral("VNF"), QStringLiteral("1,2,3")), ReportError);
  EXPECT_THROW(ds.SetValue(QStringLiteral("dhRecbto"), QStringLiteral("31/02/2026")), ReportError);
  EXPECT_THROW(ds.SetValue(QStringLiteral("Qr"), QByteArray("not an image")), ReportError);
  EXPECT_THROW(ds.SetValue(QStringLiteral("Nada"), qint32(1)), ReportError);
  try {
    ds.SetValue(QStringLiteral("cUF"), QStringLiteral("x"));
  } catch (const ReportError &e) {
    EXPECT_STREQ(e.what(),
                 "Tabela \"Emitente\": valor \"x\" inválido para o campo \"cUF\" (inteiro)");
  }
}

TEST(DataSet, WritingWithoutAppendChangesTheCurrentRow) {
  DataSet ds = MakeTable();
  ds.Append();
  ds.Post();
  // Post has closed the row, but it is still the current one, so the write lands in it.
  ds.SetValue(QStringLiteral("Livre"), QStringLiteral("depois"));
  EXPECT_EQ(ds.ValueOf(QStringLiteral("Livre")), Value(QStringLiteral("depois")));
  // The name is new, so the refusal comes from the table already having a row.
  EXPECT_THROW(ds.AddField(QStringLiteral("Outro"), FieldType::Text), ReportError);
}

}  // namespace
