// The consistent snapshot a client loads after sign-in, on a year of sales (100,000 sales with 3 lines
// each), 10,000 products with two images each and 100,000 audit entries: its time and the peak memory it
// adds to the process, against bare sqlite3 reads of the same tables. Then the same snapshot sent by the
// server to one signed-in client over loopback, with the longest waits of the server PC's stock
// reservations and of another client's "reserveStock" commands made meanwhile, and the same waits with no
// snapshot under way, which tell the machine's share from the snapshot's; beside them a no-op awaited the
// same way on a thread of its own, the share of the machine's scheduling alone, and a page written and synced
// beside the database every 10 ms, the disk's own share of a commit's wait.
#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "data/converters/images_list_converter.h"
#include "data/daos/products_dao.h"
#include "data/daos/sales_fixture.h"
#include "network/commands/command.h"
#include "network/custom_commands/sync_snapshot.h"
#include "network/models/sync_message_v2.h"
#include "network/server/web_socket_server.h"
#include "support/bench_main.h"
#include "support/peak_memory.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWebSocket>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A smoke run's file holds 200 products and 1,000 audit entries, and its reservations run for a fifth of a
// second where a measurement's take seconds.
const int productCount = brixo::bench::fixtureSize(10000, 200);
const int auditCount = brixo::bench::fixtureSize(100000, 1000);
const qint64 reservingMs = brixo::bench::fixtureSize(20'000, 200);
const qint64 longReadMs = brixo::bench::fixtureSize(10'000, 100);
const qint64 afterReadMs = brixo::bench::fixtureSize(2'000, 200);
constexpr int imageBytes = 8 * 1024;
// Enough for every reservation of a run to take a unit and commit, as a till's do.
constexpr qint64 productStock = 1'000'000'000;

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
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {QStringLiteral("image-product-%1").arg(p),
                                 QStringLiteral("Producto %1").arg(p), QStringLiteral("IP%1").arg(p),
                                 productStock, images});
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

void BM_ConsistentSnapshot(benchmark::State& state) {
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

BENCHMARK(BM_ConsistentSnapshot)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(3));

// The tables the snapshot reads (users' modules from permissions), each read whole in one read transaction.
constexpr const char* snapshotTables[] = {"areas",
                                          "products",
                                          "currencies",
                                          "ingredients",
                                          "users",
                                          "permissions",
                                          "sales",
                                          "sale_items",
                                          "working_turns",
                                          "customers",
                                          "suppliers",
                                          "expenses",
                                          "purchases",
                                          "purchase_items",
                                          "sale_returns",
                                          "sale_return_items",
                                          "stock_movements",
                                          "mermas",
                                          "app_settings",
                                          "comandas",
                                          "comanda_items",
                                          "pre_sales",
                                          "cart_instances",
                                          "cart_items",
                                          "product_ingredients",
                                          "user_areas",
                                          "audit_logs",
                                          "exchange_rates",
                                          "expense_categories",
                                          "product_categories",
                                          "fixed_expenses",
                                          "taxes",
                                          "payment_methods"};

// Every column of every row, copied out as a program keeping the values would; answers the bytes read.
std::size_t bareRead(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::size_t bytes = 0;
    std::vector<std::string> kept;
    for (const char* table : snapshotTables) {
        const std::string sql = std::string("SELECT * FROM ") + table;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                const int size = sqlite3_column_bytes(statement, c);
                kept.emplace_back(text ? text : "", std::size_t(size));
                bytes += std::size_t(size);
            }
        sqlite3_finalize(statement);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    benchmark::DoNotOptimize(kept.data());
    return bytes;
}

void BM_BareTableReads(benchmark::State& state) {
    QTemporaryDir directory;
    snapshotFixture(directory);
    const QString path = directory.filePath(QLatin1String(brixo::AppDatabase::fileName));
    double peak = 0.0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        resetPeak();
        const double baseline = peakMiB();
        bytes = bareRead(path);
        peak = std::max(peak, peakMiB() - baseline);
    }
    state.counters["bytes_read"] = double(bytes);
    state.counters["peak_added_MiB"] = peak;
}

BENCHMARK(BM_BareTableReads)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(3));

