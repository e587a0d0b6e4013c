/*
 * Holds one chosen day and the month on display, both kept within fixed bounds. Resetting moves
 * both, while picking changes only the day and paging only the month.
 */
#include "core/components/day_picker_model.h"

#include <algorithm>

namespace brixo {

DayPickerModel::DayPickerModel(QObject* parent)
    : QObject(parent) {
    reset({});
}

bool DayPickerModel::canGoBack() const {
    return m_shown > QDate(firstDay().year(), firstDay().month(), 1);
}

bool DayPickerModel::canGoForward() const {
    return m_shown < QDate(lastDay().year(), lastDay().month(), 1);
}

void DayPickerModel::reset(const QDateTime& current) {
    // The moment is converted to local time before its date is taken, matching the local midnight
    // that pickedMoment returns; a UTC moment near midnight could otherwise land on the
    // neighbouring day.
    const QDate day = current.isValid() ? current.toLocalTime().date() : QDate::currentDate();
    m_selected = std::clamp(day, firstDay(), lastDay());
    emit selectionChanged();
    show(m_selected);
}

bool DayPickerModel::selectable(QDate day) const {
    return day.isValid() && day >= firstDay() && day <= lastDay();
}

void DayPickerModel::pick(QDate day) {
    // Picking the day already chosen emits nothing.
    if (!selectable(day) || day == m_selected)
        return;
    m_selected = day;
    emit selectionChanged();
}

QDateTime DayPickerModel::pickedMoment() const {
    return m_selected.startOfDay();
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
