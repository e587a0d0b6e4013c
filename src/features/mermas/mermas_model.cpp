/*
 * Feeds the waste list from a repository watch and runs its deletes. Each emission goes through
 * m_join, which pairs the records with the item names; the result is stored in m_joined, and
 * showSearched puts the matching rows into the table. Lookups by row number read the table,
 * lookups by id read m_joined. A delete goes from requestDelete through the confirmation to
 * confirmDelete and runDelete, with the role checked at both public steps.
 */
#include "features/mermas/mermas_model.h"

#include "core/components/date_presets.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/row_actions.h"
#include "core/session/session_services.h"
#include "data/enums/labels/enum_labels.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/merma_repository.h"
#include "data/repositories/product_repository.h"
#include "features/mermas/merma_form_services.h"
#include "features/mermas/merma_writes.h"

#include <algorithm>

namespace brixo {
class MermasModel::Table : public SortableTableModelOf<MermaListRow> {
public:
    Table()
        : SortableTableModelOf<MermaListRow>(mermasTable(currentL10n()), mermaCellText) {
        setExportFileName(QStringLiteral("mermas"));
    }
};

MermasModel::MermasModel(QObject* parent)
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>())
    , m_join(
          this, [this] { return readStockItemNames(repositories()); },
          [this](std::vector<Merma> mermas, const StockItemNameLists& names) {
              return joinMermas(std::move(mermas), *m_names.of(names));
          },
          [this](std::vector<MermaListRow> rows) {
              // Stored before joined() is called, because showSearched filters m_joined.
              m_joined = std::move(rows);
              joined();
          },
          [this](std::exception_ptr error) { showError(error); }) {}

// Defined here because the unique_ptr needs the complete Table type to destroy it, and the header
// only declares that class.
MermasModel::~MermasModel() = default;

SortableTableModel* MermasModel::table() const {
    return m_table.get();
}

const std::vector<MermaListRow>& MermasModel::shown() const {
    return m_table->rows();
}

void MermasModel::setServices(MermaFormServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit dependenciesChanged();
}

void MermasModel::setFilter(MermasFilter* filter) {
    // Kept with its own type beside the base class's copy, as startWatch and filterDescription
    // need the waste filter's own members.
    m_filter = filter;
    setListFilter(filter);
}

// Needs a filter to be set, since its query is read here. The records go to the join and not
// straight to the table, because rows can only be built once the item names have been read.
WatchHandle MermasModel::startWatch(RepositoryProviders& repositories) {
    return repositories.mermaRepository()
        ->watchAllMermas(m_filter->queryFilters())
        .listen([this](std::vector<Merma> mermas) { m_join.push(std::move(mermas)); }, this,
                [this](std::exception_ptr error) { showError(error); });
}

bool MermasModel::showSearched(const QString& searchQuery) {
    // Starts from the full joined list each time, so shortening the search brings rows back
    // without a new query. The result is true when nothing is left to show.
    m_table->setRows(searchMermas(m_joined, searchQuery));
    return m_table->rows().empty();
}

std::optional<Merma> MermasModel::mermaAt(int row) const {
    if (row < 0 || row >= m_table->rowCount())
        return std::nullopt;
    // Read from the table and not from m_joined, whose positions differ once the list is sorted or
    // searched.
    return m_table->rowAt(row)->merma;
}

std::optional<Merma> MermasModel::mermaWithId(const QString& id) const {
    const auto found = std::find_if(m_joined.begin(), m_joined.end(),
                                    [&id](const MermaListRow& row) { return row->merma.id == id; });
    return found == m_joined.end() ? std::nullopt : std::optional((*found)->merma);
}

QString MermasModel::idAt(int row) const {
    const auto merma = mermaAt(row);
    return merma ? merma->id : QString();
}

bool MermasModel::canManage() const {
    // The user is read on each call, so a change of sign-in counts at once. Without services there
    // is no user, and the answer is the one for nobody signed in.
    return canManageMermas(m_services ? m_services->auth().userNow() : std::nullopt);
}

QVariantList MermasModel::quickActions() const {
    return rowQuickActions(canManage());
}

QVariantList MermasModel::menuEntries() const {
    return rowMenuEntries(canManage());
}

QVariantMap MermasModel::detail(const QString& id) const {
    const auto merma = mermaWithId(id);
    if (!merma)
        return {};
    QVariantMap detail{
        {QStringLiteral("id"), merma->id},
        {QStringLiteral("createdAt"), merma->createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
        {QStringLiteral("reason"), label(merma->reason)},
        {QStringLiteral("type"), label(merma->entityType)},
        {QStringLiteral("quantity"), QString::number(merma->quantity, 'f', 2)}};
    if (merma->description)
        detail.insert(QStringLiteral("description"), *merma->description);
    return detail;
}

void MermasModel::requestDelete(const QString& id) {
    if (!canManage()) {
        emit failed(currentL10n().sSoloAdministradoresYGerentesPuedenEliminarMermas());
        return;
    }
    emit confirmationRequested(id);
}

void MermasModel::confirmDelete(const QString& id) {
    // The role is checked again because it may have changed while the confirmation was open. A
    // second confirm during a running delete is ignored.
    if (m_deleting || !m_services || !canManage())
        return;
    m_deleting = true;
    emit deletingChanged();
    // Must be set before runDelete is called, which copies it at its start.
    m_deletingId = id;
    spawn(runDelete(this));
}

// Static and given a QPointer, so that it can finish after the model is gone. Up to the co_await
// it relies on confirmDelete having checked the services.
QCoro::Task<> MermasModel::runDelete(QPointer<MermasModel> self) {
    // The repository pointer and the id are held by the coroutine itself, because deleteMerma
    // takes both by reference and uses them while it waits.
    const std::shared_ptr<MermaRepository> repository = self->m_services->mermaRepository();
    const QString id = self->m_deletingId;
    std::optional<QString> failure;
    try {
        failure = co_await deleteMerma(*repository, id);
    } catch (...) {
        failure = brixo::errorText(std::current_exception());
    }
    // The model may have been destroyed during the wait; nothing of it may be touched then.
    if (!self)
        co_return;
    // Cleared before the outcome is announced, so a handler of failed() can already confirm again.
    self->m_deleting = false;
    emit self->deletingChanged();
    // Tests whether there is a failure, not whether it has text: a refused command without a
    // message gives an empty string and still counts as failed.
    if (failure)
        emit self->failed(currentL10n().sErrorErr(*failure));
    else
        emit self->succeeded(currentL10n().sMermaEliminadaExitosamente());
}

QString MermasModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return buildFilterDescription(texts, {});
    const MermasFilterRecord& r = m_filter->record();
    // A criterion that isn't set is passed as no value instead of an empty text.
    return buildFilterDescription(
        texts, {{QStringLiteral("Fecha"), formatDateRange(texts, r.startDate, r.endDate)},
                {texts.sRazon(), r.reason ? std::optional(label(*r.reason)) : std::nullopt},
                {QStringLiteral("Tipo"), r.entityType ? std::optional(label(*r.entityType)) : std::nullopt},
                {texts.sBusqueda(), r.searchQuery.isEmpty() ? std::nullopt : std::optional(r.searchQuery)}});
}

} // namespace brixo
