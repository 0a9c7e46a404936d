#pragma once

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace vfbench {

// Adds min and max to Google Benchmark's aggregates, so a row can show median with its spread.
inline benchmark::internal::Benchmark* withSpread(benchmark::internal::Benchmark* b) {
    return b
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// A frame-loop benchmark: `iterations` timed frames per run, three runs, reported in milliseconds.
inline benchmark::internal::Benchmark* registerFrames(const char* name, void (*fn)(benchmark::State&),
                                                      int iterations) {
    return withSpread(benchmark::RegisterBenchmark(name, fn)
                          ->Iterations(iterations)
                          ->Repetitions(3)
                          ->Unit(benchmark::kMillisecond));
}

inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// One frame loop's figures as counters: averaged over the timed iterations.
inline void setPerFrame(benchmark::State& state, const char* name, double total) {
    state.counters[name] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

}  // namespace vfbench
