/*
 * Edits a schedule kept as JSON text: each function parses the text it is given, and the toggles
 * return a new text instead of changing anything in place. Text that cannot be read counts as
 * nothing chosen, so a toggle can always start from it.
 */
#include "features/fixed_expenses/schedule_selector.h"

#include "core/l10n/app_localizations.h"

#include <algorithm>

namespace brixo::schedule_selector {
namespace {

std::optional<ScheduleData> read(const QString& text) {
    try {
        return ScheduleData::fromJson(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Toggling 3 in {1, 3, 5} gives {1, 5}, and toggling 2 gives {1, 2, 3, 5}. Sorting keeps the
// stored order independent of the order of clicks.
std::vector<int> withToggled(std::vector<int> list, int value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end())
        list.push_back(value);
    else
        list.erase(found);
    std::sort(list.begin(), list.end());
    return list;
}

QString capitalized(QString name) {
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

} // namespace

std::vector<int> selection(const QString& text) {
    const std::optional<ScheduleData> schedule = read(text);
    return schedule ? schedule->firstList() : std::vector<int>{};
}

std::vector<int> annualDays(const QString& text) {
    const std::optional<ScheduleData> schedule = read(text);
    if (schedule) {
        if (const auto* annual = std::get_if<AnnualSchedule>(&schedule->kind()))
            return annual->daysOfMonth;
    }
    // Unreadable text or a schedule of another kind falls back to day 1, so an annual schedule
    // built from it starts with a day chosen.
    return {1};
}

// The shown frequency decides the kind written, whatever kind the text held. For an annual
// schedule the value is a month and the days are carried over: months {1} and days {15} with 6
// toggled become months {1, 6}, days {15}.
QString toggled(const QString& text, FixedExpenseFrequency shown, int value) {
    std::vector<int> list = withToggled(selection(text), value);
    switch (shown) {
    case FixedExpenseFrequency::daily:
        return ScheduleData(DailySchedule{std::move(list)}).toJson();
    case FixedExpenseFrequency::weekly:
        return ScheduleData(WeeklySchedule{std::move(list)}).toJson();
    case FixedExpenseFrequency::monthly:
        break;
    case FixedExpenseFrequency::annual:
        return ScheduleData(AnnualSchedule{std::move(list), annualDays(text)}).toJson();
    }
    return ScheduleData(MonthlySchedule{std::move(list)}).toJson();
}

QString toggledAnnualDay(const QString& text, int day) {
    return ScheduleData(AnnualSchedule{selection(text), withToggled(annualDays(text), day)}).toJson();
}

QString problem(const QString& text, FixedExpenseFrequency shown, const AppLocalizations& texts) {
    if (ScheduleData::tryParse(text))
        return {};
    switch (shown) {
    case FixedExpenseFrequency::daily:
        return texts.sSeleccionaAlMenosUnaHora();
    case FixedExpenseFrequency::annual:
        // With months chosen, what is missing is a day. With no months either, the general message
        // below comes first.
        if (!selection(text).empty())
            return texts.sSeleccionaAlMenosUnDia();
        break;
    case FixedExpenseFrequency::weekly:
    case FixedExpenseFrequency::monthly:
        break;
    }
    return texts.sSeleccionaAlMenosUno();
}

QStringList weekdayLabels(const QLocale& locale) {
    QStringList labels;
    // Qt numbers Monday 1 to Sunday 7, so the list starts on Monday in every locale.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        labels.push_back(capitalized(locale.dayName(day, QLocale::ShortFormat)));
    return labels;
}

QStringList monthLabels(const QLocale& locale) {
    QStringList labels;
    // Month numbers start at 1 but list positions at 0, so month 3 has its label at index 2.
    for (int month = 1; month <= 12; ++month)
        labels.push_back(capitalized(locale.monthName(month, QLocale::ShortFormat)));
    return labels;
}

} // namespace brixo::schedule_selector
