/*
 * Stores purchases with their lines and keeps stock in step with them. Creating a purchase inserts
 * its row, then each line, and raises the stock of the line's ingredient or product; deleting does
 * the reverse, and updating takes all old lines back before it stores the new ones. These steps
 * share one transaction, so a line that cannot be taken back undoes the whole operation through
 * its exception. The helpers open no transaction themselves and count on the caller's. Reads and
 * filtered lists follow at the end.
 */
#include "data/daos/purchases_dao.h"

#include "core/exceptions/dao_errors.h"
#include "data/daos/date_conditions.h"
#include "data/daos/ingredients_dao.h"
#include "data/daos/products_dao.h"

namespace brixo {

namespace {

// Uses the same unrounded product that insertItems stores as each line's total, so the two agree:
// 2 at 1.5 and 3 at 2 make 9. No lines give 0.
double totalOf(const std::vector<PurchaseItemInput>& items) {
    double total = 0.0;
    for (const PurchaseItemInput& item : items)
        total += item.quantity * item.unitaryPriceBuy;
    return total;
}

// Unguarded: the stock rises by the line and its price becomes the buying price.
void applyItemStock(Connection& connection, const PurchaseItemInput& item) {
    const qint64 now = dao::nowSeconds();
    // The ingredient id is tested first, so a line carrying both ids moves only the ingredient.
    // Ingredients take the real quantity, while products take whole units, so 2.5 adds 3 to a
    // product.
    if (item.ingredientId)
        connection.execute(QStringLiteral("UPDATE ingredients SET stock = stock + ?, unitary_price_buy = ?, "
                                          "updated_at = ? WHERE id = ?"),
                           {item.quantity, item.unitaryPriceBuy, now, *item.ingredientId});
    else if (item.productId)
        connection.execute(QStringLiteral("UPDATE products SET stock = stock + ?, unitary_price_buy = ?, "
                                          "updated_at = ? WHERE id = ?"),
                           {productStockDelta(item.quantity), item.unitaryPriceBuy, now, *item.productId});
}

// Guarded: a line whose quantity can no longer be taken back refuses the whole operation. The buying price
// stays.
void revertItemStock(Connection& connection, const PurchaseItem& item) {
    if (item.ingredientId) {
        // Throwing here leaves the caller's transaction, which also undoes the lines already taken
        // back before this one.
        if (!IngredientsDao().applyStockDelta(connection, *item.ingredientId, -item.quantity))
            throw PlainError(QStringLiteral("Stock insuficiente para revertir el ingrediente ") +
                             *item.ingredientId);
    } else if (item.productId) {
        // Rounds with the same function as applyItemStock, so a line of 2.5 that added 3 units
        // takes out 3. Negating the unrounded quantity for a product would leave a remainder.
        if (!ProductsDao().applyStockDelta(connection, *item.productId, -productStockDelta(item.quantity)))
            throw PlainError(QStringLiteral("Stock insuficiente para revertir el producto ") +
                             *item.productId);
    }
}

// Works in list order. When an item appears in two lines, both quantities are added and the last
// line's price stays as the buying price.
void insertItems(Connection& connection, const QString& purchaseId,
                 const std::vector<PurchaseItemInput>& items) {
    for (const PurchaseItemInput& item : items) {
        insertRow(connection,
                  PurchaseItemsCompanion::insert(
                      purchaseId, item.quantity, item.unitaryPriceBuy, item.quantity * item.unitaryPriceBuy,
                      {.ingredientId = item.ingredientId, .productId = item.productId}));
        applyItemStock(connection, item);
    }
}

// Takes every stored line of the purchase back, then removes the lines.
void revertAndDeleteItems(Connection& connection, const PurchasesDao& dao, const QString& purchaseId) {
    // The stored lines hold the quantities to take out, so they must be read and reverted before
    // the DELETE removes them.
    for (const PurchaseItem& item : dao.getPurchaseItems(connection, purchaseId))
        revertItemStock(connection, item);
    connection.execute(QStringLiteral("DELETE FROM purchase_items WHERE purchase_id = ?"), {purchaseId});
}

} // namespace

QString PurchasesDao::createPurchase(Connection& connection, const NewPurchase& purchase) const {
    return connection.transaction([&] {
        // Made here rather than left to the insert, because the lines need the purchase's id and
        // the caller gets it back.
        const QString id = generateUuid();
        insertRow(connection, PurchasesCompanion::insert(totalOf(purchase.items), purchase.userId,
                                                         {.id = id,
                                                          .supplierId = purchase.supplierId,
                                                          .notes = purchase.notes,
                                                          .workingTurnId = purchase.workingTurnId}));
        insertItems(connection, id, purchase.items);
        return id;
    });
}

void PurchasesDao::updatePurchase(Connection& connection, const PurchaseUpdate& update) const {
    connection.transaction([&] {
        // Old lines go out before new ones come in, and the guard sees the stock in between. If an
        // old line added 5 of a product and only 2 are left, the update is refused even when the
        // new line would bring 8.
        revertAndDeleteItems(connection, *this, update.id);
        // The user and the working turn are not part of an update. The total is worked out again
        // from the new lines, never taken from the caller.
        updateRows(connection,
                   PurchasesCompanion{.supplierId = update.supplierId,
                                      .total = totalOf(update.items),
                                      .notes = update.notes},
                   QStringLiteral("id = ?"), {update.id});
        insertItems(connection, update.id, update.items);
    });
}

int PurchasesDao::deletePurchase(Connection& connection, const QString& id) const {
    return connection.transaction([&] {
        revertAndDeleteItems(connection, *this, id);
        // Comes last, since the purchase's lines refer to it and their stock must be settled
        // first. The result is the number of purchase rows removed.
        return dao::deleteById(connection, PurchasesTable::info(), id);
    });
}

int PurchasesDao::deletePurchaseItem(Connection& connection, const QString& id) const {
    return connection.transaction([&] {
        // Read inside the transaction, so the quantity taken out is the one stored with the line
        // being deleted.
        const auto item = dao::recordById<PurchaseItemsTable>(connection, id);
        // An unknown id ends here with 0 and no stock change.
        if (!item)
            return 0;
        revertItemStock(connection, *item);
        return dao::deleteById(connection, PurchaseItemsTable::info(), id);
    });
}

void PurchasesDao::upsertPurchase(Connection& connection, const PurchasesCompanion& companion) const {
    connection.transaction([&] { dao::upsertById(connection, companion); });
}

void PurchasesDao::upsertPurchaseItem(Connection& connection, const PurchaseItemsCompanion& companion) const {
    connection.transaction([&] { dao::upsertById(connection, companion); });
}

std::optional<PurchaseWithItems> PurchasesDao::getPurchaseWithItems(Connection& connection,
                                                                    const QString& id) const {
    auto purchase = dao::recordById<PurchasesTable>(connection, id);
    if (!purchase)
        return std::nullopt;
    return PurchaseWithItems{std::move(*purchase), getPurchaseItems(connection, id)};
}

std::vector<PurchaseItem> PurchasesDao::getPurchaseItems(Connection& connection,
                                                         const QString& purchaseId) const {
    // SQL promises no order without ORDER BY; rowid makes the lines come back in the order in
    // which insertItems stored them.
    return dao::selectRecords<PurchaseItemsTable>(
        connection, QStringLiteral("SELECT * FROM purchase_items WHERE purchase_id = ? ORDER BY rowid"),
        {purchaseId});
}

std::vector<Purchase> PurchasesDao::getAllPurchases(Connection& connection) const {
    return getPurchases(connection, {});
}

std::vector<PurchaseItem> PurchasesDao::getAllPurchaseItems(Connection& connection) const {
    return dao::selectRecords<PurchaseItemsTable>(
        connection, QStringLiteral("SELECT * FROM purchase_items ORDER BY rowid"));
}

// Each filter adds its condition together with its values, so placeholders and values stay in the
// same order; conditions.values() is bound by position.
std::vector<Purchase> PurchasesDao::getPurchases(Connection& connection,
                                                 const PurchaseFilters& filters) const {
    dao::Conditions conditions;
    addDateBounds(conditions, QStringLiteral("created_at"), filters.startDate, filters.endDate);
    if (filters.userId)
        conditions.add(QStringLiteral("user_id = ?"), {*filters.userId});
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        // The brackets matter: without them the OR would escape the AND, and a match on notes
        // would bring in purchases of other users or dates. The pattern is bound once per
        // placeholder.
        conditions.add(QStringLiteral("(id LIKE ? OR notes LIKE ? OR supplier_id LIKE ?)"),
                       {pattern, pattern, pattern});
    }
    return dao::selectRecords<PurchasesTable>(connection,
                                              QStringLiteral("SELECT * FROM purchases") + conditions.where() +
                                                  QStringLiteral(" ORDER BY created_at DESC"),
                                              conditions.values());
}

// The filters are captured by value, so the query keeps using them after the caller's object is
// gone.
WatchQuery<std::vector<Purchase>> PurchasesDao::watchAllPurchases(const PurchaseFilters& filters) const {
    return [dao = *this, filters](Connection& connection) { return dao.getPurchases(connection, filters); };
}

} // namespace brixo
