#pragma once

#include "data/enums/audit_action.h"
#include "data/records/audit_log.h"
#include "network/commands/acting_user.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace brixo {

class AppDatabase;
class Connection;

// Writes audit entries for the acting user; nothing while nobody is signed in.
class AuditService {
public:
    AuditService(AppDatabase& database, const ActingUserContext& users);

    // The new entry's id, or nullopt when nobody is signed in or the write failed (logged at debug level).
    QCoro::Task<std::optional<QString>> log(AuditAction action, QString entityType,
                                            std::optional<QString> entityId = std::nullopt,
                                            std::optional<QString> details = std::nullopt);

    // The same on the worker, inside the caller's transaction, for a user read before the work was posted
    // (actingUser()): a failure reaches the caller and rolls the write back with it.
    // The row as stored, or nothing while nobody is signed in.
    std::optional<AuditLog> logOn(Connection& connection, const std::optional<ActingUser>& user,
                                  AuditAction action, const QString& entityType,
                                  const std::optional<QString>& entityId,
                                  const std::optional<QString>& details) const;

    [[nodiscard]] std::optional<ActingUser> actingUser() const;

private:
    AppDatabase& m_database;
    const ActingUserContext& m_users;
};

} // namespace brixo
