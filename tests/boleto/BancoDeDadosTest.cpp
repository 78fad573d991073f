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
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>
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
#include "ServidorTdsFalso.h"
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
const std::string kErroOdbc = "Erro ao tentar conectar com o banco de dados através do ODBC.";
const std::string kErroSqlite = "Erro ao tentar conectar com o banco de dados através do SQLite.";

// Every test starts from a fresh demo database and collects the messages shown.
class BancoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    banco_ =
        demo::CriarBancoDemo(::testing::TempDir() + "quorvel-bd-" + std::to_string(getpid()) + "-" +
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
  const bool sqlite = std::string(GetParam()) == "DEMO";
  const std::string driver = std::string("Driver=") + (sqlite ? "SQLite" : "SQLite3") + "\n";
  // Through the driver of the section; without one (no section), through ODBC.
  const std::string kErroConexao = sqlite ? kErroSqlite : kErroOdbc;
  const std::string bd = "BD=" + banco_.BD + "\n";
  struct Caso {
    const char *nome;
    std::string ini;
    const char *alias;
    std::vector<std::string> mensagens;
    bool conecta;  // the connection opens (and is closed again, since the end was requested)
  };
  const std::vector<Caso> casos = {
      {"SemArquivo",
       "",
       "X",
       {"Arquivo de configuração /nonexistent/Brivent.ini não encontrado.\rFavor configurar a "
        "conexão utilizando o aplicativo Brivent."},
       false},
      {"AliasVazio",
       Secao("X", "Usuário=u\n" + bd + driver),
       "",
       {kSemAlias, "Alias  " + kNaoAutenticado, kSemBD, kErroOdbc},
       false},
      {"SemSecao",
       Secao("Y", "Usuário=u\n" + bd + driver),
       "X",
       {"Alias X " + kNaoAutenticado, kSemBD, kErroOdbc},
       false},
      {"ArquivoSemFim",
       "",
       "X",
       {"Não foi possível ler o arquivo de configuração /dev/zero: o caminho é um dispositivo, "
        "não um arquivo comum."},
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
    else if (std::string(c.nome) == "ArquivoSemFim")
      setenv("BRIVENT_INI", "/dev/zero", 1);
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

// The password never reaches a message, even where the connection's detail quotes a value that
// holds it (here the path of a database file that does not exist): it is masked, and a password
// too short to be looked for unambiguously drops the whole detail.
TEST_F(BancoTest, ASenhaNaoApareceNoDetalheDoErro) {
  struct Caso {
    const char *nome;
    std::string senha;
    std::string detalhe;  // what the message must say instead
  } const casos[] = {
      {"Mascarada", "segredo-forte",
       "\nDetalhe: o arquivo de banco de dados /nonexistent/****/x.db não existe."},
      {"DuasVezes", "abcd", "\nDetalhe: o arquivo de banco de dados /nonexistent/****/****.db"},
      {"CurtaDemais", "ab", ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = std::string(c.nome) == "DuasVezes"
                                    ? "/nonexistent/" + c.senha + "/" + c.senha + ".db"
                                    : "/nonexistent/" + c.senha + "/x.db";
    Escrever(Secao("X", "Usuário=u\nBD=" + arquivo + "\nDriver=SQLite\nSenha=" +
                            Encrypt(c.senha, std::string(13, 'z')) + "\n"));
    TDM dm("DM");
    std::string erro;
    try {
      dm.ConectarADO("X");
    } catch (const std::exception &e) {
      erro = e.what();
    }
    EXPECT_NE(erro.find(kErroSqlite), std::string::npos) << erro;
    EXPECT_EQ(erro.find(c.senha), std::string::npos) << erro;
    if (c.detalhe.empty())
      EXPECT_EQ(erro.find("Detalhe"), std::string::npos) << erro;
    else
      EXPECT_NE(erro.find(c.detalhe), std::string::npos) << erro;
  }
}

TEST_P(DriverTest, JanelaListaEditaERele) {
  TDM dm("DM");
  dm.ConectarADO(GetParam());
  TForm1 form(dm);
  EXPECT_EQ(form.windowTitle(), "Vendedores");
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
  EXPECT_EQ(mensagens_[0].rfind("Já existe um vendedor com o código 0000001.", 0), 0u)
      << mensagens_[0];
  EXPECT_EQ(m.data(m.index(2, cod)).toString(), "0000001");
  EXPECT_TRUE(m.isDirty());
  EXPECT_EQ(Ler("select VendNome from VENDEDOR where VendCod = '0000003'")[0][0], "Carla Mendes");
  // Esc undoes it.
  form.reject();
  EXPECT_FALSE(m.isDirty());
  EXPECT_TRUE(form.close());
}

// The editor of the grid's open cell.
QLineEdit *Editor(TForm1 &form) {
  for (auto *e : form.DBGrid1->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
    if (e->isVisible()) return e;
  return nullptr;
}

void Tecla(QWidget *alvo, int tecla) {
  QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier);
  QApplication::sendEvent(alvo, &aperta);
}

// Types `texto` into the cell as the user does: the editor opened on the cell, then the text.
void Digitar(TForm1 &form, const QModelIndex &celula, const QString &texto) {
  form.DBGrid1->setCurrentIndex(celula);
  form.DBGrid1->edit(celula);
  QLineEdit *editor = Editor(form);
  ASSERT_NE(editor, nullptr);
  editor->setText(texto);
}

// Insert, a new row written on leaving it, a duplicate refused once per attempt and kept as
// typed, Esc, and the close that asks before discarding: driven as the user drives them.
TEST_P(DriverTest, JanelaInsertDuplicadoEscFechar) {
  TDM dm("DM");
  dm.ConectarADO(GetParam());
  TForm1 form(dm);
  std::vector<QString> perguntas;
  bool resposta = false;
  form.Confirmar = [&](const QString &p) {
    perguntas.push_back(p);
    return resposta;
  };
  form.show();
  TabelaVendedor &m = dm.dtsrcVendedor();
  const int cod = m.fieldIndex("VendCod"), nome = m.fieldIndex("VendNome");
  ASSERT_EQ(m.rowCount(), 3);

  // Insert on the grid: a new row, its first cell in edit.
  Tecla(form.DBGrid1, Qt::Key_Insert);
  ASSERT_EQ(m.rowCount(), 4);
  EXPECT_EQ(form.DBGrid1->currentIndex(), m.index(3, cod));
  ASSERT_NE(Editor(form), nullptr);
  Editor(form)->setText("0000004");
  Digitar(form, m.index(3, nome), "Diego Alves");
  EXPECT_EQ(Ler("select count(*) from VENDEDOR")[0][0], "3");  // not before leaving the row
  form.DBGrid1->setCurrentIndex(m.index(0, cod));
  EXPECT_TRUE(mensagens_.empty()) << mensagens_[0];
  EXPECT_EQ(Ler("select VendNome from VENDEDOR where VendCod = '0000004'"),
            (std::vector<std::vector<QString>>{{"Diego Alves"}}));
  EXPECT_EQ(form.LinhaPendente(), -1);

  // Insert pressed in a cell being edited: that row is written first, then a row is added.
  Digitar(form, m.index(0, nome), "Ana Souza Lima");
  Tecla(Editor(form), Qt::Key_Insert);
  EXPECT_EQ(Ler("select VendNome from VENDEDOR where VendCod = '0000001'")[0][0], "Ana Souza Lima");
  ASSERT_EQ(m.rowCount(), 5);
  EXPECT_EQ(form.DBGrid1->currentIndex(), m.index(4, cod));
  // A new row left untouched is dropped, without a message.
  form.DBGrid1->setCurrentIndex(m.index(1, cod));
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_TRUE(mensagens_.empty()) << mensagens_[0];

  // A duplicate code: one message for each attempt to leave the row, the row kept as typed
  // and marked, the cursor back on it.
  Tecla(form.DBGrid1, Qt::Key_Insert);
  Editor(form)->setText("0000001");
  Digitar(form, m.index(4, nome), "Outra Ana");
  for (size_t tentativa = 1; tentativa <= 2; ++tentativa) {
    SCOPED_TRACE(tentativa);
    form.DBGrid1->setCurrentIndex(m.index(0, nome));
    QCoreApplication::processEvents();
    ASSERT_EQ(mensagens_.size(), tentativa);
    EXPECT_EQ(mensagens_.back(),
              "Já existe um vendedor com o código 0000001.\rA alteração continua na grade, "
              "marcada: corrija-a e saia da linha para gravar, ou tecle Esc para desfazê-la.");
    EXPECT_EQ(form.DBGrid1->currentIndex().row(), 4);
    EXPECT_EQ(m.data(m.index(4, cod)).toString(), "0000001");
    EXPECT_EQ(m.data(m.index(4, nome)).toString(), "Outra Ana");
    EXPECT_TRUE(m.data(m.index(4, cod), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m.data(m.index(4, nome), Qt::ToolTipRole).toString(),
              "Já existe um vendedor com o código 0000001.");
    EXPECT_EQ(m.headerData(4, Qt::Vertical).toString(), "!");
  }
  // Insert does not stack a second unwritten row on the refused one.
  Tecla(form.DBGrid1, Qt::Key_Insert);
  EXPECT_EQ(mensagens_.size(), 3u);
  EXPECT_EQ(m.rowCount(), 5);
  EXPECT_EQ(Ler("select VendNome from VENDEDOR where VendCod = '0000001'")[0][0], "Ana Souza Lima");

  // Esc in a cell being edited drops only that edit; then Esc undoes the refused row (the
  // window stays); then Esc closes the window.
  Digitar(form, m.index(4, nome), "descartado");
  Tecla(Editor(form), Qt::Key_Escape);
  EXPECT_EQ(Editor(form), nullptr);
  EXPECT_EQ(m.data(m.index(4, nome)).toString(), "Outra Ana");
  EXPECT_EQ(form.LinhaPendente(), 4);
  Tecla(form.DBGrid1, Qt::Key_Escape);
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_EQ(form.LinhaPendente(), -1);
  EXPECT_FALSE(m.data(m.index(3, cod), Qt::BackgroundRole).isValid());
  EXPECT_TRUE(form.isVisible());
  Tecla(form.DBGrid1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());

  // Closing with a refused change asks once; Cancelar goes back to the row, OK discards it.
  form.show();
  mensagens_.clear();
  Digitar(form, m.index(2, cod), "0000002");
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(perguntas.size(), 1u);
  EXPECT_EQ(perguntas[0],
            "Já existe um vendedor com o código 0000002.\nDescartar a alteração não gravada e "
            "fechar a janela?");
  EXPECT_EQ(m.data(m.index(2, cod)).toString(), "0000002");
  resposta = true;
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(perguntas.size(), 2u);
  EXPECT_TRUE(mensagens_.empty()) << mensagens_[0];
  EXPECT_EQ(
      Ler("select VendCod from VENDEDOR order by VendCod"),
      (std::vector<std::vector<QString>>{{"0000001"}, {"0000002"}, {"0000003"}, {"0000004"}}));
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

// Through the export, with the window's own question box: a refused change, then the close
// answered with the box's OK. Vendedor returns and no window is left on screen.
TEST_P(DriverTest, VendedorFechaSemDeixarJanela) {
  ASSERT_EQ(Conectar_quorvel(GetParam()), QUORVEL_OK) << quorvel_last_error();
  QString titulo, tituloPergunta;
  std::vector<QString> botoes;
  QTimer::singleShot(0, [&] {
    auto *janela = dynamic_cast<TForm1 *>(QApplication::activeModalWidget());
    ASSERT_NE(janela, nullptr);
    titulo = janela->windowTitle();
    auto *m = dynamic_cast<QSqlTableModel *>(janela->DBGrid1->model());
    const int cod = m->fieldIndex("VendCod");
    Digitar(*janela, m->index(2, cod), "0000001");
    janela->DBGrid1->setCurrentIndex(m->index(0, cod));  // refused: one message
    QTimer::singleShot(0, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      tituloPergunta = box->windowTitle();
      QAbstractButton *ok = nullptr;
      for (QAbstractButton *b : box->buttons()) {
        botoes.push_back(b->text());
        if (b->text() == "OK") ok = b;
      }
      ASSERT_NE(ok, nullptr);
      ok->click();
    });
    janela->close();
  });
  EXPECT_EQ(Vendedor(), QUORVEL_OK) << quorvel_last_error();
  EXPECT_EQ(titulo, "Vendedores");
  EXPECT_EQ(tituloPergunta, "Mensagem do sistema");
  std::sort(botoes.begin(), botoes.end());
  EXPECT_EQ(botoes, (std::vector<QString>{"Cancelar", "OK"}));
  EXPECT_EQ(mensagens_.size(), 1u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget *w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " "
                                 << w->windowTitle().toStdString();
  EXPECT_EQ(Ler("select VendCod from VENDEDOR where VendNome = 'Carla Mendes'")[0][0], "0000003");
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

// Counts the calls posted to the application object (the library's request to end is one);
// outside the application's own exec() a quit does nothing, so the call itself is counted.
class ContaFim : public QObject {
 public:
  int pedidos = 0;
  bool eventFilter(QObject *alvo, QEvent *e) override {
    if (alvo == qApp && e->type() == QEvent::MetaCall) ++pedidos;
    return false;
  }
};

TEST_F(BancoTest, FalhaPedeOFimDoHospedeiro) {
  // Each box runs an event loop: no quit may reach it before the user has read every box.
  ContaFim fim;
  qApp->installEventFilter(&fim);
  std::vector<int> pedidosAntes;
  DefinirSaidaMensagens([&](const std::string &) {
    QCoreApplication::processEvents();
    pedidosAntes.push_back(fim.pedidos);
  });
  EXPECT_NE(Conectar_quorvel("NAO_EXISTE"), QUORVEL_OK);
  EXPECT_EQ(pedidosAntes, (std::vector<int>{0, 0, 0}));
  QCoreApplication::processEvents();
  EXPECT_EQ(fim.pedidos, 1);
  qApp->removeEventFilter(&fim);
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
  const std::string senha = Encrypt("p;w{d=1", std::string(13, 'z'));
  Escrever("[SQL]\nUsuário=sa\nServidor=127.0.0.1," + std::to_string(PortaLivre()) +
           "\nBD=Faturamento\nSenha=" + senha + "\n");
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(Conectar_quorvel("SQL"), QUORVEL_ERRO_BANCO_DE_DADOS);
  const auto segundos =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio)
          .count();
  EXPECT_LT(segundos, 30);  // bounded by the login timeout, not a hung host
  EXPECT_EQ(mensagens_, std::vector<std::string>{kErroOdbc});
  const std::string erro = quorvel_last_error();
  EXPECT_EQ(erro.rfind(kErroOdbc + "\nDetalhe: [FreeTDS]", 0), 0u) << erro;
  EXPECT_EQ(erro.find("p;w{d=1"), std::string::npos);
  EXPECT_EQ(DMAtual(), nullptr);
}

// Through FreeTDS to a fake server that decodes the login: every value arrives as typed, and
// a value holding "}" (which FreeTDS cannot receive as typed) is refused before anything is
// sent, with a message that names the key and not the value.
TEST_F(BancoTest, FreeTdsEntregaOsValoresComoDigitados) {
  struct Caso {
    const char *nome;
    std::string usuario, senha, bd;
    const char *recusado;  // the start of the message, when refused
  };
  const std::string em = " do alias SQL em " + banco_.BriventIni +
                         " tem o caractere \"}\", que o driver FreeTDS não recebe como digitado.";
  const Caso casos[] = {
      {"Simples", "sa", "segredo", "Faturamento", nullptr},
      {"PontoEVirgulaEIgual", "sa;UID=x", "a;b=c;PWD=d", "Fat;DATABASE=y", nullptr},
      {"ChaveAberta", "u{x", "{abc", "{Fat", nullptr},
      {"Acentos", "joão", "pão-ç€", "Faturação", nullptr},
      {"Brancos", "\" u \"", " p q ", "Fat", nullptr},
      {"SenhaComFechaChave", "sa", "a;b}c{d=e", "Fat", "A senha"},
      {"SenhaQueInjeta", "sa", "x};PWD=outra;", "Fat", "A senha"},
      {"UsuarioComFechaChave", "u}", "segredo", "Fat", "O valor de Usuário"},
      {"BDComFechaChave", "sa", "segredo", "F};x=1", "O valor de BD"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    teste::ServidorTdsFalso servidor(std::chrono::seconds(20));
    Escrever("[SQL]\nUsuário=" + c.usuario + "\nServidor=127.0.0.1," +
             std::to_string(servidor.Porta()) + "\nBD=" + c.bd +
             "\nSenha=" + Encrypt(c.senha, std::string(13, 'z')) + "\n");
    mensagens_.clear();
    const int codigo = Conectar_quorvel("SQL");
    const std::string erro = quorvel_last_error();
    EXPECT_EQ(erro.find(c.senha), std::string::npos) << erro;
    if (c.recusado) {
      servidor.Parar();
      EXPECT_EQ(codigo, QUORVEL_ERRO_CONFIGURACAO);
      ASSERT_EQ(mensagens_.size(), 1u);
      EXPECT_EQ(mensagens_[0].rfind(c.recusado + em + "\rFavor trocar ", 0), 0u) << mensagens_[0];
      EXPECT_FALSE(servidor.Login());
      EXPECT_EQ(servidor.Conexoes(), 0);
      continue;
    }
    // The fake server closes after the login: the connection fails, after the login was sent.
    EXPECT_EQ(codigo, QUORVEL_ERRO_BANCO_DE_DADOS);
    EXPECT_EQ(mensagens_, std::vector<std::string>{kErroOdbc});
    const auto login = servidor.Login();
    ASSERT_TRUE(login);
    const std::string usuario = c.usuario.front() == '"' ? " u " : c.usuario;
    EXPECT_EQ(login->Usuario, usuario);
    EXPECT_EQ(login->Senha, c.senha);
    EXPECT_EQ(login->BD, c.bd);
    EXPECT_EQ(login->Servidor, "127.0.0.1");
  }
}

}  // namespace
}  // namespace quorvel

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
