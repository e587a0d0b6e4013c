/*
 * Turns a write on this PC's database into audit rows, sync-log rows and messages to other PCs, as
 * the operation mode asks. The mode and user are read once into a CaptureContext; a Capture then
 * runs inside the write's transaction, where CaptureRecorder files each operation in the log or in
 * a list to send. The resulting CapturedChanges goes to send(), which must follow the commit,
 * since a message that has left cannot be rolled back. Both halves use the mode stored at the
 * start, so a mode switch in between does not split a write.
 */
#include "network/interceptor/sync_interceptor.h"

#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "network/commands/audit_service.h"
#include "network/commands/command.h"
#include "network/commands/command_gateway.h"
#include "network/commands/entity_json.h"
#include "network/commands/json_text.h"
#include "network/commands/mutation_service.h"
#include "network/commands/sync_client_link.h"

#include <cmath>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");

void debugLine(const QString& message) {
    AppLogger::debug(message, logTag);
}

// Relative changes: the server makes them itself when it applies the write, so a client never sends them.
bool isRelativeChange(const Operation& operation) {
    const std::optional<Json>& data = operation.data();
    // The key's presence decides, not its value: a "stockDelta" of 0 still counts. An operation
    // without data is not relative.
    return data && data->is_object() &&
           (data->contains("stockDelta") || data->contains("returnedTotal") ||
            data->contains("returnedQuantity"));
}

// An operation without data is stored with the payload "{}", and one made while nobody is signed
// in has no user id.
SyncLogEntry journalEntryOf(const Operation& operation, const std::optional<ActingUser>& user) {
    const QString type = toName(operation.type());
    const QString payload =
        operation.data() ? QString::fromStdString(compactJsonText(*operation.data())) : QStringLiteral("{}");
    return {type,
            type,
            operation.entityType(),
            operation.entityId(),
            payload,
            std::nullopt,
            user ? std::optional(user->id) : std::nullopt};
}

QString refusalText(const CommandResult& result) {
    const std::optional<QString>& message = result.errorMessage();
    return message && !message->isEmpty() ? *message : QStringLiteral("Sync failed");
}

} // namespace

// Calling an empty std::function throws, so an empty step is dropped here rather than wrapped. If
// both are empty the result is empty too and must not be run.
Capture both(Capture first, Capture second) {
    if (!first)
        return second;
    if (!second)
        return first;
    return [first = std::move(first), second = std::move(second)](CaptureRecorder& recorder) {
        first(recorder);
        second(recorder);
    };
}

// The recorder keeps references only, so the interceptor, the connection and the context must
// outlive it. The mode is copied into the changes because send() reads it after the recorder is
// gone.
CaptureRecorder::CaptureRecorder(const SyncInterceptor& interceptor, Connection& connection,
                                 const CaptureContext& context)
    : m_interceptor(interceptor)
    , m_connection(connection)
    , m_context(context) {
    m_changes.mode = context.mode;
}

AppDatabase& CaptureRecorder::database() const {
    return m_interceptor.m_database;
}

// The row is written before its "auditLog" create is recorded, so a capture that logs first and
// routes afterwards gives the audit entry the lower sequence number. That create is marked best
// effort: on a client its refusal does not hold back the operations after it.
std::optional<QString> CaptureRecorder::logAudit(AuditAction action, const std::optional<QString>& entityId,
                                                 const QString& entityType,
                                                 const std::optional<QString>& details) {
    const std::optional<AuditLog> row =
        m_interceptor.m_audit.logOn(m_connection, m_context.user, action, entityType, entityId, details);
    if (!row)
        return std::nullopt;
    m_changes.auditLogIds.push_back(row->id);
    if (m_context.mode != SyncOperationMode::local)
        record(capturedOperation(OperationType::create, QStringLiteral("auditLog"), row->id,
                                 auditLogToJson(*row)),
               true);
    return row->id;
}

// The whole operation is dropped on a client, along with any other keys its data carries. A server
// still journals it.
void CaptureRecorder::route(Operation operation) {
    if (m_context.mode == SyncOperationMode::client && isRelativeChange(operation))
        return;
    record(std::move(operation), false);
}

// Unlike logAudit(), this does not call record(), so the row is neither journalled nor sent. Its
// id is still listed among the changes.
std::optional<QString> CaptureRecorder::logLocalAudit(AuditAction action, const QString& entityType,
                                                      const std::optional<QString>& details) {
    const std::optional<AuditLog> row =
        m_interceptor.m_audit.logOn(m_connection, m_context.user, action, entityType, std::nullopt, details);
    if (!row)
        return std::nullopt;
    m_changes.auditLogIds.push_back(row->id);
    return row->id;
}

