#include "Unit1.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <algorithm>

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

// The grid, able to end the edit of a cell keeping what was typed, as leaving the cell does.
class Grade : public QTableView {
 public:
  using QTableView::QTableView;
  void TerminarEdicao() {
    if (state() != QAbstractItemView::EditingState) return;
    for (QWidget *editor : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (editor->isVisible()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
      }
  }
};

// A question with the buttons in Portuguese; true for OK.
bool Perguntar(QWidget *pai, const QString &pergunta) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kTituloMensagem), pergunta,
                  QMessageBox::NoButton, pai);
  QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  box.exec();
  return box.clickedButton() == ok;
}

bool CodigoExiste(const QSqlDatabase &db, const QString &codigo) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("select count(*) from VENDEDOR where VendCod = :VendCod")))
    return false;
  q.bindValue(QStringLiteral(":VendCod"), codigo);
  return q.exec() && q.next() && q.value(0).toInt() > 0;
}

constexpr const char *kComoCorrigir =
    "\rA alteração continua na grade, marcada: corrija-a e saia da linha para gravar, ou tecle "
    "Esc para desfazê-la.";

}  // namespace

TForm1::TForm1(TDM &dm, QWidget *parent) : QDialog(parent), dm_(dm) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Vendedores"));
  setFixedSize(473, 308);
  QFont fonte(QStringLiteral("Tahoma"));
  fonte.setPointSize(8);
  setFont(fonte);
  setPalette(QApplication::palette());

  DBGrid1 = new Grade(this);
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

  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex &atual, const QModelIndex &anterior) {
            LinhaMudou(atual.row(), anterior.row());
          });

  Confirmar = [this](const QString &pergunta) { return Perguntar(this, pergunta); };
}

void TForm1::FormShow() {
  nova_ = -1;
  dm_.AbrirVendedor();
  QSqlTableModel &m = dm_.dtsrcVendedor();
  const int cod = m.fieldIndex(QStringLiteral("VendCod"));
  const int nome = m.fieldIndex(QStringLiteral("VendNome"));
  for (int c = 0; c < m.columnCount(); ++c) DBGrid1->setColumnHidden(c, c != cod && c != nome);
  // VendCod first, then VendNome (64 pixels wide), whatever the table's column order.
  QHeaderView *h = DBGrid1->horizontalHeader();
  if (h->visualIndex(cod) > h->visualIndex(nome))
    h->swapSections(h->visualIndex(cod), h->visualIndex(nome));
  h->resizeSection(nome, 64);
  if (m.rowCount() > 0) DBGrid1->setCurrentIndex(m.index(0, cod));
}

int TForm1::LinhaPendente() const {
  const QSqlTableModel &m = dm_.dtsrcVendedor();
  if (!m.isDirty()) return -1;
  for (int l = 0; l < m.rowCount(); ++l)
    for (int c = 0; c < m.columnCount(); ++c)
      if (m.isDirty(m.index(l, c))) return l;
  return -1;
}

bool TForm1::NovaIntocada(int linha) const {
  if (linha != nova_) return false;
  const QSqlRecord r = dm_.dtsrcVendedor().record(linha);
  for (int c = 0; c < r.count(); ++c)
    if (!r.value(c).toString().isEmpty()) return false;
  return true;
}

void TForm1::LinhaMudou(int atual, int anterior) {
  if (movendo_ || anterior < 0 || atual == anterior || LinhaPendente() != anterior) return;
  if (!Gravar()) VoltarPara(anterior);
}

void TForm1::VoltarPara(int linha) {
  const int coluna = std::max(0, DBGrid1->currentIndex().column());
  // After the event that moved the cursor is done (a click would select its own cell).
  QTimer::singleShot(0, this, [this, linha, coluna] {
    QSqlTableModel &m = dm_.dtsrcVendedor();
    if (linha < 0 || linha >= m.rowCount()) return;
    movendo_ = true;
    DBGrid1->setCurrentIndex(m.index(linha, coluna));
    movendo_ = false;
  });
}

