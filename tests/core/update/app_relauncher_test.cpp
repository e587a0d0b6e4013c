/*
 * Tests the relaunch with real processes. The first test runs a helper program that relaunches
 * itself and reads the trace that the second instance leaves in a shared temporary folder. The
 * second test calls the relauncher in this process with paths that cannot be started, and checks
 * that its release callback has not run.
 */
#include "core/update/app_relauncher.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Turns a std::runtime_error into true, so that the caller can wait for a plain value.
QCoro::Task<bool> fails(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::runtime_error&) {
        co_return true;
    }
    co_return false;
}

// Looks for the file every 20 ms for up to 10 seconds. The file appears before its content is
// written, hence the further 50 ms. A file that cannot be opened gives an empty result.
QByteArray waitForContent(const QString& path) {
    QDeadlineTimer deadline(10'000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    QThread::msleep(50);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AppRelauncherTest, RelaunchStartsASecondInstanceThatTakesTheLockAndEnds) {
    QTemporaryDir folder;
    // The output is compared with this path below, so links and relative parts are resolved first.
    const QString helper = QFileInfo(qEnvironmentVariable("BRIXO_RELAUNCH_HELPER")).canonicalFilePath();
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRIXO_RELAUNCH_FOLDER"), folder.path());
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();

    first.start(helper, {QStringLiteral("--relaunch")});
    ASSERT_TRUE(first.waitForFinished(20'000));

    // The first instance must stay for at least half a second before it ends.
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    const QString output = QString::fromUtf8(first.readAll());
    EXPECT_TRUE(output.contains(QStringLiteral("Reiniciando app: ") + helper)) << output.toStdString();
    // The second instance is not the process that QProcess watches here, so its outcome is known
    // only from the file it writes.
    EXPECT_EQ(waitForContent(QDir(folder.path()).filePath(QStringLiteral("second.txt"))),
              QByteArray("no arguments, lock taken"));
}

// A relaunch that can't start keeps the instance: it fails before letting go of anything.
TEST(AppRelauncherTest, ExecutableThatCannotStartKeepsTheInstance) {
    QTemporaryDir folder;
    const QString notExecutable = QDir(folder.path()).filePath(QStringLiteral("brixo"));
    QFile file(notExecutable);
    // Opening for writing creates an empty file without execute permission, so this path exists
    // but cannot be started; the other path in the loop does not exist.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool released = false;
    ProcessAppRelauncher relauncher([&released] { released = true; });

    for (const QString& executable : {notExecutable, QDir(folder.path()).filePath(QStringLiteral("missing"))})
        EXPECT_TRUE(QCoro::waitFor(fails(relauncher.relaunch(executable))));
    EXPECT_FALSE(released);
}

} // namespace
} // namespace brixo
