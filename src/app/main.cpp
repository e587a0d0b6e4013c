#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "data/database/connection.h"
#include "data/database/database_open_error.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTimer>
#include <optional>
#include <utility>

namespace {

using brixo::AppDatabase;
using brixo::AppLogger;
using brixo::Connection;

// The first statement of the application: it opens the database file and brings it to the current schema.
// Language and theme are applied by the shell once it reads them; for now they are only logged.
QCoro::Task<> loadAppearanceSettings(AppDatabase& database) {
    try {
        auto& settings = database.appSettingsDao();
        const auto [locale, themeMode] =
            co_await database.database().run([&settings](Connection& connection) {
                return std::pair{settings.get(connection, QStringLiteral("locale")),
                                 settings.get(connection, QStringLiteral("themeMode"))};
            });
        AppLogger::info(QStringLiteral("Settings read: locale %1, theme %2")
                            .arg(locale.value_or(QStringLiteral("(system)")),
                                 themeMode.value_or(QStringLiteral("(system)"))));
    } catch (const brixo::DatabaseOpenError&) {
        // Logged where the open failed; the shell's failure page will show it from here.
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Reading the settings failed: ") + QString::fromUtf8(error.what()));
    }
}

// One instance per data folder: a second one would upgrade (and back up, and wipe) the same file at the same
// time. A lock left by a process that no longer runs is taken over; its age alone never makes it stale.
bool lockDataFolder(QLockFile& lock, const QString& folder) {
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    if (lock.error() == QLockFile::LockFailedError) {
        AppLogger::error(brixo::currentL10n().appAlreadyRunning(QDir::toNativeSeparators(folder)));
        return false;
    }
    // The folder can't be written: the database open reports that, with its cause.
    AppLogger::warning(QStringLiteral("No lock file in %1").arg(folder));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brixo"));
    QGuiApplication::setOrganizationName(QStringLiteral("brixo"));

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    QLockFile instanceLock(QDir(dataFolder).filePath(QStringLiteral("brixo.lock")));
    if (!lockDataFolder(instanceLock, dataFolder))
        return 2;
    AppDatabase database(dataFolder);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    // Queued, so the window is shown before the database work starts on its worker.
    QTimer::singleShot(0, &app, [&database] { loadAppearanceSettings(database); });
    const int exitCode = QGuiApplication::exec();
    database.close();
    return exitCode;
}
