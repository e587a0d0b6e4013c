#pragma once

#include "data/daos/expenses_dao.h"
#include "data/daos/fixed_expenses_dao.h"
#include "data/daos/mermas_dao.h"
#include "data/daos/purchases_dao.h"
#include "data/daos/returns_dao.h"
#include "data/daos/sales_records.h"
#include "data/daos/stock_movements_dao.h"
#include "data/enums/merma_reason.h"
#include "data/enums/movement_type.h"
#include "data/enums/return_reason.h"
#include "data/enums/stock_entity_type.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// The filter records of the list screens. An absent field restricts nothing; the search text is "" when
// none is set. Dates are as the date-range bar reported them: the queries add the rest of the end's day.

struct StockMovementsFilterRecord {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<MovementType> movementType;
    QString searchQuery;
    friend bool operator==(const StockMovementsFilterRecord&, const StockMovementsFilterRecord&) = default;
};

struct MermasFilterRecord {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<MermaReason> reason;
    std::optional<StockEntityType> entityType;
    QString searchQuery;
    friend bool operator==(const MermasFilterRecord&, const MermasFilterRecord&) = default;
};

struct PurchasesFilterRecord {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> userId;
    QString searchQuery;
    friend bool operator==(const PurchasesFilterRecord&, const PurchasesFilterRecord&) = default;
};

struct ReturnsFilterRecord {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<ReturnReason> reason;
    std::optional<QString> userId;
    QString searchQuery;
    friend bool operator==(const ReturnsFilterRecord&, const ReturnsFilterRecord&) = default;
};

// `active`: yes lists the running fixed expenses only, no the paused ones only.
struct FixedExpensesFilterRecord {
    std::optional<bool> active;
    std::optional<QString> category; // a category name
    QString searchQuery;
    friend bool operator==(const FixedExpensesFilterRecord&, const FixedExpensesFilterRecord&) = default;
};

struct ExpensesFilterRecord {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> category; // a category name
    std::optional<QString> userId;
    QString searchQuery;
    friend bool operator==(const ExpensesFilterRecord&, const ExpensesFilterRecord&) = default;
};

struct TransactionsFilterRecord {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> paymentMethod; // a payment method id
    std::optional<QString> currencyId;
    std::optional<QString> userId;
    QString searchQuery;
    friend bool operator==(const TransactionsFilterRecord&, const TransactionsFilterRecord&) = default;
};

// How many filters beyond the dates are in force: a search text that is not empty (blanks count) and each
// drop-down that is set. The dates never count.
[[nodiscard]] int extraFilterCount(const StockMovementsFilterRecord& record);
[[nodiscard]] int extraFilterCount(const MermasFilterRecord& record);
[[nodiscard]] int extraFilterCount(const PurchasesFilterRecord& record);
[[nodiscard]] int extraFilterCount(const ReturnsFilterRecord& record);
[[nodiscard]] int extraFilterCount(const FixedExpensesFilterRecord& record);
[[nodiscard]] int extraFilterCount(const ExpensesFilterRecord& record);
[[nodiscard]] int extraFilterCount(const TransactionsFilterRecord& record);

// The queries' filters: the end runs to the last millisecond of its day, so "today" chosen in the morning
// still lists what is stored later that day. The searches of movements and waste records are made on the
// joined rows, not by the query.
[[nodiscard]] StockMovementFilters queryFilters(const StockMovementsFilterRecord& record);
[[nodiscard]] MermaFilters queryFilters(const MermasFilterRecord& record);
[[nodiscard]] PurchaseFilters queryFilters(const PurchasesFilterRecord& record);
[[nodiscard]] ReturnFilters queryFilters(const ReturnsFilterRecord& record);
[[nodiscard]] FixedExpenseFilters queryFilters(const FixedExpensesFilterRecord& record);
[[nodiscard]] ExpenseFilters queryFilters(const ExpensesFilterRecord& record);
[[nodiscard]] TransactionFilters queryFilters(const TransactionsFilterRecord& record);

} // namespace brixo
