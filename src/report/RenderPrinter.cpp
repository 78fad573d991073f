// The printer side of rendering, the part that needs Qt Print Support and Widgets (the print
// dialog): only programs that print link it.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <utility>

#include "Render.h"
#include "ReportError.h"

namespace lumidoc::report {

namespace {

// Prints a prepared report page by page through Qt's printer classes. PrintReport settles the
// printer, copies and optional dialog, then hands the same QPrinter to PaintReport, which reads
// the chosen page range back from it. PaintReport sets a page layout before each page begins and
// leaves the drawing to PaintPage.
constexpr double kMinPageMM = 1.0;

[[noreturn]] void Fail(const QString &message) { throw ReportError(message.toStdString()); }

// The size is given in portrait form and the orientation turns it: a 297 × 210 mm page becomes 210
// × 297 with Landscape, so it can match a standard paper size. Sides below kMinPageMM are raised
// to it, and margins are zero.
QPageLayout LayoutFor(const PreparedPage &page, QPageSize::SizeMatchPolicy policy) {
  const double width = std::max(kMinPageMM, page.widthMM);
  const double height = std::max(kMinPageMM, page.heightMM);
  const bool landscape = width > height;
  const QSizeF portrait = landscape ? QSizeF(height, width) : QSizeF(width, height);
  return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), policy),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

PrinterMemory &Memory() {
  static PrinterMemory memory;
  return memory;
}

}  // namespace

void SetPrinterMemory(PrinterMemory memory) { Memory() = std::move(memory); }

void PaintReport(const PreparedReport &report, QPrinter &printer) {
  if (report.pages.empty()) return;
  int first = 1, last = int(report.pages.size());
  // Page numbers count from 1, and a toPage of 0 means up to the last page. With 3 pages, a range
  // of 2 to 9 becomes 2 to 3, while 5 to 9 leaves first above last and paints nothing.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
  }
  if (first > last) return;
  printer.setFullPage(true);
  // Must come before begin(), which opens the first sheet; that is why the loop calls newPage()
  // only from the second page on.
  printer.setPageLayout(LayoutFor(report.pages[size_t(first - 1)], QPageSize::FuzzyMatch));
  QPainter painter;
  if (!painter.begin(&printer)) {
    const QString name = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                       : printer.printerName();
    Fail(QStringLiteral("Não foi possível iniciar a impressão em \"%1\"").arg(name));
  }
  for (int number = first; number <= last; ++number) {
    const PreparedPage &page = report.pages[size_t(number - 1)];
    if (number > first) {
      // A layout applies from the next newPage(), so it is set first.
      printer.setPageLayout(LayoutFor(page, QPageSize::FuzzyMatch));
      if (!printer.newPage()) {
        painter.end();
        Fail(QStringLiteral("A impressão falhou na página %1").arg(number));
      }
    }
    // The printer's own coordinates are device pixels from the paper's corner (full page).
    PaintPage(page, painter, printer.resolution() / 25.4);
  }
  if (!painter.end()) Fail(QStringLiteral("A impressão não pôde ser concluída"));
}

bool PrintReport(const PreparedReport &report, const PrintOptions &options, QWidget *parent) {
  if (report.pages.empty()) Fail(QStringLiteral("Não há páginas para imprimir."));
  QPrinter printer(QPrinter::HighResolution);
  if (!options.printerName.isEmpty()) {
    if (!QPrinterInfo::availablePrinterNames().contains(options.printerName))
      Fail(QStringLiteral("A impressora \"%1\" não existe ou não está instalada.")
               .arg(options.printerName));
    printer.setPrinterName(options.printerName);
  } else if (options.showDialog && Memory().last &&
             QPrinterInfo::availablePrinterNames().contains(Memory().last())) {
    printer.setPrinterName(Memory().last());
  } else if (QPrinterInfo::defaultPrinter().isNull() && !options.showDialog) {
    Fail(QStringLiteral("Nenhuma impressora está instalada."));
  }
  printer.setCopyCount(std::max(1, options.copies));
  printer.setCollateCopies(true);
  printer.setFullPage(true);
  printer.setPageLayout(LayoutFor(report.pages.front(), QPageSize::FuzzyMatch));
  if (options.showDialog) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, int(report.pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (Memory().remember) Memory().remember(printer.printerName());
  }
  PaintReport(report, printer);
  return true;
}

}  // namespace lumidoc::report
