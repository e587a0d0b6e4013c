/*
 * Implements the recording server and generator and the scope that the admin tools tests drive.
 * The scope's constructor hooks the mode notifier and the server's stop callback so that both
 * append to `steps`, the list the delete and reload callbacks also write to, and a test reads the
 * order of a reset from it. Preferences live in one ini file inside the scope's temporary folder.
 */
#include "admin_tools_fixture.h"

#include "core/exceptions/dao_errors.h"
#include "core/session/sync_mode_notifier.h"

#include <QSettings>

namespace brixo::test {

QCoro::Task<> RecordingServer::stop() {
    if (onStop)
        onStop();
    running = false;
    co_return;
}

QCoro::Task<> RecordingServer::start() {
    running = true;
    co_return;
}

QCoro::Task<> RecordingGenerator::generateMockData() {
    ++runs;
    if (onRun)
        onRun();
    // The run is already counted and `onRun` has already happened when this throws, so a failed
    // run still shows in `runs`.
    if (!failure.isEmpty())
        throw PlainError(failure);
    co_return;
}

AdminToolsScope::AdminToolsScope() {
    persisted.appDataFolder = folder.path();
    persisted.openPreferences = [this] {
        return std::make_unique<QSettings>(folder.filePath(QStringLiteral("prefs.ini")),
                                           QSettings::IniFormat);
    };
    persisted.removeEntry = applicationPersistedState().removeEntry;
    QObject::connect(&mode, &SyncModeNotifier::modeChanged,
                     [this] { steps.append(QStringLiteral("mode ") + mode.modeName()); });
    server.onStop = [this] {
        // Only the last audit row decides: no rows, or any other last row, gives the plain "stop".
        const std::vector<QString> audit = auditRows();
        const bool loggedOut = !audit.empty() && audit.back().startsWith(QStringLiteral("logout"));
        steps.append(loggedOut ? QStringLiteral("stop after the sign-out's audit") : QStringLiteral("stop"));
    };
}

void AdminToolsScope::signInAdmin() {
    addUser(QStringLiteral("u1"), QStringLiteral("Jefa"), secretPassword, UserRole::admin,
            {BrixoModules::dashboard, BrixoModules::settings});
    login(QStringLiteral("Jefa"), QStringLiteral("secret"));
}

void AdminToolsScope::storePreferences() {
    // The keys are written out at the latest when this local object is destroyed, so a later
    // reader finds all three.
    QSettings store(folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    store.setValue(QStringLiteral("sync_device_id"), QStringLiteral("d-1"));
    store.setValue(QStringLiteral("sync_client_name"), QStringLiteral("Caja"));
    store.setValue(QStringLiteral("sync_mode_name"), QStringLiteral("server"));
}

QStringList AdminToolsScope::preferenceKeys() const {
    return QSettings(folder.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat).allKeys();
}

} // namespace brixo::test
