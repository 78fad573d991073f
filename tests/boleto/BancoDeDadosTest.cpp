// The billing database through real drivers: the demo's SQLite database through Qt's SQLite
// driver ("DEMO") and through the SQLite3 ODBC driver of unixODBC ("DEMO_ODBC", the code path
// of SQL Server), the messages of a failed connection, SQL Server through FreeTDS on a port
// where nothing listens, bank 104 and the salesperson window (offscreen).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <quorvel.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "BancoDemo.h"
#include "Boleto.h"
#include "Conexao.h"
#include "IniBrivent.h"
#include "Mensagem.h"
#include "UDM.h"
#include "Unit1.h"
#include "ValidadorBoleto.h"

namespace quorvel {
namespace {

const std::string kNaoAutenticado =
    "não autentidado.\rFavor autenticar utilizando o aplicativo Brivent.";
const std::string kSemBD =
    "Informe os parâmetros adicionais para conexão utilizando o aplicativo Brivent.";
const std::string kSemAlias = "Informe um alias para conexão.";
const std::string kErroConexao = "Erro ao tentar conectar com o banco de dados através do ADO.";

// Every test starts from a fresh demo database and collects the messages shown.
class BancoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    banco_ = demo::CriarBancoDemo(::testing::TempDir() + "quorvel-bd-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    setenv("BRIVENT_INI", banco_.BriventIni.c_str(), 1);
    DefinirSaidaMensagens([this](const std::string &m) { mensagens_.push_back(m); });
  }
  void TearDown() override {
    DefinirSaidaMensagens(nullptr);
    DefinirDMAtual(nullptr);
    // The quits that failed connections posted must not end a later test's event loop.
    QCoreApplication::removePostedEvents(qApp);
  }

