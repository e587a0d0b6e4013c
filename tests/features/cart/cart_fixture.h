#pragma once

#include "core/notifications/notification_center.h"
#include "core/services/comanda_service.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/providers/repository_providers.h"
#include "data/providers/tax_state.h"
#include "data/repositories/sync_test_scope.h"
#include "features/cart/cart_notifier.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace brixo::test {

// A server PC's database and services with a cart notifier over them. `cartMode` is the mode the notifier
// reads: set to client, it stands for a client PC whose repositories answer from a replica (here the same
// local database), so the notifier reports nothing itself.
struct CartFixture {
    explicit CartFixture(SyncOperationMode cartMode = SyncOperationMode::server);
    ~CartFixture();

    // The notifier, made at first use (its build starts then).
    CartNotifier& cart();
    void signIn(UserRole role = UserRole::cashier, const QString& id = QStringLiteral("owner"));
    void openTurn(const QString& id = QStringLiteral("turn"));
    // A product selling at `price`, with stock and an optional preparation area.
    ProductViewModel addProduct(const QString& id, qint64 stock, double price = 1.0,
                                const QString& areaId = {});
    // Lets the watches and queued operations finish.
    void settle();
    [[nodiscard]] const CartInstanceViewModel& shown();
    [[nodiscard]] qint64 storedQuantity(const QString& productId);
    // The status names of the comandas of the shown cart's pre-sale that hold the product, by creation order.
    [[nodiscard]] QStringList comandaStatuses(const QString& productId);
    // Audit details of the cart's entries, in order.
    [[nodiscard]] QStringList cartAudit();
    // "<entity type> <op>" of the sync-log rows of the given types, in journal order.
    [[nodiscard]] QStringList journalOf(const QStringList& entityTypes);

    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    OperationModeHolder cartMode;
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    MemoryWorkingTurnSource turns;
    TaxState taxes{repositories};
    NotificationCenter notifications;
    QStringList notices;
    ComandaService comandas{[this] { return repositories.comandasRepository(); }, auth, cartMode,
                            scope.interceptor};
    // Replaced by a test to make the repositories fail.
    std::function<CartRepositories()> repositorySource;

private:
    std::unique_ptr<CartNotifier> m_cart;
};

// The localized text of a general failure as its notice shows it.
[[nodiscard]] QString failureNotice(const QString& text);

} // namespace brixo::test
