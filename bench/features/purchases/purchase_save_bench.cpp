// A server PC saving a purchase of 200 lines (100 ingredients, 100 products) through the form's save, with
// its capture (audit row and 601 sync-log rows), against the same rows written by bare sqlite3 in one
// transaction in the same run: the purchase, its lines, the stock and buying-price updates, and copies of
// the sync-log and audit rows the save wrote, each row under a random key as the saved rows are (and, to
// compare with, under keys in one sequence).
#include "data/daos/bare_sqlite.h"
#include "data/database/connection.h"
#include "data/repositories/purchase_repository.h"
#include "features/purchases/purchase_save.h"
#include "support/bench_main.h"
#include "support/server_bench_scope.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

constexpr int lineCount = 200;
const UserViewModel manager{
    .id = QStringLiteral("u"), .name = QStringLiteral("Ana"), .role = UserRole::manager};

struct PurchaseScope : bench::ServerBenchScope {
    PurchaseScope() {
        insertIngredients(lineCount / 2, 1.0, 0.0, QStringLiteral("kg"));
        database.database().runSync([](Connection& c) {
            c.transaction([&] {
                c.execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES ('u', 'Ana', 'x')"));
                c.execute(QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, "
                                         "initial_cash) VALUES ('turn', 'u', strftime('%s'), 100)"));
                for (int p = 0; p < lineCount / 2; ++p)
                    c.execute(
                        QStringLiteral("INSERT INTO products (id, name, code, stock) VALUES (?, ?, ?, 0)"),
                        {QStringLiteral("p%1").arg(p), QStringLiteral("Producto %1").arg(p),
                         QStringLiteral("P%1").arg(p)});
            });
        });
        signIn(manager);
    }

    static std::vector<PurchaseLineDraft> lines() {
        std::vector<PurchaseLineDraft> drafts;
        for (int l = 0; l < lineCount; ++l) {
            const bool product = l % 2 == 1;
            const QString id = (product ? QStringLiteral("p%1") : QStringLiteral("i%1")).arg(l / 2);
            drafts.push_back({.ingredientId = product ? std::nullopt : std::optional(id),
                              .productId = product ? std::optional(id) : std::nullopt,
                              .name = id,
                              .quantity = product ? 3.0 : 2.5,
                              .unitPrice = 1.5 + l % 7});
        }
        return drafts;
    }

    void save() {
        QCoro::waitFor(
            savePurchase(*repositories.purchaseRepository(), {.lines = lines(),
                                                              .notes = QStringLiteral("Pedido semanal"),
                                                              .user = manager,
                                                              .workingTurnId = QStringLiteral("turn")}));
    }

    qint64 count(const char* table) {
        return database.database().runSync([table](Connection& c) {
            return std::get<qint64>(
                c.select(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).front().value(0));
        });
    }
};

PurchaseScope& scope() {
    static PurchaseScope* built = new PurchaseScope;
    return *built;
}

void BM_SavePurchaseOf200Lines(benchmark::State& state) {
    PurchaseScope& s = scope();
    const qint64 logsBefore = s.count("sync_logs");
    for (auto _ : state)
        s.save();
    state.counters["syncLogRowsPerSave"] =
        double(s.count("sync_logs") - logsBefore) / double(state.iterations());
}

void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, qint64>)
                sqlite3_bind_int64(statement, index, v);
            else if constexpr (std::is_same_v<T, double>)
                sqlite3_bind_double(statement, index, v);
            else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray utf8 = v.toUtf8();
                sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, QByteArray>)
                sqlite3_bind_blob(statement, index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, index);
        },
        value);
}

void step(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement)));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// The bare rows' keys: random, as the application gives them, so that the rows land where the saved ones
// land in the primary-key indexes; or one sequence per save, the earlier form of this baseline, kept to
// compare with (every line goes to the last page of the index, and far fewer pages are written).
enum class Keys { random, sequential };

QString randomKey() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The rows one save wrote, read back to be written again: the purchase, its lines, its sync-log rows
// (without their sequence numbers) and its audit row.
struct SavedRows {
    std::vector<std::vector<SqlValue>> purchase, lines, logs, audit;
};

