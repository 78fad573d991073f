// The field reference of template authors: docs/campos.md is what the code generates, and
// every data set and field of both documents has its meaning (and every meaning a field).
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <iterator>

#include "DacceFR.h"
#include "DacteCamposSignificado.h"
#include "DamdfeCamposSignificado.h"
#include "DanfeCamposSignificado.h"
#include "DanfseCamposSignificado.h"
#include "ViewerCampos.h"

namespace {

using lumidoc::report::FieldMeaningTable;
using lumidoc::report::FieldReferenceSection;
using lumidoc::viewer::ComSecoesDeCampos;

// The first line where two texts differ, for a message that shows what changed.
QString PrimeiraDiferenca(const QString &esperado, const QString &obtido) {
  const QStringList a = esperado.split(QLatin1Char('\n')), b = obtido.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const QString x = i < a.size() ? a[i] : QStringLiteral("(fim)");
    const QString y = i < b.size() ? b[i] : QStringLiteral("(fim)");
    // Both texts go into a single arg call, so a "%1" inside a compared line is not taken for a
    // placeholder and replaced.
    if (x != y)
      return QStringLiteral("linha %1\n  código:   %2\n  arquivo:  %3").arg(i + 1).arg(x, y);
  }
  // An empty result means that no line differs.
  return {};
}

TEST(ReferenciaDeCampos, DocsCamposIsWhatTheCodeGenerates) {
  QFile arquivo(QStringLiteral(LUMIDOC_DOCS "/campos.md"));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << "docs/campos.md não existe";
  const QByteArray noArquivo = arquivo.readAll();
  const QByteArray gerado = lumidoc::viewer::ReferenciaDeCampos().toUtf8();
  // Compared as bytes, so a different line ending also fails. EXPECT_TRUE instead of EXPECT_EQ
  // keeps gtest from printing both whole documents; the message shows the first differing line.
  EXPECT_TRUE(noArquivo == gerado)
      << "docs/campos.md não é o que o código gera; regenere-o com\n"
         "  build/src/viewer/lumidoc --campos > docs/campos.md\n"
      << PrimeiraDiferenca(QString::fromUtf8(gerado), QString::fromUtf8(noArquivo)).toStdString();
}

TEST(ReferenciaDeCampos, EveryDataSetAndFieldHasAMeaning) {
  ComSecoesDeCampos([](const std::vector<FieldReferenceSection> &secoes) {
    ASSERT_EQ(secoes.size(), 5u);
    for (const FieldReferenceSection &secao : secoes) {
      EXPECT_FALSE(secao.dataSets.empty()) << secao.title.toStdString();
      QStringList semSignificado;
      for (const lumidoc::report::DataSet *tabela : secao.dataSets) {
        const QString &nome = tabela->userName();
        if (secao.meanings.ofDataSet(nome).trimmed().isEmpty()) semSignificado << nome;
        for (const lumidoc::report::FieldDef &campo : tabela->fields())
          if (secao.meanings.ofField(nome, campo.name).trimmed().isEmpty())
            semSignificado << nome + QLatin1Char('.') + campo.name;
      }
      EXPECT_TRUE(semSignificado.isEmpty())
          << secao.title.toStdString() << ": sem significado em "
          << semSignificado.join(QStringLiteral(", ")).toStdString()
          << " (acrescente-o em src/danfe/DanfeCamposSignificado.cpp, "
             "src/dacte/DacteCamposSignificado.cpp, src/damdfe/DamdfeCamposSignificado.cpp, "
             "src/danfse/DanfseCamposSignificado.cpp ou src/dacce/DacceCamposSignificado.cpp)";
    }
  });
}

// A meaning left behind by a field renamed or removed would never print.
TEST(ReferenciaDeCampos, EveryMeaningBelongsToADataSetOrField) {
  ComSecoesDeCampos([](const std::vector<FieldReferenceSection> &secoes) {
    const FieldMeaningTable *tabelas[] = {
        &lumidoc::danfe::SignificadosDosCampos(), &lumidoc::dacte::SignificadosDosCampos(),
        &lumidoc::mdfe::SignificadosDosCampos(), &lumidoc::danfse::SignificadosDosCampos(),
        &lumidoc::SignificadosDacce()};
    ASSERT_EQ(secoes.size(), std::size(tabelas));
    for (size_t lado = 0; lado < std::size(tabelas); ++lado) {
      QSet<QString> existentes;
      for (const lumidoc::report::DataSet *tabela : secoes[lado].dataSets) {
        existentes.insert(tabela->userName() + QLatin1Char('.'));
        for (const lumidoc::report::FieldDef &campo : tabela->fields())
          existentes.insert(tabela->userName() + QLatin1Char('.') + campo.name);
      }
      QStringList orfaos;
      for (const FieldMeaningTable::Entry &linha : tabelas[lado]->entries()) {
        const QString chave = linha.dataSet + QLatin1Char('.') + linha.field;
        if (!existentes.contains(chave)) orfaos << chave;
      }
      EXPECT_TRUE(orfaos.isEmpty())
          << secoes[lado].title.toStdString()
          << ": significado sem campo: " << orfaos.join(QStringLiteral(", ")).toStdString();
    }
  });
}

}  // namespace
