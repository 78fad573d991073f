#include "Preview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "PreviewIcons.h"
#include "PreviewPageView.h"
#include "ReportError.h"

namespace lumidoc::report {

namespace {

// Zoom factors, 1.0 being 100%. They must stay in ascending order: zoomIn stops at the first step
// above the current zoom and zoomOut keeps the last one below it.
constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
const QString kFitWidthText = QStringLiteral("Largura da página");
const QString kFitPageText = QStringLiteral("Página inteira");

QString PercentText(double zoom) { return QStringLiteral("%1%").arg(std::lround(zoom * 100)); }

QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback, const QStyle *style) {
  return QIcon::fromTheme(QString::fromLatin1(name),
                          style ? style->standardIcon(fallback) : QIcon());
}

}  // namespace

PreviewWindow::PreviewWindow(const PreparedReport &report, const PreviewOptions &options,
                             QWidget *parent)
    : QDialog(parent), report_(report), options_(options) {
  setWindowTitle(options.title.isEmpty() ? QStringLiteral("Visualização de impressão")
                                         : options.title);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

  view_ = new PreviewPageView(report_, this);
  BuildToolBar();
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(true);
  pageStatus_ = new QLabel(this);
  noteStatus_ = new QLabel(this);
  noteStatus_->setTextFormat(Qt::PlainText);
  statusBar_->addWidget(noteStatus_, 1);
  auto *details = new QToolButton(this);
  noteDetails_ = new QAction(QStringLiteral("Detalhes…"), this);
  details->setDefaultAction(noteDetails_);
  connect(noteDetails_, &QAction::triggered, this, [this] { showNoteDetails(); });
  statusBar_->addWidget(details);
  // Permanent widgets stay visible while showMessage displays something; the note, added with
  // addWidget, can be covered until the message times out.
  statusBar_->addPermanentWidget(pageStatus_);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(view_, 1);
  layout->addWidget(statusBar_);

  // Connected only now because both handlers write to the toolbar widgets, and UpdateNavigation
  // also to the status bar labels, all of which must exist first.
  connect(view_, &PreviewPageView::currentPageChanged, this, [this] { UpdateNavigation(); });
  connect(view_, &PreviewPageView::zoomChanged, this, [this] { UpdateZoomBox(); });

  QSize size(1000, 760);
  // Takes 4/5 of the width and 9/10 of the height, at least 640 x 480 but within the screen: 1920
  // x 1040 gives 1536 x 936, while a width of 600 gives 600, as the outer min wins.
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QSize available = screen->availableGeometry().size();
    size = QSize(std::min(std::max(640, available.width() * 4 / 5), available.width()),
                 std::min(std::max(480, available.height() * 9 / 10), available.height()));
  }
  resize(size);
  UpdateNavigation();
  UpdateZoomBox();
  view_->setFocus();
}

PreviewWindow::~PreviewWindow() {
  // Children are destroyed after this body; a child giving up the focus on its way out (the
  // zoom box emits "activated" then) must not call back into a half-destroyed window.
  for (QObject *child : findChildren<QObject *>())
    QObject::disconnect(child, nullptr, this, nullptr);
}

// Creates an action owned by the window and files it in actions_ under its enum value, where
// action() finds it. The tooltip names only the first of `keys`; the others work as well.
QAction *PreviewWindow::AddAction(Action which, const QString &text, const QIcon &icon,
                                  const QList<QKeySequence> &keys) {
  auto *action = new QAction(icon, text, this);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  QString tip = text;
  if (!keys.isEmpty())
    tip += QStringLiteral(" (%1)").arg(keys.front().toString(QKeySequence::NativeText));
  action->setToolTip(tip);
  addAction(action);  // shortcuts work even when the action has no button
  const size_t index = size_t(which);
  if (actions_.size() <= index) actions_.resize(index + 1, nullptr);
  actions_[index] = action;
  return action;
}

// Null for an action that was not added. UpdateNavigation and UpdateZoomBox use the result
// unchecked, so BuildToolBar has to add each one they name.
QAction *PreviewWindow::action(Action which) const {
  const size_t index = size_t(which);
  return index < actions_.size() ? actions_[index] : nullptr;
}

