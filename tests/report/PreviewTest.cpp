// The preview window, built without exec and driven through its public operations on the
// offscreen platform; and ShowPreview itself, closed from its on-preview hook.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "Preview.h"
#include "PreviewPageView.h"
#include "PreviewSearch.h"
#include "Render.h"
#include "ReportError.h"

namespace lumidoc::report {
namespace {

// Positions are in millimetres and the size is fixed at 10 pt, which the width bounds in
// BoxesCoverTheMatchedCharacters depend on.
TextRun Text(double x, double baseline, const QString &text, double rotation = 0) {
  TextRun run;
  run.x = x;
  run.baseline = baseline;
  run.text = text;
  run.font.sizePt = 10;
  run.rotationDeg = rotation;
  return run;
}

// Five A4 pages: "Página n de 5" on each, "DANFE" on pages 1, 3 and 5 (twice on page 3).
PreparedReport FivePages() {
  PreparedReport report;
  // The printed number counts from 1 but the page's index is number - 1, so the DANFE pages 1, 3
  // and 5 have the indexes 0, 2 and 4 that the tests expect.
  for (int number = 1; number <= 5; ++number) {
    PreparedPage page;
    page.items.push_back(RectItem{{10, 10, 190, 277}, Qt::transparent, 0.3, Qt::black});
    page.items.push_back(Text(20, 30, QStringLiteral("Página %1 de 5").arg(number)));
    if (number % 2 == 1)
      page.items.push_back(Text(20, 60, QStringLiteral("DANFE - Documento auxiliar")));
    // This second hit sits 190 mm below the one at 60 mm, so stepping between the two has to
    // scroll within the page. It is also the single place where "pé" occurs.
    if (number == 3) page.items.push_back(Text(20, 250, QStringLiteral("Outro danfe no pé")));
    report.pages.push_back(page);
  }
  return report;
}

// Handling one batch of events, such as a show or a resize, can post further ones, so the queue is
// emptied several times. The fixed count keeps a timer or repaint that keeps posting events from
// holding the test here.
void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Gives each test a fresh, shown window over the five-page report. The window is declared last, so
// it is built after the report and options and destroyed before them.
class PreviewWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<PreviewWindow>(report, options);
    // A fixed size makes the viewport geometry predictable. The layout is valid only after the
    // show and resize events have run, so Settle() comes before anything is measured.
    window->resize(1000, 800);
    window->show();
    Settle();
  }
  PreviewPageView &view() { return *window->pageView(); }
  // Uses the same coordinates as pageRectInViewport and matchRectInViewport, so the results can be
  // compared directly with intersects() and contains().
  QRectF Viewport() { return QRectF(view().viewport()->rect()); }

  PreparedReport report = FivePages();
  PreviewOptions options;
  std::unique_ptr<PreviewWindow> window;
};

TEST_F(PreviewWindowTest, ShowsEveryPageAndStartsOnTheFirst) {
  EXPECT_EQ(window->pageCount(), 5);
  EXPECT_EQ(window->currentPage(), 0);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Visualização de impressão"));
  EXPECT_TRUE(Viewport().intersects(view().pageRectInViewport(0)));
  EXPECT_FALSE(window->action(PreviewWindow::Action::PreviousPage)->isEnabled());
  EXPECT_TRUE(window->action(PreviewWindow::Action::NextPage)->isEnabled());
}

