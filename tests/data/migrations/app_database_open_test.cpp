/*
 * Checks how opening the app database fails or waits when the file in its place is unusable or
 * locked. Each test prepares a file in a temporary folder, opens it through AppDatabase with an
 * empty job, and looks at the resulting DatabaseOpenError, the log and the folder. For refused and
 * damaged files the main rule is that the open writes nothing, so a digest taken before is
 * compared with one taken after. The lock tests use a second process and shortened timeouts to
 * tell a wait that succeeds from one that gives up.
 */
#include "data/app_database/app_database.h"
#include "data/database/database_open_error.h"
#include "migration_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace brixo::testing {
namespace {

using namespace std::chrono_literals;
using Cause = DatabaseOpenError::Cause;

QString databasePath(const QTemporaryDir& dir) {
    return dir.filePath(QLatin1String(AppDatabase::fileName));
}

// Opens the app database once and returns how it failed; fails the test when it opened.
DatabaseOpenError failedOpen(const QString& directory, BusyTimeouts timeouts = {}) {
    AppDatabase database(directory, timeouts);
    try {
        // Constructing AppDatabase does not touch the disk, so an empty job is run to force the
        // open. runSync passes the open's exception on to the caller.
        database.database().runSync([](Connection&) {});
    } catch (const DatabaseOpenError& error) {
        // The error is returned by value, so it outlives the database object, which is destroyed
        // on leaving this function.
        return error;
    }
    // FAIL cannot be used in a function that returns a value, so the failure is only recorded. The
    // error returned next has the cause Other, which no test here expects, so the caller's check
    // of the cause fails as well.
    ADD_FAILURE() << "the open succeeded";
    return {Cause::Other, directory};
}

// Files the open must refuse before writing anything.
struct RefusedCase {
    const char* name;
    const char* script; // run on a rollback-journal file; nullptr: the file holds `bytes` instead
    const char* bytes;
    Cause cause;
    const char* causeText;
};

// GoogleTest finds this overload by argument type and prints the case's name in its output instead
// of the raw bytes of the struct.
void PrintTo(const RefusedCase& refused, std::ostream* out) {
    *out << refused.name;
}

// The cases separate the reasons for refusal. A products table with foreign columns shows that a
// familiar table name alone does not make the file ours, and the rows stamped 5 and 30 show that a
// plausible version number does not either.
const RefusedCase refusedCases[] = {
    {"NewerVersion",
     "CREATE TABLE future (x TEXT); INSERT INTO future VALUES ('kept'); PRAGMA user_version = 50;", nullptr,
     Cause::NewerVersion, "newer version 50"},
    {"OtherApplicationsTable", "CREATE TABLE notes (x TEXT); INSERT INTO notes VALUES ('mine');", nullptr,
     Cause::ForeignFile, "it holds another application's tables"},
    {"OtherApplicationsProducts",
     "CREATE TABLE products (sku INTEGER PRIMARY KEY, label TEXT); INSERT INTO products VALUES (1, 'tea');",
     nullptr, Cause::ForeignFile, "it holds another application's tables"},
    {"NotADatabase", nullptr, "These are a shop's notes, not an SQLite file.\n", Cause::NotADatabase,
     "not a database"},
    // Stamped with one of our older versions, without any of our tables: not taken over, not backed up.
    {"OtherApplicationAtVersion5",
     "CREATE TABLE notes (x TEXT); INSERT INTO notes VALUES ('mine'); PRAGMA user_version = 5;", nullptr,
     Cause::ForeignFile, "it holds another application's tables"},
    {"OtherApplicationAtVersion30",
     "CREATE TABLE items (id INTEGER PRIMARY KEY, label TEXT); CREATE TABLE orders (item INTEGER, qty REAL);"
     "INSERT INTO items VALUES (1, 'tea'); PRAGMA user_version = 30;",
     nullptr, Cause::ForeignFile, "it holds another application's tables"},
};

class RefusedFileTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFileTest, IsLeftByteForByteAndReportedOnce) {
    const RefusedCase& refused = GetParam();
    QTemporaryDir dir;
    if (refused.script != nullptr) {
        auto db = openFile(dir.path());
        // A rollback-journal file shows whether the refusal came before the switch to WAL.
        db->executeScript(QStringLiteral("PRAGMA journal_mode = DELETE;") +
                          QString::fromUtf8(refused.script));
    } else {
        QFile file(databasePath(dir));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(refused.bytes);
    }
    // Taken once the file is fully written and the writer has gone out of scope, so any later
    // difference comes from the open under test.
    const QByteArray before = fileDigest(databasePath(dir));

    // Capturing starts after the preparation, so the messages counted below belong to the failing
    // open alone.
    const LogCapture log;
    const DatabaseOpenError error = failedOpen(dir.path());

    EXPECT_EQ(error.cause(), refused.cause);
    EXPECT_EQ(error.causeText().toStdString(), refused.causeText);
    EXPECT_TRUE(error.message().contains(databasePath(dir))) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(error.causeText())) << error.message().toStdString();
    // Comparing the whole list checks two things at once: the failure is logged exactly once, and
    // with the error's own log text.
    EXPECT_EQ(log.messages(LogLevel::Error), QStringList({error.logText()}));
    EXPECT_EQ(fileDigest(databasePath(dir)), before);
    // An unchanged main file is not enough, because SQLite can put changes in a side file first.
    // The folder listing then rules out any other new file, such as a backup.
    EXPECT_FALSE(QFile::exists(databasePath(dir) + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(databasePath(dir) + QStringLiteral("-journal")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QLatin1String(AppDatabase::fileName)});
}

