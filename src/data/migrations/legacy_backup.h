#pragma once

#include <QString>

namespace brixo {

class Connection;

// Saves every current-schema table of a file that is too old to upgrade to a JSON file next to it, before
// the wipe. Any failure (a table that can't be read, the writing) throws and leaves no file behind; an
// earlier backup is never replaced, a later one takes the next numbered name.
class LegacyBackup {
public:
    LegacyBackup(Connection& connection, QString directory);

    // Returns the path of the written file.
    [[nodiscard]] QString write();

    static constexpr auto fileBaseName = "brixo_legacy_v23_backup";

private:
    [[nodiscard]] QString freePath() const;

    Connection& m_connection;
    QString m_directory;
};

} // namespace brixo
