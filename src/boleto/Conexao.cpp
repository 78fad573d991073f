#include "Conexao.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QThread>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Mensagem.h"
#include "UDM.h"
#include "Unit1.h"

namespace quorvel {

namespace {

// Connections are made one at a time, whatever thread calls: the first sets up Qt's
// application object and its SQL drivers, and every one changes Qt's registry of connections
// and the current module. A module is released under the same lock (recursive: a connect
// releases the module it replaces).
std::recursive_mutex g_conectando;

// Names of the data modules made so far, for DM, DM_1, DM_2, ...
int g_modulos = 0;

// A module may be released on any thread (its last user may be a call of another thread,
// and its own thread may have ended): under the lock nothing else touches Qt's connections.
void Liberar(TDM *dm) {
  std::lock_guard lock(g_conectando);
  delete dm;
}

std::shared_ptr<TDM> NovoDM() {
  const int n = g_modulos++;
  const std::string nome = n == 0 ? "DM" : "DM_" + std::to_string(n);
  return std::shared_ptr<TDM>(new TDM(nome), Liberar);
}

void LiberarDMAtual() { DefinirDMAtual(nullptr); }

}  // namespace

void Conectar(std::string_view Conexao) {
  std::lock_guard lock(g_conectando);
  GarantirAplicacao();
  static std::once_flag preparado;
  std::call_once(preparado, [] {
    // The SQL driver plugins are looked up once, here; the connection goes before the
    // application object that its driver needs.
    (void)QSqlDatabase::drivers();
    qAddPostRoutine(LiberarDMAtual);
  });
  const std::shared_ptr<TDM> dm = NovoDM();
  dm->ConectarADO(Conexao);  // throws after showing its messages
  DefinirDMAtual(dm);
}

void MostrarVendedor() {
  const auto dm = std::dynamic_pointer_cast<TDM>(DMAtual());
  if (!dm)
    throw DatabaseError("Banco de dados não conectado: chame Conectar_quorvel antes de Vendedor.");
  dm->ExigirThread("Vendedor");
  QApplication &app = AplicacaoComJanelas();
  if (QThread::currentThread() != app.thread())
    throw DatabaseError("Vendedor: a janela só pode ser mostrada no thread do QApplication.");
  std::optional<std::string> erro;
  {
    TForm1 Form1(*dm, QApplication::activeWindow());
    Form1.exec();
    erro = Form1.ErroAoMostrar();
  }
  AtualizarTela();
  if (erro) throw DatabaseError(*erro);
}

}  // namespace quorvel
