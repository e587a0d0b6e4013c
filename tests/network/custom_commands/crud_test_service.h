#pragma once

#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/mutation_service.h"

#include <QStringList>
#include <vector>

namespace brixo::test {

// A mutation service over a real database with the CRUD executors installed; it keeps every committed
// change as "<op> <entityType> <id>".
class CrudTestService {
public:
    CrudTestService();

    CommandResult execute(Command command);
    [[nodiscard]] QString text(const QString& sql, const std::vector<SqlValue>& args = {});

    DaoTestDatabase db;
    MutationService service{db.app()};
    SignedInUserHolder users;
    std::vector<CommittedChange> changes;

    [[nodiscard]] QStringList changeNames() const;
};

} // namespace brixo::test
