// What hostile clients cost the server. Reading one wide JSON object with the bounded reader against
// nlohmann's ordered parser, which searches every key it inserts. The time from a frame's send to the
// server's answer: the largest frame taken before and after sign-in, a frame one byte past each limit, a
// frame nested 200,000 deep; each against a bare QWebSocket server given the same limit. Last, the status
// route's answer time with the server idle and with 20 connections squatting on a hello and 1,000 more that
// open, stay silent and open again once closed.
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "data/records/json_reader.h"
#include "network/models/sync_message_v2.h"
#include "network/server/web_socket_server.h"
#include "support/bench_main.h"
#include "support/event_loop_wait.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace brixo;

using bench::waitUntil;

const qint64 limitBeforeSignIn = WebSocketServerOptions().maxFrameBytesBeforeSignIn;
// A smoke run sends frames a sixty-fourth of the size, to a server with that limit.
const qint64 limitSignedIn =
    bench::fixtureSize(WebSocketServerOptions().maxFrameBytes, WebSocketServerOptions().maxFrameBytes / 64);

std::string wideObject(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

void BM_ReadWideObject_OrderedParse(benchmark::State& state) {
    const std::string text = wideObject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
}

void BM_ReadWideObject_BoundedReader(benchmark::State& state) {
    const std::string text = wideObject(int(state.range(0)));
    const JsonLimits limits{.maxKeysPerObject = std::size_t(state.range(0))};
    for (auto _ : state)
        benchmark::DoNotOptimize(readJson(text, limits));
}

// A ping of exactly that many UTF-8 bytes: the server answers it before and after sign-in.
QString pingOfSize(qint64 bytes) {
    SyncMessageFields fields = SyncMessageV2::fresh(SyncMessageV2Type::ping);
    fields.payload = Json{{"pad", ""}};
    const std::string bare = SyncMessageV2(fields).toJson().dump();
    fields.payload = Json{{"pad", std::string(size_t(bytes) - bare.size(), 'x')}};
    return SyncMessageV2(fields).encode();
}

// A client socket that remembers the last frame and whether the server closed it.
class Client {
public:
    explicit Client(const QUrl& url) {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            ++m_received;
            m_last = text;
        });
        QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { m_closed = true; });
        m_socket.open(url);
        waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }

    // Sends and waits for the answer: the next frame or the close. False when neither came.
    bool exchange(const QString& text) {
        const qint64 before = m_received;
        m_socket.sendTextMessage(text);
        return waitUntil([&] { return m_received > before || m_closed; }, 60'000);
    }

    [[nodiscard]] bool closed() const { return m_closed; }
    [[nodiscard]] QWebSocketProtocol::CloseCode closeCode() const { return m_socket.closeCode(); }
    [[nodiscard]] const QString& last() const { return m_last; }

private:
    QWebSocket m_socket;
    qint64 m_received = 0;
    QString m_last;
    bool m_closed = false;
};

struct Server {
    QTemporaryDir directory;
    AppDatabase database{directory.path()};
    std::unique_ptr<WebSocketServer> server;

    Server() {
        database.database().runSync([](Connection& c) {
            c.execute(QStringLiteral(
                          "INSERT INTO users (id, name, password, role) VALUES ('a', 'admin', ?, 'admin')"),
                      {PasswordHasher::hash(QStringLiteral("1234"))});
        });
        WebSocketServerOptions options;
        options.port = 0;
        options.address = QHostAddress::LocalHost;
        options.maxFrameBytes = limitSignedIn;
        server = std::make_unique<WebSocketServer>(database, options);
        server->start();
    }

    ~Server() {
        server->stop();
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QUrl url() const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server->port()));
    }

    [[nodiscard]] std::unique_ptr<Client> client(bool signedIn) const {
        auto client = std::make_unique<Client>(url());
        client->exchange(
            SyncMessageV2::hello(QStringLiteral("bench"), std::nullopt, QStringLiteral("d")).encode());
        if (signedIn)
            client->exchange(
                SyncMessageV2::authRequest(QStringLiteral("admin"), QStringLiteral("1234")).encode());
        return client;
    }
};

// A bare QWebSocket server whose sockets take frames up to the limit and answer each frame with a short one.
struct BareServer {
    QWebSocketServer server{QStringLiteral("bench"), QWebSocketServer::NonSecureMode};
    std::vector<std::unique_ptr<QWebSocket>> peers;

