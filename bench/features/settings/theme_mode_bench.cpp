// A "themeMode" write, from the write to the theme mode's new value, with a 512,000-byte logo stored
// beside it and without one, in the same run: the whole settings map travels with every change.
#include "data/providers/app_settings_state.h"
#include "data/repositories/app_setting_repository.h"
#include "support/local_bench_scope.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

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
    for (auto _ : state) {
        dark = !dark;
        auto write = settings->set(QStringLiteral("themeMode"), dark ? QStringLiteral("dark") : QStringLiteral("light"));
        loop.exec();
        QCoro::waitFor(std::move(write));
    }
    scope.database.close();
}

void BM_ThemeModeWrite_WithLogo(benchmark::State& state) {
    themeModeWrite(state, true);
}

void BM_ThemeModeWrite_WithoutLogo(benchmark::State& state) {
    themeModeWrite(state, false);
}

BENCHMARK(BM_ThemeModeWrite_WithLogo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ThemeModeWrite_WithoutLogo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