// Runs the event loop until the condition holds; false after 15 minutes (a loaded machine reads the
// snapshot alone in over a minute). The loop sleeps between events, as the application's does: processEvents
// with a time limit never waits, and a spinning server thread would take a CPU from the threads it waits
// for. The tick wakes it for conditions set on other threads.
template <class Condition> bool waitUntil(Condition done) {
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (timer.elapsed() > 900'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Now on the clock every wait starts on, in nanoseconds.
qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One wait in nanoseconds: when it began, in all, and for a job of the database worker the part before the
// worker took it up and the part it ran there (the rest is the way back to the waiting thread).
struct Wait {
    qint64 start = 0;
    qint64 total = 0;
    qint64 queued = 0;
    qint64 ran = 0;
};

// Waits: the longest and a share of them.
class Waits {
public:
    void add(Wait wait) { m_waits.push_back(wait); }
    void add(const Waits& others) {
        m_waits.insert(m_waits.end(), others.m_waits.begin(), others.m_waits.end());
    }
    void clear() { m_waits.clear(); }
    [[nodiscard]] std::size_t count() const { return m_waits.size(); }
    // Those begun at or after the time.
    [[nodiscard]] Waits from(qint64 start) const {
        Waits later;
        std::copy_if(m_waits.begin(), m_waits.end(), std::back_inserter(later.m_waits),
                     [start](const Wait& wait) { return wait.start >= start; });
        return later;
    }
    // share 1.0 is the longest.
    [[nodiscard]] double percentileMs(double share) const {
        if (m_waits.empty())
            return 0.0;
        std::vector<qint64> sorted;
        sorted.reserve(m_waits.size());
        for (const Wait& wait : m_waits)
            sorted.push_back(wait.total);
        std::sort(sorted.begin(), sorted.end());
        return double(sorted[std::size_t(share * double(sorted.size() - 1))]) / 1e6;
    }
    // The longest of these waits that overlaps the other one, in milliseconds.
    [[nodiscard]] double longestDuringMs(const Wait& other) const {
        qint64 longest = 0;
        for (const Wait& wait : m_waits)
            if (wait.start < other.start + other.total && other.start < wait.start + wait.total)
                longest = std::max(longest, wait.total);
        return double(longest) / 1e6;
    }
    [[nodiscard]] Wait longest() const {
        const auto found = std::max_element(m_waits.begin(), m_waits.end(),
                                            [](const Wait& a, const Wait& b) { return a.total < b.total; });
        return found == m_waits.end() ? Wait{} : *found;
    }

private:
    std::vector<Wait> m_waits;
};

// The calling thread's time so far, in nanoseconds: on a CPU and waiting in the run queue for one (Linux).
struct ThreadTimes {
    qint64 running = 0;
    qint64 runnable = 0;

    static ThreadTimes now() {
        std::ifstream stat("/proc/thread-self/schedstat");
        ThreadTimes times;
        stat >> times.running >> times.runnable;
        return times;
    }
};

// The server's thread, asked every millisecond: the longest time it answered nothing, which any wait it
// shares includes, and how that time went: on a CPU (our own work), waiting for a CPU (the machine's
// load), the rest blocked.
class ThreadGaps {
public:
    ThreadGaps() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        m_longest = {};
        m_last = ThreadTimes::now();
        m_clock.start();
        m_timer.start(1);
    }
    void stop() { m_timer.stop(); }

    struct Gap {
        qint64 wall = 0;
        ThreadTimes times;
    };
    [[nodiscard]] const Gap& longest() const { return m_longest; }

private:
    void tick() {
        const ThreadTimes times = ThreadTimes::now();
        const qint64 wall = m_clock.restart() * 1'000'000;
        if (wall > m_longest.wall)
            m_longest = {wall, {times.running - m_last.running, times.runnable - m_last.runnable}};
        m_last = times;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    ThreadTimes m_last;
    Gap m_longest;
};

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
    [[nodiscard]] const Waits& waits() const { return m_waits; }
    // Reservations that found no stock, which commit nothing.
    [[nodiscard]] int refused() const { return m_refused; }

private:
    QCoro::Task<> reserve() {
        QElapsedTimer waited;
        waited.start();
        ++m_inFlight;
        Wait wait{.start = nowNs()};
        const bool reserved = co_await m_database.database().run([&waited, &wait](brixo::Connection& c) {
            wait.queued = waited.nsecsElapsed();
            const bool taken = brixo::ProductsDao().reserveStock(c, QStringLiteral("image-product-0"), 1);
            wait.ran = waited.nsecsElapsed() - wait.queued;
            return taken;
        });
        wait.total = waited.nsecsElapsed();
        m_waits.add(wait);
        if (!reserved)
            ++m_refused;
        --m_inFlight;
    }

    brixo::AppDatabase& m_database;
    QTimer m_timer;
    Waits m_waits;
    int m_inFlight = 0;
    int m_refused = 0;
};

// A no-op handed every 10 ms to an idle thread of its own and awaited as the reservations are: the same
// hops between threads with no work and no file, which shows the machine's share of any wait.
class NoOps {
public:
    NoOps() {
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ping(); });
        m_timer.start(10);
    }

    void stop() {
        m_timer.stop();
        waitUntil([this] { return m_inFlight == 0; });
    }
    [[nodiscard]] const Waits& waits() const { return m_waits; }

