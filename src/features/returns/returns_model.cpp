/*
 * Feeds the returns screen from a repository watch. Each delivered list is kept in m_returns, from
 * which showSearched fills the key figures and the table together. Deleting takes two steps:
 * requestDelete checks the role and asks for confirmation, and deleteRecord does the work through
 * the repository. Opening a return's sale runs as a separate task that answers with a signal.
 */
#include "features/returns/returns_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/row_actions.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/return_repository.h"
#include "data/repositories/sales_repository.h"
#include "features/returns/return_rows.h"
#include "features/returns/return_services.h"
#include "network/commands/command_gateway.h"

namespace brixo {
namespace {

// Returns are deleted, never edited.
QVariantList withoutEdit(QVariantList actions) {
    // The list is taken by value, so the caller's own copy keeps its entries.
    actions.removeIf([](const QVariant& action) {
        return action.toMap().value(QStringLiteral("action")).toString() == QLatin1String("edit");
    });
    return actions;
}

// Read on every request: a further return or its undo changes the sale's returned total.
QCoro::Task<> findTransaction(QPointer<ReturnsModel> model, std::shared_ptr<SalesRepository> sales, QString saleId) {
    // The parameters live in the coroutine frame: the shared pointer keeps the repository alive
    // until the read ends, and the QPointer does not keep the model alive.
    QCoro::Task<std::optional<TransactionItem>> reading = sales->getTransactionById(std::move(saleId));
    const std::optional<TransactionItem> found = co_await std::move(reading);
    // The model may have been destroyed during the read; the QPointer is then null and the result
    // is dropped.
    if (model && found)
        emit model->transactionFound(QVariant::fromValue(*found));
}

} // namespace

class ReturnsModel::Table : public SortableTableModelOf<SaleReturn> {
public:
    Table()
        : SortableTableModelOf<SaleReturn>(returnsTable(currentL10n()), returnCellText) {
        setExportFileName(QStringLiteral("devoluciones"));
    }
};

ReturnsModel::ReturnsModel(QObject* parent)
    : RecordListModel(parent)
    , m_table(std::make_unique<Table>()) {
    // The search is part of the repository query, which is why showSearched ignores its argument.
    searchInQuery();
}

// Defined here because the unique_ptr can only delete Table where that class is complete.
ReturnsModel::~ReturnsModel() = default;

SortableTableModel* ReturnsModel::table() const {
    return m_table.get();
}

void ReturnsModel::setFilter(ReturnsFilter* filter) {
    // Set before the base class is told, so that a watch started from there already finds the new
    // filter.
    m_filter = filter;
    setListFilter(filter);
}

void ReturnsModel::setServices(ReturnServices* services) {
    m_services = services;
    setScreenServices(services);
}

WatchHandle ReturnsModel::startWatch(RepositoryProviders& repositories) {
    // Needs a filter to be set, since m_filter is dereferenced to build the query.
    return repositories.returnRepository()
        ->watchAllReturns(m_filter->queryFilters())
        .listen(
            [this](std::vector<SaleReturn> returns) {
                // Must be stored before joined(), because showSearched reads the rows from here.
                m_returns = std::move(returns);
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

bool ReturnsModel::showSearched(const QString&) {
    // Figures and rows come from the same list, so the cards and the table agree. The result tells
    // whether that list is empty.
    m_figures = returnsKeyFigures(m_returns);
    m_table->setRows(m_returns);
    return m_returns.empty();
}

bool ReturnsModel::canDelete() const {
    return canChangeRows();
}

QVariantList ReturnsModel::quickActions() const {
    return withoutEdit(rowQuickActions(canDelete()));
}

QVariantList ReturnsModel::menuEntries() const {
    return withoutEdit(rowMenuEntries(canDelete()));
}

QVariantMap ReturnsModel::detail(int row) const {
    if (row < 0 || row >= m_table->rowCount())
        return {};
    return returnDetail(m_table->rowAt(row));
}

void ReturnsModel::requestDelete(const QString& id) {
    // Asked again here, since the menu or sheet reflects the rights at the time it was built.
    if (!canDelete()) {
        emit failed(currentL10n().sSoloAdministradoresYGerentesPuedenEliminarDevoluciones());
        return;
    }
    // Nothing is deleted yet; the id only goes out to be confirmed.
    emit confirmationRequested(id);
}

QCoro::Task<CommandResult> ReturnsModel::deleteRecord(RepositoryProviders& repositories, const QString& id) {
    return deleteThrough(repositories.returnRepository(), id);
}

void ReturnsModel::deleted() {
    emit succeeded(currentL10n().sDevolucionEliminadaExitosamente());
}

void ReturnsModel::openTransaction(const QString& saleId) {
    if (m_services && !saleId.isEmpty())
        spawn(findTransaction(this, m_services->repositories().salesRepository(), saleId));
}

QString ReturnsModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    // Without a filter, a default record and no user list stand in, so the description can still
    // be built.
    if (!m_filter)
        return returnsFilterDescription(texts, {}, std::nullopt);
    return returnsFilterDescription(texts, m_filter->record(), loadedUsers());
}

} // namespace brixo
