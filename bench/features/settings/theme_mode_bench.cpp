// A "themeMode" write, from the write to the theme mode's new value, with a 512,000-byte logo stored
// beside it and without one, in the same run: the whole settings map travels with every change.
#include "data/database/heap_tuning.h"
#include "data/providers/app_settings_state.h"
#include "data/repositories/app_setting_repository.h"
#include "support/local_bench_scope.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using namespace brixo;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void themeModeWrite(benchmark::State& state, bool withLogo) {
    bench::LocalBenchScope scope;
    const auto settings = scope.repositories.appSettingRepository();
    if (withLogo)
        QCoro::waitFor(settings->set(QStringLiteral("businessLogo"),
                                     QString::fromLatin1(QByteArray(512000, 'x').toBase64())));
    AppSettingsState map(scope.repositories);
    ThemeModeState theme(map);
    theme.start();
    QEventLoop loop;
    QObject::connect(&map, &AppSettingsState::settingsChanged, &loop, [&] {
        if (!map.loading())
            loop.quit();
    });
    loop.exec();
    QObject::connect(&theme, &ThemeModeState::modeChanged, &loop, &QEventLoop::quit);
    bool dark = false;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        dark = !dark;
        auto write = settings->set(QStringLiteral("themeMode"),
                                   dark ? QStringLiteral("dark") : QStringLiteral("light"));
        loop.exec();
        QCoro::waitFor(std::move(write));
    }
    // Every thread's time, the worker's read of the map included: under load the wall time is mostly waiting.
    state.counters["process_cpu_ms"] =
        benchmark::Counter((processCpuSeconds() - cpuBefore) * 1000, benchmark::Counter::kAvgIterations);
    scope.database.close();
}

void BM_ThemeModeWrite_WithLogo(benchmark::State& state) {
    themeModeWrite(state, true);
}

void BM_ThemeModeWrite_WithoutLogo(benchmark::State& state) {
    themeModeWrite(state, false);
}

BENCHMARK(BM_ThemeModeWrite_WithLogo)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::minTime(2.0));
BENCHMARK(BM_ThemeModeWrite_WithoutLogo)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::minTime(2.0));

} // namespace

int main(int argc, char** argv) {
    // As the application's main sets it: large values stay in the heap instead of mappings of their own.
    brixo::keepFreedHeapForReuse();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
