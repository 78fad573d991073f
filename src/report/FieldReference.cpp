// Markdown of the field reference.
#include "FieldReference.h"

#include <stdexcept>

namespace lumidoc::report {

namespace {

// A table cell: a "|" would end the cell, and a line break the row.
QString Cell(QString text) {
  // Backslashes go first: in the reverse order the one put before a bar would itself be doubled,
  // turning "a|b" into "a\\|b", where the bar ends the cell again.
  text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

QString SizeText(const FieldDef &field) {
  if (field.type != FieldType::Text) return QStringLiteral("—");
  // A size of zero or below stands for no limit, so it is shown in words.
  if (field.size <= 0) return QStringLiteral("sem limite");
  return QString::number(field.size);
}

// The blank line closes the paragraph, so the next block starts on its own; empty text adds
// nothing.
void AppendParagraph(QString &out, const QString &text) {
  if (text.isEmpty()) return;
  out += text;
  out += QStringLiteral("\n\n");
}

void AppendDataSet(QString &out, const DataSet &dataSet, const FieldMeanings &meanings) {
  const QString &name = dataSet.userName();
  out += QStringLiteral("### `%1`\n\n").arg(name);
  // Calling an empty std::function throws, so a lookup that was not set counts as an unknown
  // meaning.
  AppendParagraph(out, meanings.ofDataSet ? meanings.ofDataSet(name) : QString());
  if (dataSet.fields().empty()) {
    out += QStringLiteral("Sem campos definidos.\n\n");
    return;
  }
  out += QStringLiteral("| Campo | Tipo | Tamanho | Significado |\n|---|---|---|---|\n");
  for (const FieldDef &field : dataSet.fields()) {
    const QString meaning = meanings.ofField ? meanings.ofField(name, field.name) : QString();
    // One arg call with all four texts fills the places in a single pass, so a "%2" inside a
    // meaning stays as written.
    out += QStringLiteral("| `%1` | %2 | %3 | %4 |\n")
               .arg(Cell(field.name), FieldTypeName(field.type), SizeText(field), Cell(meaning));
  }
  out += QLatin1Char('\n');
}

// The separator keeps pairs apart: without it "ab" with "c" and "a" with "bc" would share a key.
// An empty field gives the key of the data set itself.
QString Key(const QString &dataSet, const QString &field) {
  return dataSet + QLatin1Char('\n') + field;
}

}  // namespace

void FieldMeaningTable::Add(const QString &dataSet, const QString &field, const QString &text) {
  const QString key = Key(dataSet, field);
  if (index_.contains(key))
    throw std::logic_error("field meaning given twice: " + (dataSet + '.' + field).toStdString());
  // The size before the push is the position of the new entry. Entries are only appended, so
  // stored positions stay valid.
  index_.insert(key, static_cast<int>(entries_.size()));
  entries_.push_back({dataSet, field, text});
}

void FieldMeaningTable::DescribeDataSet(const QString &dataSet, const QString &text) {
  Add(dataSet, {}, text);
}

void FieldMeaningTable::DescribeField(const QString &dataSet, const QString &field,
                                      const QString &text) {
  Add(dataSet, field, text);
}

void FieldMeaningTable::Describe(const char *dataSet, const char *description,
                                 std::initializer_list<FieldLine> fields) {
  const QString name = QString::fromUtf8(dataSet);
  DescribeDataSet(name, QString::fromUtf8(description));
  // The data set's line is already in, so it precedes its fields in entries(). A repeated field
  // throws midway and leaves the earlier lines added.
  for (const FieldLine &line : fields)
    DescribeField(name, QString::fromUtf8(line.field), QString::fromUtf8(line.text));
}

QString FieldMeaningTable::dataSetMeaning(const QString &dataSet) const {
  return fieldMeaning(dataSet, {});
}

QString FieldMeaningTable::fieldMeaning(const QString &dataSet, const QString &field) const {
  const auto it = index_.constFind(Key(dataSet, field));
  return it == index_.constEnd() ? QString() : entries_[static_cast<size_t>(*it)].text;
}

FieldMeanings FieldMeaningTable::meanings() const {
  // Both lambdas hold the table's address, not a copy, so they also see descriptions added later.
  return {[this](const QString &dataSet) { return dataSetMeaning(dataSet); },
          [this](const QString &dataSet, const QString &field) {
            return fieldMeaning(dataSet, field);
          }};
}

QString FieldReferenceMarkdown(const QString &title, const QString &introduction,
                               const std::vector<FieldReferenceSection> &sections) {
  QString out = QStringLiteral("# %1\n\n").arg(title);
  AppendParagraph(out, introduction);
  for (const FieldReferenceSection &section : sections) {
    out += QStringLiteral("## %1\n\n").arg(section.title);
    AppendParagraph(out, section.introduction);
    // Null pointers are skipped without a heading.
    for (const DataSet *dataSet : section.dataSets)
      if (dataSet != nullptr) AppendDataSet(out, *dataSet, section.meanings);
  }
  while (out.endsWith(QStringLiteral("\n\n"))) out.chop(1);
  // The loop above has cut the trailing blank line, leaving one line break at the end.
  return out;
}

}  // namespace lumidoc::report
