/*
 * Turns a command into database changes and a result that can be sent back. The work runs in one
 * transaction: look for a remembered result, authorize, carry out the command, audit it, log the
 * changes and remember the new result. An exception from any of these steps leaves the transaction
 * and is turned into an error result by the caller. The commit callback is told only after the
 * transaction has returned, and the callbacks are optional.
 */
#include "network/commands/mutation_service.h"

#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "data/database/database_error.h"
#include "network/commands/acting_user.h"
#include "network/commands/command_checks.h"

#include <iterator>

namespace brixo {

namespace {

OperationType operationTypeOf(CommandType type) {
    switch (type) {
    case CommandType::create:
        return OperationType::create;
    case CommandType::delete_:
        return OperationType::delete_;
    case CommandType::update:
    case CommandType::custom:
        return OperationType::update;
    }
    // Reached only by a value outside the enumerators; it is then treated as an update too.
    return OperationType::update;
}

// A command without an entity id names its row by the "id" of its data, else by the empty text.
QString operationEntityId(const Command& command) {
    if (command.entityId())
        return *command.entityId();
    const std::optional<Json>& data = command.data();
    if (data && data->contains("id") && (*data)["id"].is_string())
        return QString::fromStdString((*data)["id"].get<std::string>());
    return {};
}

Operation operationOf(const Command& command) {
    return {command.id(),         operationTypeOf(command.type()),
            command.entityType(), operationEntityId(command),
            command.data(),       command.timestamp()};
}

SyncLogEntry logEntryOf(const Command& command, const Operation& operation,
                        const std::optional<QString>& connectionId, const std::optional<ActingUser>& user) {
    // The log row holds both type names, because they can differ: a custom command handled as an
    // ordinary operation has the operation type update. An operation without data is logged as an
    // empty object.
    return {toName(command.type()),
            toName(operation.type()),
            operation.entityType(),
            operation.entityId(),
            operation.data() ? QString::fromStdString(operation.data()->dump()) : QStringLiteral("{}"),
            connectionId,
            user ? std::optional(user->id) : std::nullopt};
}

bool isStorageFull(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseError& error) {
        return error.isStorageFull();
    } catch (...) {
        return false;
    }
}

// A result travels back and may be logged: it never carries the password its command sent.
std::optional<Json> withoutPassword(std::optional<Json> data) {
    // Erasing by key throws on JSON that is not an object, hence the check. Only a top-level
    // "password" is removed; nested ones stay.
    if (data && data->is_object())
        data->erase("password");
    return data;
}

} // namespace

