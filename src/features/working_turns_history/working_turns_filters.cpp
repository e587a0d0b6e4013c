/*
 * Keeps the history's search text, status and date range, and emits changed only when a call
 * really alters something, so a listener that queries again on the signal is not started for a
 * repeated value. filters() turns this state into a query value in which unset criteria are left
 * out.
 */
#include "features/working_turns_history/working_turns_filters.h"

namespace brixo {

void WorkingTurnsFilters::setSearchQuery(const QString& text) {
    if (m_searchQuery == text)
        return;
    m_searchQuery = text;
    emit changed();
}

void WorkingTurnsFilters::setFilterStatus(const QVariant& isOpen) {
    const std::optional<bool> next =
        isOpen.isValid() && !isOpen.isNull() ? std::optional(isOpen.toBool()) : std::nullopt;
    if (m_isOpen == next)
        return;
    m_isOpen = next;
    emit changed();
}

void WorkingTurnsFilters::setDateRange(const QDateTime& start, const QDateTime& end) {
    if (m_startDate == start && m_endDate == end)
        return;
    m_startDate = start;
    m_endDate = end;
    emit changed();
}

int WorkingTurnsFilters::extraFilterCount() const {
    // The status counts by having a value, not by being true: closed turns (false) plus a name
    // give 2.
    return (m_isOpen ? 1 : 0) + (m_searchQuery.isEmpty() ? 0 : 1);
}

void WorkingTurnsFilters::clearExtraFilters() {
    if (extraFilterCount() == 0)
        return;
    m_searchQuery.clear();
    m_isOpen.reset();
    emit changed();
}

WorkingTurnFilters WorkingTurnsFilters::filters() const {
    WorkingTurnFilters filters;
    if (m_endDate.isValid())
        filters.endDate = m_endDate;
    filters.isOpen = m_isOpen;
    if (m_startDate.isValid())
        filters.startDate = m_startDate;
    if (!m_searchQuery.isEmpty())
        filters.searchQuery = m_searchQuery;
    return filters;
}

} // namespace brixo
