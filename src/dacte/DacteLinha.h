// The DACTE's rows: written with the printouts' row writer (RowWriter.h), and read back.
#pragma once

#include <QString>
#include <string>

#include "DataSet.h"
#include "RowWriter.h"

namespace lumidoc::dacte {

using printout::Q;
// The DACTE's rows are written with the printouts' row writer.
using Linha = printout::RowWriter;

// The text a field of the current row holds, as UTF-8; "" when null or no row.
inline std::string Lido(const report::DataSet &tabela, const char *campo) {
  if (tabela.currentRow() < 0) return {};
  const report::Value &v = tabela.ValueOf(QString::fromLatin1(campo));
  if (const QString *s = std::get_if<QString>(&v)) return s->toStdString();
  return {};
}

}  // namespace lumidoc::dacte
