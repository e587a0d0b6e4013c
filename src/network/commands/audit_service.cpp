/*
 * Records who did what along one of three paths: a "createLog" command to the server on a client
 * PC, the journalled write on a server PC, or a direct write to the local database when neither
 * route applies. log() first checks that somebody is signed in and then picks the path, while
 * logOn() skips the routing and writes on the connection its caller already holds. The routes stay
 * unset until setClientRoute() or setServerRoute() is called, and a service without them writes
 * locally. On each path of log() a standard exception ends as a debug message and nullopt, so
 * auditing does not break the action being audited.
 */
#include "network/commands/audit_service.h"

#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "network/commands/command_gateway_provider.h"
#include "network/commands/sync_operation_mode.h"

namespace brixo {

namespace {

AuditEntry entryFor(const ActingUser& user, AuditAction action, const QString& entityType,
                    const std::optional<QString>& entityId, const std::optional<QString>& details) {
    return {action, entityType, entityId, details, user.id, user.name, user.role};
}

void logFailure(AuditAction action, const QString& failure) {
    AppLogger::debug(QStringLiteral("AuditService: failed to log ") + toDiagnosticString(action) +
                         QStringLiteral(": ") + failure,
                     QStringLiteral("audit"));
}

// The entry as the server's "createLog" reads it; who acted is the connection's to say.
Json createLogData(AuditAction action, const QString& entityType, const std::optional<QString>& entityId,
                   const std::optional<QString>& details) {
    Json data = Json::object();
    data["action"] = QString(toName(action)).toStdString();
    data["entityType"] = entityType.toStdString();
    // An absent id or detail leaves its key out instead of writing null, so the smallest entry
    // carries just action and entityType.
    if (entityId)
        data["entityId"] = entityId->toStdString();
    if (details)
        data["details"] = details->toStdString();
    return data;
}

} // namespace

AuditService::AuditService(AppDatabase& database, const ActingUserContext& users)
    : m_database(database)
    , m_users(users) {}

// Only addresses are kept, so the mode holder and the gateway provider must outlive this service.
// Both setters write the same m_mode: after two calls, isClient() and isServer() both read the
// holder given last.
void AuditService::setClientRoute(const OperationModeHolder& mode, const CommandGatewayProvider& gateways) {
    m_mode = &mode;
    m_gateways = &gateways;
}

void AuditService::setServerRoute(const OperationModeHolder& mode, JournalledWrite write) {
    m_mode = &mode;
    m_journalledWrite = std::move(write);
}

bool AuditService::isClient() const {
    return m_mode && m_gateways && m_mode->isClientMode();
}

bool AuditService::isServer() const {
    // An empty std::function tests false, so a server PC without a journal set falls through to
    // the local write.
    return m_mode && m_journalledWrite && m_mode->isServerMode();
}

QCoro::Task<std::optional<QString>> AuditService::log(AuditAction action, QString entityType,
                                                      std::optional<QString> entityId,
                                                      std::optional<QString> details) {
    // Read once, before the first suspension: the local entry names whoever was signed in at the
    // call, even if that changes while the write waits. On the client path the user only decides
    // whether anything is sent.
    const std::optional<ActingUser> user = m_users.actingUser();
    if (!user)
        co_return std::nullopt;
    // Each routed branch returns on success and on failure alike. The local write below must not
    // serve as a fallback for them, because by then the arguments have been moved from.
    if (isClient())
        co_return co_await logOnServer(action, std::move(entityType), std::move(entityId),
                                       std::move(details));
    if (isServer()) {
        try {
            // The journal takes the entity id before the entity type, the reverse of log() and
            // logOnServer().
            co_return co_await m_journalledWrite(action, std::move(entityId), std::move(entityType),
                                                 std::move(details));
        } catch (const std::exception& error) {
            logFailure(action, QString::fromUtf8(error.what()));
            co_return std::nullopt;
        }
    }
    // Built before the write is posted, and captured by value below, so the lambda does not depend
    // on this function's arguments.
    const AuditEntry entry = entryFor(*user, action, entityType, entityId, details);
    // Named first: GCC 12 destroys a capturing lambda temporary twice inside co_await.
    auto write = [this, entry](Connection& connection) {
        return m_database.auditLogsDao().log(connection, entry);
    };
    try {
        co_return co_await m_database.database().run(std::move(write));
    } catch (const std::exception& error) {
        logFailure(action, QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> AuditService::logOnServer(AuditAction action, QString entityType,
                                                              std::optional<QString> entityId,
                                                              std::optional<QString> details) {
    // The shared pointer stays in the coroutine frame and keeps the gateway object alive across
    // the wait, even if the provider lets go of it meanwhile.
    const std::shared_ptr<CommandGateway> gateway = m_gateways->gateway();
    if (!gateway) {
        logFailure(action, QStringLiteral("no gateway"));
        co_return std::nullopt;
    }
    // The command's own entity id stays empty: the id of the audited entity travels inside the
    // data, next to its type, while "auditLog" is the entity type of the command itself.
    Command command = Command::custom(QStringLiteral("createLog"), QStringLiteral("auditLog"), std::nullopt,
                                      createLogData(action, entityType, entityId, details));
    // Declared outside the try block so that it can be read after it. It holds a value from there
    // on, since the handler returns.
    std::optional<CommandResult> result;
    try {
        result = co_await gateway->sendCommand(std::move(command));
    } catch (const std::exception& error) {
        logFailure(action, QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
    // A refusal or a timeout can come back as an ordinary result rather than an exception, so it
    // needs this second check.
    if (!result->success()) {
        logFailure(action, result->errorMessage().value_or(QString()));
        co_return std::nullopt;
    }
    co_return result->resultEntityId();
}

std::optional<ActingUser> AuditService::actingUser() const {
    return m_users.actingUser();
}

// Neither route is consulted, whatever the mode: the row goes to the given connection and comes
// back as stored, and nothing here sends or journals it.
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
