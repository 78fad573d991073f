#include "Mensagem.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "Conexao.h"

namespace quorvel {

namespace {

std::mutex g_saida_mutex;
std::function<void(const std::string &)> g_saida;
QCoreApplication *g_aplicacao_propria = nullptr;

QString ParaExibir(const std::string &s) {
  QString t = QString::fromStdString(s);
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

bool Definida(const char *variavel) {
  const char *v = std::getenv(variavel);
  return v != nullptr && *v != '\0';
}

}  // namespace

bool TemTela() {
  // The cast gives null both without an application object and with a plain QCoreApplication,
  // neither of which can show a box.
  if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) return false;
  const QString plataforma = QGuiApplication::platformName();
  return plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal");
}

void DefinirSaidaMensagens(std::function<void(const std::string &)> saida) {
  std::lock_guard lock(g_saida_mutex);
  g_saida = std::move(saida);
}

void mensagem(const std::string &strTexto) {
  std::function<void(const std::string &)> saida;
  {
    std::lock_guard lock(g_saida_mutex);
    saida = g_saida;
  }
  if (saida) {
    saida(strTexto);
    return;
  }
  if (TemTela()) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(kTituloMensagem),
                    ParaExibir(strTexto), QMessageBox::Ok);
    // Above every window of the application, so that none can hide it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    AtualizarTela();
    return;
  }
  std::cerr << kTituloMensagem << ": " << ParaExibir(strTexto).toStdString() << std::endl;
}

void SolicitarFim() {
  QCoreApplication *app = QCoreApplication::instance();
  if (app == nullptr || app == g_aplicacao_propria) return;
  QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void GarantirAplicacao() {
  static std::mutex criando;
  std::lock_guard lock(criando);
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char nome[] = "quorvel";
  static char *argv[] = {nome, nullptr};
  if (Definida("QT_QPA_PLATFORM") || Definida("DISPLAY") || Definida("WAYLAND_DISPLAY")) {
    g_aplicacao_propria = new QApplication(argc, argv);
  } else {
    // No display: a GUI application on the offscreen platform, which the printed boletos need
    // for their fonts (a window still refuses to open: it needs a QApplication).
    static int argcTela = 3;
    static char opcao[] = "-platform", plataforma[] = "offscreen";
    static char *argvTela[] = {nome, opcao, plataforma, nullptr};
    g_aplicacao_propria = new QGuiApplication(argcTela, argvTela);
  }
}

void AtualizarTela() {
  QCoreApplication *app = QCoreApplication::instance();
  if (app == nullptr || app != g_aplicacao_propria || !qobject_cast<QGuiApplication *>(app)) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QGuiApplication::sync();
}

QApplication &AplicacaoComJanelas() {
  GarantirAplicacao();
  auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
  if (app == nullptr)
    throw UnavailableError(
        "Sem tela gráfica: a janela de vendedores precisa de uma tela (DISPLAY ou "
        "WAYLAND_DISPLAY), ou de QT_QPA_PLATFORM=offscreen, e de um QApplication no programa.");
  return *app;
}

}  // namespace quorvel
