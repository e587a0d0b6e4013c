#pragma once

#include "data/daos/dao_support.h"
#include "data/records/audit_log.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// One audited action; the user's name and role are copied so the entry keeps them.
struct AuditEntry {
    AuditAction action = AuditAction::create;
    QString entityType;
    std::optional<QString> entityId;
    std::optional<QString> details;
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<UserRole> userRole;
};

// Filters of the audit list, combined with AND; dates are inclusive, an empty search text filters nothing.
struct AuditLogFilters {
    std::optional<AuditAction> action;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> userId;
    std::optional<QString> searchQuery;
    int limit = 100;
};

// The audit log (table audit_logs): written once per action, never edited. Runs on the database worker.
class AuditLogsDao {
public:
    QString log(Connection& connection, const AuditEntry& entry) const;
    // The same, answering the row as stored, so that a caller that journals it need not read it back.
    AuditLog write(Connection& connection, const AuditEntry& entry) const;
    // The entry as given, replacing a stored one with the same id (a replica's copy of the server's).
    void upsertLog(Connection& connection, const AuditLogsCompanion& companion) const;
    int deleteLog(Connection& connection, const QString& id) const;
    // A limit that reads every entry.
    static constexpr int everyEntry = -1;

    // Newest first.
    [[nodiscard]] std::vector<AuditLog> getAllLogs(Connection& connection, int limit = 100) const;
    [[nodiscard]] std::vector<AuditLog> getLogs(Connection& connection, const AuditLogFilters& filters) const;
    [[nodiscard]] WatchQuery<std::vector<AuditLog>> watchAllLogs(const AuditLogFilters& filters) const;
    [[nodiscard]] std::vector<AuditLog> getLogsByUser(Connection& connection, const QString& userId,
                                                      int limit) const;
    [[nodiscard]] std::optional<AuditLog> getById(Connection& connection, const QString& id) const;
    // Every entry strictly older than `before`.
    int deleteOldLogs(Connection& connection, const QDateTime& before) const;
};

} // namespace brixo
