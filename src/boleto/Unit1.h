// Unit1: TForm1, the salesperson window "Vendedores". A grid of VendCod and VendNome of
// VENDEDOR, edited in place, one row at a time, as the platform grid does:
//   - a changed or new row is written when the user leaves it; a refused write shows one
//     message, keeps the row as typed, marks it (background and tooltip) and keeps the cursor
//     on it;
//   - Insert adds an empty row in edit; left untouched, it is dropped;
//   - Esc ends the edit of a cell, then undoes the row not yet written, then closes;
//   - Ctrl+Delete deletes the current row after a confirmation;
//   - closing writes what is pending; when the write is refused it asks whether to discard it
//     and close (OK) or go back to the row (Cancelar). Nothing else keeps the window open.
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

  // Asks the user to confirm (OK / Cancelar); a message box by default (tests answer it).
  std::function<bool(const QString &)> Confirmar;

  // On every show: closes and reopens the salespeople, so the grid shows them as they are.
  void FormShow();
  // Writes the row not yet written; on refusal shows why (once), marks the row and keeps it.
  // True when written or when nothing was pending.
  bool Gravar();
  // Deletes `linha` after the confirmation; true when deleted.
  bool ExcluirLinha(int linha);
  // Writes the pending row (if any), then appends an empty row and opens its first cell.
  // False when the pending row was refused (no row is added then).
  bool NovaLinha();
  // The row with changes not yet written, -1 when none.
  int LinhaPendente() const;

  // A database error while the window was being shown (the caller of Vendedor gets it).
  const std::optional<std::string> &ErroAoMostrar() const { return erroAoMostrar_; }

  // Esc: undoes the row not yet written; closes the window when there is none.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void LinhaMudou(int atual, int anterior);
  // Writes the pending row; the refusal's message when refused, nullopt when written.
  std::optional<std::string> TentarGravar();
  void Desfazer();
  void VoltarPara(int linha);

  bool NovaIntocada(int linha) const;

  TDM &dm_;
  std::optional<std::string> erroAoMostrar_;
  int nova_ = -1;         // the row added by Insert, until it is written or undone
  bool movendo_ = false;  // the cursor is moved by the window itself
};

}  // namespace quorvel
