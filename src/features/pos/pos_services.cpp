/*
 * Starts the counter's cart actions as spawned tasks on the cart port and tells QML whether the
 * signed-in user may print pre-sales. The cart, repositories, session and printer are held by
 * reference, so they must outlive this object.
 */
#include "features/pos/pos_services.h"

#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "features/pos/pos_cart_port.h"

namespace brixo {

bool canRemoveCartTab(const QString& cartId, int cartCount) {
    // With two carts "a" can go; with one it cannot, and an empty id is refused whatever the
    // count.
    return !cartId.isEmpty() && cartCount > 1;
}

PosServices::PosServices(PosCartPort& cart, RepositoryProviders& repositories, AuthSession& auth,
                         TicketPrinter& printer, QObject* parent)
    : QObject(parent)
    , m_cart(cart)
    , m_repositories(repositories)
    , m_auth(auth)
    , m_printer(printer) {
    // Both session signals are passed on as the one notify signal, so QML rereads canPrintPreSale
    // after either.
    connect(&m_auth, &AuthSession::userChanged, this, &PosServices::userChanged);
    connect(&m_auth, &AuthSession::authStateChanges, this, &PosServices::userChanged);
}

bool PosServices::canPrintPreSale() const {
    const std::optional<UserViewModel> user = m_auth.userNow();
    // With nobody signed in the role is empty, which the rule answers with false.
    return brixo::canPrintPreSale(user ? std::optional(user->role) : std::nullopt);
}

void PosServices::selectTab(const QString& cartId) {
    // The id is captured by value: the caller's string may be gone before the spawned work ends.
    spawn([this, cartId] { return m_cart.switchInstance(cartId); });
}

void PosServices::removeTab(const QString& cartId) {
    spawn([this, cartId] { return m_cart.removeInstance(cartId); });
}

void PosServices::addTab(const QString& name) {
    spawn([this, name] { return m_cart.addInstance(name); });
}

void PosServices::addProduct(QObject* search, int row) {
    spawn([this, search, row] { return m_cart.addSearchedProduct(search, row); });
}

} // namespace brixo
