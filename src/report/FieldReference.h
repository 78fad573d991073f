// The field reference of a template's data sets, as Markdown for template authors: each data
// set with what it holds, and each of its fields with its type, size and meaning. Names, types
// and sizes are read from the data sets themselves, so the reference follows the code that
// defines them; the meanings come from the caller.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "DataSet.h"

namespace lumidoc::report {

// What a data set is ("" when not known), and what a field of it holds ("" when not known).
struct FieldMeanings {
  std::function<QString(const QString &dataSet)> ofDataSet;
  std::function<QString(const QString &dataSet, const QString &field)> ofField;
};

// The meanings of one document's data sets, written next to their field definitions.
class FieldMeaningTable {
 public:
  struct Entry {
    QString dataSet;
    QString field;  // empty: the line that says what the data set is
    QString text;
  };

  // A second description of the same data set or field throws std::logic_error: two lines
  // for one field are a mistake of the table.
  void DescribeDataSet(const QString &dataSet, const QString &text);
  void DescribeField(const QString &dataSet, const QString &field, const QString &text);
  // A data set's line and its fields' at once, from UTF-8 texts.
  struct FieldLine {
    const char *field;
    const char *text;
  };
  void Describe(const char *dataSet, const char *description,
                std::initializer_list<FieldLine> fields);

  QString dataSetMeaning(const QString &dataSet) const;
  QString fieldMeaning(const QString &dataSet, const QString &field) const;
  // Every description, in the order added.
  const std::vector<Entry> &entries() const { return entries_; }
  // Lookups into this table, which must outlive them.
  FieldMeanings meanings() const;

 private:
  void Add(const QString &dataSet, const QString &field, const QString &text);

  std::vector<Entry> entries_;
  QHash<QString, int> index_;  // "dataSet\nfield" -> entry
};

// One document's data sets, in the order given.
struct FieldReferenceSection {
  QString title;
  QString introduction;  // a paragraph before the data sets; may be empty
  std::vector<const DataSet *> dataSets;
  FieldMeanings meanings;
};

// The whole reference: `title` as the top heading, `introduction` below it, then one section
// per document, one table per data set. A missing meaning is left blank (tests catch it); a
// data set without fields says so. Text in cells is escaped for Markdown tables.
QString FieldReferenceMarkdown(const QString &title, const QString &introduction,
                               const std::vector<FieldReferenceSection> &sections);

}  // namespace lumidoc::report
