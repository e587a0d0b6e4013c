// A server PC's generation pass over 100 daily fixed expenses a year behind (36,500 expenses, each with
// its sync-log row, and each fixed expense's date move), against the same rows written by bare sqlite3 with
// one transaction per expense in the same run; and a pass over 1,000 fixed expenses that writes nothing.
#include "core/services/fixed_expense_generator.h"
#include "core/services/log_desktop_notifier.h"
#include "data/converters/date_time_converter.h"
#include "data/daos/dao_support.h"
#include "data/providers/app_language_state.h"
#include "support/local_bench_scope.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace brixo;

// The full run gives 365 x 100 = 36,500 expenses, the small one 3 x 5 = 15.
const int days = bench::fixtureSize(365, 3);
const int yearFixedExpenses = bench::fixtureSize(100, 5);
// The generator gets this moment as its clock, so the number of due occurrences does not depend on
// the day of the run.
const QDateTime now(QDate(2025, 1, 1), QTime(10, 0));

// A database with one user and a number of daily fixed expenses, all last generated at the same
// moment, together with the generator that works on it. Seeding happens once, in the constructor;
// reset() then brings back the starting state as often as needed.
struct GenerationScope : bench::LocalBenchScope {
    explicit GenerationScope(int fixedExpenses, QDateTime lastGenerated)
        : m_lastGenerated(std::move(lastGenerated)) {
        mode.setMode(SyncOperationMode::server);
        database.database().runSync([&](Connection& c) {
            c.transaction([&] {
                c.execute("INSERT INTO users (id, name, password) VALUES ('u', 'Ana', 'x')");
                // The ids run from "fe-0" and the hour is 9. The bare sqlite3 benchmark builds the
                // same ids and the same hour by itself, so both places have to change together.
                for (int i = 0; i < fixedExpenses; ++i)
                    c.execute(
                        "INSERT INTO fixed_expenses (id, category, description, amount, user_id, frequency, "
                        "schedule_data, created_at) VALUES (?, 'Salarios', 'Turno', 25, 'u', 'daily', "
                        "'{\"hours\":[9]}', ?)",
                        {QStringLiteral("fe-%1").arg(i), dateTimeToSeconds(m_lastGenerated)});
            });
        });
        reset();
    }

    // Undoes a pass: without the date moved back, the next iteration would find its occurrences
    // already generated. The user and the fixed expenses themselves stay.
    void reset() {
        database.database().runSync([this](Connection& c) {
            c.transaction([&] {
                c.execute("DELETE FROM expenses");
                c.execute("DELETE FROM sync_logs");
                c.execute("UPDATE fixed_expenses SET last_generated_date = ?",
                          {dateTimeToSeconds(m_lastGenerated)});
            });
        });
    }

    // A table name cannot be bound as a parameter, so it is joined into the SQL text; callers pass
    // literals.
    qint64 count(const char* table) {
        return database.database().runSync([table](Connection& c) {
            return dao::integerValue(
                c.select(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).front().value(0));
        });
    }

    QDateTime m_lastGenerated;
    AppLanguageState language{repositories};
    LogDesktopNotifier notifier;
    // Declared last because it is built from the language state and the notifier above, and
    // members are constructed in order of declaration.
    FixedExpenseGenerator generator{database, interceptor, mode, language, notifier, [] { return now; }};
};

GenerationScope& yearBehind() {
    // 365 days and one hour before the clock is 2 January 2024 at 9:00, itself an occurrence. The
    // ones after it run from 3 January 2024 to 1 January 2025 at 9:00, which makes 365.
    static GenerationScope scope(yearFixedExpenses, now.addDays(-days).addSecs(-3600));
    return scope;
}

void BM_PassWritingAYearOfDailyOccurrences(benchmark::State& state) {
    GenerationScope& s = yearBehind();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        QCoro::waitFor(s.generator.generateDueExpenses());
    }
    // Each iteration starts from emptied tables, so these counts are those of the last pass, not a
    // sum.
    state.counters["expenses"] = double(s.count("expenses"));
    state.counters["syncLogRows"] = double(s.count("sync_logs"));
}

// For statements that return no rows: anything but SQLITE_DONE throws. The reset lets the
// statement run again, and it keeps the bound values until they are bound anew.
void execute(sqlite3* db, sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(statement);
}

