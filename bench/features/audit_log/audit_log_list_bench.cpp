// One delivery of the audit list's watch (the newest 100) on a million rows, through the repository,
// against the same statement through bare sqlite3 in the same run (on this thread, and on the database
// thread where the watch's query runs): a search matched among the newest rows, a search matched by none
// (a full scan, as every keystroke runs it) and a user filter; then the round trip of a watch that reads
// nothing, the part of each delivery that is no query.
#include "data/app_database/app_database.h"
#include "data/daos/bare_sqlite.h"
#include "data/repositories/local_admin_repositories.h"
#include "support/bench_main.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace brixo;

// 5,000 on a smoke run.
const int kRows = bench::fixtureSize(1'000'000, 5'000);
constexpr qint64 kFirstSecond = 1'700'000'000;

// A million rows a second apart by three users; only rows among the newest thousand pay by card.
struct MillionRows {
    MillionRows()
        : database(std::make_unique<AppDatabase>(dir.path())) {
        database->database().runSync([](Connection& connection) {
            connection.execute(
                QStringLiteral("INSERT INTO users (id, name, password) VALUES ('u0', 'Ana', 'x'), "
                               "('u1', 'Luis', 'x'), ('u2', 'Olga', 'x')"));
            connection.transaction([&connection] {
                const QString insert =
                    QStringLiteral("INSERT INTO audit_logs (id, action, entity_type, details, user_id, "
                                   "user_name, user_role, "
                                   "created_at) VALUES (?, 'sale', 'sale', ?, ?, 'Ana', 'cashier', ?)");
                for (int i = 0; i < kRows; ++i) {
                    const bool card = i >= kRows - 1000 && i % 10 == 0;
                    connection.execute(insert,
                                       {QStringLiteral("r%1").arg(i),
                                        QStringLiteral("Total: 12.50 - Método: ") +
                                            (card ? QStringLiteral("Tarjeta") : QStringLiteral("Efectivo")),
                                        QStringLiteral("u%1").arg(i % 3), qint64(kFirstSecond + i)});
                }
            });
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
};

MillionRows& rows() {
    static MillionRows fixture;
    return fixture;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What one read gave and how long it took.
struct Timed {
    std::size_t rows = 0;
    double seconds = 0;
};

// One delivery of the watch, from listening to the handler holding the rows, which it keeps as the screen's
// model does. The loop's exit, the watch's stop and letting go of the rows come after the time.
Timed deliverOnce(LocalAuditLogRepository& repository, const AuditLogFilters& filters) {
    QEventLoop loop;
    QObject receiver;
    std::vector<AuditLog> kept;
    Clock::time_point held;
    const Clock::time_point start = Clock::now();
    WatchHandle watch = repository.watchAllLogs(filters).listen(
        [&](std::vector<AuditLog> logs) {
            kept = std::move(logs);
            held = Clock::now();
            loop.quit();
        },
        &receiver);
    loop.exec();
    watch.stop();
    const Timed timed{kept.size(), std::chrono::duration<double>(held - start).count()};
    // As the screen's model does, the rows go back to the database thread; the next filter change comes a
    // moment later, once that is done.
    rows().database->database().dispose(std::move(kept));
    rows().database->database().runSync([](Connection&) {});
    return timed;
}

// The same statement through bare sqlite3, from binding to every row read; the rows go after the time.
Timed readBare(sqlite3_stmt* statement, const std::string& argument) {
    const Clock::time_point start = Clock::now();
    sqlite3_bind_text(statement, 1, argument.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_bind_parameter_count(statement) == 3) {
        sqlite3_bind_text(statement, 2, argument.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 3, 100);
    } else {
        sqlite3_bind_int64(statement, 2, 100);
    }
    const std::vector<std::vector<SqlValue>> rows = bench::readAll(statement);
    return {rows.size(), secondsSince(start)};
}

Timed readBareOnWorker(sqlite3_stmt* statement, const std::string& argument) {
    return rows().database->database().runSync([&](Connection&) { return readBare(statement, argument); });
}

void record(benchmark::State& state, const Timed& timed, std::size_t expected) {
    state.SetIterationTime(timed.seconds);
    if (timed.rows != expected)
        state.SkipWithError("unexpected row count");
}

void throughRepository(benchmark::State& state, const AuditLogFilters& filters, std::size_t expected) {
    LocalAuditLogRepository repository(*rows().database);
    for (auto _ : state)
        record(state, deliverOnce(repository, filters), expected);
}

// The watch's query alone, timed on the database thread over its own connection: the delivery's part that
// is our code and the same statement's work, without the hops between threads.
void onWorker(benchmark::State& state, const AuditLogFilters& filters, std::size_t expected) {
    AppDatabase& app = *rows().database;
    double cpu = 0;
    for (auto _ : state) {
        const Timed timed = app.database().runSync([&](Connection& connection) {
            timespec cpuStart{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
            const Clock::time_point start = Clock::now();
            const std::vector<AuditLog> logs = app.auditLogsDao().getLogs(connection, filters);
            const double wall = secondsSince(start);
            timespec cpuEnd{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
            cpu += double(cpuEnd.tv_sec - cpuStart.tv_sec) + double(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e9;
            return Timed{logs.size(), wall};
        });
        record(state, timed, expected);
    }
    // The database thread's own processor time per run, beside the wall time measured.
    state.counters["workerCpuMs"] = cpu * 1000 / double(state.iterations());
}

// The fixed cost that every delivery above carries: a watch whose query reads nothing, from its start to
// its result on this thread (a hop to the database thread and back through the event loop).
void BM_WatchRoundTrip(benchmark::State& state) {
    Database& database = rows().database->database();
    for (auto _ : state) {
        QEventLoop loop;
        QObject receiver;
        WatchHandle watch =
            database.watch([](Connection&) { return 0; }, [&](int) { loop.quit(); }, &receiver);
        loop.exec();
    }
}

void throughBareSqlite(benchmark::State& state, const char* sql, const std::string& argument,
                       std::size_t expected) {
    bench::BareSqlite bare(rows().database->filePath(), "PRAGMA query_only=ON;");
    sqlite3_stmt* statement = bare.prepare(sql);
    for (auto _ : state)
        record(state, readBare(statement, argument), expected);
}

// The same bare statement timed on the database thread. On a virtual machine one processor can run half as
// fast as another for minutes (the host's other load), so the bare side on this thread and the watch's query
// on the worker's may compare two processors; here the bare query runs where the watch's query does.
void throughBareSqliteOnWorker(benchmark::State& state, const char* sql, const std::string& argument,
                               std::size_t expected) {
    bench::BareSqlite bare(rows().database->filePath(), "PRAGMA query_only=ON;");
    sqlite3_stmt* statement = bare.prepare(sql);
    for (auto _ : state)
        record(state, readBareOnWorker(statement, argument), expected);
}

// Each round a delivery through the repository and the bare statement on the database thread, so that both
// meet the same processors at the same moment; the time is the deliveries', beside it the bare query's and
// the ratio of the two sums. Each side is timed at its second run of the round: the two connections hold
// their own copies of the same pages, and the one run right after the other's found its own out of the
// processor's caches (ours 12-15 % slower there, the bare one not at all), a cost neither pays when it runs
// alone.
void sideBySide(benchmark::State& state, const AuditLogFilters& filters, const char* sql,
                const std::string& argument, std::size_t expected) {
    LocalAuditLogRepository repository(*rows().database);
    bench::BareSqlite bare(rows().database->filePath(), "PRAGMA query_only=ON;");
    sqlite3_stmt* statement = bare.prepare(sql);
    double repositorySeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        (void)deliverOnce(repository, filters);
        const Timed delivered = deliverOnce(repository, filters);
        (void)readBareOnWorker(statement, argument);
        const Timed read = readBareOnWorker(statement, argument);
        record(state, delivered, expected);
        repositorySeconds += delivered.seconds;
        bareSeconds += read.seconds;
        if (read.rows != expected)
            state.SkipWithError("unexpected row count");
    }
    state.counters["bareMs"] = bareSeconds * 1000 / double(state.iterations());
    state.counters["ratio"] = repositorySeconds / bareSeconds;
}

constexpr const char* kSearch = "SELECT * FROM audit_logs WHERE (entity_type LIKE ? OR details LIKE ?) "
                                "ORDER BY created_at DESC LIMIT ?";
constexpr const char* kUser = "SELECT * FROM audit_logs WHERE user_id = ? ORDER BY created_at DESC LIMIT ?";

AuditLogFilters search(const char* text) {
    AuditLogFilters filters;
    filters.searchQuery = QString::fromUtf8(text);
    return filters;
}

AuditLogFilters byUser(const char* id) {
    AuditLogFilters filters;
    filters.userId = QString::fromUtf8(id);
    return filters;
}

void BM_RepositorySearchAmongTheNewest(benchmark::State& state) {
    throughRepository(state, search("tarjeta"), 100);
}
void BM_BareSearchAmongTheNewest(benchmark::State& state) {
    throughBareSqlite(state, kSearch, "%tarjeta%", 100);
}
void BM_RepositorySearchMatchingNothing(benchmark::State& state) {
    throughRepository(state, search("cheque"), 0);
}
void BM_BareSearchMatchingNothing(benchmark::State& state) {
    throughBareSqlite(state, kSearch, "%cheque%", 0);
}
void BM_QueryOnWorkerSearchAmongTheNewest(benchmark::State& state) {
    onWorker(state, search("tarjeta"), 100);
}
void BM_QueryOnWorkerUserFilter(benchmark::State& state) {
    onWorker(state, byUser("u1"), 100);
}
void BM_RepositoryUserFilter(benchmark::State& state) {
    throughRepository(state, byUser("u1"), 100);
}
void BM_BareUserFilter(benchmark::State& state) {
    throughBareSqlite(state, kUser, "u1", 100);
}
void BM_SideBySideUserFilter(benchmark::State& state) {
    sideBySide(state, byUser("u1"), kUser, "u1", 100);
}
void BM_SideBySideSearchAmongTheNewest(benchmark::State& state) {
    sideBySide(state, search("tarjeta"), kSearch, "%tarjeta%", 100);
}
void BM_BareOnWorkerUserFilter(benchmark::State& state) {
    throughBareSqliteOnWorker(state, kUser, "u1", 100);
}
void BM_BareOnWorkerSearchAmongTheNewest(benchmark::State& state) {
    throughBareSqliteOnWorker(state, kSearch, "%tarjeta%", 100);
}

BENCHMARK(BM_RepositorySearchAmongTheNewest)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareSearchAmongTheNewest)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RepositorySearchMatchingNothing)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareSearchMatchingNothing)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RepositoryUserFilter)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareUserFilter)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareOnWorkerSearchAmongTheNewest)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareOnWorkerUserFilter)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QueryOnWorkerSearchAmongTheNewest)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QueryOnWorkerUserFilter)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SideBySideSearchAmongTheNewest)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SideBySideUserFilter)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WatchRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

// As the application starts: without the time zone read once, every stored moment turned into a local time
// looks at /etc/localtime again, a cost the application does not pay.
int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
