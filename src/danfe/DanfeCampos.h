// Writing DANFE data-set fields from the model's values (with the printouts' row writer,
// RowWriter.h) and the two conventions of the filling rules, "decimal" (plain integer text) and
// "amount" (Brazilian money pattern).
#pragma once

#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "DataSet.h"
#include "LmdTypes.h"
#include "LmdUtil.h"
#include "LmdValidador.h"
#include "RowWriter.h"

namespace lumidoc::danfe {

// The fields are written with the printouts' row writer.
using printout::Inteiro;
using printout::Numero;
using printout::Q;
using printout::Texto;

// The text a field holds now (pending or current row), as UTF-8; "" when null.
inline std::string Lido(const report::DataSet &tabela, const char *campo) {
  const report::Value &v = tabela.ValueOf(QString::fromLatin1(campo));
  if (const QString *s = std::get_if<QString>(&v)) return s->toStdString();
  return {};
}

// The number or the integer a field holds now; 0 when null or of another type.
inline double NumeroLido(const report::DataSet &tabela, const char *campo) {
  const report::Value &v = tabela.ValueOf(QString::fromLatin1(campo));
  if (const double *numero = std::get_if<double>(&v)) return *numero;
  return 0;
}
inline int32_t InteiroLido(const report::DataSet &tabela, const char *campo) {
  const report::Value &v = tabela.ValueOf(QString::fromLatin1(campo));
  if (const qint32 *inteiro = std::get_if<qint32>(&v)) return *inteiro;
  return 0;
}

inline std::string Decimal(int64_t valor) { return std::to_string(valor); }

// The lines of a text whose every ";" ends a line. Unlike Split, a double quote is an ordinary
// character: the texts are printed as the issuer wrote them, quotes included.
inline std::vector<std::string> LinhasDoTexto(std::string_view texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim = texto.find(';'); fim != std::string_view::npos; fim = texto.find(';', inicio)) {
    linhas.emplace_back(texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  linhas.emplace_back(texto.substr(inicio));
  return linhas;
}

// A CEP the model keeps as a number: its 8 digits with the leading zeros put back
// (37741 is 00037-741); an absent CEP prints blank.
inline std::string CEP(int32_t valor) {
  if (valor <= 0) return {};
  return FormatarCEP(PadLeft(std::to_string(valor), 8, '0'));
}

inline std::string Montante(double valor) { return FormatFloatBr(valor, "###,###,##0.00"); }
// Most amounts of an item list are zero: their text needs no formatting.
inline std::string Montante(Currency valor) {
  return valor.IsZero() ? "0,00" : Montante(valor.ToDouble());
}

// A day count as a date-time field. UTC keeps the wall-clock value: a local time can fall in a
// clock-change gap and be moved.
inline QDateTime DataHoraDe(TDateTime valor) {
  const DateParts p = DecodeDateTime(valor);
  return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.millisecond),
                   Qt::UTC);
}
inline void DataHora(report::DataSet &tabela, const char *campo, TDateTime valor) {
  tabela.SetValue(QString::fromLatin1(campo), DataHoraDe(valor));
}

}  // namespace lumidoc::danfe
