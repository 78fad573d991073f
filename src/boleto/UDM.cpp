#include "UDM.h"

#include <QColor>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QThread>
#include <optional>

#include "IniBrivent.h"
#include "Mensagem.h"
#include "UnitModulo.h"

namespace quorvel {

namespace {

constexpr const char *kSqlContaFinIdentCob =
    "select ContaFinIdentCob from CONTA_FIN with(nolock) where BcoNum = :BcoNum and "
    "ContaFinCCorNum = :ContaFinCCorNum";

bool MesmoTexto(std::string_view a, std::string_view b) { return MesmoNomeIni(a, b); }

// The driver's diagnostics of a failure: the database's text, the driver's and the state code.
std::string Diagnostico(const QSqlError &e) {
  std::string s = e.databaseText().trimmed().toStdString();
  const std::string driver = e.driverText().trimmed().toStdString();
  // The driver's text goes in parentheses after the database's, or stands alone when that is
  // empty: "x", "y" and code "5" give "x (y) [5]". A driver text equal to the database's is not
  // repeated.
  if (!driver.empty() && driver != s)
    s += (s.empty() ? "" : " (") + driver + (s.empty() ? "" : ")");
  const std::string codigo = e.nativeErrorCode().trimmed().toStdString();
  if (!codigo.empty()) s += " [" + codigo + "]";
  return s;
}

// `texto` without any occurrence of the password; a password too short to look for
// unambiguously drops the whole text.
std::string SemSenha(std::string texto, const std::string &senha) {
  if (senha.empty()) return texto;
  if (senha.size() < 4) return texto.find(senha) == std::string::npos ? texto : std::string();
  for (size_t pos; (pos = texto.find(senha)) != std::string::npos;)
    texto.replace(pos, senha.size(), "****");
  return texto;
}

std::string Juntar(const std::vector<std::string> &partes) {
  std::string s;
  for (const auto &p : partes) {
    if (!s.empty()) s += "\n";
    s += p;
  }
  // The messages break their lines with a carriage return, as the box expects; an exception text
  // carries line feeds.
  for (char &c : s)
    if (c == '\r') c = '\n';
  return s;
}

}  // namespace

std::string MensagemErroConexao(bool sqlite) {
  return std::string("Erro ao tentar conectar com o banco de dados através do ") +
         (sqlite ? "SQLite." : "ODBC.");
}

// ---- connection strings --------------------------------------------------------------------

bool PrecisaDeChaves(std::string_view valor) {
  // Emptiness is tested first because front() and back() are undefined on an empty view. Blanks at
  // the ends count because a driver may trim a bare value.
  if (valor.empty() || valor.front() == ' ' || valor.back() == ' ') return true;
  return valor.find_first_of(";{}=") != std::string_view::npos;
}

std::string ValorOdbc(std::string_view valor, bool sempre) {
  // An empty value stays bare unless `sempre` is set, although PrecisaDeChaves answers true for
  // it.
  if (!sempre && (valor.empty() || !PrecisaDeChaves(valor))) return std::string(valor);
  std::string s = "{";
  for (char c : valor) {
    s += c;
    // A closing brace is doubled so that it does not end the value: "a}b" becomes "{a}}b}".
    if (c == '}') s += '}';
  }
  return s + "}";
}

bool DriverFreeTds(const ConnectionParameters &p) {
  return p.Driver.empty() || MesmoTexto(p.Driver, "FreeTDS");
}

const char *CampoQueFreeTdsNaoRecebe(const ConnectionParameters &p) {
  if (!DriverFreeTds(p)) return nullptr;
  const std::pair<const char *, const std::string *> campos[] = {
      {"Servidor", &p.Servidor}, {"BD", &p.BD}, {"Usuário", &p.Usuario}, {"Senha", &p.Senha}};
  for (const auto &[nome, valor] : campos)
    if (valor->find('}') != std::string::npos) return nome;
  return nullptr;
}

std::string StringConexaoOdbc(const ConnectionParameters &p) {
  const bool freeTds = DriverFreeTds(p);
  if (const char *campo = CampoQueFreeTdsNaoRecebe(p))
    throw ConfigurationError(std::string("O driver FreeTDS não recebe \"}\" em ") + campo + ".");
  // SQL Server's drivers take every value in braces; some others (SQLite3's) keep the braces
  // as part of the value, so there only a value that needs them gets them.
  const bool sempre = freeTds || QString::fromStdString(p.Driver).contains(
                                     QLatin1String("SQL Server"), Qt::CaseInsensitive);
  const auto valor = [sempre](std::string_view v) { return ValorOdbc(v, sempre); };
  std::string s = "DRIVER=" + ValorOdbc(freeTds ? "FreeTDS" : p.Driver, true) + ";";
  std::string servidor = p.Servidor, porta;
  // "host,porta", as SQL Server clients write it; FreeTDS takes the port apart.
  if (freeTds) {
    if (const size_t virgula = servidor.rfind(','); virgula != std::string::npos) {
      porta = servidor.substr(virgula + 1);
      servidor.erase(virgula);
    }
  }
  s += "SERVER=" + valor(servidor) + ";";
  if (!porta.empty()) s += "PORT=" + valor(porta) + ";";
  s += "DATABASE=" + valor(p.BD) + ";";
  s += "UID=" + valor(p.Usuario) + ";";
  s += "PWD=" + valor(p.Senha) + ";";
  if (freeTds) s += "TDS_Version=7.4;ClientCharset=UTF-8;";
  // As with Qt's own SQLite driver: a mistyped path must not create an empty database.
  if (QString::fromStdString(p.Driver).contains(QLatin1String("sqlite"), Qt::CaseInsensitive))
    s += "NoCreat=1;";
  return s;
}

// ---- Query ------------------------------------------------------------------------------

Query::Query(const DeclaredComponent &desenho, QString conexao, bool sqlServer)
    : desenho_(desenho), conexao_(std::move(conexao)), sqlServer_(sqlServer) {
  for (size_t i = 0; i < desenho_.Linhas.size(); ++i) {
    if (i) sql_ += "\n";
    sql_ += desenho_.Linhas[i];
  }
}

Query::~Query() = default;

void Query::DefinirSql(std::string_view sql) {
  Fechar();
  sql_ = std::string(sql);
}

bool Query::Ativa() const { return query_ && query_->isActive(); }

void Query::Fechar() { query_.reset(); }

QSqlQuery &Query::Resultado() {
  if (!query_) throw DatabaseError(std::string("A consulta ") + desenho_.Nome + " está fechada.");
  return *query_;
}

void Query::Abrir(const std::vector<std::pair<QString, QVariant>> &parametros) {
  Fechar();
  QString sql = QString::fromStdString(sql_);
  // Table hints are SQL Server's own; other databases refuse them.
  if (!sqlServer_)
    sql.remove(QRegularExpression(QStringLiteral("\\s*with\\s*\\(\\s*nolock\\s*\\)"),
                                  QRegularExpression::CaseInsensitiveOption));
  auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(conexao_, false));
  query->setForwardOnly(true);
  if (!query->prepare(sql))
    throw DatabaseError(std::string("Erro do banco de dados ao preparar ") + desenho_.Nome + ": " +
                        Diagnostico(query->lastError()));
  for (const auto &[nome, valor] : parametros) query->bindValue(QLatin1Char(':') + nome, valor);
  if (!query->exec())
    throw DatabaseError(std::string("Erro do banco de dados em ") + desenho_.Nome + ": " +
                        Diagnostico(query->lastError()));
  query->first();
  query_ = std::move(query);
}

