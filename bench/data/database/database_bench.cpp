// A transaction of 10 inserts: bare sqlite3 prepared statements against the same work through Connection
// and through Database (the worker round trip included). Argument 0 keeps SQLite's default synchronous
// mode (an fsync per commit); argument 1 sets synchronous = NORMAL, where the layer's own cost shows.
#include "data/database/connection.h"
#include "data/database/database.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

// Shared by the bare loop and insertBatch, so that all three benchmarks put the same number of
// rows in a transaction.
constexpr int kInsertsPerTransaction = 10;
const char* const kSchema =
    "CREATE TABLE items (id TEXT PRIMARY KEY, name TEXT NOT NULL, price REAL NOT NULL, "
    "stock INTEGER NOT NULL)";
const char* const kInsert = "INSERT INTO items (id, name, price, stock) VALUES (?, ?, ?, ?)";

// Names the mode outright in both cases, so neither run depends on the default SQLite was built
// with. Any argument other than 0 gives NORMAL.
const char* synchronousPragma(const benchmark::State& state) {
    return state.range(0) == 0 ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
}

// Accepts the three codes that mean success: OK from calls such as exec, DONE and ROW from step.
// Anything else marks the run as failed with the connection's latest message; the rest of the
// current iteration still runs, and the loop ends after it.
void check(int rc, sqlite3* db, benchmark::State& state) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        state.SkipWithError(sqlite3_errmsg(db));
}

void execBare(sqlite3* db, const char* sql, benchmark::State& state) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, state);
}

void BM_BareSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    const QByteArray path = dir.filePath(QStringLiteral("bench.sqlite")).toUtf8();
    check(sqlite3_open_v2(path.constData(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          db, state);
    execBare(db, "PRAGMA busy_timeout = 5000", state);
    execBare(db, "PRAGMA journal_mode = WAL", state);
    execBare(db, synchronousPragma(state), state);
    // The table must exist before the INSERT is prepared below, since preparing resolves table and
    // column names.
    execBare(db, kSchema, state);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
    const std::string name = "Espresso doble";
    // Runs on across iterations because it is the primary key: the first transaction inserts 0 to
    // 9, the second 10 to 19. Starting again in each iteration would break the key's uniqueness.
    qint64 next = 0;
    for (auto _ : state) {
        check(sqlite3_step(begin), db, state);
        sqlite3_reset(begin);
        for (int i = 0; i < kInsertsPerTransaction; ++i, ++next) {
            const std::string id = std::to_string(next);
            // SQLite keeps only the pointer here. That works because the step and the clearing of
            // the bindings both come before id goes out of scope at the end of this pass.
            sqlite3_bind_text(insert, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, 2.5);
            sqlite3_bind_int64(insert, 4, next);
            check(sqlite3_step(insert), db, state);
            // Reset makes the statement ready to be bound again but keeps its bindings, so they
            // are cleared separately, which also drops the pointer to id.
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        check(sqlite3_step(commit), db, state);
        sqlite3_reset(commit);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
}

// Inserts one batch in a single transaction and moves next on for the caller, so the following
// batch carries on with fresh keys. The two static strings are converted once, on the first call,
// and not in every iteration.
void insertBatch(brixo::Connection& connection, qint64& next) {
    static const QString insert = QString::fromUtf8(kInsert);
    static const QString name = QStringLiteral("Espresso doble");
    connection.transaction([&] {
        for (int i = 0; i < kInsertsPerTransaction; ++i, ++next)
            connection.execute(insert, {QString::number(next), name, 2.5, next});
    });
}

void prepareSchema(brixo::Connection& connection, const benchmark::State& state) {
    connection.execute(QString::fromUtf8(synchronousPragma(state)));
    connection.execute(QString::fromUtf8(kSchema));
}

void BM_Connection(benchmark::State& state) {
    QTemporaryDir dir;
    auto connection = brixo::Connection::open(dir.filePath(QStringLiteral("bench.sqlite")));
    prepareSchema(*connection, state);
    // The listener does no work beyond keeping its argument alive, so the timing holds the
    // connection's own cost of serving one.
    connection->setCommitListener([](const QSet<QString>& tables) { benchmark::DoNotOptimize(tables); });
    qint64 next = 0;
    for (auto _ : state)
        insertBatch(*connection, next);
}

void BM_Database(benchmark::State& state) {
    QTemporaryDir dir;
    // The schema is set up through the callback because Database opens the connection itself. The
    // callback refers to state, which outlives the database.
    brixo::Database database(dir.path(), QStringLiteral("bench.sqlite"),
                             [&state](brixo::Connection& connection) { prepareSchema(connection, state); });
    qint64 next = 0;
    // next is captured by reference and changed inside the worker's call. runSync returns only
    // when that call has finished, so the two threads do not touch it at the same time.
    for (auto _ : state)
        database.runSync([&next](brixo::Connection& connection) { insertBatch(connection, next); });
}

BENCHMARK(BM_BareSqlite)->Arg(0)->Arg(1);
BENCHMARK(BM_Connection)->Arg(0)->Arg(1);
BENCHMARK(BM_Database)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
