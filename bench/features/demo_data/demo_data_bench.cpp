// A demo run's master data (photos off, the staff already there so no password is hashed) against the same
// rows inserted through bare sqlite3 prepared statements in one transaction; the whole run with its trading
// history on an empty file against its rows inserted the same way, with the statements run, the file size
// and the longest gap of a 1 ms timer on the event loop (over all iterations, with and without the time its
// thread waited for a CPU, and on an idle loop for comparison); and the 127 picture jobs against a local
// stub that answers every request with a picture after 100 ms.
#include "core/services/demo_data_generator.h"
#include "core/session/session_services.h"
#include "data/app_database/app_database.h"
#include "data/converters/date_time_converter.h"
#include "data/database/heap_tuning.h"
#include "features/demo_data/business_days.h"
#include "features/demo_data/mock_data_generator.h"
#include "features/demo_data/mock_photo_fetcher.h"
#include "local_http_server.h"
#include "support/smoke_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace brixo;

class StoppedServer : public SyncServerControl {
public:
    [[nodiscard]] bool isRunning() const override { return false; }
    QCoro::Task<> stop() override { co_return; }
    QCoro::Task<> start() override { co_return; }
};

DemoDataConfig photosOff() {
    DemoDataConfig config;
    config.staffPassword = QStringLiteral("4321");
    config.downloadPhotos = false;
    return config;
}

QDateTime benchNow() {
    return QDateTime(QDate(2026, 5, 13), QTime(10, 0));
}

// The rows a run leaves, table by table, to insert again through bare statements.
struct TableRows {
    QString name;
    QStringList columns;
    std::vector<std::vector<SqlValue>> rows;
};

std::vector<TableRows> dumpTables(AppDatabase& database, bool withUsers = false) {
    return database.database().runSync([withUsers](Connection& connection) {
        std::vector<TableRows> tables;
        for (const SqlRow& table : connection.select(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                 "AND (? OR name NOT IN ('users', 'permissions'))",
                 {qint64{withUsers ? 1 : 0}})) {
            TableRows dump{std::get<QString>(table.value(0)), {}, {}};
            for (const SqlRow& row : connection.select("SELECT * FROM \"" + dump.name + "\"")) {
                dump.columns = row.columnNames();
                std::vector<SqlValue> values;
                for (int i = 0; i < row.size(); ++i)
                    values.push_back(row.value(i));
                dump.rows.push_back(std::move(values));
            }
            if (!dump.rows.empty())
                tables.push_back(std::move(dump));
        }
        return tables;
    });
}

void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* whole = std::get_if<qint64>(&value))
        sqlite3_bind_int64(statement, index, *whole);
    else if (const auto* real = std::get_if<double>(&value))
        sqlite3_bind_double(statement, index, *real);
    else if (const auto* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    } else if (const auto* blob = std::get_if<QByteArray>(&value))
        sqlite3_bind_blob(statement, index, blob->constData(), static_cast<int>(blob->size()),
                          SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(statement, index);
}

// One transaction: the same deletes as the wipe, then every row of every table by a prepared insert.
void insertBare(sqlite3* handle, const std::vector<TableRows>& tables) {
    sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const TableRows& table : tables)
        sqlite3_exec(handle, ("DELETE FROM \"" + table.name + "\"").toUtf8().constData(), nullptr, nullptr,
                     nullptr);
    for (const TableRows& table : tables) {
        QStringList marks;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = ("INSERT INTO \"" + table.name + "\" (\"" + table.columns.join("\", \"") +
                                "\") VALUES (" + marks.join(", ") + ")")
                                   .toUtf8();
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr);
        for (const std::vector<SqlValue>& row : table.rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                bind(statement, static_cast<int>(i) + 1, row[i]);
            if (sqlite3_step(statement) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(handle));
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
}

struct MasterDataFixture {
    MasterDataFixture() {
        database.database().runSync([](Connection& connection) {
            connection.execute(
                "INSERT INTO users (id, name, password, role) VALUES ('admin', 'Admin', 'x', 'admin')");
        });
        // The first run creates the staff; the measured runs then hash nothing.
        QCoro::waitFor(generator.generateMockData());
        tables = dumpTables(database);
    }

    QTemporaryDir folder;
    QTemporaryDir avatars;
    AppDatabase database{folder.path()};
    StoppedServer server;
    MockDataGenerator generator{database, server, photosOff(), avatars.path(), benchNow};
    std::vector<TableRows> tables;
};

