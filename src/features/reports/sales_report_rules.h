#pragma once

#include "data/daos/sales_records.h"
#include "data/records/payment_method.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace brixo {

// How the sales tab shows a payment-method key of the sales: the method's own label, icon and colour, or,
// for a method deleted since (or methods not loaded), the key itself, the generic payment icon and grey.
struct MethodLook {
    QString label;
    std::optional<qint64> iconCode; // none: the generic payment icon
    QColor color;
};
[[nodiscard]] MethodLook methodTileLook(const QString& key, const std::vector<PaymentMethod>& methods);

// A text hash that is the same on every run and build (FNV-1a over the UTF-16 code units).
[[nodiscard]] quint32 stableTextHash(const QString& text);
// A donut section's colour: the method's, else the fallback palette (green, blue, purple, orange, teal,
// pink) at the key's stable hash mod 6.
[[nodiscard]] QColor methodSectionColor(const QString& key, const std::vector<PaymentMethod>& methods);

// How much of the sales carry a customer: good from 50 %, fair from 25 %, else poor.
enum class AssignmentLevel { good, fair, poor };
[[nodiscard]] AssignmentLevel assignmentLevel(double ratePct);

// A weekday column's height: its share of the best day's total of 120 px, at least 2 px.
[[nodiscard]] double weekdayBarHeight(double total, double largestTotal);
// A bar's fill, 0 to 1, against the largest; empty when the largest is not above 0.
[[nodiscard]] double barFill(double value, double largest);

// One column of the weekday chart; a day without a row has a total and count of 0.
struct WeekdayColumn {
    QString label;
    double total = 0.0;
    qint64 count = 0;
    double height = 2.0;
    bool weekend = false;
};
// Monday to Sunday whatever the rows' order, labelled in the language of localeName.
[[nodiscard]] std::array<WeekdayColumn, 7> weekdayColumns(const std::vector<WeekdaySales>& rows,
                                                          const QString& localeName);

} // namespace brixo
