#include "app_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

using namespace brixo::test;

// The process id that the data folder's lock names, 0 without one.
qint64 lockHolder(const QTemporaryDir& dataHome) {
    QFile lock(QDir(dataFolder(dataHome)).filePath(QStringLiteral("brixo.lock")));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

// Running, not a zombie: the detached instance's parent is gone, and nothing may reap it here.
bool alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end > 0 && line.size() > end + 2 && line[end + 2] != 'Z';
}

// An instance holding the folder relaunches the real application, which comes back on the same folder: it
// takes the lock the first one let go, opens the database and keeps running, so a further start exits.
TEST(AppRelaunchTest, RelaunchedApplicationComesBackOnItsDataFolder) {
    QTemporaryDir dataHome;
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(environment);
    // The relaunched application writes to the same channels; they are not read here.
    first.setStandardOutputFile(QProcess::nullDevice());
    first.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();

    first.start(qEnvironmentVariable("BRIXO_RELAUNCHER"), {});
    ASSERT_TRUE(first.waitForFinished(20'000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_GE(clock.elapsed(), 500);

    qint64 relaunched = 0;
    EXPECT_TRUE(waitFor([&] {
        relaunched = lockHolder(dataHome);
        return relaunched != first.processId() && alive(relaunched) &&
               userVersion(databaseFile(dataHome)) == 49;
    })) << "lock held by "
        << relaunched;
    {
        AppProcess another(dataHome.path());
        ASSERT_TRUE(another.started());
        EXPECT_TRUE(another.finished(20'000));
        EXPECT_EQ(another.exitCode(), 2) << another.output().toStdString();
    }
    EXPECT_TRUE(alive(relaunched));
    if (alive(relaunched))
        ::kill(pid_t(relaunched), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !alive(relaunched); }, 10'000));
}

} // namespace