TEST_F(PreviewWindowTest, PagesThroughTheReport) {
  // Page indexes count from 0, so one step from the start gives 1.
  window->nextPage();
  EXPECT_EQ(window->currentPage(), 1);
  // 16 is the gap in pixels kept above the page. The fit tests subtract 32, the same gap on two
  // opposite sides.
  EXPECT_NEAR(view().pageRectInViewport(1).top(), 16, 1);  // the page's top at the top of the view
  window->lastPage();
  EXPECT_EQ(window->currentPage(), 4);
  EXPECT_FALSE(window->action(PreviewWindow::Action::NextPage)->isEnabled());
  EXPECT_FALSE(window->action(PreviewWindow::Action::LastPage)->isEnabled());
  window->previousPage();
  EXPECT_EQ(window->currentPage(), 3);
  window->firstPage();
  EXPECT_EQ(window->currentPage(), 0);
  // An index outside the report is clamped to the nearest end instead of being ignored: 99 gives 4
  // and -3 gives 0.
  window->goToPage(99);
  EXPECT_EQ(window->currentPage(), 4);
  window->goToPage(-3);
  EXPECT_EQ(window->currentPage(), 0);
  // A disabled QAction ignores trigger(), so this also shows that NextPage was enabled again after
  // being switched off on the last page.
  window->action(PreviewWindow::Action::NextPage)->trigger();
  EXPECT_EQ(window->currentPage(), 1);
}

TEST_F(PreviewWindowTest, ThePageNumberBoxFollowsAndLeads) {
  // The box is found by type, so the page number box must stay the first QSpinBox among the
  // window's children.
  auto *box = window->findChild<QSpinBox *>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->value(), 1);
  EXPECT_EQ(box->maximum(), 5);
  // The box counts from 1 and currentPage() from 0: entering 4 leads to index 3, and the next
  // page, index 4, shows as 5.
  box->setValue(4);
  EXPECT_EQ(window->currentPage(), 3);
  window->nextPage();
  EXPECT_EQ(box->value(), 5);
}

TEST_F(PreviewWindowTest, ScrollingChangesTheCurrentPage) {
  // The view is still scrolled to the top, so the page's top in viewport coordinates is also its
  // absolute scroll value. Ten more pixels put the top edge of the view just inside that page.
  view().verticalScrollBar()->setValue(int(view().pageRectInViewport(2).top()) + 10);
  Settle();
  EXPECT_EQ(window->currentPage(), 2);
  // There is no Settle() after this move, so the current page has to follow the scroll bar at once
  // and not through a queued event.
  view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
  EXPECT_EQ(window->currentPage(), 4);
}

TEST_F(PreviewWindowTest, ZoomsInStepsAndWithinLimits) {
  window->setZoom(1.0);
  const double width100 = view().pageRectInViewport(0).width();
  // Zoom 1.0 is the real paper size: 210 mm / 25.4 * 96 dpi is 793.7, rounded up to 794 pixels.
  // The screen's own dpi is read because it can differ.
  EXPECT_NEAR(width100, std::ceil(210 / 25.4 * view().logicalDpiX()), 1);
  window->zoomIn();
  EXPECT_DOUBLE_EQ(window->zoom(), 1.25);
  EXPECT_NEAR(view().pageRectInViewport(0).width(), width100 * 1.25, 2);
  // Two steps down from 1.25 pass through 1.0 and end at 0.75.
  window->zoomOut();
  window->zoomOut();
  EXPECT_DOUBLE_EQ(window->zoom(), 0.75);
  // Values beyond the limits are clamped, here to the maximum and further down, with 0, to the
  // minimum.
  window->setZoom(100);
  EXPECT_DOUBLE_EQ(window->zoom(), PreviewPageView::kMaxZoom);
  // Too large to keep as an image: painted straight into the view.
  const QImage shot = view().viewport()->grab().toImage();
  // Sampling one pixel in seven in both directions is enough to tell paper from an unpainted view,
  // and keeps the slow pixel() calls few.
  int white = 0;
  for (int y = 0; y < shot.height(); y += 7)
    for (int x = 0; x < shot.width(); x += 7)
      white += QColor(shot.pixel(x, y)) == QColor(Qt::white);
  // Multiplying by 8 before dividing by 10 keeps the 80 percent threshold exact enough in
  // integers.
  EXPECT_GT(white, (shot.width() / 7) * (shot.height() / 7) * 8 / 10);  // mostly paper
  EXPECT_FALSE(window->action(PreviewWindow::Action::ZoomIn)->isEnabled());
  window->setZoom(0);
  EXPECT_DOUBLE_EQ(window->zoom(), PreviewPageView::kMinZoom);
}

