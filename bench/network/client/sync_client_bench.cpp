// From connect() to connected on loopback (the reachability check, the WebSocket open, hello and helloAck)
// against the real sync server, beside a bare QWebSocket opening to a bare server. Then a scan of a named
// /24 whose 254 hosts map to ports of 127.0.0.1, three of which answer the status route: the time to the
// list and the most probes under way at once.
#include "data/app_database/app_database.h"
#include "local_http_server.h"
#include "network/client/sync_client.h"
#include "network/discovery/tcp_discovery_service.h"
#include "network/server/web_socket_server.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace brixo;

// The sync server, the bare server and the scan's redirected probes all use this address, so the
// timings hold no real network travel.
const QHostAddress loopback(QHostAddress::LocalHost);

// Runs this thread's event loop until the condition holds, or gives up after 10 seconds and
// returns false. The condition is tested before the first events are processed, so one that
// already holds costs no wait. The bare sockets need this loop to make progress, so a plain sleep
// here would stall them.
template <class Condition> bool waitUntil(Condition done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10'000)
            return false;
        // The 10 ms limit brings control back to the loop, so the condition and the deadline are
        // tested again even while events keep arriving.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

void BM_Connect_SyncClient(benchmark::State& state) {
    QTemporaryDir directory;
    AppDatabase database(directory.path());
    WebSocketServerOptions options;
    // Port 0 lets the system choose a free port, so server.port() has to be read after start() to
    // build the address.
    options.port = 0;
    options.address = loopback;
    WebSocketServer server(database, options);
    server.start();
    const QString url = QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port());
    for (auto _ : state) {
        // A new client for each pass keeps state from an earlier connection out of the
        // measurement. Its construction is timed together with connect().
        SyncClient client(QStringLiteral("client_1"), QStringLiteral("Bench"), QStringLiteral("device"), url);
        QCoro::waitFor(client.connect());
        state.PauseTiming();
        // That connect() has finished does not show that it succeeded, so the state decides
        // whether the pass counts.
        if (client.state() != SyncClientState::connected) {
            state.SkipWithError("not connected");
            break;
        }
        QCoro::waitFor(client.disconnect());
        // The next pass connects under the same client id. Waiting for the server to drop this
        // client keeps the two connections from overlapping.
        waitUntil([&server] { return server.clientCount() == 0; });
        state.ResumeTiming();
    }
    server.stop();
}

void BM_Connect_BareWebSocket(benchmark::State& state) {
    QWebSocketServer server(QStringLiteral("bare"), QWebSocketServer::NonSecureMode);
    server.listen(loopback);
    // Holds the server ends of the connections. It is declared after the server, so it is
    // destroyed first; the sockets are the server's children, and the server would otherwise
    // delete them before these pointers did.
    std::vector<std::unique_ptr<QWebSocket>> accepted;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        while (QWebSocket* socket = server.nextPendingConnection())
            accepted.emplace_back(socket);
    });
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.serverPort()));
    for (auto _ : state) {
        QWebSocket socket;
        socket.open(url);
        // open() just starts the handshake. This timed wait runs the loop that serves both ends,
        // up to the point where the client side is connected.
        if (!waitUntil([&socket] { return socket.state() == QAbstractSocket::ConnectedState; })) {
            state.SkipWithError("not open");
            break;
        }
        state.PauseTiming();
        socket.close();
        waitUntil([&socket] { return socket.state() == QAbstractSocket::UnconnectedState; });
        // Frees the accepted sockets outside the timing, so they don't pile up from pass to pass.
        accepted.clear();
        state.ResumeTiming();
    }
}

void BM_Scan_NamedSubnetThreeAnswer(benchmark::State& state) {
    LocalHttpServer answering[3];
    std::map<QString, quint16> ports;
    const char* hosts[] = {"192.168.77.12", "192.168.77.130", "192.168.77.254"};
    // The map is keyed by the address as text, and the route below looks it up with toString(), so
    // the names above must be in that same form.
    for (int n = 0; n < 3; ++n) {
        answering[n].serve(QStringLiteral("/api/status"),
                           {.body = R"({"status":"ok","clients":1,"name":"Caja"})"});
        ports[QString::fromLatin1(hosts[n])] = static_cast<quint16>(answering[n].url({}).port());
    }
    QTcpServer closed;
    // Listening and closing again yields a port number with no listener behind it. Probes sent
    // there are refused by loopback instead of reaching a server.
    closed.listen(loopback);
    const quint16 closedPort = closed.serverPort();
    closed.close();
    DiscoveryNetwork network;
    network.interfaceAddresses = [] {
        return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.40"))};
    };
    // Every probe reaches 127.0.0.1; the named addresses are data only.
    network.route = [ports, closedPort](const NetworkEndpoint& meant) {
        const auto port = ports.find(meant.address.toString());
        return NetworkEndpoint{loopback, port == ports.end() ? closedPort : port->second};
    };
    int peak = 0;
    for (auto _ : state) {
        TcpDiscoveryService scanner(network);
        const std::vector<DiscoveredServer> found = QCoro::waitFor(scanner.scan());
        if (found.size() != 3) {
            state.SkipWithError("not three servers");
            break;
        }
        // The scanner is new in each pass, so the reported figure is the peak of the last scan,
        // not the highest of them all.
        peak = scanner.peakProbes();
    }
    state.counters["probes_at_once"] = peak;
}

BENCHMARK(BM_Connect_SyncClient)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_Connect_BareWebSocket)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));
BENCHMARK(BM_Scan_NamedSubnetThreeAnswer)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
