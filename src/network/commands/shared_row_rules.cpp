#include "network/commands/shared_row_rules.h"

#include "data/app_database/app_database.h"
#include "network/commands/operation_data.h"

#include <QLocale>

namespace brixo {

QString defaultScheduleData(FixedExpenseFrequency frequency) {
    switch (frequency) {
    case FixedExpenseFrequency::daily:
        return QStringLiteral(R"({"hours":[8]})");
    case FixedExpenseFrequency::weekly:
        return QStringLiteral(R"({"daysOfWeek":[1]})");
    case FixedExpenseFrequency::monthly:
        return QStringLiteral(R"({"daysOfMonth":[1]})");
    case FixedExpenseFrequency::annual:
        return QStringLiteral(R"({"months":[1],"daysOfMonth":[1]})");
    }
    return {};
}

QString realText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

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
    const PreSaleStatus status = data.enumName<PreSaleStatus>("status").value_or(PreSaleStatus::active);
    PreSalesDao& preSales = database.preSalesDao();
    const std::optional<QString> cartInstanceId = data.optionalText("cartInstanceId");
    if (!preSales.getPreSaleById(connection, id)) {
        preSales.createPreSale(connection, cartInstanceId,
                               {.id = id, .saleId = data.optionalText("saleId"), .status = status});
    } else if (data.has("saleId")) {
        preSales.markAsPaid(connection, id, data.requiredText("saleId"), true);
        if (cartInstanceId)
            database.cartDao().clearCart(connection, *cartInstanceId);
    } else if (status == PreSaleStatus::cancelled) {
        preSales.markAsCancelled(connection, id, true);
    }
}

} // namespace brixo
