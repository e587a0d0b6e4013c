// The cart notifier on a server PC, on a database file of its own.
//
// AddToCart: one unit of a product with a three-ingredient recipe (the reservation with its stock deltas
// journalled, the line with its tab and line reports, the audit entry), awaited from the event loop,
// against the same rows written by bare sqlite3 prepared statements in the same three transactions, and
// against the bare DAO reservation alone. Real time: the work runs on the database worker.
//
// BuildCarts: the state built again for a user with 8 carts of 15 lines each.
//
// Payment: processPayment of a 30-line cart (each product with a recipe of 5 ingredients, no areas), with its
// refusal checks, reports and next sale, against SalesRepository.checkout of the same cart alone. The lines
// are stored again and the state rebuilt outside the timed part of each iteration.
#include "data/daos/bare_sqlite.h"
#include "support/bench_main.h"
#include "support/cart_bench_services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace brixo;

// Used by the seed and by the bare SQLite loop, so that both agree on the number of ingredients.
constexpr int recipeLines = 3;
const QString productId = QStringLiteral("bench-product");
const QString userId = QStringLiteral("bench-user");

QString ingredientOf(int line) {
    return QStringLiteral("bench-ingredient-%1").arg(line);
}

// The user, a product with plenty of stock and its recipe.
void seed(Connection& c) {
    c.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES (?, 'Bench', 'x')"), {userId});
    c.execute(QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_sell) "
                             "VALUES (?, ?, ?, 1000000000, 2.5)"),
              {productId, productId, productId});
    for (int line = 0; line < recipeLines; ++line) {
        c.execute(
            QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, "
                           "unit) VALUES (?, ?, ?, 0, 1e12, 0, 'g')"),
            {ingredientOf(line), ingredientOf(line), ingredientOf(line)});
        c.execute(
            QStringLiteral(
                "INSERT INTO product_ingredients (product_id, ingredient_id, quantity) VALUES (?, ?, 0.25)"),
            {productId, ingredientOf(line)});
    }
}

// A server PC's services with the cart notifier of a signed-in cashier over them.
struct ServerCart : bench::ServerBenchScope {
    TaxState taxes{repositories};
    std::unique_ptr<CartNotifier> cart;

    ServerCart() {
        database.database().runSync(seed);
        signIn(UserViewModel{userId, QStringLiteral("Bench"), UserRole::cashier, {}, {}, {}});
        cart = std::make_unique<CartNotifier>(bench::cartServicesOf(*this, taxes));
        // The first build has to finish here, since callers read cart->data() right after
        // construction.
        settle();
    }

    // Until every queued operation (the builds included) has run.
    void settle() {
        QElapsedTimer waited;
        waited.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } while ((cart->queue().pending() > 0 || !cart->hasData()) && waited.elapsed() < 10000);
    }
};

// The id, name and price repeat those written by seed(); the recipe is not set here and exists
// only in the database.
ProductViewModel benchProduct() {
    ProductViewModel product;
    product.id = productId;
    product.name = productId;
    product.unitaryPriceSell = 2.5;
    return product;
}

// Turns an exception into false, so that a refusal and a failure both end the benchmark through
// the same check. The product is taken by value and lives in the coroutine; the cart is only
// referenced and must outlive the task.
QCoro::Task<bool> added(CartNotifier& cart, ProductViewModel product) {
    try {
        co_return co_await cart.addToCart(std::move(product));
    } catch (const std::exception&) {
        co_return false;
    }
}

void BM_AddToCart_Notifier(benchmark::State& state) {
    ServerCart server;
    // Built once outside the loop; each iteration passes a copy of it, and nothing is reset
    // between the adds.
    const ProductViewModel product = benchProduct();
    for (auto _ : state) {
        if (!QCoro::waitFor(added(*server.cart, product))) {
            state.SkipWithError("addToCart failed");
            break;
        }
    }
}

