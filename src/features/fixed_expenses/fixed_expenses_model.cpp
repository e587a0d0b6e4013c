/*
 * Feeds the fixed expenses table from a repository watch and runs the pause, resume and delete
 * writes. Each result of the watch is stored, then turned into figures and table rows by
 * showSearched. Writes go through run, which allows one at a time and reports the outcome by
 * signal. They do not touch the stored list themselves, so the rows change only when the watch
 * delivers again.
 */
#include "features/fixed_expenses/fixed_expenses_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/enums/labels/enum_labels.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/fixed_expense_repository.h"
#include "features/fixed_expenses/fixed_expense_services.h"
#include "network/commands/command_gateway.h"

namespace brixo {
namespace {

using Write = std::function<QCoro::Task<>(FixedExpenseRepository&)>;

// The parameters are taken by value because the coroutine can outlive the call that started it.
// Getting the repository sits inside the try as well, so a failure there is reported like a failed
// write.
QCoro::Task<> runWrite(QPointer<FixedExpensesModel> model, RepositoryProviders* repositories, Write write,
                       std::function<void(std::optional<QString>)> done) {
    std::optional<QString> failure;
    try {
        const std::shared_ptr<FixedExpenseRepository> repository = repositories->fixedExpenseRepository();
        co_await write(*repository);
    } catch (...) {
        failure = friendlyWriteFailure(std::current_exception());
    }
    // The model may have been destroyed while the write was suspended. The callback uses its
    // pointer without a check of its own, so this test must stay before it.
    if (model)
        done(failure);
}

FixedExpenseFrequency frequencyNamed(const QString& name) {
    return fixedExpenseFrequencyFromDbValue(name);
}

} // namespace

// The column titles are taken from the language current at construction.
class FixedExpensesModel::Table : public SortableTableModelOf<FixedExpense> {
public:
    Table()
        : SortableTableModelOf<FixedExpense>(fixedExpensesTable(currentL10n()), fixedExpenseCellText) {
        setExportFileName(QStringLiteral("gastos_fijos"));
    }
};

FixedExpensesModel::FixedExpensesModel(QObject* parent)
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>()) {
    searchInQuery();
}

// Defined here because unique_ptr needs the complete Table type to delete it, and the header only
// declares that type.
FixedExpensesModel::~FixedExpensesModel() = default;

SortableTableModel* FixedExpensesModel::table() const {
    return m_table.get();
}

void FixedExpensesModel::setFilter(FixedExpensesFilter* filter) {
    // Stored before the base class is told, so that startWatch finds the new filter if it is
    // called from there.
    m_filter = filter;
    setListFilter(filter);
}

void FixedExpensesModel::setServices(FixedExpenseServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit dependenciesChanged();
    setRepositories(services ? &services->repositories() : nullptr);
}

// Expects m_filter to be set, as the query is built from it.
WatchHandle FixedExpensesModel::startWatch(RepositoryProviders& repositories) {
    return repositories.fixedExpenseRepository()
        ->watchAllFixedExpenses(m_filter->queryFilters())
        .listen(
            [this](std::vector<FixedExpense> fixedExpenses) {
                // The list must be in place before joined(), because showSearched reads it from
                // the member.
                m_fixedExpenses = std::move(fixedExpenses);
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

// The search text is ignored because the query has already applied it. The figures therefore cover
// just the expenses found, and the result tells whether there are none.
bool FixedExpensesModel::showSearched(const QString&) {
    m_figures = fixedExpenseFigures(m_fixedExpenses);
    m_table->setRows(m_fixedExpenses);
    return m_fixedExpenses.empty();
}

QVariantMap FixedExpensesModel::fixedExpenseAt(int row) const {
    if (row < 0 || row >= m_table->rowCount())
        return {};
    const FixedExpense& f = m_table->rowAt(row);
    // A missing date is passed as an invalid QDateTime, and the frequency as its enum number
    // rather than its name.
    return {{QStringLiteral("id"), f.id},
            {QStringLiteral("category"), f.category},
            {QStringLiteral("description"), f.description},
            {QStringLiteral("amount"), f.amount},
            {QStringLiteral("userId"), f.userId},
            {QStringLiteral("frequency"), int(f.frequency)},
            {QStringLiteral("frequencyInterval"), f.frequencyInterval},
            {QStringLiteral("scheduleData"), f.scheduleData},
            {QStringLiteral("lastGeneratedDate"), f.lastGeneratedDate.value_or(QDateTime())},
            {QStringLiteral("endDate"), f.endDate.value_or(QDateTime())},
            {QStringLiteral("active"), f.active},
            {QStringLiteral("createdAt"), f.createdAt},
            {QStringLiteral("deleteQuestion"), currentL10n().sEliminarArg0(f.description)}};
}

QString FixedExpensesModel::frequencyLabel(const QString& name) const {
    return label(frequencyNamed(name));
}

QColor FixedExpensesModel::frequencyColor(const QString& name) const {
    // The qualification is needed: inside the class, the member of the same name hides the free
    // function.
    return brixo::frequencyColor(frequencyNamed(name));
}

// A request made while another write is running, or without services, is dropped with no signal at
// all.
void FixedExpensesModel::run(Write write) {
    if (m_busy || !m_services)
        return;
    m_busy = true;
    emit busyChanged();
    QPointer<FixedExpensesModel> self(this);
    spawn(runWrite(self, &m_services->repositories(), std::move(write), [self](std::optional<QString> failure) {
        // Busy is cleared before the outcome is signalled, so a handler of succeeded or failed can
        // start the next write at once.
        self->m_busy = false;
        emit self->busyChanged();
        if (failure)
            emit self->failed(*failure);
        else
            emit self->succeeded();
    }));
}

void FixedExpensesModel::setActive(const QString& id, bool active) {
    // The id is captured by copy, since the write may still be running after the caller's string
    // is gone.
    run([id, active](FixedExpenseRepository& repository) { return repository.updateActive(id, active); });
}

void FixedExpensesModel::confirmDelete(const QString& id) {
    // runWrite recognises a failure only as an exception, which is why the result of the delete
    // passes through orThrow.
    run([id](FixedExpenseRepository& repository) -> QCoro::Task<> {
        return orThrow(repository.deleteById(id));
    });
}

QString FixedExpensesModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    return fixedExpensesFilterDescription(texts, m_filter ? m_filter->record() : FixedExpensesFilterRecord{});
}

} // namespace brixo
