// Dragging the first of 30 payment methods to the end on a server PC: the reorder pass (30 updates, each
// with its sync-log append) against 30 bare sqlite3 transactions of the same update and append on the
// same file.
#include "data/app_database/app_database.h"
#include "data/daos/bare_sqlite.h"
#include "data/providers/repository_providers.h"
#include "features/payment_methods/payment_method_commands.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace brixo;

constexpr int methodCount = 30;
// The busy timeout and foreign key enforcement belong to a connection rather than to the file, so
// the bare connection has to set them itself.
constexpr const char* bareSqlitePragmas =
    "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON";

// One database file for both runs: the three seeded methods and 27 more, sort orders 0 to 29.
struct MethodsFile {
    // Deleting this object removes the directory with the database in it, so it has to outlive
    // each connection opened on the file.
    QTemporaryDir directory;

    MethodsFile() {
        AppDatabase database(directory.path());
        database.database().runSync([](Connection& c) {
            // Starts at 3 to follow the methods already in the new database: method-3 gets sort
            // order 3, and method-29 the last one, 29.
            for (int i = 3; i < methodCount; ++i)
                c.execute(
                    QStringLiteral(
                        "INSERT INTO payment_methods (id, label, icon_code, color_value, sort_order, "
                        "created_at) VALUES (?, ?, 61578, 4279858898, ?, 1700000000)"),
                    {QStringLiteral("method-%1").arg(i), QStringLiteral("Método %1").arg(i), qint64(i)});
        });
        database.close();
    }
};

// Created on first use, so either benchmark can run alone. When both run, the second starts from
// the order and the sync-log rows that the first one left.
MethodsFile& methodsFile() {
    static MethodsFile file;
    return file;
}

// Gives the audit service a context in which no user is acting.
class NobodyActing : public ActingUserContext {
public:
    [[nodiscard]] std::optional<ActingUser> actingUser() const override { return std::nullopt; }
};

// Turns an exception from the pass into -1, which can never equal the method count. The caller
// then reports a failed pass with the same check that catches an incomplete one, and nothing is
// thrown out of the benchmark.
QCoro::Task<int> passOrNone(QCoro::Task<int> pass) {
    try {
        co_return co_await std::move(pass);
    } catch (const std::exception&) {
        co_return -1;
    }
}

// Each object here takes references to ones declared above it, so the declaration order matters;
// destruction runs in reverse. The mode is set to server before the interceptor and the providers
// receive it.
void BM_Reorder_Pass(benchmark::State& state) {
    AppDatabase database(methodsFile().directory.path());
    NobodyActing nobody;
    AuditService audit(database, nobody);
    OperationModeHolder mode;
    mode.setMode(SyncOperationMode::server);
    SyncInterceptor interceptor(database, audit, mode);
    RepositoryProviders providers(database, interceptor, mode);
    PaymentMethodCommands commands(providers);
    std::vector<QString> order = database.database().runSync([&database](Connection& c) {
        std::vector<QString> ids;
        for (const PaymentMethod& method : database.paymentMethodsDao().getAllPaymentMethods(c))
            ids.push_back(method.id);
        return ids;
    });
    for (auto _ : state) {
        // Moves the first id to the end: a, b, c becomes b, c, a. Each method's position changes
        // in each pass, so all 30 rows need a new sort order; after 30 passes the order is back
        // where it began.
        std::rotate(order.begin(), order.begin() + 1, order.end());
        if (QCoro::waitFor(passOrNone(commands.reorderPaymentMethods(order))) != methodCount) {
            state.SkipWithError("the pass did not write every method");
            break;
        }
    }
    // Also reached after a failed pass, since SkipWithError does not leave the function and the
    // break ends only the loop.
    database.close();
}

struct BareMethod {
    std::string id;
    std::string label;
    qint64 sortOrder = 0;
};

void BM_Reorder_BareSqlite(benchmark::State& state) {
    brixo::bench::BareSqlite bare(methodsFile().directory.filePath(AppDatabase::fileName), bareSqlitePragmas);
    // IMMEDIATE takes the write lock at the start of the transaction instead of at its first
    // write.
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    sqlite3_stmt* update = bare.prepare(
        "UPDATE payment_methods SET label = ?, icon_code = 61578, color_value = 4279858898, "
        "requires_evidence = 0, "
        "is_built_in = 0, active = 1, sort_order = ?, created_at = 1700000000, updated_at = ? WHERE id = ?");
    sqlite3_stmt* append =
        bare.prepare("INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, "
                     "payload, created_at) VALUES ('update', 'update', 'paymentMethod', ?, ?, ?)");
    sqlite3_stmt* read = bare.prepare("SELECT id, label FROM payment_methods ORDER BY sort_order");
    std::vector<BareMethod> methods;
    // The column texts are copied into strings because SQLite's pointers are valid only until the
    // statement is stepped or reset again.
    while (sqlite3_step(read) == SQLITE_ROW)
        methods.push_back({reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(read, 1))});
    sqlite3_reset(read);
    for (auto _ : state) {
        std::rotate(methods.begin(), methods.begin() + 1, methods.end());
        // Each method gets a transaction of its own, so one iteration makes 30 commits. The index
        // after the rotation is the new sort order.
        for (qint64 position = 0; position < qint64(methods.size()); ++position) {
            const BareMethod& method = methods[size_t(position)];
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            // Rebuilt for each method, as id, label and position differ, so the time includes
            // composing the JSON text.
            const std::string payload =
                R"({"id":")" + method.id + R"(","label":")" + method.label +
                R"(","iconCode":61578,"colorValue":4279858898,"requiresEvidence":false,)"
                R"("isBuiltIn":false,"active":true,"sortOrder":)" +
                std::to_string(position) + "}";
            sqlite3_step(begin);
            // A statement must be reset after its step before it can be bound or run again; the
            // same holds for the three below.
            sqlite3_reset(begin);
            sqlite3_bind_text(update, 1, method.label.data(), int(method.label.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 2, position);
            sqlite3_bind_int64(update, 3, now);
            sqlite3_bind_text(update, 4, method.id.data(), int(method.id.size()), SQLITE_TRANSIENT);
            sqlite3_step(update);
            sqlite3_reset(update);
            // The append sits between the same BEGIN and COMMIT as the update, so both rows become
            // durable together.
            sqlite3_bind_text(append, 1, method.id.data(), int(method.id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(append, 2, payload.data(), int(payload.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(append, 3, now);
            sqlite3_step(append);
            sqlite3_reset(append);
            sqlite3_step(commit);
            sqlite3_reset(commit);
        }
    }
}

BENCHMARK(BM_Reorder_Pass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::minTime(2.0));
BENCHMARK(BM_Reorder_BareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::minTime(2.0));

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before the benchmarks run, because QCoro::waitFor waits in
    // a Qt event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