QString failureText(const std::exception_ptr& failure) {
    try {
        // Rethrowing lets the handlers choose by type, so the pointer must not be null. Handlers
        // are tried in order: the one for std::exception has to stay behind the more specific
        // ones, or it would take any of them derived from it and lose their own text form.
        std::rethrow_exception(failure);
    } catch (const TextFormError& error) {
        return error.toString();
    } catch (const UnsupportedOperationError& error) {
        return QStringLiteral("Unsupported operation: ") + QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

MutationService::MutationService(AppDatabase& database)
    : m_database(database)
    , m_operations(database)
    , m_results(database) {}

QCoro::Task<CommandResult> MutationService::execute(Command command, const ActingUserContext& actingUser,
                                                    std::optional<QString> connectionId) {
    try {
        // Checked inside the try, so a refused command becomes an error result before any database
        // work is posted.
        checkCommand(command);
        // The work below uses this fixed copy, so a change of user while the command waits does
        // not affect it. The lambdas capture by reference, which holds because the coroutine frame
        // keeps the command, the connection id and this user alive until the await is over.
        const FixedActingUser user(actingUser.actingUser());
        const Outcome outcome = co_await m_database.database().run([&, this](Connection& connection) {
            return connection.transaction([&] { return run(connection, command, connectionId, user); });
        });
        // Runs after the awaited transaction, so listeners do not hear of changes that were rolled
        // back.
        notifyCommitted(outcome.changes, connectionId);
        co_return outcome.result;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (m_onStorageFull && isStorageFull(failure))
            m_onStorageFull();
        co_return CommandResult::error(command.id(), failureText(failure));
    }
}

MutationService::Outcome MutationService::run(Connection& connection, const Command& command,
                                              const std::optional<QString>& connectionId,
                                              const ActingUserContext& actingUser) const {
    // Looked up in the command's own transaction: a copy sent while the first still ran finds its result.
    const std::optional<Json> echoedData = withoutPassword(command.data());
    // A repeated command ends here with an empty change list, so it is neither logged nor
    // announced a second time.
    if (std::optional<CommandResult> remembered = m_results.find(connection, command.id(), echoedData))
        return {*std::move(remembered), {}};
    const std::optional<ActingUser> user = actingUser.actingUser();
    if (m_authorization)
        m_authorization(connection, command, user);
    auto [custom, operations] = collect(connection, command, actingUser);
    if (m_audit) {
        // The work is passed as references to these two locals, so an audit must copy whatever it
        // wants to keep. The list is extended only after the audit has returned.
        std::vector<Operation> audited = m_audit(connection, command, CommandWork{custom, operations}, user);
        // Put in front, so that when the command has changes of its own, the last one logged is
        // still one of them.
        operations.insert(operations.begin(), std::make_move_iterator(audited.begin()),
                          std::make_move_iterator(audited.end()));
    }
    std::vector<CommittedChange> changes;
    for (Operation& operation : operations) {
        const qint64 seq =
            m_database.syncLogsDao().append(connection, logEntryOf(command, operation, connectionId, user));
        // Moved only after the log entry has been built from it; the other way round the entry
        // would read an emptied operation.
        changes.push_back({std::move(operation), seq});
    }
    const bool customData = custom && custom->data;
    const bool customId = custom && custom->entityId;
    // The result carries the number of the last logged change: rows numbered 41, 42 and 43 give
    // 43, and a command without changes gives none.
    const std::optional<qint64> seq =
        changes.empty() ? std::nullopt : std::optional<qint64>(changes.back().seq);
    // Data and entity id are replaced independently: a custom action that returns only data still
    // reports the command's own entity id.
    CommandResult result =
        CommandResult::ok(command.id(), customData ? withoutPassword(custom->data) : echoedData,
                          customId ? custom->entityId : command.entityId(), seq);
    // A failure throws before this point and is not remembered, so a failed command sent again is
    // executed again.
    m_results.remember(connection, result, echoedData);
    return {std::move(result), std::move(changes)};
}

std::pair<std::optional<CustomCommandResult>, std::vector<Operation>>
MutationService::collect(Connection& connection, const Command& command,
                         const ActingUserContext& actingUser) const {
    // A custom command without an action name falls through to the ordinary path, where its type
    // maps to update.
    if (command.type() == CommandType::custom && command.customAction()) {
        auto [custom, operations] =
            m_operations.executeCustomAndCollect(connection, *command.customAction(), command.data(),
                                                 command.entityId(), command.entityType(), actingUser);
        return {std::move(custom), std::move(operations)};
    }
    return {std::nullopt, m_operations.executeAndCollect(connection, operationOf(command), actingUser)};
}

// The command is committed whatever the callback does, so its failure is only logged.
void MutationService::notifyCommitted(const std::vector<CommittedChange>& changes,
                                      const std::optional<QString>& connectionId) const {
    if (changes.empty() || !m_onCommitted)
        return;
    try {
        m_onCommitted(changes, connectionId);
    } catch (const std::exception& error) {
        AppLogger::warning(
            QStringLiteral("MutationService: onCommitted failed: %1").arg(QString::fromUtf8(error.what())),
            QStringLiteral("sync"));
    }
}

} // namespace brixo
