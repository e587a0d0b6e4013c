#include "data/database/connection.h"
#include "data/database/database.h"
#include "data/database/wal_checkpointer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brixo::detail {
namespace {

constexpr qint64 rowBytes = 4000; // about a page a row

// The write-ahead log as its index (the -shm file) holds it, read as SQLite lays it out in native byte
// order: the frames the log holds since it last started over, and those of them copied into the file.
struct LogIndex {
    quint32 frames = 0;
    quint32 copied = 0;

    static LogIndex of(const QString& databasePath) {
        QFile index(databasePath + QStringLiteral("-shm"));
        LogIndex read;
        if (!index.open(QIODevice::ReadOnly))
            return read;
        const QByteArray header = index.read(100);
        if (header.size() == 100) {
            std::memcpy(&read.frames, header.constData() + 16, sizeof read.frames);
            std::memcpy(&read.copied, header.constData() + 96, sizeof read.copied);
        }
        return read;
    }
    [[nodiscard]] bool allCopied() const { return frames == copied; }
};

void insertBlobs(Connection& connection, qint64 rows) {
    connection.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO blobs (data) SELECT randomblob(?) FROM n"),
        {rows, rowBytes});
}

qint64 blobCount(Connection& connection) {
    return std::get<qint64>(connection.select(QStringLiteral("SELECT count(*) FROM blobs")).front().value(0));
}

// Waits while the condition is false, for 20 s at most; between looks, the step (the worker's idle call).
bool within20s(
    const std::function<bool()>& condition, const std::function<void()>& step = [] {}) {
    const QDeadlineTimer limit(20000);
    while (!condition()) {
        if (limit.hasExpired())
            return false;
        step();
        QThread::msleep(5);
    }
    return true;
}

sqlite3* cannotOpen(const QString&) {
    return nullptr;
}

// Opens and reads, but every checkpoint on it fails: a read-only connection cannot copy the log.
sqlite3* checkpointsFail(const QString& filePath) {
    sqlite3* connection = nullptr;
    sqlite3_open_v2(filePath.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(connection, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    return connection;
}

// A file and its writer, as the worker holds them.
struct LogFile {
    QTemporaryDir dir;
    std::unique_ptr<Connection> writer;

    LogFile() {
        writer = Connection::open(path());
        writer->execute(QStringLiteral("CREATE TABLE blobs (id INTEGER PRIMARY KEY, data BLOB)"));
    }
    [[nodiscard]] QString path() const { return dir.filePath(QStringLiteral("test.sqlite")); }
    [[nodiscard]] LogIndex log() const { return LogIndex::of(path()); }
    [[nodiscard]] bool logRemoved() const { return !QFileInfo::exists(path() + QStringLiteral("-wal")); }
    // As the worker ends: the checkpointer first, then the last connection, whose close empties the log.
    void close(WalCheckpointer& checkpointer) {
        checkpointer.stop();
        writer.reset();
    }
};

class WalCheckpointerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "database_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
};

// Wherever the checkpointer stands, every round of writes past the log's limit reaches the file and the log
// starts over rather than growing: beside the writer while its connection works, in the writer's commits and
// idle calls when it cannot open one or its checkpoints fail.
TEST_F(WalCheckpointerTest, EveryRoundIsCopiedBackAndTheLogStartsOverWhereverTheCheckpointerStands) {
    struct Case {
        const char* name;
        WalCheckpointer::Opener open;
        bool opens;
        bool runsBeside;
    };
    const Case cases[] = {
        {"its own connection", &WalCheckpointer::openReadWrite, true, true},
        {"no connection", &cannotOpen, false, false},
        {"a connection whose checkpoints fail", &checkpointsFail, true, false},
    };
    constexpr int rounds = 4;
    constexpr qint64 rowsPerRound = 1200; // past the limit every round
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LogFile file;
        WalCheckpointer checkpointer(test.open);
        checkpointer.attach(*file.writer);
        if (test.opens) {
            ASSERT_TRUE(within20s([&] { return checkpointer.running(); }));
        }
        for (int round = 1; round <= rounds; ++round) {
            insertBlobs(*file.writer, rowsPerRound);
            EXPECT_LT(qint64(file.log().frames), 2 * rowsPerRound)
                << "round " << round << ": the log did not start over";
            ASSERT_TRUE(within20s([&] { return file.log().allCopied(); },
                                  [&] { checkpointer.finishCopy(*file.writer); }))
                << "round " << round << " was not copied back";
        }
        EXPECT_EQ(checkpointer.running(), test.runsBeside);
        EXPECT_GE(QFileInfo(file.path()).size(), rounds * rowsPerRound * rowBytes);
        EXPECT_EQ(blobCount(*Connection::openReadOnly(file.path())), rounds * rowsPerRound);
        file.close(checkpointer);
        EXPECT_TRUE(file.logRemoved());
        EXPECT_EQ(blobCount(*Connection::open(file.path())), rounds * rowsPerRound);
    }
}

