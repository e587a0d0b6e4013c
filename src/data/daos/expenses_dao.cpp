/*
 * Builds the queries behind the expense list and its summaries. Optional filters are gathered in a
 * Conditions object that holds SQL fragments together with their bound values, and the filtered
 * queries take both from that same object, which keeps placeholders and values in step. The list
 * reads end in getExpenses, while the summaries are grouped by SQL and converted row by row. Each
 * watch copies its arguments and repeats the matching read on the connection it is given.
 */
#include "data/daos/expenses_dao.h"

#include "data/daos/date_conditions.h"

namespace brixo {

std::vector<Expense> ExpensesDao::getAllExpenses(Connection& connection) const {
    return getExpenses(connection, {});
}

std::vector<Expense> ExpensesDao::getExpenses(Connection& connection, const ExpenseFilters& filters) const {
    // Values are bound by position, so each further fragment must be added together with its own
    // values, in the order of its placeholders.
    dao::Conditions conditions = createdAtBounds(filters.startDate, filters.endDate);
    if (filters.category && !filters.category->isEmpty())
        conditions.add(QStringLiteral("category = ?"), {*filters.category});
    if (filters.userId)
        conditions.add(QStringLiteral("user_id = ?"), {*filters.userId});
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        // The pattern is passed twice because the fragment has two placeholders. The parentheses
        // keep the OR to itself: without them, "user_id = ? AND description LIKE ? OR category
        // LIKE ?" would also return other users' expenses whose category matches.
        conditions.add(QStringLiteral("(description LIKE ? OR category LIKE ?)"), {pattern, pattern});
    }
    return dao::selectRecords<ExpensesTable>(connection,
                                             QStringLiteral("SELECT * FROM expenses") + conditions.where() +
                                                 QStringLiteral(" ORDER BY created_at DESC"),
                                             conditions.values());
}

WatchQuery<std::vector<Expense>> ExpensesDao::watchAllExpenses(const ExpenseFilters& filters) const {
    // The filters are fixed when the watch is made; a changed filter needs a new watch.
    return [dao = *this, filters](Connection& connection) { return dao.getExpenses(connection, filters); };
}

std::optional<Expense> ExpensesDao::getExpenseById(Connection& connection, const QString& id) const {
    return dao::recordById<ExpensesTable>(connection, id);
}

std::vector<Expense> ExpensesDao::getExpensesByDateRange(Connection& connection, const QDateTime& start,
                                                         const QDateTime& end) const {
    // Designated initializers must follow the order of declaration in ExpenseFilters, so endDate
    // stands before startDate. The filters not named here stay unset.
    return getExpenses(connection, {.endDate = end, .startDate = start});
}

double ExpensesDao::getTotalExpensesByDateRange(Connection& connection, const QDateTime& start,
                                                const QDateTime& end) const {
    // An aggregate without GROUP BY returns exactly one row even when no expense matches, so
    // front() has a row to read. SUM over no rows is NULL, which COALESCE turns into 0. Both ends
    // count: an expense stamped exactly at end is included, one a second later is not.
    return dao::realValue(connection
                              .select(QStringLiteral("SELECT COALESCE(SUM(amount), 0) AS total FROM expenses "
                                                     "WHERE created_at >= ? AND created_at <= ?"),
                                      {start.toSecsSinceEpoch(), end.toSecsSinceEpoch()})
                              .front()
                              .value(0));
}

std::vector<ExpenseCategorySummary>
ExpensesDao::getExpensesByCategory(Connection& connection, const std::optional<QDateTime>& start,
                                   const std::optional<QDateTime>& end) const {
    const dao::Conditions conditions = createdAtBounds(start, end);
    std::vector<ExpenseCategorySummary> summaries;
    // The grouping happens in SQL, so two expenses of 10 and 5 in one category arrive as one row
    // with total 15 and count 2. A category without expenses in the range has no row.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT category AS cat, COALESCE(SUM(amount), 0) AS t, COUNT(*) AS c FROM expenses") +
                 conditions.where() + QStringLiteral(" GROUP BY cat ORDER BY t DESC"),
             conditions.values())) {
        const SqlValue& category = row.value(u"cat");
        // SQLite gathers NULL categories into a single group, which gets this label. An expense
        // whose category is literally "N/A" would form a separate entry under the same label.
        summaries.push_back({isNull(category) ? QStringLiteral("N/A") : dao::textValue(category),
                             dao::integerValue(row.value(u"c")), dao::realValue(row.value(u"t"))});
    }
    return summaries;
}

WatchQuery<std::vector<ExpenseCategorySummary>>
ExpensesDao::watchExpensesByCategory(const std::optional<QDateTime>& start,
                                     const std::optional<QDateTime>& end) const {
    return [dao = *this, start, end](Connection& connection) {
        return dao.getExpensesByCategory(connection, start, end);
    };
}

std::vector<ExpenseDaySummary> ExpensesDao::getExpensesByDay(Connection& connection,
                                                             const std::optional<QDateTime>& start,
                                                             const std::optional<QDateTime>& end) const {
    // The bounds select expenses, not whole days: a start at noon leaves the morning's expenses
    // out of the first day's total.
    const dao::Conditions conditions = createdAtBounds(start, end);
    std::vector<ExpenseDaySummary> summaries;
    // The day is cut at midnight UTC, whatever the local zone: second 86399 falls on 1970-01-01
    // and second 86400 on 1970-01-02. Year-month-day text sorts in date order, so ORDER BY d is
    // chronological. Days without expenses are absent rather than zero.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT DATE(created_at, 'unixepoch') AS d, COALESCE(SUM(amount), 0) AS t FROM expenses") +
                 conditions.where() + QStringLiteral(" GROUP BY d ORDER BY d ASC"),
             conditions.values()))
        summaries.push_back({localMidnightOfDay(row.value(u"d")), dao::realValue(row.value(u"t"))});
    return summaries;
}

WatchQuery<std::vector<ExpenseDaySummary>>
ExpensesDao::watchExpensesByDay(const std::optional<QDateTime>& start,
                                const std::optional<QDateTime>& end) const {
    // The range does not move with the clock: a watch made for today keeps today's bounds after
    // midnight.
    return [dao = *this, start, end](Connection& connection) {
        return dao.getExpensesByDay(connection, start, end);
    };
}

QString ExpensesDao::createExpense(Connection& connection, const ExpensesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool ExpensesDao::insertExpenseIfAbsent(Connection& connection, const ExpensesCompanion& companion) const {
    return insertRowOrIgnore(connection, companion);
}

void ExpensesDao::upsertExpense(Connection& connection, const ExpensesCompanion& companion) const {
    dao::upsertById(connection, companion);
}

int ExpensesDao::deleteExpense(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, ExpensesTable::info(), id);
}

} // namespace brixo
