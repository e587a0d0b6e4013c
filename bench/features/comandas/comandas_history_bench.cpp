// The comanda history over 100,000 comandas (10 areas, 500 turns, 1,000 pre-sales of 20 carts, 2 items
// each over 50 products that carry a photo):
// - the time from opening the page (a new filter and model) to the first list in the table;
// - a search keystroke: the time from the new text to the new filtered list in the table, typing "mesa 12"
//   and deleting it again one character at a time;
// - a status change, which queries again.
// Each against its bare baseline in the same run: the history's statements through bare sqlite3 with every
// column read out (the first list), and a plain substring search over the same rows' lower-cased texts,
// prepared once (a keystroke).
#include "board_scope.h"
#include "data/converters/date_time_converter.h"
#include "data/converters/images_list_converter.h"
#include "data/daos/bare_sqlite.h"
#include "data/database/heap_tuning.h"
#include "data/tables/table_info.h"
#include "features/comandas/comandas_history_filter.h"
#include "features/comandas/comandas_history_model.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <limits>
#include <string>

namespace {

using namespace brixo;

// 2,000 on a smoke run.
const int comandaCount = bench::fixtureSize(100'000, 2'000);
constexpr int areaCount = 10;
constexpr int productCount = 50;
constexpr int userCount = 10;
// Pre-sale p belongs to cart p % 20 and comanda i to pre-sale i % 1000, so comanda i ends at cart
// i % 20 and, through it, at user i % 10.
constexpr int cartCount = 20;
constexpr int preSaleCount = 1000;
// The comanda count has to stay a multiple of this: only comandaCount / 200 turns are made, so
// with 2,100 comandas the last 100 would name turn t10 while only t0 to t9 exist.
constexpr int comandasPerTurn = 200;
// Seconds since the epoch. Comanda i is created i minutes later, so no two share a time and the
// newest-first order has no ties.
constexpr qint64 firstCreated = 1735689600;

QByteArray photo() {
    QByteArray image(48 * 1024, Qt::Uninitialized);
    // 31 is odd, so the bytes run through all 256 values before they repeat (7, 38, 69, ...): a
    // fixed pattern that is the same on each run.
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 31 + 7) & 0xFF);
    return ImagesListConverter::toSql({image});
}

