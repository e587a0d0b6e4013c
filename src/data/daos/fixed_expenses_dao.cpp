/*
 * Stores recurring expenses, each with an active flag and the date it was last generated. The list
 * reads end in getFixedExpenses, which turns the filters that are set into WHERE conditions, and
 * the watch repeats it with a copy of those filters. The generator's read is a separate query with
 * the opposite order. Single-column updates go through a companion with just that field set, while
 * the upsert takes whatever columns its caller fills in.
 */
#include "data/daos/fixed_expenses_dao.h"

namespace brixo {

std::vector<FixedExpense> FixedExpensesDao::getAllFixedExpenses(Connection& connection) const {
    return getFixedExpenses(connection, {});
}

std::vector<FixedExpense> FixedExpensesDao::getFixedExpenses(Connection& connection,
                                                             const FixedExpenseFilters& filters) const {
    dao::Conditions conditions;
    // Tests whether a choice was made, not what it is: false binds 0 and lists the inactive
    // expenses, while an unset optional lists both kinds.
    if (filters.active)
        conditions.add(QStringLiteral("active = ?"), {qint64(*filters.active)});
    if (filters.category && !filters.category->isEmpty())
        conditions.add(QStringLiteral("category = ?"), {*filters.category});
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        // The parentheses hold the OR together, so a match on category still has to meet the
        // active and category conditions.
        conditions.add(QStringLiteral("(description LIKE ? OR category LIKE ?)"), {pattern, pattern});
    }
    return dao::selectRecords<FixedExpensesTable>(connection,
                                                  QStringLiteral("SELECT * FROM fixed_expenses") +
                                                      conditions.where() +
                                                      QStringLiteral(" ORDER BY created_at DESC"),
                                                  conditions.values());
}

WatchQuery<std::vector<FixedExpense>>
FixedExpensesDao::watchAllFixedExpenses(const FixedExpenseFilters& filters) const {
    return
        [dao = *this, filters](Connection& connection) { return dao.getFixedExpenses(connection, filters); };
}

std::optional<FixedExpense> FixedExpensesDao::getFixedExpenseById(Connection& connection,
                                                                  const QString& id) const {
    return dao::recordById<FixedExpensesTable>(connection, id);
}

std::vector<FixedExpense> FixedExpensesDao::getActiveFixedExpenses(Connection& connection) const {
    // The literal 1 is the same encoding of true that getFixedExpenses binds through qint64.
    return dao::selectRecords<FixedExpensesTable>(
        connection, QStringLiteral("SELECT * FROM fixed_expenses WHERE active = 1 ORDER BY created_at ASC"));
}

QString FixedExpensesDao::createFixedExpense(Connection& connection,
                                             const FixedExpensesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

void FixedExpensesDao::upsertFixedExpense(Connection& connection,
                                          const FixedExpensesCompanion& companion) const {
    dao::upsertById(connection, companion);
}

int FixedExpensesDao::updateActive(Connection& connection, const QString& id, bool active) const {
    // Naming only this field keeps the other columns out of the UPDATE, so a switch of the flag
    // cannot overwrite an edit made elsewhere. An id that is not stored gives 0.
    return updateRows(connection, FixedExpensesCompanion{.active = active}, QStringLiteral("id = ?"), {id});
}

int FixedExpensesDao::updateLastGeneratedDate(Connection& connection, const QString& id,
                                              const std::optional<QDateTime>& date) const {
    return updateRows(connection, FixedExpensesCompanion{.lastGeneratedDate = date}, QStringLiteral("id = ?"),
                      {id});
}

int FixedExpensesDao::deleteFixedExpense(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, FixedExpensesTable::info(), id);
}

} // namespace brixo
