/*
 * Reads JSON rows for carts, pre-sales and comandas and writes them to the replica through the
 * matching DAO. Each function wraps the row in OperationData, gives up silently when there is no
 * id, and otherwise writes on the connection held by the store. No transaction is opened here;
 * ClientDatabaseOperations opens one around its calls. The upserts serve as snapshot readers, and
 * several are also called by the operation rules, while updateComandaColumns takes rows that carry
 * only changed keys.
 */
#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/commands/operation_data.h"
#include "network/replica/replica_rows.h"

namespace brixo::replica {

void upsertCartInstanceRow(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    store.database.cartDao().upsertCartInstanceRow(store.connection,
                                                   {.id = *id,
                                                    .userId = fields.requiredText("userId"),
                                                    .name = fields.requiredText("name"),
                                                    .isActive = fields.boolean("isActive", false),
                                                    .discountType = fields.optionalText("discountType"),
                                                    .discountValue = fields.real("discountValue", 0.0)});
}

// The snapshot passes rows here as they are, while applyCartItemOperation first completes a copy
// of the change. The two differ on a missing quantity: the rule reads it as 0 and removes the line
// before getting here, whereas a snapshot row without one becomes a line of 1.
void upsertCartItemRow(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    CartItemsCompanion line{.id = *id,
                            .cartInstanceId = fields.requiredText("cartInstanceId"),
                            .productId = fields.requiredText("productId"),
                            .quantity = fields.integer("quantity", 1),
                            .discountType = fields.optionalText("discountType"),
                            .discountValue = fields.real("discountValue", 0.0),
                            .sendStrategy = fields.enumName<SendStrategy>("sendStrategy"),
                            .dependsOnProductId = fields.optionalText("dependsOnProductId")};
    // A missing key leaves the notes out of the write, while a null sent on purpose clears them.
    // The other columns are set on every call.
    if (fields.containsKey("notes"))
        line.notes = fields.optionalText("notes");
    store.database.cartDao().upsertCartItemRow(store.connection, line);
}

// applyPreSaleOperation comes here only when createdAt reads as a date and the pre-sale still
// exists after its rule, so the fallback to the current time matters for snapshot rows alone.
void upsertPreSaleRow(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    store.database.preSalesDao().upsertPreSaleRow(
        store.connection, {.id = *id,
                           .cartInstanceId = fields.optionalText("cartInstanceId"),
                           .saleId = fields.optionalText("saleId"),
                           .status = fields.enumName<PreSaleStatus>("status").value_or(PreSaleStatus::active),
                           .createdAt = fields.strictDate("createdAt").value_or(QDateTime::currentDateTime()),
                           .updatedAt = fields.strictDate("updatedAt")});
}

// Area, pre-sale and working turn are required, so a partial row does not fit here.
// applyComandaOperation sends an update that lacks one of the three to updateComandaColumns
// instead; a create comes here regardless.
void upsertComandaRow(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    ComandasCompanion comanda{
        .id = *id,
        .areaId = fields.requiredText("areaId"),
        .preSaleId = fields.requiredText("preSaleId"),
        .saleId = fields.optionalText("saleId"),
        .workingTurnId = fields.requiredText("workingTurnId"),
        .status = fields.enumName<ComandaStatus>("status").value_or(ComandaStatus::pendiente)};
    // These two columns are written only when their key is sent. saleId above is set either way,
    // so a row without it writes an empty sale reference.
    if (fields.containsKey("dependsOnProductId"))
        comanda.dependsOnProductId = fields.optionalText("dependsOnProductId");
    if (fields.containsKey("cancellationReason"))
        comanda.cancellationReason = fields.optionalText("cancellationReason");
    comanda.turnNumber = fields.strictInteger("turnNumber");
    comanda.priority = fields.integer("priority", 0);
    comanda.createdAt = fields.lenientDate("createdAt").value_or(QDateTime::currentDateTime());
    comanda.updatedAt = fields.lenientDate("updatedAt");
    store.database.comandasDao().upsertComandaRow(store.connection, comanda);
}

// Tests each key with containsKey, so a missing key leaves its column alone and a null one counts
// as a change. For example, a row with only id and priority 2 changes the priority and updatedAt,
// nothing else.
void updateComandaColumns(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    ComandasCompanion changes;
    if (fields.containsKey("areaId"))
        changes.areaId = fields.requiredText("areaId");
    if (fields.containsKey("preSaleId"))
        changes.preSaleId = fields.requiredText("preSaleId");
    if (fields.containsKey("workingTurnId"))
        changes.workingTurnId = fields.requiredText("workingTurnId");
    if (fields.containsKey("saleId"))
        changes.saleId = fields.optionalText("saleId");
    if (fields.containsKey("status"))
        changes.status = fields.enumName<ComandaStatus>("status").value_or(ComandaStatus::pendiente);
    if (fields.containsKey("dependsOnProductId"))
        changes.dependsOnProductId = fields.optionalText("dependsOnProductId");
    if (fields.containsKey("cancellationReason"))
        changes.cancellationReason = fields.optionalText("cancellationReason");
    if (fields.containsKey("turnNumber"))
        changes.turnNumber = fields.strictInteger("turnNumber");
    if (fields.containsKey("priority"))
        changes.priority = fields.integer("priority", 0);
    if (fields.containsKey("createdAt"))
        changes.createdAt = fields.lenientDate("createdAt").value_or(QDateTime::currentDateTime());
    // Set even when the key is missing, with the local time, so that each partial change moves the
    // timestamp.
    changes.updatedAt =
        fields.containsKey("updatedAt") ? fields.lenientDate("updatedAt") : QDateTime::currentDateTime();
    // The DAO returns the number of rows it changed. Zero means the comanda is not stored, and a
    // partial row cannot create it, so the change fails instead of being dropped unnoticed.
    if (store.database.comandasDao().updateComandaColumns(store.connection, *id, changes) == 0)
        throw StateError(QStringLiteral("Comanda no encontrada: ") + *id);
}

// Writes snapshot rows by id. Single operations go through the DAO's upsertComandaItem instead,
// which matches on comanda and product. Notes are set on every call here, so a row without them
// writes none.
void upsertComandaItemRow(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    store.database.comandasDao().upsertComandaItemRow(store.connection,
                                                      {.id = *id,
                                                       .comandaId = fields.requiredText("comandaId"),
                                                       .productId = fields.requiredText("productId"),
                                                       .quantity = fields.integer("quantity", 1),
                                                       .notes = fields.optionalText("notes")});
}

} // namespace brixo::replica