private:
    QCoro::Task<> ping() {
        QElapsedTimer waited;
        waited.start();
        const qint64 start = nowNs();
        ++m_inFlight;
        co_await QtConcurrent::run(&m_pool, [] {});
        m_waits.add({.start = start, .total = waited.nsecsElapsed()});
        --m_inFlight;
    }

    QThreadPool m_pool;
    QTimer m_timer;
    Waits m_waits;
    int m_inFlight = 0;
};

// A page written and synced every 10 ms to a file of its own beside the database, on a thread of its own:
// what the disk alone makes a commit wait, which no code of ours can take off a reservation.
class DiskSyncs {
public:
    explicit DiskSyncs(const QString& directory)
        : m_path(QDir(directory).filePath(QStringLiteral("disk-syncs"))) {
        m_file = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_CREAT, 0644);
        m_thread = std::thread([this] { run(); });
    }
    ~DiskSyncs() { stop(); }

    void stop() {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_file >= 0)
            ::close(m_file);
        m_file = -1;
        QFile::remove(m_path);
    }
    // Valid once stopped.
    [[nodiscard]] const Waits& waits() const { return m_waits; }

private:
    void run() {
        const std::string page(4096, 'x');
        while (!m_stopping) {
            QElapsedTimer waited;
            waited.start();
            const qint64 start = nowNs();
            if (::pwrite(m_file, page.data(), page.size(), 0) < 0 || ::fdatasync(m_file) != 0)
                return;
            m_waits.add({.start = start, .total = waited.nsecsElapsed()});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    QString m_path;
    int m_file = -1;
    std::atomic<bool> m_stopping = false;
    Waits m_waits;
    std::thread m_thread;
};

QString helloFrame(const QString& name) {
    return brixo::SyncMessageV2::hello(name, std::nullopt, name).encode();
}

QString signInFrame() {
    return brixo::SyncMessageV2::authRequest(QStringLiteral("bench"), QStringLiteral("1234")).encode();
}

bool isEnd(const QString& text) {
    return QStringView(text).left(200).contains(QLatin1String("\"type\":\"snapshotEnd\""));
}

// The loading client on a thread of its own: receiving and parsing the snapshot's frames takes nothing from
// the server's thread, which this process shares with it.
class Loader {
public:
    explicit Loader(quint16 port) {
        m_thread.start();
        m_socket = new QWebSocket;
        m_socket->moveToThread(&m_thread);
        QMetaObject::invokeMethod(m_socket, [this, port] {
            m_socket->setMaxAllowedIncomingMessageSize(std::numeric_limits<quint64>::max());
            m_socket->setMaxAllowedIncomingFrameSize(std::numeric_limits<quint64>::max());
            QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket,
                             [this](const QString& text) {
                                 ++m_frames;
                                 if (isEnd(text))
                                     m_ended = true;
                             });
            QObject::connect(m_socket, &QWebSocket::connected, m_socket, [this] {
                m_socket->sendTextMessage(helloFrame(QStringLiteral("loader")));
                m_socket->sendTextMessage(signInFrame());
            });
            m_socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        });
    }
    ~Loader() {
        m_socket->deleteLater();
        m_thread.quit();
        m_thread.wait();
    }

    [[nodiscard]] bool signedIn() const { return m_frames >= 2; }
    [[nodiscard]] bool ended() const { return m_ended; }
    void requestSnapshot() {
        m_ended = false;
        QMetaObject::invokeMethod(m_socket, [socket = m_socket] {
            socket->sendTextMessage(brixo::SyncMessageV2::snapshotRequest().encode());
        });
    }

private:
    QThread m_thread;
    QWebSocket* m_socket = nullptr;
    std::atomic<int> m_frames = 0;
    std::atomic<bool> m_ended = false;
};

