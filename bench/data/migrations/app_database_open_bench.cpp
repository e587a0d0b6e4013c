#include "data/app_database/app_database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void openAndClose(const QString& directory) {
    brixo::AppDatabase database(directory);
    database.database().runSync([](brixo::Connection&) {});
    database.close();
}

// Creation of the 35 tables plus the maintenance at open, on a new file each time.
void BM_FirstOpenOfNewFile(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        openAndClose(dir.path());
    }
}
BENCHMARK(BM_FirstOpenOfNewFile)->Unit(benchmark::kMillisecond);

// An existing file at the current version: only the maintenance, which finds nothing to do.
void BM_WarmOpenOfExistingFile(benchmark::State& state) {
    QTemporaryDir dir;
    openAndClose(dir.path());
    for (auto _ : state)
        openAndClose(dir.path());
}
BENCHMARK(BM_WarmOpenOfExistingFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
