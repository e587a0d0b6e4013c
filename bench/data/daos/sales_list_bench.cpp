// The transactions list and the Z report on a year of sales, and the unfiltered list through the DAO
// against the same statements (the joined select, then the line counts in chunks) through bare sqlite3.
#include "data/daos/bare_sqlite.h"
#include "data/daos/sales_dao.h"
#include "data/daos/sales_fixture.h"
#include "data/records/currency.h"
#include "data/records/user.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

using brixo::bench::SalesFixture;
using brixo::bench::salesFixture;

// Each benchmark gets a connection of its own to the shared file. The first call also builds the
// fixture, which is why it comes before the timed loop.
std::unique_ptr<brixo::Connection> openFixture() {
    return brixo::Connection::open(salesFixture().filePath);
}

void BM_TransactionsOfOneDay(benchmark::State& state) {
    auto connection = openFixture();
    const brixo::SalesDao dao;
    // Day 180 counted from January 1 is June 30, UTC. The range runs to its last second, 86,399
    // later; at one sale per 315 seconds, 274 sales of the full fixture fall in it.
    const qint64 day = SalesFixture::firstSecond + 180 * 86400;
    const brixo::TransactionFilters filters{.endDate = QDateTime::fromSecsSinceEpoch(day + 86399),
                                            .startDate = QDateTime::fromSecsSinceEpoch(day)};
    size_t rows = 0;
    for (auto _ : state)
        rows = dao.getTransactions(*connection, filters).size();
    // Reported next to the time so that a filter matching nothing shows up as 0 instead of as a
    // very fast query.
    state.counters["sales"] = double(rows);
}

void BM_ZReportOfOneTurn(benchmark::State& state) {
    auto connection = openFixture();
    const brixo::SalesDao dao;
    // A turn from the middle of the year: turn-250 of 500, or turn-5 of 10 on a smoke run.
    const QString turn = salesFixture().turnIds.at(salesFixture().turnIds.size() / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(dao.getZReport(*connection, turn));
}

// Empty filters ask for the whole list, the counterpart of BM_AllTransactions_Bare.
void BM_AllTransactions_Dao(benchmark::State& state) {
    auto connection = openFixture();
    const brixo::SalesDao dao;
    for (auto _ : state)
        benchmark::DoNotOptimize(dao.getTransactions(*connection, {}));
}

// Call it while the statement is on a row. Text and blob memory belongs to SQLite until the next
// step, so both are copied; NULL becomes an empty SqlValue.
brixo::SqlValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return {};
    }
}

// The same joined select and chunked counts, each value read out of SQLite as the layer reads it.
void BM_AllTransactions_Bare(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(salesFixture().filePath.toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The sales columns must stay first, since lineCounts takes the sale id from column 0 of each
    // row.
    const QByteArray select =
        QStringLiteral(
            "SELECT %1, %2, %3 FROM sales LEFT OUTER JOIN users ON users.id = sales.served_by_user_id "
            "LEFT OUTER JOIN currencies ON currencies.id = sales.currency_id ORDER BY sales.created_at DESC")
            .arg(brixo::dao::prefixedColumns(brixo::SalesTable::info(), u"sales"),
                 brixo::dao::prefixedColumns(brixo::UsersTable::info(), u"users"),
                 brixo::dao::prefixedColumns(brixo::CurrenciesTable::info(), u"currencies"))
            .toUtf8();
    // Prepared once before the loop, so the timing covers running the select and not compiling it.
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v3(db, select.constData(), -1, SQLITE_PREPARE_PERSISTENT, &list, nullptr);
    for (auto _ : state) {
        // Made anew in each iteration, so that building and freeing the rows counts toward the
        // time.
        std::vector<std::vector<brixo::SqlValue>> rows;
        // The column count is known from the prepared statement, before the first step, so one
        // read serves all rows.
        const int columns = sqlite3_column_count(list);
        while (sqlite3_step(list) == SQLITE_ROW) {
            std::vector<brixo::SqlValue> row;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(columnValue(list, c));
            rows.push_back(std::move(row));
        }
        // Rewinds the select for the next iteration and ends its read before the counts are
        // queried.
        sqlite3_reset(list);
        // The counts need the complete list, as the ids go into IN lists. Their statements are
        // prepared anew on each call, inside the timed span.
        const QHash<QString, qint64> counts = brixo::bench::lineCounts(db, rows);
        benchmark::DoNotOptimize(counts);
    }
    // The statement is finalized before its connection closes, so that the close takes effect at
    // once.
    sqlite3_finalize(list);
    sqlite3_close_v2(db);
}

// No iteration count is fixed here, so the library repeats each benchmark until its timing
// settles.
BENCHMARK(BM_TransactionsOfOneDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZReportOfOneTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllTransactions_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllTransactions_Dao)->Unit(benchmark::kMillisecond);

} // namespace

// These benchmarks call the DAO directly on a Connection and wait for no coroutine, so the
// library's own main is enough.
BENCHMARK_MAIN();
