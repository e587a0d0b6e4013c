#include "network/commands/audit_service.h"

#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"

namespace brixo {

namespace {

AuditEntry entryFor(const ActingUser& user, AuditAction action, const QString& entityType,
                    const std::optional<QString>& entityId, const std::optional<QString>& details) {
    return {action, entityType, entityId, details, user.id, user.name, user.role};
}

} // namespace

AuditService::AuditService(AppDatabase& database, const ActingUserContext& users)
    : m_database(database)
    , m_users(users) {}

QCoro::Task<std::optional<QString>> AuditService::log(AuditAction action, QString entityType,
                                                      std::optional<QString> entityId,
                                                      std::optional<QString> details) {
    const std::optional<ActingUser> user = m_users.actingUser();
    if (!user)
        co_return std::nullopt;
    const AuditEntry entry = entryFor(*user, action, entityType, entityId, details);
    // Named first: GCC 12 destroys a capturing lambda temporary twice inside co_await.
    auto write = [this, entry](Connection& connection) {
        return m_database.auditLogsDao().log(connection, entry);
    };
    try {
        co_return co_await m_database.database().run(std::move(write));
    } catch (const std::exception& error) {
        AppLogger::debug(QStringLiteral("AuditService: failed to log ") + toDiagnosticString(action) +
                             QStringLiteral(": ") + QString::fromUtf8(error.what()),
                         QStringLiteral("audit"));
        co_return std::nullopt;
    }
}

std::optional<ActingUser> AuditService::actingUser() const {
    return m_users.actingUser();
}

std::optional<AuditLog> AuditService::logOn(Connection& connection, const std::optional<ActingUser>& user,
                                            AuditAction action, const QString& entityType,
                                            const std::optional<QString>& entityId,
                                            const std::optional<QString>& details) const {
    if (!user)
        return std::nullopt;
    return m_database.auditLogsDao().write(connection,
                                           entryFor(*user, action, entityType, entityId, details));
}

} // namespace brixo