    explicit BareServer(qint64 limit) {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QWebSocketServer::newConnection, [this, limit] {
            peers.emplace_back(server.nextPendingConnection());
            QWebSocket* peer = peers.back().get();
            peer->setMaxAllowedIncomingFrameSize(quint64(limit));
            peer->setMaxAllowedIncomingMessageSize(quint64(limit));
            QObject::connect(peer, &QWebSocket::textMessageReceived,
                             [peer](const QString&) { peer->sendTextMessage(QStringLiteral("{}")); });
        });
    }

    [[nodiscard]] std::unique_ptr<Client> client() const {
        return std::make_unique<Client>(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
    }
};

// Each iteration: a fresh client (not timed), then the one frame until its answer.
template <class NewClient>
void timeAnswers(benchmark::State& state, NewClient newClient, const QString& frame, bool expectClose) {
    for (auto _ : state) {
        std::unique_ptr<Client> client = newClient();
        QElapsedTimer timer;
        timer.start();
        const bool answered = client->exchange(frame);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!answered || client->closed() != expectClose) {
            state.SkipWithError(client->closed() ? "closed" : "not closed");
            break;
        }
    }
    state.counters["frame_bytes"] = double(frame.toUtf8().size());
}

void BM_LargestFrameBeforeSignIn_Server(benchmark::State& state) {
    Server server;
    timeAnswers(
        state, [&] { return server.client(false); }, pingOfSize(limitBeforeSignIn), false);
}

void BM_LargestFrameBeforeSignIn_Bare(benchmark::State& state) {
    BareServer bare(limitBeforeSignIn);
    timeAnswers(
        state, [&] { return bare.client(); }, pingOfSize(limitBeforeSignIn), false);
}

void BM_RefusedFrameBeforeSignIn_Server(benchmark::State& state) {
    Server server;
    timeAnswers(
        state, [&] { return server.client(false); }, pingOfSize(state.range(0)), true);
}

void BM_RefusedFrameBeforeSignIn_Bare(benchmark::State& state) {
    BareServer bare(limitBeforeSignIn);
    timeAnswers(
        state, [&] { return bare.client(); }, pingOfSize(state.range(0)), true);
}

void BM_LargestFrameSignedIn_Server(benchmark::State& state) {
    Server server;
    timeAnswers(
        state, [&] { return server.client(true); }, pingOfSize(limitSignedIn), false);
}

void BM_LargestFrameSignedIn_Bare(benchmark::State& state) {
    BareServer bare(limitSignedIn);
    timeAnswers(
        state, [&] { return bare.client(); }, pingOfSize(limitSignedIn), false);
}

void BM_RefusedFrameSignedIn_Server(benchmark::State& state) {
    Server server;
    timeAnswers(
        state, [&] { return server.client(true); }, pingOfSize(limitSignedIn + 1), true);
}

void BM_RefusedFrameSignedIn_Bare(benchmark::State& state) {
    BareServer bare(limitSignedIn);
    timeAnswers(
        state, [&] { return bare.client(); }, pingOfSize(limitSignedIn + 1), true);
}