// ---- TDM ------------------------------------------------------------------------------------

TDM::TDM(std::string Nome)
    : nome_(std::move(Nome)),
      conexao_(QStringLiteral("quorvel.") + QString::fromStdString(nome_)),
      thread_(QThread::currentThread()) {
  // Qt's SQL drivers are plugins and need an application object, so this comes before any
  // connection is added.
  GarantirAplicacao();
  CriarComponentes();
}

TDM::~TDM() {
  DestruirComponentes();
  if (QSqlDatabase::contains(conexao_)) {
    // Qt hands a connection only to its own thread; elsewhere (the module released by another
    // thread's connect, under its lock) removing it closes it.
    if (QThread::currentThread() == thread_) QSqlDatabase::database(conexao_, false).close();
    QSqlDatabase::removeDatabase(conexao_);
  }
}

void TDM::CriarComponentes() {
  for (const auto &d : ComponentesDeclarados())
    componentes_.push_back(std::make_unique<Query>(d, conexao_, sqlServer_));
}

void TDM::DestruirComponentes() {
  vendedor_.reset();
  componentes_.clear();
}

QSqlDatabase TDM::Master() const { return QSqlDatabase::database(conexao_, false); }

// The pointer lasts only until the next ConectarADO, which rebuilds the components. An unknown
// name gives null.
Query *TDM::Consulta(std::string_view Nome) {
  for (auto &c : componentes_)
    if (Nome == c->Desenho().Nome) return c.get();
  return nullptr;
}

void TDM::ExigirThread(std::string_view uso) const {
  if (QThread::currentThread() != thread_)
    throw DatabaseError(std::string(uso) +
                        ": a conexão com o banco de dados só pode ser usada no thread que chamou "
                        "Conectar_quorvel; chame-a nesse thread.");
}

