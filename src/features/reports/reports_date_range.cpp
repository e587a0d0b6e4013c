/*
 * Stores the chosen period as two optional bounds and counts its holders, returning to all time
 * when the last one lets go. Setting equal bounds emits nothing.
 */
#include "features/reports/reports_date_range.h"

#include "core/components/date_presets.h"

namespace brixo {

namespace {

std::optional<QDateTime> bound(const QDateTime& value) {
    return value.isValid() ? std::optional(value) : std::nullopt;
}

} // namespace

void ReportsDateRange::setRange(const QDateTime& start, const QDateTime& end) {
    setRange(bound(start), bound(end));
}

void ReportsDateRange::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    if (start == m_start && end == m_end)
        return;
    m_start = std::move(start);
    m_end = std::move(end);
    emit changed();
}

ReportRange ReportsDateRange::reportRange() const {
    // Only this copy is stretched; m_end stays as picked.
    return {m_start, m_end ? std::optional(inclusiveEnd(*m_end)) : std::nullopt};
}

void ReportsDateRange::hold() {
    ++m_holders;
}

void ReportsDateRange::release() {
    // The first test keeps an unmatched release from taking the count below zero.
    if (m_holders > 0 && --m_holders == 0)
        setRange(std::nullopt, std::nullopt);
}

} // namespace brixo
