#pragma once

#include "core/components/sortable_table.h"
#include "core/list_filters/list_filter_records.h"
#include "data/records/expense.h"
#include "data/records/user.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

class AppLocalizations;

// The four key figures of a list of expenses, in the list's order. The top category is the one with the
// largest sum (by exact text, the empty text counting as one); of equal sums the one met later wins; none
// without expenses.
struct ExpenseFigures {
    double total = 0.0;
    int count = 0;
    double average = 0.0;
    std::optional<QString> topCategory;
};
[[nodiscard]] ExpenseFigures expenseFigures(const std::vector<Expense>& expenses);

// Date, ID, category, description, amount; opened newest first.
[[nodiscard]] SortableTable<Expense> expensesTable(const AppLocalizations& texts);
[[nodiscard]] QString expenseCellText(const Expense& expense, int column);

// "Fecha", "Categoría", "Usuario" and "Búsqueda" of the filter. `users` is none while the list loads or
// failed: the user entry then reads "#" + id; once loaded, the user's name, or no entry for an unknown id.
[[nodiscard]] QString expensesFilterDescription(const AppLocalizations& texts, const ExpensesFilterRecord& filter,
                                                const std::optional<std::vector<User>>& users);

} // namespace brixo
