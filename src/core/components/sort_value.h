#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstddef>
#include <variant>
#include <vector>

namespace brixo {

// A value a table column sorts by and exports. All values of one column are of one kind.
using SortValue = std::variant<double, QString, QDateTime, std::chrono::milliseconds>;

// Natural order: numbers numerically, texts by UTF-16 code unit (capitals before small letters), dates
// and durations chronologically. Values of different kinds order by kind, so a mixed column stays a
// strict weak order.
[[nodiscard]] bool sortValueLess(const SortValue& a, const SortValue& b);

// A sort value as a sort compares it: a date as its instant in milliseconds since the epoch (an invalid
// date before every valid one), in the same place of the variant, so that the order is sortValueLess's.
using SortKey = std::variant<double, QString, qint64, std::chrono::milliseconds>;
[[nodiscard]] SortKey sortKeyOf(SortValue value);
// The positions of the keys in sorted order, by std::sort over the positions with the keys' order.
[[nodiscard]] std::vector<std::size_t> sortOrder(const std::vector<SortKey>& keys, bool ascending);

} // namespace brixo