// Another client at the till: a "reserveStock" of one unit whenever the previous one answered, 10 ms apart,
// each timed from its sending to its result.
class ClientReservations {
public:
    explicit ClientReservations(quint16 port) {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            ++m_frames;
            if (m_pending && text.contains(QLatin1String("\"type\":\"commandResult\""))) {
                m_waits.add({.start = m_sentAt, .total = m_waited.nsecsElapsed()});
                m_pending = false;
            }
        });
        m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
        m_socket.sendTextMessage(helloFrame(QStringLiteral("till")));
        m_socket.sendTextMessage(signInFrame());
        waitUntil([this] { return m_frames >= 2; });
        QObject::connect(&m_timer, &QTimer::timeout, [this] { reserve(); });
    }

    void start() {
        m_waits.clear();
        m_timer.start(10);
    }
    void stop() {
        m_timer.stop();
        waitUntil([this] { return !m_pending; });
    }
    [[nodiscard]] const Waits& waits() const { return m_waits; }

private:
    void reserve() {
        if (m_pending)
            return;
        m_pending = true;
        m_waited.start();
        m_sentAt = nowNs();
        m_socket.sendTextMessage(
            brixo::SyncMessageV2::command(brixo::Command::custom("reserveStock", "product",
                                                                 QStringLiteral("image-product-1"),
                                                                 brixo::Json{{"quantity", 1}}))
                .encode());
    }

    QWebSocket m_socket;
    QTimer m_timer;
    QElapsedTimer m_waited;
    qint64 m_sentAt = 0;
    bool m_pending = false;
    int m_frames = 0;
    Waits m_waits;
};

