#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/commands/operation.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/replica/replica_rows.h"
#include "network/replica/replica_rules.h"

namespace brixo::replica {

namespace {

// A line is named by its row id or by "<cartInstanceId>_<productId>"; a leading "_" is part of an id.
void deleteCartItemRow(const ReplicaStore& store, const QString& entityId) {
    const CartDao& carts = store.database.cartDao();
    const qsizetype at = entityId.indexOf(QLatin1Char('_'));
    if (at <= 0)
        carts.deleteCartItem(store.connection, entityId);
    else
        carts.removeItemFromCart(store.connection, entityId.left(at), entityId.mid(at + 1));
}

} // namespace

// One line per cart and product: a change sets that pair's line, under the server's id when it names one,
// and a quantity of 0 or less removes it.
void applyCartItemOperation(const ReplicaStore& store, const Operation& operation) {
    if (operation.type() == OperationType::delete_) {
        deleteCartItemRow(store, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    const std::optional<QString> cartInstanceId = fields.optionalText("cartInstanceId");
    const std::optional<QString> productId = fields.optionalText("productId");
    const qint64 quantity = fields.integer("quantity", 0);
    if (!cartInstanceId || !productId)
        return;
    const CartDao& carts = store.database.cartDao();
    const std::optional<CartItem> stored = carts.getCartItem(store.connection, *cartInstanceId, *productId);
    if (quantity <= 0) {
        if (stored)
            carts.deleteCartItem(store.connection, stored->id);
        return;
    }
    const QString lineId = fields.optionalText("id").value_or(stored ? stored->id : operation.entityId());
    if (stored && stored->id != lineId)
        carts.deleteCartItem(store.connection, stored->id);
    Json line = *data;
    line["id"] = lineId.toStdString();
    line["cartInstanceId"] = cartInstanceId->toStdString();
    line["productId"] = productId->toStdString();
    line["quantity"] = quantity;
    // Always written, so that a change without them clears them; the notes only when sent.
    for (const char* key : {"discountType", "discountValue", "sendStrategy", "dependsOnProductId"})
        line[key] = data->contains(key) ? data->at(key) : Json();
    upsertCartItemRow(store, line);
}

void applyCartInstanceOperation(const ReplicaStore& store, const Operation& operation) {
    const QString& entityId = operation.entityId();
    PreSalesDao& preSales = store.database.preSalesDao();
    if (operation.type() == OperationType::delete_) {
        store.database.cartDao().clearCart(store.connection, entityId);
        for (const PreSale& preSale : preSales.getPreSalesOfCartInstance(store.connection, entityId))
            preSales.deletePreSale(store.connection, preSale.id);
        store.database.cartDao().deleteCartInstance(store.connection, entityId);
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    upsertCartInstanceRow(store, *data);
    const OperationData fields(*data);
    const auto idValue = data->find("id");
    if (!fields.isTrue("createPreSale") || idValue == data->end() || !idValue->is_string())
        return;
    const QString id = QString::fromStdString(idValue->get<std::string>());
    const std::size_t held = preSales.getPreSalesOfCartInstance(store.connection, id).size();
    if (held > 1)
        throw StateError(QStringLiteral("More than one pre-sale for cart instance ") + id);
    if (held == 0)
        preSales.createPreSale(store.connection, id);
}

void applyPreSaleOperation(const ReplicaStore& store, const Operation& operation) {
    if (operation.type() == OperationType::delete_) {
        store.database.preSalesDao().deletePreSale(store.connection, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    applyPreSaleChange(store.database, store.connection, *id, fields);
    // A row as the server stores it carries its times: a pre-sale the rule kept takes those, not the
    // replica's clock's.
    if (fields.strictDate("createdAt") && store.database.preSalesDao().getPreSaleById(store.connection, *id))
        upsertPreSaleRow(store, *data);
}

// The server reports a status step, a priority or a cancellation with the keys it changed only; a row
// with its area, pre-sale and turn is a whole one.
void applyComandaOperation(const ReplicaStore& store, const Operation& operation) {
    if (operation.type() == OperationType::delete_) {
        store.database.comandasDao().deleteComanda(store.connection, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    const bool whole = fields.has("areaId") && fields.has("preSaleId") && fields.has("workingTurnId");
    if (operation.type() == OperationType::update && !whole)
        updateComandaColumns(store, *data);
    else
        upsertComandaRow(store, *data);
}

// One item per comanda and product: a stored item of the pair takes the change, and the server's id.
void applyComandaItemOperation(const ReplicaStore& store, const Operation& operation) {
    ComandasDao& comandas = store.database.comandasDao();
    if (operation.type() == OperationType::delete_) {
        comandas.deleteComandaItem(store.connection, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    comandas.upsertComandaItem(store.connection, comandaItemRow(OperationData(*data)), true);
}

// A create writes the record as sent; an update merges it over the stored one and drops the stored
// record's movement; a delete gives its quantity back. The server reports the stock itself.
void applyMermaOperation(const ReplicaStore& store, const Operation& operation) {
    const MermasDao& mermas = store.database.mermasDao();
    if (operation.type() == OperationType::delete_) {
        mermas.deleteMerma(store.connection, operation.entityId());
        return;
    }
    const Json* data = changeData(operation);
    if (!data)
        return;
    const OperationData fields(*data);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    const std::optional<Merma> stored =
        operation.type() == OperationType::update ? mermas.getMermaById(store.connection, *id) : std::nullopt;
    if (!stored) {
        upsertMerma(store, *data);
        return;
    }
    MermasCompanion merged = mermaCompanion(mergedWasteRecord(*stored, fields));
    merged.createdAt = Value<QDateTime>::absent();
    mermas.upsertMerma(store.connection, merged);
    if (const std::optional<QString> movementId = mermas.findMovementId(store.connection, *stored))
        store.database.stockMovementsDao().deleteMovementRow(store.connection, *movementId);
}

} // namespace brixo::replica
