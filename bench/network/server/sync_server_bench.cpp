// A one-row update command sent by a signed-in client over loopback: the frame, the rights check, the
// execution with its sync-log row and the result frame back; against a bare QWebSocket server that answers
// each frame with one of the result's size. Then 20 signed-in clients, each with one command under way.
// Last, the change event of one committed command reaching 20 signed-in clients, from the commit to each
// receipt, against a bare server sending a frame of the same size to 20 bare clients.
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "network/commands/mutation_service.h"
#include "network/models/sync_message_v2.h"
#include "network/server/web_socket_server.h"
#include "support/bench_main.h"
#include "support/event_loop_wait.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace brixo;

// Also the number of products in the fixture, so that each client can update a row of its own.
constexpr int clientsAtOnce = 20;

using bench::benchClock;
using bench::waitUntil;

// A client that counts the frames it received, keeps the last and the clock time of the last change event.
class BenchClient {
public:
    // Returns once the socket is connected but does not sign in, so the same client serves the
    // bare servers too.
    explicit BenchClient(const QUrl& url) {
        // The lambda keeps this, so a client must not move; those kept in vectors are held by
        // unique_ptr.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            ++m_received;
            m_last = text;
            // Counted apart from the other frames, so that a change event is not taken for a
            // command's result.
            if (text.contains(QLatin1String("\"type\":\"commandResult\"")))
                ++m_results;
            if (text.contains(QLatin1String("\"type\":\"changeEvent\""))) {
                // Stamped on arrival with the clock the senders use, so the difference between the
                // two is a latency.
                m_changeEventAt = benchClock().nsecsElapsed();
                m_changeEvent = text;
            }
        });
        m_socket.open(url);
        waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }

    void send(const QString& text) { m_socket.sendTextMessage(text); }
    [[nodiscard]] qint64 received() const { return m_received; }
    [[nodiscard]] qint64 results() const { return m_results; }
    [[nodiscard]] const QString& last() const { return m_last; }
    [[nodiscard]] qint64 changeEventAt() const { return m_changeEventAt; }
    [[nodiscard]] const QString& changeEvent() const { return m_changeEvent; }
    // Clears only the time, where 0 means that none has arrived since. The text stays readable
    // through changeEvent().
    void forgetChangeEvent() { m_changeEventAt = 0; }

    // Sends and waits for the next frame.
    QString exchange(const QString& text) {
        // The count is read before sending, so a frame received earlier cannot end the wait.
        const qint64 before = m_received;
        send(text);
        waitUntil([&] { return m_received > before; });
        return m_last;
    }

    // Sends a command and waits for its result; the change events come first.
    QString command(const QString& text) {
        // Waits on results instead of frames: with exchange() the command's own change event would
        // end the wait too early.
        const qint64 before = m_results;
        send(text);
        waitUntil([&] { return m_results > before; });
        return m_last;
    }

private:
    QWebSocket m_socket;
    qint64 m_received = 0;
    qint64 m_results = 0;
    QString m_last;
    qint64 m_changeEventAt = 0;
    QString m_changeEvent;
};

struct ServerFixture {
    // Members are destroyed in reverse order: the server first, then the database it works on,
    // then the directory with the files.
    QTemporaryDir directory;
    std::unique_ptr<AppDatabase> database;
    std::unique_ptr<WebSocketServer> server;

    ServerFixture() {
        database = std::make_unique<AppDatabase>(directory.path());
        database->database().runSync([](Connection& c) {
            c.execute(
                QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('m', 'manager', ?, "
                               "'manager')"),
                {PasswordHasher::hash(QStringLiteral("1234"))});
            c.execute(QStringLiteral(
                "INSERT INTO permissions (id, user_id, module) VALUES ('pm', 'm', 'inventory')"));
            // Products p0 to p19, one for each client, so that commands under way at the same time
            // change different rows.
            for (int i = 0; i < clientsAtOnce; ++i)
                c.execute(
                    QStringLiteral("INSERT INTO products (id, name, code, stock) VALUES (?, 'x', ?, 5)"),
                    {QStringLiteral("p%1").arg(i), QStringLiteral("p%1").arg(i)});
        });
        WebSocketServerOptions options;
        // The system picks a free port; url() reads it back, so it is of use only after start().
        options.port = 0;
        options.address = QHostAddress::LocalHost;
        server = std::make_unique<WebSocketServer>(*database, options);
        server->start();
    }

