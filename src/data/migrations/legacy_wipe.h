#pragma once

#include <QString>

namespace brixo {

class Connection;

// A file of version 23 or lower is not upgraded: its data are saved (LegacyBackup) and its tables of the
// current schema are dropped and created afresh, empty. Tables of other names stay untouched.
class LegacyWipe {
public:
    LegacyWipe(Connection& connection, QString backupDirectory);

    // Throws, leaving the file as it was, when the backup could not be written whole.
    void run();

private:
    Connection& m_connection;
    QString m_backupDirectory;
};

} // namespace brixo