std::string uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Binds the texts, then steps the statement to its end.
void exec(sqlite3_stmt* statement, std::initializer_list<std::string> texts) {
    int index = 0;
    for (const std::string& text : texts)
        sqlite3_bind_text(statement, ++index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    // Rows are read and dropped, so a SELECT pays for fetching everything it matches.
    while (sqlite3_step(statement) == SQLITE_ROW) {
    }
    // A statement that has been stepped must be reset before it can be bound again. The reset
    // keeps the old values, so they are cleared separately.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// The rows one add writes on a server PC: the reservation with the four stock deltas journalled; the line
// with the tab and line reports (two audit rows, each journalled, and the two changes); the audit entry of
// the add, journalled.
void BM_AddToCart_BareSqlite(benchmark::State& state) {
    // Used only to create the schema, the seeded rows and a stored cart for the lines to refer to.
    ServerCart server;
    const QString cartId = server.cart->data()->activeInstance().id;
    // The cart's id has been copied by now. The notifier goes before the database it works on is
    // closed, and the bare connection then has the file to itself.
    server.cart.reset();
    server.database.close();
    // These settings belong to the connection, apart from the journal mode, which the file keeps.
    // SQLite does not enforce foreign keys unless told to, and checking them is part of the cost
    // of these inserts.
    brixo::bench::BareSqlite bare(
        server.directory.filePath(AppDatabase::fileName),
        "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON");
    // IMMEDIATE takes the write lock at the start of the transaction instead of at its first
    // write.
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    // The stock check sits in the WHERE clause, so checking and subtracting are one statement;
    // with too little stock no row changes.
    sqlite3_stmt* product = bare.prepare(
        "UPDATE products SET stock = stock - 1, updated_at = strftime('%s') WHERE id = ? AND stock >= 1");
    sqlite3_stmt* ingredient =
        bare.prepare("UPDATE ingredients SET stock = stock - 0.25, updated_at = strftime('%s') "
                     "WHERE id = ? AND stock >= 0.25");
    sqlite3_stmt* journal =
        bare.prepare("INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, payload) "
                     "VALUES ('local', 'update', ?, ?, ?)");
    // The line's id is made once, before the loop: the first iteration inserts the row and later
    // ones hit the conflict and raise its quantity, so after 50 iterations it holds 50.
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES (?, ?, ?, 1) "
        "ON CONFLICT (id) DO UPDATE SET quantity = quantity + 1");
    sqlite3_stmt* readLine =
        bare.prepare("SELECT * FROM cart_items WHERE cart_instance_id = ? AND product_id = ?");
    sqlite3_stmt* audit = bare.prepare(
        "INSERT INTO audit_logs (id, action, entity_type, entity_id, details, user_id, user_name, "
        "user_role) VALUES (?, 'cartAction', ?, ?, ?, ?, 'Bench', 'cashier')");
    const std::string cart = cartId.toStdString();
    const std::string productText = productId.toStdString();
    const std::string lineId = uuid();
    const std::string user = userId.toStdString();
    // The payloads are fixed texts, so the loop includes no JSON building.
    const std::string delta = R"({"id":"x","stockDelta":-1})";
    for (auto _ : state) {
        // First transaction, the reservation: one product and three ingredients, each an update
        // followed by its journal row, so four updates and four inserts.
        exec(begin, {});
        exec(product, {productText});
        exec(journal, {"product", productText, delta});
        for (int part = 0; part < recipeLines; ++part) {
            const std::string id = ingredientOf(part).toStdString();
            exec(ingredient, {id});
            exec(journal, {"ingredient", id, delta});
        }
        exec(commit, {});
        // Second transaction, the line: read, written and read again, then for both the cart and
        // the line one audit row and two journal rows, six inserts in all.
        exec(begin, {});
        exec(readLine, {cart, productText});
        exec(line, {lineId, cart, productText});
        exec(readLine, {cart, productText});
        for (const char* type : {"cartInstance", "cartItem"}) {
            // Each audit row needs an id of its own, so making one is part of the timed loop,
            // three times in an iteration.
            const std::string auditId = uuid();
            exec(audit, {auditId, type, cart, "Cantidad: 1", user});
            exec(journal, {"auditLog", auditId, R"({"id":"x","action":"cartAction"})"});
            exec(journal, {type, cart, R"({"id":"x","quantity":1,"name":"Cliente 1"})"});
        }
        exec(commit, {});
        // Third transaction: the audit entry of the add itself and its journal row. This brings an
        // iteration to twelve inserts, nine of them into sync_logs and three into audit_logs.
        exec(begin, {});
        const std::string auditId = uuid();
        exec(audit, {auditId, "cart", cart, "Agregado: bench-product x1", user});
        exec(journal, {"auditLog", auditId, R"({"id":"x","action":"cartAction"})"});
        exec(commit, {});
    }
}

void BM_ReserveStock_Dao(benchmark::State& state) {
    ServerCart server;
    // The notifier is not needed here; dropping it leaves the reservation as the only work given
    // to the database.
    server.cart.reset();
    ProductsDao& dao = server.database.productsDao();
    for (auto _ : state) {
        // The lambda's result comes back through the transaction and runSync, so the iteration
        // waits for the transaction to end and can tell a refusal from a success.
        const bool reserved = server.database.database().runSync([&dao](Connection& c) {
            return c.transaction([&] { return dao.reserveStock(c, productId, 1); });
        });
        if (!reserved) {
            state.SkipWithError("reservation refused");
            break;
        }
    }
}

// 8 carts of 15 lines, each line its own product.
void seedCarts(Connection& c) {
    for (int cart = 0; cart < 8; ++cart) {
        const QString cartId = QStringLiteral("bench-cart-%1").arg(cart);
        c.execute(
            QStringLiteral("INSERT INTO cart_instances (id, user_id, name, is_active) VALUES (?, ?, ?, ?)"),
            {cartId, userId, cartId, qint64(cart == 0)});
        c.execute(
            QStringLiteral("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')"),
            {cartId + QStringLiteral("-ps"), cartId});
        for (int line = 0; line < 15; ++line) {
            const QString product = QStringLiteral("bench-p-%1-%2").arg(cart).arg(line);
            c.execute(QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_sell) "
                                     "VALUES (?, ?, ?, 100, 1.25)"),
                      {product, product, product});
            c.execute(QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity, "
                                     "send_strategy) VALUES (?, ?, ?, 2, 'notSent')"),
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), cartId, product});
        }
    }
}

