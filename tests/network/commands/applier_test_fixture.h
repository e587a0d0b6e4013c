#pragma once

#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/mutation_service.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace brixo::test {

// A real database behind a mutation service, for appliers driven the way a client's commands drive them.
class ApplierTest : public testing::Test {
protected:
    CommandResult execute(Command command) {
        return *QCoro::waitFor(optionalResult(m_service.execute(std::move(command), m_users)));
    }

    // The failure text of a command that must fail, with nothing of it left behind in the journal.
    QString failure(Command command) {
        const qint64 journalled = m_db.count("sync_logs");
        const CommandResult result = execute(std::move(command));
        EXPECT_FALSE(result.success());
        EXPECT_EQ(m_db.count("sync_logs"), journalled);
        return result.errorMessage().value_or(QString());
    }

    // The canonical operations of one operation, inside a transaction that commits.
    std::vector<Operation> collect(OperationType type, const char* entity, const QString& id,
                                   std::optional<Json> data) {
        const Operation operation("op1", type, entity, id, std::move(data), QDateTime::currentDateTime());
        return m_db.run([&](Connection& connection) {
            return m_service.operations().executeAndCollect(connection, operation, m_users);
        });
    }

    [[nodiscard]] SqlValue value(const QString& sql, const std::vector<SqlValue>& args = {}) {
        return m_db.scalar(sql, args);
    }

    test::DaoTestDatabase m_db;
    MutationService m_service{m_db.app()};
    SignedInUserHolder m_users;

private:
    // waitFor needs a default-constructible result.
    static QCoro::Task<std::optional<CommandResult>> optionalResult(QCoro::Task<CommandResult> task) {
        co_return co_await std::move(task);
    }
};

// Expects a successful result, naming the failure otherwise.
#define EXPECT_APPLIED(result)                                                                               \
    do {                                                                                                     \
        const CommandResult applied_ = (result);                                                             \
        EXPECT_TRUE(applied_.success()) << applied_.errorMessage().value_or("").toStdString();               \
    } while (false)

} // namespace brixo::test