MasterDataFixture& masterData() {
    static MasterDataFixture fixture;
    return fixture;
}

void BM_MasterDataRun(benchmark::State& state) {
    MasterDataFixture& fixture = masterData();
    for (auto _ : state)
        QCoro::waitFor(fixture.generator.generateMockData());
}
BENCHMARK(BM_MasterDataRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MasterDataBareSqlite(benchmark::State& state) {
    MasterDataFixture& fixture = masterData();
    QTemporaryDir folder;
    const QString path = folder.filePath("bare.sqlite");
    QFile::copy(fixture.database.filePath(), path);
    sqlite3* handle = nullptr;
    sqlite3_open(path.toUtf8().constData(), &handle);
    sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    for (auto _ : state)
        insertBare(handle, fixture.tables);
    sqlite3_close(handle);
}
BENCHMARK(BM_MasterDataBareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU seconds of every thread of the process: the run's work is on the database worker.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts every statement the connection starts, on the database worker.
int countStatement(unsigned, void* counter, void*, void*) {
    static_cast<std::atomic<qint64>*>(counter)->fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// How long the thread that made it has waited, ready to run, for a CPU: the second field of its schedstat
// (0 where the kernel does not say). Kept open, so a reading is one system call.
class RunQueueWait {
public:
    RunQueueWait()
        : m_file(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    RunQueueWait(const RunQueueWait&) = delete;
    RunQueueWait& operator=(const RunQueueWait&) = delete;
    ~RunQueueWait() {
        if (m_file >= 0)
            ::close(m_file);
    }

    [[nodiscard]] std::uint64_t ns() const {
        std::array<char, 128> text{};
        if (m_file < 0 || ::pread(m_file, text.data(), text.size() - 1, 0) <= 0)
            return 0;
        char* end = nullptr;
        std::strtoull(text.data(), &end, 10);
        return std::strtoull(end, nullptr, 10);
    }

private:
    int m_file;
};

// The longest wait between two ticks of a 1 ms timer while the event loop runs, and the longest once the
// time the event loop's thread stood ready but without a CPU is taken out: on a loaded machine the first
// is the scheduler's, the second what the loop itself was kept from (its own work, or a wait on a lock).
class TimerProbe {
public:
    TimerProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_queuedNs = m_runQueue.ns();
        m_clock.start();
        m_timer.start();
    }
    [[nodiscard]] double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }
    [[nodiscard]] double longestOffRunQueueMs() const {
        return static_cast<double>(m_longestOffQueueNs) / 1e6;
    }

private:
    void tick() {
        const qint64 gapNs = m_clock.nsecsElapsed();
        m_clock.start();
        const std::uint64_t queuedNs = m_runQueue.ns();
        const auto queuedInGap = static_cast<qint64>(queuedNs - m_queuedNs);
        m_queuedNs = queuedNs;
        m_longestNs = std::max(m_longestNs, gapNs);
        m_longestOffQueueNs = std::max(m_longestOffQueueNs, gapNs - queuedInGap);
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    RunQueueWait m_runQueue;
    std::uint64_t m_queuedNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestOffQueueNs = 0;
};

void BM_WholeRunOnAnEmptyFile(benchmark::State& state) {
    std::atomic<qint64> statements = 0;
    double longestGap = 0.0;
    double longestGapOffRunQueue = 0.0;
    qint64 fileBytes = 0;
    std::vector<TableRows> rows;
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        auto database = std::make_unique<AppDatabase>(folder->path());
        QTemporaryDir avatars;
        StoppedServer server;
        MockDataGenerator generator{*database, server, photosOff(), avatars.path(), benchNow};
        generator.setHistorySteps(tradingHistory);
        statements = 0;
        database->database().runSync([&statements](Connection& connection) {
            sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_STMT, countStatement, &statements);
        });

        state.ResumeTiming();
        const double cpuBefore = processCpuSeconds();
        {
            TimerProbe probe;
            QCoro::waitFor(generator.generateMockData());
            longestGap = std::max(longestGap, probe.longestMs());
            longestGapOffRunQueue = std::max(longestGapOffRunQueue, probe.longestOffRunQueueMs());
        }
        cpu += processCpuSeconds() - cpuBefore;
        state.PauseTiming();
        database->database().runSync([](Connection& connection) {
            sqlite3_trace_v2(connection.handle(), 0, nullptr, nullptr);
            connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
        });
        fileBytes = QFileInfo(database->filePath()).size();
        if (rows.empty())
            rows = dumpTables(*database);
        state.ResumeTiming();
    }
    qint64 rowCount = 0;
    for (const TableRows& table : rows)
        rowCount += static_cast<qint64>(table.rows.size());
    state.counters["statements"] = static_cast<double>(statements.load());
    state.counters["rows"] = static_cast<double>(rowCount);
    state.counters["fileMiB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
    state.counters["longestTimerGapMs"] = longestGap;
    state.counters["longestGapOffRunQueueMs"] = longestGapOffRunQueue;
    state.counters["processCpuMs"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeRunOnAnEmptyFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));

// The same probe on an idle event loop for about as long as a run: what the machine alone does to the timer.
void BM_TimerProbeOnAnIdleLoop(benchmark::State& state) {
    double longestGap = 0.0;
    double longestGapOffRunQueue = 0.0;
    for (auto _ : state) {
        TimerProbe probe;
        QEventLoop loop;
        QTimer::singleShot(600, &loop, &QEventLoop::quit);
        loop.exec();
        longestGap = std::max(longestGap, probe.longestMs());
        longestGapOffRunQueue = std::max(longestGapOffRunQueue, probe.longestOffRunQueueMs());
    }
    state.counters["longestTimerGapMs"] = longestGap;
    state.counters["longestGapOffRunQueueMs"] = longestGapOffRunQueue;
}
BENCHMARK(BM_TimerProbeOnAnIdleLoop)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));

