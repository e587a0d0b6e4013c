// A checkout of a 10-line cart through the local sales repository (the Database worker, one run() body and
// one transaction, awaited from the event loop), on a copy of the year of sales, against the same rows
// (stock checks with the recipes, sale, lines, both tickets, turn, emptied cart) written by bare sqlite3
// prepared statements in one transaction on another copy. The argument is the connections' synchronous
// level on both sides: 2 (FULL, the application's default: a WAL sync per commit) and 1 (NORMAL, where
// the layer's own cost is not hidden behind the sync). Real time: the repository's work runs on the
// database worker, not on the thread that awaits it.
#include "data/app_database/app_database.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/sales_fixture.h"
#include "data/repositories/local_sales_repository.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace brixo;
using bench::run;

// The bare baseline's connection settings, those of the application's own connection.
constexpr const char* bareSqlitePragmas =
    "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON";

// The cart uses product-0 to product-9, which must exist in the fixture's year of sales. Both
// sides derive their totals from this count, but the 30 paid is a literal and has to stay above
// 2.5 times it.
constexpr int cartLines = 10;
// Two for each of the ten products, so the setup adds 20 ingredients and the stock checks read 20
// rows per checkout.
constexpr int recipeLines = 2;
// Fixed ids let the setup and both benchmarks name the same rows. They cannot collide between the
// two, because each works on its own copy of the file.
const QString cartId = QStringLiteral("bench-cart");
const QString turnId = QStringLiteral("bench-turn");
const QString firstTicket = QStringLiteral("bench-ps");

QString productOf(int line) {
    return QStringLiteral("product-%1").arg(line);
}

QString synchronousPragma(qint64 level) {
    return QStringLiteral("PRAGMA synchronous = %1").arg(level);
}

// A copy of the sales year with an open turn, a cart with its active ticket, and a two-ingredient recipe
// for each product of the cart.
struct CheckoutDatabase {
    // Declared first in each benchmark through its fixture, so the folder outlives the database
    // opened inside it.
    QTemporaryDir directory;

    // Copies the file first, under the name AppDatabase looks for, so that opening the folder
    // finds the year of sales and does not create an empty database. The added rows stay in the
    // copy and leave the shared fixture as it was.
    CheckoutDatabase() {
        QFile::copy(bench::salesFixture().filePath, directory.filePath(AppDatabase::fileName));
        AppDatabase database(directory.path());
        database.database().runSync([](Connection& c) {
            c.execute(QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, "
                                     "initial_cash) VALUES (?, 'user-0', 1767225600, 0)"),
                      {turnId});
            c.execute(
                QStringLiteral("INSERT INTO cart_instances (id, user_id, name) VALUES (?, 'user-0', 'Mesa')"),
                {cartId});
            c.execute(QStringLiteral(
                          "INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')"),
                      {firstTicket, cartId});
            for (int line = 0; line < cartLines; ++line) {
                for (int part = 0; part < recipeLines; ++part) {
                    // Line and part together make the id unique, for example ingredient-3-1 for
                    // the second ingredient of product-3, so no two products share an ingredient.
                    const QString ingredient = QStringLiteral("ingredient-%1-%2").arg(line).arg(part);
                    c.execute(QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, "
                                             "stock, stock_min, unit) VALUES (?, ?, ?, 0, 1e9, 0, 'g')"),
                              {ingredient, ingredient, ingredient});
                    c.execute(QStringLiteral("INSERT INTO product_ingredients (product_id, ingredient_id, "
                                             "quantity) VALUES (?, ?, 0.25)"),
                              {productOf(line), ingredient});
                }
            }
        });
        // Closed before the benchmark opens the file again with the synchronous level it is to
        // measure.
        database.close();
    }
};

std::string uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Puts the ten lines back in the cart in one transaction. Each line needs a new id, while products
// and quantities repeat those in checkoutOf, so that cart and sale agree.
void fillCart(Connection& connection) {
    connection.transaction([&] {
        for (int line = 0; line < cartLines; ++line)
            connection.execute(QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, "
                                              "quantity) VALUES (?, ?, ?, 1)"),
                               {QString::fromStdString(uuid()), cartId, productOf(line)});
    });
}

