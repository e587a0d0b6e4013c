#pragma once

#include "core/components/inventory_item_view_model.h"
#include "core/l10n/l10n.h"
#include "core/notifications/notification_center.h"
#include "data/providers/catalogue_commands.h"
#include "data/providers/catalogue_editing.h"
#include "data/providers/currency_state.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace brixo::test {

class NoCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override { co_return; }
};

// A server PC's database with the catalogue commands and the services the editors reach.
class CatalogueFixture : public testing::Test {
protected:
    CatalogueFixture() { setCurrentLanguage(AppLanguage::en); }
    // The editors' reads still under way end before the database closes.
    void TearDown() override { QTest::qWait(200); }

    // Lets queued work run until the condition holds, for at most five seconds.
    static bool waitUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 500 && !condition(); ++i)
            QTest::qWait(10);
        return condition();
    }
    // Waits for either signal; true when the first one came.
    static bool outcome(QSignalSpy& saved, QSignalSpy& failed) {
        return waitUntil([&] { return !saved.isEmpty() || !failed.isEmpty(); }) && !saved.isEmpty();
    }

    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    NotificationCenter notifications;
    NoCarts carts;
    CatalogueCommands commands{repositories, scope.db.app(), notifications, carts};
    CurrencyState currencies{repositories};
    CatalogueEditing services{repositories, commands, currencies};
};

} // namespace brixo::test
