// The viewer's main form, the one window the system names Form1 in unit UPrincipal. It is never
// worked with: its creation handler decides the side, loads the file and shows the printable
// document, then the program ends. Only when that work fails does the empty form stay on screen
// until closed.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "DacceFR.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "ViewerCTe.h"
#include "ViewerMDFe.h"
#include "ViewerNFSe.h"
#include "ViewerStartup.h"

namespace lumidoc::viewer {

// True when the application draws on a real screen (not the offscreen or minimal platform):
// only then is a window or a box shown.
bool TelaDisponivel();

class MainForm : public QWidget {
 public:
  explicit MainForm(QWidget *parent = nullptr);

  // Runs the start-up for the first command-line argument (empty: none given). Returns true
  // when the program should end now (with Status()), false when an error was shown in a box
  // and the form stays open. A box is shown only where there is a screen and a preview: when
  // printing without preview, or without a screen, the message goes to standard error and
  // Status() is 1.
  bool FormCreate(const std::string &caminho);
  // The exit status once FormCreate returned true: 1 when something failed or a document of
  // the file could not be read.
  int Status() const { return status_; }

  // Set by FormCreate: the side chosen and the template path of that side.
  LadoDocumento Lado() const { return lado_; }
  const std::string &FastFile() const { return fastFile_; }

  // The components of the form, linked to each other and set as the form stores them.
  TLmdNFe LmdNFe;
  TLmdNFeDANFEFR LmdNFeDANFEFR;
  TLmdCTe LmdCTe;
  TLmdCTeDACTEFR LmdCTeDACTEFR;
  mdfe::TLmdMDFe LmdMDFe;
  mdfe::TLmdMDFeDAMDFEFR LmdMDFeDAMDFEFR;
  TLmdNFSe LmdNFSe;
  TLmdNFSeDANFSeFR LmdNFSeDANFSeFR;
  TDacceFR Dacce;

 private:
  void CarregarEImprimir(const std::string &caminho);
  void CarregarEImprimirCTe(const ParsedFilePtr &arquivo);
  void CarregarEImprimirMDFe(const ParsedFilePtr &arquivo);
  void CarregarEImprimirNFSe(const ParsedFilePtr &arquivo);
  void CarregarEImprimirEventos(const ParsedFile &arquivo);
  void MostrarAvisos(int documentos, const std::vector<std::string> &avisos, bool preview);

  void Avisar(const std::string &mensagem, bool erro);

  LadoDocumento lado_ = LadoDocumento::NFe;
  std::string fastFile_;
  int status_ = 0;
};

}  // namespace lumidoc::viewer
