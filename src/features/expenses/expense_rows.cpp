/*
 * Works out what the expenses screen shows from plain records: key figures, table columns, cell
 * texts and the filter's description. It keeps no state; the model passes in the expenses, the
 * texts and the filter.
 */
#include "features/expenses/expense_rows.h"

#include "core/components/date_presets.h"
#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"

#include <algorithm>

namespace brixo {
namespace {

// Positions of the columns in expensesTable, which expenseCellText switches on; a column moved in
// one place must move in the others too.
enum Column { date, id, category, description, amount };

} // namespace

ExpenseFigures expenseFigures(const std::vector<Expense>& expenses) {
    ExpenseFigures figures;
    // A list rather than a map, because the order in which categories are first met settles ties.
    std::vector<std::pair<QString, double>> sums;
    for (const Expense& expense : expenses) {
        figures.total += expense.amount;
        const auto found = std::find_if(
            sums.begin(), sums.end(), [&expense](const auto& sum) { return sum.first == expense.category; });
        if (found == sums.end())
            sums.emplace_back(expense.category, expense.amount);
        else
            found->second += expense.amount;
    }
    figures.count = static_cast<int>(expenses.size());
    // An empty list gives 0 instead of a division by zero.
    figures.average = figures.count < 1 ? 0.0 : figures.total / figures.count;
    const std::pair<QString, double>* top = nullptr;
    for (const auto& sum : sums)
        if (!top || !(top->second > sum.second))
            top = &sum;
    if (top)
        figures.topCategory = top->first;
    return figures;
}

SortableTable<Expense> expensesTable(const AppLocalizations& texts) {
    // Sorting uses the raw values, not the cell texts: as "dd/MM/yyyy" text, 02/01/2025 would come
    // before 15/12/2024.
    std::vector<SortableColumn<Expense>> columns{
        {texts.sFecha(), [](const Expense& e) { return SortValue(e.createdAt); }},
        {QStringLiteral("ID"), [](const Expense& e) { return SortValue(e.id); }, false, 200},
        {texts.sCategoria(), [](const Expense& e) { return SortValue(e.category); }},
        {texts.productDescriptionLabel(), [](const Expense& e) { return SortValue(e.description); }},
        {texts.sMonto(), [](const Expense& e) { return SortValue(e.amount); }, true},
    };
    return SortableTable<Expense>(std::move(columns), date, false);
}

QString expenseCellText(const Expense& expense, int column) {
    switch (Column(column)) {
    case date:
        return expense.createdAt.toString(QStringLiteral("dd/MM/yyyy"));
    case id:
        return expense.id;
    case category:
        return expense.category;
    case description:
        return expense.description;
    case amount:
        // The minus sign is only put on the text; the amount itself is sorted and summed as
        // stored.
        return QStringLiteral("-$") + CurrencyFormatter::formatPrice(expense.amount);
    }
    // Reached for a column number outside the enum, which gives an empty cell.
    return {};
}

QString expensesFilterDescription(const AppLocalizations& texts, const ExpensesFilterRecord& filter,
                                  const std::optional<std::vector<User>>& users) {
    return buildFilterDescription(
        texts, {{QStringLiteral("Fecha"), formatDateRange(texts, filter.startDate, filter.endDate)},
                {texts.sCategoria(), filter.category},
                {QStringLiteral("Usuario"),
                 lookedUp(filter.userId, users, [](const User& user) { return user.name; })},
                {texts.sBusqueda(),
                 filter.searchQuery.isEmpty() ? std::nullopt : std::optional(filter.searchQuery)}});
}

} // namespace brixo
