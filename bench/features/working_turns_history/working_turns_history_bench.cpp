// The working turns history over 10,000 turns of 50 users: one emission of the filtered watch (a name and
// a date range) through the repository against the same statement through bare sqlite3, and sorting the
// rows in the table by Start and by Duration.
#include "core/components/sortable_table.h"
#include "data/app_database/app_database.h"
#include "data/converters/date_time_converter.h"
#include "data/daos/bare_sqlite.h"
#include "data/database/connection.h"
#include "data/repositories/local_working_turn_repository.h"
#include "features/working_turns_history/working_turns_history_model.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

constexpr int userCount = 50;
// Starts are 3,000 s apart, so the last turn begins 9,999 * 3,000 s, about 347 days, after the
// first.
constexpr int turnCount = 10000;
const QDateTime firstStart(QDate(2025, 1, 1), QTime(8, 0));

// Turns every 50 minutes, each lasting 10 minutes to 8 hours; the last one still open.
struct HistoryFixture {
    // The body runs after all the members below are set up, so the database is already open here.
    HistoryFixture() {
        database->database().runSync([](Connection& connection) {
            // One transaction covers all 10,050 inserts. Without it each insert would be committed
            // on its own, which is far slower.
            connection.transaction([&] {
                // Users go in first, because each turn refers to one of them by id.
                for (int u = 0; u < userCount; ++u)
                    connection.execute(
                        QStringLiteral("INSERT INTO users (id, name, password) VALUES (?, ?, 'x')"),
                        {QStringLiteral("user-%1").arg(u), QStringLiteral("Usuario %1").arg(u)});
                for (int t = 0; t < turnCount; ++t) {
                    const qint64 start = firstStart.toSecsSinceEpoch() + qint64(t) * 3000;
                    // A default value is stored as null, and a null end marks a turn as open. Only
                    // the last turn keeps it.
                    SqlValue end;
                    // Lengths repeat every 48 turns, from 600 s for t = 0 to 600 + 47 * 590 =
                    // 28,330 s, about 7 h 52 min, for t = 47. The sort by duration therefore meets
                    // many equal values.
                    if (t + 1 < turnCount)
                        end = SqlValue(start + 600 + (t % 48) * 590);
                    connection.execute(
                        QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, "
                                       "start_time, end_time, initial_cash, accumulated_sales) "
                                       "VALUES (?, ?, ?, ?, 100, ?)"),
                        {QStringLiteral("turn-%1").arg(t), QStringLiteral("user-%1").arg(t % userCount),
                         start, end, double(t % 300)});
                }
            });
        });
    }

    // Declared first and so destroyed last: the folder is removed after the database in it has
    // been closed.
    QTemporaryDir directory;
    // Opened before the members below, which keep a reference to it.
    std::unique_ptr<AppDatabase> database = std::make_unique<AppDatabase>(directory.path());
    OperationModeHolder mode;
    SignedInUserHolder users;
    // The audit, the interceptor and the repository each take references to members above them, so
    // this order of declaration has to stay.
    AuditService audit{*database, users};
    SyncInterceptor interceptor{*database, audit, mode};
    LocalWorkingTurnRepository repository{*database, interceptor};
};

// Built once, on the first call. A benchmark function may be run several times while the library
// settles on an iteration count, and the static keeps the inserts from being repeated.
HistoryFixture& fixture() {
    static HistoryFixture built;
    return built;
}

// "Usuario 1" matches users 1 and 10 to 19; the range holds the first 3,000 turns' days.
WorkingTurnFilters filtered() {
    WorkingTurnFilters filters;
    filters.searchQuery = QStringLiteral("Usuario 1");
    filters.startDate = firstStart;
    // The first 3,000 turns are 60 rounds of the 50 users, and 11 users match in each round, which
    // gives 660 rows. Matching turns later on the last day are added to that, as the end is taken
    // to the close of its day.
    filters.endDate = firstStart.addSecs(3000LL * 2999);
    return filters;
}

void BM_FilteredEmission_Repository(benchmark::State& state) {
    HistoryFixture& history = fixture();
    size_t rows = 0;
    for (auto _ : state) {
        // Each iteration opens a new watch and waits for its first emission, so subscribing is
        // part of the time. The result has to arrive through the event loop, since a quit before
        // exec has no effect and the wait would not end.
        QEventLoop loop;
        WatchHandle watch = history.repository.watchWorkingTurns(filtered())
                                .listen(
                                    [&](std::vector<WorkingTurnWithUser> turns) {
                                        rows = turns.size();
                                        loop.quit();
                                    },
                                    &loop);
        loop.exec();
    }
    state.counters["turns"] = double(rows);
}

