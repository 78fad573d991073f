// Rendering of prepared pages. PaintPage is the one drawing routine; the PDF export, the
// printer, page images and the preview window all call it, so every output shows the same page.
//
// Conventions of the display list (PreparedPage.h) as painted here: millimetres from the top-left
// corner of the page; a text run is drawn from (x, baseline) with the exact font of its FontSpec
// (family, size in points, bold, italic), turned counter-clockwise by rotationDeg about that point;
// the pen of a line and the border of a rectangle are centred on the geometry, with square line
// caps and mitred corners, and a width of 0 draws the thinnest line the device has; a picture
// fills its rectangle (keepAspect: scaled to fit and centred); bar modules fill their cells. No
// page background is painted: a PDF page stays transparent, images and the preview paint white.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "PreparedPage.h"

class QPainter;
class QPrinter;
class QWidget;

namespace lumidoc::report {

// Paints `page` with the painter's current origin at the page's top-left corner; one millimetre
// is `dotsPerMM` units of the painter's current coordinate system. The painter's state is
// restored on return. Text stays text (a PDF keeps it searchable and extractable). On raster
// devices the edges of bar modules, axis-aligned lines and rectangles are snapped to whole
// pixels, so bars stay crisp; on PDF and printers the geometry is exact.
void PaintPage(const PreparedPage &page, QPainter &painter, double dotsPerMM);

struct PdfOptions {
  QString title, author, subject, keywords, creator;
  // Our PDF engine embeds a subset of every font it uses, whatever this says: a PDF of ours
  // always shows the fonts of the template. The flag is kept for callers that mirror an
  // export filter's settings.
  bool embedFonts = true;
  QString producer;  // empty: "Lumidoc"
};

// Writes all pages to a PDF file, each page with its own size and orientation, with the document
// information of `options`. The file is replaced only once it is complete. Throws ReportError
// "Não foi possível gravar o arquivo PDF: <path>" (with the reason) when the file cannot be
// written, and when the report has no pages.
void ExportPdf(const PreparedReport &report, const QString &path, const PdfOptions &options);

// The page on a white background at `dpi` dots per inch (the image's dots-per-metre are set to
// match). Throws ReportError on a resolution outside 1..2400 dpi or an image too large to hold.
QImage RenderPageImage(const PreparedPage &page, double dpi);

struct PrintOptions {
  int copies = 1;           // values below 1 print one copy
  QString printerName;      // empty: the system's default printer
  bool showDialog = false;  // the print dialog lets the user change printer, copies and pages
};

// Where the print dialog keeps the printer last chosen in it, so that the next dialog offers it
// first (when it is still installed and no printer was named). A program installs it once.
struct PrinterMemory {
  std::function<QString()> last;
  std::function<void(const QString &printer)> remember;
};
void SetPrinterMemory(PrinterMemory memory);

// Prints all pages. Returns false when the user cancels the print dialog, true once the pages
// have been sent. Throws ReportError when the named printer does not exist, when no printer is
// installed (and no dialog is shown), when the report has no pages, or when printing fails.
bool PrintReport(const PreparedReport &report, const PrintOptions &options,
                 QWidget *parent = nullptr);

// The part of PrintReport after the printer is chosen: paints the pages within the printer's
// page range (all of them unless a range was chosen in the dialog) onto `printer`, whose output
// may also be a PDF file (QPrinter::PdfFormat). Each page gets its own paper size. Throws
// ReportError when the printer cannot be started.
void PaintReport(const PreparedReport &report, QPrinter &printer);

}  // namespace lumidoc::report
