/*
 * Passes product refreshes and area clearings asked of the open carts straight on to the cart
 * notifier, without waiting.
 */
#include "features/cart/open_cart_updates.h"

#include "features/cart/cart_notifier.h"

namespace brixo {

QCoro::Task<> CartOpenCartUpdates::refreshProductInCart(ProductViewModel product) {
    m_cart.refreshProductInCart(product);
    co_return;
}

QCoro::Task<> CartOpenCartUpdates::clearAreaForCartItems(QString areaId) {
    m_cart.clearAreaForCartItems(areaId);
    co_return;
}

} // namespace brixo
