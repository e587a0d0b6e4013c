// One audit row written through the service against the same row written by the bare data-access call on
// the database worker, in the same run; and the summary of a mixed page of 100 rows, per row.
#include "core/l10n/l10n.h"
#include "data/app_database/app_database.h"
#include "features/audit_log/audit_log_summary.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace brixo;

// Built on the first call and kept until the process ends. QCoreApplication holds on to argc and
// argv by reference, so they are static too and declared before it.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "audit_log_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Shared by the service benchmark and the bare one, so that both write the same text.
const QString kDetails = QStringLiteral("Total: 12.50 - Método: Efectivo");

// A database file with one signed-in cashier.
struct AuditFixture {
    // The comma expression makes the application exist before the database is opened. The
    // directory is ready by then because it is declared ahead of the database.
    AuditFixture()
        : database((application(), std::make_unique<AppDatabase>(dir.path()))) {
        // The id and name must match the user signed in below and those written by hand in the
        // bare benchmark's entry.
        database->database().runSync([](Connection& connection) {
            connection.execute(
                QStringLiteral("INSERT INTO users (id, name, password) VALUES ('u1', 'Ana', 'x')"));
        });
        users.signIn({QStringLiteral("u1"), QStringLiteral("Ana"), UserRole::cashier});
    }

    // Members are destroyed in reverse order: the service goes before the user holder and database
    // it was given, and the database before its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    SignedInUserHolder users;
    AuditService audit{*database, users};
};

void BM_AuditServiceLog(benchmark::State& state) {
    AuditFixture fixture;
    for (auto _ : state) {
        // waitFor turns the event loop until the task ends, so an iteration covers the whole write
        // and not just its start.
        if (!QCoro::waitFor(
                fixture.audit.log(AuditAction::sale, QStringLiteral("sale"), QStringLiteral("s1"), kDetails)))
            state.SkipWithError("nothing written");
    }
}
BENCHMARK(BM_AuditServiceLog)->Unit(benchmark::kMicrosecond);

// The entry is taken by value so that the coroutine keeps its own copy. The database is only
// referenced and must outlive the task, which waitFor in the caller ensures.
QCoro::Task<QString> bareLog(AppDatabase& database, AuditEntry entry) {
    auto write = [&database, entry](Connection& connection) {
        return database.auditLogsDao().log(connection, entry);
    };
    co_return co_await database.database().run(std::move(write));
}

void BM_BareAuditLogsDaoLog(benchmark::State& state) {
    AuditFixture fixture;
    // The service call is given only the first four values; the user's id, name and role are
    // filled in here by hand.
    const AuditEntry entry{AuditAction::sale,    QStringLiteral("sale"), QStringLiteral("s1"), kDetails,
                           QStringLiteral("u1"), QStringLiteral("Ana"),  UserRole::cashier};
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(bareLog(*fixture.database, entry)));
}
BENCHMARK(BM_BareAuditLogsDaoLog)->Unit(benchmark::kMicrosecond);

// Rows of every rule: sales, turns, settings, comandas, catalogue families and the fallback.
std::vector<AuditLog> mixedRows() {
    struct Kind {
        AuditAction action;
        const char* entityType;
        const char* entityId;
        const char* details;
    };
    const Kind kinds[] = {
        {AuditAction::sale, "sale", "s1", "Total: 12.50 - Método: Efectivo"},
        {AuditAction::return_, "saleReturn", "r1", "Venta: s1 - Total: 5.00"},
        {AuditAction::openWorkingTurn, "workingTurn", "t1", "Efectivo inicial: 100.00"},
        {AuditAction::settingsChange, "appSetting", "themeMode", "dark"},
        {AuditAction::settingsChange, "appSetting", "locale", "ja"},
        {AuditAction::comandaUpdate, "comanda", "c1", "Nuevo estado: listo"},
        {AuditAction::update, "product", "p1", "Latte"},
        {AuditAction::delete_, "paymentMethod", "m1", "Vales"},
        {AuditAction::cartAction, "cartItem", "i1", "Cantidad: 2"},
        {AuditAction::login, "auth", "u1", nullptr},
    };
    std::vector<AuditLog> rows;
    for (int i = 0; i < 100; ++i) {
        // The ten kinds repeat in turn, ten rows of each: row 13 takes kind 3, the themeMode
        // setting.
        const Kind& kind = kinds[i % std::size(kinds)];
        AuditLog row;
        row.action = kind.action;
        row.entityType = QString::fromUtf8(kind.entityType);
        row.entityId = QString::fromUtf8(kind.entityId);
        // Only the login kind has null details; its rows keep the field's default.
        if (kind.details)
            row.details = QString::fromUtf8(kind.details);
        rows.push_back(row);
    }
    return rows;
}

void BM_AuditLogSummaryPerRow(benchmark::State& state) {
    // Set before the loop, so that every row is summarised in the same language.
    setCurrentLanguage(AppLanguage::es);
    const std::vector<AuditLog> rows = mixedRows();
    for (auto _ : state)
        for (const AuditLog& row : rows)
            benchmark::DoNotOptimize(auditLogSummary(row));
    // The time reported is for the whole page, the item rate for single rows: a page in 50 µs
    // shows as 2 million items a second.
    state.SetItemsProcessed(state.iterations() * qint64(rows.size()));
}
BENCHMARK(BM_AuditLogSummaryPerRow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
