// Rendering speed of prepared pages (no layout): a 50-page report of dense text exported to PDF,
// and page images at 150 dpi, with and without PNG encoding. Counters give pages per second and
// seconds per page. Runs headless (offscreen platform).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "Barcode.h"
#include "PreparedPage.h"
#include "Render.h"

namespace {

using namespace lumidoc::report;

constexpr int kPages = 50;

TextRun Run(double x, double baseline, QString text, double size, bool bold = false) {
  TextRun run;
  run.x = x;
  run.baseline = baseline;
  run.text = std::move(text);
  run.font.sizePt = size;
  run.font.bold = bold;
  return run;
}

// An A4 page of a DANFE-like item list: a framed header, 80 item lines of four runs each with a
// rule under every line, a bar code and a page footer: about 340 text runs.
PreparedPage DensePage(int number, const ModuleMatrix &key) {
  PreparedPage page;
  page.items.push_back(RectItem{{5, 5, 200, 287}, Qt::transparent, 0.2, Qt::black});
  page.items.push_back(RectItem{{5, 5, 200, 20}, QColor(235, 235, 235), 0.2, Qt::black});
  page.items.push_back(
      Run(8, 13, QStringLiteral("DANFE - Documento Auxiliar da Nota Fiscal Eletrônica"), 11, true));
  page.items.push_back(
      Run(8, 20, QStringLiteral("Emitente Exemplo Indústria e Comércio de Alimentos Ltda."), 8));
  BarcodeItem bar;
  bar.rect = {115, 8, 85, 12};
  bar.columns = key.columns;
  bar.rows = key.rows;
  bar.dark = key.dark;
  page.items.push_back(bar);
  for (int line = 0; line < 80; ++line) {
    const double y = 31 + line * 3.2;
    const int item = (number - 1) * 80 + line + 1;
    page.items.push_back(Run(7, y, QStringLiteral("%1").arg(item, 6, 10, QLatin1Char('0')), 6.5));
    page.items.push_back(
        Run(20, y,
            QStringLiteral("Produto de exemplo número %1, embalagem com 12 unidades de 500 g")
                .arg(item),
            6.5));
    page.items.push_back(Run(150, y, QStringLiteral("%1,000 UN").arg(line % 7 + 1), 6.5));
    page.items.push_back(Run(
        180, y, QStringLiteral("R$ %1,%2").arg(item * 3).arg(line % 100, 2, 10, QLatin1Char('0')),
        6.5));
    page.items.push_back(LineItem{5, y + 1, 205, y + 1, 0.1, QColor(160, 160, 160)});
  }
  page.items.push_back(Run(8, 289, QStringLiteral("Página %1 de %2").arg(number).arg(kPages), 7));
  return page;
}

const PreparedReport &DenseReport() {
  static const PreparedReport report = [] {
    PreparedReport r;
    const ModuleMatrix key =
        EncodeCode128(QStringLiteral("35240112345678000190550010000001231000001238"));
    for (int number = 1; number <= kPages; ++number) r.pages.push_back(DensePage(number, key));
    return r;
  }();
  return report;
}

void PageCounters(benchmark::State &state, int pagesPerIteration) {
  const double pages = double(pagesPerIteration);
  state.counters["pages/s"] =
      benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
  // The inverse of the rate: seconds per page ("10m" is ten milliseconds).
  state.counters["s/page"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ExportPdf50Pages(benchmark::State &state) {
  const PreparedReport &report = DenseReport();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dense.pdf"));
  PdfOptions options;
  options.title = QStringLiteral("Nota Fiscal Eletrônica");
  for (auto _ : state) ExportPdf(report, path, options);
  state.counters["bytes/page"] = double(QFileInfo(path).size()) / kPages;
  PageCounters(state, kPages);
}
BENCHMARK(BM_ExportPdf50Pages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderImage150dpi(benchmark::State &state) {
  const PreparedReport &report = DenseReport();
  size_t index = 0;
  for (auto _ : state) {
    QImage image = RenderPageImage(report.pages[index++ % report.pages.size()], 150);
    benchmark::DoNotOptimize(image.constBits());
  }
  PageCounters(state, 1);
}
BENCHMARK(BM_RenderImage150dpi)->Unit(benchmark::kMillisecond);

void BM_RenderPng150dpi(benchmark::State &state) {
  const PreparedReport &report = DenseReport();
  size_t index = 0;
  qint64 bytes = 0;
  for (auto _ : state) {
    const QImage image = RenderPageImage(report.pages[index++ % report.pages.size()], 150);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bytes = buffer.size();
  }
  state.counters["bytes/page"] = double(bytes);
  PageCounters(state, 1);
}
BENCHMARK(BM_RenderPng150dpi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts need a GUI application
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
