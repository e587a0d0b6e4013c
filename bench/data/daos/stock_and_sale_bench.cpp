// Reserving one cart line (a product with a 3-ingredient recipe) and storing a 10-line sale: the DAO on its
// connection against the same statements through bare sqlite3 prepared statements. Both sides use
// synchronous = NORMAL, so the layer's own cost is not hidden behind an fsync per commit.
#include "data/app_database/app_database.h"
#include "data/converters/uuid.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/products_dao.h"
#include "data/daos/sales_dao.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The bare baseline's connection settings, those of the application's own connection.
constexpr const char* bareSqlitePragmas =
    "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; "
    "PRAGMA synchronous = NORMAL";

using brixo::Connection;

// tenLineSale writes its total as a literal, 25.0 for 10 lines of 2.5, so a change here needs the
// amounts there changed too.
constexpr int saleLines = 10;

// A fresh application database with one product of huge stock whose recipe has three ingredients.
struct StockDatabase {
    // Owns the folder and removes it with the database when the fixture is destroyed. The
    // benchmarks declare the fixture before their connection, so the connection is closed first.
    QTemporaryDir directory;
    QString path;

    // Opens the folder through AppDatabase so that the tables exist, then inserts the rows both
    // sides rely on: user 'u', turn 't', product 'p' and its recipe. Rows that others refer to go
    // in first.
    StockDatabase() {
        brixo::AppDatabase database(directory.path());
        database.database().runSync([](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES ('u', 'u', 'x')"));
            c.execute(
                QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                               "VALUES ('t', 'u', 0, 0)"));
            // Each reservation takes one unit, so this stock lasts for a billion iterations before
            // the stock condition could fail and turn commits into rollbacks.
            c.execute(QStringLiteral(
                "INSERT INTO products (id, name, code, stock) VALUES ('p', 'p', 'p', 1000000000)"));
            // Makes ingredients i0, i1 and i2. At 0.25 a reservation, a stock of 1e12 outlasts the
            // product's own stock.
            for (int i = 0; i < 3; ++i) {
                const QString id = QStringLiteral("i%1").arg(i);
                c.execute(QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, "
                                         "stock_min, unit) VALUES (?, ?, ?, 0, 1e12, 0, 'g')"),
                          {id, id, id});
                c.execute(
                    QStringLiteral("INSERT INTO product_ingredients (product_id, ingredient_id, quantity) "
                                   "VALUES ('p', ?, 0.25)"),
                    {id});
            }
        });
        // The path is kept and the application's connection closed here, so that each benchmark
        // measures on a connection it opened itself.
        path = database.filePath();
        database.close();
    }
};

std::unique_ptr<Connection> openConnection(const QString& path) {
    auto connection = Connection::open(path);
    connection->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    connection->execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    return connection;
}

// Steps a statement to its end and drops any rows. The loop stops at anything other than
// SQLITE_ROW, so an error ends it just as completion does. Clearing the bindings afterwards means
// a parameter that is not bound next time is NULL rather than left over from the last run.
void run(sqlite3_stmt* statement) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// SQLITE_TRANSIENT makes SQLite copy the text at once. Callers pass temporaries such as the result
// of toStdString, which are gone by the time the statement is stepped.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void BM_ReserveCartLine_Dao(benchmark::State& state) {
    StockDatabase fixture;
    auto connection = openConnection(fixture.path);
    const brixo::ProductsDao dao;
    const QString product = QStringLiteral("p");
    for (auto _ : state)
        benchmark::DoNotOptimize(dao.reserveStock(*connection, product, 1));
}

// Spells out a reservation by hand: take the product's stock, read its recipe, take each
// ingredient, then commit if every update hit a row and roll back otherwise.
void BM_ReserveCartLine_Bare(benchmark::State& state) {
    StockDatabase fixture;
    brixo::bench::BareSqlite bare(fixture.path, bareSqlitePragmas);
    // IMMEDIATE takes the write lock at the start, so a wait for another writer happens here and
    // not halfway through, when a read would have to become a write.
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    sqlite3_stmt* rollback = bare.prepare("ROLLBACK");
    // The stock condition sits in the UPDATE itself, so check and decrement are one step: with too
    // little stock no row matches and nothing is changed.
    sqlite3_stmt* takeProduct =
        bare.prepare("UPDATE products SET stock = stock - ?, updated_at = ? WHERE id = ? AND stock >= ?");
    sqlite3_stmt* recipe = bare.prepare("SELECT * FROM product_ingredients WHERE product_id = ?");
    // The quantity arrives negated. With 0.25 in stock and -0.25 bound, the sum is 0 and passes
    // the limit of -1e-9. A rounding remainder such as -5e-10 passes too, and MAX then stores it
    // as 0.0.
    sqlite3_stmt* takeIngredient =
        bare.prepare("UPDATE ingredients SET stock = MAX(stock + ?, 0.0), updated_at = ? "
                     "WHERE id = ? AND stock + ? >= ?");
    for (auto _ : state) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        run(begin);
        sqlite3_bind_int64(takeProduct, 1, 1);
        sqlite3_bind_int64(takeProduct, 2, now);
        // SQLITE_STATIC avoids a copy and is allowed because a string literal outlives the
        // statement.
        sqlite3_bind_text(takeProduct, 3, "p", 1, SQLITE_STATIC);
        sqlite3_bind_int64(takeProduct, 4, 1);
        run(takeProduct);
        // No changed row means an unknown id or too little stock. The count is read here because
        // the ingredient updates below replace it.
        bool ok = bare.changes() > 0;
        sqlite3_bind_text(recipe, 1, "p", 1, SQLITE_STATIC);
        // The recipe is read to its end and its statement reset before any ingredient is updated,
        // so no read is open during the writes. The strings are copies, since SQLite's text
        // pointer is valid only until the next step.
        std::vector<std::pair<std::string, double>> lines;
        // The numbers 1 and 2 follow the column order of SELECT *, so they depend on how the table
        // is declared: the ingredient id second and the quantity third.
        while (sqlite3_step(recipe) == SQLITE_ROW)
            lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(recipe, 1)),
                               sqlite3_column_double(recipe, 2));
        sqlite3_reset(recipe);
        for (const auto& [ingredient, quantity] : lines) {
            sqlite3_bind_double(takeIngredient, 1, -quantity);
            sqlite3_bind_int64(takeIngredient, 2, now);
            bindText(takeIngredient, 3, ingredient);
            sqlite3_bind_double(takeIngredient, 4, -quantity);
            sqlite3_bind_double(takeIngredient, 5, -1e-9);
            run(takeIngredient);
            // The update above has already run when this is evaluated, so a failed line does not
            // stop the later ones; it only decides how the transaction ends.
            ok = ok && bare.changes() > 0;
        }
        run(ok ? commit : rollback);
        benchmark::DoNotOptimize(ok);
    }
}

