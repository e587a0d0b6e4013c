#include "data/migrations/migration_strategy.h"

#include "core/logging/app_logger.h"
#include "data/database/connection.h"
#include "data/migrations/foreign_keys_off.h"
#include "data/migrations/legacy_wipe.h"
#include "data/migrations/open_maintenance.h"
#include "data/migrations/schema_editor.h"
#include "data/migrations/upgrade_steps.h"

#include <optional>

namespace brixo {

NewerSchemaError::NewerSchemaError(int fileVersion, int supportedVersion)
    : std::runtime_error(
          QStringLiteral("The database file has schema version %1, newer than the version %2 this "
                         "release can open; the file was left unchanged.")
              .arg(fileVersion)
              .arg(supportedVersion)
              .toStdString())
    , m_fileVersion(fileVersion) {}

MigrationStrategy::MigrationStrategy(int schemaVersion, QString backupDirectory)
    : m_schemaVersion(schemaVersion)
    , m_backupDirectory(std::move(backupDirectory)) {}

void MigrationStrategy::refuseNewerFile(Connection& connection) const {
    const int stored = connection.userVersion();
    if (stored > m_schemaVersion) {
        const NewerSchemaError error(stored, m_schemaVersion);
        AppLogger::error(QString::fromUtf8(error.what()));
        throw error;
    }
}

void MigrationStrategy::onOpen(Connection& connection) const {
    refuseNewerFile(connection);
    const int stored = connection.userVersion();
    if (stored == 0)
        connection.transaction([&] { connection.createAllTables(); });
    else if (stored <= lastWipedVersion)
        LegacyWipe(connection, m_backupDirectory).run();
    else if (stored < m_schemaVersion)
        runUpgradeSteps(connection, stored, m_schemaVersion);
    runOpenMaintenance(connection, stored == 0 ? std::nullopt : std::optional(stored), m_schemaVersion);
}

void runUpgradeSteps(Connection& connection, int fromVersion, int toVersion) {
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.fromVersion < fromVersion || step.fromVersion >= toVersion)
            continue;
        try {
            const ForeignKeysOff foreignKeysOff(connection);
            connection.transaction([&] {
                SchemaEditor editor(connection);
                step.apply(editor);
                connection.setUserVersion(step.fromVersion + 1);
            });
        } catch (const std::exception& error) {
            AppLogger::error(QStringLiteral("Upgrade step %1 failed: %2")
                                 .arg(step.fromVersion)
                                 .arg(QString::fromUtf8(error.what())));
            throw;
        }
    }
}

} // namespace brixo
