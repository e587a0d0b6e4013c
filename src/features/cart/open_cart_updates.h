#pragma once

#include "data/providers/point_of_sale_ports.h"

namespace brixo {

class CartNotifier;

// What the catalogue and area commands ask of the open carts, done by the cart notifier at once.
class CartOpenCartUpdates final : public OpenCartUpdates {
public:
    explicit CartOpenCartUpdates(CartNotifier& cart)
        : m_cart(cart) {}

    QCoro::Task<> refreshProductInCart(ProductViewModel product) override;
    QCoro::Task<> clearAreaForCartItems(QString areaId) override;

private:
    CartNotifier& m_cart;
};

} // namespace brixo
