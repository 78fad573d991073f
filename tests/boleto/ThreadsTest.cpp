// Conectar_quorvel called by 16 threads at once from a host without a Qt application of its
// own (and without a display): no crash, the library's application object made once on a
// connecting thread, the last connect current and exactly one connection left open. Also
// built with ThreadSanitizer by scripts/test-tsan.sh (suppressions in tsan.supp: Qt and the
// database drivers are not instrumented).
#include <gtest/gtest.h>
#include <quorvel.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BancoDemo.h"
#include "Conexao.h"
#include "Mensagem.h"
#include "UDM.h"

namespace quorvel {
namespace {

constexpr int kThreads = 16;

std::string g_pasta;

// The library's connections still registered with Qt.
int ConexoesAbertas() {
  int n = 0;
  for (const QString &nome : QSqlDatabase::connectionNames())
    if (nome.startsWith(QLatin1String("quorvel."))) ++n;
  return n;
}

struct Rodada {
  std::vector<int> codigos = std::vector<int>(kThreads, -1);
};

// Every thread waits for the others, then connects under `alias(i)`.
template <typename Alias>
Rodada Conectar16(Alias alias) {
  Rodada r;
  std::atomic<int> prontos{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      ++prontos;
      while (prontos.load() < kThreads) std::this_thread::yield();
      r.codigos[i] = Conectar_quorvel(alias(i));
    });
  for (auto &t : threads) t.join();
  return r;
}

class ThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirSaidaMensagens([this](const std::string &m) {
      std::lock_guard lock(mutex_);
      mensagens_.push_back(m);
    });
  }
  void TearDown() override { DefinirSaidaMensagens(nullptr); }
  std::mutex mutex_;
  std::vector<std::string> mensagens_;
};

TEST_F(ThreadsTest, DezesseisConectamAoMesmoTempo) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);  // a host without Qt
  // Both drivers, alternately.
  const Rodada r = Conectar16([](int i) { return i % 2 ? "DEMO_ODBC" : "DEMO"; });
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(r.codigos[i], QUORVEL_OK) << "thread " << i;
  EXPECT_TRUE(mensagens_.empty()) << mensagens_[0];

  // One application object, made by a connecting thread (not this one).
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_NE(QCoreApplication::instance()->thread(), QThread::currentThread());
  // The connects ran one at a time: the last one made the sixteenth module, which is current
  // and open; every module it replaced is released with its connection.
  std::weak_ptr<DataModuleBase> primeiro = DMAtual();
  {
    const auto atual = std::dynamic_pointer_cast<TDM>(primeiro.lock());
    ASSERT_NE(atual, nullptr);
    EXPECT_EQ(atual->Nome(), "DM_" + std::to_string(kThreads - 1));
  }
  EXPECT_EQ(ConexoesAbertas(), 1);
  EXPECT_EQ(QSqlDatabase::connectionNames().filter(QLatin1String("quorvel.")),
            QStringList{QStringLiteral("quorvel.DM_15")});

  // A second round where a quarter fail: the failures show their messages and leave a working
  // connection current; still exactly one.
  const Rodada s = Conectar16([](int i) { return i % 4 == 3 ? "NAO_EXISTE" : "DEMO"; });
  for (int i = 0; i < kThreads; ++i)
    EXPECT_EQ(s.codigos[i], i % 4 == 3 ? QUORVEL_ERRO_BANCO_DE_DADOS : QUORVEL_OK) << i;
  EXPECT_TRUE(primeiro.expired());
  ASSERT_NE(DMAtual(), nullptr);
  EXPECT_EQ(ConexoesAbertas(), 1) << QSqlDatabase::connectionNames().join(' ').toStdString();
  {
    std::lock_guard lock(mutex_);
    EXPECT_EQ(mensagens_.size(), 4u * 3u);  // alias not authenticated, no database, connection
  }
  // The current module belongs to a thread that has ended: here it is refused, not used.
  EXPECT_EQ(Vendedor(), QUORVEL_ERRO_BANCO_DE_DADOS);
  DefinirDMAtual(nullptr);
  EXPECT_EQ(ConexoesAbertas(), 0);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char **argv) {
  // A host without a display: the library makes a QCoreApplication.
  for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(v);
  // The demo database is written by a child process, so that this one starts without Qt.
  char modelo[] = "/tmp/quorvel-threads-XXXXXX";
  if (mkdtemp(modelo) == nullptr) return 2;
  const pid_t filho = fork();
  if (filho == 0) {
    int n = 1;
    char nome[] = "quorvel-threads";
    char *args[] = {nome, nullptr};
    QCoreApplication app(n, args);
    try {
      quorvel::demo::CriarBancoDemo(modelo);
    } catch (const std::exception &e) {
      fprintf(stderr, "%s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  int estado = 0;
  if (filho < 0 || waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado) ||
      WEXITSTATUS(estado) != 0)
    return 2;
  setenv("BRIVENT_INI", (std::string(modelo) + "/Brivent.ini").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int resultado = RUN_ALL_TESTS();
  std::error_code ignorado;
  std::filesystem::remove_all(modelo, ignorado);
  return resultado;
}
