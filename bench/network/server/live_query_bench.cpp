// Live queries over the year of sales. First the fan-out: 20 signed-in clients each watching the same 10
// dashboard and list queries, then a burst of 10 checkouts within 100 ms; the time from the last commit
// to the last update at the last client, with the refresh runs, database reads per query, frames and
// bytes of a burst; against the 10 queries run once directly. Then the refresh of one watched 30-day
// transactions list after one sale, in its parts: the query, the delta and the frame's encoding.
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "data/daos/sales_fixture.h"
#include "network/models/sync_message_v2.h"
#include "network/server/query_catalogue.h"
#include "network/server/query_delta.h"
#include "network/server/query_service.h"
#include "network/server/web_socket_server.h"
#include "support/event_loop_wait.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using namespace brixo;

// With ten queries each, 20 clients hold 200 watches on the server during a burst.
constexpr int clientCount = 20;
// Each checkout is followed by a pause of 10 ms, so the ten of a burst take at least 100 ms.
constexpr int checkouts = 10;

// The window has to hold the sales that checkout() writes. Their time starts at 1767000000, which
// is 2025-12-29 09:20 UTC, so each of them falls inside and changes the December results.
const char* const december = R"({"startDate": "2025-12-01T00:00:00", "endDate": "2025-12-31T23:59:59"})";

// The dashboard and list queries each client watches.
const std::vector<std::pair<const char*, const char*>>& watchedQueries() {
    // Built on the first call and kept, so the reference handed out stays valid. The size also
    // divides the reads-per-query counter, so an added query needs no change there.
    static const std::vector<std::pair<const char*, const char*>> queries{
        {"watchSalesSummary:sale", december},
        {"watchTransactionsSummary:sale", december},
        {"watchTopProducts:sale", december},
        {"watchSalesByDay:sale", december},
        {"watchSalesByWeekday:sale", december},
        {"watchProfitReport:sale", december},
        {"watchCustomerStats:sale", december},
        {"watchTransactions:sale", december},
        {"products.all", "{}"},
        {"workingTurns.active", "{}"},
    };
    return queries;
}
using bench::benchClock;
using bench::waitUntil;

// A signed-in client that counts the live-query frames it receives and when the last came.
class WatchingClient {
public:
    // Returns only once each watch has had its first update, so the cost of the first results
    // stays out of the bursts measured later.
    explicit WatchingClient(const QUrl& url) {
        // Connected before the socket opens, so no early frame is missed. The lambda keeps this,
        // so the object must stay where it was made; the benchmark holds the clients by unique_ptr
        // for that.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            // Counts every text frame, the answers to hello and sign-in included, because
            // exchange() waits on this number.
            ++m_frames;
            // A text search instead of a parse keeps the client's own work small, as all clients
            // run on the benchmark's thread.
            if (text.contains(QLatin1String("\"type\":\"queryUpdate\"")) ||
                text.contains(QLatin1String("\"type\":\"queryDeltaUpdate\""))) {
                ++m_updates;
                // A QString holds UTF-16, so its length is not the size sent; the UTF-8 form gives
                // the payload bytes.
                m_updateBytes += text.toUtf8().size();
                // Overwritten by each update, so the last one stays. It comes from the same clock
                // as the commit time, which is what lets the two be subtracted.
                m_lastUpdateAt = benchClock().nsecsElapsed();
            }
        });
        m_socket.open(url);
        waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
        // The hello has to be answered before the sign-in goes out, and the sign-in before the
        // first watch.
        exchange(SyncMessageV2::hello(QStringLiteral("bench"), std::nullopt, QStringLiteral("d")).encode());
        // Name and password match the user that YearCopy inserts.
        exchange(SyncMessageV2::authRequest(QStringLiteral("manager"), QStringLiteral("1234")).encode());
        int n = 0;
        for (const auto& [type, params] : watchedQueries()) {
            // The wait accepts any update, not just one for this query. Sending one watch at a
            // time is what ties the update to it.
            const qint64 before = m_updates;
            m_socket.sendTextMessage(SyncMessageV2::watchQueryRequest(QStringLiteral("q%1").arg(n++),
                                                                      QString::fromLatin1(type),
                                                                      Json::parse(params))
                                         .encode());
            waitUntil([&] { return m_updates > before; });
        }
    }

    // Takes the next frame of whatever type as the answer, so it suits only moments when the
    // server has nothing else to send.
    void exchange(const QString& text) {
        const qint64 before = m_frames;
        m_socket.sendTextMessage(text);
        waitUntil([&] { return m_frames > before; });
    }

    // These counters only grow. A reader takes the value before and after a burst and uses the
    // difference.
    qint64 m_frames = 0;
    qint64 m_updates = 0;
    qint64 m_updateBytes = 0;
    qint64 m_lastUpdateAt = 0;

private:
    QWebSocket m_socket;
};

// A copy of the year of sales with a manager to sign in and an open turn for the checkouts.
struct YearCopy {
    // Declared before the database, so it is destroyed after it and the files are removed only
    // once the database is gone.
    QTemporaryDir directory;
    std::unique_ptr<AppDatabase> database;

