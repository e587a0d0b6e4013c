#include "features/comandas/comandas_history_filter.h"

#include "core/components/date_presets.h"

namespace brixo {
namespace {
std::optional<QDateTime> optionalDate(const QDateTime& date) {
    return date.isValid() ? std::optional(date) : std::nullopt;
}
} // namespace

ComandaHistoryFilters ComandasHistoryFilter::queryFilters() const {
    ComandaHistoryFilters filters{m_areaId, m_startDate, std::nullopt, m_status};
    if (m_endDate)
        filters.endDate = inclusiveEnd(*m_endDate);
    return filters;
}

int ComandasHistoryFilter::extraFilterCount() const {
    return int(m_status.has_value()) + int(!m_searchQuery.isEmpty()) + int(m_areaId.has_value());
}

void ComandasHistoryFilter::setDateRange(const QDateTime& start, const QDateTime& end) {
    const auto newStart = optionalDate(start);
    const auto newEnd = optionalDate(end);
    if (newStart == m_startDate && newEnd == m_endDate)
        return;
    m_startDate = newStart;
    m_endDate = newEnd;
    emit queryChanged();
}

void ComandasHistoryFilter::setArea(const QString& areaId) {
    const auto area = areaId.isEmpty() ? std::nullopt : std::optional(areaId);
    if (area == m_areaId)
        return;
    m_areaId = area;
    emit queryChanged();
    emit countChanged();
}

void ComandasHistoryFilter::setStatus(int status) {
    const auto value = status >= 0 && status <= int(ComandaStatus::cancelado)
                           ? std::optional(ComandaStatus(status))
                           : std::nullopt;
    if (value == m_status)
        return;
    m_status = value;
    emit queryChanged();
    emit countChanged();
}

void ComandasHistoryFilter::setSearchQuery(const QString& text) {
    if (text == m_searchQuery)
        return;
    m_searchQuery = text;
    emit searchChanged();
    emit countChanged();
}

void ComandasHistoryFilter::clearAll() {
    // One query for area and status together.
    const bool queryPart = m_areaId || m_status;
    m_areaId.reset();
    m_status.reset();
    if (queryPart) {
        emit queryChanged();
        emit countChanged();
    }
    setSearchQuery({});
}

} // namespace brixo
