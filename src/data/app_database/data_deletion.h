#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

class QFileInfo;
class QSettings;

namespace brixo {

class AppDatabase;

// What the data deletion clears besides the database: the folders kept beside it and the preference store.
struct PersistedState {
    // The application data folder, where "avatars" and "image_cache" live beside the database file.
    QString appDataFolder;
    // The preference store; throwing or answering null means it is not available.
    std::function<std::unique_ptr<QSettings>()> openPreferences;
    // Removes one folder (with its contents) or file; throws with the reason when it cannot.
    std::function<void(const QFileInfo& entry)> removeEntry;
};

// The application's own: QStandardPaths::AppDataLocation and the store of organisation and application
// "brixo" (the sync settings' one).
[[nodiscard]] PersistedState applicationPersistedState();

// Everything goes: in one transaction every table is emptied (the users too) and the default expense
// categories and payment methods are put back; then the persisted files and the whole preference store.
// A failure of the transaction changes nothing and is raised as the general-failure AppException; file and
// store problems are only logged.
[[nodiscard]] QCoro::Task<> deleteAllData(AppDatabase& database, PersistedState state);

// Removes "avatars" and then "image_cache" from the data folder; the first failure is logged and ends the
// step. Never throws.
void deletePersistedFiles(const PersistedState& state);

} // namespace brixo
