#include "app/instance_lock.h"

#include "core/l10n/l10n.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTemporaryFile>
#include <optional>
#include <sqlite3.h>

namespace brixo {

namespace {

// The stored "locale" setting, read without writing anything; none when the file can't tell within a
// moment (the running instance may be upgrading it).
std::optional<QString> storedLocale(const QString& databaseFile) {
    sqlite3* db = nullptr;
    std::optional<QString> locale;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 500);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM app_settings WHERE key = 'locale'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT)
            locale = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return locale;
}

// Whether a file can be made there: permissions alone don't tell of a read-only file system.
bool canWriteIn(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("brixo-write-check-XXXXXX")));
    return probe.open();
}

} // namespace

InstanceLock::InstanceLock(const QString& folder)
    : m_folder(folder)
    , m_lock(QDir(folder).filePath(QStringLiteral("brixo.lock"))) {
    m_lock.setStaleLockTime(0);
}

InstanceLock::Outcome InstanceLock::acquire() {
    if (m_lock.tryLock(0))
        return Outcome::Locked;
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::Unlockable;
    // QLockFile takes over a lock of a dead or foreign process itself, but keeps one it can't read, such as
    // the empty file a kill between its creation and its first write leaves. The removal refuses a file
    // that a live holder still has locked.
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock.getLockInfo(&pid, &host, &application) && m_lock.removeStaleLockFile() && m_lock.tryLock(0))
        return Outcome::Locked;
    return canWriteIn(m_folder) ? Outcome::HeldByAnother : Outcome::Unlockable;
}

void showAlreadyRunning(const QString& databaseFile) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    setCurrentLanguage(appLanguageFromSetting(storedLocale(databaseFile)));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brixo/App/qml/AlreadyRunningWindow.qml")));
    if (!engine.rootObjects().isEmpty())
        QGuiApplication::exec();
}

} // namespace brixo
