// Loading speed of CT-e files (decoding, cutting into documents, reading into the model): bytes
// per second and time per megabyte for one CT-e with 200, 2,000 and 20,000 referenced NF-e
// (linear loading gives each ten times the time of the one before, less the fixed cost of a
// document), and for files of several documents.
#include <benchmark/benchmark.h>

#include "CTeDocumentGenerator.h"
#include "LmdCTe.h"

namespace {

void LoadOnce(benchmark::State &state, const std::string &file, int expectedDocuments,
              int expectedKeys) {
  for (auto _ : state) {
    lumidoc::TLmdCTe component;
    component.Conhecimentos().LoadFromString(file);
    benchmark::DoNotOptimize(component.Conhecimentos().Count());
    if (component.Conhecimentos().Count() != expectedDocuments ||
        component.Conhecimentos()[0].CTe().infCTeNorm.infDoc.infNFe.Count() != expectedKeys)
      state.SkipWithError("the generated file did not load as expected");
  }
  const double bytes = static_cast<double>(file.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  state.counters["file_MB"] = bytes / 1e6;
  state.counters["s_per_MB"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bytes / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadCTeWithKeys(benchmark::State &state) {
  const int keys = static_cast<int>(state.range(0));
  LoadOnce(state, lumidoc::bench::GeneratedCTeFile(1, keys), 1, keys);
}
BENCHMARK(BM_LoadCTeWithKeys)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LoadFileOfCTe(benchmark::State &state) {
  const int documents = static_cast<int>(state.range(0));
  LoadOnce(state, lumidoc::bench::GeneratedCTeFile(documents, 20), documents, 20);
}
BENCHMARK(BM_LoadFileOfCTe)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
