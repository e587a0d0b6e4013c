#pragma once

#include "data/enums/fixed_expense_frequency.h"
#include "data/enums/merma_reason.h"
#include "data/records/merma.h"

#include <QString>

namespace brixo {

class AppDatabase;
class Connection;
class OperationData;

// Rules that the server's appliers and a client's replica apply alike.

// The schedule stored for a frequency sent without one.
[[nodiscard]] QString defaultScheduleData(FixedExpenseFrequency frequency);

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
