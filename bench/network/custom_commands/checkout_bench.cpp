// A client's "checkout" of a 40-line cart through the server's mutation service, on a copy of the year of
// sales, against the same rows (sale, lines, both tickets, turn, emptied cart and one sync-log row per
// change) written by bare sqlite3 prepared statements in one transaction on another copy.
#include "data/app_database/app_database.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/sales_fixture.h"
#include "network/commands/acting_user.h"
#include "network/commands/mutation_service.h"
#include "network/custom_commands/custom_command_executor.h"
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

// The bare baseline's connection settings, those of the application's own connection.
constexpr const char* bareSqlitePragmas = "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL";

using namespace brixo;
using bench::run;

// Both sides build their cart, sale lines and totals from this number. At 2.5 a line the total is
// 100.
constexpr int cartLines = 40;
const QString cartId = QStringLiteral("bench-cart");
const QString turnId = QStringLiteral("bench-turn");

// These ids must exist in the copied sales data. The bare side looks them up and reports an error
// for one it doesn't find.
QString productOf(int line) {
    return QStringLiteral("product-%1").arg(line);
}

// A copy of the sales year with an open turn, a cart and its active ticket "bench-ps".
struct CheckoutDatabase {
    QTemporaryDir directory;

    // Copies the file before opening it, because QFile::copy() does not replace a file that is
    // already there. Working on a copy leaves the shared fixture unchanged for the other
    // benchmark.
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
            c.execute(
                QStringLiteral("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES ('bench-ps', ?, "
                               "'active')"),
                {cartId});
        });
        // Closed once seeded, so the benchmarks open the file themselves without this connection
        // beside theirs.
        database.close();
    }
};

// The body of the checkout command: 40 lines of 2.5 make a total of 100, paid exactly, so the
// change is 0. The ticket id is the one part that differs between runs.
Json checkoutData(const QString& preSaleId) {
    Json items = Json::array();
    for (int line = 0; line < cartLines; ++line)
        items.push_back(
            {{"productId", productOf(line).toStdString()}, {"quantity", 1}, {"price", 2.5}, {"total", 2.5}});
    return Json{{"items", items},
                {"total", 2.5 * cartLines},
                {"paymentMethod", "Efectivo"},
                {"amountPaid", 100.0},
                {"change", 0.0},
                {"workingTurnId", turnId.toStdString()},
                {"servedByUserId", "user-0"},
                {"preSaleId", preSaleId.toStdString()},
                {"cartInstanceId", cartId.toStdString()}};
}

// Adds one of each product in a single transaction. The new UUIDs let the same cart be filled
// again after each checkout.
void fillCart(Connection& connection) {
    connection.transaction([&] {
        for (int line = 0; line < cartLines; ++line)
            connection.execute(QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, "
                                              "quantity) VALUES (?, ?, ?, 1)"),
                               {QUuid::createUuid().toString(QUuid::WithoutBraces), cartId, productOf(line)});
    });
}

// Wraps the finished result in an optional. Nothing is caught here, so an exception passes on to
// the caller, and an optional that does come back holds a value.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

// The executor's checkout, with its ticket id carried from one run to the next.
class ServiceCheckout {
public:
    // The executors are installed once the members exist, since they are registered with the
    // service built on this database.
    explicit ServiceCheckout(const QString& directory)
        : m_database(directory) {
        installServerExecutors(m_service.operations(), m_database);
    }

    void fillCart() {
        // The leading colons are needed: the method's own name would otherwise hide the free
        // function of the same name.
        m_database.database().runSync([](Connection& c) { ::fillCart(c); });
    }

    CommandResult checkout() {
        CommandResult result = *QCoro::waitFor(optionalResult(m_service.execute(
            Command::custom("checkout", "sale", std::nullopt, checkoutData(m_preSaleId)), m_user)));
        // The ticket id moves on after a success. A failed checkout keeps the old id, as its
        // ticket has not been replaced.
        if (result.success())
            m_preSaleId = QString::fromStdString(result.resultData()->at("newPreSaleId").get<std::string>());
        return result;
    }

    [[nodiscard]] const QString& preSaleId() const { return m_preSaleId; }

    // The sync-log rows of the last checkout, oldest first.
    std::vector<SyncLog> lastEntries(qint64 count) {
        // The inner query takes the newest rows and the outer one puts them back in ascending
        // order. With ids 1 to 500 and a count of 125, the result is rows 376 to 500.
        return m_database.database().runSync([count](Connection& c) {
            return dao::selectRecords<SyncLogsTable>(
                c,
                QStringLiteral(
                    "SELECT * FROM (SELECT * FROM sync_logs ORDER BY id DESC LIMIT ?) ORDER BY id"),
                {count});
        });
    }

private:
    // Comes before the service, which is built from it; the order of these members sets the order
    // of construction.
    AppDatabase m_database;
    MutationService m_service{m_database};
    FixedActingUser m_user{ActingUser{"user-0", "Usuario 0", UserRole::admin}};
    // Starts as the active ticket seeded by CheckoutDatabase, and checkout() replaces it after
    // each success.
    QString m_preSaleId = QStringLiteral("bench-ps");
};

// Refills the cart outside the timing and then times one whole command, from building its JSON to
// the service's result.
void BM_Checkout_MutationService(benchmark::State& state) {
    CheckoutDatabase fixture;
    ServiceCheckout service(fixture.directory.path());
    for (auto _ : state) {
        state.PauseTiming();
        service.fillCart();
        state.ResumeTiming();
        const CommandResult result = service.checkout();
        // A failed checkout ends the benchmark with the service's own message, so a quick failure
        // is not counted as a quick checkout.
        if (!result.success()) {
            state.SkipWithError(result.errorMessage().value_or(QString()).toStdString().c_str());
            break;
        }
    }
}

