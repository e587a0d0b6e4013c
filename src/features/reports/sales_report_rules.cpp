/*
 * Pure functions that turn sales figures into looks, colours, levels and bar sizes, with no state
 * beyond a constant palette. The method rules look a key up among the given methods and fall back
 * when it is absent. The weekday chart is built in two passes, since a column's height depends on
 * the largest total of the week.
 */
#include "features/reports/sales_report_rules.h"

#include "core/l10n/l10n_format.h"

#include <algorithm>
#include <array>

namespace brixo {
namespace {

const PaymentMethod* findMethod(const QString& key, const std::vector<PaymentMethod>& methods) {
    // The first match wins. The pointer leads into the caller's vector, so it must not outlive it.
    const auto found =
        std::find_if(methods.begin(), methods.end(), [&](const PaymentMethod& m) { return m.id == key; });
    return found == methods.end() ? nullptr : &*found;
}

QColor argb(qint64 value) {
    // Keeps the low 32 bits as alpha, red, green, blue: 0xFF4CAF50 is an opaque green.
    return QColor::fromRgba(QRgb(quint32(value)));
}

} // namespace

MethodLook methodTileLook(const QString& key, const std::vector<PaymentMethod>& methods) {
    if (const PaymentMethod* method = findMethod(key, methods))
        return {method->label, method->iconCode, argb(method->colorValue)};
    return {key, std::nullopt, QColor(0x9E, 0x9E, 0x9E)};
}

quint32 stableTextHash(const QString& text) {
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        // Each unit is mixed in before the multiplication, which wraps at 32 bits: "a" gives
        // 3826002220.
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QColor methodSectionColor(const QString& key, const std::vector<PaymentMethod>& methods) {
    static const std::array<QColor, 6> palette{QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3),
                                               QColor(0x9C, 0x27, 0xB0), QColor(0xFF, 0x98, 0x00),
                                               QColor(0x00, 0x96, 0x88), QColor(0xE9, 0x1E, 0x63)};
    if (const PaymentMethod* method = findMethod(key, methods))
        return argb(method->colorValue);
    // "a" lands on 3826002220 % 6 = 4, teal. Reordering or resizing the palette recolours the
    // unknown keys.
    return palette[stableTextHash(key) % palette.size()];
}

AssignmentLevel assignmentLevel(double ratePct) {
    if (ratePct >= 50)
        return AssignmentLevel::good;
    return ratePct >= 25 ? AssignmentLevel::fair : AssignmentLevel::poor;
}

double weekdayBarHeight(double total, double largestTotal) {
    const double height = largestTotal > 0 ? total / largestTotal * 120.0 : 0.0;
    // With a best day of 100, a total of 25 gives 30 px, while 1 gives 1.2 and is raised to 2.
    return std::clamp(height, 2.0, 120.0);
}

double barFill(double value, double largest) {
    return largest > 0 ? std::clamp(value / largest, 0.0, 1.0) : 0.0;
}

std::array<WeekdayColumn, 7> weekdayColumns(const std::vector<WeekdaySales>& rows, const QString& localeName) {
    std::array<WeekdayColumn, 7> columns;
    double largest = 0;
    for (const WeekdaySales& row : rows) {
        // Any other number would index outside the seven columns.
        if (row.weekday < 1 || row.weekday > 7)
            continue;
        // A repeated weekday overwrites the earlier row instead of adding to it.
        columns[size_t(row.weekday - 1)].total = row.total;
        columns[size_t(row.weekday - 1)].count = row.count;
        largest = std::max(largest, row.total);
    }
    for (int day = 1; day <= 7; ++day) {
        WeekdayColumn& column = columns[size_t(day - 1)];
        column.label = weekdayShortName(localeName, day);
        column.height = weekdayBarHeight(column.total, largest);
        column.weekend = day >= 6;
    }
    return columns;
}

} // namespace brixo
