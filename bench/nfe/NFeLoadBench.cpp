// Loading speed of NF-e files (decoding, cutting into documents, reading into the model):
// bytes per second, and time per megabyte, for one document of 99 and one of 990 items
// (the layout's maximum) and for files of several documents.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "LmdNFe.h"
#include "NFeDocumentGenerator.h"

namespace {

void LoadOnce(benchmark::State &state, const std::string &file, int expectedDocuments,
              int expectedItems) {
  for (auto _ : state) {
    lumidoc::TLmdNFe component;
    component.NotasFiscais().LoadFromString(file);
    benchmark::DoNotOptimize(component.NotasFiscais().Count());
    if (component.NotasFiscais().Count() != expectedDocuments ||
        component.NotasFiscais()[0].NFe().Det.Count() != expectedItems)
      state.SkipWithError("the generated file did not load as expected");
  }
  const double bytes = static_cast<double>(file.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  state.counters["file_MB"] = bytes / 1e6;
  // Seconds per megabyte, averaged over the iterations.
  state.counters["s_per_MB"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bytes / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadDocumentWithItems(benchmark::State &state) {
  const int items = static_cast<int>(state.range(0));
  const std::string file = lumidoc::bench::GeneratedFile(1, items);
  LoadOnce(state, file, 1, items);
}
BENCHMARK(BM_LoadDocumentWithItems)->Arg(99)->Arg(990)->Unit(benchmark::kMillisecond);

void BM_LoadFileOfDocuments(benchmark::State &state) {
  const int documents = static_cast<int>(state.range(0));
  const std::string file = lumidoc::bench::GeneratedFile(documents, 20);
  LoadOnce(state, file, documents, 20);
}
BENCHMARK(BM_LoadFileOfDocuments)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
