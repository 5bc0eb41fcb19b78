#pragma once
// The transaction sizes the line benchmarks run at (1 000, 10 000 and 30 000 lines), in
// milliseconds, with their growth fitted.
#include <benchmark/benchmark.h>

namespace bench {

inline void AtLineCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
}

}  // namespace bench
