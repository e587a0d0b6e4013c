/*
 * Works out which occurrences of a schedule are due by walking its calendar periods from the start
 * point's day, month or year to now and filtering the instants found. Each candidate carries a key
 * built from calendar values rather than from the instant, and occurrenceExpenseId turns that key
 * into a repeatable id. Intervals are counted from the start point, which moves forward with the
 * last generated date. The result is sorted and freed of repeated keys before it is returned.
 */
#include "core/services/fixed_expense_schedule.h"

#include "core/components/date_presets.h"

#include <QSet>
#include <QUuid>
#include <algorithm>
#include <optional>

namespace brixo {
namespace {

// Occurrence ids live in their own namespace, so they never meet another kind of name-based id.
const QUuid occurrenceNamespace(QStringLiteral("{6b1f3c52-8e0d-4a57-9c1e-2f4d7a90b3e8}"));

QString dayKey(QDate day) {
    return day.toString(Qt::ISODate);
}

// Keeps the chosen value beside the date: days 30 and 31 both fall on 2024-02-29 but give
// "2024-02-29@30" and "2024-02-29@31", hence two expenses.
QString chosenDayKey(QDate day, int chosen) {
    return dayKey(day) + u'@' + QString::number(chosen);
}

// Qt numbers Monday 1 to Sunday 7, so a Wednesday (3) goes back two days.
QDate mondayOf(QDate day) {
    return day.addDays(1 - day.dayOfWeek());
}

// Compared with the day's first instant rather than 00:00, since a zone may skip midnight when its
// clocks change.
bool isMidnight(const QDateTime& instant) {
    return instant == instant.date().startOfDay();
}

// Day 31 gives 28 in February 2023 and 30 in April.
int clampedDay(int year, int month, int day) {
    return std::min(day, QDate(year, month, 1).daysInMonth());
}

} // namespace

bool isIntervalDayActive(QDate day, QDate start, qint64 interval) {
    if (interval <= 1)
        return true;
    // With interval 3 and a start on 10 March, the 10th, 13th and 16th are active.
    const qint64 days = start.daysTo(day);
    return days >= 0 && days % interval == 0;
}

bool isIntervalWeekActive(QDate day, const QDateTime& start, const std::vector<int>& daysOfWeek,
                          qint64 interval) {
    if (interval <= 1)
        return true;
    // Both dates go back to their Mondays first, so the difference is a whole number of weeks.
    const qint64 weeks = mondayOf(start.date()).daysTo(mondayOf(day)) / 7;
    qint64 index = weeks;
    // Weekly occurrences fall at the start of a day, so a midnight start is normally the last one
    // generated and its week counts as 0. Otherwise, from Wednesday 2024-03-06 10:00 with interval
    // 2, Fridays give 8 and 22 March; Mondays have none left that week, so counting begins a week
    // later and gives 11 and 25 March.
    if (!isMidnight(start)) {
        const int startWeekday = start.date().dayOfWeek();
        const bool dayLeftInStartWeek = std::any_of(daysOfWeek.begin(), daysOfWeek.end(),
                                                    [&](int weekday) { return weekday > startWeekday; });
        if (!dayLeftInStartWeek)
            index = weeks - 1;
    }
    return index >= 0 && index % interval == 0;
}

QDateTime localHour(QDate day, int hour) {
    const QTime wanted(hour, 0);
    const QDateTime direct(day, wanted);
    // Date and time are compared as well as validity, because a skipped hour may come back as a
    // valid but shifted time.
    if (direct.isValid() && direct.date() == day && direct.time() == wanted)
        return direct;
    // Inside a gap: the first second whose local time has reached the hour.
    qint64 low = day.startOfDay().toSecsSinceEpoch();
    // One second past the day, so the search ends at the next day's start if the hour is never
    // reached. With clocks going from 02:00 to 03:00, hour 2 gives 03:00.
    qint64 high = day.endOfDay().toSecsSinceEpoch() + 1;
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        const QDateTime probe = QDateTime::fromSecsSinceEpoch(middle);
        if (probe.date() > day || probe.time() >= wanted)
            high = middle;
        else
            low = middle + 1;
    }
    return QDateTime::fromSecsSinceEpoch(low);
}

