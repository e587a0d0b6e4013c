/*
 * Runs one custom command through the fixture and packs its result, row changes and written JSON
 * into an Executed, which the two free functions compare with expected changes and search for
 * password text.
 */
#include "action_test.h"

namespace brixo::test {

Executed ActionTest::run(const QString& entityType, const QString& action,
                         const std::optional<QString>& entityId, const Json& data) {
    Executed executed{custom(action, entityType, entityId, data), {}, {}};
    executed.changes.assign(m_changes.cbegin(), m_changes.cend());
    executed.written = executed.result.toJson().dump();
    for (const CommittedChange& change : m_committed)
        executed.written += change.operation.data().value_or(Json()).dump();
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
        // Only the star is chopped off. The blank before it stays, so "update userArea *" accepts
        // any id but no entity type that merely starts with userArea.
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
