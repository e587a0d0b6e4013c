/*
 * Builds the closures that record stock movements, purchases and setting changes. Stock travels as
 * signed changes, which a purchase sends for its lines next to the purchase, line and item rows.
 * Purchase closures read the stored purchase when they run, log it, route its header and then hand
 * the lines to a shared helper. Bare stock changes are routed without an audit entry, and a
 * setting is logged in shortened form but routed in full.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/app_database/app_database.h"
#include "data/daos/stock_items_by_id.h"
#include "network/commands/entity_json.h"
#include "network/interceptor/capture_texts.h"
#include "network/interceptor/sync_interceptor.h"

#include <QHash>

namespace brixo {

namespace {

constexpr qsizetype auditedSettingLength = 200;

const QString purchaseEntity = QStringLiteral("purchase");
const QString purchaseItemEntity = QStringLiteral("purchaseItem");

// The item figure counts lines, not units: one line with quantity 12 reads "Items: 1".
QString purchaseDetails(const Purchase& purchase, std::size_t lineCount) {
    return QStringLiteral("Total: ") + twoDecimalsText(purchase.total) + QStringLiteral(" - Items: ") +
           QString::number(lineCount);
}

// The items the lines name as the write left them, read at once, pictures left out (the rows go without
// them).
struct LineItems {
    QHash<QString, Ingredient> ingredients;
    QHash<QString, Product> products;
};

// Collects the ids first so that each kind of item takes one read, however many lines there are.
// An item named on several lines ends up as one entry in the hash.
LineItems readLineItems(CaptureRecorder& recorder, const std::vector<PurchaseItem>& lines) {
    QStringList ingredientIds;
    QStringList productIds;
    for (const PurchaseItem& line : lines) {
        // A line that has both ids counts as an ingredient. routeLineStock tests in the same
        // order, and the two must stay in step or its lookup would miss the row.
        if (line.ingredientId)
            ingredientIds.append(*line.ingredientId);
        else if (line.productId)
            productIds.append(*line.productId);
    }
    LineItems items;
    if (!ingredientIds.isEmpty())
        for (Ingredient& row : ingredientsByIds(recorder.connection(), ingredientIds))
            items.ingredients.insert(row.id, std::move(row));
    if (!productIds.isEmpty())
        for (Product& row : productsByIds(recorder.connection(), productIds))
            items.products.insert(row.id, std::move(row));
    return items;
}

// The stock a purchase line added, as the purchase applied it (an ingredient by the real quantity, a
// product by the whole number the DAO rounded to), then the item's whole row without images, so that
// replicas also take the line's buying price. A line naming neither item moved no stock.
void routeLineStock(CaptureRecorder& recorder, const PurchaseItem& line, const LineItems& items) {
    if (line.ingredientId) {
        const QString& id = *line.ingredientId;
        recorder.route(stockDeltaOperation(StockEntityType::ingredient, id, line.quantity));
        // An item that was not found is skipped quietly: its stock change has been routed, but no
        // row follows.
        if (const auto row = items.ingredients.constFind(id); row != items.ingredients.cend())
            recorder.route(capturedOperation(OperationType::update, QStringLiteral("ingredient"), id,
                                             ingredientToJson(*row, false)));
    } else if (line.productId) {
        const QString& id = *line.productId;
        recorder.route(
            stockDeltaOperation(StockEntityType::product, id, double(productStockDelta(line.quantity))));
        if (const auto row = items.products.constFind(id); row != items.products.cend())
            recorder.route(capturedOperation(OperationType::update, QStringLiteral("product"), id,
                                             productToJson(*row, false)));
    }
}

void routeNewLines(CaptureRecorder& recorder, const std::vector<PurchaseItem>& lines) {
    const LineItems items = readLineItems(recorder, lines);
    // Lines are not merged by item. Two lines of 2 and 3 for one product send changes of 2 and 3,
    // each followed by the same final row.
    for (const PurchaseItem& line : lines) {
        recorder.route(
            capturedOperation(OperationType::create, purchaseItemEntity, line.id, purchaseItemToJson(line)));
        routeLineStock(recorder, line, items);
    }
}

PurchaseWithItems storedPurchase(CaptureRecorder& recorder, const QString& purchaseId) {
    std::optional<PurchaseWithItems> stored =
        recorder.database().purchasesDao().getPurchaseWithItems(recorder.connection(), purchaseId);
    if (!stored)
        throw PlainError(QStringLiteral("Compra no encontrada: ") + purchaseId);
    // Dereferencing the optional gives no implicit move, so the explicit one saves copying the
    // lines.
    return std::move(*stored);
}

} // namespace

Capture SyncInterceptor::syncProductStockDelta(const QString& productId, qint64 delta) const {
    return [productId, delta](CaptureRecorder& recorder) {
        // The operation takes a double for both kinds of item, so the whole number is converted;
        // values up to 2^53 stay exact.
        recorder.route(stockDeltaOperation(StockEntityType::product, productId, double(delta)));
    };
}

Capture SyncInterceptor::syncIngredientStockDelta(const QString& ingredientId, double delta) const {
    return [ingredientId, delta](CaptureRecorder& recorder) {
        recorder.route(stockDeltaOperation(StockEntityType::ingredient, ingredientId, delta));
    };
}

Capture SyncInterceptor::syncPurchase(const QString& purchaseId) const {
    return [purchaseId](CaptureRecorder& recorder) {
        const PurchaseWithItems stored = storedPurchase(recorder, purchaseId);
        recorder.logAudit(AuditAction::purchase, purchaseId, purchaseEntity,
                          purchaseDetails(stored.purchase, stored.items.size()));
        recorder.route(capturedOperation(OperationType::create, purchaseEntity, purchaseId,
                                         purchaseToJson(stored.purchase)));
        // Follows the header, so the purchase precedes its lines. With one ingredient line and one
        // product line, both items found, the closure routes seven operations: the purchase, then
        // line, stock change and item row twice.
        routeNewLines(recorder, stored.items);
    };
}

// A replica takes each previous line's stock back when it applies the line's delete, so no negative
// deltas are sent for them.
Capture SyncInterceptor::syncPurchaseUpdate(const QString& purchaseId,
                                            const std::vector<PurchaseItem>& previousLines) const {
    // The previous lines are copied in because the stored purchase, read at run time, supplies the
    // lines that count as new.
    return [purchaseId, previousLines](CaptureRecorder& recorder) {
        const PurchaseWithItems stored = storedPurchase(recorder, purchaseId);
        recorder.logAudit(AuditAction::update, purchaseId, purchaseEntity,
                          purchaseDetails(stored.purchase, stored.items.size()));
        recorder.route(capturedOperation(OperationType::update, purchaseEntity, purchaseId,
                                         purchaseToJson(stored.purchase)));
        // These deletes go out before the new lines. If a line of 5 becomes 8, the replica takes
        // back 5 and then adds 8, a net change of 3.
        for (const PurchaseItem& line : previousLines)
            recorder.route(capturedOperation(OperationType::delete_, purchaseItemEntity, line.id));
        routeNewLines(recorder, stored.items);
    };
}

Capture SyncInterceptor::syncAppSetting(const QString& key, const QString& value) const {
    // Redacted here, on the caller's thread: the no-logo text is in the current language.
    return [key, value, details = redactSettingValue(key, value)](CaptureRecorder& recorder) {
        const QString entity = QStringLiteral("appSetting");
        // Only the audit entry gets the shortened text; the payload below carries the full value,
        // with the key doubling as the entity id.
        recorder.logAudit(AuditAction::settingsChange, key, entity, details);
        Json data = Json::object();
        data["key"] = toJsonValue(key);
        data["value"] = toJsonValue(value);
        recorder.route(capturedOperation(OperationType::update, entity, key, std::move(data)));
    };
}

QString SyncInterceptor::redactSettingValue(const QString& key, const QString& value) {
    // The logo's value is not put in the audit text at any length, so this test has to come before
    // the length check.
    if (key == QLatin1String("businessLogo"))
        return value.isEmpty() ? currentL10n().sSinLogo() : QStringLiteral("Logo actualizado");
    // A value of exactly 200 UTF-16 units is still kept whole.
    if (value.size() <= auditedSettingLength)
        return value;
    // The number is the full length, not the part cut off: 250 characters give the first 200
    // followed by "... (250 chars)".
    return value.left(auditedSettingLength) + QStringLiteral("... (") + QString::number(value.size()) +
           QStringLiteral(" chars)");
}

} // namespace brixo