TEST_F(PreviewWindowTest, ZoomKeepsTheCurrentPage) {
  window->setZoom(1.0);
  window->goToPage(3);
  // Zooming moves the pages, so the scroll position must be worked out again. Index 3 starts about
  // three page heights down at 1.0; left unchanged at 2.0, that distance would fall halfway down
  // index 1.
  window->setZoom(2.0);
  EXPECT_EQ(window->currentPage(), 3);
  EXPECT_TRUE(Viewport().intersects(view().pageRectInViewport(3)));
  window->setZoom(0.5);
  EXPECT_EQ(window->currentPage(), 3);
  EXPECT_TRUE(Viewport().intersects(view().pageRectInViewport(3)));
}

TEST_F(PreviewWindowTest, FitsTheWidthAndThePage) {
  window->fitWidth();
  EXPECT_TRUE(window->fitsWidth());
  EXPECT_NEAR(view().pageRectInViewport(0).width(), Viewport().width() - 32, 2);
  // fitWidth() is not called again: the mode stays on and must recompute the zoom when the
  // viewport changes size.
  window->resize(700, 800);  // fit-width follows the window
  Settle();
  EXPECT_NEAR(view().pageRectInViewport(0).width(), Viewport().width() - 32, 2);

  window->goToPage(2);
  window->fitPage();
  EXPECT_TRUE(window->fitsPage());
  const QRectF page = view().pageRectInViewport(2);
  // One pixel of slack on each side absorbs rounding in the page's size and position.
  EXPECT_TRUE(Viewport().adjusted(-1, -1, 1, 1).contains(page))
      << page.height() << " " << Viewport().height();
  // The side that limits the zoom depends on the shapes of page and viewport, so it is enough that
  // one of them fills the space between the gaps. Without this check a page that is far too small
  // would pass too.
  EXPECT_TRUE(std::abs(page.height() - (Viewport().height() - 32)) <= 2 ||
              std::abs(page.width() - (Viewport().width() - 32)) <= 2);
  // An explicit zoom step leaves the fit mode; otherwise the next resize would overwrite the zoom
  // the user chose.
  window->zoomIn();
  EXPECT_FALSE(window->fitsPage());
}

TEST_F(PreviewWindowTest, FindsTextIgnoringCaseAndAccentsAndHighlightsIt) {
  window->setZoom(1.0);
  // find() returns the number of matches in the whole report and selects one. From the first page
  // that is match 0.
  EXPECT_EQ(window->find(QStringLiteral("danfe")), 4);  // pages 1, 3 (twice) and 5
  ASSERT_EQ(window->currentMatch(), 0);
  EXPECT_EQ(window->matches()[0].page, 0);
  EXPECT_EQ(window->find(QStringLiteral("PAGINA")), 5);  // "Página"
  EXPECT_EQ(window->find(QStringLiteral("pé")), 1);
  // With no match the selection must be cleared to -1, so the index from the search before cannot
  // point into the now empty list.
  EXPECT_EQ(window->find(QStringLiteral("nada disso")), 0);
  EXPECT_EQ(window->currentMatch(), -1);
  // A search started by code also fills the search box, even when nothing is found.
  auto *box = window->findChild<QLineEdit *>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("nada disso"));
}

TEST_F(PreviewWindowTest, EscInTheSearchBoxLeavesTheSearchNotTheWindow) {
  auto *box = window->findChild<QLineEdit *>();
  ASSERT_NE(box, nullptr);
  window->activateWindow();
  box->setFocus();
  Settle();
  ASSERT_TRUE(box->hasFocus());
  window->find(QStringLiteral("danfe"));
  bool closed = false;
  QObject::connect(window.get(), &QDialog::rejected, [&] { closed = true; });
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(box, &esc);
  Settle();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(box->text().isEmpty());
  EXPECT_TRUE(window->matches().empty());
  EXPECT_FALSE(box->hasFocus());
  // Away from the search box, Esc closes the window as ever.
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window->pageView(), &again);
  Settle();
  EXPECT_TRUE(closed);
}

