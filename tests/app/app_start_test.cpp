#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>

namespace {

int userVersion(const QString& path) {
    if (!QFile::exists(path))
        return -1;
    sqlite3* db = nullptr;
    int version = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return version;
}

bool runScript(const QString& path, const char* script) {
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, script, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QThread::msleep(50);
    return condition();
}

// The application on the offscreen platform, with its data under a folder of the test.
class AppProcess {
public:
    explicit AppProcess(const QString& dataHome) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(qEnvironmentVariable("BRIXO_EXECUTABLE"), {});
    }
    ~AppProcess() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Without an event loop the process is only looked at in the waits; a zero wait notices an exit.
    [[nodiscard]] bool running() {
        return m_process.state() == QProcess::Running && !m_process.waitForFinished(0);
    }
    [[nodiscard]] int exitCode() const { return m_process.exitCode(); }
    // Everything written so far.
    [[nodiscard]] QString output() {
        if (m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(0);
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }
    [[nodiscard]] bool started() { return m_process.waitForStarted(10000); }
    [[nodiscard]] bool finished(int milliseconds) { return m_process.waitForFinished(milliseconds); }
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_output;
};

QString dataFolder(const QTemporaryDir& dataHome) {
    return dataHome.filePath(QStringLiteral("brixo/brixo"));
}

QString databaseFile(const QTemporaryDir& dataHome) {
    return dataHome.filePath(QStringLiteral("brixo/brixo/my_database.sqlite"));
}

TEST(AppStartTest, CreatesTheDatabaseAtStartAndKeepsRunning) {
    QTemporaryDir dataHome;
    AppProcess app(dataHome.path());
    ASSERT_TRUE(app.started());

    EXPECT_TRUE(waitFor([&] { return userVersion(databaseFile(dataHome)) == 48 || !app.running(); }));
    EXPECT_EQ(userVersion(databaseFile(dataHome)), 48);
    EXPECT_TRUE(app.running());
}

// Two starts at once on a file too old to upgrade: only one backs it up and wipes it.
TEST(AppStartTest, SecondInstanceOnTheSameFolderExitsUntouched) {
    QTemporaryDir dataHome;
    ASSERT_TRUE(QDir().mkpath(dataFolder(dataHome)));
    ASSERT_TRUE(runScript(databaseFile(dataHome),
                          "CREATE TABLE sales (id TEXT PRIMARY KEY, total REAL);"
                          "INSERT INTO sales VALUES ('s1', 10.0); PRAGMA user_version = 7;"));
    std::vector<std::unique_ptr<AppProcess>> apps;
    apps.push_back(std::make_unique<AppProcess>(dataHome.path()));
    apps.push_back(std::make_unique<AppProcess>(dataHome.path()));
    for (const auto& app : apps)
        ASSERT_TRUE(app->started());

    const auto oneExited = [&] { return !apps[0]->running() || !apps[1]->running(); };
    EXPECT_TRUE(waitFor([&] { return oneExited() && userVersion(databaseFile(dataHome)) == 48; }));
    ASSERT_TRUE(oneExited());
    AppProcess& second = apps[0]->running() ? *apps[1] : *apps[0];
    AppProcess& first = apps[0]->running() ? *apps[0] : *apps[1];
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_TRUE(second.output().contains(QStringLiteral("Brixo is already running")))
        << second.output().toStdString();
    EXPECT_FALSE(second.output().contains(QStringLiteral("backup"))) << second.output().toStdString();
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.output().count(QStringLiteral("Legacy pre-v24 backup written")), 1)
        << first.output().toStdString();
    EXPECT_EQ(QDir(dataFolder(dataHome))
                  .entryList({QStringLiteral("brixo_legacy_v23_backup*")}, QDir::Files)
                  .size(),
              1);
}

// What a lock file holds when no Brixo holds it.
struct StaleLock {
    const char* name;
    std::function<QByteArray()> content;
};

void PrintTo(const StaleLock& lock, std::ostream* out) {
    *out << lock.name;
}

// "pid\nname\nhost\n", as the lock's owner writes it.
QByteArray lockNaming(qint64 pid) {
    return QByteArray::number(pid) + "\nbrixo\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

qint64 pidOfAFinishedProcess() {
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

const StaleLock staleLocks[] = {
    {"Empty", [] { return QByteArray(); }},
    {"Text", [] { return QByteArray("not a lock at all\n"); }},
    {"DeadProcess", [] { return lockNaming(pidOfAFinishedProcess()); }},
    // This test runs, and it is not Brixo.
    {"LiveOtherProcess", [] { return lockNaming(QCoreApplication::applicationPid()); }},
};

class StaleLockTest : public ::testing::TestWithParam<StaleLock> {};

TEST_P(StaleLockTest, IsTakenOver) {
    QTemporaryDir dataHome;
    ASSERT_TRUE(QDir().mkpath(dataFolder(dataHome)));
    QFile lock(QDir(dataFolder(dataHome)).filePath(QStringLiteral("brixo.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(GetParam().content());
    lock.close();

    AppProcess app(dataHome.path());
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(waitFor([&] { return app.output().contains(QStringLiteral("Settings read")) || !app.running(); }))
        << app.output().toStdString();
    EXPECT_TRUE(app.running()) << app.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locks, StaleLockTest, ::testing::ValuesIn(staleLocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppStartTest, LockOfAKilledInstanceIsTakenOver) {
    QTemporaryDir dataHome;
    {
        AppProcess killed(dataHome.path());
        ASSERT_TRUE(killed.started());
        ASSERT_TRUE(waitFor([&] { return userVersion(databaseFile(dataHome)) == 48 || !killed.running(); }));
        killed.kill();
    }
    ASSERT_TRUE(QFile::exists(QDir(dataFolder(dataHome)).filePath(QStringLiteral("brixo.lock"))));

    AppProcess next(dataHome.path());
    ASSERT_TRUE(next.started());
    EXPECT_TRUE(waitFor([&] {
        return next.output().contains(QStringLiteral("Settings read")) || !next.running();
    })) << next.output().toStdString();
    EXPECT_TRUE(next.running()) << next.output().toStdString();
    EXPECT_FALSE(next.output().contains(QStringLiteral("already running")));
}

} // namespace