void BM_BuildCarts_8x15(benchmark::State& state) {
    ServerCart server;
    server.database.database().runSync([](Connection& c) {
        // The cart made when the notifier started has to go, or the check below would not find
        // exactly 8. Pre-sales are removed first because they refer to the carts.
        c.execute(QStringLiteral("DELETE FROM pre_sales"));
        c.execute(QStringLiteral("DELETE FROM cart_instances"));
        seedCarts(c);
    });
    for (auto _ : state) {
        // settle() is inside the timed part on purpose: the build is queued, and only when the
        // queue is empty has it run.
        server.cart->rebuild();
        server.settle();
        if (server.cart->data()->instances.size() != 8) {
            state.SkipWithError("unexpected carts");
            break;
        }
    }
}

constexpr int paidLines = 30;
constexpr int paidRecipeLines = 5;
const QString turnId = QStringLiteral("bench-turn");

QString paidProductOf(int line) {
    return QStringLiteral("bench-paid-%1").arg(line);
}

// An open turn and the 30 products with their own 5-ingredient recipes.
void seedPaidProducts(Connection& c) {
    c.execute(
        QStringLiteral(
            "INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash, accumulated_sales) "
            "VALUES (?, ?, 0, 0, 0)"),
        {turnId, userId});
    for (int line = 0; line < paidLines; ++line) {
        const QString product = paidProductOf(line);
        c.execute(QStringLiteral("INSERT INTO products (id, name, code, stock, unitary_price_sell) "
                                 "VALUES (?, ?, ?, 1000000000, 1.5)"),
                  {product, product, product});
        for (int part = 0; part < paidRecipeLines; ++part) {
            const QString ingredient = product + QStringLiteral("-i%1").arg(part);
            c.execute(QStringLiteral(
                          "INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, "
                          "unit) VALUES (?, ?, ?, 0, 1e12, 0, 'g')"),
                      {ingredient, ingredient, ingredient});
            c.execute(QStringLiteral("INSERT INTO product_ingredients (product_id, ingredient_id, quantity) "
                                     "VALUES (?, ?, 0.1)"),
                      {product, ingredient});
        }
    }
}

