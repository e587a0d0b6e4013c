/*
 * Builds the captures that report a merma or a sale return: an audit entry plus a series of routed
 * operations. Each method returns a lambda that holds copies of its arguments and does its work
 * later, against the CaptureRecorder it is given. Records are read back through that recorder's
 * connection, so they must already be written there when the capture runs. Within a capture the
 * audit entry comes first, then the main record, then the stock deltas and the dependent records.
 */
#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "data/daos/dao_support.h"
#include "data/enums/labels/enum_labels.h"
#include "network/commands/entity_json.h"
#include "network/interceptor/capture_texts.h"
#include "network/interceptor/sync_interceptor.h"

namespace brixo {

namespace {

const QString mermaEntity = QStringLiteral("merma");

// The stored record as the DAO wrote it, else the one handed in.
Merma storedMerma(CaptureRecorder& recorder, const Merma& merma) {
    // An id without a stored row falls back to the caller's record and the capture goes on, unlike
    // syncSaleReturn, which throws.
    return recorder.database().mermasDao().getMermaById(recorder.connection(), merma.id).value_or(merma);
}

// The record's "out" movement, found by the DAO's own pairing rule.
void routeMermaMovement(CaptureRecorder& recorder, const Merma& merma) {
    Connection& connection = recorder.connection();
    const std::optional<QString> id = recorder.database().mermasDao().findMovementId(connection, merma);
    // A merma without a matching movement is still reported, just without this operation.
    if (!id)
        return;
    if (const auto movement = dao::recordById<StockMovementsTable>(connection, *id))
        recorder.route(capturedOperation(OperationType::create, QStringLiteral("stockMovement"), movement->id,
                                         stockMovementToJson(*movement)));
}

// The label depends on the language in force at the call, so both callers run this in the lambda's
// capture list and not in its body.
QString mermaDetails(const Merma& merma) {
    return label(merma.reason) + QStringLiteral(": ") + realNumberText(merma.quantity);
}

// A returned line: the line under its stored id, the stock that came back and the sale line as stored.
void routeReturnedLine(CaptureRecorder& recorder, const SaleReturnItem& line) {
    Connection& connection = recorder.connection();
    recorder.route(capturedOperation(OperationType::create, QStringLiteral("saleReturnItem"), line.id,
                                     saleReturnItemToJson(line)));
    const auto saleItem = dao::recordById<SaleItemsTable>(connection, line.saleItemId);
    // Without the sale line there is no product to restock and no line to update, so only the
    // return line goes out.
    if (!saleItem)
        return;
    // A line without a product moves no stock but is still routed as an update below.
    if (saleItem->productId) {
        const QString& productId = *saleItem->productId;
        recorder.route(stockDeltaOperation(StockEntityType::product, productId, double(line.quantity)));
        // Ingredients come back in proportion to the returned units: 0.5 per unit and 3 units give
        // a delta of 1.5.
        for (const ProductIngredient& recipe :
             recorder.database().productsDao().getIngredientsForProduct(connection, productId))
            recorder.route(stockDeltaOperation(StockEntityType::ingredient, recipe.ingredientId,
                                               recipe.quantity * double(line.quantity)));
    }
    recorder.route(capturedOperation(OperationType::update, QStringLiteral("saleItem"), saleItem->id,
                                     saleItemToJson(*saleItem)));
}

} // namespace

Capture SyncInterceptor::syncMerma(const Merma& row) const {
    // The reason label is read here, on the caller's thread, in the current language.
    return [row, details = mermaDetails(row)](CaptureRecorder& recorder) {
        const Merma merma = storedMerma(recorder, row);
        recorder.logAudit(AuditAction::create, merma.id, mermaEntity, details);
        recorder.route(capturedOperation(OperationType::create, mermaEntity, merma.id, mermaToJson(merma)));
        // Negative because waste leaves the stock: a quantity of 3 is sent as -3.
        recorder.route(stockDeltaOperation(merma.entityType, merma.entityId, -merma.quantity));
        routeMermaMovement(recorder, merma);
    };
}

// Needs both versions: the old one tells which stock effect to undo, the new one which to apply.
Capture SyncInterceptor::syncMermaUpdate(const Merma& before, const Merma& after) const {
    return [before, after, details = mermaDetails(after)](CaptureRecorder& recorder) {
        const Merma merma = storedMerma(recorder, after);
        const Json data = mermaToJson(merma);
        Json changed = Json::object();
        // Only these keys are sent. at() throws on a missing key, so a key renamed in mermaToJson
        // must be renamed here too.
        for (const char* key : {"id", "entityType", "entityId", "reason", "quantity", "description"})
            changed[key] = data.at(key);
        recorder.logAudit(AuditAction::update, merma.id, mermaEntity, details);
        recorder.route(capturedOperation(OperationType::update, mermaEntity, merma.id, std::move(changed)));
        // Undo and redo are two deltas because the edit may name another entity. For the same
        // entity, going from 5 to 3 sends +5 and -3, a net +2.
        recorder.route(stockDeltaOperation(before.entityType, before.entityId, before.quantity));
        recorder.route(stockDeltaOperation(merma.entityType, merma.entityId, -merma.quantity));
        routeMermaMovement(recorder, merma);
    };
}

Capture SyncInterceptor::syncSaleReturn(const QString& returnId) const {
    return [returnId](CaptureRecorder& recorder) {
        Connection& connection = recorder.connection();
        const auto saleReturn = dao::recordById<SaleReturnsTable>(connection, returnId);
        // Fails before anything is logged or routed, so a missing return leaves no partial
        // capture.
        if (!saleReturn)
            throw PlainError(QStringLiteral("Devolución no encontrada: ") + returnId);
        const QString entity = QStringLiteral("saleReturn");
        recorder.logAudit(AuditAction::return_, saleReturn->id, entity,
                          QStringLiteral("Venta: ") + saleReturn->saleId + QStringLiteral(" - Total: ") +
                              twoDecimalsText(saleReturn->total));
        recorder.route(
            capturedOperation(OperationType::create, entity, saleReturn->id, saleReturnToJson(*saleReturn)));
        for (const SaleReturnItem& line :
             recorder.database().returnsDao().getReturnItems(connection, returnId))
            routeReturnedLine(recorder, line);
        // Goes last, after all the lines. A sale that is not found is skipped without failing the
        // capture.
        if (const std::optional<Sale> sale =
                recorder.database().salesDao().getSaleById(connection, saleReturn->saleId))
            recorder.route(capturedOperation(OperationType::update, QStringLiteral("sale"), sale->id,
                                             saleToJson(*sale)));
    };
}

} // namespace brixo
