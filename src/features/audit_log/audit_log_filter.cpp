#include "features/audit_log/audit_log_filter.h"

#include "core/components/date_presets.h"

namespace brixo {
namespace {

std::optional<QDateTime> optionalDate(const QDateTime& date) {
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QString> optionalText(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

AuditLogFilters queryFilters(const AuditLogFilterState& state) {
    AuditLogFilters filters;
    filters.action = state.action;
    filters.startDate = state.startDate;
    if (state.endDate)
        filters.endDate = inclusiveEnd(*state.endDate);
    filters.userId = state.userId;
    filters.searchQuery = state.searchQuery;
    return filters;
}

int extraFilterCount(const AuditLogFilterState& state) {
    return int(state.userId.has_value()) + int(!state.searchQuery.isEmpty()) + int(state.action.has_value());
}

void AuditLogFilter::setState(AuditLogFilterState state) {
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit changed();
}

void AuditLogFilter::setUser(const QString& userId) {
    AuditLogFilterState next = m_state;
    next.userId = optionalText(userId);
    setState(std::move(next));
}

void AuditLogFilter::setAction(const QString& actionName) {
    AuditLogFilterState next = m_state;
    next.action = auditActionFromName(actionName);
    setState(std::move(next));
}

void AuditLogFilter::setSearchQuery(const QString& text) {
    AuditLogFilterState next = m_state;
    next.searchQuery = text;
    setState(std::move(next));
}

void AuditLogFilter::setRange(const QDateTime& start, const QDateTime& end) {
    AuditLogFilterState next = m_state;
    next.startDate = optionalDate(start);
    next.endDate = optionalDate(end);
    setState(std::move(next));
}

void AuditLogFilter::clearAll() {
    setState({});
}

QString AuditLogFilter::actionName() const {
    return m_state.action ? toName(*m_state.action) : QString();
}

} // namespace brixo
