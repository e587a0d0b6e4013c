// The expenses screen over 100,000 expenses: a search keystroke to the list model's rows (the watch's
// searched query, the key figures and the table), against the same statement by bare sqlite3 in the same
// run. The keystrokes go between "Compra 123" (111 expenses) and "Compra 1234" (11).
#include "core/components/sortable_table_model.h"
#include "core/list_filters/list_filters.h"
#include "data/daos/bare_sqlite.h"
#include "features/expenses/expense_services.h"
#include "features/expenses/expenses_model.h"
#include "support/bench_main.h"
#include "support/local_bench_scope.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

// The row counts expected in the search benchmark hold for exactly this many expenses. With
// numbers up to 99,999, "Compra 123" matches 123, 1230 to 1239 and 12300 to 12399, which is 1 + 10
// + 100 = 111 rows.
constexpr int expenseCount = 100'000;
constexpr qint64 firstCreated = 1735689600;
const QString texts[] = {QStringLiteral("Compra 123"), QStringLiteral("Compra 1234")};

struct ExpensesScope : bench::LocalBenchScope {
    ExpensesScope() {
        database.database().runSync([](Connection& c) {
            // All inserts share one transaction; otherwise SQLite would commit each of the 100,000
            // rows on its own.
            c.transaction([&] {
                c.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES ('u', 'Ana', 'x')"));
                const char* categories[] = {"Luz",        "Agua",     "Alquiler", "Salarios",  "Insumos",
                                            "Transporte", "Limpieza", "Internet", "Impuestos", "Varios"};
                // Creation times rise by 300 seconds per expense, so newest first is the reverse
                // of insertion order. No category contains "Compra", so the descriptions alone
                // decide what a search matches.
                for (int e = 0; e < expenseCount; ++e)
                    c.execute(
                        QStringLiteral("INSERT INTO expenses (id, category, description, amount, user_id, "
                                       "created_at) VALUES (?, ?, ?, ?, 'u', ?)"),
                        {QStringLiteral("e%1").arg(e), QString::fromLatin1(categories[e % 10]),
                         QStringLiteral("Compra %1").arg(e), double(e % 90 + 10), firstCreated + e * 300});
            });
        });
        model.setFilter(&filter);
        model.setRepositories(&repositories);
        // The first load ends here, before any timed loop starts, so neither benchmark counts it.
        waitUntil([this] { return !model.loading(); });
    }

    // Tests the condition before entering the loop, because a condition that already holds may
    // bring no further signal to end it. It is tested again on each stateChanged, and there is no
    // timeout.
    template <class Done> void waitUntil(Done done) {
        if (done())
            return;
        QEventLoop loop;
        QObject::connect(&model, &FilteredListModel::stateChanged, &loop, [&] {
            if (done())
                loop.quit();
        });
        loop.exec();
    }

    // The model holds a pointer to the filter, so the filter is declared first and destroyed last.
    ExpensesFilter filter;
    ExpensesModel model;
};

void BM_SearchKeystrokeToListRows(benchmark::State& state) {
    ExpensesScope s;
    int next = 0;
    const int expected[] = {111, 11};
    for (auto _ : state) {
        s.filter.setSearchQuery(texts[next]);
        const int rows = expected[next];
        // The two queries expect different counts, so rows left from the previous keystroke cannot
        // end the wait early.
        s.waitUntil([&] { return s.model.table()->rowCount() == rows; });
        next = 1 - next;
    }
    state.counters["expenses"] = expenseCount;
}

void BM_BareSqliteSameStatement(benchmark::State& state) {
    ExpensesScope s;
    bench::BareSqlite db(s.database.filePath(), "PRAGMA busy_timeout = 5000");
    sqlite3_stmt* search =
        db.prepare("SELECT * FROM expenses WHERE (description LIKE ?1 OR category LIKE ?1) "
                   "ORDER BY created_at DESC");
    int next = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        // The statement uses ?1 in both LIKE tests, so one bind of "%Compra 123%" covers
        // description and category.
        const QByteArray pattern = ('%' + texts[next] + '%').toUtf8();
        sqlite3_bind_text(search, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        rows = bench::readAll(search).size();
        next = 1 - next;
    }
    state.counters["lastRows"] = double(rows);
}

// Wall time is measured because the benchmark thread can sleep in the event loop while it waits
// for rows, which its CPU time would leave out.
BENCHMARK(BM_SearchKeystrokeToListRows)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0))
    ->UseRealTime();
BENCHMARK(BM_BareSqliteSameStatement)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
