// Data sets: named in-memory tables with typed fields, filled by the data providers and read
// by templates through expressions. A table has field definitions, rows appended and posted,
// and a cursor (the current row) that layout moves while it prints a master-data band.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <initializer_list>
#include <variant>
#include <vector>

namespace lumidoc::report {

enum class FieldType { Text, Integer, Float, DateTime, Blob, Image };

// The type's name in messages and in the field reference ("texto", "inteiro", "número"...).
QString FieldTypeName(FieldType type);

// A field value. monostate is null: a field that nothing filled (templates see "" or 0).
using Value = std::variant<std::monostate, QString, qint32, double, QDateTime, QByteArray, QImage>;

inline bool IsNull(const Value &v) { return std::holds_alternative<std::monostate>(v); }

struct FieldDef {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;  // Text: the most characters (code points) the field keeps; 0 = no limit
};

// A field as a provider's table of definitions writes it: name (UTF-8), type and size.
struct FieldSpec {
  const char *name;
  FieldType type;
  int size = 0;
};

// Cuts `text` to at most `maxChars` code points, keeping its beginning; a surrogate pair is
// never split.
QString CutToCodePoints(const QString &text, int maxChars);

class DataSet {
 public:
  explicit DataSet(QString userName = {});

  // The name under which templates see the table.
  const QString &userName() const { return userName_; }
  void setUserName(const QString &name) { userName_ = name; }
  // A disabled data set is invisible to templates (as if not registered).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  // Field definitions. Adding a field to a table that has rows throws ReportError; so does a
  // name used twice (names compare without regard to case).
  void AddField(const QString &name, FieldType type, int size = 0);
  void AddFields(std::initializer_list<FieldSpec> fields);
  const std::vector<FieldDef> &fields() const { return fields_; }
  // The fields by name and type, as one text (" name:type" each), made as they are defined.
  const QString &fieldsSignature() const { return fieldsSignature_; }
  // Index of the field, ignoring case; -1 when there is none.
  int FieldIndex(const QString &name) const;

  // Removes every row (keeps the fields).
  void Clear();
  // Starts a new row with every field null; SetValue writes into it until Post adds it to the
  // table and makes it the current row. Append while a row is pending posts that row first.
  void Append();
  void Post();
  bool editing() const { return editing_; }

  // Writes a field of the pending row (or, without one, of the current row). Text is cut to the
  // field's size; a value of another type is converted to the field's type (text read strictly,
  // numbers written in the Brazilian style); throws ReportError for an unknown field, no row,
  // or a conversion that fails.
  void SetValue(const QString &field, const Value &value);
  void SetValue(int fieldIndex, const Value &value);

  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Current row: -1 when the table is empty.
  int currentRow() const { return current_; }
  void First() { current_ = rows_.empty() ? -1 : 0; }
  bool MoveTo(int row);
  bool Next();  // false (and no move) at the last row
  bool eof() const { return current_ < 0; }

  // The value of a field of the current row (of the pending row while editing); null when no row.
  const Value &ValueAt(int fieldIndex) const;
  const Value &ValueOf(const QString &field) const;  // throws ReportError for an unknown field
  const Value &ValueAt(int row, int fieldIndex) const;

 private:
  Value Converted(int fieldIndex, const Value &value) const;

  QString userName_;
  bool enabled_ = true;
  std::vector<FieldDef> fields_;
  QString fieldsSignature_;
  QHash<QString, int> fieldIndex_;        // name as defined -> index in fields_
  QHash<QString, int> foldedFieldIndex_;  // case-folded name -> index in fields_
  std::vector<std::vector<Value>> rows_;
  std::vector<Value> pending_;
  bool editing_ = false;
  int current_ = -1;
};

}  // namespace lumidoc::report