// The savepoint undoes the database rows but not the lists in memory, so their lengths are noted
// first and restored on failure. With 3 journalled changes before the step and 2 added by it, a
// failure cuts the list back to 3. This relies on steps only appending to the lists.
std::exception_ptr CaptureRecorder::attempt(const Capture& step) {
    const std::size_t journalled = m_changes.journalled.size();
    const std::size_t outgoing = m_changes.outgoing.size();
    const std::size_t auditRows = m_changes.auditLogIds.size();
    try {
        m_connection.transaction([&] { step(*this); });
        return nullptr;
    } catch (...) {
        // Left in place, these entries would be broadcast or sent although the rows behind them
        // were undone.
        m_changes.journalled.erase(m_changes.journalled.begin() + std::ptrdiff_t(journalled),
                                   m_changes.journalled.end());
        m_changes.outgoing.erase(m_changes.outgoing.begin() + std::ptrdiff_t(outgoing),
                                 m_changes.outgoing.end());
        m_changes.auditLogIds.erase(m_changes.auditLogIds.begin() + std::ptrdiff_t(auditRows),
                                    m_changes.auditLogIds.end());
        return std::current_exception();
    }
}

void CaptureRecorder::record(Operation operation, bool bestEffort) {
    switch (m_context.mode) {
    case SyncOperationMode::server: {
        // The append comes first because it reads the operation that the next line moves away. If
        // it throws, the list holds no change without a log row.
        const qint64 seq =
            database().syncLogsDao().append(m_connection, journalEntryOf(operation, m_context.user));
        m_changes.journalled.push_back({std::move(operation), seq});
        return;
    }
    case SyncOperationMode::client:
        m_changes.outgoing.push_back({std::move(operation), bestEffort});
        return;
    case SyncOperationMode::local:
        return;
    }
}

// Moves the lists out, so the recorder is spent afterwards; the && makes the caller say so with
// std::move.
CapturedChanges CaptureRecorder::finish() && {
    return std::move(m_changes);
}

SyncInterceptor::SyncInterceptor(AppDatabase& database, const AuditService& audit,
                                 const OperationModeHolder& mode)
    : m_database(database)
    , m_audit(audit)
    , m_mode(mode) {}

bool SyncInterceptor::isServerMode() const {
    return m_mode.isServerMode();
}

bool SyncInterceptor::isClientMode() const {
    return m_mode.isClientMode();
}

// The user is held by value, so a sign-out while the write waits for the worker does not change
// whom it is credited to.
CaptureContext SyncInterceptor::captureContext() const {
    return {m_mode.mode(), m_audit.actingUser()};
}

// Opens no transaction itself, so the caller must already be in one. If the step throws, the
// recorder goes with its lists and nothing is left to send.
CapturedChanges SyncInterceptor::record(Connection& connection, const CaptureContext& context,
                                        const Capture& capture) const {
    CaptureRecorder recorder(*this, connection, context);
    capture(recorder);
    return std::move(recorder).finish();
}

QCoro::Task<> SyncInterceptor::send(CapturedChanges changes) {
    switch (changes.mode) {
    case SyncOperationMode::server:
        broadcast(changes.journalled);
        break;
    case SyncOperationMode::client:
        co_await sendCommands(std::move(changes.outgoing));
        break;
    case SyncOperationMode::local:
        break;
    }
    // The journalled operations were built on the worker; freeing them there keeps the frees (slow across
    // threads) off this thread and off the writer's wait.
    if (!changes.journalled.empty())
        m_database.database().dispose(std::move(changes));
}

QCoro::Task<> SyncInterceptor::capture(Capture capture) {
    const CaptureContext context = captureContext();
    // The body refers to the context and the step by reference. Both live in this coroutine's
    // frame, which stays suspended until run() has finished.
    auto body = [this, &context, &capture](Connection& connection) {
        return connection.transaction([&] { return record(connection, context, capture); });
    };
    CapturedChanges changes = co_await m_database.database().run(std::move(body));
    co_await send(std::move(changes));
}

QCoro::Task<> SyncInterceptor::onOperation(Operation operation) {
    Capture routeOne = [operation](CaptureRecorder& recorder) { recorder.route(operation); };
    co_await capture(std::move(routeOne));
}

// The parameters are taken by value because the body refers to them from the worker; they stay in
// the coroutine's frame while it is suspended.
QCoro::Task<std::optional<QString>> SyncInterceptor::logAudit(AuditAction action,
                                                              std::optional<QString> entityId,
                                                              QString entityType,
                                                              std::optional<QString> details) {
    const CaptureContext context = captureContext();
    auto body = [&, this](Connection& connection) {
        return connection.transaction([&] {
            CaptureRecorder recorder(*this, connection, context);
            recorder.logAudit(action, entityId, entityType, details);
            return std::move(recorder).finish();
        });
    };
    CapturedChanges changes = co_await m_database.database().run(std::move(body));
    // The id is read before the changes are moved into send(). The body logs one row at most, so
    // the first id is that row's.
    std::optional<QString> id =
        changes.auditLogIds.empty() ? std::nullopt : std::optional<QString>(changes.auditLogIds.front());
    co_await send(std::move(changes));
    co_return id;
}

