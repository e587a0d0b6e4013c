// One delivery of the audit list's watch (the newest 100) on a million rows, through the repository,
// against the same statement through bare sqlite3 in the same run: a search matched among the newest rows,
// a search matched by none (a full scan, as every keystroke runs it) and a user filter.
#include "data/app_database/app_database.h"
#include "data/daos/bare_sqlite.h"
#include "data/repositories/local_admin_repositories.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace brixo;

constexpr int kRows = 1'000'000;
constexpr qint64 kFirstSecond = 1'700'000'000;

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "audit_log_list_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A million rows a second apart by three users; only rows among the newest thousand pay by card.
struct MillionRows {
    MillionRows()
        : database((application(), std::make_unique<AppDatabase>(dir.path()))) {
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

std::size_t firstDelivery(LocalAuditLogRepository& repository, const AuditLogFilters& filters) {
    QEventLoop loop;
    std::size_t count = 0;
    QObject receiver;
    WatchHandle watch = repository.watchAllLogs(filters).listen(
        [&](std::vector<AuditLog> logs) {
            count = logs.size();
            loop.quit();
        },
        &receiver);
    loop.exec();
    watch.stop();
    return count;
}

void throughRepository(benchmark::State& state, const AuditLogFilters& filters, std::size_t expected) {
    LocalAuditLogRepository repository(*rows().database);
    for (auto _ : state)
        if (firstDelivery(repository, filters) != expected)
            state.SkipWithError("unexpected row count");
}

void throughBareSqlite(benchmark::State& state, const char* sql, const std::string& argument,
                       std::size_t expected) {
    bench::BareSqlite bare(rows().database->filePath(), "PRAGMA query_only=ON;");
    sqlite3_stmt* statement = bare.prepare(sql);
    for (auto _ : state) {
        sqlite3_bind_text(statement, 1, argument.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_bind_parameter_count(statement) == 3) {
            sqlite3_bind_text(statement, 2, argument.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 3, 100);
        } else {
            sqlite3_bind_int64(statement, 2, 100);
        }
        if (bench::readAll(statement).size() != expected)
            state.SkipWithError("unexpected row count");
    }
}

constexpr const char* kSearch = "SELECT * FROM audit_logs WHERE (entity_type LIKE ? OR details LIKE ?) "
                                "ORDER BY created_at DESC LIMIT ?";
constexpr const char* kUser = "SELECT * FROM audit_logs WHERE user_id = ? ORDER BY created_at DESC LIMIT ?";

AuditLogFilters search(const char* text) {
    AuditLogFilters filters;
    filters.searchQuery = QString::fromUtf8(text);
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
void BM_RepositoryUserFilter(benchmark::State& state) {
    AuditLogFilters filters;
    filters.userId = QStringLiteral("u1");
    throughRepository(state, filters, 100);
}
void BM_BareUserFilter(benchmark::State& state) {
    throughBareSqlite(state, kUser, "u1", 100);
}

BENCHMARK(BM_RepositorySearchAmongTheNewest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSearchAmongTheNewest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepositorySearchMatchingNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSearchMatchingNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepositoryUserFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareUserFilter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