// The same rows with prepared statements: per expense one transaction holding its insert and its sync-log
// row; per fixed expense the date update and its sync-log row.
void BM_BareSqliteWritingTheSameRows(benchmark::State& state) {
    GenerationScope& s = yearBehind();
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        // A second connection to the file that the scope already has open. Opening it and
        // preparing its statements stay outside the measured time.
        sqlite3* db = nullptr;
        sqlite3_open_v2(s.database.filePath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Waits up to five seconds for a lock held by the other connection instead of failing at
        // once.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* begin = nullptr;
        sqlite3_stmt* commit = nullptr;
        sqlite3_stmt* expense = nullptr;
        sqlite3_stmt* log = nullptr;
        sqlite3_stmt* date = nullptr;
        // IMMEDIATE takes the write lock at the start of the transaction, not at its first write.
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO expenses (id, category, description, amount, user_id, created_at) "
                           "VALUES (?, 'Salarios', 'Turno (recurrente)', 25, 'u', ?)",
                           -1, &expense, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, payload, "
                           "created_at) VALUES ('insert', 'insert', ?, ?, ?, ?)",
                           -1, &log, nullptr);
        sqlite3_prepare_v2(db, "UPDATE fixed_expenses SET last_generated_date = ? WHERE id = ?", -1, &date,
                           nullptr);
        state.ResumeTiming();
        for (int f = 0; f < yearFixedExpenses; ++f) {
            const QByteArray fixedId = QStringLiteral("fe-%1").arg(f).toUtf8();
            qint64 last = 0;
            for (int d = 0; d < days; ++d) {
                // With 365 days, d = 0 gives 364 days before the clock's date, 3 January 2024, and
                // d = 364 gives 1 January 2025: the same occurrences that follow the scope's last
                // generated date.
                const QDateTime at(now.date().addDays(d - days + 1), QTime(9, 0));
                last = dateTimeToSeconds(at);
                const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
                const QByteArray payload =
                    "{\"id\":\"" + id +
                    "\",\"category\":\"Salarios\",\"description\":"
                    "\"Turno (recurrente)\",\"amount\":25.0,\"userId\":\"u\",\"createdAt\":" +
                    QByteArray::number(last) + "}";
                // The expense and its sync-log row are committed together, so each occurrence
                // costs one commit.
                execute(db, begin);
                sqlite3_bind_text(expense, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(expense, 2, last);
                execute(db, expense);
                // SQLITE_STATIC suits literals, which live as long as the program; for the other
                // texts SQLITE_TRANSIENT makes sqlite3 take its own copy.
                sqlite3_bind_text(log, 1, "expense", -1, SQLITE_STATIC);
                sqlite3_bind_text(log, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(log, 3, payload.constData(), int(payload.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(log, 4, last);
                execute(db, log);
                execute(db, commit);
            }
            // The date moves once, after all the occurrences, to the last of them. One fixed
            // expense thus takes 365 + 1 commits.
            execute(db, begin);
            sqlite3_bind_int64(date, 1, last);
            sqlite3_bind_text(date, 2, fixedId.constData(), int(fixedId.size()), SQLITE_TRANSIENT);
            execute(db, date);
            sqlite3_bind_text(log, 1, "fixedExpense", -1, SQLITE_STATIC);
            sqlite3_bind_text(log, 2, fixedId.constData(), int(fixedId.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(log, 3, "{}", -1, SQLITE_STATIC);
            sqlite3_bind_int64(log, 4, last);
            execute(db, log);
            execute(db, commit);
        }
        state.PauseTiming();
        // sqlite3_close refuses to close a connection that still has prepared statements, so they
        // are finalized first.
        for (sqlite3_stmt* statement : {begin, commit, expense, log, date})
            sqlite3_finalize(statement);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["expenses"] = double(s.count("expenses"));
    // One row per expense and one per date move: 36,500 + 100 = 36,600 on a full run.
    state.counters["syncLogRows"] = double(s.count("sync_logs"));
}

void BM_PassWritingNothingOverAThousand(benchmark::State& state) {
    // Last generated at 9:50, after the day's only occurrence at 9:00, so the next one is due
    // tomorrow. As nothing is written, no reset is needed between iterations, and the counter
    // should stay at 0.
    static GenerationScope scope(1000, now.addSecs(-600));
    for (auto _ : state)
        QCoro::waitFor(scope.generator.generateDueExpenses());
    state.counters["expenses"] = double(scope.count("expenses"));
}

BENCHMARK(BM_PassWritingAYearOfDailyOccurrences)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(2));
BENCHMARK(BM_BareSqliteWritingTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(2));
BENCHMARK(BM_PassWritingNothingOverAThousand)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(5));

} // namespace

// The application object comes first because QCoro::waitFor runs an event loop while it waits for
// the pass.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
