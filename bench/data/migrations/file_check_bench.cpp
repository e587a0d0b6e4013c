#include "data/app_database/app_database.h"
#include "data/daos/sales_fixture.h"
#include "data/database/connection.h"
#include "data/migrations/file_check.h"
#include "data/migrations/migration_strategy.h"
#include "support/smoke_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// What checking a file before its upgrade costs, against the upgrade itself, on a year of sales (100,000
// sales, 400,000 lines).

namespace {

using brixo::Connection;
using brixo::bench::salesFixture;

// The fixture's file in a folder of its own, stamped `version`.
class FixtureCopy {
public:
    explicit FixtureCopy(int version) {
        QFile::copy(salesFixture().filePath, filePath());
        Connection::open(filePath())->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    [[nodiscard]] QString filePath() const {
        return m_dir.filePath(QLatin1String(brixo::AppDatabase::fileName));
    }
    [[nodiscard]] QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

void measureCheck(benchmark::State& state, brixo::FileCheck check) {
    const FixtureCopy copy(brixo::AppDatabase::schemaVersion - 1);
    const std::unique_ptr<Connection> connection = Connection::open(copy.filePath());
    for (auto _ : state) {
        if (!brixo::fileProblems(*connection, check).isEmpty()) {
            state.SkipWithError("the fixture is damaged");
            return;
        }
    }
    state.counters["file_MiB"] = double(QFile(copy.filePath()).size()) / (1024 * 1024);
}

void BM_IntegrityCheck(benchmark::State& state) {
    measureCheck(state, brixo::FileCheck::full);
}
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(5));

void BM_QuickCheck(benchmark::State& state) {
    measureCheck(state, brixo::FileCheck::quick);
}
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(5));

// The upgrade steps from the given version and the maintenance at open, without the check before them.
void BM_UpgradeWithoutCheck(benchmark::State& state) {
    const int version = int(state.range(0));
    const brixo::MigrationStrategy strategy(brixo::AppDatabase::schemaVersion, QDir::tempPath());
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<FixtureCopy>(version);
        std::unique_ptr<Connection> connection = Connection::open(copy->filePath());
        state.ResumeTiming();
        strategy.onOpen(*connection);
        state.PauseTiming();
        connection.reset();
        copy.reset();
        state.ResumeTiming();
    }
}
// 47: the last step alone; 37: from before the rebuild of the sale lines (step 38), the costliest upgrade
// a file of this size still gets.
BENCHMARK(BM_UpgradeWithoutCheck)
    ->Arg(47)
    ->Arg(37)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(brixo::bench::iterations(3));

} // namespace

BENCHMARK_MAIN();
