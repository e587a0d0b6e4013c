#pragma once

#include "data/converters/date_time_converter.h"
#include "data/database/heap_tuning.h"

#include <benchmark/benchmark.h>

namespace brixo::bench {

// Runs the registered benchmarks inside an application object of that type, the process tuned as the
// application's main tunes it: the local time zone read once, freed heap kept for reuse.
template <class Application> int runBenchmarks(int argc, char** argv) {
    readLocalTimeZoneOnce();
    keepFreedHeapForReuse();
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace brixo::bench
