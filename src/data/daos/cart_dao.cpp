/*
 * Stores carts and their lines, finding a line by its cart and product rather than by its own id.
 * An edit reads the line with findLine(), makes a changed copy with copyWith() and writes the
 * whole record back with replaceRow(). Those steps share a transaction, because a whole-row write
 * would undo a change made to another column since the read. Editing a missing line does nothing,
 * except in addItemToCart(), which creates it. Reading a user's carts joins carts, lines and
 * products in code, one lookup at a time.
 */
#include "data/daos/cart_dao.h"

#include <functional>

namespace brixo {

namespace {

// Relies on a cart having at most one line per product; addItemToCart() keeps that rule by looking
// here before it inserts.
std::optional<CartItem> findLine(Connection& connection, const QString& cartInstanceId,
                                 const QString& productId) {
    return dao::selectRecord<CartItemsTable>(
        connection, QStringLiteral("SELECT * FROM cart_items WHERE cart_instance_id = ? AND product_id = ?"),
        {cartInstanceId, productId});
}

// Reads the line and, when there is one, writes back the changed copy as a whole row, in one transaction.
void changeLine(Connection& connection, const QString& cartInstanceId, const QString& productId,
                const std::function<CartItem(const CartItem&)>& change) {
    // The callback runs before transaction() returns, so the lambdas passed in may capture their
    // caller's arguments by reference. With no line, change is not called and nothing is written.
    connection.transaction([&] {
        if (const auto line = findLine(connection, cartInstanceId, productId))
            replaceRow(connection, change(*line));
    });
}

} // namespace

QString CartDao::createCartInstance(Connection& connection, const QString& userId,
                                    const QString& name) const {
    const QString id = generateUuid();
    insertRow(connection, CartInstancesCompanion::insert(
                              userId, name, {.id = id, .discountType = std::nullopt, .discountValue = 0.0}));
    return id;
}

std::optional<CartInstance> CartDao::getCartInstanceById(Connection& connection, const QString& id) const {
    return dao::recordById<CartInstancesTable>(connection, id);
}

// Runs one query for the carts, one per cart for its lines and one per line for its product. None
// has an ORDER BY, so callers must not rely on the order of carts or lines.
std::vector<CartWithItems> CartDao::getCartInstancesForUser(Connection& connection,
                                                            const QString& userId) const {
    std::vector<CartWithItems> carts;
    for (CartInstance& instance : dao::selectRecords<CartInstancesTable>(
             connection, QStringLiteral("SELECT * FROM cart_instances WHERE user_id = ?"), {userId})) {
        // The instance is moved from here, so the loop below must take the id from cart.instance,
        // not from instance.
        CartWithItems cart{std::move(instance), {}};
        // The product is looked up before the item is moved into the cart, since the lookup needs
        // item.productId. A line skipped here stays in the table and still comes back from
        // getCartItems().
        for (CartItem& item : getCartItems(connection, cart.instance.id)) {
            if (auto product = dao::recordById<ProductsTable>(connection, item.productId))
                cart.items.emplace_back(std::move(item), std::move(*product));
        }
        carts.push_back(std::move(cart));
    }
    return carts;
}

bool CartDao::updateCartInstance(Connection& connection, const CartInstance& instance) const {
    return replaceRow(connection, instance);
}

// Sets type and value together on a fresh copy of the stored cart, leaving its other fields as
// read. An unknown cart id is ignored without an error.
void CartDao::updateCartInstanceDiscount(Connection& connection, const QString& cartInstanceId,
                                         const std::optional<QString>& discountType,
                                         double discountValue) const {
    if (const auto instance = getCartInstanceById(connection, cartInstanceId))
        replaceRow(connection,
                   instance->copyWith({.discountType = discountType, .discountValue = discountValue}));
}

void CartDao::deleteCartInstance(Connection& connection, const QString& id) const {
    dao::deleteById(connection, CartInstancesTable::info(), id);
}

void CartDao::upsertCartInstanceRow(Connection& connection, const CartInstancesCompanion& companion) const {
    upsertRow(connection, companion);
}

// Works by the row's own id and does not look for an existing line of the same cart and product,
// unlike addItemToCart().
void CartDao::upsertCartItemRow(Connection& connection, const CartItemsCompanion& companion) const {
    upsertRow(connection, companion);
}

// Removes the whole line by its own id, whatever its quantity; removeItemFromCart() instead takes
// one unit off a product's line.
int CartDao::deleteCartItem(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, CartItemsTable::info(), id);
}

