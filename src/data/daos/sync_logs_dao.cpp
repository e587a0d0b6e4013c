#include "data/daos/sync_logs_dao.h"

#include "data/records/sql_column_value.h"

namespace brixo {

qint64 SyncLogsDao::append(Connection& connection, const SyncLogEntry& entry) const {
    // One fixed statement with the columns the companion's insert names: a journalled write appends
    // hundreds of entries, and the generic row writer rebuilds the column list for each. The second is
    // bound rather than left to the column's default, which SQLite would work out by formatting the time
    // as text and reading it back, for every entry.
    static const QString sql = QStringLiteral(
        "INSERT INTO \"sync_logs\" (\"command_type\", \"op_type\", \"entity_type\", \"entity_id\", "
        "\"payload\", \"connection_id\", \"user_id\", \"created_at\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    connection.execute(sql,
                       {toSqlValue(entry.commandType), toSqlValue(entry.opType), toSqlValue(entry.entityType),
                        toSqlValue(entry.entityId), toSqlValue(entry.payload), toSqlValue(entry.connectionId),
                        toSqlValue(entry.userId), dao::nowSeconds()});
    return connection.lastInsertRowId();
}

std::vector<SyncLog> SyncLogsDao::getEntriesSince(Connection& connection, qint64 seq) const {
    return dao::selectRecords<SyncLogsTable>(
        connection, QStringLiteral("SELECT * FROM sync_logs WHERE id > ? ORDER BY id ASC LIMIT ?"),
        {seq, qint64(pageSize)});
}

qint64 SyncLogsDao::getLastSeq(Connection& connection) const {
    return dao::integerValue(
        connection.select(QStringLiteral("SELECT MAX(id) AS max_id FROM sync_logs")).front().value(0));
}

} // namespace brixo
