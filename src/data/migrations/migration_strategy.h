#pragma once

#include "data/migrations/file_check.h"

#include <QString>

namespace brixo {

class Connection;

// Runs the numbered steps that bring a file of `fromVersion` to `toVersion`, each in its own transaction
// that also records the version it reached.
void runUpgradeSteps(Connection& connection, int fromVersion, int toVersion);

// Brings a freshly opened file to the current schema. The numbered steps but the last run each in their own
// transaction, recording the version they reached; the creation of a new file, the wipe of a file too old to
// upgrade, or the last step then run in one transaction with the creation of any missing table and the
// maintenance at open, which records the current version. A file never claims the current version before
// all of that has succeeded.
class MigrationStrategy {
public:
    MigrationStrategy(int schemaVersion, QString backupDirectory);

    // Runs before the connection's setup writes anything, and refuses untouched (DatabaseOpenError) a file
    // newer than this code, another application's file (of version 0 that already holds tables, or of an
    // older version of ours without our tables), a file cut short, and a damaged file about to be upgraded.
    void checkBeforeWrites(Connection& connection) const;
    void onOpen(Connection& connection) const;

    static constexpr int lastWipedVersion = 23;
    // The check a file gets before its upgrade.
    static constexpr FileCheck upgradeCheck = FileCheck::full;

private:
    void finish(Connection& connection, int storedVersion) const;

    int m_schemaVersion;
    QString m_backupDirectory;
};

} // namespace brixo
