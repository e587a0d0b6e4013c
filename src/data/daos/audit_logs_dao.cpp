#include "data/daos/audit_logs_dao.h"

#include "data/daos/date_conditions.h"

namespace brixo {

QString AuditLogsDao::log(Connection& connection, const AuditEntry& entry) const {
    const QString id = generateUuid();
    insertRow(connection, AuditLogsCompanion::insert(entry.action, entry.entityType,
                                                     {.id = id,
                                                      .entityId = entry.entityId,
                                                      .details = entry.details,
                                                      .userId = entry.userId,
                                                      .userName = entry.userName,
                                                      .userRole = entry.userRole}));
    return id;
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
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        conditions.add(QStringLiteral("(entity_type LIKE ? OR details LIKE ?)"), {pattern, pattern});
    }
    std::vector<SqlValue> args = conditions.values();
    args.push_back(qint64(filters.limit));
    return dao::selectRecords<AuditLogsTable>(connection,
                                              QStringLiteral("SELECT * FROM audit_logs") +
                                                  conditions.where() +
                                                  QStringLiteral(" ORDER BY created_at DESC LIMIT ?"),
                                              args);
}

WatchQuery<std::vector<AuditLog>> AuditLogsDao::watchAllLogs(const AuditLogFilters& filters) const {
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
    connection.execute(QStringLiteral("DELETE FROM audit_logs WHERE created_at < ?"),
                       {before.toSecsSinceEpoch()});
    return connection.changes();
}

void AuditLogsDao::upsertLog(Connection& connection, const AuditLogsCompanion& companion) const {
    upsertRow(connection, companion);
}

int AuditLogsDao::deleteLog(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, AuditLogsTable::info(), id);
}

} // namespace brixo
