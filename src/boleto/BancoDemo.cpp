/*
 * Builds a demonstration billing database in SQLite, and beside it the Brivent.ini whose aliases
 * lead to it. The folder comes first, then the tables and rows from the embedded SQL script, and
 * the configuration last, so a failing script throws before the ini file is touched. The caller
 * gets back the absolute paths of the folder and both files.
 */
#include "BancoDemo.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <fstream>

#include "IniBrivent.h"
#include "UnitModulo.h"
#include "faturamento_sql.h"

namespace quorvel::demo {

namespace {

// Runs every statement of the script (";" ends one; "--" starts a comment line).
void Executar(QSqlDatabase &db, const QString &script, const std::string &arquivo) {
  // Collects lines until one ends in ";", the only place a statement is cut: a ";" in mid-line
  // does not split, and text after the last closing line is not run.
  QString comando;
  for (const QString &linha : script.split(QLatin1Char('\n'))) {
    if (linha.trimmed().startsWith(QLatin1String("--"))) continue;
    comando += linha + QLatin1Char('\n');
    if (!linha.trimmed().endsWith(QLatin1Char(';'))) continue;
    QSqlQuery q(db);
    if (!q.exec(comando))
      throw std::runtime_error("Erro ao criar o banco de demonstração " + arquivo + ": " +
                               q.lastError().text().toStdString());
    comando.clear();
  }
}

}  // namespace

DemoBank CriarBancoDemo(const std::string &pasta) {
  if (!QDir().mkpath(QString::fromStdString(pasta)))
    throw std::runtime_error("Não foi possível criar a pasta " + pasta + ".");
  // Brivent.ini names the database by its absolute path: it works from any folder.
  const std::string absoluta = QDir(QString::fromStdString(pasta)).absolutePath().toStdString();
  DemoBank b{absoluta, absoluta + "/faturamento.db", absoluta + "/Brivent.ini"};
  // The script must start on an empty database, so the file of an earlier run goes first.
  QFile::remove(QString::fromStdString(b.BD));
  const QString nome = QStringLiteral("quorvel.demo.criacao");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    db.setDatabaseName(QString::fromStdString(b.BD));
    if (!db.open())
      throw std::runtime_error("Não foi possível criar o banco de demonstração " + b.BD + ": " +
                               db.lastError().text().toStdString());
    Executar(db, QString::fromUtf8(kFaturamentoSql), b.BD);
    db.close();
  }
  // Qt wants no QSqlDatabase handle or query alive when a connection is removed, hence the inner
  // block that ends both before this call.
  QSqlDatabase::removeDatabase(nome);

  // The suffix that the decoding removes: as many characters as the key asks for.
  const std::string sufixo(TamanhoSufixoSenha(ChaveSenha().size()), '7');
  const std::string senha = Encrypt(kSenha, sufixo);
  std::ofstream ini(b.BriventIni, std::ios::binary | std::ios::trunc);
  // Both sections open the same file and differ only in Driver.
  for (const char *alias : {"DEMO", "DEMO_ODBC"}) {
    ini << "[" << alias << "]\n"
        << "Usuário=" << kUsuario << "\n"
        << "Servidor=\n"
        << "BD=" << b.BD << "\n"
        << "Senha=" << senha << "\n"
        << "Driver=" << (std::string(alias) == "DEMO" ? "SQLite" : "SQLite3") << "\n\n";
  }
  // A failed open or write leaves the stream in error, so this one check after flushing the buffer
  // covers them all.
  if (!ini.flush()) throw std::runtime_error("Não foi possível escrever " + b.BriventIni + ".");
  return b;
}

}  // namespace quorvel::demo
