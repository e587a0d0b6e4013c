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
namespace {

QCoro::Task<> runDelete(QPointer<ExpensesModel> model, RepositoryProviders* repositories, QString id,
                        std::function<void(std::optional<QString>)> done) {
    std::optional<QString> failure;
    try {
        const std::shared_ptr<ExpenseRepository> repository = repositories->expenseRepository();
        QCoro::Task<CommandResult> deleting = repository->deleteById(std::move(id));
        co_await orThrow(std::move(deleting));
    } catch (...) {
        failure = friendlyWriteFailure(std::current_exception());
    }
    if (model)
        done(failure);
}

} // namespace

class ExpensesModel::Table : public SortableTableModelOf<Expense> {
public:
    Table()
        : SortableTableModelOf<Expense>(expensesTable(currentL10n()), expenseCellText) {
        setExportFileName(QStringLiteral("gastos"));
    }
};

ExpensesModel::ExpensesModel(QObject* parent)
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>()) {
    searchInQuery();
}

ExpensesModel::~ExpensesModel() = default;

SortableTableModel* ExpensesModel::table() const {
    return m_table.get();
}

void ExpensesModel::setFilter(ExpensesFilter* filter) {
    m_filter = filter;
    setListFilter(filter);
}

void ExpensesModel::setServices(ExpenseServices* services) {
    if (services == m_services)
        return;
    if (m_services)
        disconnect(&m_services->users(), nullptr, this, nullptr);
    m_services = services;
    if (m_services) {
        connect(&m_services->users(), &UserListState::usersChanged, this,
                [this] { m_table->setExportSubtitle(filterDescription()); });
        (void)m_services->users().users();
    }
    emit dependenciesChanged();
    setRepositories(services ? &services->repositories() : nullptr);
}

WatchHandle ExpensesModel::startWatch(RepositoryProviders& repositories) {
    return repositories.expenseRepository()
        ->watchAllExpenses(m_filter->queryFilters())
        .listen(
            [this](std::vector<Expense> expenses) {
                m_expenses = std::move(expenses);
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

bool ExpensesModel::showSearched(const QString&) {
    m_figures = expenseFigures(m_expenses);
    m_table->setRows(m_expenses);
    return m_expenses.empty();
}

bool ExpensesModel::canChange() const {
    return canChangeListRows(m_services ? m_services->auth().userNow() : std::nullopt);
}

QVariantList ExpensesModel::quickActions() const {
    return rowQuickActions(canChange());
}

QVariantList ExpensesModel::menuEntries() const {
    return rowMenuEntries(canChange());
}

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

void ExpensesModel::confirmDelete(const QString& id) {
    if (m_deleting || !m_services)
        return;
    m_deleting = true;
    emit deletingChanged();
    QPointer<ExpensesModel> self(this);
    spawn(runDelete(self, &m_services->repositories(), id, [self](std::optional<QString> failure) {
        self->m_deleting = false;
        emit self->deletingChanged();
        if (failure)
            emit self->failed(*failure);
        else
            emit self->succeeded();
    }));
}

QString ExpensesModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return expensesFilterDescription(texts, {}, std::nullopt);
    std::optional<std::vector<User>> users;
    if (m_services && m_services->users().loaded() && m_services->users().error().isEmpty())
        users = m_services->users().users();
    return expensesFilterDescription(texts, m_filter->record(), users);
}

} // namespace brixo