void PreviewWindow::BuildToolBar() {
  const QStyle *s = style();
  toolBar_ = new QToolBar(this);
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonFollowStyle);

  auto *printAction =
      AddAction(Action::Print, QStringLiteral("Imprimir"),
                PreviewIcon("document-print", PreviewIconKind::Print), {QKeySequence::Print});
  auto *exportAction = AddAction(Action::ExportPdf, QStringLiteral("Exportar para PDF"),
                                 ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton, s),
                                 {QKeySequence(Qt::CTRL | Qt::Key_S)});
  connect(printAction, &QAction::triggered, this, [this] { print(); });
  connect(exportAction, &QAction::triggered, this, [this] { exportPdf(); });
  toolBar_->addAction(printAction);
  toolBar_->addAction(exportAction);
  toolBar_->addSeparator();

  auto *first = AddAction(Action::FirstPage, QStringLiteral("Primeira página"),
                          ThemeIcon("go-first", QStyle::SP_MediaSkipBackward, s),
                          {QKeySequence(Qt::CTRL | Qt::Key_Home), QKeySequence(Qt::Key_Home)});
  auto *previous =
      AddAction(Action::PreviousPage, QStringLiteral("Página anterior"),
                ThemeIcon("go-previous", QStyle::SP_ArrowLeft, s), {QKeySequence(Qt::Key_PageUp)});
  auto *next =
      AddAction(Action::NextPage, QStringLiteral("Próxima página"),
                ThemeIcon("go-next", QStyle::SP_ArrowRight, s), {QKeySequence(Qt::Key_PageDown)});
  auto *last = AddAction(Action::LastPage, QStringLiteral("Última página"),
                         ThemeIcon("go-last", QStyle::SP_MediaSkipForward, s),
                         {QKeySequence(Qt::CTRL | Qt::Key_End), QKeySequence(Qt::Key_End)});
  connect(first, &QAction::triggered, this, [this] { firstPage(); });
  connect(previous, &QAction::triggered, this, [this] { previousPage(); });
  connect(next, &QAction::triggered, this, [this] { nextPage(); });
  connect(last, &QAction::triggered, this, [this] { lastPage(); });
  toolBar_->addAction(first);
  toolBar_->addAction(previous);
  pageBox_ = new QSpinBox(toolBar_);
  // Without keyboard tracking valueChanged waits for Enter or the loss of focus, so typing 12 does
  // not go to page 1 on the way.
  pageBox_->setKeyboardTracking(false);
  pageBox_->setAccessibleName(QStringLiteral("Número da página"));
  pageBox_->setToolTip(QStringLiteral("Número da página"));
  pageBox_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  pageBox_->setAlignment(Qt::AlignRight);
  pageBox_->setMinimumWidth(pageBox_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                            12);
  // The box counts from 1, goToPage from 0.
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { goToPage(value - 1); });
  toolBar_->addWidget(pageBox_);
  pageTotal_ = new QLabel(toolBar_);
  pageTotal_->setContentsMargins(4, 0, 4, 0);
  toolBar_->addWidget(pageTotal_);
  toolBar_->addAction(next);
  toolBar_->addAction(last);
  toolBar_->addSeparator();

  auto *zoomOutAction = AddAction(Action::ZoomOut, QStringLiteral("Reduzir"),
                                  PreviewIcon("zoom-out", PreviewIconKind::ZoomOut),
                                  {QKeySequence(Qt::Key_Minus), QKeySequence::ZoomOut});
  auto *zoomInAction = AddAction(
      Action::ZoomIn, QStringLiteral("Ampliar"), PreviewIcon("zoom-in", PreviewIconKind::ZoomIn),
      {QKeySequence(Qt::Key_Plus), QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  auto *widthAction = AddAction(Action::FitWidth, kFitWidthText,
                                PreviewIcon("zoom-fit-width", PreviewIconKind::FitWidth), {});
  auto *pageAction = AddAction(Action::FitPage, kFitPageText,
                               PreviewIcon("zoom-fit-best", PreviewIconKind::FitPage), {});
  connect(zoomOutAction, &QAction::triggered, this, [this] { zoomOut(); });
  connect(zoomInAction, &QAction::triggered, this, [this] { zoomIn(); });
  connect(widthAction, &QAction::triggered, this, [this] { fitWidth(); });
  connect(pageAction, &QAction::triggered, this, [this] { fitPage(); });
  toolBar_->addAction(zoomOutAction);
  zoomBox_ = new QComboBox(toolBar_);
  zoomBox_->setEditable(true);
  zoomBox_->setInsertPolicy(QComboBox::NoInsert);
  zoomBox_->setToolTip(QStringLiteral("Zoom"));
  for (double step : kZoomSteps) zoomBox_->addItem(PercentText(step), step);
  // Negative data marks the two fit modes, since real zoom factors are positive; the handler below
  // tells them apart by it.
  zoomBox_->addItem(kFitWidthText, -1.0);
  zoomBox_->addItem(kFitPageText, -2.0);
  zoomBox_->setMinimumContentsLength(int(kFitWidthText.size()) - 2);
  zoomBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  zoomBox_->view()->setMinimumWidth(zoomBox_->fontMetrics().horizontalAdvance(kFitWidthText) + 32);
  connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
    const double value = zoomBox_->itemData(index).toDouble();
    if (value == -1.0)
      fitWidth();
    else if (value == -2.0)
      fitPage();
    else if (value > 0)
      setZoom(value);
  });
  connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    const QString text = zoomBox_->currentText().trimmed();
    // Leaving the box while it shows a fit label must not replace the fit mode with a fixed zoom.
    if (text == kFitWidthText || text == kFitPageText) return;
    // One to four digits, optional decimals after a point or comma, and an optional percent sign:
    // "87,5 %" captures "87,5" and gives 0.875. Other input, such as "-50", changes nothing, and
    // the box returns to the zoom in force.
    static const QRegularExpression percent(QStringLiteral(R"(^(\d{1,4}(?:[.,]\d+)?)\s*%?$)"));
    const auto match = percent.match(text);
    if (match.hasMatch()) setZoom(match.captured(1).replace(',', '.').toDouble() / 100.0);
    UpdateZoomBox();
  });
  toolBar_->addWidget(zoomBox_);
  toolBar_->addAction(zoomInAction);
  toolBar_->addAction(widthAction);
  toolBar_->addAction(pageAction);
  toolBar_->addSeparator();

  auto *findAction =
      AddAction(Action::Find, QStringLiteral("Localizar"),
                ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView, s), {QKeySequence::Find});
  auto *findNextAction =
      AddAction(Action::FindNext, QStringLiteral("Localizar próxima"),
                ThemeIcon("go-down-search", QStyle::SP_ArrowDown, s), {QKeySequence::FindNext});
  auto *findPreviousAction =
      AddAction(Action::FindPrevious, QStringLiteral("Localizar anterior"),
                ThemeIcon("go-up-search", QStyle::SP_ArrowUp, s), {QKeySequence::FindPrevious});
  searchBox_ = new QLineEdit(toolBar_);
  searchBox_->setPlaceholderText(QStringLiteral("Localizar texto"));
  searchBox_->setClearButtonEnabled(true);
  searchBox_->setToolTip(findAction->toolTip());
  searchBox_->setMaximumWidth(240);
  connect(findAction, &QAction::triggered, this, [this] {
    searchBox_->setFocus(Qt::ShortcutFocusReason);
    searchBox_->selectAll();
  });
  connect(findNextAction, &QAction::triggered, this, [this] { findNext(); });
  connect(findPreviousAction, &QAction::triggered, this, [this] { findPrevious(); });
  // Enter searches when the text is new or the last search found nothing; pressed again on the
  // same text, it moves to the next match.
  connect(searchBox_, &QLineEdit::returnPressed, this, [this] {
    if (searchBox_->text() != searchedText_ || matches_.empty())
      find(searchBox_->text());
    else
      findNext();
  });
  toolBar_->addWidget(searchBox_);
  toolBar_->addAction(findPreviousAction);
  toolBar_->addAction(findNextAction);
  searchStatus_ = new QLabel(toolBar_);
  searchStatus_->setContentsMargins(6, 0, 6, 0);
  toolBar_->addWidget(searchStatus_);

  auto *spacer = new QWidget(toolBar_);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar_->addWidget(spacer);
  // Esc closes the dialog already (QDialog); the button says so.
  auto *closeAction = AddAction(Action::Close, QStringLiteral("Fechar"),
                                ThemeIcon("window-close", QStyle::SP_DialogCloseButton, s), {});
  closeAction->setToolTip(QStringLiteral("Fechar (Esc)"));
  connect(closeAction, &QAction::triggered, this, &QDialog::reject);
  toolBar_->addAction(closeAction);
}

