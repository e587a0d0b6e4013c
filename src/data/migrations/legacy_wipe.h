#pragma once

#include <QString>

namespace brixo {

class Connection;

// A file of version 23 or lower is not upgraded: its data are saved (LegacyBackup) and its tables of the
// current schema are dropped and created afresh, empty. Tables of other names stay untouched.
class LegacyWipe {
public:
    LegacyWipe(Connection& connection, QString backupDirectory);

    // Throws when the backup could not be written whole; nothing in the file has changed by then.
    void backUp();
    // Drops and creates the tables; runs inside the caller's transaction, with foreign keys off.
    void replaceTables();

private:
    Connection& m_connection;
    QString m_backupDirectory;
};

} // namespace brixo
