// The viewer's main form. It is never worked with: its creation handler decides the side,
// loads the file and shows the printable document, then the program ends. Only when that
// work fails does the empty form stay on screen until closed.
#pragma once

#include <QWidget>
#include <string>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "ViewerStartup.h"

namespace lumidoc::viewer {

class TForm1 : public QWidget {
 public:
  explicit TForm1(QWidget *parent = nullptr);

  // Runs the start-up for the first command-line argument (empty: none given). Returns true
  // when the program should end now, false when an error was shown and the form stays open.
  bool FormCreate(const std::string &caminho);

  // Set by FormCreate: the side chosen and the template path of that side.
  LadoDocumento Lado() const { return lado_; }
  const std::string &FastFile() const { return fastFile_; }

  // The components of the form, linked to each other and set as the form stores them.
  TLmdNFe LmdNFe;
  TLmdNFeDANFEFR LmdNFeDANFEFR;

 private:
  void CarregarEImprimir(const std::string &caminho);

  LadoDocumento lado_ = LadoDocumento::NFe;
  std::string fastFile_;
};

}  // namespace lumidoc::viewer
