/*
 * Watches the filtered expenses in the repository and offers them as a sortable table with key
 * figures. Each list the watch delivers is kept in m_expenses, and showSearched derives the
 * figures and the table rows from that one list, so both cover the same expenses. Row actions,
 * delete and filter description build on the base model's role check, delete hooks and user list.
 */
#include "features/expenses/expenses_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/row_actions.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/expense_repository.h"
#include "features/expenses/expense_services.h"
#include "network/commands/command_gateway.h"

namespace brixo {

class ExpensesModel::Table : public SortableTableModelOf<Expense> {
public:
    Table()
        : SortableTableModelOf<Expense>(expensesTable(currentL10n()), expenseCellText) {
        setExportFileName(QStringLiteral("gastos"));
    }
};

ExpensesModel::ExpensesModel(QObject* parent)
    : RecordListModel(parent)
    , m_table(std::make_unique<Table>()) {
    // The repository's query carries the search, which is why showSearched ignores its argument
    // and shows the list whole.
    searchInQuery();
}

// Defined here because the unique_ptr needs the complete Table to delete it, and the header only
// declares that class.
ExpensesModel::~ExpensesModel() = default;

SortableTableModel* ExpensesModel::table() const {
    return m_table.get();
}

void ExpensesModel::setFilter(ExpensesFilter* filter) {
    // Kept beside the base's pointer, since startWatch and filterDescription need the
    // expense-specific type.
    m_filter = filter;
    setListFilter(filter);
}

void ExpensesModel::setServices(ExpenseServices* services) {
    m_services = services;
    setScreenServices(services);
}

WatchHandle ExpensesModel::startWatch(RepositoryProviders& repositories) {
    return repositories.expenseRepository()
        ->watchAllExpenses(m_filter->queryFilters())
        .listen(
            [this](std::vector<Expense> expenses) {
                // Stored before joined(), so that whatever it sets off works on the new list.
                m_expenses = std::move(expenses);
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

bool ExpensesModel::showSearched(const QString&) {
    m_figures = expenseFigures(m_expenses);
    m_table->setRows(m_expenses);
    // True tells the caller that there is nothing to show.
    return m_expenses.empty();
}

bool ExpensesModel::canChange() const {
    return canChangeRows();
}

QVariantList ExpensesModel::quickActions() const {
    return rowQuickActions(canChange());
}

QVariantList ExpensesModel::menuEntries() const {
    return rowMenuEntries(canChange());
}

// `row` counts in the table's current sort order, so it is looked up in the table and not in
// m_expenses. ExpenseForm::startEdit reads these keys by name; a renamed key would reach it as an
// empty value without any error. The plain amount is for the form, amountText for display.
QVariantMap ExpensesModel::expenseAt(int row) const {
    if (row < 0 || row >= m_table->rowCount())
        return {};
    const Expense& expense = m_table->rowAt(row);
    return {{QStringLiteral("id"), expense.id},
            {QStringLiteral("category"), expense.category},
            {QStringLiteral("description"), expense.description},
            {QStringLiteral("amount"), expense.amount},
            {QStringLiteral("amountText"), QStringLiteral("$") + QString::number(expense.amount, 'f', 2)},
            {QStringLiteral("userId"), expense.userId},
            {QStringLiteral("createdAt"), expense.createdAt},
            {QStringLiteral("createdAtText"), expense.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}};
}

QCoro::Task<CommandResult> ExpensesModel::deleteRecord(RepositoryProviders& repositories, const QString& id) {
    return deleteThrough(repositories.expenseRepository(), id);
}

QString ExpensesModel::deleteFailure(const std::exception_ptr& error) const {
    return friendlyWriteFailure(error);
}

QString ExpensesModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    // Without a filter the description is that of a default record.
    if (!m_filter)
        return expensesFilterDescription(texts, {}, std::nullopt);
    return expensesFilterDescription(texts, m_filter->record(), loadedUsers());
}

} // namespace brixo
