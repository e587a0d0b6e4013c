#pragma once

#include "data/enums/comanda_status.h"
#include "data/enums/unit_type.h"
#include "features/demo_data/demo_random.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The small rules of the trading history, each drawing from the run's generator in a fixed order.

inline constexpr qint64 minuteSeconds = 60;

// The local clock time on the day plus elapsed minutes: a day that changes summer time keeps both.
[[nodiscard]] QDateTime clockTime(QDate day, int hour, int minute, qint64 addedMinutes = 0);
// Two decimals, as the history's texts show money.
[[nodiscard]] QString money(double amount);

// One fraction times the total weight, then the first element at which the running remainder reaches zero;
// the last when rounding leaves some over.
template <class T, class Weight>
[[nodiscard]] const T& weightedPick(DemoDraws& random, const std::vector<T>& items, Weight weightOf) {
    double total = 0.0;
    for (const T& item : items)
        total += weightOf(item);
    double remainder = random.fraction() * total;
    for (const T& item : items) {
        remainder -= weightOf(item);
        if (remainder <= 0.0)
            return item;
    }
    return items.back();
}

// The day's number of sales, growing over the span (progress from 0 to below 1).
[[nodiscard]] int salesForDay(DemoDraws& random, QDate day, double progress);
// A time in one of the day's sale windows, kept ten minutes inside the opening and the end.
[[nodiscard]] QDateTime sampleSaleTime(DemoDraws& random, const QDateTime& opening, const QDateTime& end);
// What the drawer differs from the count at the close: mostly within 1.50, now and then short or over.
[[nodiscard]] double cashJitter(DemoDraws& random);
// The closing note of a turn: only a shortage beyond 8.00 is noted.
[[nodiscard]] std::optional<QString> closingNote(double difference);
[[nodiscard]] ComandaStatus comandaStatus(DemoDraws& random, bool isToday, const QDateTime& saleTime,
                                          const QDateTime& now);
// The notes a customer may hand over for the amount, ascending: whole units and multiples of 5 to 100
// strictly above it.
[[nodiscard]] std::vector<double> tenderCandidates(double due);
[[nodiscard]] double tenderAmount(DemoDraws& random, double due);
[[nodiscard]] QString cardEvidence(DemoDraws& random);
[[nodiscard]] QString transferEvidence(DemoDraws& random);
[[nodiscard]] double restockQuantity(DemoDraws& random, UnitType unit);
[[nodiscard]] double mermaQuantity(DemoDraws& random, UnitType unit);
// The phrase of the supplier, its initials and "-" + month and day; another key its date digits alone.
[[nodiscard]] QString purchaseNote(const QString& supplierKey, QDate day);

} // namespace brixo
