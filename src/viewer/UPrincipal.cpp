#include "UPrincipal.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "LmdUtil.h"
#include "ViewerConfig.h"
#include "ViewerVerify.h"

namespace lumidoc::viewer {

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Form1"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  setFont(font);
  resize(447, 267);
  ConfigurarComponentes(LmdNFe, LmdNFeDANFEFR);
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

bool TelaDisponivel() {
  const QString plataforma = QGuiApplication::platformName();
  return plataforma != QStringLiteral("offscreen") && plataforma != QStringLiteral("minimal");
}

// A box for the user who sees the screen; standard error for everyone else.
void TForm1::Avisar(const std::string &mensagem, bool erro) {
  std::fprintf(stderr, "lumidoc: %s\n", mensagem.c_str());
  if (erro) status_ = 1;
}

bool TForm1::FormCreate(const std::string &caminho) {
  const bool caixas = TelaDisponivel() && LmdNFeDANFEFR.MostrarPreview;
  if (caminho.empty()) {
    if (!caixas) {
      Avisar(std::string(kMensagemSemArquivo), true);
      return true;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(),
                    QString::fromUtf8(kMensagemSemArquivo.data(), kMensagemSemArquivo.size()),
                    QMessageBox::Ok);
    box.exec();
    return true;
  }
  try {
    CarregarEImprimir(caminho);
  } catch (const std::exception &e) {
    if (!caixas) {
      Avisar(e.what(), true);
      return true;  // nobody would see the form: end with the status
    }
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void TForm1::CarregarEImprimir(const std::string &caminho) {
  const LadoEscolhido escolha = EscolherLado(caminho);
  if (!escolha.aviso.empty()) Avisar(escolha.aviso, false);
  lado_ = escolha.lado;
  fastFile_ = TemplateDoLado(lado_);
  // The CT-e side loads and prints here when its reader lands.
  if (lado_ == LadoDocumento::CTe) throw std::runtime_error(kMensagemCTeIndisponivel);
  LmdNFeDANFEFR.FastFile = fastFile_;
  LmdNFe.NotasFiscais().LoadFromFile(caminho, false);
  const std::vector<std::string> avisos = LmdNFe.NotasFiscais().Avisos();
  // Nothing could be read: the warning is the error.
  if (LmdNFe.NotasFiscais().Count() == 0 && !avisos.empty()) throw std::runtime_error(avisos[0]);
  for (const std::string &aviso : avisos) Avisar(aviso, true);
  if (!avisos.empty() && TelaDisponivel() && LmdNFeDANFEFR.MostrarPreview) {
    // Shown over the preview once it is open, so the user sees what could be read and why a
    // document is missing.
    QString texto;
    for (const std::string &aviso : avisos) texto += QString::fromStdString(aviso) + '\n';
    QTimer::singleShot(0, [texto] {
      QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(),
                           texto.trimmed());
    });
  }
  ConferirNFe(caminho, LmdNFe, LmdNFeDANFEFR, LerConfiguracaoAssinatura());
  LmdNFeDANFEFR.ImprimirDANFE(nullptr);
}

}  // namespace lumidoc::viewer