TEST_F(PreviewWindowTest, ExportOffersTheDocumentsFolderThenTheLastOneUsed) {
  QTemporaryDir documento, escolhida;
  SetExportFolder(documento.path());
  QString sugerido;
  window->setFileNameProvider([&](const QString &suggested) {
    sugerido = suggested;
    return QDir(escolhida.path()).filePath(QStringLiteral("a.pdf"));
  });
  ASSERT_TRUE(window->exportPdf());
  EXPECT_EQ(QFileInfo(sugerido).absolutePath(), QDir(documento.path()).absolutePath());
  ASSERT_TRUE(window->exportPdf());
  EXPECT_EQ(QFileInfo(sugerido).absolutePath(), QDir(escolhida.path()).absolutePath());
  SetExportFolder(QString());
}

TEST_F(PreviewWindowTest, NextMatchMovesToItsPageAndWrapsRound) {
  window->setZoom(1.0);
  window->find(QStringLiteral("DANFE"));
  // find() has already selected the match on page 0, so four steps visit the two on page 2, the
  // one on page 4, and then wrap round to page 0.
  const int pages[] = {2, 2, 4, 0};
  for (int expected : pages) {
    ASSERT_TRUE(window->findNext());
    EXPECT_EQ(window->currentPage(), expected);
    const SearchMatch &match = window->matches()[size_t(window->currentMatch())];
    EXPECT_EQ(match.page, expected);
    // The whole box must be visible, not just its page: both matches on page 2 give the same page
    // number, and only the box shows that the view moved to the right one.
    const QRectF box = view().matchRectInViewport(match);
    EXPECT_TRUE(Viewport().contains(box)) << "match on page " << expected << " not in view";
    EXPECT_TRUE(view().pageRectInViewport(expected).contains(box));
  }
  // The loop ended on the first match, so one step back wraps the other way, to the last.
  ASSERT_TRUE(window->findPrevious());
  EXPECT_EQ(window->currentPage(), 4);
}

TEST_F(PreviewWindowTest, FindStartsAtTheCurrentPage) {
  // Index 3 has no DANFE, so the search has to select the next match after it, on index 4, and not
  // the first in the report.
  window->goToPage(3);
  EXPECT_EQ(window->find(QStringLiteral("danfe")), 4);
  EXPECT_EQ(window->matches()[size_t(window->currentMatch())].page, 4);
}

TEST_F(PreviewWindowTest, PaintsTheHighlightOverTheMatch) {
  window->setZoom(2.0);
  window->find(QStringLiteral("Documento"));
  Settle();
  const SearchMatch match = window->matches()[size_t(window->currentMatch())];
  // Two pixels are trimmed from each side so that rounded or blended edges do not count as missing
  // highlight.
  const QRect box = view().matchRectInViewport(match).toAlignedRect().adjusted(2, 2, -2, -2);
  const QImage shot = view().viewport()->grab().toImage();
  // The grabbed image is in device pixels while the boxes are in logical ones, so coordinates are
  // multiplied by this ratio before a pixel is read.
  const double ratio = shot.devicePixelRatio();
  int highlighted = 0, total = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x, ++total) {
      const QRgb pixel = shot.pixel(int(x * ratio), int(y * ratio));
      // white paper under the highlighter turns orange; glyphs stay dark
      if (qRed(pixel) > 200 && qGreen(pixel) > 110 && qGreen(pixel) < 190 && qBlue(pixel) < 80)
        ++highlighted;
    }
  // A third is enough because the glyphs and their blended edges inside the box fail the colour
  // test.
  EXPECT_GT(highlighted, total / 3) << highlighted << " of " << total;
  // Outside the match the page is white.
  const QRect page = view().pageRectInViewport(match.page).toAlignedRect();
  // Five pixels in from the page's left edge is less than 1 mm at this zoom and 96 dpi, well clear
  // of the frame at 10 mm and the text at 20 mm, so plain paper is expected here.
  const QRgb paper = shot.pixel(int((page.left() + 5) * ratio), int((box.top() + 2) * ratio));
  EXPECT_EQ(QColor(paper), QColor(Qt::white));
}

