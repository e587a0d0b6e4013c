/*
 * Resets the application's stored data in three steps: the database, then the files in the data
 * folder, then the preferences. Only the database step can fail the whole operation; the other two
 * log their errors and let it finish.
 */
#include "data/app_database/data_deletion.h"

#include "core/exceptions/app_exception.h"
#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "data/daos/data_wipe.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

namespace brixo {

namespace {

// Names relative to the data folder; entries not listed here stay.
const char* const persistedEntries[] = {"avatars", "image_cache"};

// Rethrows the error to recover its type, so it must not be null; both callers pass the exception
// they are handling.
QString whatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppException& exception) {
        return exception.toString();
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void removeFromDisk(const QFileInfo& entry) {
    const bool removed =
        entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
    if (!removed)
        throw std::runtime_error(QStringLiteral("could not remove %1").arg(entry.filePath()).toStdString());
}

void clearPreferences(const PersistedState& state) {
    try {
        const std::unique_ptr<QSettings> store = state.openPreferences ? state.openPreferences() : nullptr;
        // A missing opener and an opener that returns null end the same way, as a logged failure.
        if (!store)
            throw std::runtime_error("no preference store");
        store->clear();
        // QSettings delays its writes; syncing now makes the status below tell whether the
        // clearing reached the store.
        store->sync();
        if (store->status() != QSettings::NoError)
            throw std::runtime_error(
                QStringLiteral("could not write %1").arg(store->fileName()).toStdString());
    } catch (...) {
        AppLogger::debug(QStringLiteral("deleteAllData: preference store not available: ") +
                         whatOf(std::current_exception()));
    }
}

} // namespace

PersistedState applicationPersistedState() {
    return PersistedState{
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        [] { return std::make_unique<QSettings>(QStringLiteral("brixo"), QStringLiteral("brixo")); },
        removeFromDisk,
    };
}

// One try surrounds the loop, so the first entry that can't be removed ends it and is logged.
void deletePersistedFiles(const PersistedState& state) {
    const QDir folder(state.appDataFolder);
    try {
        for (const char* name : persistedEntries) {
            const QFileInfo entry(folder.filePath(QLatin1String(name)));
            // A link is removed itself, never what it points to.
            if (!entry.exists() && !entry.isSymLink())
                continue;
            (state.removeEntry ? state.removeEntry : removeFromDisk)(entry);
        }
    } catch (...) {
        AppLogger::debug(QStringLiteral("deleteAllData: no se pudieron borrar archivos: ") +
                         whatOf(std::current_exception()));
    }
}

QCoro::Task<> deleteAllData(AppDatabase& database, PersistedState state) {
    try {
        // Named first: GCC 12 destroys a temporary of a co_await expression twice.
        auto wipe = [&database](Connection& connection) {
            // Wiping and seeding share one transaction: if seeding fails, the old data stays
            // instead of an empty database without its defaults.
            connection.transaction([&] {
                deleteAll(connection, false);
                AppDatabase::seedDefaultExpenseCategories(connection);
                database.paymentMethodsDao().seedDefaults(connection);
            });
        };
        co_await database.database().run(std::move(wipe));
    } catch (const std::exception& error) {
        throw AppException::unknown(error);
    } catch (...) {
        throw AppException::unknown();
    }
    // Reached only after the database request succeeded, so a failed wipe leaves files and
    // preferences untouched.
    deletePersistedFiles(state);
    clearPreferences(state);
}

} // namespace brixo
