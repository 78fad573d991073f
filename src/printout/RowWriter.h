// Writing the rows of a printout's data sets from the model's values, for every printout (DANFE,
// DACTE...): texts (UTF-8), numbers, fixed-point amounts (as reais), whole numbers, day counts
// as date-time fields and bytes (an image).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "DataSet.h"
#include "LmdTypes.h"

namespace lumidoc::printout {

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One field of the row being written (between the data set's Append and Post).
inline void Texto(report::DataSet &tabela, const char *campo, std::string_view valor) {
  tabela.SetValue(QString::fromLatin1(campo), Q(valor));
}
inline void Numero(report::DataSet &tabela, const char *campo, double valor) {
  tabela.SetValue(QString::fromLatin1(campo), valor);
}
inline void Numero(report::DataSet &tabela, const char *campo, Currency valor) {
  Numero(tabela, campo, valor.ToDouble());
}
inline void Inteiro(report::DataSet &tabela, const char *campo, int32_t valor) {
  tabela.SetValue(QString::fromLatin1(campo), static_cast<qint32>(valor));
}
// UTC keeps the wall-clock value: a local time can fall in a clock-change gap and be moved.
inline void DataHora(report::DataSet &tabela, const char *campo, TDateTime valor) {
  const DateParts p = DecodeDateTime(valor);
  tabela.SetValue(QString::fromLatin1(campo),
                  QDateTime(QDate(p.year, p.month, p.day),
                            QTime(p.hour, p.minute, p.second, p.millisecond), Qt::UTC));
}
inline void Bytes(report::DataSet &tabela, const char *campo, const std::string &valor) {
  tabela.SetValue(QString::fromLatin1(campo),
                  QByteArray(valor.data(), static_cast<qsizetype>(valor.size())));
}

// A new row of `tabela`, posted when the writer goes out of scope; its fields written as above,
// one call after the other.
class RowWriter {
 public:
  explicit RowWriter(report::DataSet &tabela) : tabela_(tabela) { tabela_.Append(); }
  ~RowWriter() { tabela_.Post(); }
  RowWriter(const RowWriter &) = delete;
  RowWriter &operator=(const RowWriter &) = delete;

  RowWriter &Texto(const char *campo, std::string_view valor) {
    printout::Texto(tabela_, campo, valor);
    return *this;
  }
  RowWriter &Numero(const char *campo, double valor) {
    printout::Numero(tabela_, campo, valor);
    return *this;
  }
  RowWriter &Numero(const char *campo, Currency valor) {
    printout::Numero(tabela_, campo, valor);
    return *this;
  }
  RowWriter &Inteiro(const char *campo, int32_t valor) {
    printout::Inteiro(tabela_, campo, valor);
    return *this;
  }
  RowWriter &DataHora(const char *campo, TDateTime valor) {
    printout::DataHora(tabela_, campo, valor);
    return *this;
  }
  RowWriter &Bytes(const char *campo, const std::string &valor) {
    printout::Bytes(tabela_, campo, valor);
    return *this;
  }

 private:
  report::DataSet &tabela_;
};

}  // namespace lumidoc::printout