// The namespace, the separator and the form of the key all enter the id. Changing one of them
// would stop new ids from matching expenses already written.
QString occurrenceExpenseId(const QString& fixedExpenseId, const QString& key) {
    return QUuid::createUuidV5(occurrenceNamespace, fixedExpenseId + u'/' + key).toString(QUuid::WithoutBraces);
}

std::vector<Occurrence> pendingDates(const FixedExpense& fixedExpense, const QDateTime& now,
                                     const ScheduleData& schedule) {
    const QDateTime start = fixedExpense.lastGeneratedDate.value_or(fixedExpense.createdAt);
    const std::optional<QDateTime> end =
        fixedExpense.endDate ? std::optional(inclusiveEnd(*fixedExpense.endDate)) : std::nullopt;
    const qint64 interval = fixedExpense.frequencyInterval;
    std::vector<Occurrence> found;
    auto consider = [&](const QDateTime& at, QString key) {
        // The start is exclusive, so the last generated occurrence is not found again; now and the
        // end are inclusive.
        if (at > start && at <= now && (!end || at <= *end))
            found.push_back(Occurrence{at, std::move(key)});
    };
    const QDate first = start.date();
    const QDate last = now.date();
    std::visit(
        [&](const auto& kind) {
            using T = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<T, DailySchedule>) {
                // Begins on the start's own day because later hours may still be due: after 08:00
                // with hours 8 and 20, only 20 is left that day.
                for (QDate day = first; day <= last; day = day.addDays(1)) {
                    if (!isIntervalDayActive(day, first, interval))
                        continue;
                    // The key holds the listed hour, not the resulting one, so two hours moved to
                    // the same instant by a clock change stay two occurrences.
                    for (const int hour : kind.hours)
                        consider(localHour(day, hour), chosenDayKey(day, hour));
                }
            } else if constexpr (std::is_same_v<T, WeeklySchedule>) {
                for (QDate day = first; day <= last; day = day.addDays(1)) {
                    const bool listed = std::find(kind.daysOfWeek.begin(), kind.daysOfWeek.end(),
                                                  day.dayOfWeek()) != kind.daysOfWeek.end();
                    if (listed && isIntervalWeekActive(day, start, kind.daysOfWeek, interval))
                        consider(day.startOfDay(), dayKey(day));
                }
            } else if constexpr (std::is_same_v<T, MonthlySchedule>) {
                // From November 2023 to February 2024 this is 12 + 2 - 11 = 3, so indexes 0 to 3
                // cover four months; interval 2 keeps November and January.
                const int months = (last.year() - first.year()) * 12 + last.month() - first.month();
                for (int index = 0; index <= months; ++index) {
                    if (interval > 1 && index % interval != 0)
                        continue;
                    const QDate month = QDate(first.year(), first.month(), 1).addMonths(index);
                    for (const int chosen : kind.daysOfMonth) {
                        // Clamping moves a missing day to the month's end instead of dropping the
                        // occurrence.
                        const QDate day(month.year(), month.month(), clampedDay(month.year(), month.month(), chosen));
                        consider(day.startOfDay(), chosenDayKey(day, chosen));
                    }
                }
            } else {
                // Counts calendar years from the start's year: from 2023 with interval 2, 2023 and
                // 2025. A chosen 29 February falls on the 28th in other than leap years.
                for (int year = first.year(); year <= last.year(); ++year) {
                    if (interval > 1 && (year - first.year()) % interval != 0)
                        continue;
                    for (const int month : kind.months)
                        for (const int chosen : kind.daysOfMonth) {
                            const QDate day(year, month, clampedDay(year, month, chosen));
                            consider(day.startOfDay(), chosenDayKey(day, chosen));
                        }
                }
            }
        },
        schedule.kind());
    // The schedule's values may be listed in any order, while the generator takes the last entry
    // as the newest date. Equal instants keep their listed order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.at < b.at; });
    // A value listed twice names the same occurrence.
    std::vector<Occurrence> unique;
    QSet<QString> keys;
    for (Occurrence& occurrence : found) {
        if (keys.contains(occurrence.key))
            continue;
        keys.insert(occurrence.key);
        unique.push_back(std::move(occurrence));
    }
    return unique;
}

} // namespace brixo
