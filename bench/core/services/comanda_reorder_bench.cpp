// A drop on the board of an area with 50,000 past comandas and the 20 the board shows: only the shown ones
// are renumbered, and on a server PC the written pairs are reported in one capture (audit and sync-log
// rows). Measured through the repository alone and through the comanda service on a server PC, against the
// same 20 updates and sync-log appends through bare sqlite3 in one transaction on the same file; the
// counters give the rows written, the sync-log rows and the audit rows of one drop.
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/app_database/app_database.h"
#include "data/daos/bare_sqlite.h"
#include "data/daos/dao_support.h"
#include "data/repositories/local_comandas_repository.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"
#include "support/bench_main.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <optional>
#include <string>

namespace {

using namespace brixo;

constexpr int pastComandas = 50'000;
constexpr int activeComandas = 20;

// One area whose history is delivered and whose newest comandas, on the board, come last in priority.
struct ReorderScope {
    QTemporaryDir directory;
    AppDatabase database{directory.path()};
    SyncModeNotifier syncMode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{syncMode, settings};
    SignedInUserHolder acting;
    OperationModeHolder mode;
    AuditService audit{database, acting};
    SyncInterceptor interceptor{database, audit, mode};
    std::shared_ptr<ComandasRepository> repository =
        std::make_shared<LocalComandasRepository>(database, interceptor);
    ComandaService service{[this] { return repository; }, auth, mode, interceptor};
    QStringList board;

    ReorderScope() {
        mode.setMode(SyncOperationMode::server);
        auth.signIn(UserViewModel{.id = "u", .name = "Ana", .role = UserRole::admin});
        acting.signIn({"u", "Ana", UserRole::admin});
        database.database().runSync([this](Connection& c) {
            c.transaction([&] {
                c.execute("INSERT INTO users (id, name, password) VALUES ('u', 'Ana', 'x')");
                c.execute(
                    "INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) VALUES "
                    "('t', 'u', 1767225600, 0)");
                c.execute("INSERT INTO areas (id, name) VALUES ('kitchen', 'Cocina')");
                c.execute("INSERT INTO cart_instances (id, user_id, name) VALUES ('cart', 'u', 'Mesa')");
                c.execute(
                    "INSERT INTO pre_sales (id, cart_instance_id, status) VALUES ('ps', 'cart', 'active')");
                for (int i = 0; i < pastComandas + activeComandas; ++i) {
                    const QString id = QStringLiteral("comanda-%1").arg(i);
                    const bool active = i >= pastComandas;
                    c.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, "
                              "turn_number, "
                              "priority, created_at) VALUES (?, 'kitchen', 'ps', 't', ?, ?, ?, ?)",
                              {id, QString::fromLatin1(active ? "pendiente" : "entregado"), qint64(i),
                               qint64(i), qint64(1767225600 + i)});
                    if (active)
                        board.push_front(id);
                }
            });
        });
    }

    // Back to the history first and the board last, with empty journals, between two measured drops.
    void reset() {
        database.database().runSync([](Connection& c) {
            c.transaction([&] {
                c.execute("UPDATE comandas SET priority = CAST(substr(id, 9) AS INTEGER)");
                c.execute("DELETE FROM sync_logs");
                c.execute("DELETE FROM audit_logs");
            });
        });
    }

    qint64 count(const char* table) {
        return database.database().runSync([table](Connection& c) {
            return dao::integerValue(
                c.select(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).front().value(0));
        });
    }
};

ReorderScope& scope() {
    static ReorderScope instance;
    return instance;
}

template <class T> QCoro::Task<std::optional<T>> optionalOf(QCoro::Task<T> task) {
    co_return co_await std::move(task);
}

template <class Drop> void measureDrop(benchmark::State& state, Drop drop) {
    ReorderScope& s = scope();
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
        written = drop(s);
    }
    state.counters["rowsWritten"] = double(written);
    state.counters["syncLogRows"] = double(s.count("sync_logs"));
    state.counters["auditRows"] = double(s.count("audit_logs"));
}

void BM_DropInAreaWithHistory_Repository(benchmark::State& state) {
    measureDrop(state, [](ReorderScope& s) {
        return QCoro::waitFor(optionalOf(s.repository->reorderComandasInArea("kitchen", s.board)))->size();
    });
}

