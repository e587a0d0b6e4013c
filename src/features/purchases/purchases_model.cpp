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

QCoro::Task<> runDelete(QPointer<PurchasesModel> model, std::shared_ptr<PurchaseRepository> repository, QString id,
                        std::function<void(std::optional<QString>)> done) {
    std::optional<QString> failure;
    try {
        // A client's refused command is a failure as a thrown refusal is.
        QCoro::Task<CommandResult> deleting = repository->deleteById(std::move(id));
        co_await orThrow(std::move(deleting));
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (model)
        done(failure);
}

QCoro::Task<> confirmWhenFound(QPointer<PurchasesModel> model, std::shared_ptr<PurchaseRepository> repository,
                               QString id) {
    QCoro::Task<std::optional<PurchaseWithItems>> reading = repository->getPurchaseWithItems(id);
    const std::optional<PurchaseWithItems> found = co_await std::move(reading);
    if (model && found)
        emit model->confirmationRequested(id);
}

} // namespace

class PurchasesModel::Table : public SortableTableModelOf<PurchaseRow> {
public:
    Table()
        : SortableTableModelOf<PurchaseRow>(purchasesTable(currentL10n()), purchaseCellText) {
        setExportFileName(QStringLiteral("compras"));
    }
};

PurchasesModel::PurchasesModel(QObject* parent)
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>()) {
    searchInQuery();
}

PurchasesModel::~PurchasesModel() = default;

SortableTableModel* PurchasesModel::table() const {
    return m_table.get();
}

void PurchasesModel::setFilter(PurchasesFilter* filter) {
    m_filter = filter;
    setListFilter(filter);
}

void PurchasesModel::setServices(PurchaseServices* services) {
    if (services == m_services)
        return;
    if (m_services)
        disconnect(&m_services->users(), nullptr, this, nullptr);
    m_services = services;
    if (m_services) {
        connect(&m_services->users(), &UserListState::usersChanged, this, [this] {
            m_table->setExportSubtitle(filterDescription());
            if (!loading() && errorText().isEmpty())
                showRows();
        });
        (void)m_services->users().users();
    }
    emit dependenciesChanged();
    setRepositories(services ? &services->repositories() : nullptr);
}

WatchHandle PurchasesModel::startWatch(RepositoryProviders& repositories) {
    return repositories.purchaseRepository()
        ->watchAllPurchases(m_filter->queryFilters())
        .listen(
            [this](std::vector<Purchase> purchases) {
                m_purchases = std::move(purchases);
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

bool PurchasesModel::showSearched(const QString&) {
    showRows();
    return m_purchases.empty();
}

void PurchasesModel::showRows() {
    static const std::vector<User> none;
    const std::vector<User>& users =
        m_services && m_services->users().loaded() ? m_services->users().users() : none;
    m_table->setRows(purchaseRows(m_purchases, users));
}

bool PurchasesModel::canChange() const {
    return canChangeListRows(m_services ? m_services->auth().userNow() : std::nullopt);
}

QVariantList PurchasesModel::quickActions() const {
    return rowQuickActions(canChange());
}

QVariantList PurchasesModel::menuEntries() const {
    return rowMenuEntries(canChange());
}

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

void PurchasesModel::confirmDelete(const QString& id) {
    if (m_deleting || !m_services)
        return;
    m_deleting = true;
    emit deletingChanged();
    QPointer<PurchasesModel> self(this);
    spawn(runDelete(self, m_services->repositories().purchaseRepository(), id,
                    [self](std::optional<QString> failure) {
                        self->m_deleting = false;
                        emit self->deletingChanged();
                        const AppLocalizations& texts = currentL10n();
                        if (failure)
                            emit self->failed(texts.sErrorErr(*failure));
                        else
                            emit self->succeeded(texts.sCompraEliminadaExitosamente());
                    }));
}

QString PurchasesModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return purchasesFilterDescription(texts, {}, std::nullopt);
    std::optional<std::vector<User>> users;
    if (m_services && m_services->users().loaded() && m_services->users().error().isEmpty())
        users = m_services->users().users();
    return purchasesFilterDescription(texts, m_filter->record(), users);
}

} // namespace brixo