// The statement the DAO runs, each column read out as the layer reads it.
void BM_FilteredEmission_Bare(benchmark::State& state) {
    HistoryFixture& history = fixture();
    const QString path = history.database->filePath();
    // A separate connection to the fixture's file, so the fixture must be built first, as the call
    // above ensures.
    bench::BareSqlite bare(path, "PRAGMA foreign_keys = ON;");
    const QByteArray sql =
        QStringLiteral(
            "SELECT %1, %2 FROM working_turns INNER JOIN users ON users.id = "
            "working_turns.opened_by_user_id WHERE users.name LIKE ? AND working_turns.start_time >= ? "
            "AND working_turns.start_time <= ? ORDER BY working_turns.start_time DESC")
            .arg(dao::prefixedColumns(WorkingTurnsTable::info(), u"working_turns"),
                 dao::prefixedColumns(UsersTable::info(), u"users"))
            .toUtf8();
    sqlite3_stmt* statement = bare.prepare(sql.constData());
    const WorkingTurnFilters filters = filtered();
    // The percent signs on both sides make LIKE match the name anywhere in the text. The text
    // repeats the query in filtered() by hand, so the two must be changed together.
    const QByteArray pattern = QStringLiteral("%Usuario 1%").toUtf8();
    // Moves the end to the last second of its day, so turns that start later that day are
    // included. The milliseconds are dropped in the conversion to seconds.
    const qint64 endOfDay = QDateTime(filters.endDate->date(), QTime(23, 59, 59, 999)).toSecsSinceEpoch();
    size_t rows = 0;
    for (auto _ : state) {
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the pattern must
        // outlive the stepping. It is declared outside the loop for that.
        sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        sqlite3_bind_int64(statement, 2, filters.startDate->toSecsSinceEpoch());
        sqlite3_bind_int64(statement, 3, endOfDay);
        std::vector<std::vector<SqlValue>> read;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto& row = read.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // SQLite types each value and not the column: end_time is an integer for a closed
                // turn and null for an open one. Null falls to the default case and becomes an
                // empty value.
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(qint64(sqlite3_column_int64(statement, c)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(statement, c));
                    break;
                case SQLITE_TEXT:
                    // The text is copied into a QString because SQLite's pointer is valid only
                    // until the next step or reset.
                    row.emplace_back(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                          sqlite3_column_bytes(statement, c)));
                    break;
                default:
                    row.emplace_back();
                }
            }
        }
        // Without the reset, the binds at the top of the next iteration would be refused.
        sqlite3_reset(statement);
        rows = read.size();
    }
    state.counters["turns"] = double(rows);
}

// An empty filter selects all the turns, so the sorts work on the full 10,000 rows.
std::vector<WorkingTurnWithUser> allTurns() {
    HistoryFixture& history = fixture();
    return history.database->database().runSync([&](Connection& connection) {
        return history.database->workingTurnsDao().getWorkingTurns(connection, {});
    });
}

// Loads the rows once outside the loop, then times building a table and sorting by the column with
// the given index. The indexes passed below must follow the column order in workingTurnColumns.
void sortBy(benchmark::State& state, int column) {
    const std::vector<WorkingTurnWithUser> rows = allTurns();
    // One fixed moment for the whole run, so an open turn's length does not change between
    // comparisons or iterations.
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        // The table is made anew each time, so no sorted state carries over, and building its
        // columns is part of the time.
        SortableTable<WorkingTurnWithUser> table(workingTurnColumns([now] { return now; }), column, true);
        benchmark::DoNotOptimize(table.sorted(rows).data());
    }
    state.counters["turns"] = double(rows.size());
}

void BM_SortByStart(benchmark::State& state) {
    sortBy(state, 1);
}
void BM_SortByDuration(benchmark::State& state) {
    sortBy(state, 3);
}

BENCHMARK(BM_FilteredEmission_Repository)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredEmission_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDuration)->Unit(benchmark::kMillisecond);

} // namespace

// The time zone step comes before anything that converts dates, as the fixture is built only when
// the first benchmark runs. The variable's presence alone skips it, whatever its value. The
// application object must exist before the benchmarks, because the repository one runs an event
// loop.
int main(int argc, char** argv) {
    // As the application starts; BRIXO_BENCH_TZ_UNCACHED=1 measures without it.
    if (!qEnvironmentVariableIsSet("BRIXO_BENCH_TZ_UNCACHED"))
        brixo::readLocalTimeZoneOnce();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
