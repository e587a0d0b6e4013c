/*
 * Turns the counter's calls into calls on the cart notifier, which holds the carts; the port keeps
 * no state of its own. Reads build values from the notifier's current data, and actions given a
 * cart id first look it up through cartOf, then pass on the whole cart found. The actions are
 * coroutines that finish only after the notifier's task has.
 */
#include "app/cart_pos_port.h"

#include "features/cart/cart_notifier.h"
#include "features/catalogue_search/product_search_model.h"

namespace brixo {

namespace {

// Totals are the cart's own figures, not sums of the lines built here; a cart without items gives
// a ticket with no lines.
PreSaleTicket ticketOf(const CartInstanceViewModel& cart) {
    PreSaleTicket ticket{.cartName = cart.name,
                         .lines = {},
                         .taxBreakdown = cart.taxBreakdown(),
                         .taxableBase = cart.taxableBase(),
                         .grandTotal = cart.grandTotal()};
    for (const CartItemViewModel& line : cart.items)
        ticket.lines.append(
            {line.product.name, line.quantity, line.unitPrice(), line.lineTotal(), line.lineSubtotal(), line.notes});
    return ticket;
}

} // namespace

std::optional<PosActiveCart> CartPosPort::activeCart() const {
    if (!m_cart.data())
        return std::nullopt;
    // One copy feeds the total, customer and ticket, so the three agree.
    const CartInstanceViewModel cart = m_cart.data()->activeInstance();
    return PosActiveCart{cart.grandTotal(), cart.selectedCustomerId, ticketOf(cart)};
}

QCoro::Task<std::optional<QString>> CartPosPort::processPayment(PosPayment payment,
                                                                std::optional<QString> customerId) {
    std::optional<QString> saleId = co_await m_cart.processPayment(
        std::move(payment.currencyId), std::move(customerId), std::move(payment.evidence),
        std::move(payment.method), payment.amountPaid, payment.change, payment.exchangeRate);
    co_return saleId;
}

// Returns a copy, so a caller can hold it across a co_await even if the instances change
// meanwhile.
std::optional<CartInstanceViewModel> CartPosPort::cartOf(const QString& cartId) const {
    if (!m_cart.data())
        return std::nullopt;
    for (const CartInstanceViewModel& cart : m_cart.data()->instances)
        if (cart.id == cartId)
            return cart;
    return std::nullopt;
}

QCoro::Task<> CartPosPort::switchInstance(QString cartId) {
    // An id that matches no cart ends the task without any change.
    if (const std::optional<CartInstanceViewModel> cart = cartOf(cartId))
        co_await m_cart.switchInstance(*cart);
}

QCoro::Task<> CartPosPort::removeInstance(QString cartId) {
    if (const std::optional<CartInstanceViewModel> cart = cartOf(cartId))
        co_await m_cart.removeInstance(*cart);
}

QCoro::Task<> CartPosPort::addInstance(QString name) {
    co_await m_cart.addInstance(std::move(name));
}

QCoro::Task<> CartPosPort::addSearchedProduct(QObject* search, int row) {
    // A null or differently typed object casts to null; with a count of 3, only rows 0 to 2 pass.
    const auto* products = qobject_cast<const ProductSearchModel*>(search);
    if (!products || row < 0 || row >= products->count())
        co_return;
    // The search may change while the unit is reserved: the product is copied first.
    ProductViewModel product = products->productAt(row);
    static_cast<void>(co_await m_cart.addToCart(std::move(product)));
}

QCoro::Task<bool> CartPosPort::addToCart(ProductViewModel product) {
    const bool added = co_await m_cart.addToCart(std::move(product));
    co_return added;
}

} // namespace brixo
