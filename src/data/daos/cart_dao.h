#pragma once

#include "data/daos/dao_support.h"
#include "data/records/server_rows.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The open carts of the point of sale and their lines, at most one line per product. Touches no stock.
// Runs on the database worker.
class CartDao {
public:
    // A new id always; not active, no discount.
    QString createCartInstance(Connection& connection, const QString& userId, const QString& name) const;
    [[nodiscard]] std::optional<CartInstance> getCartInstanceById(Connection& connection,
                                                                  const QString& id) const;
    // Each instance with its lines; a line whose product is gone is left out.
    [[nodiscard]] std::vector<CartWithItems> getCartInstancesForUser(Connection& connection,
                                                                     const QString& userId) const;
    // Replaces the whole row with the record; whether a row had its id.
    bool updateCartInstance(Connection& connection, const CartInstance& instance) const;
    void updateCartInstanceDiscount(Connection& connection, const QString& cartInstanceId,
                                    const std::optional<QString>& discountType, double discountValue) const;
    // Its lines go with it.
    void deleteCartInstance(Connection& connection, const QString& id) const;
    // The row as given: inserted, or the given columns set on the row with the same id.
    void upsertCartInstanceRow(Connection& connection, const CartInstancesCompanion& companion) const;
    void upsertCartItemRow(Connection& connection, const CartItemsCompanion& companion) const;
    int deleteCartItem(Connection& connection, const QString& id) const;

    // Adds to the product's line, or makes one.
    void addItemToCart(Connection& connection, const QString& cartInstanceId, const QString& productId,
                       qint64 quantity) const;
    // One less; a line below 2 goes.
    void removeItemFromCart(Connection& connection, const QString& cartInstanceId,
                            const QString& productId) const;
    void updateCartItemQuantity(Connection& connection, const QString& cartInstanceId,
                                const QString& productId, qint64 quantity) const;
    void updateCartItemNotes(Connection& connection, const QString& cartInstanceId, const QString& productId,
                             const std::optional<QString>& notes) const;
    void updateCartItemSendStrategy(Connection& connection, const QString& cartInstanceId,
                                    const QString& productId,
                                    const std::optional<QString>& dependsOnProductId,
                                    const std::optional<SendStrategy>& sendStrategy) const;
    void updateCartItemDiscount(Connection& connection, const QString& cartInstanceId,
                                const QString& productId, const std::optional<QString>& discountType,
                                double discountValue) const;
    // Deletes the lines, keeps the instance.
    void clearCart(Connection& connection, const QString& cartInstanceId) const;
    // The cart's lines, whatever became of their products.
    [[nodiscard]] std::vector<CartItem> getCartItems(Connection& connection,
                                                     const QString& cartInstanceId) const;
    // The product's line in the cart, or none.
    [[nodiscard]] std::optional<CartItem> getCartItem(Connection& connection, const QString& cartInstanceId,
                                                      const QString& productId) const;
};

} // namespace brixo
