/*
 * Provides the non-template half of the sync test helpers: a database scope signed in as
 * administrator on a server, a reader for its journal, and waiting functions for tasks without a
 * result. Failures travel as text, from the coroutine that catches them through failureOf to
 * resultOf.
 */
#include "data/repositories/sync_test_scope.h"

#include <gtest/gtest.h>

namespace brixo::test {

namespace {

QCoro::Task<QString> caught(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

SyncTestScope::SyncTestScope() {
    mode.setMode(SyncOperationMode::server);
    db.addUser(QStringLiteral("admin"), QStringLiteral("Ana"));
    users.signIn({QStringLiteral("admin"), QStringLiteral("Ana"), UserRole::admin});
}

// Sorting by id gives the order in which the entries were written.
std::vector<QString> SyncTestScope::journal(const QString& entityType) {
    return db.run([&entityType](Connection& connection) {
        std::vector<QString> rows;
        for (const SqlRow& row : connection.select(
                 QStringLiteral("SELECT op_type || ' ' || entity_id || ' ' || payload FROM sync_logs "
                                "WHERE entity_type = ? ORDER BY id"),
                 {entityType}))
            rows.push_back(dao::textValue(row.value(0)));
        return rows;
    });
}

QString failureOf(QCoro::Task<> task) {
    return QCoro::waitFor(caught(std::move(task)));
}

void resultOf(QCoro::Task<> task) {
    const QString failure = failureOf(std::move(task));
    // A non-fatal check, so the calling test carries on after a failure.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

} // namespace brixo::test
