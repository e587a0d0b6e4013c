/*
 * Empties a file that is too old to upgrade, in two separate calls. backUp must succeed before
 * replaceTables runs, since the dropped rows survive only in that backup. Nothing is remembered
 * between the calls, so each may be made on a new object.
 */
#include "data/migrations/legacy_wipe.h"

#include "data/database/connection.h"
#include "data/migrations/legacy_backup.h"
#include "data/migrations/sql_values.h"
#include "data/tables/schema_tables.h"

namespace brixo {

LegacyWipe::LegacyWipe(Connection& connection, QString backupDirectory)
    : m_connection(connection)
    , m_backupDirectory(std::move(backupDirectory)) {}

void LegacyWipe::backUp() {
    (void)LegacyBackup(m_connection, m_backupDirectory).write();
}

void LegacyWipe::replaceTables() {
    // Reverse iterators rather than a reversed view, which clang 14 cannot build over a span.
    const auto tables = allTables();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        // An old file may lack some of today's tables, hence IF EXISTS.
        m_connection.execute(QStringLiteral("DROP TABLE IF EXISTS %1")
                                 .arg(quotedIdentifier(QString::fromUtf8(
                                     (*table)->sqlName.data(), qsizetype((*table)->sqlName.size())))));
    }
    m_connection.createAllTables();
}

} // namespace brixo
