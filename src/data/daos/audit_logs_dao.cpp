/*
 * Writes audit entries and reads them back by filter. A new entry goes through write(), which
 * makes up the id and time itself and returns the row it stored; log() passes on just the id. The
 * list reads and the watch all end in getLogs(), which collects the conditions together with their
 * bound values and returns the newest entries first.
 */
#include "data/daos/audit_logs_dao.h"

#include "data/converters/date_time_converter.h"
#include "data/daos/date_conditions.h"
#include "data/records/sql_column_value.h"

#include <algorithm>

namespace brixo {

QString AuditLogsDao::log(Connection& connection, const AuditEntry& entry) const {
    return write(connection, entry).id;
}

AuditLog AuditLogsDao::write(Connection& connection, const AuditEntry& entry) const {
    // The second is taken here rather than by the column's default, so that the stored row is known. One
    // fixed statement naming every column the companion's insert names: a drop or a sale writes one audit
    // row per reported change, and the generic writer rebuilds the column list for each.
    static const QString sql = QStringLiteral(
        "INSERT INTO \"audit_logs\" (\"id\", \"action\", \"entity_type\", \"entity_id\", \"details\", "
        "\"user_id\", \"user_name\", \"user_role\", \"created_at\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The same whole second is bound to the statement and converted for the returned row, so the
    // two cannot differ by a fraction.
    const qint64 createdAt = dao::nowSeconds();
    AuditLog row{generateUuid(), entry.action,   entry.entityType,
                 entry.entityId, entry.details,  entry.userId,
                 entry.userName, entry.userRole, dateTimeFromSeconds(createdAt)};
    // Bound by position: the order must stay that of the column list in sql.
    connection.execute(sql, {toSqlValue(row.id), toSqlValue(row.action), toSqlValue(row.entityType),
                             toSqlValue(row.entityId), toSqlValue(row.details), toSqlValue(row.userId),
                             toSqlValue(row.userName), toSqlValue(row.userRole), createdAt});
    return row;
}

std::vector<AuditLog> AuditLogsDao::getAllLogs(Connection& connection, int limit) const {
    return getLogs(connection, {.limit = limit});
}

std::vector<AuditLog> AuditLogsDao::getLogs(Connection& connection, const AuditLogFilters& filters) const {
    dao::Conditions conditions;
    addDateBounds(conditions, QStringLiteral("created_at"), filters.startDate, filters.endDate);
    if (filters.action)
        conditions.add(QStringLiteral("action = ?"), {toName(*filters.action)});
    if (filters.userId)
        conditions.add(QStringLiteral("user_id = ?"), {*filters.userId});
    // An empty search text counts as no search.
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        // The parentheses keep the OR together as one condition beside the others; both
        // placeholders take the same pattern.
        conditions.add(QStringLiteral("(entity_type LIKE ? OR details LIKE ?)"), {pattern, pattern});
    }
    std::vector<SqlValue> args = conditions.values();
    // LIMIT is the last placeholder in the statement, so its value must follow those of the
    // conditions.
    args.push_back(qint64(filters.limit));
    // A page's worth of room; a list of every entry grows as it is read.
    constexpr int largestPage = 1000;
    // A limit of 50 gives 50 and 5000 gives 1000. A negative one, which SQLite takes as no limit,
    // gives 0 instead of wrapping to a huge size_t.
    const auto expectedRows = std::size_t(std::clamp(filters.limit, 0, largestPage));
    return dao::selectRecords<AuditLogsTable>(connection,
                                              QStringLiteral("SELECT * FROM audit_logs") +
                                                  conditions.where() +
                                                  QStringLiteral(" ORDER BY created_at DESC LIMIT ?"),
                                              args, {}, expectedRows);
}

WatchQuery<std::vector<AuditLog>> AuditLogsDao::watchAllLogs(const AuditLogFilters& filters) const {
    // The filters are copied, so each run uses the dates and limit as they stood when the watch
    // was made.
    return [dao = *this, filters](Connection& connection) { return dao.getLogs(connection, filters); };
}

std::vector<AuditLog> AuditLogsDao::getLogsByUser(Connection& connection, const QString& userId,
                                                  int limit) const {
    return getLogs(connection, {.userId = userId, .limit = limit});
}

std::optional<AuditLog> AuditLogsDao::getById(Connection& connection, const QString& id) const {
    return dao::recordById<AuditLogsTable>(connection, id);
}

int AuditLogsDao::deleteOldLogs(Connection& connection, const QDateTime& before) const {
    // The comparison is strict and in whole seconds: with a bound of 10:00:05.900, entries of
    // 10:00:05 stay and those of 10:00:04 go.
    connection.execute(QStringLiteral("DELETE FROM audit_logs WHERE created_at < ?"),
                       {before.toSecsSinceEpoch()});
    // Read right after the delete, before another statement can change the count.
    return connection.changes();
}

void AuditLogsDao::upsertLog(Connection& connection, const AuditLogsCompanion& companion) const {
    upsertRow(connection, companion);
}

int AuditLogsDao::deleteLog(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, AuditLogsTable::info(), id);
}

} // namespace brixo