    ~ServerFixture() {
        // The events left after the stop are handled while the server object still exists; then it
        // goes, before the database it was given.
        server->stop();
        QCoreApplication::processEvents();
        server.reset();
    }

    [[nodiscard]] QUrl url() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server->port()));
    }

    // Hello first, then sign-in, each waiting for its answer. The caller owns the client and must
    // drop it before the fixture.
    std::unique_ptr<BenchClient> signedInClient() const {
        auto client = std::make_unique<BenchClient>(url());
        client->exchange(
            SyncMessageV2::hello(QStringLiteral("bench"), std::nullopt, QStringLiteral("d")).encode());
        client->exchange(
            SyncMessageV2::authRequest(QStringLiteral("manager"), QStringLiteral("1234")).encode());
        return client;
    }
};

// The round goes into the name, so that each command really changes the row: product 3 in round 41
// sets the name of p3 to n41.
QString updateFrame(int product, qint64 round) {
    return SyncMessageV2::command(
               Command::update(QStringLiteral("product"), QStringLiteral("p%1").arg(product),
                               Json{{"name", QStringLiteral("n%1").arg(round).toStdString()}}))
        .encode();
}

// Takes the list by value because it sorts it. An empty list, as after a failure in the first
// round, reports nothing.
void reportLatencies(benchmark::State& state, std::vector<qint64> nanoseconds) {
    if (nanoseconds.empty())
        return;
    std::sort(nanoseconds.begin(), nanoseconds.end());
    // Picks a measured value without interpolating. With 200 latencies the index for 0.99 is 0.99
    // * 199 = 197.01, cut to 197, and for 0.50 it is 99. Dividing by 1e6 turns nanoseconds into
    // milliseconds.
    const auto at = [&](double share) {
        return double(nanoseconds[size_t(share * double(nanoseconds.size() - 1))]) / 1e6;
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
}

void BM_CommandRoundTrip_Server(benchmark::State& state) {
    ServerFixture fixture;
    std::unique_ptr<BenchClient> client = fixture.signedInClient();
    std::vector<qint64> latencies;
    qint64 round = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Started before the frame is built, so encoding the command counts. The bare server's
        // benchmark does the same, which keeps the two comparable.
        timer.start();
        const QString answer = client->command(updateFrame(0, ++round));
        latencies.push_back(timer.nsecsElapsed());
        // A refused command would be quicker or slower for reasons of its own, so the run ends
        // with the start of the answer as its message.
        if (!answer.contains(QLatin1String("\"success\":true"))) {
            state.SkipWithError(answer.left(300).toStdString().c_str());
            break;
        }
    }
    reportLatencies(state, std::move(latencies));
}

// The same frame sizes, answered at once by a bare WebSocket server.
void BM_CommandRoundTrip_BareEcho(benchmark::State& state) {
    QString reply;
    {
        // A real server produces the reply once, and the block ends it before the bare server
        // starts, so only the text is carried over.
        ServerFixture fixture;
        reply = fixture.signedInClient()->command(updateFrame(0, 1));
    }
    QWebSocketServer server(QStringLiteral("bench"), QWebSocketServer::NonSecureMode);
    server.listen(QHostAddress::LocalHost, 0);
    // Declared after the server, so the sockets are deleted first. They are children of the
    // QWebSocketServer, which would otherwise delete them itself and leave these pointers to
    // delete them again.
    std::vector<std::unique_ptr<QWebSocket>> peers;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        peers.emplace_back(server.nextPendingConnection());
        QWebSocket* peer = peers.back().get();
        // The reply is captured by reference, so it has to outlive the peers; it is declared
        // before them.
        QObject::connect(peer, &QWebSocket::textMessageReceived,
                         [peer, &reply](const QString&) { peer->sendTextMessage(reply); });
    });
    BenchClient client(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
    std::vector<qint64> latencies;
    qint64 round = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        // Here exchange() is enough, because the bare server sends exactly one frame for each it
        // receives.
        client.exchange(updateFrame(0, ++round));
        latencies.push_back(timer.nsecsElapsed());
    }
    reportLatencies(state, std::move(latencies));
}