void PreviewWindow::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Only the first show chooses a zoom; showing the window again keeps the user's.
  if (initialZoomDone_) return;
  initialZoomDone_ = true;
  view_->setFocus(Qt::OtherFocusReason);  // the keys scroll the pages, not the first box
  // Fits the width when the page is too wide for the view at 100%, and otherwise opens at 100%, so
  // that a wide window does not enlarge it.
  if (view_->fitWidthZoom() < 1.0)
    fitWidth();
  else
    setZoom(1.0);
}

int PreviewWindow::pageCount() const { return view_->pageCount(); }
int PreviewWindow::currentPage() const { return view_->currentPage(); }

// `index` counts from 0. The explicit refresh puts the page box back in step with the view even
// when the view reports no page change.
void PreviewWindow::goToPage(int index) {
  view_->goToPage(index);
  UpdateNavigation();
}
void PreviewWindow::firstPage() { goToPage(0); }
void PreviewWindow::previousPage() { goToPage(currentPage() - 1); }
void PreviewWindow::nextPage() { goToPage(currentPage() + 1); }
void PreviewWindow::lastPage() { goToPage(pageCount() - 1); }

double PreviewWindow::zoom() const { return view_->zoom(); }
void PreviewWindow::setZoom(double zoom) {
  view_->setZoom(zoom);
  UpdateZoomBox();
}
// Goes to the next listed step, for example from 1.1 to 1.25. The 0.1% margin keeps a zoom that
// equals a step up to rounding from choosing that step again; with no step above, the target is
// kMaxZoom.
void PreviewWindow::zoomIn() {
  const double now = zoom();
  double target = PreviewPageView::kMaxZoom;
  for (double step : kZoomSteps)
    if (step > now * 1.001) {
      target = step;
      break;
    }
  setZoom(target);
}
// The loop has no break, so the last step below the current zoom wins: from 1.1 it passes 0.25,
// 0.5 and 0.75 and ends at 1.0. With no step below, as at 0.25, the target is kMinZoom.
void PreviewWindow::zoomOut() {
  const double now = zoom();
  double target = PreviewPageView::kMinZoom;
  for (double step : kZoomSteps)
    if (step < now * 0.999) target = step;
  setZoom(target);
}
void PreviewWindow::fitWidth() {
  view_->setZoomMode(PreviewPageView::ZoomMode::FitWidth);
  UpdateZoomBox();
}
void PreviewWindow::fitPage() {
  view_->setZoomMode(PreviewPageView::ZoomMode::FitPage);
  UpdateZoomBox();
}
bool PreviewWindow::fitsWidth() const {
  return view_->zoomMode() == PreviewPageView::ZoomMode::FitWidth;
}
bool PreviewWindow::fitsPage() const {
  return view_->zoomMode() == PreviewPageView::ZoomMode::FitPage;
}