  // Runs the SQL on a connection of the test's own.
  std::vector<std::vector<QString>> Ler(const QString &sql) {
    std::vector<std::vector<QString>> linhas;
    {
      QSqlDatabase db =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste"));
      db.setDatabaseName(QString::fromStdString(banco_.BD));
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
      while (q.next()) {
        std::vector<QString> l;
        for (int i = 0; i < q.record().count(); ++i) l.push_back(q.value(i).toString());
        linhas.push_back(l);
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste"));
    return linhas;
  }

  void Escrever(const std::string &ini) { std::ofstream(banco_.BriventIni) << ini; }

  demo::DemoBank banco_;
  std::vector<std::string> mensagens_;
};

// ---- both drivers ---------------------------------------------------------------------------

class DriverTest : public BancoTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(DriverTest, ConectaPeloAlias) {
  TDM dm("DM");
  dm.ConectarADO(GetParam());
  EXPECT_TRUE(mensagens_.empty());
  EXPECT_TRUE(dm.Master().isOpen());
  EXPECT_FALSE(dm.SqlServer());
  // Every component of the stored design, created unopened.
  EXPECT_EQ(dm.Componentes().size(), 26u);
  for (const auto &c : dm.Componentes()) EXPECT_FALSE(c->Ativa()) << c->Desenho().Nome;
  ASSERT_NE(dm.Consulta("adspInserirCobBanc"), nullptr);
  EXPECT_EQ(dm.Consulta("adqrUpdNossoNumero")->Desenho().Parametros.size(), 10u);
  EXPECT_EQ(dm.adqrVendedor().Sql(), "select VendCod,VendNome from VENDEDOR");
}

TEST_P(DriverTest, DataHoraServer) {
  TDM dm("DM");
  dm.ConectarADO(GetParam());
  const QDateTime agora = QDateTime::currentDateTime();
  const QDateTime servidor = dm.DataHoraServer();
  ASSERT_TRUE(servidor.isValid());
  EXPECT_LT(std::abs(servidor.secsTo(agora)), 120) << servidor.toString().toStdString();
}

TEST_P(DriverTest, Banco104ComESemLinha) {
  ASSERT_EQ(Conectar_quorvel(GetParam()), QUORVEL_OK) << quorvel_last_error();
  // With a row: the beneficiary code 1234567 of account 0001234-5.
  const auto r = GerarBoleto(
      BoletoInput{"104", "1234", "0001234-5", "", "14000000000000001", "", 43966.0, 1507500});
  EXPECT_EQ(r[indice::CodigoBarras], "10491825600000150751234567000100040000000014");
  EXPECT_EQ(r[indice::LinhaDigitavel], "10491.23456 67000.100049 00000.000141 1 82560000015075");
  EXPECT_EQ(validador::ErroCodigoBarras(r[indice::CodigoBarras]), "");
  // The account is a parameter: a quote in it finds nothing and changes no statement.
  for (const char *conta : {"0000000-0", "0001234-5' or '1'='1"}) {
    try {
      GerarBoleto(BoletoInput{"104", "1234", conta, "", "14000000000000001", "", 43966.0, 1});
      ADD_FAILURE() << conta;
    } catch (const InputError &e) {
      EXPECT_EQ(std::string(e.what()), "Banco 104: a conta '" + std::string(conta) +
                                           "' não tem código do beneficiário (ContaFinIdentCob "
                                           "em CONTA_FIN); o código deve ter 7 dígitos.");
    }
  }
  EXPECT_EQ(Ler("select count(*) from CONTA_FIN")[0][0], "3");
}

// Writes the configuration of a test to run through the given driver.
std::string Secao(const char *alias, const std::string &corpo) {
  return "[" + std::string(alias) + "]\n" + corpo;
}

TEST_P(DriverTest, MensagensNaOrdem) {
  const std::string driver =
      std::string("Driver=") + (std::string(GetParam()) == "DEMO" ? "SQLite" : "SQLite3") + "\n";
  const std::string bd = "BD=" + banco_.BD + "\n";
  struct Caso {
    const char *nome;
    std::string ini;
    const char *alias;
    std::vector<std::string> mensagens;
    bool conecta;  // the connection opens (and is closed again, since the end was requested)
  };
  const std::vector<Caso> casos = {
      {"SemArquivo", "", "X", {"Alias X " + kNaoAutenticado, kSemBD, kErroConexao}, false},
      {"AliasVazio",
       Secao("X", "Usuário=u\n" + bd + driver),
       "",
       {kSemAlias, "Alias  " + kNaoAutenticado, kSemBD, kErroConexao},
       false},
      {"SemSecao",
       Secao("Y", "Usuário=u\n" + bd + driver),
       "X",
       {"Alias X " + kNaoAutenticado, kSemBD, kErroConexao},
       false},
      {"SemUsuario", Secao("X", bd + driver), "X", {"Alias X " + kNaoAutenticado}, true},
      {"SemBD", Secao("X", "Usuário=u\n" + driver), "X", {kSemBD, kErroConexao}, false},
      {"ArquivoDoBDAusente",
       Secao("X", "Usuário=u\nBD=/nonexistent/x.db\n" + driver),
       "X",
       {kErroConexao},
       false},
      {"SenhaInvalida",
       Secao("X", "Usuário=u\n" + bd + driver + "Senha=não*base64\n"),
       "X",
       {"A senha do alias X em " + banco_.BriventIni +
        " não pode ser lida: a senha gravada não está em Base64 válido (letras, dígitos, \"+\", "
        "\"/\" e \"=\" no final).\rFavor autenticar utilizando o aplicativo Brivent."},
       false},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    if (std::string(c.nome) == "SemArquivo")
      setenv("BRIVENT_INI", "/nonexistent/Brivent.ini", 1);
    else
      setenv("BRIVENT_INI", banco_.BriventIni.c_str(), 1), Escrever(c.ini);
    mensagens_.clear();
    TDM dm("DM");
    EXPECT_ANY_THROW(dm.ConectarADO(c.alias));
    EXPECT_EQ(mensagens_, c.mensagens);
    EXPECT_FALSE(dm.Master().isOpen());
  }
}

TEST_P(DriverTest, SenhasCurtasEAusentes) {
  // No "Senha", or one that decodes to 13 characters or fewer: the empty password (SQLite
  // takes any), no message.
  for (const char *senha : {"", "Senha=\n", "Senha=eHh4eHh4eHh4eHh4eA==\n"}) {
    Escrever(Secao("X", "Usuário=u\nBD=" + banco_.BD + "\nDriver=" +
                            (std::string(GetParam()) == "DEMO" ? "SQLite" : "SQLite3") + "\n" +
                            senha));
    TDM dm("DM");
    EXPECT_NO_THROW(dm.ConectarADO("x")) << senha;  // the alias without regard to case
    EXPECT_TRUE(mensagens_.empty());
  }
}

TEST_P(DriverTest, JanelaListaEditaERele) {
  TDM dm("DM");
  dm.ConectarADO(GetParam());
  TForm1 form(dm);
  EXPECT_EQ(form.windowTitle(), "Form1");
  EXPECT_EQ(form.size(), QSize(473, 308));
  form.show();
  QSqlTableModel &m = dm.dtsrcVendedor();
  ASSERT_EQ(m.rowCount(), 3);
  const int cod = m.fieldIndex("VendCod"), nome = m.fieldIndex("VendNome");
  EXPECT_EQ(m.headerData(cod, Qt::Horizontal).toString(), "VendCod");
  EXPECT_EQ(m.data(m.index(1, nome)).toString(), "Bruno Lima");

  // Edit a name in place, leave the row: written to VENDEDOR.
  form.DBGrid1->setCurrentIndex(m.index(1, nome));
  ASSERT_TRUE(m.setData(m.index(1, nome), QStringLiteral("Bruno Lima Filho")));
  form.DBGrid1->setCurrentIndex(m.index(2, nome));
  EXPECT_TRUE(mensagens_.empty()) << mensagens_[0];
  EXPECT_EQ(Ler("select VendNome from VENDEDOR where VendCod = '0000002'")[0][0],
            "Bruno Lima Filho");

  // A second show re-reads what others wrote meanwhile.
  form.hide();
  Ler("insert into VENDEDOR values ('0000004', 'Diego Alves')");
  form.show();
  EXPECT_EQ(m.rowCount(), 4);

  // A duplicate code is refused with a message; the typed change stays in the grid.
  form.DBGrid1->setCurrentIndex(m.index(2, cod));
  ASSERT_TRUE(m.setData(m.index(2, cod), QStringLiteral("0000001")));
  EXPECT_FALSE(form.Gravar());
  ASSERT_EQ(mensagens_.size(), 1u);
  EXPECT_EQ(mensagens_[0].rfind("Não foi possível gravar a alteração na tabela VENDEDOR", 0), 0u)
      << mensagens_[0];
  EXPECT_EQ(m.data(m.index(2, cod)).toString(), "0000001");
  EXPECT_TRUE(m.isDirty());
  EXPECT_EQ(Ler("select VendNome from VENDEDOR where VendCod = '0000003'")[0][0], "Carla Mendes");
  // Closing keeps the window open while the change is refused; Esc undoes it.
  EXPECT_FALSE(form.close());
  form.reject();
  EXPECT_FALSE(m.isDirty());
  EXPECT_TRUE(form.close());
}

TEST_P(DriverTest, ExcluirPedeConfirmacao) {
  TDM dm("DM");
  dm.ConectarADO(GetParam());
  TForm1 form(dm);
  form.show();
  std::vector<QString> perguntas;
  bool resposta = false;
  form.Confirmar = [&](const QString &p) {
    perguntas.push_back(p);
    return resposta;
  };
  EXPECT_FALSE(form.ExcluirLinha(0));
  EXPECT_EQ(Ler("select count(*) from VENDEDOR")[0][0], "3");
  resposta = true;
  EXPECT_TRUE(form.ExcluirLinha(0));
  EXPECT_EQ(Ler("select count(*) from VENDEDOR")[0][0], "2");
  EXPECT_EQ(perguntas, (std::vector<QString>{"Excluir o registro?", "Excluir o registro?"}));
}

TEST_P(DriverTest, VendedorModalRetornaAoFechar) {
  ASSERT_EQ(Conectar_quorvel(GetParam()), QUORVEL_OK) << quorvel_last_error();
  int linhas = -1;
  QTimer::singleShot(0, [&] {
    auto *janela = dynamic_cast<TForm1 *>(QApplication::activeModalWidget());
    ASSERT_NE(janela, nullptr);
    linhas = janela->DBGrid1->model()->rowCount();
    janela->close();
  });
  EXPECT_EQ(Vendedor(), QUORVEL_OK) << quorvel_last_error();
  EXPECT_EQ(linhas, 3);
  // Once more, with a table that is gone: the error reaches the caller.
  Ler("drop table VENDEDOR");
  QTimer::singleShot(2000, [] {
    if (QWidget *w = QApplication::activeModalWidget()) w->close();
  });
  EXPECT_EQ(Vendedor(), QUORVEL_ERRO_BANCO_DE_DADOS);
  EXPECT_EQ(std::string(quorvel_last_error()).rfind("Não foi possível ler os vendedores", 0), 0u)
      << quorvel_last_error();
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriverTest, ::testing::Values("DEMO", "DEMO_ODBC"),
                         [](const auto &caso) { return std::string(caso.param); });

// ---- the current data module ----------------------------------------------------------------

TEST_F(BancoTest, ConexaoRepetidaUsaAUltima) {
  ASSERT_EQ(Conectar_quorvel("DEMO"), QUORVEL_OK);
  std::weak_ptr<DataModuleBase> primeiro = DMAtual();
  EXPECT_EQ(std::dynamic_pointer_cast<TDM>(DMAtual())->Nome(), "DM");
  ASSERT_EQ(Conectar_quorvel("DEMO_ODBC"), QUORVEL_OK);
  EXPECT_TRUE(primeiro.expired());  // released once replaced
  const auto segundo = std::dynamic_pointer_cast<TDM>(DMAtual());
  EXPECT_EQ(segundo->Master().driverName(), "QODBC");
  EXPECT_NE(segundo->Nome(), "DM");
  // A failed connection leaves the working one current.
  EXPECT_EQ(Conectar_quorvel("NAO_EXISTE"), QUORVEL_ERRO_BANCO_DE_DADOS);
  EXPECT_EQ(DMAtual(), segundo);
  TResultArray r;
  EXPECT_EQ(GerarBoleto("104", "1234", "0009876-1", "", "14000000000000001", "", 0, 0, &r),
            QUORVEL_OK);
  EXPECT_EQ(std::string(r.item[QUORVEL_CODIGO_BARRAS]).substr(19, 7), "7654321");
  EXPECT_EQ(validador::ErroCodigoBarras(r.item[QUORVEL_CODIGO_BARRAS]), "");
}

TEST_F(BancoTest, OutroThreadERecusado) {
  ASSERT_EQ(Conectar_quorvel("DEMO"), QUORVEL_OK);
  int codigo = -1, outroBanco = -1;
  std::string mensagem;
  std::thread([&] {
    TResultArray r;
    codigo = GerarBoleto("104", "1234", "0001234-5", "", "14000000000000001", "", 0, 0, &r);
    mensagem = quorvel_last_error();
    outroBanco = GerarBoleto("237", "1234-5", "0012345-6", "09", "00000012345", "", 0, 0, &r);
  }).join();
  EXPECT_EQ(codigo, QUORVEL_ERRO_BANCO_DE_DADOS);
  EXPECT_EQ(mensagem,
            "GerarBoleto do banco 104: a conexão com o banco de dados só pode ser usada no thread "
            "que chamou Conectar_quorvel; chame-a nesse thread.");
  EXPECT_EQ(outroBanco, QUORVEL_OK);
}

TEST_F(BancoTest, FalhaPedeOFimDoHospedeiro) {
  // The host's event loop ends by itself: the failed connection posted a quit to it.
  EXPECT_NE(Conectar_quorvel("NAO_EXISTE"), QUORVEL_OK);
  bool expirou = false;
  QTimer::singleShot(10000, [&] {
    expirou = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(expirou);
}

// ---- SQL Server through FreeTDS -------------------------------------------------------------

// A loopback port where nothing listens: bound, then released.
int PortaLivre() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

TEST_F(BancoTest, SqlServerInalcancavelFalhaLogo) {
  const std::string senha = Encrypt("p;w}d=1", std::string(13, 'z'));
  Escrever("[SQL]\nUsuário=sa\nServidor=127.0.0.1," + std::to_string(PortaLivre()) +
           "\nBD=Faturamento\nSenha=" + senha + "\n");
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(Conectar_quorvel("SQL"), QUORVEL_ERRO_BANCO_DE_DADOS);
  const auto segundos =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio)
          .count();
  EXPECT_LT(segundos, 30);  // bounded by the login timeout, not a hung host
  EXPECT_EQ(mensagens_, std::vector<std::string>{kErroConexao});
  const std::string erro = quorvel_last_error();
  EXPECT_EQ(erro.rfind(kErroConexao + "\nDetalhe: [FreeTDS]", 0), 0u) << erro;
  EXPECT_EQ(erro.find("p;w}d=1"), std::string::npos);
  EXPECT_EQ(DMAtual(), nullptr);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
