// DACTE speed inside a running process: filling the thirty data sets, and the whole job of one
// document (load the XML, fill, prepare the pages, write the PDF) for the ordinary sample CT-e
// (two NF-e keys) and for one that carries 2,000 NF-e keys, and for a CT-e Simplificado of 999
// deliveries (two NF-e keys each), which should take no longer than the 2,000 keys.
// Times per document and per page.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "DacteAmostra.h"
#include "LmdCTe.h"
#include "LmdCTeConhecimentos.h"
#include "LmdCTeDACTEFR.h"

namespace {

struct Componentes {
  lumidoc::TLmdCTe cte;
  lumidoc::TLmdCTeDACTEFR dacte;
  explicit Componentes(const QTemporaryDir &pasta) {
    cte.SetDACTE(&dacte);
    dacte.FastFile = DACTE_TEMPLATE;
    dacte.SetPathPDF(pasta.path().toStdString());
  }
};

void BM_FillDataSets(benchmark::State &state) {
  QTemporaryDir pasta;
  Componentes c(pasta);
  c.cte.Conhecimentos().LoadFromString(
      lumidoc::bench::AmostraCTe(static_cast<int>(state.range(0))));
  const lumidoc::TCTe &doc = c.cte.Conhecimentos()[0].CTe();
  for (auto _ : state) {
    c.dacte.CarregarDados(doc);
    benchmark::DoNotOptimize(c.dacte.cdsDadosNotasFiscais.rowCount());
  }
}
BENCHMARK(BM_FillDataSets)->Arg(2)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Loads the file and writes its PDF; false (and the benchmark skipped) on a failure.
bool CarregarEExportar(benchmark::State &state, Componentes &c, const std::string &xml) {
  c.cte.Conhecimentos().Clear();
  c.cte.Conhecimentos().LoadFromString(xml);
  try {
    c.dacte.ImprimirDACTEPDF(nullptr);
    return true;
  } catch (const std::exception &e) {
    state.SkipWithError(e.what());
    return false;
  }
}

void Contadores(benchmark::State &state, int paginas) {
  state.counters["pages"] = paginas;
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * paginas,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// New components for every document, as a process that prints one file and ends.
void BM_LoadPrepareExportPdf(benchmark::State &state) {
  const std::string xml = lumidoc::bench::AmostraCTe(static_cast<int>(state.range(0)));
  QTemporaryDir pasta;
  int paginas = 0;
  for (auto _ : state) {
    Componentes c(pasta);
    if (!CarregarEExportar(state, c, xml)) break;
    paginas = c.dacte.Relatorio().preparedPageCount();
  }
  Contadores(state, paginas);
}
BENCHMARK(BM_LoadPrepareExportPdf)->Arg(2)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same job for a CT-e Simplificado of `range(0)` deliveries, with its own template.
void BM_LoadPrepareExportPdfSimplificado(benchmark::State &state) {
  const std::string xml = lumidoc::bench::AmostraCTeSimplificado(static_cast<int>(state.range(0)));
  QTemporaryDir pasta;
  int paginas = 0;
  for (auto _ : state) {
    Componentes c(pasta);
    if (!CarregarEExportar(state, c, xml)) break;
    paginas = c.dacte.Relatorio().preparedPageCount();
  }
  Contadores(state, paginas);
}
BENCHMARK(BM_LoadPrepareExportPdfSimplificado)->Arg(3)->Arg(999)->Unit(benchmark::kMillisecond);

// A program that keeps its components and prints one document after another (the template is
// then read once and kept).
void BM_LoadPrepareExportPdfRunningComponent(benchmark::State &state) {
  const std::string xml = lumidoc::bench::AmostraCTe(static_cast<int>(state.range(0)));
  QTemporaryDir pasta;
  Componentes c(pasta);
  int paginas = 0;
  for (auto _ : state) {
    if (!CarregarEExportar(state, c, xml)) break;
    paginas = c.dacte.Relatorio().preparedPageCount();
  }
  Contadores(state, paginas);
}
BENCHMARK(BM_LoadPrepareExportPdfRunningComponent)
    ->Arg(2)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

// Only the preparation of the pages, data already filled (the running component's share).
void BM_PrepareOnly(benchmark::State &state) {
  QTemporaryDir pasta;
  Componentes c(pasta);
  c.cte.Conhecimentos().LoadFromString(
      lumidoc::bench::AmostraCTe(static_cast<int>(state.range(0))));
  const lumidoc::TCTe &doc = c.cte.Conhecimentos()[0].CTe();
  for (auto _ : state) benchmark::DoNotOptimize(c.dacte.PrepareReport(&doc));
  Contadores(state, c.dacte.Relatorio().preparedPageCount());
}
BENCHMARK(BM_PrepareOnly)->Arg(2)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
