#pragma once

#include "data/daos/dao_support.h"
#include "data/records/sync_log.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// One change for the journal; the database numbers it.
struct SyncLogEntry {
    QString commandType;
    QString opType;
    QString entityType;
    std::optional<QString> entityId;
    QString payload;
    std::optional<QString> connectionId;
    // Who made the change: the signed-in user of the connection, or of this PC for its own writes.
    std::optional<QString> userId;
};

// The server's change journal (table sync_logs): each entry's auto-increment id is its sequence number.
// Entries are only ever appended. Runs on the database worker.
class SyncLogsDao {
public:
    static constexpr int pageSize = 500;

    // The new entry's sequence number. One insert and no transaction of its own, so it commits or rolls
    // back with the caller's.
    qint64 append(Connection& connection, const SyncLogEntry& entry) const;
    // At most one page of the entries after seq, in ascending order.
    [[nodiscard]] std::vector<SyncLog> getEntriesSince(Connection& connection, qint64 seq) const;
    // 0 when the journal is empty.
    [[nodiscard]] qint64 getLastSeq(Connection& connection) const;
};

} // namespace brixo
