/*
 * Derives two things from a filter record: the number of filters in force beyond the dates, and
 * the filter structure its query takes. Both are pure functions of the record, picked by overload,
 * which is how the ListFilterOf template reaches them. The small helpers keep the rules for absent
 * values the same for all records.
 */
#include "core/list_filters/list_filter_records.h"

#include "core/components/date_presets.h"

namespace brixo {
namespace {

int searchCount(const QString& searchQuery) {
    return searchQuery.isEmpty() ? 0 : 1;
}

// Counts presence, not content: an active filter holding false still counts as 1. With a reason
// set, no entity type and the search text "pan", waste records give 1 + (1 + 0) = 2. The trailing
// 0 makes an empty list of fields valid.
template <class... Fields> int setCount(const Fields&... fields) {
    return (int(fields.has_value()) + ... + 0);
}

// An absent end stays absent, leaving the range open; inclusiveEnd is applied only to a date that
// exists.
std::optional<QDateTime> queryEnd(const std::optional<QDateTime>& end) {
    return end ? std::optional(inclusiveEnd(*end)) : std::nullopt;
}

// The record says "no search" with "", the query with an absent value. Blanks are not trimmed, so
// " " is passed on as a search, in line with searchCount.
std::optional<QString> querySearch(const QString& searchQuery) {
    return searchQuery.isEmpty() ? std::nullopt : std::optional(searchQuery);
}

} // namespace

int extraFilterCount(const StockMovementsFilterRecord& r) {
    return searchCount(r.searchQuery) + setCount(r.movementType);
}
int extraFilterCount(const MermasFilterRecord& r) {
    return searchCount(r.searchQuery) + setCount(r.reason, r.entityType);
}
int extraFilterCount(const PurchasesFilterRecord& r) {
    return searchCount(r.searchQuery) + setCount(r.userId);
}
int extraFilterCount(const ReturnsFilterRecord& r) {
    return searchCount(r.searchQuery) + setCount(r.reason, r.userId);
}
int extraFilterCount(const FixedExpensesFilterRecord& r) {
    return searchCount(r.searchQuery) + setCount(r.category, r.active);
}
int extraFilterCount(const ExpensesFilterRecord& r) {
    return searchCount(r.searchQuery) + setCount(r.category, r.userId);
}
int extraFilterCount(const TransactionsFilterRecord& r) {
    return searchCount(r.searchQuery) + setCount(r.paymentMethod, r.currencyId, r.userId);
}

// The search text is left out on purpose: it is applied to the joined rows.
StockMovementFilters queryFilters(const StockMovementsFilterRecord& r) {
    return {r.startDate, queryEnd(r.endDate), r.movementType};
}
MermaFilters queryFilters(const MermasFilterRecord& r) {
    return {r.startDate, queryEnd(r.endDate), r.reason, r.entityType, std::nullopt};
}
PurchaseFilters queryFilters(const PurchasesFilterRecord& r) {
    // Values are matched by position. The user id and the search have the same type, so swapping
    // them would still compile and filter by the wrong one.
    return {r.startDate, queryEnd(r.endDate), r.userId, querySearch(r.searchQuery)};
}
ReturnFilters queryFilters(const ReturnsFilterRecord& r) {
    return {r.startDate, queryEnd(r.endDate), r.reason, r.userId, querySearch(r.searchQuery)};
}
FixedExpenseFilters queryFilters(const FixedExpensesFilterRecord& r) {
    // This record has no dates, so only status, category and search reach the query.
    return {r.active, r.category, querySearch(r.searchQuery)};
}
ExpenseFilters queryFilters(const ExpensesFilterRecord& r) {
    return {.category = r.category,
            .endDate = queryEnd(r.endDate),
            .searchQuery = querySearch(r.searchQuery),
            .startDate = r.startDate,
            .userId = r.userId};
}
TransactionFilters queryFilters(const TransactionsFilterRecord& r) {
    // Customer and working turn have no field in the record, so this list never restricts by them.
    // Designated initializers have to keep the declaration order of the structure.
    return {.currencyId = r.currencyId,
            .customerId = std::nullopt,
            .endDate = queryEnd(r.endDate),
            .paymentMethod = r.paymentMethod,
            .searchQuery = querySearch(r.searchQuery),
            .startDate = r.startDate,
            .userId = r.userId,
            .workingTurnId = std::nullopt};
}

} // namespace brixo
