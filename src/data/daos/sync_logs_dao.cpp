#include "data/daos/sync_logs_dao.h"

namespace brixo {

qint64 SyncLogsDao::append(Connection& connection, const SyncLogEntry& entry) const {
    return insertRow(connection, SyncLogsCompanion::insert(entry.commandType, entry.entityType, entry.payload,
                                                           {.opType = entry.opType,
                                                            .entityId = entry.entityId,
                                                            .connectionId = entry.connectionId}));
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
