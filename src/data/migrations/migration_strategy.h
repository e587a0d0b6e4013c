#pragma once

#include <QString>
#include <stdexcept>

namespace brixo {

class Connection;

// A file written by a newer release: opening it could damage data this release does not know.
class NewerSchemaError : public std::runtime_error {
public:
    NewerSchemaError(int fileVersion, int supportedVersion);
    [[nodiscard]] int fileVersion() const { return m_fileVersion; }

private:
    int m_fileVersion;
};

// Runs the numbered steps that bring a file of `fromVersion` to `toVersion`, each in its own transaction
// that also records the version it reached.
void runUpgradeSteps(Connection& connection, int fromVersion, int toVersion);

// Brings a freshly opened file to the current schema: creation of a new file, the wipe of a file too old to
// upgrade, or the numbered steps, each in its own transaction that also records the version it reached;
// then the maintenance at open, which records the current version last.
class MigrationStrategy {
public:
    MigrationStrategy(int schemaVersion, QString backupDirectory);

    // Runs before the connection's setup writes anything: a file newer than this code is refused untouched.
    void refuseNewerFile(Connection& connection) const;
    void onOpen(Connection& connection) const;

    static constexpr int lastWipedVersion = 23;

private:
    int m_schemaVersion;
    QString m_backupDirectory;
};

} // namespace brixo