void PreviewWindow::UpdateNavigation() {
  const int count = pageCount();
  const int current = currentPage();
  {
    // setRange and setValue can emit valueChanged, which would call goToPage and come back here;
    // the blocker prevents that.
    const QSignalBlocker blocker(pageBox_);
    // An empty report gives the range 0 to 0 and shows 0; three pages with the second in view give
    // the range 1 to 3 and show 2.
    pageBox_->setRange(count > 0 ? 1 : 0, std::max(count, 0));
    pageBox_->setValue(count > 0 ? current + 1 : 0);
  }
  pageBox_->setEnabled(count > 1);
  pageTotal_->setText(QStringLiteral("de %1").arg(count));
  action(Action::FirstPage)->setEnabled(current > 0);
  action(Action::PreviousPage)->setEnabled(current > 0);
  action(Action::NextPage)->setEnabled(current + 1 < count);
  action(Action::LastPage)->setEnabled(current + 1 < count);
  action(Action::Print)->setEnabled(count > 0);
  action(Action::ExportPdf)->setEnabled(count > 0);
  pageStatus_->setText(count > 0 ? QStringLiteral("Página %1 de %2").arg(current + 1).arg(count)
                                 : QStringLiteral("Nenhuma página"));
  UpdateNote();
}

// Finds the first note whose range, both ends included and counted from 0, holds the current page;
// where ranges overlap, the order in options_.notes decides. The pointer refers into that list, so
// it is good only while the list stays unchanged.
const PreviewNote *PreviewWindow::currentNote() const {
  const int page = currentPage();
  for (const PreviewNote &note : options_.notes)
    if (page >= note.firstPage && page <= note.lastPage) return &note;
  return nullptr;
}