void TDM::ConectarADO(std::string_view Conexao) {
  std::optional<IniFile> ini;
  try {
    ini.emplace(CaminhoBriventIni());
  } catch (const ConfigurationError &e) {
    mensagem(e.what());
    SolicitarFim();
    throw;
  }
  ConectarADO(Conexao, *ini);
}

void TDM::ConectarADO(std::string_view Conexao, const IniFile &ini) {
  ExigirThread("Conectar_quorvel");
  const std::string alias(Conexao);
  if (!ini.Existe()) {
    // One box that says where the file was looked for, not the three that an empty section
    // would bring.
    const std::string m = "Arquivo de configuração " + ini.Caminho() +
                          " não encontrado.\rFavor configurar a conexão utilizando o aplicativo "
                          "Brivent.";
    mensagem(m);
    SolicitarFim();
    throw ConfigurationError(Juntar({m}));
  }
  std::vector<std::string> mostradas;
  // Every box first, then one request to end: a quit posted before a later box would end
  // that box's own loop (and close the host's windows) before the user has read it.
  const auto falha = [&](const std::string &m) {
    mensagem(m);
    mostradas.push_back(m);
  };

  ConnectionParameters p;
  p.Usuario = ini.ReadString(alias, "Usuário");
  p.Servidor = ini.ReadString(alias, "Servidor");
  p.BD = ini.ReadString(alias, "BD");
  p.Driver = ini.ReadString(alias, "Driver");
  bool podeConectar = true;
  try {
    p.Senha = Decrypt(ini.ReadString(alias, "Senha"), ChaveSenha());
  } catch (const PasswordFormatError &e) {
    // Connecting with a wrong password would only bring a refused login (or lock the account).
    podeConectar = false;
    falha("A senha do alias " + alias + " em " + ini.Caminho() + " não pode ser lida: " + e.what() +
          ".\rFavor autenticar utilizando o aplicativo Brivent.");
  }
  if (alias.empty()) falha("Informe um alias para conexão.");
  if (const char *campo = CampoQueFreeTdsNaoRecebe(p); podeConectar && campo) {
    // FreeTDS reads a value in braces up to a "}" followed by ";" and keeps a doubled "}}" as
    // it is: no quoting carries a "}" as typed, and one could end the value early and add
    // attributes. Refused, never sent.
    podeConectar = false;
    const bool senha = campo == std::string_view("Senha");
    falha((senha ? std::string("A senha") : "O valor de " + std::string(campo)) + " do alias " +
          alias + " em " + ini.Caminho() +
          " tem o caractere \"}\", que o driver FreeTDS não recebe como digitado.\rFavor trocar " +
          (senha ? "a senha por outra" : "esse valor por outro") +
          " sem \"}\" (no servidor e no aplicativo Brivent).");
  }

  for (auto &c : componentes_) c->Fechar();
  vendedor_.reset();
  if (QSqlDatabase::contains(conexao_)) {
    QSqlDatabase::database(conexao_, false).close();
    QSqlDatabase::removeDatabase(conexao_);
  }

  if (p.Usuario.empty())
    falha("Alias " + alias +
          " não autentidado.\rFavor autenticar utilizando o aplicativo Brivent.");
  if (p.BD.empty())
    falha("Informe os parâmetros adicionais para conexão utilizando o aplicativo Brivent.");

  const bool sqlite = MesmoTexto(p.Driver, "SQLite");
  std::string detalhe;
  bool conectado = false;
  if (podeConectar) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(
          sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"), conexao_);
      if (!db.isValid()) {
        detalhe = std::string("o driver Qt ") + (sqlite ? "QSQLITE" : "QODBC") +
                  " não está instalado (pacote " +
                  (sqlite ? "libqt6sql6-sqlite" : "libqt6sql6-odbc") + ")";
      } else if (sqlite) {
        // Qt would create an empty database in place of a mistyped path.
        if (!QFileInfo(QString::fromStdString(p.BD)).isFile()) {
          detalhe = "o arquivo de banco de dados " + p.BD + " não existe";
        } else {
          db.setDatabaseName(QString::fromStdString(p.BD));
          db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        }
      } else {
        db.setDatabaseName(QString::fromStdString(StringConexaoOdbc(p)));
        db.setConnectOptions(
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                .arg(kTempoLimiteLoginSegundos));
      }
      if (detalhe.empty()) {
        conectado = db.open();
        if (!conectado) detalhe = Diagnostico(db.lastError());
        if (conectado) {
          const auto tipo = db.driver()->dbmsType();
          sqlServer_ = tipo == QSqlDriver::MSSqlServer || tipo == QSqlDriver::Sybase;
        }
      }
    }
    if (!conectado) falha(MensagemErroConexao(sqlite));
  }
  // The queries were made for the dialect found on connecting.
  DestruirComponentes();
  CriarComponentes();
  if (mostradas.empty()) return;

  SolicitarFim();
  if (conectado) Master().close();  // the host was asked to end: nothing uses this connection
  std::string texto = Juntar(mostradas);
  detalhe = SemSenha(detalhe, p.Senha);
  if (!detalhe.empty()) texto += "\nDetalhe: " + detalhe + ".";
  if (!conectado && podeConectar) throw DatabaseError(texto);
  throw ConfigurationError(texto);
}