    YearCopy() {
        // The copy has to be in place before AppDatabase opens the directory, since QFile::copy
        // does not overwrite an existing file. Working on a copy leaves the shared fixture without
        // the sales added here.
        QFile::copy(bench::salesFixture().filePath, directory.filePath(AppDatabase::fileName));
        database = std::make_unique<AppDatabase>(directory.path());
        database->database().runSync([](Connection& c) {
            c.execute(
                QStringLiteral(
                    "INSERT INTO users (id, name, password, role) VALUES ('m', 'manager', ?, 'manager')"),
                {PasswordHasher::hash(QStringLiteral("1234"))});
            // The turn's id and its user 'm' are the ones checkout() writes into each sale.
            c.execute(
                QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                               "VALUES ('open-turn', 'm', 1767000000, 0)"));
        });
    }

    // One paid sale of two lines late in December, as a checkout writes it.
    void checkout(int n) {
        // The number keeps ids and times apart, so it must not repeat on one copy. For n = 7 the
        // sale is bench-sale-7, its lines are bench-sale-7-0 and bench-sale-7-1, and its time is
        // 1767000007.
        const QString id = QStringLiteral("bench-sale-%1").arg(n);
        database->database().runSync([&](Connection& c) {
            // One transaction, so the sale, its lines and the stock change become visible in a
            // single commit.
            c.transaction([&] {
                c.execute(QStringLiteral(
                              "INSERT INTO sales (id, subtotal, total, payment_method, amount_paid, change, "
                              "created_at, working_turn_id, served_by_user_id) VALUES "
                              "(?, 5, 5, 'cash', 5, 0, ?, 'open-turn', 'm')"),
                          {id, qint64(1767000000 + n)});
                // Two lines of 2.5 add up to the 5 written as the sale's total.
                for (int line = 0; line < 2; ++line)
                    c.execute(QStringLiteral(
                                  "INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                                  "VALUES (?, ?, ?, 1, 2.5, 2.5)"),
                              {QStringLiteral("%1-%2").arg(id).arg(line), id,
                               QStringLiteral("product-%1").arg(line)});
                c.execute(QStringLiteral(
                    "UPDATE products SET stock = stock - 1 WHERE id IN ('product-0', 'product-1')"));
            });
        });
    }
};

void BM_FanOut_TwentyClientsTenQueries(benchmark::State& state) {
    YearCopy year;
    WebSocketServerOptions options;
    // Port 0 lets the system pick a free port, so the real one can be read only after start().
    options.port = 0;
    options.address = QHostAddress::LocalHost;
    WebSocketServer server(*year.database, options);
    server.start();
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port()));
    std::vector<std::unique_ptr<WatchingClient>> clients;
    // Each constructor finishes its watches before the next client connects, so the whole set is
    // watching before the first burst.
    for (int i = 0; i < clientCount; ++i)
        clients.push_back(std::make_unique<WatchingClient>(url));
    QueryService& queries = *server.queryService();
    // The sums run over all bursts. The sequence and sale numbers also carry on from burst to
    // burst, so neither is used twice.
    qint64 runs = 0, reads = 0, frames = 0, bytes = 0, seq = 0, sale = 0;
    for (auto _ : state) {
        // Baselines for this burst: the service's counters and the clients' sums already include
        // the setup and earlier bursts.
        const qint64 runsBefore = queries.refreshRuns();
        const qint64 readsBefore = queries.databaseReads();
        qint64 updatesBefore = 0, bytesBefore = 0;
        for (const auto& client : clients) {
            updatesBefore += client->m_updates;
            bytesBefore += client->m_updateBytes;
        }
        qint64 lastCommitAt = 0;
        for (int i = 0; i < checkouts; ++i) {
            const int n = int(sale++);
            year.checkout(n);
            // Taken after the commit and before the broadcasts, so the measured time includes
            // announcing the last sale. Each pass overwrites it, which leaves the tenth commit.
            lastCommitAt = benchClock().nsecsElapsed();
            // checkout() writes straight to the database, so the change is announced by hand; this
            // is what tells the server that a sale was added.
            server.broadcastChange(QStringLiteral("create"),
                                   Json{{"id", QStringLiteral("bench-sale-%1").arg(n).toStdString()}},
                                   QStringLiteral("bench-sale-%1").arg(n), QStringLiteral("sale"), ++seq);
            server.broadcastChange(QStringLiteral("create"), Json::object(), QStringLiteral("line"),
                                   QStringLiteral("saleItem"), ++seq);
            // The condition is never true, so this runs the event loop for 10 ms and lets
            // refreshes begin between checkouts.
            waitUntil([] { return false; }, 10);
        }
        // Settled once the runs are over and no update has come for a while.
        waitUntil([&] { return queries.refreshRuns() > runsBefore; });
        // Ends when two totals 300 ms apart are equal. If the clients hold 900 updates in all, the
        // first pass compares 0 with 900 and goes on, the second finds 900 again and stops. The
        // quiet time is not measured, because the result uses the arrival stamps.
        qint64 seen = -1, now = 0;
        while (seen != now) {
            seen = now;
            waitUntil([] { return false; }, 300);
            now = 0;
            for (const auto& client : clients)
                now += client->m_updates;
        }
        qint64 lastUpdateAt = 0, updates = 0, updateBytes = 0;
        for (const auto& client : clients) {
            // The burst is over for the slowest client only, so the latest arrival of all clients
            // counts.
            lastUpdateAt = std::max(lastUpdateAt, client->m_lastUpdateAt);
            updates += client->m_updates;
            updateBytes += client->m_updateBytes;
        }
        // From the tenth commit to the last arrival, turned from nanoseconds into the seconds the
        // library expects.
        state.SetIterationTime(double(lastUpdateAt - lastCommitAt) / 1e9);
        runs += queries.refreshRuns() - runsBefore;
        reads += queries.databaseReads() - readsBefore;
        frames += updates - updatesBefore;
        bytes += updateBytes - bytesBefore;
    }
    const double bursts = double(state.iterations());
    state.counters["refreshRuns"] = double(runs) / bursts;
    // Divided by bursts and then by the ten queries: 30 reads in one burst give 3 per query,
    // however many clients watch it.
    state.counters["readsPerQuery"] = double(reads) / bursts / double(watchedQueries().size());
    state.counters["frames"] = double(frames) / bursts;
    state.counters["bytes"] = double(bytes) / bursts;
    // Stopped here, with one more round of events, while the clients and the database still exist.
    server.stop();
    QCoreApplication::processEvents();
}

