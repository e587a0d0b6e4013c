/*
 * Helpers for tests that run the real application as a separate process and look at its data from
 * outside. They read and change the SQLite file through the C API, poll conditions, and start and
 * stop the process with its data home redirected to a folder of the test. Destroying an AppProcess
 * ends a process that still runs, so none is left behind by a test that stops early.
 */
#include "app_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <sqlite3.h>

namespace brixo::test {

int userVersion(const QString& path) {
    if (!QFile::exists(path))
        return -1;
    sqlite3* db = nullptr;
    int version = -1;
    // Read-only, so the look at the version can't create a file that has just gone.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // SQLite usually hands back a handle even when the open fails, so it is closed on both paths;
    // closing a null one does nothing.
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

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QThread::msleep(50);
    // Asked once more after the loop, so a change during the last 50 ms sleep still counts. A
    // condition therefore runs at least twice and must bear repeating.
    return condition();
}

AppProcess::AppProcess(const QString& dataHome, const QProcessEnvironment& extra,
                       const QStringList& launcher) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Goes in last, so a variable given by the test replaces the inherited one and the two set
    // above.
    environment.insert(extra);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    const QString executable = qEnvironmentVariable("BRIXO_EXECUTABLE");
    if (launcher.isEmpty())
        m_process.start(executable, {});
    else
        m_process.start(launcher.first(), launcher.mid(1) << executable);
}

AppProcess::~AppProcess() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A polite request first, with ten seconds to close down, then the hard way.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}

bool AppProcess::running() {
    return m_process.state() == QProcess::Running && !m_process.waitForFinished(0);
}

QString AppProcess::output() {
    if (m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(0);
    // Reading empties the process's buffer, so the text is gathered in a member and later calls
    // return the earlier output too.
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

void AppProcess::kill() {
    m_process.kill();
    m_process.waitForFinished();
}

QString dataFolder(const QTemporaryDir& dataHome) {
    return dataHome.filePath(QStringLiteral("brixo/brixo"));
}

QString databaseFile(const QTemporaryDir& dataHome) {
    return dataHome.filePath(QStringLiteral("brixo/brixo/my_database.sqlite"));
}

} // namespace brixo::test
