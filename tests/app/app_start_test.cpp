/*
 * Starts the application as a separate process on a temporary data folder and checks how it treats
 * the database and the brixo.lock file it finds there. The tests share one path: prepare the
 * folder, start the process, poll its output or the database version, then assert. Waits on a
 * single process also end when it exits, so a crash fails at once and the checks after the wait
 * tell the two outcomes apart. The folder is declared before the processes, so it is removed only
 * after they are destroyed.
 */
#include "app_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <unistd.h>

namespace {

using namespace brixo::test;

TEST(AppStartTest, CreatesTheDatabaseAtStartAndKeepsRunning) {
    QTemporaryDir dataHome;
    AppProcess app(dataHome.path());
    ASSERT_TRUE(app.started());

    EXPECT_TRUE(waitFor([&] { return userVersion(databaseFile(dataHome)) == 49 || !app.running(); }));
    EXPECT_EQ(userVersion(databaseFile(dataHome)), 49);
    EXPECT_TRUE(app.running());
}

// Two starts at once on a file too old to upgrade: only one backs it up and wipes it.
TEST(AppStartTest, SecondInstanceOnTheSameFolderExitsUntouched) {
    QTemporaryDir dataHome;
    ASSERT_TRUE(QDir().mkpath(dataFolder(dataHome)));
    ASSERT_TRUE(runScript(databaseFile(dataHome),
                          "CREATE TABLE sales (id TEXT PRIMARY KEY, total REAL);"
                          "INSERT INTO sales VALUES ('s1', 10.0); PRAGMA user_version = 7;"));
    // Both processes start before either is waited for, so they race and either may win.
    std::vector<std::unique_ptr<AppProcess>> apps;
    apps.push_back(std::make_unique<AppProcess>(dataHome.path()));
    apps.push_back(std::make_unique<AppProcess>(dataHome.path()));
    for (const auto& app : apps)
        ASSERT_TRUE(app->started());

    const auto oneExited = [&] { return !apps[0]->running() || !apps[1]->running(); };
    // The loser may leave before or after the winner has rebuilt the database, so the wait needs
    // both signs.
    EXPECT_TRUE(waitFor([&] { return oneExited() && userVersion(databaseFile(dataHome)) == 49; }));
    ASSERT_TRUE(oneExited());
    // Roles follow who is still alive: with apps[0] running, second is apps[1]. If both have
    // exited, first is apps[1] and the running check below fails.
    AppProcess& second = apps[0]->running() ? *apps[1] : *apps[0];
    AppProcess& first = apps[0]->running() ? *apps[0] : *apps[1];
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_TRUE(second.output().contains(QStringLiteral("Brixo is already running")))
        << second.output().toStdString();
    EXPECT_FALSE(second.output().contains(QStringLiteral("backup"))) << second.output().toStdString();
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.output().count(QStringLiteral("Legacy pre-v24 backup written")), 1)
        << first.output().toStdString();
    // Counting the files as well catches a second backup that neither output mentions.
    EXPECT_EQ(QDir(dataFolder(dataHome))
                  .entryList({QStringLiteral("brixo_legacy_v23_backup*")}, QDir::Files)
                  .size(),
              1);
}

// What a lock file holds when no Brixo holds it.
struct StaleLock {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A function, so that the content is made inside the running test: the table is built before
    // main, too early to start a process for its pid.
    std::function<QByteArray()> content;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const StaleLock& lock, std::ostream* out) {
    *out << lock.name;
}

// "pid\nname\nhost\n", as the lock's owner writes it.
QByteArray lockNaming(qint64 pid) {
    // Pid 1234 on host till gives "1234\nbrixo\ntill\n". The host is this machine, so the pid can
    // be looked up here.
    return QByteArray::number(pid) + "\nbrixo\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// The pid must be read between the two waits, because QProcess reports 0 once the process has
// ended. After the second wait the child is reaped and its pid names no process.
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
    // Closing flushes the buffered bytes; otherwise the application could find an empty file in
    // every case.
    lock.close();

    AppProcess app(dataHome.path());
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(waitFor([&] {
        return app.output().contains(QStringLiteral("Settings read")) || !app.running();
    })) << app.output().toStdString();
    EXPECT_TRUE(app.running()) << app.output().toStdString();
}

// Yields names such as Locks/StaleLockTest.IsTakenOver/DeadProcess.
INSTANTIATE_TEST_SUITE_P(Locks, StaleLockTest, ::testing::ValuesIn(staleLocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppStartTest, LockOfAKilledInstanceIsTakenOver) {
    QTemporaryDir dataHome;
    {
        AppProcess killed(dataHome.path());
        ASSERT_TRUE(killed.started());
        ASSERT_TRUE(waitFor([&] { return userVersion(databaseFile(dataHome)) == 49 || !killed.running(); }));
        killed.kill();
    }
    // Without a leftover lock the rest would pass without any takeover being tested.
    ASSERT_TRUE(QFile::exists(QDir(dataFolder(dataHome)).filePath(QStringLiteral("brixo.lock"))));

    AppProcess next(dataHome.path());
    ASSERT_TRUE(next.started());
    EXPECT_TRUE(waitFor([&] {
        return next.output().contains(QStringLiteral("Settings read")) || !next.running();
    })) << next.output().toStdString();
    EXPECT_TRUE(next.running()) << next.output().toStdString();
    EXPECT_FALSE(next.output().contains(QStringLiteral("already running")));
}

// The data folder made read-only for the process started through it: root writes past any permission, so for
// root the folder is mounted read-only in a mount namespace of the process's own; anyone else loses the right
// to write it until the end of the test.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString folder)
        : m_folder(std::move(folder)) {
        if (geteuid() != 0)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Gives the write permission back before the temporary folder, declared earlier and so
    // destroyed later, has to delete its contents.
    ~ReadOnlyFolder() {
        if (geteuid() != 0)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Command to put in front of the program, empty when the permissions alone are enough. The
    // shell takes the argument after the script as $0, so exec replaces it with the application,
    // which keeps the same pid. The folder is first bound onto itself because only a mount point
    // can be remounted read-only.
    [[nodiscard]] QStringList launcher() const {
        if (geteuid() != 0)
            return {};
        return {QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("sh"),
                QStringLiteral("-c"),
                QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1' && exec \"$0\"")
                    .arg(m_folder)};
    }

private:
    QString m_folder;
};

TEST(AppStartTest, LockLeftInAFolderThatCannotBeWrittenIsNotTakenForARunningInstance) {
    QTemporaryDir dataHome;
    {
        AppProcess killed(dataHome.path());
        ASSERT_TRUE(killed.started());
        ASSERT_TRUE(waitFor([&] { return userVersion(databaseFile(dataHome)) == 49 || !killed.running(); }));
        killed.kill();
    }
    // Made only after the first process has written its database and lock, and before the next
    // one, which therefore ends before the folder becomes writable again.
    const ReadOnlyFolder folder(dataFolder(dataHome));

    AppProcess next(dataHome.path(), {}, folder.launcher());
    ASSERT_TRUE(next.started());
    EXPECT_TRUE(waitFor([&] {
        return next.output().contains(QStringLiteral("read-only")) || !next.running();
    })) << next.output().toStdString();
    EXPECT_TRUE(next.running()) << next.output().toStdString();
    EXPECT_FALSE(next.output().contains(QStringLiteral("already running"))) << next.output().toStdString();
}

} // namespace
