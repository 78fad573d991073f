/*
 * The window edits a single table model of dm_ through a grid, and unsaved changes live in that
 * model rather than in the form. Showing the form reopens the table and arranges the columns.
 * After that, a change of current row leads through LinhaMudou to Gravar, the form's one place
 * that submits. Deleting a row and closing the window also go through Gravar, while reject
 * discards what is pending. gravando_ is set during a submit so that the cursor moves it causes do
 * not start another.
 */
#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>

#include "Mensagem.h"
#include "UDM.h"

namespace quorvel {

namespace {

// Centred over the application's main window, or over the screen when there is none.
void Centralizar(QWidget &janela) {
  QWidget *principal = nullptr;
  // The first visible top-level window that is not a dialog counts as the main one.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != &janela && w->isVisible() && w->isWindow() && !w->inherits("QDialog")) {
      principal = w;
      break;
    }
  const QRect area = principal         ? principal->frameGeometry()
                     : janela.screen() ? janela.screen()->availableGeometry()
                                       : QRect();
  // For a 1920x1040 area at the origin, the centre (959, 519) minus this window's (236, 153) gives
  // a top left corner of (723, 366). With no valid area the window stays put.
  if (area.isValid()) janela.move(area.center() - janela.rect().center());
}

}  // namespace