// Inserts parents before the rows that name them, with comandas and their items last. Every value
// is derived from the row's index, without randomness, so ids and counts repeat from run to run.
// The caller wraps it in one transaction; outside one, each insert would commit on its own.
void seed(Connection& c) {
    for (int u = 0; u < userCount; ++u)
        c.execute("INSERT INTO users (id, name, password) VALUES (?, ?, 'x')",
                  {QStringLiteral("u%1").arg(u), QStringLiteral("Usuario %1").arg(u)});
    for (int k = 0; k < cartCount; ++k)
        c.execute("INSERT INTO cart_instances (id, user_id, name) VALUES (?, ?, ?)",
                  {QStringLiteral("cart%1").arg(k), QStringLiteral("u%1").arg(k % userCount),
                   QStringLiteral("Mesa %1").arg(k + 1)});
    for (int p = 0; p < preSaleCount; ++p)
        c.execute("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'paid')",
                  {QStringLiteral("ps%1").arg(p), QStringLiteral("cart%1").arg(p % cartCount)});
    // A turn starts at the minute of its first comanda: t1 starts 200 * 60 = 12,000 seconds after
    // firstCreated, just when c200 is created.
    for (int t = 0; t < comandaCount / comandasPerTurn; ++t)
        c.execute(
            "INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) VALUES (?, ?, ?, 0)",
            {QStringLiteral("t%1").arg(t), QStringLiteral("u%1").arg(t % userCount),
             firstCreated + qint64(t) * comandasPerTurn * 60});
    for (int a = 0; a < areaCount; ++a)
        c.execute("INSERT INTO areas (id, name) VALUES (?, ?)",
                  {QStringLiteral("a%1").arg(a), QStringLiteral("Área %1").arg(a)});
    const QByteArray images = photo();
    const char* dishes[] = {"Cerveza", "Sopa", "Tarta", "Café", "Ensalada"};
    for (int p = 0; p < productCount; ++p)
        c.execute("INSERT INTO products (id, name, code, stock, images) VALUES (?, ?, ?, 100, ?)",
                  {QStringLiteral("p%1").arg(p),
                   QStringLiteral("%1 %2").arg(QString::fromUtf8(dishes[p % 5])).arg(p),
                   QStringLiteral("C%1").arg(p), images});
    // Picked by i % 6. As entregado stands twice, about a third of the comandas have it and about
    // a sixth have each other status.
    const char* statuses[] = {"pendiente", "enPreparacion", "listo", "entregado", "entregado", "cancelado"};
    for (int i = 0; i < comandaCount; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        const QString status = QString::fromLatin1(statuses[i % 6]);
        // Turn and number come from the same division: c399 goes to t1 (399 / 200) as number 200
        // (399 % 200 + 1). The reason is NULL except on a cancelled comanda.
        c.execute(
            "INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, turn_number, priority, "
            "created_at, cancellation_reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, QStringLiteral("a%1").arg(i % areaCount), QStringLiteral("ps%1").arg(i % preSaleCount),
             QStringLiteral("t%1").arg(i / comandasPerTurn), status, qint64(i % comandasPerTurn + 1),
             qint64(i), firstCreated + qint64(i) * 60,
             status == u"cancelado" ? SqlValue(QStringLiteral("sin gas")) : SqlValue()});
        // Two neighbouring products per comanda: c0 takes p0 and p1, c24 takes p48 and p49, and
        // c25 starts again at p0.
        for (int k = 0; k < 2; ++k)
            c.execute("INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES (?, ?, ?, 1)",
                      {QStringLiteral("%1-%2").arg(id).arg(k), id,
                       QStringLiteral("p%1").arg((i * 2 + k) % productCount)});
    }
}

// Builds and fills the database on the first call and shares it among the benchmarks, which reach
// it before their timed loops. It is never deleted, so its destructor does not run after main has
// destroyed the application object.
bench::ComandasScope& scope() {
    static bench::ComandasScope* built = [] {
        auto* s = new bench::ComandasScope;
        s->database.database().runSync([](Connection& c) { c.transaction([&] { seed(c); }); });
        return s;
    }();
    return *built;
}

// Returns at once when nothing is loading, since no further signal need come to end the loop. It
// therefore counts on the setter called just before having already turned loading() on; a load
// that began later would be missed.
void waitUntilLoaded(ComandasHistoryModel& history) {
    if (!history.loading())
        return;
    QEventLoop loop;
    // A state change need not be the end of the load, so loading() is asked again on each signal.
    // With the loop as context object, the connection ends together with it and no later signal
    // reaches the dead local.
    QObject::connect(&history, &ComandasHistoryModel::stateChanged, &loop, [&] {
        if (!history.loading())
            loop.quit();
    });
    loop.exec();
}

// A page whose list is loaded once the constructor returns. The filter is declared before the
// model that is given its address, so it is destroyed after it.
struct OpenHistory {
    explicit OpenHistory(bench::ComandasScope& s) {
        history.setFilter(&filter);
        history.setRepositories(&s.repositories);
        waitUntilLoaded(history);
    }
    ComandasHistoryFilter filter;
    ComandasHistoryModel history;
};

