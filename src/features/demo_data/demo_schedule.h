#pragma once

#include "data/enums/fixed_expense_frequency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The whole numbers of the first `"key": [...]` list of a schedule text, in order; pieces that are not
// whole numbers are left out, and no such list gives none.
[[nodiscard]] std::vector<int> jsonList(const QString& scheduleText, const QString& key);

// The local midnight of the last date from the start's date up to today that lies after the start, matches
// the schedule and falls on the interval; none when no date does.
[[nodiscard]] std::optional<QDateTime> lastScheduledDate(const QString& scheduleText,
                                                         FixedExpenseFrequency frequency, qint64 interval,
                                                         const QDateTime& start, const QDateTime& now);

// Whether the date is a whole number of intervals (years, months, weeks from Monday to Monday, or days)
// from the start's date; an interval of 1 or less always is.
[[nodiscard]] bool intervalMatches(QDate date, FixedExpenseFrequency frequency, qint64 interval,
                                   const QDateTime& start);

} // namespace brixo
