/*
 * Applies operations on cart lines, cart instances and pre-sales to the database. A cart line
 * operation carries a target quantity, and the difference from the stored line moves reserved
 * stock in the same transaction as the row. Cart instances and pre-sales go through a common
 * upsert applier, which is given one function for deleting and one for writing. Registration
 * stores these functions with a reference to the database, so the database must outlive them.
 */
#include "network/commands/pos_appliers.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/commands/database_operations.h"
#include "network/commands/line_rows.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/commands/upsert_applier.h"

namespace brixo {

namespace {

// The reservation follows the line: more units are reserved, fewer given back.
void moveReservedStock(const ProductsDao& products, Connection& connection, const QString& productId,
                       qint64 difference) {
    // A refused reservation throws, which stops the caller before it writes the line. A difference
    // of zero touches no stock.
    if (difference > 0 && !products.reserveStock(connection, productId, difference))
        throw StateError(QStringLiteral("Stock insuficiente para reservar %1 de %2")
                             .arg(QString::number(difference), productId));
    if (difference < 0)
        products.restoreStock(connection, productId, -difference);
}

CartItemsCompanion cartLineOf(const QString& id, const QString& cartInstanceId, const QString& productId,
                              qint64 quantity, const OperationData& data) {
    CartItemsCompanion row;
    row.id = id;
    row.cartInstanceId = cartInstanceId;
    row.productId = productId;
    row.quantity = quantity;
    // Discount, strategy and dependency are assigned even when the data lacks them, so a sender
    // that leaves them out sends their empty values.
    row.discountType = data.optionalText("discountType");
    row.discountValue = data.real("discountValue", 0.0);
    row.sendStrategy = data.enumName<SendStrategy>("sendStrategy");
    row.dependsOnProductId = data.optionalText("dependsOnProductId");
    // Notes are the exception: without the key the field stays unassigned, while a null that was
    // sent assigns none.
    if (data.containsKey("notes"))
        row.notes = data.optionalText("notes");
    return row;
}

// Sets one product's line of one cart to the sent quantity, whatever the operation's type.
void setCartLine(AppDatabase& database, Connection& connection, const OperationData& data) {
    const std::optional<QString> cartInstanceId = data.optionalText("cartInstanceId");
    const std::optional<QString> productId = data.optionalText("productId");
    // A missing quantity counts as 0, which removes the line.
    const qint64 quantity = data.integer("quantity", 0);
    // Data without a cart or a product is passed over without a failure.
    if (!cartInstanceId || !productId)
        return;
    // Stock and line change together: if a later step throws, the stock movement must not remain
    // without its line.
    connection.transaction([&] {
        // Checked before any stock moves, so an unknown cart fails with its own message.
        if (!database.cartDao().getCartInstanceById(connection, *cartInstanceId))
            throw StateError(
                QStringLiteral("Cart instance %1 does not exist on server").arg(*cartInstanceId));
        const std::optional<CartItem> line = findCartLine(connection, *cartInstanceId, *productId);
        // With 5 units stored, sending 7 reserves 2 more, sending 2 gives back 3, and sending 0
        // gives back all 5 before the line is deleted. Without a stored line the whole quantity is
        // reserved. Sending the same quantity again moves nothing.
        moveReservedStock(database.productsDao(), connection, *productId,
                          quantity - (line ? line->quantity : 0));
        if (quantity > 0)
            upsertRow(connection, cartLineOf(line ? line->id : generateUuid(), *cartInstanceId, *productId,
                                             quantity, data));
        else if (line)
            dao::deleteById(connection, CartItemsTable::info(), line->id);
    });
}

DatabaseOperations::Applier cartItemApplier(AppDatabase& database) {
    return [&database](Connection& connection, const Operation& operation, const ActingUserContext&) {
        // The operation's type is not looked at, so a delete without data does nothing and one
        // with data is decided by its quantity.
        if (operation.data())
            setCartLine(database, connection, OperationData(*operation.data()));
    };
}

// The instance goes with its lines, its stock already given back by whoever emptied it; its pre-sales stay
// with their comandas, their cart link cleared by the schema, as the point of sale's own delete leaves them.
void deleteCartInstance(const CartDao& carts, Connection& connection, const QString& id) {
    connection.transaction([&] {
        // The lines go before the instance they belong to, and the transaction keeps a failure in
        // the second step from leaving an emptied cart behind.
        carts.clearCart(connection, id);
        carts.deleteCartInstance(connection, id);
    });
}

void upsertCartInstance(AppDatabase& database, Connection& connection, const QString& id,
                        const OperationData& data) {
    CartInstancesCompanion row;
    row.id = id;
    // The user and the name are required, and a missing one fails before anything is written. An
    // absent active flag is written as false and an absent discount as none and 0.
    row.userId = data.requiredText("userId");
    row.name = data.requiredText("name");
    row.isActive = data.boolean("isActive", false);
    row.discountType = data.optionalText("discountType");
    row.discountValue = data.real("discountValue", 0.0);
    // Written before the pre-sale, which refers to this instance by its id.
    upsertRow(connection, row);
    PreSalesDao& preSales = database.preSalesDao();
    // The lookup keeps a repeated request from creating a second pre-sale for the same cart
    // instance.
    if (data.isTrue("createPreSale") && !preSales.getPreSaleByCartInstanceId(connection, id))
        preSales.createPreSale(connection, id);
}

} // namespace

void registerPosAppliers(DatabaseOperations& operations, AppDatabase& database) {
    operations.setApplier(EntityType::cartItem, cartItemApplier(database));
    operations.setApplier(
        EntityType::cartInstance,
        upsertApplier(
            [&database](Connection& c, const QString& id) { deleteCartInstance(database.cartDao(), c, id); },
            [&database](Connection& c, const QString& id, const OperationData& data) {
                upsertCartInstance(database, c, id, data);
            }));
    // Deleting a pre-sale removes its row directly, while writing it is left to the shared
    // pre-sale rule.
    operations.setApplier(
        EntityType::preSale,
        upsertApplier([](Connection& c, const QString& id) { dao::deleteById(c, PreSalesTable::info(), id); },
                      [&database](Connection& c, const QString& id, const OperationData& data) {
                          applyPreSaleChange(database, c, id, data);
                      }));
}

} // namespace brixo