// Each of the 20 clients sends its next command as soon as its last result arrived.
void BM_CommandRoundTrip_TwentyClients(benchmark::State& state) {
    ServerFixture fixture;
    std::vector<std::unique_ptr<BenchClient>> clients;
    for (int i = 0; i < clientsAtOnce; ++i)
        clients.push_back(fixture.signedInClient());
    // Gives 20 * 20 = 400 commands in each iteration.
    constexpr int roundsPerClient = 20;
    std::vector<qint64> latencies;
    qint64 commands = 0;
    double seconds = 0;
    qint64 round = 0;
    for (auto _ : state) {
        // One entry per client is enough, since a client never has more than one command under
        // way.
        std::vector<QElapsedTimer> sentAt(clientsAtOnce);
        std::vector<qint64> expected(clientsAtOnce);
        std::vector<int> left(clientsAtOnce, roundsPerClient);
        QElapsedTimer total;
        total.start();
        for (int i = 0; i < clientsAtOnce; ++i) {
            // The total to reach, not a step: a client with 40 results from earlier iterations
            // waits for its 41st.
            expected[i] = clients[i]->results() + 1;
            sentAt[i].start();
            clients[i]->send(updateFrame(i, ++round));
        }
        // The condition does the work as well as the test: each time it is tried it records the
        // results that came and sends the next commands. A latency therefore runs until the result
        // is noticed here, not to the moment the frame arrived.
        const bool finished = waitUntil([&] {
            bool done = true;
            for (int i = 0; i < clientsAtOnce; ++i) {
                if (left[i] > 0 && clients[i]->results() >= expected[i]) {
                    latencies.push_back(sentAt[i].nsecsElapsed());
                    // Counts the result just taken. After a client's twentieth, left becomes 0 and
                    // nothing more is sent, so the client drops out of this branch.
                    if (--left[i] > 0) {
                        expected[i] = clients[i]->results() + 1;
                        sentAt[i].start();
                        clients[i]->send(updateFrame(i, ++round));
                    }
                }
                // True at the end only if no client has anything left, so the slowest one decides
                // when the iteration ends.
                done = done && left[i] == 0;
            }
            return done;
        });
        // An unfinished iteration adds neither time nor commands, so it does not distort the rate.
        if (!finished) {
            state.SkipWithError("results did not arrive");
            break;
        }
        seconds += double(total.nsecsElapsed()) / 1e9;
        commands += clientsAtOnce * roundsPerClient;
    }
    // 400 commands in half a second give 800 per second. The test covers a failure in the first
    // iteration, when no time has been added.
    state.counters["commands_per_s"] = seconds > 0 ? double(commands) / seconds : 0;
    reportLatencies(state, std::move(latencies));
}

