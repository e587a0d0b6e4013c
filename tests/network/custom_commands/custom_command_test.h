#pragma once

#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/mutation_service.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace brixo::test {

// A server's mutation service over a real database file with the server executors installed; each
// command's committed changes are kept as "<type> <entityType> <id>" lines in their order.
class CustomCommandTest : public testing::Test {
protected:
    CustomCommandTest();

    CommandResult execute(Command command);
    CommandResult custom(const QString& action, const QString& entityType,
                         const std::optional<QString>& entityId, const Json& data = Json::object());
    // The changes of the last command that committed; empty when it committed none.
    [[nodiscard]] QStringList changes() const { return m_changes; }
    // The data of the change of that row in the last commit.
    [[nodiscard]] Json changed(const QString& entityType, const QString& id) const;
    [[nodiscard]] QString text(const QString& sql, const std::vector<SqlValue>& args = {});

    DaoTestDatabase m_db;
    MutationService m_service{m_db.app()};
    SignedInUserHolder m_users;
    QStringList m_changes;
    std::vector<CommittedChange> m_committed;
};

// The error text of a failed result, or "succeeded".
[[nodiscard]] std::string errorOf(const CommandResult& result);

} // namespace brixo::test
