#include "UPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "LmdUtil.h"
#include "ReportWindow.h"
#include "ViewerConfig.h"
#include "ViewerEventos.h"
#include "ViewerVerify.h"

namespace lumidoc::viewer {

MainForm::MainForm(QWidget *parent) : QWidget(parent) {
  report::InstallReportWindow();  // the form shows and prints its reports
  setWindowTitle(QStringLiteral("Form1"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  setFont(font);
  resize(447, 267);
  ConfigurarComponentes(LmdNFe, LmdNFeDANFEFR);
  ConfigurarComponentesCTe(LmdCTe, LmdCTeDACTEFR);
  ConfigurarComponentesMDFe(LmdMDFe, LmdMDFeDAMDFEFR);
  ConfigurarComponentesNFSe(LmdNFSe, LmdNFSeDANFSeFR);
  ConfigurarDacce(Dacce);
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
void MainForm::Avisar(const std::string &mensagem, bool erro) {
  std::fprintf(stderr, "lumidoc: %s\n", mensagem.c_str());
  if (erro) status_ = 1;
}

bool MainForm::FormCreate(const std::string &caminho) {
  const bool caixas = TelaDisponivel() && LmdNFeDANFEFR.MostrarPreview;
  if (caminho.empty()) {
    if (!caixas) {
      Avisar(std::string(kMensagemSemArquivo), true);
      return true;
    }
    // Started from the menu, not on a file: the message, and a way to choose one.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                    QString::fromUtf8(kMensagemSemArquivo.data(), kMensagemSemArquivo.size()));
    QPushButton *abrir = box.addButton(QStringLiteral("Abrir arquivo…"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Fechar"), QMessageBox::RejectRole);
    box.setDefaultButton(abrir);
    box.exec();
    if (box.clickedButton() != abrir) return true;
    const QString escolhido = QFileDialog::getOpenFileName(
        nullptr, QStringLiteral("Abrir documento fiscal"), QDir::homePath(),
        QStringLiteral("Documentos fiscais (*.xml *.XML);;Todos os arquivos (*)"));
    if (escolhido.isEmpty()) return true;
    return FormCreate(escolhido.toStdString());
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

// The warnings of a load: nothing could be read, the first one is the error; else each goes to
// standard error and, over the preview once it is open, to the user, who then sees what could
// be read and why a document is missing.
void MainForm::MostrarAvisos(int documentos, const std::vector<std::string> &avisos, bool preview) {
  if (documentos == 0 && !avisos.empty()) throw std::runtime_error(avisos[0]);
  for (const std::string &aviso : avisos) Avisar(aviso, true);
  if (!avisos.empty() && TelaDisponivel() && preview) {
    QString texto;
    for (const std::string &aviso : avisos) texto += QString::fromStdString(aviso) + '\n';
    QTimer::singleShot(0, [texto] {
      QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(),
                           texto.trimmed());
    });
  }
}

void MainForm::CarregarEImprimirCTe(const ParsedFilePtr &arquivo) {
  LmdCTeDACTEFR.FastFile = fastFile_;
  LmdCTe.Conhecimentos().LoadFromParsed(arquivo);
  MostrarAvisos(LmdCTe.Conhecimentos().Count(), LmdCTe.Conhecimentos().Avisos(),
                LmdCTeDACTEFR.MostrarPreview);
  AplicarEventosAoLado(LmdCTe.Conhecimentos(), arquivo->Nome());
  ConferirCTe(LmdCTe, LmdCTeDACTEFR, LerConfiguracaoAssinatura());
  LmdCTe.Conhecimentos().SoltarArquivosLidos();
  LmdCTeDACTEFR.ImprimirDACTE(nullptr);
}

void MainForm::CarregarEImprimirMDFe(const ParsedFilePtr &arquivo) {
  LmdMDFeDAMDFEFR.FastFile = fastFile_;
  LmdMDFe.Manifestos().LoadFromParsed(arquivo);
  MostrarAvisos(LmdMDFe.Manifestos().Count(), LmdMDFe.Manifestos().Avisos(),
                LmdMDFeDAMDFEFR.MostrarPreview);
  ConferirMDFe(LmdMDFe, LmdMDFeDAMDFEFR, LerConfiguracaoAssinatura());
  LmdMDFeDAMDFEFR.ImprimirDAMDFE(nullptr);
}

void MainForm::CarregarEImprimirNFSe(const ParsedFilePtr &arquivo) {
  LmdNFSeDANFSeFR.FastFile = fastFile_;
  LmdNFSe.NotasServico().LoadFromParsed(arquivo);
  MostrarAvisos(LmdNFSe.NotasServico().Count(), LmdNFSe.NotasServico().Avisos(),
                LmdNFSeDANFSeFR.MostrarPreview);
  ConferirNFSe(LmdNFSe, LmdNFSeDANFSeFR, LerConfiguracaoAssinatura());
  LmdNFSeDANFSeFR.ImprimirDANFSe(nullptr);
}

// The events of the file, each on its own pages, in one preview.
void MainForm::CarregarEImprimirEventos(const ParsedFile &lido) {
  const EventosDoArquivo arquivo = LerEventosDoArquivo(lido);
  MostrarAvisos(static_cast<int>(arquivo.eventos.size()), arquivo.avisos, Dacce.MostrarPreview);
  std::vector<const TEventoDFe *> eventos;
  for (const TEventoDFe &evento : arquivo.eventos) eventos.push_back(&evento);
  Dacce.MostrarPreview = LmdNFeDANFEFR.MostrarPreview;
  Dacce.NumCopias = LmdNFeDANFEFR.NumCopias;
  Dacce.Impressora = LmdNFeDANFEFR.Impressora;
  Dacce.Preparar(
      eventos, [&](const TEventoDFe &e) { return arquivo.Emitente(e); },
      [&](const TEventoDFe &e) { return arquivo.Marca(e); });
  Dacce.Mostrar();
}

void MainForm::CarregarEImprimir(const std::string &caminho) {
  // A file that holds nothing printable says what it holds (a box over the screen).
  const Classificacao tipo = ClassificarArquivo(caminho);
  if (tipo.conteudo == ConteudoArquivo::Outro) throw std::runtime_error(tipo.mensagem);
  if (tipo.conteudo == ConteudoArquivo::Evento) {
    CarregarEImprimirEventos(*tipo.aberto.arquivo);
    return;
  }
  const ArquivoAberto &aberto = tipo.aberto;
  const LadoEscolhido &escolha = aberto.escolha;
  if (!escolha.aviso.empty()) Avisar(escolha.aviso, false);
  lado_ = escolha.lado;
  fastFile_ = TemplateDoLado(lado_);
  if (lado_ == LadoDocumento::CTe) {
    CarregarEImprimirCTe(aberto.arquivo);
    return;
  }
  if (lado_ == LadoDocumento::MDFe) {
    CarregarEImprimirMDFe(aberto.arquivo);
    return;
  }
  if (lado_ == LadoDocumento::NFSe) {
    CarregarEImprimirNFSe(aberto.arquivo);
    return;
  }
  LmdNFeDANFEFR.FastFile = fastFile_;
  LmdNFe.NotasFiscais().LoadFromParsed(aberto.arquivo);
  MostrarAvisos(LmdNFe.NotasFiscais().Count(), LmdNFe.NotasFiscais().Avisos(),
                LmdNFeDANFEFR.MostrarPreview);
  AplicarEventosAoLado(LmdNFe.NotasFiscais(), caminho);
  ConferirNFe(LmdNFe, LmdNFeDANFEFR, LerConfiguracaoAssinatura());
  for (const std::string &aviso : AvisosDeFormato(caminho, LmdNFe, LmdNFeDANFEFR))
    Avisar(aviso, false);
  LmdNFe.NotasFiscais().SoltarArquivosLidos();
  LmdNFeDANFEFR.ImprimirDANFE(nullptr);
}

}  // namespace lumidoc::viewer
