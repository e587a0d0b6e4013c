/*
 * Converts between date presets, concrete ranges and the texts that describe them. The current
 * moment is passed in instead of read here, so one call sees a single consistent day and time
 * zone. Resolving a range back to a preset rebuilds each preset's range and compares calendar
 * dates, and the detail text relies on that to tell a real custom range from one that matches a
 * preset.
 */
#include "core/components/date_presets.h"

#include "core/l10n/app_localizations.h"

#include <QStringList>
#include <QTimeZone>

namespace brixo {
namespace {

QString dayText(const QDateTime& moment) {
    return moment.date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

DateRange presetRange(DatePreset preset, const QDateTime& now) {
    const QDate today = now.date();
    switch (preset) {
    case DatePreset::today:
        return {today.startOfDay(now.timeZone()), now};
    case DatePreset::thisWeek:
        // Qt numbers weekdays from Monday as 1, so a Wednesday (3) goes back 2 days to Monday and
        // a Sunday (7) goes back 6.
        return {today.addDays(1 - today.dayOfWeek()).startOfDay(now.timeZone()), now};
    case DatePreset::thisMonth:
        return {QDate(today.year(), today.month(), 1).startOfDay(now.timeZone()), now};
    case DatePreset::all:
    case DatePreset::custom:
        break;
    }
    return {};
}

// Compares calendar dates only, each in its own time zone. Two missing moments count as equal, one
// missing does not.
bool sameDate(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (!a || !b)
        return !a && !b;
    return a->date() == b->date();
}

DatePreset resolvePreset(const DateRange& range, const QDateTime& now) {
    if (!range.start)
        return DatePreset::all;
    // The order decides ties: on a Monday today and this week start on the same date, and today
    // wins. The range must also end on the current date, otherwise it is custom.
    for (const auto preset : {DatePreset::today, DatePreset::thisWeek, DatePreset::thisMonth})
        if (sameDate(presetRange(preset, now).start, range.start) && sameDate(range.end, now))
            return preset;
    return DatePreset::custom;
}

QDateTime inclusiveEnd(const QDateTime& end) {
    return QDateTime(end.date(), QTime(23, 59, 59, 999), end.timeZone());
}

QString presetLabel(DatePreset preset, const AppLocalizations& texts) {
    switch (preset) {
    case DatePreset::all:
        return texts.sTodasLasFechas();
    case DatePreset::today:
        return texts.commonToday();
    case DatePreset::thisWeek:
        return texts.commonThisWeek();
    case DatePreset::thisMonth:
        return texts.commonThisMonth();
    case DatePreset::custom:
        break;
    }
    return texts.sRango();
}

QString presetDetail(DatePreset preset, const DateRange& range, const QDateTime& now,
                     const AppLocalizations& texts) {
    switch (preset) {
    case DatePreset::all:
        return {};
    case DatePreset::custom:
        // The custom entry shows its dates only while the range is truly custom; if it matches
        // another preset, the prompt to choose a range appears.
        return resolvePreset(range, now) == DatePreset::custom && range.start ? dateChipLabel(range, texts)
                                                                              : texts.sSeleccionaUnRango();
    default:
        break;
    }
    // Only the three presets with a start get here, so the dereference holds.
    const auto start = *presetRange(preset, now).start;
    // On a Monday or the first of a month the period is one day long, so a single date is enough.
    return start.date() == now.date() ? dayText(start)
                                      : dayText(start) + QStringLiteral(" - ") + dayText(now);
}

QString dateChipLabel(const DateRange& range, const AppLocalizations& texts) {
    if (!range.start)
        return texts.sTodasLasFechas();
    return dayText(*range.start) + QStringLiteral(" - ") +
           (range.end ? dayText(*range.end) : QStringLiteral("..."));
}

// Unlike the chip label, this keeps a range that has only an end, and a missing end reads as
// today.
std::optional<QString> formatDateRange(const AppLocalizations& texts, const std::optional<QDateTime>& start,
                                       const std::optional<QDateTime>& end) {
    if (!start && !end)
        return std::nullopt;
    return (start ? dayText(*start) : texts.rangeStart()) + QStringLiteral(" - ") +
           (end ? dayText(*end) : texts.commonToday());
}

QString buildFilterDescription(const AppLocalizations& texts, const QList<FilterEntry>& entries) {
    QStringList parts;
    for (const auto& entry : entries)
        if (entry.value && !entry.value->isEmpty())
            parts.append(entry.label + QStringLiteral(": ") + *entry.value);
    return parts.isEmpty() ? texts.noFiltersApplied() : parts.join(QStringLiteral(" | "));
}

} // namespace brixo