// Writes the fixture has left in the page cache are flushed before any timing: their write-back would
// otherwise go on beside the timed commits and show in their syncs (and in the disk probe) as the fixture's
// cost, not the server's. Commits themselves stay synced as the application makes them.
void flushFilesOf(const QTemporaryDir& directory) {
    const int folder = ::open(directory.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    ::syncfs(folder);
    ::close(folder);
}

// The file, its server and the two clients: the loader signed in, the till ready.
struct ServedFile {
    QTemporaryDir directory;
    std::unique_ptr<brixo::AppDatabase> database;
    std::unique_ptr<brixo::WebSocketServer> server;
    std::unique_ptr<Loader> loader;
    std::unique_ptr<ClientReservations> till;

    ServedFile() {
        snapshotFixture(directory);
        database = std::make_unique<brixo::AppDatabase>(directory.path());
        database->database().runSync([](brixo::Connection& c) {
            c.execute(
                QStringLiteral(
                    "INSERT INTO users (id, name, password, role) VALUES ('bench', 'bench', ?, 'admin')"),
                {brixo::PasswordHasher::hash(QStringLiteral("1234"))});
        });
        brixo::WebSocketServerOptions options;
        options.port = 0;
        options.address = QHostAddress::LocalHost;
        server = std::make_unique<brixo::WebSocketServer>(*database, options);
        server->start();
        loader = std::make_unique<Loader>(server->port());
        waitUntil([&] { return loader->signedIn(); });
        till = std::make_unique<ClientReservations>(server->port());
        flushFilesOf(directory);
    }
    ~ServedFile() {
        till.reset();
        loader.reset();
        server->stop();
    }
};

// Both kinds of reservation and the server thread's gaps, over one stretch of time.
struct Meanwhile {
    Waits serverPc;
    int serverPcRefused = 0;
    Waits client;
    Waits noOp;
    Waits diskSync;
    ThreadGaps::Gap longestGap;

    // Another stretch's added, as if one.
    void add(const Meanwhile& other) {
        serverPc.add(other.serverPc);
        serverPcRefused += other.serverPcRefused;
        client.add(other.client);
        noOp.add(other.noOp);
        diskSync.add(other.diskSync);
        if (other.longestGap.wall > longestGap.wall)
            longestGap = other.longestGap;
    }
};

template <class During> Meanwhile reservingDuring(ServedFile& file, During during) {
    ThreadGaps gaps;
    Reservations reservations(*file.database);
    NoOps noOps;
    DiskSyncs diskSyncs(file.directory.path());
    file.till->start();
    gaps.start();
    during();
    gaps.stop();
    reservations.stop();
    noOps.stop();
    diskSyncs.stop();
    file.till->stop();
    return {reservations.waits(), reservations.refused(), file.till->waits(),
            noOps.waits(),        diskSyncs.waits(),      gaps.longest()};
}

void reportMeanwhile(benchmark::State& state, const Meanwhile& meanwhile) {
    state.counters["pc_reserve_p50_ms"] = meanwhile.serverPc.percentileMs(0.5);
    state.counters["pc_reserve_p99_ms"] = meanwhile.serverPc.percentileMs(0.99);
    state.counters["pc_reserve_max_ms"] = meanwhile.serverPc.percentileMs(1.0);
    state.counters["pc_reserves_refused"] = meanwhile.serverPcRefused;
    const Wait longest = meanwhile.serverPc.longest();
    state.counters["pc_max_queued_ms"] = double(longest.queued) / 1e6;
    state.counters["pc_max_ran_ms"] = double(longest.ran) / 1e6;
    state.counters["client_reserve_p50_ms"] = meanwhile.client.percentileMs(0.5);
    state.counters["client_reserve_p99_ms"] = meanwhile.client.percentileMs(0.99);
    state.counters["client_reserve_max_ms"] = meanwhile.client.percentileMs(1.0);
    state.counters["client_reserves"] = double(meanwhile.client.count());
    state.counters["noop_p50_ms"] = meanwhile.noOp.percentileMs(0.5);
    state.counters["noop_p99_ms"] = meanwhile.noOp.percentileMs(0.99);
    state.counters["noop_max_ms"] = meanwhile.noOp.percentileMs(1.0);
    state.counters["disk_sync_p99_ms"] = meanwhile.diskSync.percentileMs(0.99);
    state.counters["disk_sync_max_ms"] = meanwhile.diskSync.percentileMs(1.0);
    // Near the longest reservation's wait: the disk stood still as long, or the wait was ours.
    state.counters["disk_sync_during_pc_max_ms"] = meanwhile.diskSync.longestDuringMs(longest);
    const ThreadGaps::Gap& gap = meanwhile.longestGap;
    state.counters["server_thread_gap_max_ms"] = double(gap.wall) / 1e6;
    state.counters["gap_on_cpu_ms"] = double(gap.times.running) / 1e6;
    state.counters["gap_runnable_ms"] = double(gap.times.runnable) / 1e6;
}

void BM_SnapshotSentToOneClient(benchmark::State& state) {
    ServedFile file;
    double peak = 0.0;
    qint64 characters = 0;
    Meanwhile everySend;
    for (auto _ : state) {
        resetPeak();
        const double baseline = peakMiB();
        const qint64 sentBefore = file.server->charactersSent();
        bool ended = false;
        everySend.add(reservingDuring(file, [&] {
            file.loader->requestSnapshot();
            ended = waitUntil([&] { return file.loader->ended(); });
        }));
        if (!ended) {
            state.SkipWithError("no snapshotEnd");
            break;
        }
        peak = std::max(peak, peakMiB() - baseline);
        characters = file.server->charactersSent() - sentBefore;
    }
    state.counters["characters_sent"] = double(characters);
    state.counters["peak_added_MiB"] = peak;
    reportMeanwhile(state, everySend);
}

BENCHMARK(BM_SnapshotSentToOneClient)->Unit(benchmark::kMillisecond)->Iterations(brixo::bench::iterations(3));

// The same reservations for 20 s with no snapshot under way: what the machine and the file cost them alone.
void BM_ReservationsWithoutSnapshot(benchmark::State& state) {
    ServedFile file;
    Meanwhile last;
    for (auto _ : state)
        last = reservingDuring(file, [] {
            QElapsedTimer stretch;
            stretch.start();
            waitUntil([&] { return stretch.elapsed() >= reservingMs; });
        });
    reportMeanwhile(state, last);
}

BENCHMARK(BM_ReservationsWithoutSnapshot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(brixo::bench::iterations(1));

// A read of 10 s beside the worker, as a snapshot's, while the same reservations go on, then 2 s more: the
// reservations begun after the read's end, whose first commit once copied back all that the read held, apart
// from those made during it. Without the sending, the disk's noise of a long send stays out.
void BM_ReservationsAfterALongRead(benchmark::State& state) {
    ServedFile file;
    Waits during;
    Waits after;
    Waits diskSyncs;
    for (auto _ : state) {
        std::atomic<qint64> readEnd = 0;
        const Meanwhile meanwhile = reservingDuring(file, [&] {
            QCoro::Task<qint64> reading = file.database->database().read([&readEnd](brixo::Connection& c) {
                const qint64 products = brixo::ProductsDao().getAllProducts(c).size();
                std::this_thread::sleep_for(std::chrono::milliseconds(longReadMs));
                readEnd = nowNs();
                return products;
            });
            QElapsedTimer stretch;
            waitUntil([&] { return readEnd != 0; });
            stretch.start();
            waitUntil([&] { return stretch.elapsed() >= afterReadMs; });
            benchmark::DoNotOptimize(QCoro::waitFor(std::move(reading)));
        });
        const Waits later = meanwhile.serverPc.from(readEnd);
        after.add(later);
        during.add(meanwhile.serverPc);
        diskSyncs.add(meanwhile.diskSync);
    }
    const Wait longest = after.longest();
    state.counters["after_read_max_ms"] = after.percentileMs(1.0);
    state.counters["after_read_max_queued_ms"] = double(longest.queued) / 1e6;
    state.counters["after_read_max_ran_ms"] = double(longest.ran) / 1e6;
    state.counters["after_read_p50_ms"] = after.percentileMs(0.5);
    state.counters["all_max_ms"] = during.percentileMs(1.0);
    state.counters["all_p99_ms"] = during.percentileMs(0.99);
    state.counters["disk_sync_max_ms"] = diskSyncs.percentileMs(1.0);
    state.counters["disk_sync_during_after_read_max_ms"] = diskSyncs.longestDuringMs(longest);
}

BENCHMARK(BM_ReservationsAfterALongRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(brixo::bench::iterations(3));

} // namespace

int main(int argc, char** argv) {
    return brixo::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
