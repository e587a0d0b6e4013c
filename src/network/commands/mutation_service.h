#pragma once

#include "data/daos/command_results_dao.h"
#include "network/commands/acting_user.h"
#include "network/commands/command.h"
#include "network/commands/command_result.h"
#include "network/commands/committed_change.h"
#include "network/commands/database_operations.h"
#include "network/commands/result_memory.h"

#include <QCoroTask>
#include <functional>

namespace brixo {

class AppDatabase;

// The server's command executor: one command checked, then run in one transaction on the database worker,
// one sync-log row per canonical change, the committed changes handed on before the result returns, and the
// results of the last 200 successes remembered (in the database, with each command's writes) so that a
// command sent again is not executed twice.
class MutationService {
public:
    static constexpr int resultMemorySize = CommandResultsDao::kept;

    using CommitCallback = std::function<void(const std::vector<CommittedChange>& changes,
                                              const std::optional<QString>& connectionId)>;

    // Throws when the acting user may not send the command; runs in the command's transaction before the
    // command's work, so a refused command changes nothing and leaves no sync-log row.
    using Authorization = std::function<void(Connection& connection, const Command& command,
                                             const std::optional<ActingUser>& user)>;

    // What a command did, as its audit reads it: the custom action's result and the changes it describes.
    struct CommandWork {
        const std::optional<CustomCommandResult>& custom;
        const std::vector<Operation>& changes;
    };
    // Writes the command's audit rows in its transaction, after its work, and returns their changes, which
    // are journalled before the command's own.
    using Audit =
        std::function<std::vector<Operation>(Connection& connection, const Command& command,
                                             const CommandWork& work, const std::optional<ActingUser>& user)>;

    explicit MutationService(AppDatabase& database);

    void setOnCommitted(CommitCallback callback) { m_onCommitted = std::move(callback); }
    void setAuthorization(Authorization authorization) { m_authorization = std::move(authorization); }
    void setAudit(Audit audit) { m_audit = std::move(audit); }
    // Told each time a command fails for want of room on the disk.
    void setOnStorageFull(std::function<void()> callback) { m_onStorageFull = std::move(callback); }
    [[nodiscard]] DatabaseOperations& operations() { return m_operations; }

    // Never fails: every failure becomes an error result carrying the failure's text form. The acting user
    // is read once, before the work is posted.
    QCoro::Task<CommandResult> execute(Command command, const ActingUserContext& actingUser,
                                       std::optional<QString> connectionId = std::nullopt);

private:
    struct Outcome {
        CommandResult result;
        std::vector<CommittedChange> changes;
    };

    [[nodiscard]] Outcome run(Connection& connection, const Command& command,
                              const std::optional<QString>& connectionId,
                              const ActingUserContext& actingUser) const;
    [[nodiscard]] std::pair<std::optional<CustomCommandResult>, std::vector<Operation>>
    collect(Connection& connection, const Command& command, const ActingUserContext& actingUser) const;
    void notifyCommitted(const std::vector<CommittedChange>& changes,
                         const std::optional<QString>& connectionId) const;

    AppDatabase& m_database;
    DatabaseOperations m_operations;
    ResultMemory m_results;
    CommitCallback m_onCommitted;
    std::function<void()> m_onStorageFull;
    Authorization m_authorization;
    Audit m_audit;
};

// The text a failure is reported with: "Exception: ", "Bad state: " or "Unsupported operation: " and the
// message for the failures that name their kind, the message itself for any other.
[[nodiscard]] QString failureText(const std::exception_ptr& failure);

} // namespace brixo