// Again on a file whose staff a first run created: no password is hashed, the rest is the transaction.
void BM_WholeRunStaffKept(benchmark::State& state) {
    QTemporaryDir folder;
    QTemporaryDir avatars;
    AppDatabase database{folder.path()};
    StoppedServer server;
    MockDataGenerator generator{database, server, photosOff(), avatars.path(), benchNow};
    generator.setHistorySteps(tradingHistory);
    QCoro::waitFor(generator.generateMockData());
    for (auto _ : state)
        QCoro::waitFor(generator.generateMockData());
}
BENCHMARK(BM_WholeRunStaffKept)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));

// The same rows (the staff and their permissions included) into an empty file through bare statements.
void BM_WholeRunRowsBareSqlite(benchmark::State& state) {
    QTemporaryDir source;
    std::vector<TableRows> tables;
    {
        AppDatabase database{source.path()};
        QTemporaryDir avatars;
        StoppedServer server;
        MockDataGenerator generator{database, server, photosOff(), avatars.path(), benchNow};
        generator.setHistorySteps(tradingHistory);
        QCoro::waitFor(generator.generateMockData());
        tables = dumpTables(database, true);
    }
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = [&] {
            AppDatabase empty{folder.path()};
            empty.database().runSync([](Connection&) {});
            return empty.filePath();
        }();
        sqlite3* handle = nullptr;
        sqlite3_open(path.toUtf8().constData(), &handle);
        sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const double cpuBefore = processCpuSeconds();
        insertBare(handle, tables);
        cpu += processCpuSeconds() - cpuBefore;
        state.PauseTiming();
        sqlite3_close(handle);
        state.ResumeTiming();
    }
    state.counters["processCpuMs"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WholeRunRowsBareSqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(5));

void BM_PictureJobsAt100Ms(benchmark::State& state) {
    LocalHttpServer stub;
    stub.serveFallback([](const QString& path) {
        if (path.startsWith("/w/api.php"))
            return LocalHttpServer::Response{.status = 404};
        return LocalHttpServer::Response{.body = QByteArray(2'000, 'p'), .delayMs = 100};
    });
    const QUrl base = stub.url({});
    const PhotoEndpoints endpoints{base, base, base, base};
    qsizetype pictures = 0;
    for (auto _ : state) {
        const MockPhotos photos = QCoro::waitFor(fetchMockPhotos(endpoints));
        pictures = photos.avatars.size() + photos.byKey.size();
    }
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["mostInFlight"] = stub.mostInFlight();
}
BENCHMARK(BM_PictureJobsAt100Ms)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char** argv) {
    // As the application starts: the time zone read once, freed heap kept for reuse.
    brixo::readLocalTimeZoneOnce();
    brixo::keepFreedHeapForReuse();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
