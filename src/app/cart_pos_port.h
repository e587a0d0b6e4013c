#pragma once

#include "features/barcode/barcode_ports.h"
#include "features/cart/cart_view_models.h"
#include "features/pos/pos_cart_port.h"

namespace brixo {

class CartNotifier;

// The counter's cart actions done by the cart notifier: the screen's, whose tapped product comes from its
// product search, and the scanned codes' adds.
class CartPosPort final : public PosCartPort, public CartAdder {
public:
    explicit CartPosPort(CartNotifier& cart)
        : m_cart(cart) {}

    [[nodiscard]] std::optional<PosActiveCart> activeCart() const override;
    QCoro::Task<std::optional<QString>> processPayment(PosPayment payment,
                                                       std::optional<QString> customerId) override;
    QCoro::Task<> switchInstance(QString cartId) override;
    QCoro::Task<> removeInstance(QString cartId) override;
    QCoro::Task<> addInstance(QString name) override;
    QCoro::Task<> addSearchedProduct(QObject* search, int row) override;
    QCoro::Task<bool> addToCart(ProductViewModel product) override;

private:
    // The cart of that id in the current state, if it is still there.
    [[nodiscard]] std::optional<CartInstanceViewModel> cartOf(const QString& cartId) const;

    CartNotifier& m_cart;
};

} // namespace brixo