// The floor for the fan-out: the same ten queries with the same parameters, once each, with no
// server, delta or frame. Parsing the parameters is part of the timed work.
void BM_TenQueriesDirect(benchmark::State& state) {
    YearCopy year;
    AppDatabase& database = *year.database;
    for (auto _ : state)
        database.database().runSync([&](Connection& c) {
            for (const auto& [type, params] : watchedQueries())
                benchmark::DoNotOptimize(
                    runCatalogueQuery(database, c, QString::fromLatin1(type), Json::parse(params)));
        });
}

// The watched 30-day list before and after one sale.
struct TransactionsRefresh {
    YearCopy year;
    std::vector<Json> before;
    std::vector<Json> after;

    // The order matters: the first read must come before the checkout, so that the two lists
    // differ by that one sale.
    TransactionsRefresh() {
        before = read();
        year.checkout(0);
        after = read();
    }

    std::vector<Json> read() {
        return year.database->database().runSync([&](Connection& c) {
            return runCatalogueQuery(*year.database, c, QStringLiteral("watchTransactions:sale"),
                                     Json::parse(december));
        });
    }
};

// Made on first use and shared by the three refresh benchmarks, so the database is copied once and
// outside their timed loops. They only read it, so the order in which they run does not matter.
TransactionsRefresh& transactionsRefresh() {
    static TransactionsRefresh refresh;
    return refresh;
}

void BM_RefreshTransactions_Query(benchmark::State& state) {
    TransactionsRefresh& refresh = transactionsRefresh();
    for (auto _ : state)
        benchmark::DoNotOptimize(refresh.read());
    state.counters["rows"] = double(refresh.after.size());
}

void BM_RefreshTransactions_Delta(benchmark::State& state) {
    TransactionsRefresh& refresh = transactionsRefresh();
    for (auto _ : state) {
        // Times both steps that compare the lists: finding the difference and deciding whether a
        // full update is needed.
        const QueryDelta delta = computeDelta(refresh.before, refresh.after);
        benchmark::DoNotOptimize(needsFullUpdate(refresh.before, refresh.after, delta));
    }
    state.counters["changes"] = double(computeDelta(refresh.before, refresh.after).changes());
}

void BM_RefreshTransactions_Encode(benchmark::State& state) {
    TransactionsRefresh& refresh = transactionsRefresh();
    // Computed once outside the loop, so only building the JSON arrays, collecting the ids and
    // encoding are timed.
    const QueryDelta delta = computeDelta(refresh.before, refresh.after);
    for (auto _ : state) {
        Json added(delta.added);
        Json updated(delta.updated);
        Json removed = Json::array();
        benchmark::DoNotOptimize(SyncMessageV2::queryDeltaUpdate(QStringLiteral("q1"), added, updated,
                                                                 removed, orderedIds(refresh.after))
                                     .encode());
    }
}

// The time comes from SetIterationTime, so neither setup nor settling counts. The iterations are
// fixed because a burst takes far longer than it reports: 100 ms of checkouts and at least two
// quiet waits of 300 ms.
BENCHMARK(BM_FanOut_TwentyClientsTenQueries)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(5));
BENCHMARK(BM_TenQueriesDirect)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_RefreshTransactions_Query)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_RefreshTransactions_Delta)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_RefreshTransactions_Encode)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));

} // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, since the sockets and waits need Qt's event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