Command SyncInterceptor::operationToCommand(const Operation& operation) {
    CommandType type = CommandType::update;
    switch (operation.type()) {
    case OperationType::create:
        type = CommandType::create;
        break;
    case OperationType::update:
        type = CommandType::update;
        break;
    case OperationType::delete_:
        type = CommandType::delete_;
        break;
    }
    // The command keeps the operation's timestamp, so it carries the time of the capture and not
    // that of the send.
    return {generateCommandId(), type,         operation.entityType(), operation.entityId(),
            operation.data(),    std::nullopt, operation.timestamp()};
}

// The changes are committed whatever the broadcast does, so its failure is only logged.
void SyncInterceptor::broadcast(const std::vector<CommittedChange>& changes) const {
    for (const CommittedChange& change : changes) {
        if (!m_broadcaster)
            return;
        const Operation& operation = change.operation;
        // The try sits inside the loop so that one failing broadcast does not keep the later
        // changes from going out.
        try {
            m_broadcaster->broadcastChange(toName(operation.type()),
                                           operation.data().value_or(Json::object()), operation.entityId(),
                                           operation.entityType(), change.seq);
        } catch (...) {
            debugLine(QStringLiteral("SyncInterceptor: error logging/broadcasting change: ") +
                      failureText(std::current_exception()));
        }
    }
}

// Commands go one at a time, each awaited before the next, so the server gets them in the order
// they were recorded.
QCoro::Task<> SyncInterceptor::sendCommands(std::vector<OutgoingOperation> outgoing) const {
    for (const OutgoingOperation& item : outgoing) {
        // The gateway is fetched anew for each item because the connection can change during a
        // co_await; the shared pointer keeps it alive for its own call. Without one, the remaining
        // items stay unsent and the writer sees a normal end.
        const std::shared_ptr<CommandGateway> gateway = m_client ? m_client->commandGateway() : nullptr;
        if (!gateway) {
            debugLine(QStringLiteral("SyncInterceptor: no commandGateway available (not connected)"));
            co_return;
        }
        try {
            const CommandResult result = co_await gateway->sendCommand(operationToCommand(item.operation));
            // A refusal is thrown so that it takes the same path as a failed send: logged, then
            // swallowed or passed on according to bestEffort.
            if (!result.success())
                throw PlainError(refusalText(result));
        } catch (...) {
            const QString text = failureText(std::current_exception());
            debugLine(QStringLiteral("SyncInterceptor: error sending command to server: ") + text);
            // With an audit create followed by a product update, a refused create still lets the
            // update go. A refused update is rethrown, and anything after it is not sent.
            if (!item.bestEffort)
                throw;
            debugLine(QStringLiteral("SyncInterceptor: failed to propagate audit log: ") + text);
        }
    }
}

Operation capturedOperation(OperationType type, QString entityType, QString entityId,
                            std::optional<Json> data) {
    return {generateOperationId(),       type, std::move(entityType), std::move(entityId), std::move(data),
            QDateTime::currentDateTime()};
}

Operation stockDeltaOperation(StockEntityType entityType, const QString& entityId, double delta) {
    const bool product = entityType == StockEntityType::product;
    Json data = Json::object();
    data["id"] = entityId.toStdString();
    // llround rounds halves away from zero, so a product's 2.5 is sent as 3 and -2.5 as -3, while
    // an ingredient's 2.5 stays 2.5.
    if (product)
        data["stockDelta"] = static_cast<qint64>(std::llround(delta));
    else
        data["stockDelta"] = delta;
    return capturedOperation(OperationType::update,
                             product ? QStringLiteral("product") : QStringLiteral("ingredient"), entityId,
                             std::move(data));
}

// attempt() hands the failure back instead of throwing it, so the loop goes on and the surrounding
// transaction can still commit. The caller is not told of a failed report; the debug log is its
// only trace.
Capture eachOnItsOwn(std::vector<LoggedReport> reports) {
    return [reports = std::move(reports)](CaptureRecorder& recorder) {
        for (const LoggedReport& report : reports) {
            if (const std::exception_ptr failure = recorder.attempt(report.capture))
                AppLogger::debug(QStringLiteral("Sync failed (non-fatal) for ") + report.what +
                                 QStringLiteral(": ") + failureText(failure));
        }
    };
}

// The returned function holds the interceptor by reference and must not be called after it is
// gone. The arguments are moved into logAudit()'s own parameters, so the task does not depend on
// the lambda's.
AuditService::JournalledWrite journalledAuditWrite(SyncInterceptor& interceptor) {
    return [&interceptor](AuditAction action, std::optional<QString> entityId, QString entityType,
                          std::optional<QString> details) {
        return interceptor.logAudit(action, std::move(entityId), std::move(entityType), std::move(details));
    };
}

} // namespace brixo
