#pragma once

#include "core/components/sortable_table.h"
#include "core/list_filters/list_filter_records.h"
#include "data/records/fixed_expense.h"

#include <QColor>
#include <QString>
#include <vector>

namespace brixo {

class AppLocalizations;

// The key figures of a list of fixed expenses, paused ones and every frequency included.
struct FixedExpenseFigures {
    double total = 0.0;
    int count = 0;
    double average = 0.0;
    int active = 0;
    // "3 / 5"
    [[nodiscard]] QString activeText() const;
};
[[nodiscard]] FixedExpenseFigures fixedExpenseFigures(const std::vector<FixedExpense>& fixedExpenses);

// Last generation, category, description, frequency (its stored name), amount, status; opened on the last generation,
// newest first. The sort and export values: the last generation in milliseconds (0 for never), the
// frequency's label, 1 or 0 for the status.
[[nodiscard]] SortableTable<FixedExpense> fixedExpensesTable(const AppLocalizations& texts);
[[nodiscard]] QString fixedExpenseCellText(const FixedExpense& fixedExpense, int column);

// "Categoría", "Estado" ("Activos" or "Pausados") and "Búsqueda" of the filter.
[[nodiscard]] QString fixedExpensesFilterDescription(const AppLocalizations& texts,
                                                     const FixedExpensesFilterRecord& filter);

// The badge's colour of a frequency.
[[nodiscard]] QColor frequencyColor(FixedExpenseFrequency frequency);

} // namespace brixo
