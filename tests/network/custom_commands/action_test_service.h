#pragma once

#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/mutation_service.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo::test {

// What one custom command did: its result and its committed row changes in journal order, each written
// "<update|delete> <entityType> <id>".
struct Executed {
    CommandResult result;
    std::vector<QString> changes;
    std::string written; // the result and every change's data, as JSON texts
};

// A command that must fail, with the text of its failure.
struct RefusalCase {
    const char* name;
    QString entityType;
    QString action;
    std::optional<QString> entityId;
    Json data;
    QString error;
};

// The server's mutation service with every custom action installed, over a real database file.
class ActionTestService {
public:
    ActionTestService();

    [[nodiscard]] DaoTestDatabase& db() { return m_db; }
    void actAs(const std::optional<ActingUser>& user);
    [[nodiscard]] Executed execute(const QString& entityType, const QString& action,
                                   const std::optional<QString>& entityId, const Json& data);

private:
    DaoTestDatabase m_db;
    MutationService m_service{m_db.app()};
    std::optional<ActingUser> m_user;
    std::vector<CommittedChange> m_committed;
};

// Whether the changes are the expected ones in order; in `expected`, "$id" stands for `newId` and an id "*"
// for any id (a row the command created besides the one it names).
[[nodiscard]] bool sameChanges(const std::vector<QString>& changes, const std::vector<QString>& expected,
                               const QString& newId = {});

// Whether the result or a change mentions a password or a stored password hash.
[[nodiscard]] bool carriesPassword(const Executed& executed);

} // namespace brixo::test
