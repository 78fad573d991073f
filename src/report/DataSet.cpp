/*
 * Holds report tables in memory: field definitions, posted rows, one pending row and a cursor.
 * Fields are defined first; Append then opens a row of nulls, SetValue converts each value to its
 * field's type on the way in, and Post moves the row into the table and puts the cursor on it.
 * Reads by field take the pending row while one is open and the cursor's row otherwise. Since
 * conversion happens on writing, a stored value is either null or of its field's type. Writes that
 * cannot be done throw ReportError, while reads with an index out of range give null.
 */
#include "DataSet.h"

#include <cmath>
#include <limits>

#include "Format.h"
#include "ReportError.h"

namespace lumidoc::report {

namespace {

// The ValueAt overloads return references, so the null they give for a missing row or field must
// outlive the call.
const Value kNull;

}  // namespace

// size() counts UTF-16 units, which are never fewer than the code points, so a text within the
// limit in units needs no walk. With maxChars 2, a letter, a surrogate pair and a letter (4 units)
// give units = 1 + 2 = 3, and left(3) keeps the pair whole. A lone surrogate counts as one.
QString CutToCodePoints(const QString &text, int maxChars) {
  if (maxChars <= 0 || text.size() <= maxChars) return text;
  int units = 0;
  for (int chars = 0; chars < maxChars && units < text.size(); ++chars) {
    units += (text[units].isHighSurrogate() && units + 1 < text.size() &&
              text[units + 1].isLowSurrogate())
                 ? 2
                 : 1;
  }
  return text.left(units);
}

DataSet::DataSet(QString userName) : userName_(std::move(userName)) {}

// Append sizes each row to the fields of that moment and ValueAt checks an index against fields_
// alone, so a field added later would make it read past the end of older rows.
void DataSet::AddField(const QString &name, FieldType type, int size) {
  if (!rows_.empty() || editing_) {
    throw ReportError(QStringLiteral("Tabela \"%1\": campos não podem ser definidos com linhas")
                          .arg(userName_)
                          .toStdString());
  }
  if (FieldIndex(name) >= 0) {
    throw ReportError(
        QStringLiteral("Tabela \"%1\": campo \"%2\" duplicado").arg(userName_, name).toStdString());
  }
  fields_.push_back({name, type, size});
  // The type is written as its enum number, so a Float field "Total" adds " Total:2"; reordering
  // FieldType changes the signatures. The size is not part of it.
  fieldsSignature_ +=
      QLatin1Char(' ') + name + QLatin1Char(':') + QString::number(static_cast<int>(type));
  fieldIndex_.insert(name, static_cast<int>(fields_.size()) - 1);
  foldedFieldIndex_.insert(name.toCaseFolded(), static_cast<int>(fields_.size()) - 1);
}

void DataSet::AddFields(std::initializer_list<FieldSpec> fields) {
  for (const FieldSpec &field : fields)
    AddField(QString::fromUtf8(field.name), field.type, field.size);
}

// Names compare ignoring case, as case folding makes them equal; most lookups spell the name
// as it was defined and need no folding.
int DataSet::FieldIndex(const QString &name) const {
  if (auto it = fieldIndex_.constFind(name); it != fieldIndex_.cend()) return *it;
  return foldedFieldIndex_.value(name.toCaseFolded(), -1);
}

// A pending row is dropped too, not posted. With no rows left, AddField is allowed again.
void DataSet::Clear() {
  rows_.clear();
  pending_.clear();
  editing_ = false;
  current_ = -1;
}

// The cursor stays where it was until Post.
void DataSet::Append() {
  if (editing_) Post();
  pending_.assign(fields_.size(), Value());
  editing_ = true;
}

// Without a pending row this does nothing, so closing a fill with a spare Post is harmless.
void DataSet::Post() {
  if (!editing_) return;
  rows_.push_back(std::move(pending_));
  pending_.clear();
  editing_ = false;
  current_ = static_cast<int>(rows_.size()) - 1;
}

void DataSet::SetValue(const QString &field, const Value &value) {
  int index = FieldIndex(field);
  if (index < 0) {
    throw ReportError(QStringLiteral("Tabela \"%1\": campo \"%2\" não existe")
                          .arg(userName_, field)
                          .toStdString());
  }
  SetValue(index, value);
}

void DataSet::SetValue(int fieldIndex, const Value &value) {
  if (fieldIndex < 0 || fieldIndex >= static_cast<int>(fields_.size())) {
    throw ReportError(
        QStringLiteral("Tabela \"%1\": índice de campo inválido").arg(userName_).toStdString());
  }
  // Converted before anything is stored, so a failed conversion leaves the old value in place.
  Value converted = Converted(fieldIndex, value);
  if (editing_) {
    pending_[fieldIndex] = std::move(converted);
  } else if (current_ >= 0) {
    rows_[current_][fieldIndex] = std::move(converted);
  } else {
    throw ReportError(
        QStringLiteral("Tabela \"%1\": nenhuma linha para gravar").arg(userName_).toStdString());
  }
}

Value DataSet::Converted(int fieldIndex, const Value &value) const {
  const FieldDef &def = fields_[fieldIndex];
  // Null fits every type, so a filled field can be set back to null.
  if (IsNull(value)) return value;
  auto fail = [&] {
    return ReportError(
        QStringLiteral("Tabela \"%1\": valor \"%2\" inválido para o campo \"%3\" (%4)")
            .arg(userName_, DisplayText(value), def.name, FieldTypeName(def.type))
            .toStdString());
  };
  switch (def.type) {
    case FieldType::Text:
      if (const auto *s = std::get_if<QString>(&value)) return CutToCodePoints(*s, def.size);
      if (const auto *b = std::get_if<QByteArray>(&value)) {
        return CutToCodePoints(QString::fromUtf8(*b), def.size);
      }
      if (std::holds_alternative<QImage>(value)) throw fail();
      return CutToCodePoints(DisplayText(value), def.size);
    case FieldType::Integer: {
      if (const auto *i = std::get_if<qint32>(&value)) return *i;
      double d = 0;
      // A double is cut toward zero, but a text must already be whole: the double 2.9 is stored as
      // 2, while a text that reads as 2.9 throws.
      if (const auto *dv = std::get_if<double>(&value)) {
        d = std::trunc(*dv);
      } else if (const auto *s = std::get_if<QString>(&value)) {
        auto n = ParseNumber(*s);
        if (!n || *n != std::trunc(*n)) throw fail();
        d = *n;
      } else {
        throw fail();
      }
      // Written as a negated range test so that NaN, which fails both comparisons, is refused as
      // well. The cast below is undefined for values outside the range of qint32.
      if (!(d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max())) {
        throw fail();
      }
      return static_cast<qint32>(d);
    }
    case FieldType::Float:
      if (const auto *d = std::get_if<double>(&value)) return *d;
      if (const auto *i = std::get_if<qint32>(&value)) return static_cast<double>(*i);
      if (const auto *s = std::get_if<QString>(&value)) {
        if (auto n = ParseNumber(*s)) return *n;
      }
      throw fail();
    case FieldType::DateTime:
      if (const auto *dt = std::get_if<QDateTime>(&value)) return *dt;
      if (const auto *s = std::get_if<QString>(&value)) {
        if (auto parsed = ParseDateTime(*s)) return *parsed;
      }
      throw fail();
    case FieldType::Blob:
      if (const auto *b = std::get_if<QByteArray>(&value)) return *b;
      if (const auto *s = std::get_if<QString>(&value)) return s->toUtf8();
      throw fail();
    case FieldType::Image:
      if (const auto *img = std::get_if<QImage>(&value)) return *img;
      if (const auto *b = std::get_if<QByteArray>(&value)) {
        QImage img;
        // Empty bytes give a null image; only bytes that are present and cannot be decoded are an
        // error.
        if (!b->isEmpty() && !img.loadFromData(*b)) throw fail();
        return img;
      }
      throw fail();
  }
  return value;
}

bool DataSet::MoveTo(int row) {
  if (row < 0 || row >= rowCount()) return false;
  current_ = row;
  return true;
}

// The cursor never passes the last row and eof() stays false there, so a loop over the rows must
// end on this false.
bool DataSet::Next() {
  if (current_ < 0 || current_ + 1 >= rowCount()) return false;
  ++current_;
  return true;
}

const Value &DataSet::ValueAt(int fieldIndex) const {
  if (fieldIndex < 0 || fieldIndex >= static_cast<int>(fields_.size())) return kNull;
  // Tested before the cursor, so the first row can be read while it is being filled and current_
  // is still -1.
  if (editing_) return pending_[fieldIndex];
  if (current_ < 0) return kNull;
  return rows_[current_][fieldIndex];
}

// Sees posted rows only; neither the pending row nor the cursor matters here.
const Value &DataSet::ValueAt(int row, int fieldIndex) const {
  if (row < 0 || row >= rowCount() || fieldIndex < 0 ||
      fieldIndex >= static_cast<int>(fields_.size())) {
    return kNull;
  }
  return rows_[row][fieldIndex];
}

// A wrong name throws, unlike a wrong index in ValueAt, but a known field without a row still
// gives null.
const Value &DataSet::ValueOf(const QString &field) const {
  int index = FieldIndex(field);
  if (index < 0) {
    throw ReportError(QStringLiteral("Tabela \"%1\": campo \"%2\" não existe")
                          .arg(userName_, field)
                          .toStdString());
  }
  return ValueAt(index);
}

QString FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Text:
      return QStringLiteral("texto");
    case FieldType::Integer:
      return QStringLiteral("inteiro");
    case FieldType::Float:
      return QStringLiteral("número");
    case FieldType::DateTime:
      return QStringLiteral("data e hora");
    case FieldType::Blob:
      return QStringLiteral("binário");
    case FieldType::Image:
      return QStringLiteral("imagem");
  }
  return {};
}

}  // namespace lumidoc::report
