#include "UPrincipal.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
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

bool TForm1::FormCreate(const std::string &caminho) {
  if (caminho.empty()) {
    QMessageBox box(QMessageBox::NoIcon, QString(),
                    QString::fromUtf8(kMensagemSemArquivo.data(), kMensagemSemArquivo.size()),
                    QMessageBox::Ok);
    box.exec();
    return true;
  }
  try {
    CarregarEImprimir(caminho);
  } catch (const std::exception &e) {
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void TForm1::CarregarEImprimir(const std::string &caminho) {
  lado_ = DecidirLado(caminho);
  fastFile_ = TemplateDoLado(lado_);
  if (lado_ == LadoDocumento::CTe) throw std::runtime_error(kMensagemCTeIndisponivel);
  LmdNFeDANFEFR.FastFile = fastFile_;
  LmdNFe.NotasFiscais().LoadFromFile(caminho, false);
  ConferirNFe(caminho, LmdNFe, LmdNFeDANFEFR, LerConfiguracaoAssinatura());
  LmdNFeDANFEFR.ImprimirDANFE(nullptr);
}

}  // namespace lumidoc::viewer
