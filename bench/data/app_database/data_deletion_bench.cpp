/*
 * Times emptying a filled database and writing its default rows back, once through the
 * application's deletion and once through bare sqlite3. A deletion leaves nothing for the next
 * pass to delete, so each iteration builds a fresh FilledCopy with the clock paused. The clock
 * then runs over the deletion alone and is paused again while the database is closed and the
 * folder removed. Both benchmarks start from the same rows, so their times can be compared
 * directly.
 */
#include "data/app_database/app_database.h"
#include "data/app_database/data_deletion.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/data_wipe.h"
#include "data/daos/sales_fixture.h"
#include "data/migrations/open_maintenance.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// The whole data deletion on a year of sales (100,000 sales, 400,000 lines) with 100,000 audit entries,
// against the same deletes and default rows written through bare sqlite3 in one transaction.

namespace {

using brixo::bench::BareSqlite;
using brixo::bench::salesFixture;

constexpr int auditRows = 100000;
// SQLite keeps foreign_keys per connection, so it has to be set on each one opened here; the
// baseline then pays for the key checks during its deletes.
constexpr const char* pragmas =
    "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON";

// The fixture's file in a folder of its own, with the audit entries added.
class FilledCopy {
public:
    // The copy comes first because BareSqlite opens an existing file and doesn't create one. Its
    // connection closes at the end of the constructor, before a benchmark opens the file.
    FilledCopy() {
        QFile::copy(salesFixture().filePath, filePath());
        BareSqlite bare(filePath(), pragmas);
        // One transaction around all the inserts; without it each of the 100,000 rows would be a
        // commit of its own.
        sqlite3_stmt* begin = bare.prepare("BEGIN");
        sqlite3_stmt* insert = bare.prepare(
            "INSERT INTO audit_logs (id, action, entity_type, entity_id, user_name, user_role, created_at) "
            "VALUES (?, 'update', 'product', 'p', 'Ana', 'admin', ?)");
        sqlite3_stmt* commit = bare.prepare("COMMIT");
        brixo::bench::run(begin);
        for (int i = 0; i < auditRows; ++i)
            brixo::bench::run(insert, "audit-" + std::to_string(i), qint64(1735689600 + i));
        brixo::bench::run(commit);
    }
    // Uses the application's own file name, so that an AppDatabase given folder() works on this
    // copy.
    [[nodiscard]] QString filePath() const {
        return m_dir.filePath(QLatin1String(brixo::AppDatabase::fileName));
    }
    [[nodiscard]] QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

void BM_DeleteAllData(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<FilledCopy>();
        auto database = std::make_unique<brixo::AppDatabase>(copy->folder());
        // An empty job run to its end, so that opening work left until the first use falls in the
        // paused part.
        database->database().runSync([](brixo::Connection&) {});
        brixo::PersistedState persisted = brixo::applicationPersistedState();
        // Both the data folder and the preferences are pointed into the temporary copy, which
        // keeps the deletion off the folder and settings that applicationPersistedState returned.
        // The lambda holds copy by reference, so copy must live until waitFor returns.
        persisted.appDataFolder = copy->folder();
        persisted.openPreferences = [&copy] {
            return std::make_unique<QSettings>(copy->folder() + QStringLiteral("/prefs.ini"),
                                               QSettings::IniFormat);
        };
        state.ResumeTiming();
        QCoro::waitFor(brixo::deleteAllData(*database, std::move(persisted)));
        state.PauseTiming();
        // The database goes before its folder, since Windows doesn't remove a file that is still
        // open.
        database.reset();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAllData)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(3));

// The same 34 deletes, the counter step and the two seeds, prepared and stepped by hand.
void BM_BareDeletesAndSeeds(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<FilledCopy>();
        auto bare = std::make_unique<BareSqlite>(copy->filePath(), pragmas);
        state.ResumeTiming();
        // Takes the write lock at once instead of at the first delete. Preparing the statements is
        // part of the timed span here.
        brixo::bench::run(bare->prepare("BEGIN IMMEDIATE"));
        // A table name can't be a bound parameter, so each table needs its own statement. With
        // foreign keys on, the order given by wipedTables() matters and is kept.
        for (const char* table : brixo::wipedTables())
            brixo::bench::run(bare->prepare((std::string("DELETE FROM ") + table).c_str()));
        // Deleting rows leaves SQLite's AUTOINCREMENT counter as it was. With a counter of 7 this
        // stores 8, and the next row gets 9; with no entry for the table nothing changes.
        brixo::bench::run(bare->prepare("UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'sync_logs'"));
        sqlite3_stmt* category =
            bare->prepare("INSERT INTO expense_categories (id, name, icon_code, color_value, created_at) "
                          "VALUES (lower(hex(randomblob(16))), ?, ?, ?, unixepoch())");
        for (const auto& c : brixo::defaultExpenseCategories)
            brixo::bench::run(category, std::string(c.name), c.defaults.iconCode, c.defaults.colorValue);
        sqlite3_stmt* method = bare->prepare(
            "INSERT INTO payment_methods (id, label, icon_code, color_value, requires_evidence, is_built_in, "
            "active, sort_order, created_at) VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, 1, 1, ?, "
            "unixepoch())");
        // The values after the label are icon, colour, evidence flag and sort order. As a 64-bit
        // integer 0xFF4CAF50 is stored as 4283215696, not as a negative number.
        brixo::bench::run(method, std::string("Efectivo"), qint64(0xF266), qint64(0xFF4CAF50), qint64(0),
                          qint64(0));
        brixo::bench::run(method, std::string("Tarjeta"), qint64(0xEF8F), qint64(0xFF2196F3), qint64(1),
                          qint64(1));
        brixo::bench::run(method, std::string("Transferencia"), qint64(0xEE32), qint64(0xFFFF9800), qint64(1),
                          qint64(2));
        brixo::bench::run(bare->prepare("COMMIT"));
        state.PauseTiming();
        // Finalizes the statements and closes the connection before the folder holding the file is
        // removed.
        bare.reset();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareDeletesAndSeeds)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(3));

} // namespace

// waitFor in BM_DeleteAllData needs the application object's event support, so it is made before
// the benchmarks run.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