QDateTime TDM::DataHoraServer() {
  ExigirThread("DataHoraServer");
  if (!Master().isOpen()) throw DatabaseError("Banco de dados não conectado.");
  const QString dbms = Master().driverName();
  const bool sqliteNativo = dbms == QLatin1String("QSQLITE");
  const auto tipo = Master().driver()->dbmsType();
  const char *sql =
      sqlServer_ ? "select GETDATE() DataHoraServer"
      : (sqliteNativo || tipo == QSqlDriver::SQLite || tipo == QSqlDriver::UnknownDbms)
          ? "select strftime('%Y-%m-%d %H:%M:%f','now','localtime') DataHoraServer"
          : "select CURRENT_TIMESTAMP DataHoraServer";
  adqr().DefinirSql(sql);
  adqr().Abrir();
  const QVariant v = adqr().Resultado().value(QStringLiteral("DataHoraServer"));
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
  QDateTime d = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (!d.isValid()) d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
  if (!d.isValid())
    throw DatabaseError("DataHoraServer: o servidor respondeu '" + v.toString().toStdString() +
                        "', que não é uma data e hora.");
  return d;
}

std::string TDM::ContaFinIdentCob(std::string_view BcoNum, std::string_view ContaFinCCorNum) {
  ExigirThread("GerarBoleto do banco 104");
  if (!Master().isOpen())
    throw DatabaseError(
        "Banco de dados não conectado: chame Conectar_quorvel antes de gerar boletos do banco "
        "104.");
  Query &q = adqr();
  q.DefinirSql(kSqlContaFinIdentCob);
  q.Abrir({{QStringLiteral("BcoNum"), QString::fromUtf8(BcoNum.data(), qsizetype(BcoNum.size()))},
           {QStringLiteral("ContaFinCCorNum"),
            QString::fromUtf8(ContaFinCCorNum.data(), qsizetype(ContaFinCCorNum.size()))}});
  std::string codigo;
  if (q.Resultado().isValid()) codigo = q.Resultado().value(0).toString().trimmed().toStdString();
  // Closed at once: an SQLite read left open would hold its lock against every other writer.
  q.Fechar();
  return codigo;
}

void TabelaVendedor::MarcarRecusada(int linha, QString motivo) {
  const int antes = recusada_;
  recusada_ = linha;
  motivo_ = std::move(motivo);
  for (int l : {antes, linha})
    if (l >= 0 && l < rowCount()) {
      emit dataChanged(index(l, 0), index(l, columnCount() - 1));
      emit headerDataChanged(Qt::Vertical, l, l);
    }
}

QVariant TabelaVendedor::data(const QModelIndex &index, int role) const {
  if (index.isValid() && index.row() == recusada_) {
    if (role == Qt::BackgroundRole) return QColor(255, 218, 218);
    if (role == Qt::ToolTipRole) return motivo_;
  }
  return QSqlTableModel::data(index, role);
}

QVariant TabelaVendedor::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical && section == recusada_ && role == Qt::DisplayRole)
    return QStringLiteral("!");
  return QSqlTableModel::headerData(section, orientation, role);
}

TabelaVendedor &TDM::dtsrcVendedor() {
  if (!vendedor_) {
    vendedor_ = std::make_unique<TabelaVendedor>(nullptr, Master());
    vendedor_->setEditStrategy(QSqlTableModel::OnManualSubmit);
  }
  return *vendedor_;
}

void TDM::AbrirVendedor() {
  ExigirThread("Vendedor");
  if (!Master().isOpen())
    throw DatabaseError("Banco de dados não conectado: chame Conectar_quorvel antes de Vendedor.");
  TabelaVendedor &m = dtsrcVendedor();
  m.Desmarcar();
  m.setTable(QStringLiteral("VENDEDOR"));
  if (!m.select() || m.fieldIndex(QStringLiteral("VendCod")) < 0 ||
      m.fieldIndex(QStringLiteral("VendNome")) < 0)
    throw DatabaseError(
        "Não foi possível ler os vendedores (tabela VENDEDOR, colunas VendCod e "
        "VendNome): " +
        Diagnostico(m.lastError()));
  while (m.canFetchMore()) m.fetchMore();
}

}  // namespace quorvel
