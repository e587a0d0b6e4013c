#pragma once

#include "data/models/schedule_data.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace brixo {

class AppLocalizations;

// The schedule panel of the fixed-expense form over the stored schedule text.
namespace schedule_selector {

// The text's first list (hours, weekdays, days, or an annual schedule's months); empty when it cannot be
// read.
[[nodiscard]] std::vector<int> selection(const QString& text);
// The days of an annual schedule's text, else the single day 1.
[[nodiscard]] std::vector<int> annualDays(const QString& text);
// The value added to or removed from the selection, kept ascending, written as a schedule of the shown
// frequency; an annual one keeps the text's days.
[[nodiscard]] QString toggled(const QString& text, FixedExpenseFrequency shown, int value);
// The day added to or removed from an annual schedule's days, with the text's months.
[[nodiscard]] QString toggledAnnualDay(const QString& text, int day);
// Why the text cannot be saved for the shown frequency's panel ("Selecciona al menos ..."), or empty.
[[nodiscard]] QString problem(const QString& text, FixedExpenseFrequency shown, const AppLocalizations& texts);

// The short names of Monday to Sunday and of January to December, first letter upper case.
[[nodiscard]] QStringList weekdayLabels(const QLocale& locale);
[[nodiscard]] QStringList monthLabels(const QLocale& locale);

} // namespace schedule_selector
} // namespace brixo
