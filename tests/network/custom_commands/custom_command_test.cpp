/*
 * Implements the fixture behind the custom command tests. The constructor installs the server
 * executors and a listener that keeps each commit both as whole changes and as short text lines.
 * Every command goes through execute, which clears both records first, so a command that fails or
 * commits nothing leaves them empty.
 */
#include "custom_command_test.h"

#include "network/custom_commands/custom_command_executor.h"

#include <QCoroTask>

namespace brixo::test {

namespace {

// waitFor needs a default-constructible result.
QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
    co_return co_await std::move(task);
}

} // namespace

CustomCommandTest::CustomCommandTest() {
    installServerExecutors(m_service.operations(), m_db.app());
    m_service.setOnCommitted([this](const std::vector<CommittedChange>& changes,
                                    const std::optional<QString>&) {
        m_committed = changes;
        for (const CommittedChange& change : changes)
            m_changes.append(toName(change.operation.type()) + QLatin1Char(' ') +
                             change.operation.entityType() + QLatin1Char(' ') + change.operation.entityId());
    });
}

CommandResult CustomCommandTest::execute(Command command) {
    m_changes.clear();
    m_committed.clear();
    return *QCoro::waitFor(optionalResult(m_service.execute(std::move(command), m_users)));
}

CommandResult CustomCommandTest::custom(const QString& action, const QString& entityType,
                                        const std::optional<QString>& entityId, const Json& data) {
    return execute(Command::custom(action, entityType, entityId, data));
}

// Gives null JSON for a change without data. A missing row marks the test as failed but lets it
// continue.
Json CustomCommandTest::changed(const QString& entityType, const QString& id) const {
    for (const CommittedChange& change : m_committed)
        if (change.operation.entityType() == entityType && change.operation.entityId() == id)
            return change.operation.data().value_or(Json());
    ADD_FAILURE() << "no change of " << entityType.toStdString() << " " << id.toStdString();
    return {};
}

// Any value that is not text, NULL included, gives an empty string, so compare numbers through
// m_db.scalar instead.
QString CustomCommandTest::text(const QString& sql, const std::vector<SqlValue>& args) {
    const SqlValue value = m_db.scalar(sql, args);
    return std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString();
}

std::string errorOf(const CommandResult& result) {
    return result.success() ? "succeeded" : result.errorMessage().value_or(QString()).toStdString();
}

} // namespace brixo::test
