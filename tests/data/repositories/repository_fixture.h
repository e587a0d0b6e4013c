#pragma once

#include "core/exceptions/app_exception.h"
#include "core/exceptions/dao_errors.h"
#include "data/daos/dao_test_database.h"
#include "data/repositories/sync_test_scope.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace brixo::test {

// How a repository call ended: its failure's text (empty on success) and, for an AppException, its kind.
struct Outcome {
    QString failure;
    std::optional<AppException::Kind> kind;
};

template <class T> QCoro::Task<Outcome> outcomeOf(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
        co_return Outcome{};
    } catch (const AppException& error) {
        co_return Outcome{error.message(), error.kind()};
    } catch (const TextFormError& error) {
        co_return Outcome{error.message(), std::nullopt};
    } catch (const std::exception& error) {
        // A constraint error of the database, which an escaping exception would leave waitFor hanging on.
        co_return Outcome{QString::fromUtf8(error.what()), std::nullopt};
    }
}

// waitFor does not hand on an exception of a finished task: the outcome is caught inside a coroutine.
template <class T> Outcome finish(QCoro::Task<T> task) {
    return QCoro::waitFor(outcomeOf(std::move(task)));
}

// Local repositories over a real database on a server PC, with "u1" (Ana, admin) signed in.
class RepositoryTest : public ::testing::Test {
protected:
    RepositoryTest() {
        db.addUser("u1", "Ana");
        users.signIn({"u1", "Ana", UserRole::admin});
        mode.setMode(SyncOperationMode::server);
    }

    std::vector<SyncLog> journal() {
        return db.run([this](Connection& c) { return db.app().syncLogsDao().getEntriesSince(c, 0); });
    }

    // (entity type, entity id, stockDelta) of each journalled stock change, in sequence order.
    std::vector<std::tuple<QString, QString, double>> stockDeltas() {
        std::vector<std::tuple<QString, QString, double>> deltas;
        for (const SyncLog& entry : journal()) {
            const Json data = Json::parse(entry.payload.toStdString());
            if (data.contains("stockDelta"))
                deltas.emplace_back(entry.entityType, entry.entityId.value_or(QString()),
                                    data["stockDelta"].get<double>());
        }
        return deltas;
    }

    DaoTestDatabase db;
    SignedInUserHolder users;
    AuditService audit{db.app(), users};
    OperationModeHolder mode;
    SyncInterceptor interceptor{db.app(), audit, mode};
};

} // namespace brixo::test
