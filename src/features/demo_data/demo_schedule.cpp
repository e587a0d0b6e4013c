/*
 * Works out when a recurring expense last fell due, from a schedule text and a repeat interval.
 * lastScheduledDate reads the lists with jsonList, then walks the days from the start to today and
 * keeps the latest one that passes both the schedule test and intervalMatches. Nothing is stored
 * between calls.
 */
#include "features/demo_data/demo_schedule.h"

#include <QRegularExpression>
#include <algorithm>

namespace brixo {

namespace {

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Weekdays run from 1 for Monday to 7 for Sunday, as Qt counts them. An empty list matches no
// date, and day 31 skips shorter months.
bool scheduleMatches(QDate date, FixedExpenseFrequency frequency, const std::vector<int>& daysOfWeek,
                     const std::vector<int>& daysOfMonth, const std::vector<int>& months) {
    switch (frequency) {
    case FixedExpenseFrequency::daily:
        return true;
    case FixedExpenseFrequency::weekly:
        return contains(daysOfWeek, date.dayOfWeek());
    case FixedExpenseFrequency::monthly:
        return contains(daysOfMonth, date.day());
    case FixedExpenseFrequency::annual:
        return contains(daysOfMonth, date.day()) && contains(months, date.month());
    }
    return false;
}

bool isMultiple(qint64 difference, qint64 interval) {
    return difference % interval == 0;
}

} // namespace

std::vector<int> jsonList(const QString& scheduleText, const QString& key) {
    // The key is escaped so it is matched literally, and the capture ends at the first closing
    // bracket.
    const QRegularExpression pattern(QLatin1Char('"') + QRegularExpression::escape(key) +
                                     QStringLiteral(R"("\s*:\s*\[([^\]]*)\])"));
    const QRegularExpressionMatch match = pattern.match(scheduleText);
    std::vector<int> values;
    if (!match.hasMatch())
        return values;
    for (const QString& piece : match.captured(1).split(u',')) {
        bool isNumber = false;
        const int value = piece.trimmed().toInt(&isNumber);
        if (isNumber)
            values.push_back(value);
    }
    return values;
}

std::optional<QDateTime> lastScheduledDate(const QString& scheduleText, FixedExpenseFrequency frequency,
                                           qint64 interval, const QDateTime& start, const QDateTime& now) {
    const std::vector<int> daysOfWeek = jsonList(scheduleText, QStringLiteral("daysOfWeek"));
    const std::vector<int> daysOfMonth = jsonList(scheduleText, QStringLiteral("daysOfMonth"));
    const std::vector<int> months = jsonList(scheduleText, QStringLiteral("months"));
    std::optional<QDateTime> last;
    // Dates ascend, so the last match to overwrite the result is the latest.
    for (QDate date = start.date(); date <= now.date(); date = date.addDays(1)) {
        const QDateTime midnight = date.startOfDay();
        if (midnight > start && scheduleMatches(date, frequency, daysOfWeek, daysOfMonth, months) &&
            intervalMatches(date, frequency, interval, start))
            last = midnight;
    }
    return last;
}

bool intervalMatches(QDate date, FixedExpenseFrequency frequency, qint64 interval, const QDateTime& start) {
    // Also keeps a zero interval from reaching the modulo.
    if (interval <= 1)
        return true;
    const QDate first = start.date();
    switch (frequency) {
    case FixedExpenseFrequency::annual:
        return isMultiple(date.year() - first.year(), interval);
    case FixedExpenseFrequency::monthly:
        // November to the next February is 12 + 2 - 11 = 3 months: an interval of 3 matches, 2
        // does not.
        return isMultiple((date.year() - first.year()) * 12 + date.month() - first.month(), interval);
    case FixedExpenseFrequency::weekly: {
        // Counting from Mondays makes a Friday start and the following Monday one week apart,
        // though only three days lie between.
        const QDate monday = date.addDays(1 - date.dayOfWeek());
        const QDate firstMonday = first.addDays(1 - first.dayOfWeek());
        return isMultiple(firstMonday.daysTo(monday) / 7, interval);
    }
    case FixedExpenseFrequency::daily:
        return isMultiple(first.daysTo(date), interval);
    }
    return false;
}

} // namespace brixo
