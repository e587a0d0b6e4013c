// A client PC's replica: a 50,000-row snapshot applied over a filled replica, and one page of 500 mixed
// delta entries in one transaction, each against the same rows written by bare sqlite3 prepared statements
// in one transaction in the same run, and a page of 500 partial comanda rows against bare UPDATEs. The
// snapshot also reports the peak memory it adds to the process.
#include "data/app_database/app_database.h"
#include "network/commands/operation.h"
#include "network/replica/client_database_operations.h"
#include "support/bench_main.h"
#include "support/peak_memory.h"
#include "support/replica_snapshot.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int pageSize = 500;

using brixo::Json;
using brixo::bench::id;
using brixo::bench::iso;
using brixo::bench::snapshot;

// Bare sqlite3 on a file the application created (its schema, WAL and foreign keys as the layer has them).
class BareDatabase {
public:
    // Without SQLITE_OPEN_CREATE the file must already exist. NOMUTEX leaves out SQLite's own
    // locking of the connection, so one connection must not be used by two threads at once.
    explicit BareDatabase(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        exec("PRAGMA busy_timeout = 5000");
        exec("PRAGMA journal_mode = WAL");
        // SQLite keeps this setting per connection, not in the file, so it has to be turned on
        // here for the bare writes to pay for the same foreign key checks.
        exec("PRAGMA foreign_keys = ON");
    }
    // Statements are finalized before the close, because sqlite3_close_v2 keeps a connection alive
    // for as long as one of its statements remains.
    ~BareDatabase() {
        for (sqlite3_stmt* statement : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close_v2(m_db);
    }
    // A copy would hold the same handles, and both destructors would finalize and close them.
    BareDatabase(const BareDatabase&) = delete;
    BareDatabase& operator=(const BareDatabase&) = delete;

    // sqlite3_exec runs each statement of a text separated by semicolons, which the long wipe text
    // depends on.
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    // The object owns the statement and finalizes it in its destructor, so callers must not.
    // Nothing is looked up by text: each call compiles again, which is why bareSnapshot's time
    // includes preparing its statements.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        m_statements.push_back(statement);
        return statement;
    }

