#include "PrintoutData.h"

#include <QByteArray>
#include <QFile>

#include "RowWriter.h"

namespace lumidoc::printout {

report::DataSet *DataSetNamed(const std::vector<report::DataSet *> &tabelas, const char *nome) {
  const QString procurado = QString::fromLatin1(nome);
  for (report::DataSet *tabela : tabelas)
    if (tabela->userName().compare(procurado, Qt::CaseInsensitive) == 0) return tabela;
  return nullptr;
}

std::string LogoBytes(const std::string &logo) {
  QFile arquivo(Q(logo));
  if (arquivo.exists() && arquivo.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = arquivo.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  return logo;
}

}  // namespace lumidoc::printout