// The base constructor runs first, so the user that the turn row names is already stored. The same
// turn id is then set in the session, so the row and the session agree.
struct PayingServer : ServerCart {
    PayingServer() {
        database.database().runSync(seedPaidProducts);
        turns.setTurn(WorkingTurnViewModel{.id = turnId, .openedByUserId = userId, .startTime = {}});
    }

    // The shown cart's 30 lines of 2 units stored again, and the state built from them.
    void refill() {
        const QString cartId = cart->data()->activeInstance().id;
        database.database().runSync([&cartId](Connection& c) {
            for (int line = 0; line < paidLines; ++line)
                c.execute(
                    QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) "
                                   "VALUES (?, ?, ?, 2)"),
                    {QUuid::createUuid().toString(QUuid::WithoutBraces), cartId, paidProductOf(line)});
        });
        // The lines were written straight to the database, past the notifier, so its state lacks
        // them until it is built again.
        cart->rebuild();
        settle();
    }

    // The request the payment makes of the shown cart.
    [[nodiscard]] CheckoutRequest checkoutRequest() const {
        const CartInstanceViewModel shown = cart->data()->activeInstance();
        NewSale sale{.amountPaid = 1000.0,
                     .paymentMethod = QStringLiteral("Efectivo"),
                     .servedByUserId = userId,
                     .subtotal = shown.cartSubtotal(),
                     .taxAmount = shown.totalTaxAmount(),
                     .taxBreakdown = shown.taxBreakdown(),
                     .taxRate = shown.taxRateSum(),
                     .total = shown.grandTotal(),
                     .workingTurnId = turnId};
        for (const CartItemViewModel& line : shown.items)
            sale.items.push_back({.productId = line.product.id,
                                  .quantity = line.quantity,
                                  .price = line.product.unitaryPriceSell,
                                  .total = line.lineTotal()});
        return {.cartInstanceId = shown.id, .preSaleId = *shown.preSaleId, .sale = std::move(sale)};
    }
};

// Pays with the same method and amount as checkoutRequest(), so that both payment benchmarks make
// a comparable sale. An exception becomes an empty result, which the caller treats like a refused
// payment.
QCoro::Task<std::optional<QString>> paid(CartNotifier& cart) {
    try {
        co_return co_await cart.processPayment(std::nullopt, std::nullopt, std::nullopt,
                                               QStringLiteral("Efectivo"), 1000.0, 0.0, 1.0);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// Reduces the checkout's result to the sale id, so that this benchmark tests success in the same
// way as the notifier's. The request is moved into the coroutine; the repository is only
// referenced and the caller keeps it alive.
QCoro::Task<std::optional<QString>> checkedOut(SalesRepository& sales, CheckoutRequest request) {
    try {
        const CheckoutResult result = co_await sales.checkout(std::move(request));
        co_return result.saleId;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

void BM_Payment_30Lines_Notifier(benchmark::State& state) {
    PayingServer server;
    for (auto _ : state) {
        state.PauseTiming();
        // refill() waits for the queue to empty, so the rebuild does not run on into the timed
        // payment.
        server.refill();
        state.ResumeTiming();
        if (!QCoro::waitFor(paid(*server.cart))) {
            state.SkipWithError("payment failed");
            // Stops at once: going on would refill a cart whose lines were not sold.
            break;
        }
    }
}

void BM_Payment_30Lines_Checkout(benchmark::State& state) {
    PayingServer server;
    const std::shared_ptr<SalesRepository> sales = server.repositories.salesRepository();
    for (auto _ : state) {
        state.PauseTiming();
        server.refill();
        // Building the request is left untimed as well, so only the checkout is measured; the gap
        // to the notifier's benchmark is what the notifier adds around it.
        CheckoutRequest request = server.checkoutRequest();
        state.ResumeTiming();
        if (!QCoro::waitFor(checkedOut(*sales, std::move(request)))) {
            state.SkipWithError("checkout failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_AddToCart_Notifier)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddToCart_BareSqlite)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReserveStock_Dao)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildCarts_8x15)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Payment_30Lines_Notifier)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Payment_30Lines_Checkout)->UseRealTime()->Unit(benchmark::kMillisecond);

// settle() and waitFor need a running Qt application for their events, so the benchmarks start
// through runBenchmarks with a QCoreApplication and not through BENCHMARK_MAIN().
int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