void PreviewWindow::UpdateNote() {
  const PreviewNote *note = currentNote();
  noteStatus_->setText(note ? note->status : QString());
  noteStatus_->setToolTip(note ? note->status : QString());
  noteStatus_->setStyleSheet(
      note && note->alert ? QStringLiteral("color: #b00000; font-weight: bold;") : QString());
  noteDetails_->setVisible(note && !note->details.isEmpty());
}

void PreviewWindow::showNoteDetails() {
  const PreviewNote *note = currentNote();
  if (!note || note->details.isEmpty()) return;
  QMessageBox box(note->alert ? QMessageBox::Warning : QMessageBox::Information, windowTitle(),
                  note->status, QMessageBox::Ok, this);
  box.setInformativeText(note->details);
  box.exec();
}

void PreviewWindow::UpdateZoomBox() {
  const QSignalBlocker blocker(zoomBox_);
  const QString text = fitsWidth()  ? kFitWidthText
                       : fitsPage() ? kFitPageText
                                    : PercentText(zoom());
  // The current item follows the text, so that leaving the box does not choose it again.
  const int item = zoomBox_->findText(text);
  // A zoom between the steps, such as 88%, is not in the list: findText gives -1, the old item
  // stays current and only the text changes.
  if (item >= 0) zoomBox_->setCurrentIndex(item);
  zoomBox_->setEditText(text);
  action(Action::ZoomIn)->setEnabled(zoom() < PreviewPageView::kMaxZoom - 1e-9);
  action(Action::ZoomOut)->setEnabled(zoom() > PreviewPageView::kMinZoom + 1e-9);
}

// Runs a new search over the report, selects a match and returns how many there are. searchedText_
// keeps the text, so that findNext and findPrevious notice when the box has changed since.
int PreviewWindow::find(const QString &text) {
  if (searchBox_->text() != text) searchBox_->setText(text);
  searchedText_ = text;
  matches_ = FindText(report_, text);
  currentMatch_ = -1;
  // The view gets the new list before SelectMatch sends it an index; an empty list replaces the
  // old highlights too.
  view_->setHighlights(matches_, -1);
  if (matches_.empty()) {
    searchStatus_->setText(text.trimmed().isEmpty() ? QString()
                                                    : QStringLiteral("Texto não encontrado"));
    return 0;
  }
  const int page = currentPage();
  // Starts from the page in view: with matches on pages 1, 3 and 6 and page 4 current, the third
  // is chosen. With none from here on, it wraps to the first match.
  const auto first = std::find_if(matches_.begin(), matches_.end(),
                                  [page](const SearchMatch &match) { return match.page >= page; });
  SelectMatch(first == matches_.end() ? 0 : int(first - matches_.begin()));
  return int(matches_.size());
}

// Steps forward and wraps: with 5 matches, index 4 leads to 0. When the text has changed or
// nothing was found, it searches afresh, and the match that find selects stands without a further
// step. Blank text returns false.
bool PreviewWindow::findNext() {
  if (matches_.empty() || searchBox_->text() != searchedText_) {
    if (searchBox_->text().trimmed().isEmpty()) return false;
    return find(searchBox_->text()) > 0;
  }
  SelectMatch((currentMatch_ + 1) % int(matches_.size()));
  return true;
}

bool PreviewWindow::findPrevious() {
  if (matches_.empty() || searchBox_->text() != searchedText_) {
    if (searchBox_->text().trimmed().isEmpty()) return false;
    return find(searchBox_->text()) > 0;
  }
  const int count = int(matches_.size());
  // Index 0 wraps to the last match, and so does -1, when none is selected.
  SelectMatch(currentMatch_ <= 0 ? count - 1 : currentMatch_ - 1);
  return true;
}

// `index` must lie within matches_; the callers make sure of it by leaving early when the list is
// empty. UpdateNavigation follows because the match may be on another page.
void PreviewWindow::SelectMatch(int index) {
  currentMatch_ = index;
  view_->showMatch(index);
  searchStatus_->setText(QStringLiteral("%1 de %2").arg(index + 1).arg(matches_.size()));
  UpdateNavigation();
}

