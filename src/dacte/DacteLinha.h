// Writing one row of a DACTE data set from the model's values: texts (UTF-8), numbers,
// fixed-point amounts (divided into reais) and day counts as date-time fields.
#pragma once

#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>

#include "DataSet.h"
#include "LmdTypes.h"

namespace lumidoc::dacte {

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A new row of `tabela`, posted when the writer goes out of scope.
class Linha {
 public:
  explicit Linha(report::DataSet &tabela) : tabela_(tabela) { tabela_.Append(); }
  ~Linha() { tabela_.Post(); }
  Linha(const Linha &) = delete;
  Linha &operator=(const Linha &) = delete;

  Linha &Texto(const char *campo, std::string_view valor) {
    tabela_.SetValue(QString::fromLatin1(campo), Q(valor));
    return *this;
  }
  Linha &Numero(const char *campo, double valor) {
    tabela_.SetValue(QString::fromLatin1(campo), valor);
    return *this;
  }
  Linha &Numero(const char *campo, Currency valor) { return Numero(campo, valor.ToDouble()); }
  Linha &Inteiro(const char *campo, int32_t valor) {
    tabela_.SetValue(QString::fromLatin1(campo), static_cast<qint32>(valor));
    return *this;
  }
  // UTC keeps the wall-clock value: a local time can fall in a clock-change gap and be moved.
  Linha &DataHora(const char *campo, TDateTime valor) {
    const DateParts p = DecodeDateTime(valor);
    tabela_.SetValue(QString::fromLatin1(campo),
                     QDateTime(QDate(p.year, p.month, p.day),
                               QTime(p.hour, p.minute, p.second, p.millisecond), Qt::UTC));
    return *this;
  }
  Linha &Bytes(const char *campo, const std::string &valor) {
    tabela_.SetValue(QString::fromLatin1(campo),
                     QByteArray(valor.data(), static_cast<qsizetype>(valor.size())));
    return *this;
  }

 private:
  report::DataSet &tabela_;
};

// The text a field of the current row holds, as UTF-8; "" when null or no row.
inline std::string Lido(const report::DataSet &tabela, const char *campo) {
  if (tabela.currentRow() < 0) return {};
  const report::Value &v = tabela.ValueOf(QString::fromLatin1(campo));
  if (const QString *s = std::get_if<QString>(&v)) return s->toStdString();
  return {};
}

}  // namespace lumidoc::dacte
