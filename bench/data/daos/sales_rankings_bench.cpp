// The ranking, customer and stock-value reports over the year of sales: a 30-day range and all sales through
// SalesDao, and the same statements over all sales through bare sqlite3.
#include "data/daos/bare_sqlite.h"
#include "data/daos/sales_dao.h"
#include "data/daos/sales_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using brixo::bench::SalesFixture;
using brixo::bench::salesFixture;

// Turns the second benchmark argument into a report range: 0 gives a default-made range, which
// stands for all sales, and any other value gives thirty days out of the middle of the year.
brixo::ReportRange rangeOf(const benchmark::State& state) {
    if (state.range(1) == 0)
        return {};
    // 180 * 86400 is 15,552,000 seconds, so the range starts 180 whole days after the fixture's
    // first second and has sales on both sides of it.
    const qint64 start = SalesFixture::firstSecond + 180 * 86400;
    // The end is the last second inside the range, not the first one after it: 30 * 86400 - 1 is
    // 2,591,999 seconds past the start, so the two bounds together span exactly thirty days.
    return {.startDate = QDateTime::fromSecsSinceEpoch(start),
            .endDate = QDateTime::fromSecsSinceEpoch(start + 30 * 86400 - 1)};
}

// Runs one report through the DAO and reduces its result to a single number. The reports return
// different types, and one common return value lets the caller hand any of them to DoNotOptimize.
size_t runReport(const brixo::SalesDao& dao, brixo::Connection& connection, int64_t report,
                 const brixo::ReportRange& range) {
    switch (report) {
    case 0:
        return dao.getTopProducts(connection, range, 10).size();
    case 1:
        return dao.getTopCustomers(connection, range, 10).size();
    case 2:
        return size_t(dao.getCustomerStats(connection, range).totalSales);
    case 3:
        return dao.getSalesByTurn(connection, range).size();
    case 4:
        return dao.getDeadStock(connection, range).size();
    // Report 5 ends up here, as would any number past it. The valuation takes no range, so its two
    // thirtyDays rows measure the same work.
    default:
        return size_t(dao.getInventoryValuation(connection).totalValue);
    }
}

// Arguments: report (0 top products, 1 top customers, 2 customer stats, 3 per user, 4 dead stock, 5 stock
// value) and range (0 all sales, 1 thirty days).
void BM_RankingReport(benchmark::State& state) {
    // The file is opened once, before the loop, so the cost of opening stays out of the timings.
    auto connection = brixo::Connection::open(salesFixture().filePath);
    const brixo::SalesDao dao;
    const brixo::ReportRange range = rangeOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(runReport(dao, *connection, state.range(0), range));
}
// The product of the two lists gives 12 runs. The first list arrives as state.range(0), the
// report, and the second as state.range(1), the range, so their order must match rangeOf and
// BM_RankingReport.
BENCHMARK(BM_RankingReport)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->ArgNames({"report", "thirtyDays"})
    ->Unit(benchmark::kMillisecond);

// The counterpart of BM_RankingReport with report 0 and range 0: the same limit of 10, with the
// statement prepared once and run again in each iteration.
void BM_TopProductsAllSales_Bare(benchmark::State& state) {
    sqlite3* db = nullptr;
    // The temporary from toUtf8 lives until the end of this full expression, long enough for the
    // pointer passed to the call. NOMUTEX drops SQLite's own locking on the connection, which
    // holds because only this thread uses it.
    sqlite3_open_v2(salesFixture().filePath.toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db,
                       "SELECT sale_items.product_id AS pid, products.name AS name, products.code AS code, "
                       "SUM(sale_items.quantity) AS q, SUM(sale_items.total) AS r FROM sale_items "
                       "LEFT OUTER JOIN products ON products.id = sale_items.product_id "
                       "INNER JOIN sales ON sales.id = sale_items.sale_id "
                       "GROUP BY sale_items.product_id, products.name, products.code "
                       "ORDER BY SUM(sale_items.quantity) DESC LIMIT ?",
                       -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    for (auto _ : state) {
        // The limit is bound inside the loop so that each run pays for its binding, although a
        // reset alone would keep the old value.
        sqlite3_bind_int64(statement, 1, 10);
        size_t rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Result columns count from 0 while parameters count from 1, so 0 is the product id, 1
            // the name and 3 the summed quantity.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, 3));
            ++rows;
        }
        // A statement that has been stepped must be reset before it is bound again; without this
        // the bind at the top of the next iteration is refused.
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(rows);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(BM_TopProductsAllSales_Bare)->Unit(benchmark::kMillisecond);

// SalesDao's statements for reports 1 to 5 over all sales, each row read as the layer reads it.
const char* const bareStatements[] = {
    "",
    "SELECT sales.customer_id AS cid, customers.name AS name, customers.phone AS phone, SUM(sales.total) AS "
    "t, "
    "COUNT(sales.id) AS c FROM sales INNER JOIN customers ON customers.id = sales.customer_id GROUP BY "
    "sales.customer_id, customers.name, customers.phone ORDER BY SUM(sales.total) DESC LIMIT 10",
    "SELECT COUNT(*) AS total, COUNT(customer_id) AS assigned, COUNT(DISTINCT customer_id) AS "
    "distinctCustomers "
    "FROM sales",
    "SELECT u.name AS un, COALESCE(SUM(s.total), 0) AS t, COUNT(*) AS c FROM sales s INNER JOIN users u ON "
    "u.id = s.served_by_user_id GROUP BY u.id ORDER BY t DESC",
    "SELECT id, name, code, stock FROM products WHERE id NOT IN (SELECT sale_items.product_id FROM "
    "sale_items "
    "INNER JOIN sales ON sales.id = sale_items.sale_id WHERE sale_items.product_id IS NOT NULL) ORDER BY "
    "name ASC",
    "SELECT COALESCE(SUM(stock * unitary_price_buy), 0) AS v FROM products",
};

// Argument: the report, as BM_RankingReport numbers them (1 to 5); the stock value reads both tables.
void BM_RankingReportAllSales_Bare(benchmark::State& state) {
    brixo::bench::BareSqlite bare(salesFixture().filePath, "PRAGMA busy_timeout = 5000");
    // The argument indexes the array directly, so the registered arguments must stay within its
    // bounds and the array must keep the order of the report numbers.
    sqlite3_stmt* statement = bare.prepare(bareStatements[state.range(0)]);
    // Prepared whatever the report is, but outside the loop, so reports 1 to 4 do not pay for it
    // in their timings.
    sqlite3_stmt* ingredients =
        bare.prepare("SELECT COALESCE(SUM(stock * unitary_price_buy), 0) AS v FROM ingredients");
    for (auto _ : state) {
        benchmark::DoNotOptimize(brixo::bench::readAll(statement));
        // Report 5 is the sum of two tables, so its timing needs this second statement as well as
        // the one over products.
        if (state.range(0) == 5)
            benchmark::DoNotOptimize(brixo::bench::readAll(ingredients));
    }
}
// DenseRange includes both ends, which gives five runs.
BENCHMARK(BM_RankingReportAllSales_Bare)
    ->DenseRange(1, 5)
    ->ArgNames({"report"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