CheckoutRequest checkoutOf(const QString& preSaleId) {
    NewSale sale;
    for (int line = 0; line < cartLines; ++line)
        sale.items.push_back({.productId = productOf(line), .quantity = 1, .price = 2.5, .total = 2.5});
    sale.subtotal = 2.5 * cartLines;
    sale.total = sale.subtotal;
    sale.paymentMethod = QStringLiteral("Efectivo");
    sale.amountPaid = 30.0;
    sale.change = 30.0 - sale.total;
    sale.servedByUserId = QStringLiteral("user-0");
    sale.workingTurnId = turnId;
    return {cartId, preSaleId, std::move(sale)};
}

// Turns an exception from the checkout into an empty optional, so that the benchmark can report a
// failed run rather than be ended by it. The task is taken by value, so this coroutine owns it for
// as long as it is suspended.
QCoro::Task<std::optional<CheckoutResult>> optionalResult(QCoro::Task<CheckoutResult> task) {
    try {
        co_return co_await std::move(task);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// Each object from the database down to the repository is built from earlier ones, so the order of
// declaration matters: they are destroyed in reverse, and the database goes after everything that
// was given it.
void BM_Checkout_LocalRepository(benchmark::State& state) {
    CheckoutDatabase fixture;
    AppDatabase database(fixture.directory.path());
    // The synchronous level belongs to a connection, so it is set through runSync on the one the
    // repository will use; setting it in the fixture would be lost on closing.
    database.database().runSync([&state](Connection& c) { c.execute(synchronousPragma(state.range(0))); });
    SignedInUserHolder users;
    AuditService audit(database, users);
    OperationModeHolder mode;
    mode.setMode(SyncOperationMode::server);
    SyncInterceptor interceptor(database, audit, mode);
    LocalSalesRepository repository(database, interceptor);
    QString preSaleId = firstTicket;
    for (auto _ : state) {
        // The checkout empties the cart, so it is filled again before each round, with the clock
        // stopped.
        state.PauseTiming();
        database.database().runSync([](Connection& c) { fillCart(c); });
        state.ResumeTiming();
        // waitFor runs the event loop until the coroutine has finished, so one iteration covers a
        // whole checkout, the way to the worker and back included.
        const std::optional<CheckoutResult> result =
            QCoro::waitFor(optionalResult(repository.checkout(checkoutOf(preSaleId), {})));
        if (!result) {
            state.SkipWithError("checkout failed");
            // Leaves the loop at once, because the line below reads the result and there is none.
            break;
        }
        // Checking out pays the current ticket and opens another; the next round has to name that
        // new one.
        preSaleId = result->preSaleId;
    }
}

// The recipe's ingredient ids of a product.
std::vector<std::string> recipeOf(sqlite3_stmt* recipe, const std::string& product) {
    sqlite3_bind_text(recipe, 1, product.data(), int(product.size()), SQLITE_TRANSIENT);
    std::vector<std::string> ingredients;
    // The text is copied into the vector because SQLite's pointer is valid only until the next
    // step or reset.
    while (sqlite3_step(recipe) == SQLITE_ROW)
        ingredients.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(recipe, 0)));
    sqlite3_reset(recipe);
    sqlite3_clear_bindings(recipe);
    return ingredients;
}

