#include "data/migrations/legacy_wipe.h"

#include "data/database/connection.h"
#include "data/migrations/foreign_keys_off.h"
#include "data/migrations/legacy_backup.h"
#include "data/tables/schema_tables.h"

#include <ranges>

namespace brixo {

LegacyWipe::LegacyWipe(Connection& connection, QString backupDirectory)
    : m_connection(connection)
    , m_backupDirectory(std::move(backupDirectory)) {}

void LegacyWipe::run() {
    (void)LegacyBackup(m_connection, m_backupDirectory).write();
    const ForeignKeysOff foreignKeysOff(m_connection);
    m_connection.transaction([&] {
        for (const TableInfo* table : allTables() | std::views::reverse) {
            m_connection.execute(
                QStringLiteral("DROP TABLE IF EXISTS \"%1\"")
                    .arg(QString::fromUtf8(table->sqlName.data(), qsizetype(table->sqlName.size()))));
        }
        m_connection.createAllTables();
    });
}

} // namespace brixo