std::optional<std::string> TForm1::TentarGravar() {
  static_cast<Grade *>(DBGrid1)->TerminarEdicao();
  TabelaVendedor &m = dm_.dtsrcVendedor();
  const int linha = LinhaPendente();
  if (linha < 0) return std::nullopt;
  if (NovaIntocada(linha)) {
    // A new row left untouched is cancelled, as the grid does.
    m.revertRow(linha);
    nova_ = -1;
    m.Desmarcar();
    return std::nullopt;
  }
  const int cod = m.fieldIndex(QStringLiteral("VendCod"));
  const bool codigoNovo = m.isDirty(m.index(linha, cod));
  const QString codigo = m.data(m.index(linha, cod)).toString();
  const int linhaAtual = DBGrid1->currentIndex().row();
  const int colunaAtual = std::max(0, DBGrid1->currentIndex().column());
  movendo_ = true;
  const bool ok = m.submitAll();
  if (ok) {
    // Written and read again: the cursor stays where the user put it.
    while (m.canFetchMore()) m.fetchMore();
    nova_ = -1;
    m.Desmarcar();
    if (linhaAtual >= 0 && linhaAtual < m.rowCount())
      DBGrid1->setCurrentIndex(m.index(linhaAtual, colunaAtual));
  }
  movendo_ = false;
  if (ok) return std::nullopt;

  std::string motivo;
  if (codigoNovo && !codigo.isEmpty() && CodigoExiste(dm_.Master(), codigo)) {
    motivo = "Já existe um vendedor com o código " + codigo.toStdString() + ".";
  } else {
    const QSqlError e = m.lastError();
    std::string detalhe = e.databaseText().trimmed().toStdString();
    if (detalhe.empty()) detalhe = e.driverText().trimmed().toStdString();
    motivo = "Não foi possível gravar a alteração na tabela VENDEDOR: " + detalhe;
    if (!motivo.empty() && motivo.back() != '.') motivo += ".";
  }
  m.MarcarRecusada(linha, QString::fromStdString(motivo));
  return motivo;
}

bool TForm1::Gravar() {
  const auto motivo = TentarGravar();
  if (!motivo) return true;
  mensagem(*motivo + kComoCorrigir);
  return false;
}

void TForm1::Desfazer() {
  TabelaVendedor &m = dm_.dtsrcVendedor();
  m.revertAll();
  m.Desmarcar();
  nova_ = -1;
}

bool TForm1::ExcluirLinha(int linha) {
  TabelaVendedor &m = dm_.dtsrcVendedor();
  if (linha < 0 || linha >= m.rowCount()) return false;
  const int pendente = LinhaPendente();
  if (pendente >= 0 && pendente != linha && !Gravar()) return false;
  if (!Confirmar(QStringLiteral("Excluir o registro?"))) return false;
  if (linha == nova_) {  // never written: nothing to delete in the table
    Desfazer();
    return true;
  }
  if (!m.removeRow(linha)) return false;
  if (Gravar()) return true;
  Desfazer();
  return false;
}

bool TForm1::NovaLinha() {
  if (!Gravar()) return false;
  TabelaVendedor &m = dm_.dtsrcVendedor();
  const int linha = m.rowCount();
  if (!m.insertRow(linha)) return false;
  nova_ = linha;
  const QModelIndex celula = m.index(linha, m.fieldIndex(QStringLiteral("VendCod")));
  movendo_ = true;
  DBGrid1->setCurrentIndex(celula);
  movendo_ = false;
  DBGrid1->edit(celula);
  return true;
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
  if (!erroAoMostrar_) {
    if (const auto motivo = TentarGravar()) {
      // One question for the refused write: discard it and close, or go back to the row.
      QString pergunta = QString::fromStdString(
          *motivo + "\rDescartar a alteração não gravada e fechar a janela?");
      pergunta.replace(QLatin1Char('\r'), QLatin1Char('\n'));
      if (!Confirmar(pergunta)) {
        event->ignore();
        VoltarPara(dm_.dtsrcVendedor().LinhaRecusada());
        return;
      }
      Desfazer();
    }
  }
  QDialog::closeEvent(event);  // reject(): nothing is pending any more, so the window closes
}

void TForm1::reject() {
  if (!erroAoMostrar_ && LinhaPendente() >= 0) {
    Desfazer();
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