    // Binds each value in order (texts, numbers, null) and runs the statement once.
    bool step(sqlite3_stmt* statement, const std::vector<Json>& values) {
        // SQLite numbers parameters from 1 and the vector from 0, hence i + 1 in each bind. The
        // values must come in the order of the question marks.
        for (int i = 0; i < int(values.size()); ++i) {
            const Json& value = values[std::size_t(i)];
            if (value.is_string()) {
                // A reference avoids one copy of the text; SQLITE_TRANSIENT makes SQLite take its
                // own copy during the bind, so the JSON value need not outlive the call.
                const std::string& text = value.get_ref<const std::string&>();
                sqlite3_bind_text(statement, i + 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
            } else if (value.is_number_integer() || value.is_boolean()) {
                // This test has to come before is_number, which is true for integers too: a stock
                // of 100 would otherwise be bound as the double 100.0.
                sqlite3_bind_int64(statement, i + 1, value.get<qint64>());
            } else if (value.is_number()) {
                sqlite3_bind_double(statement, i + 1, value.get<double>());
            } else {
                // JSON null ends up here and becomes an SQL NULL.
                sqlite3_bind_null(statement, i + 1);
            }
        }
        // The result is kept first, then the statement is reset and its bindings cleared, so the
        // same statement can take the next row with no value left over from this one.
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        // SQLITE_DONE means the write ran to its end. An UPDATE that matches no row also ends this
        // way and counts as success.
        return rc == SQLITE_DONE;
    }

    [[nodiscard]] const char* error() const { return sqlite3_errmsg(m_db); }

private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

// Turns ISO text into whole seconds since 1970, the form the bare writes use for times:
// "1970-01-02T00:00:00Z" gives 86400. The value must be a JSON string; for another kind, null
// included, get throws.
qint64 seconds(const Json& text) {
    return QDateTime::fromString(QString::fromStdString(text.get<std::string>()), Qt::ISODateWithMs)
        .toSecsSinceEpoch();
}

// Rows that point to others are deleted before the rows they point to, such as sale_items before
// sales, sales before working_turns and those before users, because foreign keys are on. The WHERE
// belongs to app_settings alone and keeps four keys in place. A new table needs its place in this
// order.
const char* const wipe =
    "DELETE FROM comanda_items; DELETE FROM comandas; DELETE FROM pre_sales; "
    "DELETE FROM cart_items; DELETE FROM cart_instances; DELETE FROM product_ingredients; "
    "DELETE FROM user_areas; DELETE FROM audit_logs; DELETE FROM exchange_rates; "
    "DELETE FROM stock_movements; DELETE FROM mermas; DELETE FROM sale_return_items; "
    "DELETE FROM sale_returns; DELETE FROM purchase_items; DELETE FROM purchases; "
    "DELETE FROM sale_items; DELETE FROM sales; DELETE FROM expenses; DELETE FROM suppliers; "
    "DELETE FROM customers; DELETE FROM ingredients; DELETE FROM currencies; "
    "DELETE FROM products; DELETE FROM product_categories; DELETE FROM working_turns; "
    "DELETE FROM areas; DELETE FROM permissions; DELETE FROM users; DELETE FROM app_settings "
    "WHERE key NOT IN ('themeMode', 'locale', 'autoUpdateEnabled', 'ticketConfig'); "
    "DELETE FROM expense_categories; DELETE FROM fixed_expenses; DELETE FROM taxes; "
    "DELETE FROM payment_methods";

// The snapshot's rows through bare statements: the same wipe, then one insert per row.
bool bareSnapshot(BareDatabase& db, const Json& tables) {
    // IMMEDIATE takes the write lock at the start instead of at the first DELETE. The wipe is
    // inside the transaction, so a failed insert can bring the old rows back.
    db.exec("BEGIN IMMEDIATE");
    db.exec(wipe);
    // The user comes first because the permissions and the working turn below name u1. From here
    // on ok carries the outcome: after one failed step the && skips the later writes, and the
    // loops run through without touching the file.
    bool ok = db.step(
        db.prepare("INSERT INTO users (id, name, password, role) VALUES ('u1', 'Ana', 'hash', 'admin')"), {});
    sqlite3_stmt* permission =
        db.prepare("INSERT INTO permissions (id, user_id, module) VALUES (?, 'u1', ?)");
    ok = ok && db.step(permission, {"perm1", "pos"}) && db.step(permission, {"perm2", "reports"});
    // The turn is written as w1 with fixed values, and only its start time is read from the
    // snapshot. It has to exist before the sales, whose rows carry a working turn id.
    ok = ok &&
         db.step(db.prepare("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                            "VALUES ('w1', 'u1', ?, 100.0)"),
                 {seconds(tables["workingTurns"][0]["startTime"])});
    // Prepared once for the table and run once per row, so the SQL is compiled a single time
    // however many products there are.
    sqlite3_stmt* product =
        db.prepare("INSERT INTO products (id, name, code, unitary_price_buy, unitary_price_sell, stock, "
                   "stock_min, description, "
                   "active, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The eleven values follow the column list by position only; a column added to the SQL needs
    // its value at the same place here.
    for (const Json& row : tables["products"])
        ok = ok &&
             db.step(product, {row["id"], row["name"], row["code"], row["unitaryPriceBuy"],
                               row["unitaryPriceSell"], row["stock"], row["stockMin"], row["description"],
                               row["active"], seconds(row["createdAt"]), row["updatedAt"]});
    sqlite3_stmt* ingredient = db.prepare("INSERT INTO ingredients (id, name, code, unitary_price_buy, "
                                          "stock, stock_min, unit, created_at, updated_at) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Json& row : tables["ingredients"])
        ok = ok &&
             db.step(ingredient, {row["id"], row["name"], row["code"], row["unitaryPriceBuy"], row["stock"],
                                  row["stockMin"], row["unit"], seconds(row["createdAt"]), row["updatedAt"]});
    // Recipe lines come after both products and ingredients, since each row refers to one of each
    // by id.
    sqlite3_stmt* recipe =
        db.prepare("INSERT INTO product_ingredients (product_id, ingredient_id, quantity) VALUES (?, ?, ?)");
    for (const Json& row : tables["productIngredients"])
        ok = ok && db.step(recipe, {row["productId"], row["ingredientId"], row["quantity"]});
    sqlite3_stmt* sale = db.prepare("INSERT INTO sales (id, subtotal, total, payment_method, amount_paid, "
                                    "change, created_at, working_turn_id, "
                                    "exchange_rate, returned_total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Json& row : tables["sales"])
        ok = ok && db.step(sale, {row["id"], row["subtotal"], row["total"], row["paymentMethod"],
                                  row["amountPaid"], row["change"], seconds(row["createdAt"]),
                                  row["workingTurnId"], row["exchangeRate"], row["returnedTotal"]});
    // Lines follow the sales and products they name; with foreign keys on, a line whose sale is
    // absent would be refused.
    sqlite3_stmt* line =
        db.prepare("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total, "
                   "returned_quantity) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Json& row : tables["saleItems"])
        ok = ok && db.step(line, {row["id"], row["saleId"], row["productId"], row["quantity"], row["price"],
                                  row["total"], row["returnedQuantity"]});
    sqlite3_stmt* audit =
        db.prepare("INSERT INTO audit_logs (id, action, entity_type, entity_id, details, user_id, "
                   "user_name, user_role, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Json& row : tables["auditLogs"])
        ok = ok &&
             db.step(audit, {row["id"], row["action"], row["entityType"], row["entityId"], row["details"],
                             row["userId"], row["userName"], row["userRole"], seconds(row["createdAt"])});
    // The new rows become visible together or not at all: a single failed step returns the file to
    // what it held before the wipe.
    db.exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

// Members are built in the order written: the directory, the database in it, the operations on
// that database, then the snapshot the constructor applies. They go in reverse, so the database is
// gone before its directory is deleted. A new Replica is therefore already filled, and a timed
// apply works over existing rows.
struct Replica {
    QTemporaryDir directory;
    brixo::AppDatabase database{directory.path()};
    brixo::ClientDatabaseOperations operations{database};
    Json tables = snapshot();

    Replica() { apply(); }
    // runSync returns once the work is done, so a caller can time this call directly. Applying
    // again uses the same tables and so puts the same rows back.
    void apply() {
        database.database().runSync([this](brixo::Connection& c) { operations.applyFullSync(c, tables); });
    }
};

void BM_ApplyFullSync(benchmark::State& state) {
    // The first fill happens in this constructor, outside the timed loop.
    Replica replica;
    double peak = 0.0;
    for (auto _ : state) {
        // The peak is reset and read again at once, which gives the level before this run; memory
        // used while the snapshot was built would otherwise hide what the apply adds.
        brixo::bench::resetPeak();
        const double baseline = brixo::bench::peakMiB();
        replica.apply();
        // Keeps the largest rise over the iterations: rises of 40, 55 and 48 MiB would report 55.
        peak = std::max(peak, brixo::bench::peakMiB() - baseline);
    }
    // A fixed figure, not a count of what was written, so it has to be kept in step with what
    // snapshot() makes.
    state.counters["rows"] = 50000;
    state.counters["peak_added_MiB"] = peak;
}
BENCHMARK(BM_ApplyFullSync)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(5));

void BM_BareSqliteSnapshot(benchmark::State& state) {
    Replica replica; // the same filled file, then written bare
    // The application's database is closed before the bare connection opens, so the two do not
    // compete for the file. Only the path is asked for afterwards.
    replica.database.close();
    // Declared after the replica, so this connection closes before the replica removes the
    // directory.
    BareDatabase db(replica.database.filePath());
    double peak = 0.0;
    for (auto _ : state) {
        brixo::bench::resetPeak();
        const double baseline = brixo::bench::peakMiB();
        // A false return means the transaction was rolled back, and a time for it would say
        // nothing, so the benchmark stops with an error.
        if (!bareSnapshot(db, replica.tables)) {
            state.SkipWithError(db.error());
            break;
        }
        peak = std::max(peak, brixo::bench::peakMiB() - baseline);
    }
    state.counters["rows"] = 50000;
    state.counters["peak_added_MiB"] = peak;
}
BENCHMARK(BM_BareSqliteSnapshot)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(5));

// 500 entries as the server's change capture sends them: full product rows, stock deltas, new sales with
// their lines, and audit entries.
std::vector<brixo::Operation> deltaPage() {
    std::vector<brixo::Operation> page;
    const QDateTime now = QDateTime::currentDateTime();
    // Wraps one row in an Operation with the shared time of the page. The key repeats the row's
    // own "id"; the bare version reads only the one in the data.
    const auto add = [&](brixo::OperationType type, const char* entity, const std::string& key, Json data) {
        page.emplace_back(QStringLiteral("op"), type, QString::fromUtf8(entity), QString::fromStdString(key),
                          std::move(data), now);
    };
    // Full rows go to products 0 to 99 and stock changes to products 100 to 199, so no product
    // gets both and the order between the two kinds does not matter.
    for (int n = 0; n < 100; ++n) {
        add(brixo::OperationType::update, "product", id("p", n),
            {{"id", id("p", n)},
             {"name", "Producto " + std::to_string(n)},
             {"code", id("P", n)},
             {"unitaryPriceBuy", 4.5},
             {"unitaryPriceSell", 10.5},
             {"stock", 100},
             {"stockMin", 5},
             {"active", true},
             {"createdAt", iso(1735689600 + n)},
             {"updatedAt", iso(1735776000 + n)}});
        // This entry has only the id and the change, no full row. Each pass over the page takes
        // one more unit from the same 100 products.
        add(brixo::OperationType::update, "product", id("p", 100 + n),
            {{"id", id("p", 100 + n)}, {"stockDelta", -1}});
        // The sale has to come before its line below, which names it by id. It belongs to w1, the
        // turn that bareSnapshot writes too.
        add(brixo::OperationType::create, "sale", id("ds", n),
            {{"id", id("ds", n)},
             {"subtotal", 9.9},
             {"total", 9.9},
             {"paymentMethod", "cash"},
             {"amountPaid", 10.0},
             {"change", 0.1},
             {"createdAt", iso(1735776000 + n)},
             {"workingTurnId", "w1"},
             {"returnedTotal", 0.0}});
        // The line's id is its sale's id with "-0" added, and it sells the product that got a full
        // row earlier in the same round.
        add(brixo::OperationType::create, "saleItem", id("ds", n) + "-0",
            {{"id", id("ds", n) + "-0"},
             {"saleId", id("ds", n)},
             {"productId", id("p", n)},
             {"quantity", 1},
             {"price", 9.9},
             {"total", 9.9},
             {"returnedQuantity", 0}});
        add(brixo::OperationType::create, "auditLog", id("dg", n),
            {{"id", id("dg", n)},
             {"action", "create"},
             {"entityType", "sale"},
             {"entityId", id("ds", n)},
             {"userId", "u1"},
             {"userName", "Ana"},
             {"userRole", "admin"},
             {"createdAt", iso(1735776000 + n)}});
    }
    return page;
}

void BM_DeltaPage(benchmark::State& state) {
    Replica replica;
    // The page is built once and applied again in each iteration. From the second pass on its
    // sales, lines and audit entries are already in the file, so the creates meet existing rows.
    const std::vector<brixo::Operation> page = deltaPage();
    for (auto _ : state) {
        replica.database.database().runSync([&](brixo::Connection& c) {
            // Puts the 500 entries under one transaction, as BEGIN and COMMIT do in the bare
            // version; the two times could not be compared otherwise.
            c.transaction([&] {
                for (const brixo::Operation& operation : page)
                    replica.operations.applyOperation(c, operation);
            });
        });
    }
    state.counters["entries"] = double(page.size());
}
BENCHMARK(BM_DeltaPage)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(20));

// The same writes bare: upserts by id and the guarded stock change.
void BM_BareSqliteDeltaPage(benchmark::State& state) {
    Replica replica;
    replica.database.close();
    BareDatabase db(replica.database.filePath());
    // A repeated id updates the row in place instead of replacing it, so rows that refer to the
    // product stay valid. Columns not in the list, such as description, keep their value.
    sqlite3_stmt* product = db.prepare(
        "INSERT INTO products (id, name, code, unitary_price_buy, unitary_price_sell, stock, stock_min, "
        "active, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
        "name = excluded.name, code = excluded.code, unitary_price_buy = excluded.unitary_price_buy, "
        "unitary_price_sell = excluded.unitary_price_sell, stock = excluded.stock, stock_min = "
        "excluded.stock_min, "
        "active = excluded.active, created_at = excluded.created_at, updated_at = excluded.updated_at");
    // The change is bound twice, once to add and once for the guard. With a stock of 3 and a
    // change of -1 the row goes to 2; with a stock of 0 the guard sees -1, no row matches and the
    // stock stays at 0. That case still counts as a successful step.
    sqlite3_stmt* delta =
        db.prepare("UPDATE products SET stock = stock + ?, updated_at = ? WHERE id = ? AND stock + ? >= 0");
    // On the first pass these are inserts; later passes take the update branch with the same
    // values.
    sqlite3_stmt* sale = db.prepare(
        "INSERT INTO sales (id, subtotal, total, payment_method, amount_paid, change, created_at, "
        "working_turn_id, "
        "returned_total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET subtotal = "
        "excluded.subtotal, total = excluded.total, payment_method = excluded.payment_method, amount_paid = "
        "excluded.amount_paid, change = excluded.change, created_at = excluded.created_at, working_turn_id = "
        "excluded.working_turn_id, returned_total = excluded.returned_total");
    sqlite3_stmt* line = db.prepare(
        "INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total, returned_quantity) VALUES "
        "(?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET sale_id = excluded.sale_id, product_id = "
        "excluded.product_id, quantity = excluded.quantity, price = excluded.price, total = excluded.total, "
        "returned_quantity = excluded.returned_quantity");
    sqlite3_stmt* audit = db.prepare(
        "INSERT INTO audit_logs (id, action, entity_type, entity_id, user_id, user_name, user_role, "
        "created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET action = excluded.action, "
        "entity_type = "
        "excluded.entity_type, entity_id = excluded.entity_id, user_id = excluded.user_id, user_name = "
        "excluded.user_name, user_role = excluded.user_role, created_at = excluded.created_at");
    const std::vector<brixo::Operation> page = deltaPage();
    for (auto _ : state) {
        // One explicit transaction per iteration, so each timed pass includes exactly one commit
        // or rollback.
        db.exec("BEGIN IMMEDIATE");
        bool ok = true;
        for (const brixo::Operation& operation : page) {
            // Each entry from deltaPage carries data, so the pointer can be read without a check.
            const Json& d = *operation.data();
            const QString& entity = operation.entityType();
            // This test must come before the plain "product" one. A stock change has the same
            // entity type but none of the other fields, and reading an absent key from a const
            // JSON object is undefined.
            if (entity == QLatin1String("product") && d.contains("stockDelta"))
                ok = ok && db.step(delta, {d["stockDelta"], QDateTime::currentSecsSinceEpoch(), d["id"],
                                           d["stockDelta"]});
            else if (entity == QLatin1String("product"))
                ok = ok && db.step(product, {d["id"], d["name"], d["code"], d["unitaryPriceBuy"],
                                             d["unitaryPriceSell"], d["stock"], d["stockMin"], d["active"],
                                             seconds(d["createdAt"]), seconds(d["updatedAt"])});
            else if (entity == QLatin1String("sale"))
                ok = ok && db.step(sale, {d["id"], d["subtotal"], d["total"], d["paymentMethod"],
                                          d["amountPaid"], d["change"], seconds(d["createdAt"]),
                                          d["workingTurnId"], d["returnedTotal"]});
            else if (entity == QLatin1String("saleItem"))
                ok = ok && db.step(line, {d["id"], d["saleId"], d["productId"], d["quantity"], d["price"],
                                          d["total"], d["returnedQuantity"]});
            else
                ok = ok && db.step(audit, {d["id"], d["action"], d["entityType"], d["entityId"], d["userId"],
                                           d["userName"], d["userRole"], seconds(d["createdAt"])});
        }
        db.exec(ok ? "COMMIT" : "ROLLBACK");
        if (!ok) {
            state.SkipWithError(db.error());
            break;
        }
    }
    state.counters["entries"] = double(page.size());
}
BENCHMARK(BM_BareSqliteDeltaPage)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(20));

// A kitchen's evening on a replica: 500 comandas, then 500 partial rows as the server journals a status
// step, a priority change or a cancellation (only the columns that changed, with the id).
constexpr int comandaCount = 500;

// Runs before the timed loop in both comanda benchmarks, so that they start from the same rows.
// Each row is applied in its own runSync call, and the time this takes is not measured.
void addComandas(Replica& replica) {
    const QDateTime now = QDateTime::currentDateTime();
    const auto create = [&](const char* entity, const std::string& key, Json data) {
        replica.database.database().runSync([&](brixo::Connection& c) {
            replica.operations.applyOperation(
                c, brixo::Operation(QStringLiteral("op"), brixo::OperationType::create,
                                    QString::fromUtf8(entity), QString::fromStdString(key), data, now));
        });
    };
    // The area comes first and each pre-sale before its comanda, because the comanda names both by
    // id. The turn w1 is not made here; it is expected from the snapshot.
    create("area", "a1",
           {{"id", "a1"}, {"name", "Cocina"}, {"active", true}, {"createdAt", iso(1735689600)}});
    for (int n = 0; n < comandaCount; ++n) {
        create("preSale", id("ps", n),
               {{"id", id("ps", n)}, {"status", "active"}, {"createdAt", iso(1735689600)}});
        // Starts at "pendiente" with priority 0, the state from which the steps move on. Turn
        // numbers run from 1 to 500.
        create("comanda", id("c", n),
               {{"id", id("c", n)},
                {"areaId", "a1"},
                {"preSaleId", id("ps", n)},
                {"workingTurnId", "w1"},
                {"status", "pendiente"},
                {"turnNumber", n + 1},
                {"priority", 0},
                {"createdAt", iso(1735689600 + n)}});
    }
}

// Builds one page for a round, with one entry per comanda. The round shifts the status each
// comanda gets, so pages of neighbouring rounds differ in each row.
std::vector<brixo::Operation> comandaSteps(int round) {
    static const char* const steps[] = {"enPreparacion", "listo", "entregado", "pendiente"};
    std::vector<brixo::Operation> page;
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 0; n < comandaCount; ++n) {
        Json data = {{"id", id("c", n)}};
        // Comandas 9, 19, 29 and so on get a priority, 50 of the 500; the other 450 get a status.
        // In round 0 comanda 5 takes steps[5 % 4], "listo", and in round 1 steps[6 % 4],
        // "entregado". Comanda 9 gets priority 1 in round 0 and 0 in round 1.
        if (n % 10 == 9)
            data["priority"] = round % 2 == 0 ? 1 : 0;
        else
            data["status"] = steps[(round + n) % 4];
        page.emplace_back(QStringLiteral("op"), brixo::OperationType::update, QStringLiteral("comanda"),
                          QString::fromStdString(id("c", n)), std::move(data), now);
    }
    return page;
}

void BM_ComandaPartialUpdates(benchmark::State& state) {
    Replica replica;
    addComandas(replica);
    // Two pages are used in turn, so from the second pass on each update changes the stored value.
    // One page repeated would write what is already there. Both are built before the loop and cost
    // no measured time.
    const std::vector<brixo::Operation> pages[] = {comandaSteps(0), comandaSteps(1)};
    int round = 0;
    for (auto _ : state) {
        // round++ % 2 picks page 0, 1, 0, 1 and so on, starting with page 0.
        const std::vector<brixo::Operation>& page = pages[round++ % 2];
        replica.database.database().runSync([&](brixo::Connection& c) {
            c.transaction([&] {
                for (const brixo::Operation& operation : page)
                    replica.operations.applyOperation(c, operation);
            });
        });
    }
    state.counters["entries"] = comandaCount;
}
// An even number of passes, so each of the two pages is applied 20 times.
BENCHMARK(BM_ComandaPartialUpdates)->Unit(benchmark::kMillisecond)->Iterations(40);

// The same steps bare: one UPDATE of the sent column and the time of the change, by id.
void BM_BareSqliteComandaUpdates(benchmark::State& state) {
    Replica replica;
    addComandas(replica);
    // The comandas have to be added before this close, since they go in through the application's
    // own database.
    replica.database.close();
    BareDatabase db(replica.database.filePath());
    // SQL parameters can stand for values but not for column names, so each of the two columns
    // needs its own statement.
    sqlite3_stmt* status = db.prepare("UPDATE comandas SET status = ?, updated_at = ? WHERE id = ?");
    sqlite3_stmt* priority = db.prepare("UPDATE comandas SET priority = ?, updated_at = ? WHERE id = ?");
    const std::vector<brixo::Operation> pages[] = {comandaSteps(0), comandaSteps(1)};
    int round = 0;
    for (auto _ : state) {
        const std::vector<brixo::Operation>& page = pages[round++ % 2];
        db.exec("BEGIN IMMEDIATE");
        bool ok = true;
        for (const brixo::Operation& operation : page) {
            const Json& d = *operation.data();
            const qint64 at = QDateTime::currentSecsSinceEpoch();
            // comandaSteps puts either a status or a priority in an entry, never both, so one test
            // is enough to choose. The time of the change is read for each entry, not once per
            // page.
            ok = ok && (d.contains("status") ? db.step(status, {d["status"], at, d["id"]})
                                             : db.step(priority, {d["priority"], at, d["id"]}));
        }
        // A failed step has already stopped the later writes of the page through ok, and the
        // rollback takes back the earlier ones.
        db.exec(ok ? "COMMIT" : "ROLLBACK");
        if (!ok) {
            state.SkipWithError(db.error());
            break;
        }
    }
    state.counters["entries"] = comandaCount;
}
BENCHMARK(BM_BareSqliteComandaUpdates)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