std::string uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// First lets the service do one real checkout to learn what it journals, then repeats the same
// kinds of writes with statements prepared once.
void BM_Checkout_BareSqlite(benchmark::State& state) {
    CheckoutDatabase fixture;
    // One checkout through the service gives the sync-log rows (their sizes and kinds) to write.
    std::vector<SyncLog> entries;
    std::string preSaleId;
    {
        // The inner block ends the service and its database connection before the bare connection
        // opens the same file.
        ServiceCheckout service(fixture.directory.path());
        service.fillCart();
        if (!service.checkout().success()) {
            state.SkipWithError("warm-up checkout failed");
            return;
        }
        // With 40 lines this asks for 125 rows, the newest in the log. The number has to match
        // what one checkout journals: too large brings in older rows, too small leaves some out.
        entries = service.lastEntries(3 * cartLines + 5);
        // The warm-up closed the seeded ticket, so the bare side has to continue with the one that
        // followed it.
        preSaleId = service.preSaleId().toStdString();
    }
    brixo::bench::BareSqlite bare(fixture.directory.filePath(AppDatabase::fileName), bareSqlitePragmas);
    // IMMEDIATE takes the write lock at the start, so the transaction does not have to upgrade
    // from reading to writing halfway. Preparing the statements before the loop keeps SQL parsing
    // out of the times.
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    sqlite3_stmt* cartLine = bare.prepare(
        "INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) VALUES (?, ?, ?, 1)");
    // Yields a row when the product exists and its stock is not negative, and the loop below takes
    // the absence of a row as a failure.
    sqlite3_stmt* stock = bare.prepare("SELECT 1 FROM products WHERE id = ? AND stock >= 0");
    // The rows found are not used; the query is there so that the baseline pays for this read too.
    sqlite3_stmt* recipe = bare.prepare("SELECT ingredient_id FROM product_ingredients WHERE product_id = ?");
    sqlite3_stmt* sale = bare.prepare(
        "INSERT INTO sales (id, subtotal, total, payment_method, amount_paid, change, created_at, "
        "working_turn_id, "
        "served_by_user_id, exchange_rate) VALUES (?, 0, ?, 'Efectivo', 100, 0, ?, ?, 'user-0', 1)");
    sqlite3_stmt* saleLine = bare.prepare("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, "
                                          "total) VALUES (?, ?, ?, 1, 2.5, 2.5)");
    // The status condition limits the update to a ticket still open. With an id already paid it
    // would change no row.
    sqlite3_stmt* paid = bare.prepare("UPDATE pre_sales SET status = 'paid', sale_id = ?, updated_at = ? "
                                      "WHERE id = ? AND status = 'active'");
    sqlite3_stmt* turn =
        bare.prepare("UPDATE working_turns SET accumulated_sales = accumulated_sales + ? WHERE id = ?");
    sqlite3_stmt* clear = bare.prepare("DELETE FROM cart_items WHERE cart_instance_id = ?");
    sqlite3_stmt* ticket =
        bare.prepare("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')");
    sqlite3_stmt* log =
        bare.prepare("INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, payload) "
                     "VALUES ('custom', ?, ?, ?, ?)");
    const std::string cart = cartId.toStdString();
    std::vector<std::string> products;
    for (int line = 0; line < cartLines; ++line)
        products.push_back(productOf(line).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        // The refill has a transaction of its own, committed before the clock starts, so neither
        // its inserts nor its commit are timed.
        run(begin);
        for (const std::string& product : products)
            run(cartLine, uuid(), cart, product);
        run(commit);
        state.ResumeTiming();

        run(begin);
        for (const std::string& product : products) {
            if (!run(stock, product))
                state.SkipWithError("no stock");
            run(recipe, product);
        }
        // One reading of the clock serves both the sale and its ticket, so they carry the same
        // time.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const std::string saleId = uuid();
        run(sale, saleId, 2.5 * cartLines, now, turnId.toStdString());
        for (const std::string& product : products)
            run(saleLine, uuid(), saleId, product);
        // Must run before the id is replaced below. It closes the current ticket, and the new id
        // then names the ticket that the next pass will close.
        run(paid, saleId, now, preSaleId);
        run(turn, 2.5 * cartLines, turnId.toStdString());
        run(clear, cart);
        preSaleId = uuid();
        run(ticket, preSaleId, cart);
        // Writes the rows captured from the warm-up again in every pass, so they have the number
        // and sizes of real ones, though their entity ids stay those of the first checkout. A
        // missing entity id is written as an empty string.
        for (const SyncLog& entry : entries)
            run(log, entry.opType.toStdString(), entry.entityType.toStdString(),
                entry.entityId.value_or(QString()).toStdString(), entry.payload.toStdString());
        // The commit is inside the timing, because the service's checkout also has to commit its
        // changes.
        run(commit);
    }
}

// A fixed count on both sides: a minimum time counts this thread's CPU time, and the service does its work
// on the database thread (0.6 ms here of a 6 ms run), so with each run's untimed refill of the cart its side
// ran for minutes before it stopped.
BENCHMARK(BM_Checkout_MutationService)->Unit(benchmark::kMillisecond)->Iterations(60);
// The same 60 passes as the service, so both copies of the file grow by the same number of
// checkouts.
BENCHMARK(BM_Checkout_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