void BM_DropInAreaWithHistory_ServiceOnServer(benchmark::State& state) {
    measureDrop(state, [](ReorderScope& s) {
        return QCoro::waitFor(optionalOf(s.service.reorderComandasInArea("kitchen", s.board)))->size();
    });
}

// Bare sqlite3 on the same file, its statements prepared once.
struct BareDrop {
    explicit BareDrop(const QString& filePath)
        : bare(filePath, "PRAGMA busy_timeout = 5000; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON") {}

    void update(qint64 position, qint64 now, const std::string& id) {
        bench::run(priority, position, now, id);
    }
    void append(const std::string& type, const std::string& entityType, const std::string& id,
                const std::string& payload, qint64 now) {
        bench::run(journal, type, type, entityType, id, payload, now);
    }
    // An audit row and, when it is propagated, its "auditLog" create.
    void audit(const std::string& entityType, const std::optional<std::string>& entityId,
               const std::string& details, qint64 now, bool propagated) {
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        bench::run(auditRow, id, entityType, entityId.value_or(std::string()), details, now);
        if (propagated)
            append("create", "auditLog", id,
                   R"({"id":")" + id + R"(","action":"comandaUpdate","entityType":")" + entityType +
                       R"(","entityId":)" + (entityId ? '"' + *entityId + '"' : std::string("null")) +
                       R"(,"details":")" + details +
                       R"(","userId":"u","userName":"Ana","userRole":"admin","createdAt":)" +
                       std::to_string(now) + "}",
                   now);
    }

    bench::BareSqlite bare;
    sqlite3_stmt* begin = bare.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = bare.prepare("COMMIT");
    sqlite3_stmt* priority = bare.prepare("UPDATE comandas SET priority = ?, updated_at = ? WHERE id = ?");
    sqlite3_stmt* journal = bare.prepare(
        "INSERT INTO sync_logs (command_type, op_type, entity_type, entity_id, payload, created_at) VALUES "
        "(?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* auditRow = bare.prepare(
        "INSERT INTO audit_logs (id, action, entity_type, entity_id, details, user_id, user_name, user_role, "
        "created_at) VALUES (?, 'comandaUpdate', ?, NULLIF(?, ''), ?, 'u', 'Ana', 'admin', ?)");
};

BareDrop& bareDrop(ReorderScope& s) {
    static BareDrop drop(s.database.filePath());
    return drop;
}

std::string priorityPayload(const std::string& id, qint64 position) {
    return R"({"id":")" + id + R"(","priority":)" + std::to_string(position) + "}";
}

// The 20 priorities and their sync-log entries, in one transaction. With the service's own rows also, per
// pair, the priority's audit row with its "auditLog" create, and then the drop's own audit row, kept on this
// PC.
std::size_t writeBareDrop(ReorderScope& s, bool withAuditRows) {
    BareDrop& bare = bareDrop(s);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    bench::run(bare.begin);
    for (qint64 position = 0; position < qint64(s.board.size()); ++position) {
        const std::string id = s.board[position].toStdString();
        bare.update(position, now, id);
        if (withAuditRows)
            bare.audit("comanda", id, "Prioridad: " + std::to_string(position), now, true);
        bare.append("update", "comanda", id, priorityPayload(id, position), now);
    }
    if (withAuditRows)
        bare.audit("comanda_priority", std::nullopt,
                   "Área: kitchen - Comandas reordenadas: " + std::to_string(s.board.size()), now, false);
    bench::run(bare.commit);
    return std::size_t(s.board.size());
}

void BM_DropInAreaWithHistory_BareSqlite(benchmark::State& state) {
    measureDrop(state, [](ReorderScope& s) { return writeBareDrop(s, false); });
}

void BM_DropInAreaWithHistory_BareSqliteSameRows(benchmark::State& state) {
    measureDrop(state, [](ReorderScope& s) { return writeBareDrop(s, true); });
}

BENCHMARK(BM_DropInAreaWithHistory_Repository)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));
BENCHMARK(BM_DropInAreaWithHistory_ServiceOnServer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));
BENCHMARK(BM_DropInAreaWithHistory_BareSqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));
BENCHMARK(BM_DropInAreaWithHistory_BareSqliteSameRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
