#pragma once

#include "data/repositories/cart_repository.h"
#include "data/repositories/local_writer.h"

namespace brixo {

// The cart tabs and lines on this PC's database. Each write and the caller's report of it run in one
// transaction, the report made from the rows as stored after the write.
class LocalCartRepository : public CartRepository {
public:
    LocalCartRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<QString> createCartInstance(QString name, QString userId, CartInstanceReport report) override;
    QCoro::Task<std::optional<CartInstance>> getCartInstanceById(QString id) override;
    QCoro::Task<std::vector<CartInstanceWithItems>> getCartInstancesForUser(QString userId) override;
    QCoro::Task<> updateCartInstance(CartInstance instance, CartInstanceReport report) override;
    QCoro::Task<> deleteCartInstance(QString id, WriteReport report) override;
    QCoro::Task<> addItem(QString cartInstanceId, QString productId, qint64 quantity,
                          CartLineReport report) override;
    QCoro::Task<bool> addItemReservingStock(QString cartInstanceId, QString productId, qint64 quantity,
                                            CartLineReport report) override;
    QCoro::Task<> removeItem(QString cartInstanceId, QString productId, CartLineReport report) override;
    QCoro::Task<> clearCart(QString cartInstanceId, ClearedLinesReport report) override;
    QCoro::Task<> updateItemQuantity(QString cartInstanceId, QString productId, qint64 quantity,
                                     CartLineReport report) override;
    QCoro::Task<> updateItemNotes(QString cartInstanceId, QString productId, std::optional<QString> notes,
                                  CartLineReport report) override;
    QCoro::Task<> updateItemSendStrategy(QString cartInstanceId, QString productId, SendStrategy sendStrategy,
                                         std::optional<QString> dependsOnProductId,
                                         CartLineReport report) override;
    QCoro::Task<> updateInstanceDiscount(QString cartInstanceId, std::optional<QString> discountType,
                                         double discountValue, CartInstanceReport report) override;

private:
    [[nodiscard]] const CartDao& dao() const { return m_writer.database().cartDao(); }
    // change(Connection&) on the tab, reported as the tab is stored afterwards (nothing when it is not).
    template <class Change>
    QCoro::Task<> changeInstance(const QString& id, Change change, const CartInstanceReport& report);
    // change(Connection&) on the product's line, reported as the line stands afterwards: as stored, at
    // quantity 0 when the change removed it, nothing when there was none.
    template <class Change>
    QCoro::Task<> changeLine(const QString& cartInstanceId, const QString& productId, Change change,
                             const CartLineReport& report);
    // The same on the worker, inside the caller's write.
    template <class Change>
    [[nodiscard]] Capture changedLine(Connection& connection, const QString& cartInstanceId,
                                      const QString& productId, Change change,
                                      const CartLineReport& report) const;

    LocalWriter m_writer;
};

} // namespace brixo
