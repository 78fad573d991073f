// The pages a benchmark's printout made and the time per page, for the DACTE's benchmarks and
// those that compare other printouts with it.
#pragma once

#include <benchmark/benchmark.h>

namespace lumidoc::bench {

inline void ContarPaginas(benchmark::State &state, int paginas) {
  state.counters["pages"] = paginas;
  state.counters["per_page"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * paginas,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace lumidoc::bench
