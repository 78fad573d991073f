// Unit1: TForm1, the salesperson window. A grid of VendCod and VendNome of VENDEDOR, edited in
// place: a changed row is written when the user leaves it or closes the window; a refused
// write (a duplicate code, the database gone) shows its message and keeps the change in the
// grid, so nothing typed is lost. Ctrl+Delete deletes the current row after a confirmation,
// Insert adds a row, Esc undoes the changes not yet written (or closes when there are none).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QTableView;

namespace quorvel {

class TDM;

class TForm1 : public QDialog {
 public:
  explicit TForm1(TDM &dm, QWidget *parent = nullptr);

  QTableView *DBGrid1;

  // Asks the user a yes/no question; a message box by default (tests answer it themselves).
  std::function<bool(const QString &)> Confirmar;

  // On every show: closes and reopens the salespeople, so the grid shows them as they are.
  void FormShow();
  // Writes the changes of the grid; on refusal shows why and keeps them. True when written.
  bool Gravar();
  // Deletes `linha` after the confirmation; true when deleted.
  bool ExcluirLinha(int linha);
  // Appends an empty row and puts the cursor on its first cell.
  void NovaLinha();

  // A database error while the window was being shown (the caller of Vendedor gets it).
  const std::optional<std::string> &ErroAoMostrar() const { return erroAoMostrar_; }

  // Esc: undoes the changes not yet written; closes the window when there are none.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void LinhaMudou(int atual, int anterior);

  TDM &dm_;
  std::optional<std::string> erroAoMostrar_;
  bool gravando_ = false;
};

}  // namespace quorvel