// scope() is called before the loop so that seeding is not timed. The page sits on the heap so
// that it can be destroyed while the clock is stopped; a plain local would be closed inside the
// measured iteration.
void BM_HistoryFirstResult(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    int rows = 0;
    for (auto _ : state) {
        auto page = std::make_unique<OpenHistory>(s);
        rows = page->history.table()->rowCount();
        // Closing the page is not part of the measure.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// Types into one open page, so each text starts from the list that the one before it left.
// rowsShown is the mean over the iterations; it compares with the bare variant only while both use
// the same texts in the same order.
void BM_HistorySearchKeystroke(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    OpenHistory page(s);
    // Each entry differs from the next, also from the last back to the first, so every step is a
    // real change of text.
    const QStringList typed{"m",      "me",    "mes",  "mesa", "mesa ", "mesa 1", "mesa 12",
                            "mesa 1", "mesa ", "mesa", "mes",  "me",    "m",      ""};
    qsizetype next = 0;
    double shown = 0;
    for (auto _ : state) {
        page.filter.setSearchQuery(typed[next]);
        next = (next + 1) % typed.size();
        waitUntilLoaded(page.history);
        shown += page.history.table()->rowCount();
    }
    state.counters["rowsShown"] = shown / double(state.iterations());
}

// The status alternates between listo and -1, starting with listo, so each iteration changes it.
// After an even number of iterations the filter is back at -1, and rows counts that list rather
// than the one for listo.
void BM_HistoryStatusChange(benchmark::State& state) {
    bench::ComandasScope& s = scope();
    OpenHistory page(s);
    bool ready = false;
    for (auto _ : state) {
        ready = !ready;
        page.filter.setStatus(ready ? int(ComandaStatus::listo) : -1);
        waitUntilLoaded(page.history);
    }
    state.counters["rows"] = page.history.table()->rowCount();
}

// The history's statements for the page's first filter (its date range, every area and status).
struct BareHistory {
    // Opens its own connection to the shared database file and prepares the statements once, which
    // leaves readList() to bind, step and read. A missing date becomes 0 or the largest qint64, so
    // the statements can keep both bounds in every case.
    explicit BareHistory(const ComandaHistoryFilters& filters)
        : bare(scope().database.filePath(), "PRAGMA foreign_keys = ON;")
        , start(filters.startDate ? filters.startDate->toSecsSinceEpoch() : 0)
        , end(filters.endDate ? filters.endDate->toSecsSinceEpoch() : std::numeric_limits<qint64>::max()) {
        // Each statement built from this holds the condition exactly once, so placeholder 1 is the
        // start and 2 the end, as read() binds them.
        const std::string where = " WHERE comandas.created_at >= ? AND comandas.created_at <= ?";
        const std::string ofComandas =
            "comanda_items.comanda_id IN (SELECT comandas.id FROM comandas" + where + ")";
        // These are read whole, without date bounds, so readList() does not pass them through
        // read().
        for (const char* table : {"areas", "cart_instances", "users", "working_turns"})
            references.push_back(bare.prepare((std::string("SELECT * FROM ") + table).c_str()));
        comandas =
            bare.prepare(("SELECT comandas.*, pre_sales.cart_instance_id AS origin_cart_id FROM comandas "
                          "LEFT OUTER JOIN pre_sales ON pre_sales.id = comandas.pre_sale_id" +
                          where + " ORDER BY comandas.created_at DESC")
                             .c_str());
        // The history reads no photos: they come as NULL.
        std::string productColumns;
        // Columns are listed by name so that one can be replaced while each keeps its place in the
        // row.
        for (const ColumnInfo& column : ProductsTable::info().columns) {
            const std::string name(column.sqlName);
            productColumns +=
                (productColumns.empty() ? "" : ", ") + (name == "images" ? "NULL AS images" : name);
        }
        // IN yields each product once, however many items name it.
        products = bare.prepare(("SELECT " + productColumns +
                                 " FROM products WHERE id IN (SELECT "
                                 "comanda_items.product_id FROM comanda_items WHERE " +
                                 ofComandas + ")")
                                    .c_str());
        items = bare.prepare(("SELECT * FROM comanda_items WHERE " + ofComandas +
                              " ORDER BY comanda_items.comanda_id, comanda_items.rowid")
                                 .c_str());
    }

    std::vector<std::vector<SqlValue>> read(sqlite3_stmt* statement) const {
        sqlite3_bind_int64(statement, 1, start);
        sqlite3_bind_int64(statement, 2, end);
        return bench::readAll(statement);
    }

    // Adds up the rows of all the statements, so this counter is not the number of comandas: on a
    // full run the reference tables alone give at least 10 + 20 + 10 + 500 = 540.
    size_t readList() {
        size_t rows = 0;
        for (sqlite3_stmt* statement : references)
            rows += bench::readAll(statement).size();
        return rows + read(comandas).size() + read(products).size() + read(items).size();
    }

    bench::BareSqlite bare;
    qint64 start;
    qint64 end;
    std::vector<sqlite3_stmt*> references;
    sqlite3_stmt* comandas = nullptr;
    sqlite3_stmt* products = nullptr;
    sqlite3_stmt* items = nullptr;
};

void BM_HistoryFirstResult_Bare(benchmark::State& state) {
    ComandasHistoryFilter filter;
    BareHistory history(filter.queryFilters());
    size_t rows = 0;
    for (auto _ : state)
        rows = history.readList();
    state.counters["rows"] = double(rows);
}

// The texts a search compares for each comanda of the first list (its id, cart, owner and products),
// lower-cased once; a keystroke only counts the rows that hold the typed text.
void BM_HistorySearchKeystroke_Bare(benchmark::State& state) {
    ComandasHistoryFilter filter;
    BareHistory history(filter.queryFilters());
    // A NULL in any part of || makes the whole text NULL, hence ifnull for cart and owner. The
    // product part has none and relies on every seeded comanda having items. The two placeholders
    // stand in the order read() expects.
    sqlite3_stmt* texts = history.bare.prepare(
        "SELECT lower(comandas.id || ' ' || ifnull(cart_instances.name, '') || ' ' || ifnull(users.name, '') "
        "|| "
        "' ' || (SELECT group_concat(products.name, ' ') FROM comanda_items JOIN products ON products.id = "
        "comanda_items.product_id WHERE comanda_items.comanda_id = comandas.id)) FROM comandas LEFT JOIN "
        "pre_sales ON pre_sales.id = comandas.pre_sale_id LEFT JOIN cart_instances ON cart_instances.id = "
        "pre_sales.cart_instance_id LEFT JOIN users ON users.id = cart_instances.user_id WHERE "
        "comandas.created_at >= ? AND comandas.created_at <= ? ORDER BY comandas.created_at DESC");
    std::vector<std::string> rows;
    for (const std::vector<SqlValue>& row : history.read(texts))
        rows.push_back(std::get<QString>(row.front()).toStdString());
    // Of the 20 carts, "mesa 1" matches Mesa 1 and Mesa 10 to 19, so 11 in 20 rows, and "mesa 12"
    // one in 20. The other 11 texts match every row, so a full round averages (11 + 2 * 0.55 +
    // 0.05) / 14, about 87% of the list.
    const std::vector<std::string> typed{"m",      "me",    "mes",  "mesa", "mesa ", "mesa 1", "mesa 12",
                                         "mesa 1", "mesa ", "mesa", "mes",  "me",    "m",      ""};
    size_t next = 0;
    double shown = 0;
    for (auto _ : state) {
        const std::string& needle = typed[next];
        next = (next + 1) % typed.size();
        size_t matches = 0;
        // The empty text is found at position 0 of every row, so deleting the last character
        // counts the whole list.
        for (const std::string& row : rows)
            matches += row.find(needle) != std::string::npos ? 1 : 0;
        benchmark::DoNotOptimize(matches);
        shown += double(matches);
    }
    state.counters["rowsShown"] = shown / double(state.iterations());
}

BENCHMARK(BM_HistoryFirstResult)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));
BENCHMARK(BM_HistoryFirstResult_Bare)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(3));
// 28 is two full rounds of the 14 texts, which gives each text the same weight in the mean.
BENCHMARK(BM_HistorySearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(28));
BENCHMARK(BM_HistorySearchKeystroke_Bare)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(28));
BENCHMARK(BM_HistoryStatusChange)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(4));

} // namespace

// The application object has to exist before the benchmarks run, since their waits run a
// QEventLoop.
int main(int argc, char** argv) {
    // As the application starts.
    brixo::readLocalTimeZoneOnce();
    brixo::keepFreedHeapForReuse();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
