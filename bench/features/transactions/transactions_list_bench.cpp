// The transactions screen over the year of sales (100,000 sales, 400,000 lines) filtered to its last month:
// one stored sale to the refreshed list and summary models, against the statements the two watches run (the
// searched select with its line counts; the total and count, and the totals by method) by bare sqlite3 in the
// same run. The checkout itself is measured alone too, with no list shown, since the manual time starts
// before it.
#include "core/components/sortable_table_model.h"
#include "core/list_filters/list_filters.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/sales_fixture.h"
#include "features/transactions/transaction_services.h"
#include "features/transactions/transactions_model.h"
#include "support/bench_main.h"
#include "support/sales_year_checkout.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;
using bench::SalesFixture;

// A checkout stores the time it runs at: the filter runs from the fixture's last month, December, to today.
const QDateTime monthStart = QDateTime(QDate(2025, 12, 1), QTime(0, 0));
// Read once at start-up, so all the checkouts of a run carry the same time, even if the run passes
// midnight.
const QDateTime saleTime = QDateTime::currentDateTime();

// The year's database with a month filter, in two forms. When shown, the model is connected and
// loaded before the constructor returns. Otherwise the model gets neither filter nor repositories,
// which leaves the checkout or the bare statements to be measured alone.
struct MonthList : bench::SalesYearCheckout {
    explicit MonthList(bool shown)
        : SalesYearCheckout(saleTime.toSecsSinceEpoch() - 3600) {
        filter.setRange(monthStart, QDateTime(saleTime.date(), QTime(0, 0)));
        if (!shown)
            return;
        model.setFilter(&filter);
        model.setRepositories(repositories.get());
        // The list and the summary load separately, so both must be done before the first sale is
        // timed.
        waitUntil([this] { return !model.loading() && !model.summaryLoading(); });
    }

    // Handles events in slices of up to 1 ms until the condition holds or 20 s have passed. It
    // does not tell which of the two ended it, so a caller that needs to know must test the
    // condition again.
    template <class Done> void waitUntil(Done done) {
        QElapsedTimer limit;
        limit.start();
        while (!done() && limit.elapsed() < 20'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    void sell() {
        fillCart();
        checkout(saleTime, QStringLiteral("cash"));
    }

    // Declared before the model, which is handed its address, so the filter is destroyed after the
    // model.
    TransactionsFilter filter;
    TransactionsModel model;
};

void BM_StoredSaleToRefreshedListAndSummary(benchmark::State& state) {
    MonthList month(true);
    for (auto _ : state) {
        // The expected values are read anew in each iteration because every sale stays in the
        // database: 8,000 rows before a sale mean waiting for 8,001, and the next sale waits for
        // 8,002.
        const int rows = month.model.table()->rowCount() + 1;
        const qint64 count = month.model.summary().count + 1;
        QElapsedTimer elapsed;
        elapsed.start();
        month.sell();
        // The rows and the summary can arrive in either order, so the time stops only when both
        // show the sale.
        month.waitUntil(
            [&] { return month.model.table()->rowCount() == rows && month.model.summary().count == count; });
        // Tells a timeout from success, so a refresh that never came is reported as an error and
        // not as a 20 s result.
        if (month.model.table()->rowCount() != rows || month.model.summary().count != count) {
            state.SkipWithError(QStringLiteral("rows %1 of %2, count %3 of %4")
                                    .arg(month.model.table()->rowCount())
                                    .arg(rows)
                                    .arg(month.model.summary().count)
                                    .arg(count)
                                    .toStdString()
                                    .c_str());
            return;
        }
        // The manual time is in seconds, so 12,000,000 ns are set as 0.012.
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = month.model.table()->rowCount();
}

void BM_CheckoutAloneNoListShown(benchmark::State& state) {
    MonthList month(false);
    for (auto _ : state)
        month.sell();
}

void BM_BareSqliteTheWatchesStatements(benchmark::State& state) {
    MonthList month(false);
    // The bounds come from the same filter the shown list uses, so both sides cover the same
    // range. setRange in the constructor has filled both dates, which are read without a check.
    const TransactionFilters filters = month.filter.queryFilters();
    const qint64 from = filters.startDate->toSecsSinceEpoch();
    const qint64 to = filters.endDate->toSecsSinceEpoch();
    // A second connection to the same file. With the timeout it waits up to 5 s for a lock instead
    // of failing at once.
    bench::BareSqlite db(month.database->filePath(), "PRAGMA busy_timeout = 5000");
    const QByteArray select = bench::transactionsSelect("sales.created_at >= ? AND sales.created_at <= ?");
    // The three statements are prepared once, outside the loop, so parsing and planning are not
    // timed.
    sqlite3_stmt* list = db.prepare(select.constData());
    // SUM over no rows is null, and COALESCE turns that into 0. The LEFT JOIN keeps sales that
    // have no matching user.
    sqlite3_stmt* summary =
        db.prepare("SELECT COALESCE(SUM(s.total), 0) AS total_sales, COUNT(*) AS cnt FROM sales "
                   "s LEFT JOIN users u ON u.id = s.served_by_user_id WHERE s.created_at >= ? AND "
                   "s.created_at <= ?");
    sqlite3_stmt* byMethod =
        db.prepare("SELECT SUM(s.total) AS total, s.payment_method AS payment_method FROM sales "
                   "s LEFT JOIN users u ON u.id = s.served_by_user_id WHERE s.created_at >= ? AND "
                   "s.created_at <= ? GROUP BY s.payment_method");
    std::size_t rows = 0;
    for (auto _ : state) {
        // All three statements take the range's start as parameter 1 and its end as parameter 2.
        // SQLite refuses to bind a statement that is still being stepped, so each must have been
        // reset after the previous iteration.
        for (sqlite3_stmt* statement : {list, summary, byMethod}) {
            sqlite3_bind_int64(statement, 1, from);
            sqlite3_bind_int64(statement, 2, to);
        }
        const auto sales = bench::readAll(list);
        rows = sales.size();
        // The counts are looked up for the sales just read, on the same connection, so this must
        // follow the list.
        const QHash<QString, qint64> counts = bench::lineCounts(sqlite3_db_handle(list), sales);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(bench::readAll(summary));
        benchmark::DoNotOptimize(bench::readAll(byMethod));
    }
    state.counters["rows"] = double(rows);
}

BENCHMARK(BM_StoredSaleToRefreshedListAndSummary)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3.0));
// Real time makes this figure wall-clock time like the manual time above, so the checkout's share
// can be subtracted from it.
BENCHMARK(BM_CheckoutAloneNoListShown)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3.0))
    ->UseRealTime();
BENCHMARK(BM_BareSqliteTheWatchesStatements)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(3.0))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