void CartDao::addItemToCart(Connection& connection, const QString& cartInstanceId, const QString& productId,
                            qint64 quantity) const {
    // Lookup and insert share the transaction, so that two additions of the same product cannot
    // both find no line and insert two.
    connection.transaction([&] {
        if (const auto line = findLine(connection, cartInstanceId, productId)) {
            // Adding 3 to a line of 2 stores 5 on the same row, which keeps its id, notes,
            // discount and send strategy.
            replaceRow(connection, line->copyWith({.quantity = line->quantity + quantity}));
            return;
        }
        insertRow(connection, CartItemsCompanion::insert(cartInstanceId, productId, quantity,
                                                         {.id = generateUuid(),
                                                          .discountType = std::nullopt,
                                                          .discountValue = 0.0,
                                                          .sendStrategy = std::nullopt,
                                                          .dependsOnProductId = std::nullopt,
                                                          .notes = std::nullopt}));
    });
}

void CartDao::removeItemFromCart(Connection& connection, const QString& cartInstanceId,
                                 const QString& productId) const {
    connection.transaction([&] {
        const auto line = findLine(connection, cartInstanceId, productId);
        if (!line)
            return;
        // A quantity of 3 becomes 2, while a quantity of 1 deletes the line instead of leaving it
        // at 0. A stored 0 or negative quantity is deleted as well.
        if (line->quantity < 2)
            connection.execute(
                QStringLiteral("DELETE FROM cart_items WHERE cart_instance_id = ? AND product_id = ?"),
                {cartInstanceId, productId});
        else
            replaceRow(connection, line->copyWith({.quantity = line->quantity - 1}));
    });
}

// Sets the quantity rather than adding to it. A 0 is stored as given and the line stays, since
// deletion belongs to removeItemFromCart(), deleteCartItem() and clearCart().
void CartDao::updateCartItemQuantity(Connection& connection, const QString& cartInstanceId,
                                     const QString& productId, qint64 quantity) const {
    changeLine(connection, cartInstanceId, productId,
               [&](const CartItem& line) { return line.copyWith({.quantity = quantity}); });
}

void CartDao::updateCartItemNotes(Connection& connection, const QString& cartInstanceId,
                                  const QString& productId, const std::optional<QString>& notes) const {
    changeLine(connection, cartInstanceId, productId,
               [&](const CartItem& line) { return line.copyWith({.notes = notes}); });
}

void CartDao::updateCartItemSendStrategy(Connection& connection, const QString& cartInstanceId,
                                         const QString& productId,
                                         const std::optional<QString>& dependsOnProductId,
                                         const std::optional<SendStrategy>& sendStrategy) const {
    changeLine(connection, cartInstanceId, productId, [&](const CartItem& line) {
        // Both fields go in one write, so a strategy is not stored without the product it depends
        // on. Designated initialisers must follow declaration order, which here is the reverse of
        // the parameters.
        return line.copyWith({.sendStrategy = sendStrategy, .dependsOnProductId = dependsOnProductId});
    });
}

void CartDao::updateCartItemDiscount(Connection& connection, const QString& cartInstanceId,
                                     const QString& productId, const std::optional<QString>& discountType,
                                     double discountValue) const {
    changeLine(connection, cartInstanceId, productId, [&](const CartItem& line) {
        return line.copyWith({.discountType = discountType, .discountValue = discountValue});
    });
}

// A single statement, so it needs no transaction of its own; an empty or unknown cart simply
// matches no rows.
void CartDao::clearCart(Connection& connection, const QString& cartInstanceId) const {
    connection.execute(QStringLiteral("DELETE FROM cart_items WHERE cart_instance_id = ?"), {cartInstanceId});
}

std::vector<CartItem> CartDao::getCartItems(Connection& connection, const QString& cartInstanceId) const {
    return dao::selectRecords<CartItemsTable>(
        connection, QStringLiteral("SELECT * FROM cart_items WHERE cart_instance_id = ?"), {cartInstanceId});
}

std::optional<CartItem> CartDao::getCartItem(Connection& connection, const QString& cartInstanceId,
                                             const QString& productId) const {
    return findLine(connection, cartInstanceId, productId);
}

} // namespace brixo
