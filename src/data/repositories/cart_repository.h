#pragma once

#include "data/enums/send_strategy.h"
#include "data/records/cart_instance.h"
#include "data/records/server_rows.h"
#include "data/repositories/write_report.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

using CartInstanceWithItems = CartWithItems;

// A tab write's report, made from the tab as stored after the write.
using CartInstanceReport = ResultReport<CartInstance>;
// A line write's report, made from the line as stored after the write; a line the write removed comes at
// quantity 0, which removes it on the replicas.
using CartLineReport = ResultReport<CartLineCapture>;
// clearCart's report: every line it removed, at quantity 0.
using ClearedLinesReport = ResultReport<std::vector<CartLineCapture>>;

// The cart tabs of the point of sale and their lines, at most one line per product; no stock is touched
// here (the product repository reserves it) but by addItemReservingStock. The cart notifier reports these
// writes through `report`; a write that changed nothing reports nothing.
class CartRepository {
public:
    virtual ~CartRepository() = default;
    // The new instance's id.
    [[nodiscard]] virtual QCoro::Task<QString> createCartInstance(QString name, QString userId,
                                                                  CartInstanceReport report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<CartInstance>> getCartInstanceById(QString id) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<CartInstanceWithItems>>
    getCartInstancesForUser(QString userId) = 0;
    [[nodiscard]] virtual QCoro::Task<> updateCartInstance(CartInstance instance,
                                                           CartInstanceReport report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<> deleteCartInstance(QString id, WriteReport report = {}) = 0;
    // Adds the quantity to the product's line, or makes one.
    [[nodiscard]] virtual QCoro::Task<> addItem(QString cartInstanceId, QString productId, qint64 quantity,
                                                CartLineReport report = {}) = 0;
    // Reserves the product's units and adds them to its line in one write: no stop between the two leaves
    // units reserved for no line. False, writing nothing, when the stock is short.
    [[nodiscard]] virtual QCoro::Task<bool> addItemReservingStock(QString cartInstanceId, QString productId,
                                                                  qint64 quantity,
                                                                  CartLineReport report = {}) = 0;
    // One less; the line goes below 2.
    [[nodiscard]] virtual QCoro::Task<> removeItem(QString cartInstanceId, QString productId,
                                                   CartLineReport report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<> clearCart(QString cartInstanceId, ClearedLinesReport report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<> updateItemQuantity(QString cartInstanceId, QString productId,
                                                           qint64 quantity, CartLineReport report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<> updateItemNotes(QString cartInstanceId, QString productId,
                                                        std::optional<QString> notes,
                                                        CartLineReport report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<> updateItemSendStrategy(QString cartInstanceId, QString productId,
                                                               SendStrategy sendStrategy,
                                                               std::optional<QString> dependsOnProductId,
                                                               CartLineReport report = {}) = 0;
    // discountType: the name of a DiscountType, or none.
    [[nodiscard]] virtual QCoro::Task<> updateInstanceDiscount(QString cartInstanceId,
                                                               std::optional<QString> discountType,
                                                               double discountValue,
                                                               CartInstanceReport report = {}) = 0;
};

} // namespace brixo