TEST_F(PreviewWindowTest, ExportsThroughTheToolbarButton) {
  QTemporaryDir dir;
  // The path has no suffix on purpose: the export must add ".pdf" itself.
  const QString path = dir.filePath(QStringLiteral("visualizado"));
  QString suggested;
  // The provider stands in for the file dialog: it receives the proposed name and returns the
  // chosen one, with an empty string meaning cancelled.
  window->setFileNameProvider([&](const QString &proposal) {
    suggested = proposal;
    return path;
  });
  QStringList messages;
  window->setMessageSink([&](const QString &message) { messages << message; });
  window->action(PreviewWindow::Action::ExportPdf)->trigger();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_TRUE(suggested.endsWith(QStringLiteral("Visualização de impressão.pdf")))
      << suggested.toStdString();
  ASSERT_TRUE(QFile::exists(path + QStringLiteral(".pdf")));
  // The page count is checked only where pdfinfo is installed; elsewhere the test settles for the
  // file's existence.
  if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path + QStringLiteral(".pdf")});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+5"))));
  }
  window->setFileNameProvider([](const QString &) { return QString(); });  // cancelled
  EXPECT_FALSE(window->exportPdf());
  window->setFileNameProvider(
      [](const QString &) { return QStringLiteral("/nonexistent-folder/a.pdf"); });
  EXPECT_FALSE(window->exportPdf());
  // One message after three exports: the success and the cancellation stay silent, and only the
  // failed write is reported.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(
      QStringLiteral("Não foi possível gravar o arquivo PDF: /nonexistent-folder/a.pdf")));
}

TEST(PreviewWindowPrint, ShowsThePrinterErrorInTheWindow) {
  const PreparedReport report = FivePages();
  PreviewOptions options;
  options.print.printerName = QStringLiteral("Impressora Inexistente");
  PreviewWindow window(report, options);
  QStringList messages;
  window.setMessageSink([&](const QString &message) { messages << message; });
  // The missing printer must come back as false plus one message in the sink, without an exception
  // reaching the caller.
  EXPECT_FALSE(window.print());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(
      messages[0],
      QStringLiteral("A impressora \"Impressora Inexistente\" não existe ou não está instalada."));
}

// The print button opens the print dialog (printer, copies, pages), in Portuguese; cancelling it
// prints nothing and remembers no printer.
TEST(PreviewWindowPrint, OpensThePrintDialog) {
  const PreparedReport report = FivePages();
  PreviewWindow window(report, {});
  QString remembered = QStringLiteral("(nada)");
  SetPrinterMemory({[] { return QString(); }, [&](const QString &p) { remembered = p; }});
  QString title;
  QTimer::singleShot(0, [&] {
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    title = dialog->windowTitle();
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
  });
  EXPECT_FALSE(window.print());
  SetPrinterMemory({});
  EXPECT_EQ(title, QStringLiteral("Imprimir"));
  EXPECT_EQ(remembered, QStringLiteral("(nada)"));
}

