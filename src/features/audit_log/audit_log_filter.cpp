/*
 * Holds the audit screen's filter and converts it for the repository. The setters edit the state
 * through change(), and choice() and setChoice() give the drop-downs access to the same state by
 * field name.
 */
#include "features/audit_log/audit_log_filter.h"

#include "core/components/date_presets.h"

namespace brixo {

AuditLogFilters queryFilters(const AuditLogFilterState& state) {
    AuditLogFilters filters;
    filters.action = state.action;
    filters.startDate = state.startDate;
    // Only the end is widened; the start goes to the query as it is.
    if (state.endDate)
        filters.endDate = inclusiveEnd(*state.endDate);
    filters.userId = state.userId;
    filters.searchQuery = state.searchQuery;
    return filters;
}

// Each set field adds one: a user and an action with no search text give 2.
int extraFilterCount(const AuditLogFilterState& state) {
    return int(state.userId.has_value()) + int(!state.searchQuery.isEmpty()) + int(state.action.has_value());
}

void AuditLogFilter::setState(AuditLogFilterState state) {
    change([&](AuditLogFilterState& r) { r = std::move(state); });
}

void AuditLogFilter::setUser(const QString& userId) {
    change([&](AuditLogFilterState& r) { r.userId = filter_detail::optionalText(userId); });
}

// A name that gives no action clears the filter's action.
void AuditLogFilter::setAction(const QString& actionName) {
    change([&](AuditLogFilterState& r) { r.action = auditActionFromName(actionName); });
}

QString AuditLogFilter::actionName() const {
    return record().action ? toName(*record().action) : QString();
}

QString AuditLogFilter::choice(const QString& field) const {
    if (field == u"action")
        return actionName();
    return field == u"userId" ? userIdText() : QString();
}

// A field other than action and userId is ignored, as choice() answers it with an empty text.
void AuditLogFilter::setChoice(const QString& field, const QString& value) {
    if (field == u"action")
        setAction(value);
    else if (field == u"userId")
        setUser(value);
}

} // namespace brixo