// 200 KB of brackets: answered with an error frame, the connection kept.
void BM_DeepFrameSignedIn_Server(benchmark::State& state) {
    Server server;
    timeAnswers(
        state, [&] { return server.client(true); },
        QString(100'000, QLatin1Char('[')) + QString(100'000, QLatin1Char(']')), false);
}

void BM_DeepFrameSignedIn_Bare(benchmark::State& state) {
    BareServer bare(limitSignedIn);
    timeAnswers(
        state, [&] { return bare.client(); },
        QString(100'000, QLatin1Char('[')) + QString(100'000, QLatin1Char(']')), false);
}

// Connections opened from a thread of their own, so that the server's thread serves nothing else: some say
// hello and stay, the rest say nothing; each opens again once the server closed it.
class Crowd {
public:
    Crowd(const QUrl& url, int squatters, int silent) {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_home,
            [this, url, squatters, silent] {
                for (int i = 0; i < squatters + silent; ++i)
                    open(url, i < squatters);
            },
            Qt::BlockingQueuedConnection);
        waitUntil([&] { return m_open.load() == squatters + silent; }, 120'000);
    }

    ~Crowd() {
        QMetaObject::invokeMethod(
            &m_home,
            [this] {
                for (QWebSocket* socket : m_home.findChildren<QWebSocket*>()) {
                    // Not opened again on the way out.
                    QObject::disconnect(socket, nullptr, nullptr, nullptr);
                    delete socket;
                }
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    [[nodiscard]] int open() const { return m_open.load(); }

private:
    void open(const QUrl& url, bool hello) {
        auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, &m_home);
        // A refused attempt ends in disconnected too.
        auto connected = std::make_shared<bool>(false);
        QObject::connect(socket, &QWebSocket::connected, socket, [this, socket, hello, connected] {
            *connected = true;
            ++m_open;
            if (hello)
                socket->sendTextMessage(
                    SyncMessageV2::hello(QStringLiteral("squatter"), std::nullopt, QStringLiteral("s"))
                        .encode());
        });
        QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket, url, connected] {
            if (*connected)
                --m_open;
            *connected = false;
            socket->open(url);
        });
        socket->open(url);
    }

    QThread m_thread;
    QObject m_home;
    std::atomic<int> m_open = 0;
};

// GET /api/status on a new connection, until the whole answer arrived; a negative time when none did.
qint64 statusAnswerNanoseconds(quint16 port) {
    QTcpSocket socket;
    QElapsedTimer timer;
    timer.start();
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.write("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    const bool answered = waitUntil([&] { return answer.contains("\"status\":\"ok\""); }, 10'000);
    return answered ? timer.nsecsElapsed() : -1;
}

// One request every 50 ms, so that 400 of them span the time the server gives a connection to sign in and the
// crowd's reopening after it.
void timeStatus(benchmark::State& state, const Server& server) {
    std::vector<qint64> times;
    for (auto _ : state) {
        waitUntil([] { return false; }, 50);
        const qint64 nanoseconds = statusAnswerNanoseconds(server.server->port());
        if (nanoseconds < 0) {
            state.SkipWithError("no status answer");
            return;
        }
        state.SetIterationTime(double(nanoseconds) / 1e9);
        times.push_back(nanoseconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = double(times[times.size() / 2]) / 1e6;
    state.counters["p99_ms"] = double(times[times.size() * 99 / 100]) / 1e6;
    state.counters["max_ms"] = double(times.back()) / 1e6;
}

void BM_StatusAnswer_Idle(benchmark::State& state) {
    Server server;
    timeStatus(state, server);
}

void BM_StatusAnswer_SquattersAndFlood(benchmark::State& state) {
    Server server;
    const Crowd crowd(server.url(), WebSocketServer::maxClients, bench::fixtureSize(1000, 50));
    state.counters["crowd_open"] = crowd.open();
    timeStatus(state, server);
    // The crowd must not have kept a real client out.
    std::unique_ptr<Client> client = server.client(true);
    if (!client->last().contains(QLatin1String("\"success\":true")))
        state.SkipWithError(client->last().left(200).toStdString().c_str());
}

BENCHMARK(BM_ReadWideObject_OrderedParse)
    ->RangeMultiplier(4)
    ->Range(1000, bench::fixtureSize(16'000, 1000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWideObject_BoundedReader)
    ->RangeMultiplier(4)
    ->Range(1000, bench::fixtureSize(16'000, 1000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestFrameBeforeSignIn_Server)
    ->UseManualTime()
    ->Iterations(bench::iterations(200))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestFrameBeforeSignIn_Bare)
    ->UseManualTime()
    ->Iterations(bench::iterations(200))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedFrameBeforeSignIn_Server)
    ->Arg(limitBeforeSignIn + 1)
    ->Arg(4 * 1024 * 1024)
    ->UseManualTime()
    ->Iterations(bench::iterations(50))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefusedFrameBeforeSignIn_Bare)
    ->Arg(limitBeforeSignIn + 1)
    ->Arg(4 * 1024 * 1024)
    ->UseManualTime()
    ->Iterations(bench::iterations(50))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestFrameSignedIn_Server)
    ->UseManualTime()
    ->Iterations(bench::iterations(3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestFrameSignedIn_Bare)
    ->UseManualTime()
    ->Iterations(bench::iterations(3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedFrameSignedIn_Server)
    ->UseManualTime()
    ->Iterations(bench::iterations(3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedFrameSignedIn_Bare)
    ->UseManualTime()
    ->Iterations(bench::iterations(3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepFrameSignedIn_Server)
    ->UseManualTime()
    ->Iterations(bench::iterations(50))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeepFrameSignedIn_Bare)
    ->UseManualTime()
    ->Iterations(bench::iterations(50))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatusAnswer_Idle)
    ->UseManualTime()
    ->Iterations(bench::iterations(400))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusAnswer_SquattersAndFlood)
    ->UseManualTime()
    ->Iterations(bench::iterations(400))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
