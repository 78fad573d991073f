// UDM: the billing data module TDM. It holds the connection `Master` (Qt SQL: SQL Server through
// ODBC, any other ODBC driver, or an SQLite file), the general-purpose query `adqr`, the
// salespeople query `adqrVendedor` with its editable data source `dtsrcVendedor`, and every
// other component of the stored design (UDMDesenho.h), created unopened.
//
// A TDM and everything it opens belong to the thread that created it: Qt SQL connections may
// not be used from another thread, and the calls below refuse to (DatabaseError).
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "UDMBase.h"
#include "UDMDesenho.h"

class QThread;

namespace quorvel {

class IniFile;

// How the connection is made, from the alias's section of Brivent.ini.
struct ConnectionParameters {
  std::string Driver;  // "" or "FreeTDS", another ODBC driver name, or "SQLite"
  std::string Servidor;
  std::string BD;
  std::string Usuario;
  std::string Senha;  // decoded
};

// The ODBC connection string of the parameters, for FreeTDS or any other ODBC driver. No value
// can add attributes: for SQL Server's drivers every value is in braces ("}" doubled); for
// the others every value holding ";", "{", "}", "=" or outer blanks is. FreeTDS does not undo
// a doubled "}": ConfigurationError for a value holding one (see CampoQueFreeTdsNaoRecebe).
std::string StringConexaoOdbc(const ConnectionParameters &p);

// Whether the driver is FreeTDS (the default when none is named).
bool DriverFreeTds(const ConnectionParameters &p);

// For FreeTDS, the key of Brivent.ini ("Servidor", "BD", "Usuário", "Senha") whose value
// holds a "}", which FreeTDS cannot receive as typed; null when there is none or for any
// other driver. Every other character arrives as typed.
const char *CampoQueFreeTdsNaoRecebe(const ConnectionParameters &p);

// A value as one ODBC attribute value: "{" + value with "}" doubled + "}" (when `sempre` is
// false, a value that cannot be misread stays as it is).
std::string ValorOdbc(std::string_view valor, bool sempre = true);

// The box of a failed connection: through Qt's own SQLite driver, or through ODBC (SQL Server
// and every other ODBC driver).
std::string MensagemErroConexao(bool sqlite);

// Seconds an unreachable server may take before the connection fails.
inline constexpr int kTempoLimiteLoginSegundos = 5;

// One query or stored procedure of the data module: its declaration and, once opened, its
// result. Parameters are bound by name.
class Query {
 public:
  Query(const DeclaredComponent &desenho, QString conexao, bool sqlServer);
  ~Query();
  Query(const Query &) = delete;
  Query &operator=(const Query &) = delete;

  const DeclaredComponent &Desenho() const { return desenho_; }
  // The statement as it runs on this connection (SQL Server's table hints left out elsewhere).
  const std::string &Sql() const { return sql_; }
  // Closes, then replaces the statement.
  void DefinirSql(std::string_view sql);
  bool Ativa() const;
  void Fechar();
  // Prepares the statement, binds `parametros` by name (":Nome"), runs it and moves to the
  // first row. DatabaseError with the driver's diagnostics on failure.
  void Abrir(const std::vector<std::pair<QString, QVariant>> &parametros = {});
  QSqlQuery &Resultado();

 private:
  const DeclaredComponent &desenho_;
  QString conexao_;
  bool sqlServer_;
  std::string sql_;
  std::unique_ptr<QSqlQuery> query_;
};

// The editable salespeople of VENDEDOR that the window's grid shows, written on request
// (OnManualSubmit). A row whose write was refused is marked: a pale red background, the
// refusal as its tooltip and "!" in its row indicator.
class TabelaVendedor : public QSqlTableModel {
 public:
  using QSqlTableModel::QSqlTableModel;
  void MarcarRecusada(int linha, QString motivo);
  void Desmarcar() { MarcarRecusada(-1, {}); }
  int LinhaRecusada() const { return recusada_; }

  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  int recusada_ = -1;
  QString motivo_;
};

class TDM : public DataModuleBase {
 public:
  // A data module named `Nome` ("DM", "DM_1", ...), its connection inactive.
  explicit TDM(std::string Nome);
  ~TDM() override;
  TDM(const TDM &) = delete;
  TDM &operator=(const TDM &) = delete;

  const std::string &Nome() const { return nome_; }
  QSqlDatabase Master() const;
  QThread *Thread() const { return thread_; }
  bool SqlServer() const { return sqlServer_; }

  // Reads the alias's configuration, checks it, connects. Every failed check shows its message
  // and asks the host to end, and the routine goes on; afterwards a failure throws
  // ConfigurationError (configuration) or DatabaseError (connection) whose text holds every message
  // shown (never the password).
  void ConectarADO(std::string_view Conexao);
  // The same with a configuration already read (tests, tools).
  void ConectarADO(std::string_view Conexao, const IniFile &ini);

  // The database server's current date and time.
  QDateTime DataHoraServer();

  // Bank "104": the beneficiary code of the account (adqr, parameters by name).
  std::string ContaFinIdentCob(std::string_view BcoNum, std::string_view ContaFinCCorNum) override;

  Query &adqr() { return *Consulta("adqr"); }
  Query &adqrVendedor() { return *Consulta("adqrVendedor"); }
  // The editable salespeople of VENDEDOR (VendCod, VendNome) that the window's grid shows.
  TabelaVendedor &dtsrcVendedor();
  // Closes and reopens adqrVendedor: the rows as they are now.
  void AbrirVendedor();

  // A component by name, null when there is none.
  Query *Consulta(std::string_view Nome);
  const std::vector<std::unique_ptr<Query>> &Componentes() const { return componentes_; }

  // DatabaseError unless called on the thread that created the module.
  void ExigirThread(std::string_view uso) const;

 private:
  void CriarComponentes();
  void DestruirComponentes();

  std::string nome_;
  QString conexao_;
  QThread *thread_;
  bool sqlServer_ = true;
  std::vector<std::unique_ptr<Query>> componentes_;
  std::unique_ptr<TabelaVendedor> vendedor_;
};

}  // namespace quorvel
