#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class AppLocalizations;

enum class DatePreset { all, today, thisWeek, thisMonth, custom };

// A report's date filter; no start means all dates.
struct DateRange {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};

// The range of a preset at the moment now. Starts are a date's start of day in now's time zone, so they
// hold across a change of daylight-saving time and where a zone skips midnight; the end is now itself.
[[nodiscard]] DateRange presetRange(DatePreset preset, const QDateTime& now);

// Which preset a range shows as at the moment now.
[[nodiscard]] DatePreset resolvePreset(const DateRange& range, const QDateTime& now);

[[nodiscard]] bool sameDate(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);

// The last millisecond of the end's day, in the end's time zone: what a filter compares with so that a
// picked range includes its whole last day.
[[nodiscard]] QDateTime inclusiveEnd(const QDateTime& end);

[[nodiscard]] QString presetLabel(DatePreset preset, const AppLocalizations& texts);

// The detail a preset shows after its label in the compact drop-down (empty when it has none).
[[nodiscard]] QString presetDetail(DatePreset preset, const DateRange& range, const QDateTime& now,
                                   const AppLocalizations& texts);

// The date chip's label: the range as dd/MM/yyyy - dd/MM/yyyy ("..." for an open end), or "All dates".
[[nodiscard]] QString dateChipLabel(const DateRange& range, const AppLocalizations& texts);

// dd/MM/yyyy - dd/MM/yyyy, with "Start" and "Today" for missing ends; nothing when both are missing.
[[nodiscard]] std::optional<QString> formatDateRange(const AppLocalizations& texts,
                                                     const std::optional<QDateTime>& start,
                                                     const std::optional<QDateTime>& end);

struct FilterEntry {
    QString label;
    std::optional<QString> value;
};

// An entry's value for an id looked up in a list that may not have loaded: none without an id; "#" + id
// while the list is none (loading or failed); once loaded, text(row) of the row with that id, or none.
template <class Row, class Text>
[[nodiscard]] std::optional<QString> lookedUp(const std::optional<QString>& id,
                                              const std::optional<std::vector<Row>>& rows, Text text) {
    if (!id)
        return std::nullopt;
    if (!rows)
        return QStringLiteral("#") + *id;
    for (const Row& row : *rows)
        if (row.id == *id)
            return text(row);
    return std::nullopt;
}

// "label: value" of each entry with a value, joined by " | ", or "No filters applied".
[[nodiscard]] QString buildFilterDescription(const AppLocalizations& texts,
                                             const QList<FilterEntry>& entries);

} // namespace brixo
