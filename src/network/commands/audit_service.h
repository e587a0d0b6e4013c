#pragma once

#include "data/enums/audit_action.h"
#include "data/records/audit_log.h"
#include "network/commands/acting_user.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace brixo {

class AppDatabase;
class CommandGatewayProvider;
class Connection;
class OperationModeHolder;

// Writes audit entries for the acting user; nothing while nobody is signed in. On a client PC the entries
// are the server's: each goes there as a command, and the server stamps it with the user signed in on the
// connection (the replica takes it back with the server's changes). On a server PC they are journalled and
// broadcast like its other writes, so the tills hold them too.
class AuditService {
public:
    // Writes one entry through the server PC's journal, which sits above this service: the entry's id, or
    // nullopt.
    using JournalledWrite = std::function<QCoro::Task<std::optional<QString>>(
        AuditAction, std::optional<QString> entityId, QString entityType, std::optional<QString> details)>;

    AuditService(AppDatabase& database, const ActingUserContext& users);

    // The mode that tells a client PC, and the gateway its entries leave by.
    void setClientRoute(const OperationModeHolder& mode, const CommandGatewayProvider& gateways);
    // The mode that tells a server PC, and the journal its entries go through.
    void setServerRoute(const OperationModeHolder& mode, JournalledWrite write);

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
    [[nodiscard]] QCoro::Task<std::optional<QString>> logOnServer(AuditAction action, QString entityType,
                                                                  std::optional<QString> entityId,
                                                                  std::optional<QString> details);
    [[nodiscard]] bool isClient() const;
    [[nodiscard]] bool isServer() const;

    AppDatabase& m_database;
    const ActingUserContext& m_users;
    const OperationModeHolder* m_mode = nullptr;
    const CommandGatewayProvider* m_gateways = nullptr;
    JournalledWrite m_journalledWrite;
};

} // namespace brixo
