#include "Conexao.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>

#include "Mensagem.h"
#include "UDM.h"
#include "Unit1.h"

namespace quorvel {

namespace {

// Names of the data modules made so far, for DM, DM_1, DM_2, ...
std::atomic<int> g_modulos{0};

// Qt's connection may only be closed on its own thread: a module released elsewhere (its last
// user a call that another thread made) is deleted by the application's event loop.
void Liberar(TDM *dm) {
  if (QThread::currentThread() == dm->Thread()) {
    delete dm;
    return;
  }
  if (QCoreApplication *app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [dm] { delete dm; }, Qt::QueuedConnection);
}

std::shared_ptr<TDM> NovoDM() {
  const int n = g_modulos++;
  const std::string nome = n == 0 ? "DM" : "DM_" + std::to_string(n);
  return std::shared_ptr<TDM>(new TDM(nome), Liberar);
}

void LiberarDMAtual() { DefinirDMAtual(nullptr); }

}  // namespace

void Conectar(std::string_view Conexao) {
  if (const auto atual = std::dynamic_pointer_cast<TDM>(DMAtual()))
    atual->ExigirThread("Conectar_quorvel");
  GarantirAplicacao();
  // The connection goes before the application object that its driver needs.
  static const bool rotina = (qAddPostRoutine(LiberarDMAtual), true);
  (void)rotina;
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
  TForm1 Form1(*dm, QApplication::activeWindow());
  Form1.exec();
  if (Form1.ErroAoMostrar()) throw DatabaseError(*Form1.ErroAoMostrar());
}

}  // namespace quorvel