TEST(PreviewWindowKeys, HasTheShortcutsAUserExpects) {
  const PreparedReport report = FivePages();
  PreviewWindow window(report, {});
  using A = PreviewWindow::Action;
  // Looks through the whole shortcut list, so an action may have further keys without failing the
  // test.
  auto has = [&](A which, const QKeySequence &key) {
    return window.action(which)->shortcuts().contains(key);
  };
  EXPECT_TRUE(has(A::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
  EXPECT_TRUE(has(A::Find, QKeySequence(Qt::CTRL | Qt::Key_F)));
  EXPECT_TRUE(has(A::NextPage, QKeySequence(Qt::Key_PageDown)));
  EXPECT_TRUE(has(A::PreviousPage, QKeySequence(Qt::Key_PageUp)));
  EXPECT_TRUE(has(A::ZoomIn, QKeySequence(Qt::Key_Plus)));
  EXPECT_TRUE(has(A::ZoomOut, QKeySequence(Qt::Key_Minus)));
  EXPECT_TRUE(has(A::FindNext, QKeySequence(Qt::Key_F3)));
  EXPECT_EQ(window.action(A::Print)->text(), QStringLiteral("Imprimir"));
  EXPECT_EQ(window.action(A::ExportPdf)->text(), QStringLiteral("Exportar para PDF"));
}

TEST(PreviewWindowKeys, EscapeCloses) {
  const PreparedReport report = FivePages();
  PreviewWindow window(report, {});
  window.show();
  Settle();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent() delivers straight to the window and returns after handling, so neither keyboard
  // focus nor Settle() is needed before the checks.
  QApplication::sendEvent(&window, &escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST(PreviewWindowEmpty, CopesWithAReportWithoutPages) {
  const PreparedReport report;
  PreviewWindow window(report, {});
  window.show();
  Settle();
  EXPECT_EQ(window.pageCount(), 0);
  // With no pages there is no valid index to move to or measure, so these calls must do nothing
  // rather than reach into an empty list.
  window.nextPage();
  window.lastPage();
  window.fitPage();
  EXPECT_EQ(window.find(QStringLiteral("x")), 0);
  EXPECT_FALSE(window.findNext());
  EXPECT_FALSE(window.action(PreviewWindow::Action::Print)->isEnabled());
  window.pageView()->viewport()->grab();  // paints without a page
}

TEST(PreviewWindowPages, ShowsPagesOfDifferentSizes) {
  PreparedReport report = FivePages();
  PreparedPage roll;
  roll.widthMM = 80;
  roll.heightMM = 600;
  // The text is 590 mm down, about 2230 pixels at 100 percent and 96 dpi, far below a 700 pixel
  // window. Going to the page is not enough to show it; the search must scroll within the page.
  roll.items.push_back(Text(5, 590, QStringLiteral("fim do cupom")));
  report.pages.push_back(roll);
  PreviewWindow window(report, {});
  window.resize(900, 700);
  window.show();
  Settle();
  window.setZoom(1.0);
  window.lastPage();
  const QRectF page = window.pageView()->pageRectInViewport(5);
  // The width comes from this page's own 80 mm, about 303 pixels at 96 dpi, and not from the A4
  // pages before it.
  EXPECT_NEAR(page.width(), std::ceil(80 / 25.4 * window.pageView()->logicalDpiX()), 1);
  EXPECT_NEAR(page.center().x(), window.pageView()->viewport()->width() / 2.0, 2);  // centred
  EXPECT_EQ(window.find(QStringLiteral("cupom")), 1);
  EXPECT_TRUE(QRectF(window.pageView()->viewport()->rect())
                  .contains(window.pageView()->matchRectInViewport(window.matches()[0])));
}

TEST(Search, FoldsCaseAndAccentsCharacterForCharacter) {
  EXPECT_EQ(FoldForSearch(QStringLiteral("Ação ÉÍÓÚ ç ñ ü")), QStringLiteral("acao eiou c n u"));
  // Folding must keep the length, even for "º", so that a position in the folded text is also the
  // position in the original.
  EXPECT_EQ(FoldForSearch(QStringLiteral("Nº 1")).size(), 4);
}

TEST(Search, FindsEveryOccurrenceInDisplayOrder) {
  PreparedReport report;
  PreparedPage page;
  page.items.push_back(Text(0, 10, QStringLiteral("ab ab AB")));
  // An item without text still takes an index, so the run after it is item 2 in the expected
  // matches.
  page.items.push_back(LineItem{});
  page.items.push_back(Text(0, 20, QStringLiteral("xab")));
  report.pages.push_back(page);
  report.pages.push_back(page);
  const std::vector<SearchMatch> matches = FindText(report, QStringLiteral("ab"));
  // The fields are page, item, first character and length: {0, 2, 1, 2} is "ab" starting at
  // character 1 of "xab" on the first page.
  const std::vector<SearchMatch> expected = {{0, 0, 0, 2}, {0, 0, 3, 2}, {0, 0, 6, 2},
                                             {0, 2, 1, 2}, {1, 0, 0, 2}, {1, 0, 3, 2},
                                             {1, 0, 6, 2}, {1, 2, 1, 2}};
  EXPECT_EQ(matches, expected);
  // A query of nothing but blanks counts as no search.
  EXPECT_TRUE(FindText(report, QStringLiteral("  ")).empty());
  EXPECT_EQ(FindText(report, QStringLiteral("aa")).size(), 0u);
}

// A key printed in groups of four is found as typed without the blanks, and the other way round.
TEST(Search, IgnoresBlanksOnBothSides) {
  PreparedReport report;
  PreparedPage page;
  page.items.push_back(Text(0, 10, QStringLiteral("Chave 3526 1212 3456")));
  page.items.push_back(Text(0, 20, QStringLiteral("352612123456")));
  report.pages.push_back(page);
  struct Caso {
    const char *consulta;
    std::vector<SearchMatch> esperado;
  } casos[] = {
      {"352612123456", {{0, 0, 6, 14}, {0, 1, 0, 12}}},
      {"3526 1212", {{0, 0, 6, 9}, {0, 1, 0, 8}}},
      {" 1212  3456 ", {{0, 0, 11, 9}, {0, 1, 4, 8}}},
      {"chave3526", {{0, 0, 0, 10}}},
  };
  for (const Caso &caso : casos)
    EXPECT_EQ(FindText(report, QString::fromUtf8(caso.consulta)), caso.esperado) << caso.consulta;
}

TEST(Search, BoxesCoverTheMatchedCharacters) {
  // With the baseline at 0, negative y is above it and positive y below. The second word starts at
  // character 6, after five letters and a space.
  TextRun run = Text(0, 0, QStringLiteral("DANFE DANFE"));
  const QRectF whole = TextRangeBoxMM(run, 0, 11);
  const QRectF first = TextRangeBoxMM(run, 0, 5);
  const QRectF second = TextRangeBoxMM(run, 6, 5);
  EXPECT_GT(whole.width(), 15);  // about 2 mm a capital at 10 pt
  EXPECT_LT(whole.top(), -2);    // above the baseline
  EXPECT_GT(whole.bottom(), 0);  // descent below it
  EXPECT_NEAR(first.width(), second.width(), 0.01);
  // The second word ends the run, so its right edge has to meet that of the whole; a wrong start
  // offset would shift it.
  EXPECT_NEAR(second.right(), whole.right(), 0.01);
  EXPECT_GT(second.left(), first.right());
}

// With a single page the page box is disabled and the focus moves on to the zoom box, which
// reports "activated" when the closing window takes the focus away: that must not reach the
// half-destroyed window.
TEST(ShowPreviewCall, ReturnsForASinglePage) {
  PreparedReport report;
  report.pages.emplace_back();
  bool closed = false;
  PreviewOptions options;
  options.onPreview = [&](QWidget &window) {
    // The hook runs before the window's event loop, so the key press is queued for when the loop
    // is running. Capturing locals by reference works because ShowPreview() does not return before
    // the window is closed.
    QTimer::singleShot(0, &window, [&] {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&window, &escape);
      closed = true;
    });
  };
  ShowPreview(report, options);
  EXPECT_TRUE(closed);
}

TEST(ShowPreviewCall, CallsTheHookAndReturnsWhenTheUserCloses) {
  const PreparedReport report = FivePages();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("from-preview.pdf"));
  // The starting values are the opposite of what is expected, so the test fails if the hook is
  // never called.
  bool hookCalled = false, wasVisibleInHook = true;
  int pagesSeen = 0, matchesSeen = 0;
  Qt::WindowFlags flags;
  PreviewOptions options;
  options.title = QStringLiteral("DANFE");
  options.pdf.title = QStringLiteral("Nota Fiscal Eletrônica");
  options.onPreview = [&](QWidget &window) {
    hookCalled = true;
    // Read before the flags change, because setWindowFlags() hides a visible widget. The hook
    // therefore has to come before the window is shown.
    wasVisibleInHook = window.isVisible();
    // What the DANFE run does with its border-icon setting: system menu, minimise, maximise.
    window.setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QTimer::singleShot(0, &window, [&] {
      // The hook is handed a plain QWidget; the cast holds because ShowPreview() passes its
      // PreviewWindow.
      auto &preview = static_cast<PreviewWindow &>(window);
      flags = window.windowFlags();
      pagesSeen = preview.pageCount();
      preview.nextPage();
      preview.lastPage();
      matchesSeen = preview.find(QStringLiteral("danfe"));
      preview.findNext();
      // Exports to a given path, so no file name provider has to be set and no dialog can block
      // the test.
      preview.exportPdfTo(path);
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // Escape has to come last: it ends the loop inside ShowPreview(), which would otherwise
      // never return.
      QApplication::sendEvent(&window, &escape);
    });
  };
  ShowPreview(report, options);  // returns only once the window is closed
  EXPECT_TRUE(hookCalled);
  EXPECT_FALSE(wasVisibleInHook);
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(pagesSeen, 5);
  EXPECT_EQ(matchesSeen, 4);
  EXPECT_TRUE(QFile::exists(path));
}

// The caller's notes follow the page on screen: one per document's page range, none outside.
TEST(PreviewNotes, FollowThePageOnScreen) {
  const PreparedReport report = FivePages();
  PreviewOptions options;
  // Page ranges count from 0 and include both ends: the first note covers indexes 0 and 1, the
  // second 2 and 3, and index 4 has none.
  options.notes = {
      {0, 1, QStringLiteral("Primeiro documento"), QStringLiteral("detalhes 1"), false},
      {2, 3, QStringLiteral("SEGUNDO NÃO CONFERE"), QString(), true}};
  PreviewWindow window(report, options);
  window.show();
  Settle();
  // Both ends of each range are visited, so a bound that is off by one shows up.
  const struct {
    int page;
    const char *status;  // nullptr: no note
  } cases[] = {{0, "Primeiro documento"},
               {1, "Primeiro documento"},
               {2, "SEGUNDO NÃO CONFERE"},
               {3, "SEGUNDO NÃO CONFERE"},
               {4, nullptr}};
  for (const auto &c : cases) {
    window.goToPage(c.page);
    Settle();
    const PreviewNote *note = window.currentNote();
    if (!c.status) {
      EXPECT_EQ(note, nullptr) << c.page;
      continue;
    }
    // ASSERT rather than EXPECT, because the next line dereferences the note.
    ASSERT_NE(note, nullptr) << c.page;
    EXPECT_EQ(note->status, QString::fromUtf8(c.status)) << c.page;
    // The label is found by its text, so the check does not depend on where in the window the
    // status is shown.
    const auto labels = window.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(
        labels.begin(), labels.end(),
        [&](const QLabel *label) { return label->text() == QString::fromUtf8(c.status); }))
        << "status bar, page " << c.page;
  }
}

}  // namespace
}  // namespace lumidoc::report
