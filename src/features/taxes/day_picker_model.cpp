/*
 * Keeps one selected day and the month on display for a day picker bounded by firstTaxDay() and
 * lastTaxDay(). reset sets both from a stored moment, pick changes the day alone, and paging goes
 * through show once canGoBack or canGoForward agrees.
 */
#include "features/taxes/day_picker_model.h"

#include "features/taxes/tax_rules.h"

#include <algorithm>

namespace brixo {

DayPickerModel::DayPickerModel(QObject* parent)
    : QObject(parent) {
    reset({});
}

bool DayPickerModel::canGoBack() const {
    return m_shown > QDate(firstTaxDay().year(), firstTaxDay().month(), 1);
}

bool DayPickerModel::canGoForward() const {
    // Compares with the first of the last month, not the last day itself: if that were 31
    // December, 1 December would still count as earlier and January could be paged to.
    return m_shown < QDate(lastTaxDay().year(), lastTaxDay().month(), 1);
}

void DayPickerModel::reset(const QDateTime& current) {
    // An invalid moment stands for today; the clamp below then brings either into the allowed
    // span.
    const QDate day = current.isValid() ? current.toLocalTime().date() : QDate::currentDate();
    m_selected = std::clamp(day, firstTaxDay(), lastTaxDay());
    emit selectionChanged();
    show(m_selected);
}

bool DayPickerModel::selectable(QDate day) const {
    return day.isValid() && day >= firstTaxDay() && day <= lastTaxDay();
}

void DayPickerModel::pick(QDate day) {
    if (!selectable(day) || day == m_selected)
        return;
    m_selected = day;
    emit selectionChanged();
}

QDateTime DayPickerModel::pickedMoment() const {
    return storedTaxDay(m_selected);
}

void DayPickerModel::showPreviousMonth() {
    if (canGoBack())
        show(m_shown.addMonths(-1));
}

void DayPickerModel::showNextMonth() {
    if (canGoForward())
        show(m_shown.addMonths(1));
}

void DayPickerModel::show(QDate month) {
    m_shown = QDate(month.year(), month.month(), 1);
    emit monthChanged();
}

} // namespace brixo
