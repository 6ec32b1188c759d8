// Proves the benchmark wiring: a trivial measurement beside the memory counter every benchmark reports.

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QString>

static void BM_QStringArg(benchmark::State& state) {
    for (auto _ : state) {
        QString s = QStringLiteral("Record %1 of %2").arg(state.iterations()).arg(1000000);
        benchmark::DoNotOptimize(s);
    }
    state.counters["peak_rss_MB"] = bench::peakRssMegabytes();
}
BENCHMARK(BM_QStringArg);
