#pragma once

#include "data/models/schedule_data.h"
#include "data/records/fixed_expense.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace brixo {

// One due occurrence of a fixed expense: its local instant and its calendar key (the date, with the hour
// for daily schedules and the chosen day before month-end clamping for monthly and annual ones), which
// names the one expense it may give.
struct Occurrence {
    QDateTime at;
    QString key;
    friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

// The occurrences after the start point (the last generated date, else the creation) up to now and, with
// an end date, up to the end of its day; ascending, one per calendar key. The schedule's kind decides,
// whatever the stored frequency; an interval of 1 or less uses every period.
[[nodiscard]] std::vector<Occurrence> pendingDates(const FixedExpense& fixedExpense, const QDateTime& now,
                                                   const ScheduleData& schedule);

// The start point's day counts 0; a day before it is never active.
[[nodiscard]] bool isIntervalDayActive(QDate day, QDate start, qint64 interval);
// Weeks count from the start point's week, which is week 0 when it is a midnight or still holds a
// schedule day after the start point; otherwise the week after it is.
[[nodiscard]] bool isIntervalWeekActive(QDate day, const QDateTime& start, const std::vector<int>& daysOfWeek,
                                        qint64 interval);

// The day's hour in local time; an hour the zone skips is the first instant after the gap, a repeated one
// its first time.
[[nodiscard]] QDateTime localHour(QDate day, int hour);

// The id of the expense of an occurrence: a version 5 UUID of the fixed expense and the key, the same on
// every PC and run.
[[nodiscard]] QString occurrenceExpenseId(const QString& fixedExpenseId, const QString& key);

} // namespace brixo