// One-row commits go on while a long read holds the log, as a till's during a snapshot: the read keeps its
// one view, no commit is lost, and once the read has ended the copies catch up and the log starts over.
TEST_F(WalCheckpointerTest, CommitsDuringALongReadAreAllKeptAndTheLogStartsOverAfterIt) {
    constexpr qint64 readFrom = 100;
    constexpr qint64 readUntil = 1100; // the log past its limit while the read is open
    LogFile file;
    file.writer->execute(
        QStringLiteral("PRAGMA synchronous = NORMAL")); // the same log, with no sync a commit
    WalCheckpointer checkpointer;
    checkpointer.attach(*file.writer);
    ASSERT_TRUE(within20s([&] { return checkpointer.running(); }));
    const auto commit = [&] {
        insertBlobs(*file.writer, 1);
        checkpointer.finishCopy(*file.writer); // the worker, idle after the job
    };
    auto reader = Connection::openReadOnly(file.path());
    qint64 commits = 0;
    qint64 seenAtStart = 0;
    while (commits < readUntil) {
        commit();
        if (++commits == readFrom) {
            reader->execute(QStringLiteral("BEGIN"));
            seenAtStart = blobCount(*reader);
        }
    }
    EXPECT_EQ(seenAtStart, readFrom);
    EXPECT_EQ(blobCount(*reader), seenAtStart);
    const quint32 heldFrames = file.log().frames;
    EXPECT_GE(heldFrames, quint32(WalCheckpointer::pageLimit));
    reader->execute(QStringLiteral("COMMIT"));
    // The tills go on committing; a log that never started over would only grow.
    while (file.log().frames >= heldFrames && commits < readUntil + 3000) {
        commit();
        ++commits;
        QThread::msleep(1);
    }
    EXPECT_LT(file.log().frames, heldFrames) << "the log did not start over";
    EXPECT_TRUE(checkpointer.running());
    EXPECT_EQ(std::get<qint64>(
                  reader
                      ->select(QStringLiteral("SELECT count(DISTINCT id) FROM blobs WHERE length(data) = ?"),
                               {rowBytes})
                      .front()
                      .value(0)),
              commits);
    reader.reset();
    file.close(checkpointer);
    EXPECT_TRUE(file.logRemoved());
    EXPECT_EQ(blobCount(*Connection::open(file.path())), commits);
}

// The worker hands its checkpoints to one beside it, and its close still copies the rest and removes the log.
TEST_F(WalCheckpointerTest, TheWorkersLogIsCopiedBackAndRemovedAtItsClose) {
    constexpr int rounds = 3;
    constexpr qint64 rowsPerRound = 1200;
    LogFile file;
    file.writer.reset();
    Database db(file.dir.path(), QStringLiteral("test.sqlite"));
    for (int round = 1; round <= rounds; ++round) {
        db.runSync([&](Connection& c) { insertBlobs(c, rowsPerRound); });
        ASSERT_TRUE(within20s([&] { return file.log().allCopied(); }))
            << "round " << round << " was not copied back";
    }
    EXPECT_LT(QFileInfo(file.path() + QStringLiteral("-wal")).size(), 2 * rowsPerRound * rowBytes);
    db.close();
    EXPECT_TRUE(file.logRemoved());
    EXPECT_EQ(blobCount(*Connection::open(file.path())), rounds * rowsPerRound);
}

} // namespace
} // namespace brixo::detail
