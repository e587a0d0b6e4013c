/*
 * Keeps a calendar's selection, bounds and shown month, and signals each group of properties
 * separately. Picks go through the bounds check, then either start a new range or close the open
 * one. The shown month is stored as its first day, so month comparisons reduce to date
 * comparisons.
 */
#include "core/components/date_range_picker_model.h"

namespace brixo {
namespace {

QDate firstOfMonth(QDate day) {
    return QDate(day.year(), day.month(), 1);
}

} // namespace

// The shown month is derived from the maximum, which works because m_maximum is declared before
// m_shown.
DateRangePickerModel::DateRangePickerModel(QObject* parent)
    : QObject(parent)
    , m_maximum(QDate::currentDate())
    , m_shown(firstOfMonth(m_maximum)) {}

void DateRangePickerModel::setMinimum(QDate minimum) {
    if (m_minimum == minimum)
        return;
    m_minimum = minimum;
    emit boundsChanged();
    // The back and forward flags depend on the bounds but notify through monthChanged, so it has
    // to follow here too.
    emit monthChanged();
}

void DateRangePickerModel::setMaximum(QDate maximum) {
    if (m_maximum == maximum)
        return;
    m_maximum = maximum;
    emit boundsChanged();
    emit monthChanged();
}

bool DateRangePickerModel::canGoBack() const {
    return firstOfMonth(m_minimum) < m_shown;
}

bool DateRangePickerModel::canGoForward() const {
    return m_shown < firstOfMonth(m_maximum);
}

void DateRangePickerModel::reset(QDate start, QDate end) {
    m_start = start.isValid() ? start : QDate();
    m_end = m_start.isValid() && end.isValid() && end >= m_start ? end : QDate();
    emit selectionChanged();
    show(m_start.isValid() ? m_start : m_maximum);
}

void DateRangePickerModel::pick(QDate day) {
    if (!selectable(day))
        return;
    // Picking the 10th and then the 15th gives 10 to 15; a further pick of the 12th starts over
    // from the 12th. Picking the start again makes a one-day range.
    if (!m_start.isValid() || complete() || day < m_start) {
        m_start = day;
        m_end = QDate();
    } else {
        m_end = day;
    }
    emit selectionChanged();
}

bool DateRangePickerModel::selectable(QDate day) const {
    return day.isValid() && day >= m_minimum && day <= m_maximum;
}

bool DateRangePickerModel::inRange(QDate day) const {
    return m_start.isValid() && day >= m_start && day <= (m_end.isValid() ? m_end : m_start);
}

void DateRangePickerModel::showPreviousMonth() {
    if (canGoBack())
        show(m_shown.addMonths(-1));
}

void DateRangePickerModel::showNextMonth() {
    if (canGoForward())
        show(m_shown.addMonths(1));
}

void DateRangePickerModel::show(QDate month) {
    m_shown = firstOfMonth(month);
    emit monthChanged();
}

} // namespace brixo
