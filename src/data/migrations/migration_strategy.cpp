/*
 * Decides what happens to a file by the version stored in it: refuse it, create it, back it up and
 * wipe it, or upgrade it. checkBeforeWrites comes first and only reads. onOpen then does the work
 * that needs its own transactions, and finish does the rest in a single one, so a failure there
 * leaves the file at the version it had reached.
 */
#include "data/migrations/migration_strategy.h"

#include "data/database/connection.h"
#include "data/database/database_open_error.h"
#include "data/migrations/failure_context.h"
#include "data/migrations/file_check.h"
#include "data/migrations/foreign_keys_off.h"
#include "data/migrations/legacy_wipe.h"
#include "data/migrations/open_maintenance.h"
#include "data/migrations/schema_editor.h"
#include "data/migrations/upgrade_steps.h"

#include <optional>

namespace brixo {

namespace {

// Adds the step's number to a failure's message; the exception still leaves the surrounding
// transaction, which must not commit a half-applied step.
void applyStep(Connection& connection, const UpgradeStep& step) {
    try {
        SchemaEditor editor(connection);
        step.apply(editor);
    } catch (const std::exception&) {
        rethrowWithContext(QStringLiteral("Upgrade step %1 failed: ").arg(step.fromVersion));
    }
}

// The range is half open: from 24 to 26 applies steps 24 and 25, the latter leading to version 26.
// Equal bounds apply nothing.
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
            // Recorded in the step's own transaction, so changes and version stand or fall
            // together and the next open resumes after the last finished step.
            connection.setUserVersion(step.fromVersion + 1);
        });
    });
}

MigrationStrategy::MigrationStrategy(int schemaVersion, QString backupDirectory)
    : m_schemaVersion(schemaVersion)
    , m_backupDirectory(std::move(backupDirectory)) {}

void MigrationStrategy::checkBeforeWrites(Connection& connection) const {
    using Cause = DatabaseOpenError::Cause;
    // The order of the checks decides which cause is reported: a newer file that is also cut short
    // counts as newer, not damaged.
    const int stored = connection.userVersion();
    if (stored > m_schemaVersion)
        throw DatabaseOpenError(Cause::NewerVersion, connection.filePath(), {}, 0, stored);
    if (endsInsideAPage(connection))
        throw DatabaseOpenError(Cause::Damaged, connection.filePath(), QStringLiteral("the file ends inside a page"));
    if (stored == 0 && !connection.select(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")).empty())
        throw DatabaseOpenError(Cause::ForeignFile, connection.filePath());
    // New and current files stop here and are spared the full integrity check, which reads the
    // whole file.
    if (stored == 0 || stored == m_schemaVersion)
        return;
    if (holdsAnotherApplicationsSchema(connection))
        throw DatabaseOpenError(Cause::ForeignFile, connection.filePath());
    // An upgrade rewrites tables: a damaged file would be damaged further, and then claim the new version.
    const QStringList problems = fileProblems(connection, upgradeCheck);
    if (!problems.isEmpty())
        throw DatabaseOpenError(Cause::Damaged, connection.filePath(), problems.join(QStringLiteral("; ")));
}

// The last step is left to finish(). If the schema version were 30, a file at 28 would run step 28
// here and step 29 there. The backup is written before any transaction opens, so a failed one ends
// the open with the tables intact.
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
            // For a file already at the current version the lower bound equals the upper one, so
            // no step runs, yet the missing tables and the maintenance below still do.
            if (storedVersion == 0)
                connection.createAllTables();
            else if (storedVersion <= lastWipedVersion)
                LegacyWipe(connection, m_backupDirectory).replaceTables();
            else
                forEachStep(std::max(storedVersion, m_schemaVersion - 1), m_schemaVersion,
                            [&](const UpgradeStep& step) { applyStep(connection, step); });
            // Must precede the maintenance, whose index and seed statements need their tables to
            // exist.
            SchemaEditor(connection).createMissingTables();
            // No previous version marks a new file, for which the maintenance skips granting
            // modules to admins that have none.
            runOpenMaintenance(connection, storedVersion == 0 ? std::nullopt : std::optional(storedVersion));
            connection.setUserVersion(m_schemaVersion);
        });
    }
    // The guard's destructor swallows a failure to switch the keys back on; repeated here, the
    // statement can report it.
    connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

} // namespace brixo
