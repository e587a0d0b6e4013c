#include "data/migrations/migration_strategy.h"

#include "data/database/connection.h"
#include "data/database/database_open_error.h"
#include "data/migrations/foreign_keys_off.h"
#include "data/migrations/legacy_wipe.h"
#include "data/migrations/open_maintenance.h"
#include "data/migrations/schema_editor.h"
#include "data/migrations/upgrade_steps.h"

#include <optional>
#include <stdexcept>

namespace brixo {

namespace {

// The failure names the step; a database error keeps its code (a busy file is retried).
void applyStep(Connection& connection, const UpgradeStep& step) {
    const auto context = [&](const QString& message) {
        return QStringLiteral("Upgrade step %1 failed: %2").arg(step.fromVersion).arg(message);
    };
    try {
        SchemaEditor editor(connection);
        step.apply(editor);
    } catch (const DatabaseError& error) {
        throw DatabaseError(error.code(), context(error.message()));
    } catch (const std::exception& error) {
        throw std::runtime_error(context(QString::fromUtf8(error.what())).toStdString());
    }
}

template <class F> void forEachStep(int fromVersion, int toVersion, F&& apply) {
    for (const UpgradeStep& step : upgradeSteps()) {
        if (step.fromVersion >= fromVersion && step.fromVersion < toVersion)
            apply(step);
    }
}

} // namespace

void runUpgradeSteps(Connection& connection, int fromVersion, int toVersion) {
    forEachStep(fromVersion, toVersion, [&](const UpgradeStep& step) {
        const ForeignKeysOff foreignKeysOff(connection);
        connection.transaction([&] {
            applyStep(connection, step);
            connection.setUserVersion(step.fromVersion + 1);
        });
    });
}

MigrationStrategy::MigrationStrategy(int schemaVersion, QString backupDirectory)
    : m_schemaVersion(schemaVersion)
    , m_backupDirectory(std::move(backupDirectory)) {}

void MigrationStrategy::checkBeforeWrites(Connection& connection) const {
    using Cause = DatabaseOpenError::Cause;
    const int stored = connection.userVersion();
    if (stored > m_schemaVersion)
        throw DatabaseOpenError(Cause::NewerVersion, connection.filePath(), {}, 0, stored);
    if (stored == 0 && !connection.select(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")).empty())
        throw DatabaseOpenError(Cause::ForeignFile, connection.filePath());
}

void MigrationStrategy::onOpen(Connection& connection) const {
    const int stored = connection.userVersion();
    if (stored != 0 && stored <= lastWipedVersion)
        LegacyWipe(connection, m_backupDirectory).backUp();
    else if (stored != 0)
        runUpgradeSteps(connection, stored, m_schemaVersion - 1);
    finish(connection, stored);
}

void MigrationStrategy::finish(Connection& connection, int storedVersion) const {
    {
        const ForeignKeysOff foreignKeysOff(connection);
        connection.transaction([&] {
            if (storedVersion == 0)
                connection.createAllTables();
            else if (storedVersion <= lastWipedVersion)
                LegacyWipe(connection, m_backupDirectory).replaceTables();
            else
                forEachStep(std::max(storedVersion, m_schemaVersion - 1), m_schemaVersion,
                            [&](const UpgradeStep& step) { applyStep(connection, step); });
            SchemaEditor(connection).createMissingTables();
            runOpenMaintenance(connection, storedVersion == 0 ? std::nullopt : std::optional(storedVersion));
            connection.setUserVersion(m_schemaVersion);
        });
    }
    connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

} // namespace brixo