TForm1::TForm1(TDM &dm, QWidget *parent) : QDialog(parent), dm_(dm) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  setFixedSize(473, 308);
  QFont fonte(QStringLiteral("Tahoma"));
  fonte.setPointSize(8);
  setFont(fonte);
  setPalette(QApplication::palette());

  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setGeometry(0, 0, 425, 257);
  DBGrid1->setModel(&dm_.dtsrcVendedor());
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  // As the platform grid: typing, F2 or a double click edits the cell; moving only moves.
  DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  DBGrid1->setWordWrap(false);
  DBGrid1->horizontalHeader()->setSectionsMovable(false);
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  DBGrid1->horizontalHeader()->setFont(fonte);

  // Must come after setModel, which gives the view a new selection model. An invalid index arrives
  // as row -1.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &atual, const QModelIndex &anterior) {
            LinhaMudou(atual.row(), anterior.row());
          });

  Confirmar = [this](const QString &pergunta) {
    return QMessageBox::question(this, QString::fromUtf8(kTituloMensagem), pergunta,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
}

void TForm1::FormShow() {
  dm_.AbrirVendedor();
  QSqlTableModel &m = dm_.dtsrcVendedor();
  const int cod = m.fieldIndex(QStringLiteral("VendCod"));
  const int nome = m.fieldIndex(QStringLiteral("VendNome"));
  for (int c = 0; c < m.columnCount(); ++c) DBGrid1->setColumnHidden(c, c != cod && c != nome);
  // VendCod first, then VendNome (64 pixels wide), whatever the table's column order.
  QHeaderView *h = DBGrid1->horizontalHeader();
  // With VendCod at position 3 and VendNome at 1, the swap leaves them at 1 and 3. The test keeps
  // a later show from swapping them back.
  if (h->visualIndex(cod) > h->visualIndex(nome))
    h->swapSections(h->visualIndex(cod), h->visualIndex(nome));
  h->resizeSection(nome, 64);
  if (m.rowCount() > 0) DBGrid1->setCurrentIndex(m.index(0, cod));
}

void TForm1::LinhaMudou(int atual, int anterior) {
  // Reselecting after a submit also changes the current row, and without gravando_ that would
  // re-enter Gravar. A negative anterior means no row was left.
  if (gravando_ || anterior < 0 || atual == anterior) return;
  QSqlTableModel &m = dm_.dtsrcVendedor();
  if (!m.isDirty()) return;
  // A new row left untouched is cancelled, as the grid does.
  if (m.isDirty(m.index(anterior, 0))) {
    const QSqlRecord r = m.record(anterior);
    bool vazia = true;
    for (int c = 0; c < r.count(); ++c) vazia = vazia && r.isNull(c);
    // The model marks an inserted row with "*" in its vertical header, so a stored row whose
    // fields are all null is not mistaken for a new one.
    if (vazia && m.headerData(anterior, Qt::Vertical).toString() == QLatin1String("*")) {
      m.revertRow(anterior);
      return;
    }
  }
  if (!Gravar()) {
    // Back to the refused row, so the user sees what to correct.
    QTimer::singleShot(0, this, [this, anterior] {
      QSqlTableModel &mm = dm_.dtsrcVendedor();
      if (anterior < mm.rowCount())
        DBGrid1->setCurrentIndex(mm.index(
            anterior, DBGrid1->currentIndex().column() < 0 ? 0 : DBGrid1->currentIndex().column()));
    });
  }
}

bool TForm1::Gravar() {
  QSqlTableModel &m = dm_.dtsrcVendedor();
  if (!m.isDirty()) return true;
  gravando_ = true;
  // A successful submitAll reloads the model, so the position is saved first and only its row and
  // column numbers are used afterwards.
  const QModelIndex atual = DBGrid1->currentIndex();
  const bool ok = m.submitAll();
  if (ok) {
    while (m.canFetchMore()) m.fetchMore();
    // The position is restored by number, not by key: after deleting row 4 the cursor lands on the
    // record that followed it, or is not restored if row 4 was the last.
    if (atual.isValid() && atual.row() < m.rowCount())
      DBGrid1->setCurrentIndex(m.index(atual.row(), atual.column()));
  }
  gravando_ = false;
  if (ok) return true;
  const QSqlError e = m.lastError();
  std::string detalhe = e.databaseText().trimmed().toStdString();
  if (detalhe.empty()) detalhe = e.driverText().trimmed().toStdString();
  mensagem(
      "Não foi possível gravar a alteração na tabela VENDEDOR (código repetido ou banco de "
      "dados indisponível): " +
      detalhe +
      "\rA alteração continua na grade: corrija-a e saia da linha para gravar de novo, ou "
      "tecle Esc para desfazê-la.");
  return false;
}

bool TForm1::ExcluirLinha(int linha) {
  QSqlTableModel &m = dm_.dtsrcVendedor();
  if (linha < 0 || linha >= m.rowCount()) return false;
  if (!Confirmar(QStringLiteral("Excluir o registro?"))) return false;
  if (!m.removeRow(linha)) return false;
  if (Gravar()) return true;
  // Takes back the refused deletion, so it is not sent again with the next write. Gravar submits
  // everything pending, so another row's refused change also ends here.
  m.revertRow(linha);
  return false;
}

void TForm1::NovaLinha() {
  QSqlTableModel &m = dm_.dtsrcVendedor();
  const int linha = m.rowCount();
  if (!m.insertRow(linha)) return;
  DBGrid1->setCurrentIndex(m.index(linha, m.fieldIndex(QStringLiteral("VendCod"))));
}

void TForm1::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  Centralizar(*this);
  try {
    // Cleared first, so a failure from an earlier show does not outlive a successful one.
    erroAoMostrar_.reset();
    FormShow();
  } catch (const std::exception &e) {
    // Qt may not see an exception; the window closes and Vendedor reports it.
    erroAoMostrar_ = e.what();
    // Posted because the show is still in progress: under exec() the dialog's event loop has not
    // started yet, so there would be nothing for done to end.
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
  }
}

void TForm1::closeEvent(QCloseEvent *event) {
  // After a failed opening nothing is written. Otherwise Gravar must run first, because
  // QDialog::closeEvent calls reject, which would revert pending changes instead of closing.
  if (erroAoMostrar_ || Gravar()) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();  // the refused change stays on screen
}

void TForm1::reject() {
  QSqlTableModel &m = dm_.dtsrcVendedor();
  if (!erroAoMostrar_ && m.isDirty()) {
    m.revertAll();
    return;
  }
  QDialog::reject();
}

void TForm1::keyPressEvent(QKeyEvent *event) {
  // With no current cell the row is -1, which ExcluirLinha refuses before asking anything.
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
    ExcluirLinha(DBGrid1->currentIndex().row());
    return;
  }
  if (event->key() == Qt::Key_Insert) {
    NovaLinha();
    return;
  }
  // The base class turns Esc into a call to reject.
  QDialog::keyPressEvent(event);
}

}  // namespace quorvel