void PreviewWindow::ShowError(const QString &message) {
  if (messageSink_) {
    messageSink_(message);
    return;
  }
  QMessageBox::warning(this, windowTitle(), message);
}

// From the window, people print as they print elsewhere: through the print dialog (printer,
// copies, pages).
namespace {

struct ExportFolders {
  QString initial, last;
};

ExportFolders &ExportFolder() {
  static ExportFolders folders;
  return folders;
}

}  // namespace

void SetExportFolder(const QString &folder) { ExportFolder().initial = folder; }

void PreviewWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && searchBox_->hasFocus()) {
    find(QString());
    view_->setFocus(Qt::OtherFocusReason);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool PreviewWindow::print() {
  try {
    PrintOptions options = options_.print;
    options.showDialog = true;
    if (!PrintReport(report_, options, this)) return false;
    statusBar_->showMessage(QStringLiteral("Relatório enviado para a impressora."), 5000);
    return true;
  } catch (const std::exception &error) {
    ShowError(QString::fromUtf8(error.what()));
    return false;
  }
}

bool PreviewWindow::exportPdf() {
  QString name = options_.pdf.title.isEmpty() ? windowTitle() : options_.pdf.title;
  name.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("relatorio");
  // The folder of the last export of this run, else the program's choice (the document's own
  // folder), else the user's documents.
  QString folder = ExportFolder().last.isEmpty() ? ExportFolder().initial : ExportFolder().last;
  if (folder.isEmpty() || !QDir(folder).exists())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  const QString suggested = QDir(folder).filePath(name + QStringLiteral(".pdf"));
  QString path = fileNameProvider_
                     ? fileNameProvider_(suggested)
                     : QFileDialog::getSaveFileName(
                           this, QStringLiteral("Exportar para PDF"), suggested,
                           QStringLiteral("Arquivos PDF (*.pdf);;Todos os arquivos (*)"));
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  try {
    exportPdfTo(path);
  } catch (const std::exception &error) {
    ShowError(QString::fromUtf8(error.what()));
    return false;
  }
  ExportFolder().last = QFileInfo(path).absolutePath();
  statusBar_->showMessage(QStringLiteral("PDF gravado em %1").arg(QDir::toNativeSeparators(path)),
                          8000);
  return true;
}

// Exceptions go through to the caller; exportPdf turns them into a message. Override cursors form
// a stack, so the one set here must come off on both ways out, or the wait cursor would stay.
void PreviewWindow::exportPdfTo(const QString &path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    ExportPdf(report_, path, options_.pdf);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

void PreviewWindow::setFileNameProvider(std::function<QString(const QString &)> provider) {
  fileNameProvider_ = std::move(provider);
}

void PreviewWindow::setMessageSink(std::function<void(const QString &)> sink) {
  messageSink_ = std::move(sink);
}

// Changing window flags hides a widget that is already visible, so this belongs before the first
// show, as in ShowPreview. Without captionsUnderIcons the toolbar keeps the button style it has.
void ApplyPreviewLook(QWidget &window, const PreviewLook &look) {
  window.setWindowFlag(Qt::WindowSystemMenuHint, look.systemMenu);
  window.setWindowFlag(Qt::WindowMinimizeButtonHint, look.minimize);
  window.setWindowFlag(Qt::WindowMaximizeButtonHint, look.maximize);
  window.setWindowFlag(Qt::WindowContextHelpButtonHint, look.help);
  if (look.captionsUnderIcons)
    for (QToolBar *bar : window.findChildren<QToolBar *>())
      bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void ShowPreview(const PreparedReport &report, const PreviewOptions &options) {
  // Widgets need a QApplication. The cast also fails for a plain QCoreApplication or
  // QGuiApplication, and when there is no application, so the error comes before a widget is
  // created.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
    throw ReportError(
        "A visualização de impressão precisa de uma aplicação Qt com janelas (QApplication).");
  // The window lives on the stack until exec returns, so onPreview must not keep the reference. It
  // is called before exec, in time to set a file name provider or a message sink.
  PreviewWindow window(report, options, QApplication::activeWindow());
  if (options.look) ApplyPreviewLook(window, *options.look);
  if (options.onPreview) options.onPreview(window);
  window.exec();
}

}  // namespace lumidoc::report
