// The Markdown of the field reference: every field with its type, size and meaning, cells that
// cannot break the table, and a meaning table that refuses a field described twice.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FieldReference.h"

namespace lumidoc::report {
namespace {

// Covers the seven field types, an unlimited text, a name containing a pipe and a set without
// fields. Only two fields get a meaning, so the other rows show an empty last cell.
TEST(FieldReference, WritesEachDataSetAsATableInFieldOrder) {
  DataSet notas(QStringLiteral("Notas"));
  notas.AddField(QStringLiteral("Numero"), FieldType::Text, 9);
  notas.AddField(QStringLiteral("Livre"), FieldType::Text);
  notas.AddField(QStringLiteral("Valor"), FieldType::Float);
  notas.AddField(QStringLiteral("Itens"), FieldType::Integer);
  notas.AddField(QStringLiteral("Emissao"), FieldType::DateTime);
  notas.AddField(QStringLiteral("Logo"), FieldType::Blob);
  notas.AddField(QStringLiteral("QR"), FieldType::Image);
  // An unescaped pipe would end the table cell, so it must come out with a backslash, in the name
  // as well as in the meaning.
  notas.AddField(QStringLiteral("A|B"), FieldType::Text, 2);
  DataSet vazio(QStringLiteral("Vazio"));
  FieldMeaningTable tabela;
  tabela.DescribeDataSet(QStringLiteral("Notas"), QStringLiteral("As notas; uma linha."));
  tabela.DescribeField(QStringLiteral("Notas"), QStringLiteral("Numero"), QStringLiteral("Número"));
  tabela.DescribeField(QStringLiteral("Notas"), QStringLiteral("A|B"),
                       QStringLiteral("a | b\nem duas linhas"));
  // The empty second member adds nothing between the "Lado" heading and the first data set.
  const QString md =
      FieldReferenceMarkdown(QStringLiteral("Campos"), QStringLiteral("Intro."),
                             {{QStringLiteral("Lado"), {}, {&notas, &vazio}, tabela.meanings()}});
  // The whole text is compared, blank lines included. A size appears only for text fields, the
  // others get a dash, and the line break in the last meaning becomes a blank because a table row
  // must stay on one line.
  EXPECT_EQ(
      md, QStringLiteral("# Campos\n\nIntro.\n\n## Lado\n\n### `Notas`\n\nAs notas; uma linha.\n\n"
                         "| Campo | Tipo | Tamanho | Significado |\n|---|---|---|---|\n"
                         "| `Numero` | texto | 9 | Número |\n"
                         "| `Livre` | texto | sem limite |  |\n"
                         "| `Valor` | número | — |  |\n"
                         "| `Itens` | inteiro | — |  |\n"
                         "| `Emissao` | data e hora | — |  |\n"
                         "| `Logo` | binário | — |  |\n"
                         "| `QR` | imagem | — |  |\n"
                         "| `A\\|B` | texto | 2 | a \\| b em duas linhas |\n\n"
                         "### `Vazio`\n\nSem campos definidos.\n"));
}

// The key is the pair of data set and field, so x can be described once in A and once in B.
TEST(FieldReference, AMeaningTableLooksUpByDataSetAndFieldAndRefusesTwins) {
  FieldMeaningTable tabela;
  tabela.DescribeDataSet(QStringLiteral("A"), QStringLiteral("conjunto A"));
  tabela.DescribeField(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("x de A"));
  tabela.DescribeField(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("x de B"));
  EXPECT_EQ(tabela.dataSetMeaning(QStringLiteral("A")), QStringLiteral("conjunto A"));
  EXPECT_EQ(tabela.fieldMeaning(QStringLiteral("B"), QStringLiteral("x")),
            QStringLiteral("x de B"));
  // A missing description gives an empty string, not an exception.
  EXPECT_EQ(tabela.fieldMeaning(QStringLiteral("A"), QStringLiteral("y")), QString());
  EXPECT_EQ(tabela.dataSetMeaning(QStringLiteral("B")), QString());
  // Descriptions of data sets count as entries too: one for set A plus two for fields.
  EXPECT_EQ(tabela.entries().size(), 3u);
  // Refused although the text differs, so an earlier meaning cannot be silently replaced.
  EXPECT_THROW(
      tabela.DescribeField(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("outra")),
      std::logic_error);
}

}  // namespace
}  // namespace lumidoc::report