// The generator makes the case name part of the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Opens, RefusedFileTest, ::testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of ours, with rows on several pages, stamped `version` and then damaged.
struct DamagedCase {
    const char* name;
    int version;
    qint64 cutBytes; // 0: the root page of suppliers is broken instead
};

void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

// Both versions are needed: a file at 47 would go through upgrade steps, while one at 49 is opened
// as current. Damage has to be noticed on either path.
const DamagedCase damagedCases[] = {
    {"Version47Cut100", 47, 100},   {"Version47Cut2000", 47, 2000}, {"Version49Cut100", 49, 100},
    {"Version49Cut2000", 49, 2000}, {"Version47BrokenPage", 47, 0},
};

class DamagedFileTest : public ::testing::TestWithParam<DamagedCase> {};

// Nothing runs on a damaged file: no upgrade step, no maintenance, not even the switch to WAL.
TEST_P(DamagedFileTest, IsRefusedBeforeAnyWrite) {
    const DamagedCase& damaged = GetParam();
    QTemporaryDir dir;
    openAppDatabase(dir.path());
    {
        auto db = openFile(dir.path());
        // The 300 suppliers have names of 200 characters, about 60,000 bytes, far more than
        // SQLite's default page of 4096. Leaving WAL mode moves all content into the main file and
        // removes the side file, so the damage hits real data and the digest covers everything.
        db->executeScript(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                           "INSERT INTO suppliers (id, name) SELECT 's' || i, printf('%.200c', 'x') FROM n;"
                           "PRAGMA journal_mode = DELETE; PRAGMA user_version = %1;")
                .arg(damaged.version));
    }
    if (damaged.cutBytes > 0)
        cutFile(databasePath(dir), damaged.cutBytes);
    else
        damageTable(dir.path(), QStringLiteral("suppliers"));
    const QByteArray before = fileDigest(databasePath(dir));

    const DatabaseOpenError error = failedOpen(dir.path());

    EXPECT_EQ(error.cause(), Cause::Damaged) << error.logText().toStdString();
    EXPECT_EQ(fileDigest(databasePath(dir)), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QLatin1String(AppDatabase::fileName)});
}

INSTANTIATE_TEST_SUITE_P(Opens, DamagedFileTest, ::testing::ValuesIn(damagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder is created under the database's own file name, which must give a cause of its own
// instead of a general open failure.
TEST(FolderInPlaceTest, IsNamedAsSuch) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(databasePath(dir)));
    const DatabaseOpenError error = failedOpen(dir.path());
    EXPECT_EQ(error.cause(), Cause::NotAFile);
    EXPECT_EQ(error.causeText(), "it is a folder, not a file");
}

// Another process holds the file's write lock. Scaled down from the product's times (5 s per statement,
// 30 s for the whole open, the lock held 8 s): each statement waits 100 ms, the open 2 s, and a hold of
// 700 ms outlasts several statement waits but not the open.
struct BusyCase {
    const char* name;
    const char* journalMode;
    int holdMilliseconds;
    bool opens;
};

void PrintTo(const BusyCase& busy, std::ostream* out) {
    *out << busy.name;
}

// The first value limits a single statement's wait, the second the whole open. A hold of 700 ms is
// seven statement waits but about a third of the open's limit.
constexpr BusyTimeouts scaledTimeouts{100ms, 2000ms};

const BusyCase busyCases[] = {
    {"WalFileReleasedInTime", "WAL", 700, true},
    {"JournalFileReleasedInTime", "DELETE", 700, true},
    {"HeldPastTheLimit", "WAL", 6000, false},
};

class BusyFileTest : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyFileTest, OpenWaitsUpToTheLimit) {
    const BusyCase& busy = GetParam();
    QTemporaryDir dir;
    openAppDatabase(dir.path());
    // The temporary connection ends with this statement, so it is gone before the other process
    // asks for the lock.
    openFile(dir.path())
        ->execute(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(busy.journalMode)));

    QProcess holder;
    holder.start(qEnvironmentVariable("BRIXO_HOLD_DATABASE_LOCK"),
                 {databasePath(dir), QString::number(busy.holdMilliseconds)});
    // The helper prints "held" once it has the lock. Without waiting for that line, the open could
    // run before the lock exists and pass without any waiting.
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    const LogCapture log;
    QElapsedTimer clock;
    clock.start();
    if (busy.opens) {
        AppDatabase database(dir.path(), scaledTimeouts);
        EXPECT_NO_THROW(database.database().runSync([](Connection&) {}));
        // The bound is 500 and not 700 because the clock starts after the lock was taken, so part
        // of the hold may already have passed.
        EXPECT_GE(clock.elapsed(), 500);
    } else {
        const DatabaseOpenError error = failedOpen(dir.path(), scaledTimeouts);
        EXPECT_EQ(error.cause(), Cause::Busy);
        EXPECT_EQ(error.causeText(), "busy");
        // The two bounds place the failure between the 2000 ms limit and the release at 6000 ms.
        EXPECT_GE(clock.elapsed(), 2000);
        EXPECT_LT(clock.elapsed(), busy.holdMilliseconds) << "gives up at the limit, not at the release";
        EXPECT_EQ(log.messages(LogLevel::Error).size(), 1);
    }
    // One warning is expected for the whole wait, although several statement waits run out during
    // it.
    EXPECT_EQ(log.messages(LogLevel::Warning, QStringLiteral("is busy; waiting")).size(), 1);
    // In the case held past the limit the helper would keep the lock for seconds more. It is ended
    // and waited for before the temporary folder is removed.
    holder.kill();
    holder.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Opens, BusyFileTest, ::testing::ValuesIn(busyCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brixo::testing
