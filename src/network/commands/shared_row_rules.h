#pragma once

#include "data/enums/fixed_expense_frequency.h"
#include "data/enums/merma_reason.h"
#include "data/records/comanda_item.h"
#include "data/records/merma.h"
#include "data/records/payment_method.h"
#include "network/commands/operation_data.h"

#include <QString>

namespace brixo {

class AppDatabase;
class Connection;

// Rules that the server's appliers and a client's replica apply alike. Where they read a date differently
// (the server takes any sync date, the replica only ISO-8601 text), the reading is passed in.
using DateReader = std::optional<QDateTime> (OperationData::*)(std::string_view) const;

// A product or an expense category as sent, created now when no date is sent.
template <class Companion>
[[nodiscard]] Companion categoryRow(const QString& id, const OperationData& data, DateReader readDate) {
    Companion row;
    row.id = id;
    row.name = data.requiredText("name");
    row.iconCode = data.strictInteger("iconCode");
    row.colorValue = data.strictInteger("colorValue");
    row.createdAt = (data.*readDate)("createdAt").value_or(QDateTime::currentDateTime());
    return row;
}

// A payment method as sent, with the icon and colour of a method that names none.
[[nodiscard]] PaymentMethodsCompanion paymentMethodRow(const QString& id, const OperationData& data,
                                                       DateReader readDate);

// A comanda item as sent: its id only when it has one, its notes only when sent.
[[nodiscard]] ComandaItemsCompanion comandaItemRow(const OperationData& data);

// A new waste record as sent.
[[nodiscard]] Merma wasteRecordRow(const QString& id, const OperationData& data, const QDateTime& createdAt);

// A real as the sync peers write it: at least one decimal ("-2.0", "-0.75").
[[nodiscard]] QString realText(double value);

// The sent "reason" read leniently (an unknown name is "other"), the fallback when none is sent.
[[nodiscard]] MermaReason mermaReasonOf(const OperationData& data, MermaReason fallback);

// The sent values over the stored ones; the description is the sent one alone, the time the stored one.
[[nodiscard]] Merma mergedWasteRecord(const Merma& stored, const OperationData& data);

// A pre-sale change: a new one is created as sent; a stored one is paid with its sale (its cart emptied)
// or cancelled, whatever it was; other changes of a stored pre-sale are not taken.
void applyPreSaleChange(AppDatabase& database, Connection& connection, const QString& id,
                        const OperationData& data);

} // namespace brixo
