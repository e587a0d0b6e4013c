#pragma once

#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace brixo::bench {

// CI runs every benchmark with BRIXO_BENCH_SMOKE set, to show that it still runs: one iteration of each on
// the smallest fixture that reaches its code. Such a run measures nothing.
[[nodiscard]] inline bool smokeRun() {
    static const bool smoke = qEnvironmentVariableIsSet("BRIXO_BENCH_SMOKE");
    return smoke;
}

// A fixture's size: the measured one, or the small one of a smoke run.
template <class T> [[nodiscard]] T fixtureSize(T measured, T smoke) {
    return smokeRun() ? smoke : measured;
}

// A registration's run length: ->MinTime(minTime(2.0)), ->Iterations(iterations(10)).
[[nodiscard]] inline double minTime(double seconds) {
    // The smallest positive time: the first iteration is always longer, and is the only one.
    return smokeRun() ? 1e-9 : seconds;
}

[[nodiscard]] inline benchmark::IterationCount iterations(benchmark::IterationCount count) {
    return smokeRun() ? 1 : count;
}

} // namespace brixo::bench