void BM_Checkout_BareSqlite(benchmark::State& state) {
    CheckoutDatabase fixture;
    const std::string pragmas =
        std::string(bareSqlitePragmas) + "; " + synchronousPragma(state.range(0)).toStdString();
    brixo::bench::BareSqlite bare(fixture.directory.filePath(AppDatabase::fileName), pragmas.c_str());
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    // Used only while the clock is stopped, to do what fillCart does on the other side.
    sqlite3_stmt* cartLine = bare.prepare(
        "INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES (?, ?, ?, 1)");
    // The stock checks only read: this transaction records a sale without lowering the stock of
    // products or ingredients, so the figures do not run down over the iterations.
    sqlite3_stmt* productStock = bare.prepare("SELECT 1 FROM products WHERE id = ? AND stock >= 0");
    sqlite3_stmt* recipe = bare.prepare("SELECT ingredient_id FROM product_ingredients WHERE product_id = ?");
    sqlite3_stmt* ingredientStock = bare.prepare("SELECT 1 FROM ingredients WHERE id = ? AND stock >= ?");
    sqlite3_stmt* sale = bare.prepare(
        "INSERT INTO sales (id, subtotal, total, payment_method, amount_paid, change, created_at, "
        "working_turn_id, served_by_user_id, exchange_rate) VALUES (?, ?, ?, 'Efectivo', 30, ?, ?, ?, "
        "'user-0', 1)");
    sqlite3_stmt* saleLine = bare.prepare("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, "
                                          "total) VALUES (?, ?, ?, 1, 2.5, 2.5)");
    sqlite3_stmt* ticketStatus = bare.prepare("SELECT status FROM pre_sales WHERE id = ?");
    sqlite3_stmt* paid =
        bare.prepare("UPDATE pre_sales SET status = 'paid', sale_id = ?, updated_at = ? WHERE id = ?");
    sqlite3_stmt* turn =
        bare.prepare("UPDATE working_turns SET accumulated_sales = accumulated_sales + ? WHERE id = ?");
    sqlite3_stmt* clear = bare.prepare("DELETE FROM cart_items WHERE cart_instance_id = ?");
    // The row id breaks ties between tickets created at the same time, so the latest one inserted
    // wins.
    sqlite3_stmt* activeTicket =
        bare.prepare("SELECT id FROM pre_sales WHERE cart_instance_id = ? AND "
                     "status = 'active' ORDER BY created_at DESC, rowid DESC LIMIT 1");
    sqlite3_stmt* ticket =
        bare.prepare("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')");
    const std::string cart = cartId.toStdString();
    const std::string turnKey = turnId.toStdString();
    std::vector<std::string> products;
    for (int line = 0; line < cartLines; ++line)
        products.push_back(productOf(line).toStdString());
    std::string preSaleId = firstTicket.toStdString();
    const double total = 2.5 * cartLines;
    for (auto _ : state) {
        state.PauseTiming();
        // Filling the cart is a transaction of its own, committed before the clock starts, so its
        // sync is not counted in the checkout.
        run(begin);
        for (const std::string& product : products)
            run(cartLine, uuid(), cart, product);
        run(commit);
        state.ResumeTiming();

        run(begin);
        for (const std::string& product : products) {
            // The result of run is taken as whether the query found a row, which here means that
            // the product exists and its stock is not negative.
            bool inStock = run(productStock, product);
            // The query stands on the left of && so that it runs even after an earlier check
            // failed. Each product therefore costs four statements (stock, recipe and two
            // ingredients), 40 for the cart. The bound -1e-9 lets a stock pass that rounding has
            // left just under zero.
            for (const std::string& ingredient : recipeOf(recipe, product))
                inStock = run(ingredientStock, ingredient, -1e-9) && inStock;
            if (!inStock)
                state.SkipWithError("no stock");
        }
        // One time is used for both the sale and the paid ticket, so the two rows agree.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const std::string saleId = uuid();
        // The sale goes in before its lines and before the ticket's update, since both store its
        // id.
        run(sale, saleId, total, total, 30.0 - total, now, turnKey);
        for (const std::string& product : products)
            run(saleLine, uuid(), saleId, product);
        // The status is read and dropped: the read is there for its cost, and the statements after
        // it do not depend on it.
        run(ticketStatus, preSaleId);
        run(paid, saleId, now, preSaleId);
        run(turn, total, turnKey);
        run(clear, cart);
        // Finds no row, as the cart's one active ticket was marked paid just above. It stands for
        // the lookup made before a new ticket is opened.
        run(activeTicket, cart);
        // Replaced only now, after the paid update has used the old id. The new id goes into the
        // insert below and is the ticket the next iteration pays.
        preSaleId = uuid();
        run(ticket, preSaleId, cart);
        run(commit);
    }
}

// The arguments are the synchronous levels, FULL first and then NORMAL. Both registrations use the
// same arguments, unit and minimum time, so their rows can be compared one to one.
BENCHMARK(BM_Checkout_LocalRepository)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(bench::minTime(2.0));
BENCHMARK(BM_Checkout_BareSqlite)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(bench::minTime(2.0));

} // namespace

// Written out because the application object has to exist before any benchmark runs: the
// repository's benchmark waits on an event loop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Takes the benchmark library's own flags out of argc and argv, and must come before the run
    // so that filters and output options apply.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
