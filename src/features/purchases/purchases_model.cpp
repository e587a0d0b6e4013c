/*
 * Feeds a sortable table from a watch on the repository's purchases. Each delivery replaces
 * m_purchases, and showRows joins that list with the known users, so new user names need no new
 * read of the purchases. A delete begins in requestDelete, which reads the purchase back and asks
 * for confirmation by signal; deleteRecord does the deletion and deleted reports its success.
 */
#include "features/purchases/purchases_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/row_actions.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/purchase_repository.h"
#include "features/purchases/purchase_services.h"
#include "network/commands/command_gateway.h"

namespace brixo {
namespace {

// The coroutine may outlast the call that started it, so it takes the id by value and shares
// ownership of the repository. The model is only watched, as it can be destroyed during the read.
QCoro::Task<> confirmWhenFound(QPointer<PurchasesModel> model, std::shared_ptr<PurchaseRepository> repository,
                               QString id) {
    QCoro::Task<std::optional<PurchaseWithItems>> reading = repository->getPurchaseWithItems(id);
    const std::optional<PurchaseWithItems> found = co_await std::move(reading);
    // The model is tested after the wait, because the pointer turns null if the model has gone
    // meanwhile.
    if (model && found)
        emit model->confirmationRequested(id);
}

} // namespace

class PurchasesModel::Table : public SortableTableModelOf<PurchaseRow> {
public:
    // Column titles are fixed here, in the language current at construction.
    Table()
        : SortableTableModelOf<PurchaseRow>(purchasesTable(currentL10n()), purchaseCellText) {
        setExportFileName(QStringLiteral("compras"));
    }
};

PurchasesModel::PurchasesModel(QObject* parent)
    : RecordListModel(parent)
    , m_table(std::make_unique<Table>()) {
    searchInQuery();
}

// Defined here because unique_ptr needs the complete Table to delete it, and the header only
// declares that class.
PurchasesModel::~PurchasesModel() = default;

SortableTableModel* PurchasesModel::table() const {
    return m_table.get();
}

void PurchasesModel::setFilter(PurchasesFilter* filter) {
    m_filter = filter;
    setListFilter(filter);
}

void PurchasesModel::setServices(PurchaseServices* services) {
    m_services = services;
    setScreenServices(services);
}

// Rows are rebuilt only once loading has ended without an error; otherwise m_purchases may not
// belong to what the list is showing.
void PurchasesModel::usersChanged() {
    RecordListModel::usersChanged();
    if (!loading() && errorText().isEmpty())
        showRows();
}

// A filter must be set before this runs, since its query is read from m_filter.
WatchHandle PurchasesModel::startWatch(RepositoryProviders& repositories) {
    return repositories.purchaseRepository()
        ->watchAllPurchases(m_filter->queryFilters())
        .listen(
            [this](std::vector<Purchase> purchases) {
                // The list is stored before joined(), so that rows built from there on use the new
                // purchases.
                m_purchases = std::move(purchases);
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

// The search text is unused because the repository's result already reflects it. The return value
// is true when no purchase was found.
bool PurchasesModel::showSearched(const QString&) {
    showRows();
    return m_purchases.empty();
}

void PurchasesModel::showRows() {
    m_table->setRows(purchaseRows(m_purchases, rowUsers()));
}

bool PurchasesModel::canChange() const {
    return canChangeRows();
}

QVariantList PurchasesModel::quickActions() const {
    return rowQuickActions(canChange());
}

QVariantList PurchasesModel::menuEntries() const {
    return rowMenuEntries(canChange());
}

// The bounds are checked first because the row may come from QML and no longer exist.
QString PurchasesModel::idAt(int row) const {
    if (row < 0 || row >= m_table->rowCount())
        return {};
    return m_table->rowAt(row).purchase.id;
}

void PurchasesModel::requestDelete(const QString& id) {
    if (!m_services || id.isEmpty())
        return;
    spawn(confirmWhenFound(this, m_services->repositories().purchaseRepository(), id));
}

QCoro::Task<CommandResult> PurchasesModel::deleteRecord(RepositoryProviders& repositories,
                                                        const QString& id) {
    return deleteThrough(repositories.purchaseRepository(), id);
}

void PurchasesModel::deleted() {
    emit succeeded(currentL10n().sCompraEliminadaExitosamente());
}

// Without a filter, an empty record and no user list are described instead.
QString PurchasesModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return purchasesFilterDescription(texts, {}, std::nullopt);
    return purchasesFilterDescription(texts, m_filter->record(), loadedUsers());
}

} // namespace brixo