// Ten lines of 2.5 make the total of 25.0, and 30.0 paid leaves 5.0 in change. The ids 't', 'u'
// and 'p' are those of the rows StockDatabase inserts.
brixo::NewSale tenLineSale() {
    brixo::NewSale sale;
    sale.total = 25.0;
    sale.amountPaid = 30.0;
    sale.change = 5.0;
    sale.paymentMethod = QStringLiteral("cash");
    sale.workingTurnId = QStringLiteral("t");
    sale.servedByUserId = QStringLiteral("u");
    for (int i = 0; i < saleLines; ++i)
        sale.items.push_back({.productId = QStringLiteral("p"), .quantity = 1, .price = 2.5, .total = 2.5});
    return sale;
}

void BM_StoreSale_Dao(benchmark::State& state) {
    StockDatabase fixture;
    auto connection = openConnection(fixture.path);
    const brixo::SalesDao dao;
    const brixo::NewSale sale = tenLineSale();
    for (auto _ : state)
        benchmark::DoNotOptimize(dao.createSale(*connection, sale));
}

void BM_StoreSale_Bare(benchmark::State& state) {
    StockDatabase fixture;
    brixo::bench::BareSqlite bare(fixture.path, bareSqlitePragmas);
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    // Parameters 4, 12, 14, 16 and 18 (discount type, evidence, currency, customer and tax
    // breakdown) are not bound below and go in as NULL.
    sqlite3_stmt* insertSale = bare.prepare(
        "INSERT INTO sales (id, subtotal, discount, discount_type, discount_value, tax_rate, tax_amount, "
        "total, "
        "payment_method, amount_paid, change, evidence, working_turn_id, currency_id, exchange_rate, "
        "customer_id, "
        "served_by_user_id, tax_breakdown) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* insertLine = bare.prepare(
        "INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total, discount_type, "
        "discount_value, discount_amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const brixo::NewSale sale = tenLineSale();
    for (auto _ : state) {
        run(begin);
        // One id serves the sale and, as its sale_id, each of the ten lines.
        const std::string id = brixo::generateUuid().toStdString();
        bindText(insertSale, 1, id);
        // These are subtotal, discount, discount value, tax rate and tax amount, by their place in
        // the column list.
        for (int column : {2, 3, 5, 6, 7})
            sqlite3_bind_double(insertSale, column, 0.0);
        sqlite3_bind_double(insertSale, 8, sale.total);
        bindText(insertSale, 9, sale.paymentMethod.toStdString());
        sqlite3_bind_double(insertSale, 10, sale.amountPaid);
        sqlite3_bind_double(insertSale, 11, sale.change);
        bindText(insertSale, 13, sale.workingTurnId.toStdString());
        sqlite3_bind_double(insertSale, 15, sale.exchangeRate);
        // servedByUserId is dereferenced without a test, which relies on tenLineSale having set
        // it.
        bindText(insertSale, 17, sale.servedByUserId->toStdString());
        run(insertSale);
        for (const brixo::SaleItemInput& item : sale.items) {
            bindText(insertLine, 1, brixo::generateUuid().toStdString());
            // run clears the bindings after each line, so the sale id has to be bound again for
            // every one. Parameter 7, the discount type, stays NULL.
            bindText(insertLine, 2, id);
            bindText(insertLine, 3, item.productId.toStdString());
            sqlite3_bind_int64(insertLine, 4, item.quantity);
            sqlite3_bind_double(insertLine, 5, item.price);
            sqlite3_bind_double(insertLine, 6, item.total);
            sqlite3_bind_double(insertLine, 8, item.discountValue);
            sqlite3_bind_double(insertLine, 9, item.discountAmount);
            run(insertLine);
        }
        // One commit covers eleven inserts, the sale and its ten lines.
        run(commit);
    }
}

BENCHMARK(BM_ReserveCartLine_Bare);
BENCHMARK(BM_ReserveCartLine_Dao);
BENCHMARK(BM_StoreSale_Bare);
BENCHMARK(BM_StoreSale_Dao);

} // namespace
