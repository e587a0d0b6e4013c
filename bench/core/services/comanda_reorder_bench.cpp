// A drop on the board of an area with 50,000 past comandas: the area's whole history is renumbered, and
// on a server PC every written pair is reported in its own capture (audit row and sync-log row). Measured
// through the repository alone and through the comanda service on a server PC; the counters give the rows
// written, the sync-log rows and the audit rows of one drop.
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/app_database/app_database.h"
#include "data/daos/dao_support.h"
#include "data/repositories/local_comandas_repository.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
    ComandaService service{[this] { return repository; }, auth, mode, interceptor, audit};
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
                              {id, QString::fromLatin1(active ? "pendiente" : "entregado"), qint64(i), qint64(i),
                               qint64(1767225600 + i)});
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

BENCHMARK(BM_DropInAreaWithHistory_Repository)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DropInAreaWithHistory_ServiceOnServer)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
