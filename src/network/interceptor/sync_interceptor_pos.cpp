/*
 * Builds the closures that record cart, pre-sale, comanda, sale and working turn changes as audit
 * entries and operations. Cart lines, new tabs and comanda line changes are recorded from the
 * values handed in, while steps that are given just an id and need the row read it when the
 * closure runs. A row that cannot be found throws before that closure has logged or routed
 * anything. Comandas and sales route the parent first and then one operation per line. Comanda
 * line changes and turn sales updates are routed without an audit entry.
 */
#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "data/daos/dao_support.h"
#include "network/commands/entity_json.h"
#include "network/interceptor/capture_texts.h"
#include "network/interceptor/sync_interceptor.h"

#include <initializer_list>

namespace brixo {

namespace {

// These names have static storage, so the closures below use them without capturing them.
const QString cartItemEntity = QStringLiteral("cartItem");
const QString cartInstanceEntity = QStringLiteral("cartInstance");
const QString preSaleEntity = QStringLiteral("preSale");
const QString comandaEntity = QStringLiteral("comanda");
const QString comandaItemEntity = QStringLiteral("comandaItem");
const QString saleEntity = QStringLiteral("sale");
const QString workingTurnEntity = QStringLiteral("workingTurn");

// All eight keys are written for every line, whatever changed, so the payload describes the whole
// line. It has no id of its own; the tab and product ids identify the line, and syncCartItemUpsert
// joins the same two for the operation's id.
Json cartLineData(const CartLineCapture& line) {
    Json data = Json::object();
    data["cartInstanceId"] = toJsonValue(line.tabId);
    data["productId"] = toJsonValue(line.productId);
    data["quantity"] = line.quantity;
    data["discountType"] = toJsonValue(line.discountType);
    data["discountValue"] = toJsonValue(line.discountValue);
    data["sendStrategy"] = toJsonValue(line.sendStrategy);
    data["dependsOnProductId"] = toJsonValue(line.dependsOnProductId);
    data["notes"] = toJsonValue(line.notes);
    return data;
}

// A new tab has no discount yet; createPreSale asks the replica for the tab's pre-sale.
Json newTabData(const QString& tabId, const QString& name, const QString& userId, bool isActive) {
    Json data = Json::object();
    data["id"] = toJsonValue(tabId);
    data["userId"] = toJsonValue(userId);
    data["name"] = toJsonValue(name);
    data["isActive"] = isActive;
    // Assigning nullptr writes a JSON null, so the key is present in the payload and not left out.
    data["discountType"] = nullptr;
    data["discountValue"] = 0.0;
    data["createPreSale"] = true;
    return data;
}

// Optional parts are left out, not sent as null. A line without lineId and with updateNotes false
// yields just comandaId, productId and quantity.
Json comandaLineData(const ComandaLineCapture& line) {
    Json data = Json::object();
    if (line.lineId)
        data["id"] = toJsonValue(*line.lineId);
    data["comandaId"] = toJsonValue(line.comandaId);
    data["productId"] = toJsonValue(line.productId);
    data["quantity"] = line.quantity;
    // The flag, not the content of notes, decides whether the key appears. That way a quantity
    // change does not touch the notes, while notes that were emptied can still be sent.
    if (line.updateNotes)
        data["notes"] = toJsonValue(line.notes);
    return data;
}

// Without "returnedTotal" and "returnedQuantity": nothing is returned yet when a sale is made, and a
// client never sends those keys.
Json saleData(const Sale& row) {
    return pickKeys(saleToJson(row),
                    {"id", "total", "paymentMethod", "amountPaid", "change", "evidence", "workingTurnId",
                     "servedByUserId", "createdAt", "currencyId", "exchangeRate", "subtotal", "discount",
                     "discountType", "discountValue", "taxRate", "taxAmount", "taxBreakdown", "customerId"});
}

// A field added to SaleItem is not routed until its key is listed here.
Json saleLineData(const SaleItem& row) {
    return pickKeys(saleItemToJson(row), {"id", "saleId", "productId", "quantity", "price", "total",
                                          "discountType", "discountValue", "discountAmount"});
}

// The row the step describes; without it the write's transaction rolls back.
template <class Row> Row requireRow(std::optional<Row> row, const QString& missing, const QString& id) {
    // The caller passes the start of the message and the id is appended: "Venta no encontrada: "
    // with id "s1" gives "Venta no encontrada: s1".
    if (!row)
        throw PlainError(missing + id);
    // The optional is this function's own by-value parameter, so its row can be moved out without
    // touching anything the caller holds.
    return std::move(*row);
}

// Shared by the two turn closures below, so a missing turn gives the same error in both. The row
// is read at the time of the call, which is when the closure runs.
WorkingTurn storedTurn(CaptureRecorder& recorder, const QString& turnId) {
    return requireRow(dao::recordById<WorkingTurnsTable>(recorder.connection(), turnId),
                      QStringLiteral("Turno no encontrado: "), turnId);
}

PreSale storedPreSale(CaptureRecorder& recorder, const QString& preSaleId) {
    return requireRow(recorder.database().preSalesDao().getPreSaleById(recorder.connection(), preSaleId),
                      QStringLiteral("Pre-venta no encontrada: "), preSaleId);
}

} // namespace

Capture SyncInterceptor::syncCartItemUpsert(const CartLineCapture& line) const {
    return [line](CaptureRecorder& recorder) {
        // The id is derived from the pair: tab "t1" and product "p9" give "t1_p9". The same pair
        // gives the same id each time, so adding a line and changing it are both sent as an update
        // to one entity.
        const QString id = line.tabId + QLatin1Char('_') + line.productId;
        recorder.logAudit(AuditAction::cartAction, id, cartItemEntity,
                          QStringLiteral("Cantidad: ") + QString::number(line.quantity));
        recorder.route(capturedOperation(OperationType::update, cartItemEntity, id, cartLineData(line)));
    };
}

Capture SyncInterceptor::syncCartInstanceCreate(const QString& tabId, const QString& name,
                                                const QString& userId, bool isActive) const {
    // The payload is built when the method is called and stored in the closure. Nothing is read
    // from the database later, so the tab is recorded with exactly the values passed in.
    return [data = newTabData(tabId, name, userId, isActive), tabId, name](CaptureRecorder& recorder) {
        recorder.logAudit(AuditAction::cartAction, tabId, cartInstanceEntity,
                          QStringLiteral("Instancia creada: ") + name);
        recorder.route(capturedOperation(OperationType::create, cartInstanceEntity, tabId, data));
    };
}

Capture SyncInterceptor::syncCartInstanceUpdate(const QString& tabId) const {
    return [tabId](CaptureRecorder& recorder) {
        // The caller gives only the id, so the whole current row is read and sent, whichever field
        // was changed.
        const CartInstance tab =
            requireRow(recorder.database().cartDao().getCartInstanceById(recorder.connection(), tabId),
                       QStringLiteral("Instancia no encontrada: "), tabId);
        recorder.logAudit(AuditAction::cartAction, tabId, cartInstanceEntity,
                          QStringLiteral("Instancia actualizada"));
        recorder.route(
            capturedOperation(OperationType::update, cartInstanceEntity, tabId, cartInstanceToJson(tab)));
    };
}

Capture SyncInterceptor::syncCartInstanceDelete(const QString& tabId) const {
    // Does not look the tab up, unlike the update, so it still works once the row has been
    // deleted.
    return [tabId](CaptureRecorder& recorder) {
        recorder.logAudit(AuditAction::cartAction, tabId, cartInstanceEntity,
                          QStringLiteral("Instancia eliminada"));
        recorder.route(capturedOperation(OperationType::delete_, cartInstanceEntity, tabId));
    };
}

Capture SyncInterceptor::syncPreSaleCreate(const QString& preSaleId) const {
    return [preSaleId](CaptureRecorder& recorder) {
        const PreSale preSale = storedPreSale(recorder, preSaleId);
        recorder.logAudit(AuditAction::preSaleCreate, preSaleId, preSaleEntity);
        // Includes createdAt, which syncPreSalePaid leaves out of its otherwise identical set of
        // keys.
        recorder.route(capturedOperation(
            OperationType::create, preSaleEntity, preSaleId,
            pickKeys(preSaleToJson(preSale), {"id", "cartInstanceId", "saleId", "status", "createdAt"})));
    };
}

Capture SyncInterceptor::syncPreSalePaid(const QString& preSaleId) const {
    return [preSaleId](CaptureRecorder& recorder) {
        const PreSale preSale = storedPreSale(recorder, preSaleId);
        // A pre-sale without a sale id does not throw; the details then end after "Venta: ".
        recorder.logAudit(AuditAction::preSalePay, preSaleId, preSaleEntity,
                          QStringLiteral("Venta: ") + preSale.saleId.value_or(QString()));
        recorder.route(capturedOperation(
            OperationType::update, preSaleEntity, preSaleId,
            pickKeys(preSaleToJson(preSale), {"id", "saleId", "cartInstanceId", "status"})));
    };
}

Capture SyncInterceptor::syncComandaCreate(const QString& comandaId) const {
    return [comandaId](CaptureRecorder& recorder) {
        const ComandasDao& comandas = recorder.database().comandasDao();
        const Comanda comanda = requireRow(comandas.getComandaById(recorder.connection(), comandaId),
                                           QStringLiteral("Comanda no encontrada: "), comandaId);
        recorder.logAudit(AuditAction::comandaCreate, comandaId, comandaEntity,
                          QStringLiteral("Área: ") + comanda.areaId + QStringLiteral(" - Estado: ") +
                              toName(comanda.status));
        // The comanda goes out before its lines, so a receiver that applies operations in order
        // has the parent when the first line arrives. Three lines make one audit entry and four
        // operations; no lines make one operation.
        recorder.route(capturedOperation(
            OperationType::create, comandaEntity, comandaId,
            pickKeys(comandaToJson(comanda),
                     {"id", "areaId", "preSaleId", "saleId", "workingTurnId", "status", "priority",
                      "turnNumber", "dependsOnProductId", "cancellationReason", "createdAt"})));
        for (const ComandaItem& line : comandas.getComandaItems(recorder.connection(), comandaId))
            recorder.route(capturedOperation(OperationType::create, comandaItemEntity, line.id,
                                             comandaItemToJson(line)));
    };
}

Capture SyncInterceptor::syncComandaItemUpdate(const ComandaLineCapture& line) const {
    return [line](CaptureRecorder& recorder) {
        // Without a line id the comanda and product stand in for it: "c1" and "p9" give "c1:p9".
        // The payload then has no "id" key either, so the receiver has to find the line by those
        // two ids. The separator differs from the underscore used for cart lines.
        const QString id = line.lineId.value_or(line.comandaId + QLatin1Char(':') + line.productId);
        recorder.route(
            capturedOperation(OperationType::update, comandaItemEntity, id, comandaLineData(line)));
    };
}

Capture SyncInterceptor::syncSale(const QString& saleId) const {
    return [saleId](CaptureRecorder& recorder) {
        const SalesDao& sales = recorder.database().salesDao();
        // The sale must already be stored when this runs, because the totals and the lines are
        // taken from the database and not from the caller.
        const Sale sale = requireRow(sales.getSaleById(recorder.connection(), saleId),
                                     QStringLiteral("Venta no encontrada: "), saleId);
        recorder.logAudit(AuditAction::sale, saleId, saleEntity,
                          QStringLiteral("Total: ") + twoDecimalsText(sale.total) +
                              QStringLiteral(" - Método: ") + sale.paymentMethod);
        recorder.route(capturedOperation(OperationType::create, saleEntity, saleId, saleData(sale)));
        // Each line is its own create operation, following the sale it refers to through saleId.
        // The lines get no audit entries; the one for the sale covers them.
        for (const SaleItem& line : sales.getSaleItems(recorder.connection(), saleId))
            recorder.route(capturedOperation(OperationType::create, QStringLiteral("saleItem"), line.id,
                                             saleLineData(line)));
    };
}

Capture SyncInterceptor::syncWorkingTurnSalesUpdate(const QString& turnId) const {
    return [turnId](CaptureRecorder& recorder) {
        const WorkingTurn turn = storedTurn(recorder, turnId);
        // Sends the whole turn row, not just the sales figures, so the latest operation carries
        // the full state of the turn.
        recorder.route(
            capturedOperation(OperationType::update, workingTurnEntity, turnId, workingTurnToJson(turn)));
    };
}

Capture SyncInterceptor::syncWorkingTurnClose(const QString& turnId) const {
    return [turnId](CaptureRecorder& recorder) {
        const WorkingTurn turn = storedTurn(recorder, turnId);
        // A turn without declared cash appears in the audit text as zero. That default is for the
        // text alone; the payload below is built from the stored row.
        recorder.logAudit(AuditAction::closeWorkingTurn, turnId, workingTurnEntity,
                          QStringLiteral("Efectivo declarado: ") +
                              twoDecimalsText(turn.declaredCash.value_or(0.0)));
        // The same operation that syncWorkingTurnSalesUpdate routes; the closing is told apart
        // only by the audit entry and the row's contents.
        recorder.route(
            capturedOperation(OperationType::update, workingTurnEntity, turnId, workingTurnToJson(turn)));
    };
}

} // namespace brixo
