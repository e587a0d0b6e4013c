#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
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

TEST(AppStartTest, CreatesTheDatabaseAtStartAndKeepsRunning) {
    QTemporaryDir dataHome;
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(BRIXO_EXECUTABLE), {});
    ASSERT_TRUE(app.waitForStarted(10000));

    const QString file = dataHome.filePath(QStringLiteral("brixo/brixo/my_database.sqlite"));
    QDeadlineTimer deadline(20000);
    while (userVersion(file) != 48 && !deadline.hasExpired() && app.state() == QProcess::Running)
        QThread::msleep(50);

    EXPECT_EQ(userVersion(file), 48);
    EXPECT_EQ(app.state(), QProcess::Running);
    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
}

} // namespace
