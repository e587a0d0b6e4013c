// A client PC's sync controller against the real sync server on loopback. The catch-up after a reconnection
// over 10,000 missed journal entries (20 pages), from the server listening again to the controller's
// connected, against the same entries applied through the replica writer in one transaction. Then the
// sign-in and the applied snapshot of a 50,000-row shop: time, characters sent and the peak memory added.
#include "core/security/password_hasher.h"
#include "core/services/timer_durations.h"
#include "core/session/session_stand_ins.h"
#include "core/update/connectivity_monitor.h"
#include "data/app_database/app_database.h"
#include "network/client/sync_client_notifier.h"
#include "network/commands/operation.h"
#include "network/replica/client_database_operations.h"
#include "network/server/web_socket_server.h"
#include "support/event_loop_wait.h"
#include "support/peak_memory.h"
#include "support/replica_snapshot.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace brixo;

// 200 on a smoke run.
const int missedEntries = bench::fixtureSize(10'000, 200);

// Passes on no network changes, so a reconnection here has to come from the notifier's own
// handling of the lost connection.
class QuietConnectivity final : public ConnectivityMonitor {
public:
    void subscribe() override {}
    void unsubscribe() override {}
};

// Offers no servers, so the address comes from the benchmark's own call to connect().
class NoDiscovery final : public ServerDiscovery {
public:
    [[nodiscard]] std::vector<DiscoveredServer> servers() const override { return {}; }
    void startDiscovery() override {}
    void stopDiscovery() override {}
};

// Binds to a port chosen by the system and returns its number; the probe is destroyed on return,
// which releases the port. A number known in advance is needed because the catch-up benchmark
// starts a second server where the first one was.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Stores the hash of the same password that signIn() sends, under the same user name. The two have
// to change together.
void addSignInUser(AppDatabase& database) {
    database.database().runSync([](Connection& connection) {
        connection.execute(
            QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('u1', 'Ana', ?, 'admin')"),
            {PasswordHasher::hash(QStringLiteral("clave1"))});
    });
}

// Builds the product as entry n leaves it. With 10,000 entries over 2,000 ids each product changes
// five times: entries 1, 2001, 4001, 6001 and 8001 share one id. updatedAt grows with n, so a
// later entry for a product is also the newer one.
Json productChange(int n) {
    return {{"id", bench::id("p", n % 2000)},
            {"name", "Producto " + std::to_string(n)},
            {"code", bench::id("P", n % 2000)},
            {"unitaryPriceSell", 9.9},
            {"stock", 100},
            {"createdAt", bench::iso(1735689600)},
            {"updatedAt", bench::iso(1735689600 + n)}};
}

// The missed entries, journaled on the server as its writes journal them.
void journalMissedChanges(AppDatabase& database) {
    database.database().runSync([](Connection& connection) {
        connection.transaction([&] {
            // The ids are written out from 1 upwards without gaps, so the last one equals
            // missedEntries. The catch-up benchmark relies on this when it compares that number
            // with lastAppliedSeq().
            for (int n = 1; n <= missedEntries; ++n)
                connection.execute(
                    QStringLiteral(
                        "INSERT INTO sync_logs (id, command_type, op_type, entity_type, entity_id, payload, "
                        "created_at) VALUES (?, 'update', 'update', 'product', ?, ?, 1735689600)"),
                    {qint64(n), QString::fromStdString(bench::id("p", n % 2000)),
                     QString::fromStdString(productChange(n).dump())});
        });
    });
}

// Awaits the login and drops what it returns. A refused login therefore does not show here, but in
// the steps that follow.
QCoro::Task<> signIn(SyncClientNotifier& notifier) {
    co_await notifier.remoteLogin(QStringLiteral("Ana"), QStringLiteral("clave1"));
}

// The client side of a benchmark and the two databases, with timer durations that hold for the
// whole process while a Scope exists.
struct Scope {
    Scope() {
        TimerDurations durations;
        // Waits of 1 to 5 ms between reconnection attempts keep the measured catch-up from being
        // mostly idle time.
        durations.syncClientReconnectFirst = std::chrono::milliseconds(1);
        durations.syncClientReconnectMax = std::chrono::milliseconds(5);
        // An hour between pings keeps ping traffic out of the runs.
        durations.syncClientPing = std::chrono::hours(1);
        // Five minutes for the snapshot, and the same for the catch-up, leave room for slow
        // machines, where a shorter limit could end the transfer being measured.
        durations.syncClientSnapshotWait = std::chrono::minutes(5);
        durations.syncClientCatchUpWait = std::chrono::minutes(5);
        durations.syncClientSignIn = std::chrono::seconds(30);
        setTimerDurations(durations);
    }
    // Puts the default durations back, so the next benchmark does not inherit these.
    ~Scope() { setTimerDurations({}); }

    QTemporaryDir serverFolder;
    QTemporaryDir clientFolder;
    AppDatabase serverDatabase{serverFolder.path()};
    AppDatabase clientDatabase{clientFolder.path()};
    MemorySyncSettings settings;
    NoDiscovery discovery;
    QuietConnectivity connectivity;
    // Declared last because it is built from the members above; it is also destroyed before them.
    SyncClientNotifier notifier{clientDatabase, settings, discovery, connectivity};
};

void BM_CatchUp_10000MissedEntries(benchmark::State& state) {
    Scope scope;
    addSignInUser(scope.serverDatabase);
    journalMissedChanges(scope.serverDatabase);
    WebSocketServerOptions options;
    // Port 0 would give the restarted server a different port, and the client, which retries the
    // address it was given, would not find it.
    options.port = freePort();
    options.address = QHostAddress::LocalHost;
    auto server = std::make_unique<WebSocketServer>(scope.serverDatabase, options);
    server->start();
    const DiscoveredServer address{QStringLiteral("Caja"), QStringLiteral("127.0.0.1"), options.port, {}};
    int resyncs = 0;
    // Counts the signals instead of setting a flag, so those raised before the restart can be told
    // apart from the one that ends the catch-up.
    QObject::connect(&scope.notifier, &SyncClientNotifier::resynchronized, [&resyncs] { ++resyncs; });
    for (auto _ : state) {
        state.PauseTiming();
        // A new connection starts from cursor 0, so the catch-up below asks for every entry.
        QCoro::waitFor(scope.notifier.disconnect());
        QCoro::waitFor(scope.notifier.connect(address));
        QCoro::waitFor(signIn(scope.notifier));
        // The old server is stopped and destroyed here, outside the timing, which frees the port
        // for its successor.
        server->stop();
        server.reset();
        // The client must have noticed the loss before the clock starts; otherwise the time to
        // detect it would be added to the catch-up.
        bench::waitUntil([&] { return scope.notifier.state() != SyncClientState::connected; });
        const int before = resyncs;
        // Construction stays untimed. The clock covers start(), the client's reconnection and the
        // pages of entries.
        server = std::make_unique<WebSocketServer>(scope.serverDatabase, options);
        state.ResumeTiming();
        server->start();
        // A signal alone is not enough: the last applied entry must also be the last one
        // journaled. The wait ends after 300,000 ms, the same five minutes that Scope allows for a
        // catch-up.
        if (!bench::waitUntil([&] { return resyncs > before; }, 300'000) ||
            scope.notifier.lastAppliedSeq() != missedEntries) {
            state.SkipWithError("the catch-up did not end");
            break;
        }
    }
    state.counters["entries"] = missedEntries;
    QCoro::waitFor(scope.notifier.disconnect());
    server->stop();
}

void BM_CatchUp_SameEntriesInOneTransaction(benchmark::State& state) {
    QTemporaryDir folder;
    AppDatabase database(folder.path());
    ClientDatabaseOperations replica(database);
    std::vector<Operation> operations;
    // The operations are built once before the loop, so the baseline times their application and
    // not the building of the JSON.
    for (int n = 1; n <= missedEntries; ++n)
        operations.emplace_back(QStringLiteral("delta_%1").arg(n), OperationType::update,
                                QStringLiteral("product"), QString::fromStdString(bench::id("p", n % 2000)),
                                productChange(n), QDateTime::currentDateTime());
    for (auto _ : state)
        database.database().runSync([&](Connection& connection) {
            // One transaction means one commit for all the entries, which makes this the lower
            // bound to hold the paged catch-up against.
            connection.transaction([&] {
                for (const Operation& operation : operations)
                    replica.applyOperation(connection, operation);
            });
        });
    state.counters["entries"] = missedEntries;
}

void BM_SignInToAppliedSnapshot_50000Rows(benchmark::State& state) {
    Scope scope;
    // Fills the server's database through the replica's own snapshot writer, so the server starts
    // with the rows it will later send.
    QCoro::waitFor(ClientDatabaseOperations(scope.serverDatabase).applyFullSync(bench::snapshot()));
    scope.serverDatabase.database().runSync([](Connection& connection) {
        // User u1 comes with the snapshot, so its password is replaced rather than a user
        // inserted. The hash must match the password in signIn().
        connection.execute(QStringLiteral("UPDATE users SET password = ? WHERE id = 'u1'"),
                           {PasswordHasher::hash(QStringLiteral("clave1"))});
    });
    WebSocketServerOptions options;
    options.port = freePort();
    options.address = QHostAddress::LocalHost;
    WebSocketServer server(scope.serverDatabase, options);
    server.start();
    const DiscoveredServer address{QStringLiteral("Caja"), QStringLiteral("127.0.0.1"), options.port, {}};
    double peak = 0.0;
    qint64 characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(scope.notifier.disconnect());
        QCoro::waitFor(scope.notifier.connect(address));
        // The server's count keeps growing over its life, so the traffic of one pass is the
        // difference. Reading it after connect() leaves the opening exchange out.
        const qint64 sentBefore = server.charactersSent();
        // The reset must come before the base is read. An earlier, higher peak would otherwise be
        // the base and hide the memory added by this pass.
        bench::resetPeak();
        const double base = bench::peakMiB();
        state.ResumeTiming();
        QCoro::waitFor(signIn(scope.notifier));
        QCoro::waitFor(scope.notifier.syncInitialData());
        state.PauseTiming();
        // The memory figure is the highest of the passes, while the character count below is that
        // of the last pass.
        peak = std::max(peak, bench::peakMiB() - base);
        characters = server.charactersSent() - sentBefore;
        state.ResumeTiming();
    }
    state.counters["rows"] = 50000;
    // Characters divided by a million: 12,500,000 characters show as 12.5.
    state.counters["sentMB"] = double(characters) / 1e6;
    state.counters["peakMiB"] = peak;
    QCoro::waitFor(scope.notifier.disconnect());
    server.stop();
}

} // namespace

// Wall time is used because the work is spread over waits and other threads, which this thread's
// CPU time would leave out.
BENCHMARK(BM_CatchUp_10000MissedEntries)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3))
    ->UseRealTime();
// Runs with the same unit, count and clock as the catch-up above, so the two lines can be compared
// directly.
BENCHMARK(BM_CatchUp_SameEntriesInOneTransaction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3))
    ->UseRealTime();
BENCHMARK(BM_SignInToAppliedSnapshot_50000Rows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(2))
    ->UseRealTime();

// The application object has to exist before the benchmarks run, since sockets, timers and the
// event loop depend on it.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
