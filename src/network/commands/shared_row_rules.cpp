/*
 * Turns the loosely filled data of an operation into rows for payment methods, comanda items and
 * waste records, and applies pre-sale changes to the database. The row builders only read: they
 * fill gaps with defaults or, for a stored waste record, mostly with its stored values, and leave
 * the writing to the caller. applyPreSaleChange looks the pre-sale up first and then creates it,
 * marks it as paid or cancels it.
 */
#include "network/commands/shared_row_rules.h"

#include "data/app_database/app_database.h"
#include "network/commands/operation_data.h"

#include <QLocale>

namespace brixo {

namespace {

constexpr qint64 defaultPaymentIconCode = 0xE5C9;
constexpr qint64 defaultPaymentColorValue = 0xFF9E9E9E;

} // namespace

PaymentMethodsCompanion paymentMethodRow(const QString& id, const OperationData& data, DateReader readDate) {
    PaymentMethodsCompanion row;
    row.id = id;
    row.label = data.optionalText("label").value_or(QString());
    row.iconCode = data.strictInteger("iconCode").value_or(defaultPaymentIconCode);
    row.colorValue = data.strictInteger("colorValue").value_or(defaultPaymentColorValue);
    row.requiresEvidence = data.boolean("requiresEvidence", false);
    row.isBuiltIn = data.boolean("isBuiltIn", false);
    row.active = data.boolean("active", true);
    row.sortOrder = data.strictInteger("sortOrder").value_or(0);
    // When the reader gives no date, the creation time becomes now, while updatedAt stays empty.
    row.createdAt = (data.*readDate)("createdAt").value_or(QDateTime::currentDateTime());
    row.updatedAt = (data.*readDate)("updatedAt");
    return row;
}

ComandaItemsCompanion comandaItemRow(const OperationData& data) {
    ComandaItemsCompanion row;
    if (const std::optional<QString> id = data.optionalText("id"))
        row.id = *id;
    row.comandaId = data.requiredText("comandaId");
    row.productId = data.requiredText("productId");
    row.quantity = data.integer("quantity", 1);
    // The key's presence decides, not its value: an empty value that was sent is still assigned,
    // while a missing key leaves the field unset.
    if (data.containsKey("notes"))
        row.notes = data.optionalText("notes");
    return row;
}

// The creation time is passed in, so the caller chooses what stands in for one that was not sent.
Merma wasteRecordRow(const QString& id, const OperationData& data, const QDateTime& createdAt) {
    return {.id = id,
            .entityType = data.enumName<StockEntityType>("entityType").value_or(StockEntityType::product),
            .entityId = data.requiredText("entityId"),
            .reason = mermaReasonOf(data, MermaReason::other),
            .quantity = data.real("quantity", 0.0),
            .description = data.optionalText("description"),
            .userId = data.requiredText("userId"),
            .workingTurnId = data.optionalText("workingTurnId"),
            .createdAt = createdAt};
}

QString realText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The shortest form drops a zero fraction, so -2.0 arrives as "-2" and leaves as "-2.0", while
    // "-0.75" stays as it is. A text with an exponent is left alone, because ".0" after the
    // exponent would not be a number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// A new record passes MermaReason::other as the fallback, an update the stored reason.
MermaReason mermaReasonOf(const OperationData& data, MermaReason fallback) {
    const std::optional<QString> name = data.optionalText("reason");
    return name ? mermaReasonFromDbValue(*name) : fallback;
}

Merma mergedWasteRecord(const Merma& stored, const OperationData& data) {
    return {.id = stored.id,
            .entityType = data.enumName<StockEntityType>("entityType").value_or(stored.entityType),
            .entityId = data.optionalText("entityId").value_or(stored.entityId),
            .reason = mermaReasonOf(data, stored.reason),
            .quantity = data.real("quantity", stored.quantity),
            .description = data.optionalText("description"),
            .userId = data.optionalText("userId").value_or(stored.userId),
            .workingTurnId =
                data.has("workingTurnId") ? data.optionalText("workingTurnId") : stored.workingTurnId,
            .createdAt = stored.createdAt};
}

void applyPreSaleChange(AppDatabase& database, Connection& connection, const QString& id,
                        const OperationData& data) {
    // A missing status counts as active, so a stored pre-sale sent with neither a sale nor a
    // status stays unchanged.
    const PreSaleStatus status = data.enumName<PreSaleStatus>("status").value_or(PreSaleStatus::active);
    PreSalesDao& preSales = database.preSalesDao();
    const std::optional<QString> cartInstanceId = data.optionalText("cartInstanceId");
    if (!preSales.getPreSaleById(connection, id)) {
        preSales.createPreSale(connection, cartInstanceId,
                               {.id = id, .saleId = data.optionalText("saleId"), .status = status});
    } else if (data.has("saleId")) {
        // The sale is tested before the status: a change of a stored pre-sale that carries both a
        // sale and "cancelled" is marked as paid.
        preSales.markAsPaid(connection, id, data.requiredText("saleId"), true);
        if (cartInstanceId)
            database.cartDao().clearCart(connection, *cartInstanceId);
    } else if (status == PreSaleStatus::cancelled) {
        preSales.markAsCancelled(connection, id, true);
    }
}

} // namespace brixo
