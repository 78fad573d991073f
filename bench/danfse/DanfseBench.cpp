// DANFSe speed inside a running process, on the sample NFS-e (every block filled): reading the
// note, filling the twelve data sets, and the whole job of one note (load, fill, prepare the
// page, write the PDF) with new components each time and with components kept.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "LmdNFSe.h"
#include "LmdNFSeDANFSeFR.h"

namespace {

std::string Amostra() {
  std::ifstream in(DANFSE_SAMPLE, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Componentes {
  lumidoc::TLmdNFSe nfse;
  lumidoc::TLmdNFSeDANFSeFR danfse;
  explicit Componentes(const QTemporaryDir &pasta) {
    danfse.LmdNFSe = &nfse;
    danfse.FastFile = DANFSE_TEMPLATE;
    danfse.SetPathPDF(pasta.path().toStdString());
  }
};

void BM_ReadNote(benchmark::State &state) {
  const std::string xml = Amostra();
  for (auto _ : state) {
    lumidoc::TNotasServico notas;
    notas.LoadFromString(xml);
    benchmark::DoNotOptimize(notas.Count());
  }
}
BENCHMARK(BM_ReadNote)->Unit(benchmark::kMicrosecond);

void BM_FillDataSets(benchmark::State &state) {
  QTemporaryDir pasta;
  Componentes c(pasta);
  c.nfse.NotasServico().LoadFromString(Amostra());
  const lumidoc::TNFSe &nota = c.nfse.NotasServico()[0].NFSe();
  for (auto _ : state) {
    c.danfse.CarregarDados(nota);
    benchmark::DoNotOptimize(c.danfse.cdsTotais.rowCount());
  }
}
BENCHMARK(BM_FillDataSets)->Unit(benchmark::kMicrosecond);

bool CarregarEExportar(benchmark::State &state, Componentes &c, const std::string &xml) {
  c.nfse.NotasServico().Clear();
  c.nfse.NotasServico().LoadFromString(xml);
  try {
    c.danfse.ImprimirDANFSePDF();
    return true;
  } catch (const std::exception &e) {
    state.SkipWithError(e.what());
    return false;
  }
}

// New components for every note, as a process that prints one file and ends.
void BM_LoadPrepareExportPdf(benchmark::State &state) {
  const std::string xml = Amostra();
  QTemporaryDir pasta;
  for (auto _ : state) {
    Componentes c(pasta);
    if (!CarregarEExportar(state, c, xml)) break;
  }
}
BENCHMARK(BM_LoadPrepareExportPdf)->Unit(benchmark::kMillisecond);

// Components kept from note to note (the template read once).
void BM_LoadPrepareExportPdfRunningComponent(benchmark::State &state) {
  const std::string xml = Amostra();
  QTemporaryDir pasta;
  Componentes c(pasta);
  for (auto _ : state)
    if (!CarregarEExportar(state, c, xml)) break;
}
BENCHMARK(BM_LoadPrepareExportPdfRunningComponent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
