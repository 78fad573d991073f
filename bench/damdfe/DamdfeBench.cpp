// One MDF-e against one CT-e in a running process: the example manifest with N NF-e keys and the
// example CT-e with N NF-e keys, each loaded, prepared and written to PDF by components kept
// from one document to the next (N = 2 and 2,000); and the loading alone of manifests of 200,
// 2,000 and 20,000 keys (linear loading gives each ten times the time of the one before, less
// the fixed cost of a document).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "DacteAmostra.h"
#include "LmdCTe.h"
#include "LmdCTeConhecimentos.h"
#include "LmdCTeDACTEFR.h"
#include "LmdMDFe.h"
#include "LmdMDFeDAMDFEFR.h"

namespace {

// The example manifest with its documents replaced by `chaves` NF-e keys in one municipality.
std::string AmostraMDFe(int chaves) {
  std::ifstream arquivo(DAMDFE_SAMPLE, std::ios::binary);
  std::stringstream texto;
  texto << arquivo.rdbuf();
  std::string xml = texto.str();
  const size_t inicio = xml.find("<infDoc>"), fim = xml.find("</infDoc>");
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  std::string documentos =
      "<infDoc><infMunDescarga><cMunDescarga>3509502</cMunDescarga>"
      "<xMunDescarga>Campinas</xMunDescarga>";
  for (int i = 1; i <= chaves; ++i) {
    char chave[64];
    std::snprintf(chave, sizeof chave, "3526061234567800019955001%09d1%09d", i, i);
    documentos += "<infNFe><chNFe>" + std::string(chave).substr(0, 44) + "</chNFe></infNFe>";
  }
  documentos += "</infMunDescarga>";
  return xml.replace(inicio, fim - inicio, documentos);
}

void Contadores(benchmark::State &state, int paginas) {
  state.counters["pages"] = paginas;
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * paginas,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DamdfeRunningComponent(benchmark::State &state) {
  const std::string xml = AmostraMDFe(static_cast<int>(state.range(0)));
  QTemporaryDir pasta;
  lumidoc::mdfe::TLmdMDFe mdfe;
  lumidoc::mdfe::TLmdMDFeDAMDFEFR damdfe;
  damdfe.SetLmdMDFe(&mdfe);
  damdfe.FastFile = DAMDFE_TEMPLATE;
  damdfe.SetPathPDF(pasta.path().toStdString());
  for (auto _ : state) {
    mdfe.Manifestos().Clear();
    mdfe.Manifestos().LoadFromString(xml);
    if (mdfe.Manifestos().Count() != 1 ||
        mdfe.Manifestos()[0].MDFe().QuantidadeDocumentos() != state.range(0)) {
      state.SkipWithError("the sample did not load as expected");
      break;
    }
    damdfe.ImprimirDAMDFEPDF();
  }
  Contadores(state, damdfe.Relatorio().preparedPageCount());
}

void BM_DacteRunningComponent(benchmark::State &state) {
  const std::string xml = lumidoc::bench::AmostraCTe(static_cast<int>(state.range(0)));
  QTemporaryDir pasta;
  lumidoc::TLmdCTe cte;
  lumidoc::TLmdCTeDACTEFR dacte;
  cte.SetDACTE(&dacte);
  dacte.FastFile = DACTE_TEMPLATE;
  dacte.SetPathPDF(pasta.path().toStdString());
  for (auto _ : state) {
    cte.Conhecimentos().Clear();
    cte.Conhecimentos().LoadFromString(xml);
    if (cte.Conhecimentos().Count() != 1) {
      state.SkipWithError("the sample did not load");
      break;
    }
    dacte.ImprimirDACTEPDF(nullptr);
  }
  Contadores(state, dacte.Relatorio().preparedPageCount());
}

// Interleaved, so that the two sides meet the same state of the machine.
BENCHMARK(BM_DamdfeRunningComponent)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DacteRunningComponent)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamdfeRunningComponent)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DacteRunningComponent)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadMDFeWithKeys(benchmark::State &state) {
  const std::string xml = AmostraMDFe(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    lumidoc::mdfe::TLmdMDFe mdfe;
    mdfe.Manifestos().LoadFromString(xml);
    benchmark::DoNotOptimize(mdfe.Manifestos().Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_LoadMDFeWithKeys)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