// From the commit of one client's command to the change event's arrival at each of the 20 clients.
void BM_ChangeEvent_TwentyClients(benchmark::State& state) {
    ServerFixture fixture;
    std::vector<std::unique_ptr<BenchClient>> clients;
    for (int i = 0; i < clientsAtOnce; ++i)
        clients.push_back(fixture.signedInClient());
    WebSocketServer& server = *fixture.server;
    qint64 committedAt = 0;
    // The stamp is taken before the broadcast, so sending to all clients is part of the latency.
    // The handler has to broadcast itself, and it ignores the second argument, so the client that
    // sent the command is served like the others.
    server.mutationService()->setOnCommitted(
        [&](const std::vector<CommittedChange>& changes, const std::optional<QString>&) {
            committedAt = benchClock().nsecsElapsed();
            server.broadcastCommittedChanges(changes);
        });
    std::vector<qint64> latencies;
    qint64 round = 0;
    for (auto _ : state) {
        // Every stamp has to be 0 before the command goes out, or the last round's would pass the
        // test below at once.
        for (const auto& client : clients)
            client->forgetChangeEvent();
        clients[0]->send(updateFrame(0, ++round));
        const bool arrived = waitUntil([&] {
            return std::all_of(clients.begin(), clients.end(),
                               [](const auto& client) { return client->changeEventAt() > 0; });
        });
        if (!arrived) {
            state.SkipWithError("change events did not arrive");
            break;
        }
        // Each command adds 20 latencies, so the percentiles are over receipts, not over commands.
        for (const auto& client : clients)
            latencies.push_back(client->changeEventAt() - committedAt);
        // The sender's result is a frame of its own. Client 0 sends one command a round, so its
        // results equal the round once this one is complete and the next can start without
        // overlap.
        waitUntil([&] { return clients[0]->results() == round; });
    }
    reportLatencies(state, std::move(latencies));
}

// A frame of the change event's size from a bare server to 20 bare clients.
void BM_ChangeEvent_BareFanOut(benchmark::State& state) {
    QString frame;
    {
        // One real command provides the change event. Its text is copied out before the client and
        // the server are gone, and the clients recognise it later by its type.
        ServerFixture fixture;
        std::unique_ptr<BenchClient> client = fixture.signedInClient();
        client->command(updateFrame(0, 1));
        frame = client->changeEvent();
    }
    QWebSocketServer server(QStringLiteral("bench"), QWebSocketServer::NonSecureMode);
    server.listen(QHostAddress::LocalHost, 0);
    std::vector<std::unique_ptr<QWebSocket>> peers;
    QObject::connect(&server, &QWebSocketServer::newConnection,
                     [&] { peers.emplace_back(server.nextPendingConnection()); });
    std::vector<std::unique_ptr<BenchClient>> clients;
    for (int i = 0; i < clientsAtOnce; ++i)
        clients.push_back(std::make_unique<BenchClient>(
            QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()))));
    // A client can be connected before the server has reported its socket. Without this wait a
    // missing peer would get no frame, and its client would never see one.
    waitUntil([&] { return peers.size() == size_t(clientsAtOnce); });
    std::vector<qint64> latencies;
    for (auto _ : state) {
        for (const auto& client : clients)
            client->forgetChangeEvent();
        // One stamp for all: the later peers' latencies include the sends made before theirs, as
        // in a broadcast.
        const qint64 sentAt = benchClock().nsecsElapsed();
        for (const auto& peer : peers)
            peer->sendTextMessage(frame);
        waitUntil([&] {
            return std::all_of(clients.begin(), clients.end(),
                               [](const auto& client) { return client->changeEventAt() > 0; });
        });
        for (const auto& client : clients)
            latencies.push_back(client->changeEventAt() - sentAt);
    }
    reportLatencies(state, std::move(latencies));
}

// No manual time in this group: the library times whole iterations, while p50 and p99 come from
// the latencies collected inside them.
BENCHMARK(BM_CommandRoundTrip_Server)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_CommandRoundTrip_BareEcho)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));
// The reported time is for all 400 commands of an iteration; the counters give the rate and the
// time of one command.
BENCHMARK(BM_CommandRoundTrip_TwentyClients)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));
// The iteration also includes the wait for the sender's result, so p50_ms and p99_ms are the
// figures to compare with the bare fan-out.
BENCHMARK(BM_ChangeEvent_TwentyClients)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_ChangeEvent_BareFanOut)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
