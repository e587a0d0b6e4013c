/*
 * Provides the shared base for the comanda tests: a seeded database, a signed-in user, and the
 * comanda service wired to a local repository and a real sync interceptor. Tests create rows
 * directly through the DAO, act through the service, and then read back statuses, the sync journal
 * and the audit log. The free functions at the top run a coroutine to its end and return either
 * its failure text or its result, so that a test body can stay synchronous.
 */
#pragma once

#include "core/exceptions/dao_errors.h"
#include "core/l10n/qstring_printer.h"
#include "core/logging/app_logger.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/daos/dao_test_database.h"
#include "data/repositories/local_comandas_repository.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo::test {

// QCoro::waitFor hands on no exception of a finished task: the outcome is caught inside a coroutine.
template <class T> QCoro::Task<QString> failureText(QCoro::Task<T> task) {
    // The awaited result is dropped, as only success or failure matters here. TextFormError comes
    // first so that its own message() is used and not what().
    try {
        co_await std::move(task);
    } catch (const TextFormError& error) {
        co_return error.message();
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    // An empty string stands for success, which is what tests compare with.
    co_return QString();
}

// Blocks the test while an event loop runs the task, then returns the failure text or an empty
// string.
template <class T> QString failureOf(QCoro::Task<T> task) {
    return QCoro::waitFor(failureText(std::move(task)));
}

// An optional can be default-constructed whatever T is, so T itself need not be.
template <class T> QCoro::Task<std::optional<T>> optionalOf(QCoro::Task<T> task) {
    co_return co_await std::move(task);
}

// Use this only where the task must succeed, since the optional is unwrapped without a check; an
// expected failure belongs in failureOf().
template <class T> T resultOf(QCoro::Task<T> task) {
    return *QCoro::waitFor(optionalOf(std::move(task)));
}

// The comandas of one pre-sale on a real database, moved by the service with the local repository and a
// real interceptor; "soup", "wine" and "bread" are products, "kitchen" and "bar" areas.
class ComandaServiceTest : public ::testing::Test {
protected:
    ComandaServiceTest() {
        // Rows go in with the ones they refer to first: the turn and the cart name the user "u",
        // and the pre-sale names the cart.
        db.addUser("u", "Ana");
        db.addWorkingTurn("t1", "u");
        db.addArea("kitchen", "Cocina");
        db.addArea("bar", "Bar");
        db.addCartInstance("cart", "u");
        db.addPreSale("ps", "cart");
        for (const char* product : {"soup", "wine", "bread"})
            db.addProduct(product, 10);
        // Tests start as an admin on a server, the setting in which every action is allowed and
        // changes are both journalled and audited.
        mode.setMode(SyncOperationMode::server);
        signIn(UserRole::admin);
        AppLogger::setSink([this](const LogRecord& record) {
            if (record.message.startsWith("Sync failed"))
                syncFailures.push_back(record.message);
        });
    }
    // The sink captures this fixture. Clearing it here, before the members are destroyed, keeps
    // later log lines from reaching syncFailures.
    ~ComandaServiceTest() override { AppLogger::setSink({}); }

    // Two places hold the user and must change together: auth, from which the service takes the
    // role, and acting, which the audit service gets.
    void signIn(std::optional<UserRole> role) {
        if (!role) {
            QCoro::waitFor(auth.logout());
            acting.signOut();
            return;
        }
        auth.signIn(UserViewModel{.id = "u", .name = "Ana", .role = *role});
        acting.signIn({"u", "Ana", *role});
    }

    // Goes straight to the DAO, so it works for any role and in any starting status and leaves no
    // journal entry. A blocked comanda names the product it waits for in dependsOn; each product
    // becomes one item.
    QString create(ComandaStatus status, std::vector<QString> products, std::optional<QString> dependsOn = {},
                   const QString& area = "kitchen") {
        std::vector<NewComandaItem> items;
        for (const QString& product : products)
            items.push_back({product, 1, std::nullopt});
        return db.run([&](Connection& c) {
            return db.app().comandasDao().createComanda(c, NewComanda{.areaId = area,
                                                                      .items = items,
                                                                      .preSaleId = "ps",
                                                                      .status = status,
                                                                      .workingTurnId = "t1",
                                                                      .dependsOnProductId = dependsOn});
        });
    }

    // Reads the stored row afresh on each call. The id must exist, as the result is unwrapped
    // without a check.
    Comanda comanda(const QString& id) {
        return *db.run([&](Connection& c) { return db.app().comandasDao().getComandaById(c, id); });
    }

    ComandaStatus statusOf(const QString& id) { return comanda(id).status; }

    static QStringList idsOf(const std::vector<Comanda>& comandas) {
        QStringList ids;
        for (const Comanda& c : comandas)
            ids.push_back(c.id);
        return ids;
    }

    // "<comanda id> <status or priority>" of each journalled comanda change, in sequence order.
    std::vector<QString> journal() {
        return db.run([](Connection& c) {
            std::vector<QString> rows;
            for (const SqlRow& row :
                 c.select("SELECT payload FROM sync_logs WHERE entity_type = 'comanda' ORDER BY id")) {
                const Json data = Json::parse(dao::textValue(row.value(0)).toStdString());
                // A reorder entry carries a priority and reads like "<id> 0"; other entries carry
                // a status and read like "<id> listo".
                const std::string value = data.contains("priority")
                                              ? std::to_string(data["priority"].get<int>())
                                              : data["status"].get<std::string>();
                rows.push_back(QString::fromStdString(data["id"].get<std::string>() + " " + value));
            }
            return rows;
        });
    }

    // "<action> <details>" of the audit rows of an entity type, oldest first.
    std::vector<QString> auditRows(const QString& entityType) {
        return db.run([&](Connection& c) {
            std::vector<QString> rows;
            // In SQL, joining text with NULL gives NULL, so without COALESCE a row with no details
            // would lose its action too.
            for (const SqlRow& row : c.select("SELECT action || ' ' || COALESCE(details, '') FROM audit_logs "
                                              "WHERE entity_type = ? ORDER BY rowid",
                                              {entityType}))
                rows.push_back(dao::textValue(row.value(0)));
            return rows;
        });
    }

    // The members below are built from those above them, so the database comes first and the
    // service after everything it uses.
    DaoTestDatabase db;
    SyncModeNotifier syncMode;
    MemorySyncSettings settings;
    MemoryAuthSession auth{syncMode, settings};
    SignedInUserHolder acting;
    OperationModeHolder mode;
    AuditService audit{db.app(), acting};
    SyncInterceptor interceptor{db.app(), audit, mode};
    std::shared_ptr<ComandasRepository> repository =
        std::make_shared<LocalComandasRepository>(db.app(), interceptor);
    int repositoryRequests = 0;
    // The service asks for its repository through this function, and the count lets a test prove
    // that a refused action never got as far as asking.
    ComandaService service{[this] {
                               ++repositoryRequests;
                               return repository;
                           },
                           auth, mode, interceptor};
    std::vector<QString> syncFailures;
};

} // namespace brixo::test
