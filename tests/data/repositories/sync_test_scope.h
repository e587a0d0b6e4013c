#pragma once

#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>
#include <optional>

namespace brixo::test {

// A real database with the interceptor of a server PC (its journal is the sync_logs table) and a signed-in
// administrator, so that audited reports leave audit rows.
struct SyncTestScope {
    SyncTestScope();

    // The sync-log rows of an entity type, in journal order: "<op_type> <entity_id> <payload>".
    [[nodiscard]] std::vector<QString> journal(const QString& entityType);

    DaoTestDatabase db;
    OperationModeHolder mode;
    SignedInUserHolder users;
    AuditService audit{db.app(), users};
    SyncInterceptor interceptor{db.app(), audit, mode};
};

// QCoro::waitFor hands on no exception of a finished task: these catch it inside a coroutine.
template <class T> T resultOf(QCoro::Task<T> task) {
    auto wrap = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> { co_return co_await std::move(inner); };
    return *QCoro::waitFor(wrap(std::move(task)));
}

// The what() of the failure, or empty when the task succeeds.
[[nodiscard]] QString failureOf(QCoro::Task<> task);

template <class T> [[nodiscard]] QString failureOf(QCoro::Task<T> task) {
    auto discard = [](QCoro::Task<T> inner) -> QCoro::Task<> { (void)co_await std::move(inner); };
    return failureOf(discard(std::move(task)));
}

// Waits for a task without a result; a failure fails the test.
void resultOf(QCoro::Task<> task);

} // namespace brixo::test
