// DANFE speed inside a running process: filling the eighteen data sets of a 990-item NF-e, and
// the whole job of one document (load the XML, fill, prepare the pages, write the PDF) for an
// ordinary 10-item NF-e and for the 990-item one. Times per document and per page. The steps of
// that job are timed on their own too: template load, page preparation and PDF writing.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "NFeDocumentGenerator.h"
#include "Report.h"
#include "Template.h"

namespace {

void BM_FillDataSets(benchmark::State &state) {
  lumidoc::TLmdNFe nfe;
  lumidoc::TLmdNFeDANFEFR danfe;
  nfe.SetDANFE(&danfe);
  nfe.NotasFiscais().LoadFromString(
      lumidoc::bench::GeneratedFile(1, static_cast<int>(state.range(0))));
  const lumidoc::TNFe &doc = nfe.NotasFiscais()[0].NFe();
  danfe.Detalhado = true;
  for (auto _ : state) {
    danfe.CarregarDados(doc);
    benchmark::DoNotOptimize(danfe.dmDanfe().cdsDadosProdutos.rowCount());
  }
}
BENCHMARK(BM_FillDataSets)->Arg(990)->Unit(benchmark::kMillisecond);

// Components linked and pointed at the template and the output folder.
struct Componentes {
  lumidoc::TLmdNFe nfe;
  lumidoc::TLmdNFeDANFEFR danfe;
  explicit Componentes(const QTemporaryDir &pasta) {
    nfe.SetDANFE(&danfe);
    danfe.FastFile = DANFE_TEMPLATE;
    danfe.SetPathPDF(pasta.path().toStdString());
  }
};

// Loads the file and writes its PDF; false (and the benchmark skipped) on a failure.
bool CarregarEExportar(benchmark::State &state, Componentes &c, const std::string &xml) {
  c.nfe.NotasFiscais().Clear();
  c.nfe.NotasFiscais().LoadFromString(xml);
  try {
    c.danfe.ImprimirDANFEPDF(nullptr);
    return true;
  } catch (const std::exception &e) {
    state.SkipWithError(e.what());
    return false;
  }
}

void BM_LoadPrepareExportPdf(benchmark::State &state) {
  const std::string xml = lumidoc::bench::GeneratedFile(1, static_cast<int>(state.range(0)));
  QTemporaryDir pasta;
  int paginas = 0;
  for (auto _ : state) {
    Componentes c(pasta);
    if (!CarregarEExportar(state, c, xml)) break;
    paginas = c.danfe.dmDanfe().FfrxReport.preparedPageCount();
  }
  state.counters["pages"] = paginas;
  // Time per page: an inverted rate of pages, printed with its unit.
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * paginas,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadPrepareExportPdf)
    ->Arg(1)
    ->Arg(10)
    ->Arg(41)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond);

// The same job for a program that keeps its components and prints one document after another
// (the template is then read once and kept).
void BM_LoadPrepareExportPdfRunningComponent(benchmark::State &state) {
  const std::string xml = lumidoc::bench::GeneratedFile(1, static_cast<int>(state.range(0)));
  QTemporaryDir pasta;
  Componentes c(pasta);
  for (auto _ : state)
    if (!CarregarEExportar(state, c, xml)) break;
  state.counters["pages"] = c.danfe.dmDanfe().FfrxReport.preparedPageCount();
}
BENCHMARK(BM_LoadPrepareExportPdfRunningComponent)->Arg(1)->Arg(41)->Unit(benchmark::kMillisecond);

// A document loaded and its data sets filled, ready for the report steps.
struct FilledDocument {
  lumidoc::TLmdNFe nfe;
  lumidoc::TLmdNFeDANFEFR danfe;
  explicit FilledDocument(int items) {
    nfe.SetDANFE(&danfe);
    danfe.FastFile = DANFE_TEMPLATE;
    nfe.NotasFiscais().LoadFromString(lumidoc::bench::GeneratedFile(1, items));
    danfe.CarregarDados(nfe.NotasFiscais()[0].NFe());
    danfe.dmDanfe().SetDataSetsToFrxReport();
  }
  lumidoc::report::Report &report() { return danfe.dmDanfe().FfrxReport; }
};

// A real parse of the template, every time (a report keeps what it parsed, and so does the
// process for the next report: those are BM_LoadTemplateKept).
void BM_LoadTemplate(benchmark::State &state) {
  FilledDocument doc(1);
  const QString path = QStringLiteral(DANFE_TEMPLATE);
  for (auto _ : state)
    benchmark::DoNotOptimize(lumidoc::report::LoadTemplateFile(path, doc.report().dataSets()));
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

// Loading the template into a report that already holds it.
void BM_LoadTemplateKept(benchmark::State &state) {
  FilledDocument doc(1);
  for (auto _ : state) doc.report().LoadFromFile(QStringLiteral(DANFE_TEMPLATE));
}
BENCHMARK(BM_LoadTemplateKept)->Unit(benchmark::kMillisecond);

void BM_PreparePages(benchmark::State &state) {
  FilledDocument doc(static_cast<int>(state.range(0)));
  doc.report().LoadFromFile(QStringLiteral(DANFE_TEMPLATE));
  for (auto _ : state)
    if (!doc.report().PrepareReport(true)) {
      state.SkipWithError(doc.report().lastError().toStdString().c_str());
      break;
    }
  state.counters["pages"] = doc.report().preparedPageCount();
}
BENCHMARK(BM_PreparePages)->Arg(1)->Arg(41)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_ExportPdf(benchmark::State &state) {
  FilledDocument doc(static_cast<int>(state.range(0)));
  doc.report().LoadFromFile(QStringLiteral(DANFE_TEMPLATE));
  if (!doc.report().PrepareReport(true)) {
    state.SkipWithError(doc.report().lastError().toStdString().c_str());
    return;
  }
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("danfe.pdf"));
  for (auto _ : state) doc.report().ExportPdf(arquivo);
  state.counters["pages"] = doc.report().preparedPageCount();
}
BENCHMARK(BM_ExportPdf)->Arg(1)->Arg(41)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
