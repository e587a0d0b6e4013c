/*
 * Runs custom commands through a real MutationService over a test database and gathers what each
 * one did. The constructor installs the executors and a commit callback that fills m_committed;
 * execute empties that list, waits for the command, and turns the gathered changes into the texts
 * that the comparison helpers read.
 */
#include "action_test_service.h"

#include "network/custom_commands/custom_command_executor.h"

#include <QCoroTask>

namespace brixo::test {

namespace {

// waitFor needs a default-constructible result.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

} // namespace

ActionTestService::ActionTestService() {
    installServerExecutors(m_service.operations(), m_db.app());
    // The callback holds this, so the object must stay at its address while its service can
    // commit.
    m_service.setOnCommitted(
        [this](const std::vector<CommittedChange>& changes, const std::optional<QString>&) {
            m_committed.insert(m_committed.end(), changes.begin(), changes.end());
        });
}

void ActionTestService::actAs(const std::optional<ActingUser>& user) {
    m_user = user;
}

Executed ActionTestService::execute(const QString& entityType, const QString& action,
                                    const std::optional<QString>& entityId, const Json& data) {
    // The callback only appends, so without this the changes of an earlier command would be
    // counted again.
    m_committed.clear();
    Command command = Command::custom(action, entityType, entityId, data);
    // A local that lives past waitFor, so it is there until the command has finished.
    const FixedActingUser actingUser(m_user);
    Executed executed{
        *QCoro::waitFor(optionalResult(m_service.execute(std::move(command), actingUser))), {}, {}};
    executed.written = executed.result.toJson().dump();
    for (const CommittedChange& change : m_committed) {
        const Operation& operation = change.operation;
        // A change without data adds "null", which the password search does not match.
        executed.written += operation.data().value_or(Json()).dump();
        executed.changes.push_back(toName(operation.type()) + QLatin1Char(' ') + operation.entityType() +
                                   QLatin1Char(' ') + operation.entityId());
    }
    return executed;
}

bool sameChanges(const std::vector<QString>& changes, const std::vector<QString>& expected,
                 const QString& newId) {
    if (changes.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        QString wanted = expected[i];
        wanted.replace(QStringLiteral("$id"), newId);
        const bool anyId = wanted.endsWith(QStringLiteral(" *"));
        // The blank before the star is kept, so the entity type must match in full.
        if (anyId ? !changes[i].startsWith(wanted.chopped(1)) : changes[i] != wanted)
            return false;
    }
    return true;
}

bool carriesPassword(const Executed& executed) {
    const std::string& text = executed.written;
    return text.find("password") != std::string::npos || text.find("pbkdf2:") != std::string::npos;
}

} // namespace brixo::test
