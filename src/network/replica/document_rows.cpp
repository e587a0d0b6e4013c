/*
 * Turns one entity map from the server into one row of a waste record, stock movement, sale
 * return, purchase or expense, or of a line of a return or purchase. The functions share one path:
 * wrap the map, return without writing when it gives no id, then read the fields into one struct
 * for a single DAO upsert on the store's connection. They keep no state and open no transaction. A
 * field that fails to read stops the function before its upsert runs; undoing earlier writes is up
 * to the caller.
 */
#include "data/app_database/app_database.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/replica/replica_rows.h"

namespace brixo::replica {

namespace {

// The fallback is this PC's clock at the moment of the apply, so a row sent twice without
// "createdAt" hands the DAO a different time on each apply.
[[nodiscard]] QDateTime createdAtOf(const OperationData& fields) {
    return fields.strictDate("createdAt").value_or(QDateTime::currentDateTime());
}

} // namespace

void upsertMerma(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // wasteRecordRow reads the fields and mermaCompanion turns that record into what the DAO
    // takes. The time is passed in, so a waste record gets the same date fallback as the other
    // documents here.
    store.database.mermasDao().upsertMerma(store.connection,
                                           mermaCompanion(wasteRecordRow(*id, fields, createdAtOf(fields))));
}

void upsertStockMovement(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // The two enums fall back to product and adjustment when enumName gives no value, while the
    // entity and user ids are read as required. This function makes no stock call of its own: a
    // map with quantity 5 is handed over as a movement of 5 and nothing more.
    store.database.stockMovementsDao().upsertMovement(
        store.connection,
        {.id = *id,
         .entityType = fields.enumName<StockEntityType>("entityType").value_or(StockEntityType::product),
         .entityId = fields.requiredText("entityId"),
         .movementType = fields.enumName<MovementType>("movementType").value_or(MovementType::adjustment),
         .quantity = fields.real("quantity", 0.0),
         .reason = fields.optionalText("reason"),
         .userId = fields.requiredText("userId"),
         .workingTurnId = fields.optionalText("workingTurnId"),
         .createdAt = createdAtOf(fields)});
}

void upsertSaleReturn(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // Lines of the return are not read from this map; they come as rows of their own through
    // upsertSaleReturnItem. A missing total is passed as 0.0, not summed from lines.
    store.database.returnsDao().upsertSaleReturn(
        store.connection, {.id = *id,
                           .saleId = fields.requiredText("saleId"),
                           .reason = fields.enumName<ReturnReason>("reason").value_or(ReturnReason::other),
                           .notes = fields.optionalText("notes"),
                           .userId = fields.requiredText("userId"),
                           .createdAt = createdAtOf(fields),
                           .total = fields.real("total", 0.0)});
}

void upsertSaleReturnItem(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // Returned quantities are read as whole numbers, unlike the real quantities of purchase lines
    // and stock movements.
    store.database.returnsDao().upsertSaleReturnItem(store.connection,
                                                     {.id = *id,
                                                      .returnId = fields.requiredText("returnId"),
                                                      .saleItemId = fields.requiredText("saleItemId"),
                                                      .quantity = fields.integer("quantity", 0)});
}

void upsertPurchase(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // A purchase may come without a supplier, a working turn or notes; those are handed over as
    // empty optionals.
    store.database.purchasesDao().upsertPurchase(store.connection,
                                                 {.id = *id,
                                                  .supplierId = fields.optionalText("supplierId"),
                                                  .total = fields.real("total", 0.0),
                                                  .notes = fields.optionalText("notes"),
                                                  .userId = fields.requiredText("userId"),
                                                  .workingTurnId = fields.optionalText("workingTurnId"),
                                                  .createdAt = createdAtOf(fields)});
}

void upsertPurchaseItem(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // Both the ingredient and the product id are optional, and nothing here checks that one of
    // them is given. The total is taken as sent: quantity 2.5 at a unit price of 4.0 without
    // "total" passes 0.0, not 10.0.
    store.database.purchasesDao().upsertPurchaseItem(store.connection,
                                                     {.id = *id,
                                                      .purchaseId = fields.requiredText("purchaseId"),
                                                      .ingredientId = fields.optionalText("ingredientId"),
                                                      .productId = fields.optionalText("productId"),
                                                      .quantity = fields.real("quantity", 0.0),
                                                      .unitaryPriceBuy = fields.real("unitaryPriceBuy", 0.0),
                                                      .total = fields.real("total", 0.0)});
}

void upsertExpense(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    // The category is stored as text, with "Otro" for a map that has none; the description and the
    // user have no such fallback.
    store.database.expensesDao().upsertExpense(
        store.connection, {.id = *id,
                           .category = fields.optionalText("category").value_or(QStringLiteral("Otro")),
                           .description = fields.requiredText("description"),
                           .amount = fields.real("amount", 0.0),
                           .userId = fields.requiredText("userId"),
                           .createdAt = createdAtOf(fields)});
}

} // namespace brixo::replica