SavedRows lastSave(bench::BareSqlite& db) {
    SavedRows rows;
    rows.purchase = bench::readAll(db.prepare("SELECT id, total, notes, user_id, working_turn_id, created_at "
                                              "FROM purchases ORDER BY rowid DESC LIMIT 1"));
    const QString id = std::get<QString>(rows.purchase.front().at(0));
    sqlite3_stmt* lines = db.prepare("SELECT ingredient_id, product_id, quantity, unitary_price_buy, total "
                                     "FROM purchase_items WHERE purchase_id = ?");
    bind(lines, 1, id);
    rows.lines = bench::readAll(lines);
    sqlite3_stmt* logs = db.prepare("SELECT command_type, op_type, entity_type, entity_id, payload, user_id, "
                                    "created_at FROM sync_logs ORDER BY id DESC LIMIT ?");
    bind(logs, 1, qint64(2 + 3 * lineCount));
    rows.logs = bench::readAll(logs);
    rows.audit =
        bench::readAll(db.prepare("SELECT action, entity_type, entity_id, details, user_id, user_name, "
                                  "user_role, created_at FROM audit_logs ORDER BY rowid DESC LIMIT 1"));
    return rows;
}

void BM_BareSqliteWritingTheSameRows(benchmark::State& state, Keys keys) {
    PurchaseScope& s = scope();
    s.save();
    bench::BareSqlite db(s.database.filePath(), "PRAGMA busy_timeout = 5000");
    const SavedRows saved = lastSave(db);
    sqlite3_stmt* begin = db.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = db.prepare("COMMIT");
    sqlite3_stmt* purchase = db.prepare("INSERT INTO purchases (id, total, notes, user_id, working_turn_id, "
                                        "created_at) VALUES (?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* line = db.prepare("INSERT INTO purchase_items (id, purchase_id, ingredient_id, product_id, "
                                    "quantity, unitary_price_buy, total) VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* ingredient = db.prepare("UPDATE ingredients SET stock = stock + ?, unitary_price_buy = ?, "
                                          "updated_at = strftime('%s') WHERE id = ?");
    sqlite3_stmt* product = db.prepare("UPDATE products SET stock = stock + ?, unitary_price_buy = ?, "
                                       "updated_at = strftime('%s') WHERE id = ?");
    sqlite3_stmt* log = db.prepare("INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, "
                                   "payload, user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* audit =
        db.prepare("INSERT INTO audit_logs (id, action, entity_type, entity_id, details, "
                   "user_id, user_name, user_role, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Google Benchmark runs this function more than once on the same file.
    static int n = 0;
    const bool random = keys == Keys::random;
    for (auto _ : state) {
        const QString id = random ? randomKey() : QStringLiteral("bare-%1").arg(++n);
        step(begin);
        bind(purchase, 1, id);
        for (int c = 1; c < 6; ++c)
            bind(purchase, c + 1, saved.purchase.front().at(size_t(c)));
        step(purchase);
        int l = 0;
        for (const auto& row : saved.lines) {
            bind(line, 1, random ? randomKey() : id + QStringLiteral("-%1").arg(l++));
            bind(line, 2, id);
            for (int c = 0; c < 5; ++c)
                bind(line, c + 3, row.at(size_t(c)));
            step(line);
            sqlite3_stmt* stock = isNull(row.at(0)) ? product : ingredient;
            bind(stock, 1, row.at(2));
            bind(stock, 2, row.at(3));
            bind(stock, 3, isNull(row.at(0)) ? row.at(1) : row.at(0));
            step(stock);
        }
        for (const auto& row : saved.logs) {
            for (int c = 0; c < 7; ++c)
                bind(log, c + 1, row.at(size_t(c)));
            step(log);
        }
        bind(audit, 1, random ? randomKey() : id);
        for (int c = 0; c < 8; ++c)
            bind(audit, c + 2, saved.audit.front().at(size_t(c)));
        step(audit);
        step(commit);
    }
    state.counters["syncLogRowsPerSave"] = double(saved.logs.size());
    state.counters["lines"] = double(saved.lines.size());
}

// The save runs on the database worker: the time is the wall time.
BENCHMARK(BM_SavePurchaseOf200Lines)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0))
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BareSqliteWritingTheSameRows, underRandomKeys, Keys::random)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0))
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BareSqliteWritingTheSameRows, underSequentialKeys, Keys::sequential)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
