/*
 * Registers the functions that carry out operations on comandas and their items in the local
 * database. For a comanda, the stored row decides what happens: an unknown id goes to
 * createComanda(), a known one to changeComanda(), which touches only a few fields. Items come as
 * separate operations and are stored from their data alone or deleted by either form of their id.
 * The registered functions hold the database by reference, so it must outlive the operations
 * object.
 */
#include "network/commands/comanda_appliers.h"

#include "data/app_database/app_database.h"
#include "network/commands/database_operations.h"
#include "network/commands/line_rows.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/commands/upsert_applier.h"

namespace brixo {

namespace {

// A new comanda needs its pre-sale; its items arrive as operations of their own.
void createComanda(const ComandasDao& comandas, Connection& connection, const QString& id,
                   ComandaStatus status, const OperationData& data) {
    // Checked before the required fields are read: data without a pre-sale is skipped quietly,
    // even if its area or working turn is missing too.
    const std::optional<QString> preSaleId = data.optionalText("preSaleId");
    if (!preSaleId)
        return;
    // The row keeps the id it was sent with, so later operations on the same comanda find it and
    // take the change path.
    comandas.createComanda(connection, {.areaId = data.requiredText("areaId"),
                                        .preSaleId = *preSaleId,
                                        .status = status,
                                        .workingTurnId = data.requiredText("workingTurnId"),
                                        .dependsOnProductId = data.optionalText("dependsOnProductId"),
                                        .id = id,
                                        .priority = data.strictInteger("priority"),
                                        .saleId = data.optionalText("saleId"),
                                        .turnNumber = data.strictInteger("turnNumber")});
}

// A stored comanda takes a sent status (without the transition check: the sender already moved it), a
// cancellation reason and a priority; nothing else of it changes.
void changeComanda(const ComandasDao& comandas, Connection& connection, const QString& id,
                   ComandaStatus status, const OperationData& data) {
    // The status argument cannot tell whether one was sent, because upsertComanda() fills in
    // pendiente when it is missing. Without this check, data holding only {"priority": 3} would
    // put a delivered comanda back to pendiente.
    if (data.has("status")) {
        comandas.updateComandaStatus(connection, id, status, true);
        // A reason counts only together with a sent cancelado; on its own, or beside another
        // status, it is ignored.
        if (status == ComandaStatus::cancelado && data.has("cancellationReason"))
            comandas.cancelComanda(connection, id, data.requiredText("cancellationReason"), true);
    }
    // Independent of the status, so a reordering can arrive alone.
    if (const std::optional<qint64> priority = data.strictInteger("priority"))
        comandas.updateComandaPriority(connection, id, *priority);
}

void upsertComanda(const ComandasDao& comandas, Connection& connection, const QString& id,
                   const OperationData& data) {
    // The default serves new comandas, which start as pendiente when no status is sent.
    const ComandaStatus status = data.enumName<ComandaStatus>("status").value_or(ComandaStatus::pendiente);
    // The operation's own type plays no part here: a create for a stored comanda changes it, and
    // an update for an unknown one tries to create it.
    if (comandas.getComandaById(connection, id))
        changeComanda(comandas, connection, id, status, data);
    else
        createComanda(comandas, connection, id, status, data);
}

// A delete names the item by its row id or by "<comandaId>:<productId>", the form the capture sends.
DatabaseOperations::Applier comandaItemApplier(AppDatabase& database) {
    return [&database](Connection& connection, const Operation& operation, const ActingUserContext&) {
        if (operation.type() == OperationType::delete_) {
            // The lookup turns either form of the id into the stored row, and the delete then uses
            // that row's own id. An item that is not found is left at that, so a repeated delete
            // does no harm.
            if (const std::optional<ComandaItem> item = comandaItemById(connection, operation.entityId()))
                dao::deleteById(connection, ComandaItemsTable::info(), item->id);
            return;
        }
        // The entity id is not used when storing: the row is built from data alone, and an
        // operation without data is skipped.
        if (operation.data())
            database.comandasDao().upsertComandaItem(connection,
                                                     comandaItemRow(OperationData(*operation.data())));
    };
}

} // namespace

void registerComandaAppliers(DatabaseOperations& operations, AppDatabase& database) {
    operations.setApplier(
        EntityType::comanda,
        upsertApplier(
            [&database](Connection& c, const QString& id) { database.comandasDao().deleteComanda(c, id); },
            [&database](Connection& c, const QString& id, const OperationData& data) {
                upsertComanda(database.comandasDao(), c, id, data);
            }));
    operations.setApplier(EntityType::comandaItem, comandaItemApplier(database));
}

} // namespace brixo
