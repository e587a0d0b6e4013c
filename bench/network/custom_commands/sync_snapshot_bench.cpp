// The consistent snapshot a client loads after sign-in, on a year of sales (100,000 sales with 3 lines
// each), 10,000 products with two images each and 100,000 audit entries: its time and the peak memory it
// adds to the process. Then the same snapshot sent by the server to one signed-in client over loopback,
// with the longest wait of the server PC's stock reservations made meanwhile.
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "data/converters/images_list_converter.h"
#include "data/daos/products_dao.h"
#include "data/daos/sales_fixture.h"
#include "network/custom_commands/sync_snapshot.h"
#include "network/models/sync_message_v2.h"
#include "network/server/web_socket_server.h"
#include "support/peak_memory.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <limits>
#include <string>

namespace {

constexpr int productCount = 10000;
constexpr int auditCount = 100000;
constexpr int imageBytes = 8 * 1024;

// The sales fixture less one line of each sale, with the products and audit entries added.
void snapshotFixture(const QTemporaryDir& directory) {
    const QString path = directory.filePath(QLatin1String(brixo::AppDatabase::fileName));
    QFile::copy(brixo::bench::salesFixture().filePath, path);
    auto connection = brixo::Connection::open(path);
    connection->transaction([&] {
        connection->execute(QStringLiteral("DELETE FROM sale_items WHERE id LIKE '%-line-3'"));
        const QByteArray image(imageBytes, 'x');
        const QByteArray images = brixo::ImagesListConverter::toSql({image, image});
        for (int p = 0; p < productCount; ++p)
            connection->execute(QStringLiteral("INSERT INTO products (id, name, code, stock, images) "
                                               "VALUES (?, ?, ?, 100, ?)"),
                                {QStringLiteral("image-product-%1").arg(p),
                                 QStringLiteral("Producto %1").arg(p), QStringLiteral("IP%1").arg(p),
                                 images});
        connection->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i < ?) INSERT INTO audit_logs (id, action, entity_type, "
                                           "details, user_id, user_name, created_at) SELECT 'audit-' || i, "
                                           "'create', 'sale', 'Total: 10.00 - Items: 3', 'user-0', "
                                           "'Usuario 0', 1735689600 + i FROM n"),
                            {qint64(auditCount)});
    });
}

using brixo::bench::peakMiB;
using brixo::bench::resetPeak;

void makeApplication() {
    static int argc = 1;
    static char name[] = "sync_snapshot_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

void BM_ConsistentSnapshot(benchmark::State& state) {
    makeApplication();
    QTemporaryDir directory;
    snapshotFixture(directory);
    brixo::AppDatabase database(directory.path());
    double baseline = 0.0;
    double peak = 0.0;
    std::size_t rows = 0;
    for (auto _ : state) {
        resetPeak();
        baseline = peakMiB();
        const brixo::ConsistentSnapshot snapshot = QCoro::waitFor(brixo::getConsistentSnapshot(database));
        peak = std::max(peak, peakMiB() - baseline);
        rows = 0;
        for (const auto& table : snapshot.tables)
            rows += table.size();
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_added_MiB"] = peak;
}

BENCHMARK(BM_ConsistentSnapshot)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs the event loop until the condition holds; false after 120 s.
template <class Condition> bool waitUntil(Condition done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 120'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// A reservation of one unit every 10 ms on the server PC's worker, each timed from its request to the
// moment its coroutine goes on: what a cashier's tap waits.
class Reservations {
public:
    explicit Reservations(brixo::AppDatabase& database)
        : m_database(database) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { reserve(); });
        m_timer.start(10);
    }

    // Lets the reservations under way finish.
    void stop() {
        m_timer.stop();
        waitUntil([this] { return m_inFlight == 0; });
    }
    [[nodiscard]] double longestMs() const { return double(m_longest) / 1e6; }

private:
    QCoro::Task<> reserve() {
        QElapsedTimer waited;
        waited.start();
        ++m_inFlight;
        co_await m_database.database().run([](brixo::Connection& c) {
            return brixo::ProductsDao().reserveStock(c, QStringLiteral("image-product-0"), 1);
        });
        m_longest = std::max(m_longest, waited.nsecsElapsed());
        --m_inFlight;
    }

    brixo::AppDatabase& m_database;
    QTimer m_timer;
    qint64 m_longest = 0;
    int m_inFlight = 0;
};

void BM_SnapshotSentToOneClient(benchmark::State& state) {
    makeApplication();
    QTemporaryDir directory;
    snapshotFixture(directory);
    brixo::AppDatabase database(directory.path());
    database.database().runSync([](brixo::Connection& c) {
        c.execute(QStringLiteral("INSERT INTO users (id, name, password, role) VALUES ('bench', 'bench', ?, 'admin')"),
                  {brixo::PasswordHasher::hash(QStringLiteral("1234"))});
    });
    brixo::WebSocketServerOptions options;
    options.port = 0;
    options.address = QHostAddress::LocalHost;
    brixo::WebSocketServer server(database, options);
    server.start();
    QWebSocket client;
    client.setMaxAllowedIncomingMessageSize(std::numeric_limits<quint64>::max());
    int frames = 0;
    bool ended = false;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& text) {
        ++frames;
        ended = ended || text.contains(QLatin1String("\"type\":\"snapshotEnd\""));
    });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port())));
    waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; });
    client.sendTextMessage(brixo::SyncMessageV2::hello(QStringLiteral("bench"), std::nullopt, QStringLiteral("d")).encode());
    client.sendTextMessage(brixo::SyncMessageV2::authRequest(QStringLiteral("bench"), QStringLiteral("1234")).encode());
    waitUntil([&] { return frames >= 2; });

    double longestReservationMs = 0.0;
    double peak = 0.0;
    qint64 characters = 0;
    for (auto _ : state) {
        ended = false;
        resetPeak();
        const double baseline = peakMiB();
        const qint64 sentBefore = server.charactersSent();
        Reservations reservations(database);
        client.sendTextMessage(brixo::SyncMessageV2::snapshotRequest().encode());
        if (!waitUntil([&] { return ended; })) {
            state.SkipWithError("no snapshotEnd");
            break;
        }
        reservations.stop();
        longestReservationMs = std::max(longestReservationMs, reservations.longestMs());
        peak = std::max(peak, peakMiB() - baseline);
        characters = server.charactersSent() - sentBefore;
    }
    state.counters["characters_sent"] = double(characters);
    state.counters["peak_added_MiB"] = peak;
    state.counters["longest_reservation_wait_ms"] = longestReservationMs;
    server.stop();
}

BENCHMARK(BM_SnapshotSentToOneClient)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
