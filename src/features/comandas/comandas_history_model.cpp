/*
 * Fills the history table from a watched query and narrows the result by status and search text
 * without asking again. Each list that arrives passes through keepQueried, which prepares one row
 * pointer and one search text per entry, and showSearched then picks the rows the table keeps. The
 * rows are pointers into the model's own list, so the order in which lists are replaced and freed
 * matters. The area choices load separately in a coroutine, where a generation number lets only
 * the latest load store its result.
 */
#include "features/comandas/comandas_history_model.h"

#include "core/components/date_presets.h"
#include "core/components/rebind.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "data/enums/labels/enum_labels.h"
#include "data/enums/stored_enum.h"
#include "data/models/comanda_display_id.h"
#include "data/providers/area_commands.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/comandas_repository.h"
#include "features/comandas/card_actions.h"
#include "features/comandas/comanda_card_list_model.h"
#include "features/comandas/comandas_history_filter.h"
#include "features/comandas/comandas_history_table.h"

#include <algorithm>

namespace brixo {

class ComandasHistoryModel::Table : public SortableTableModelOf<HistoryRow> {
public:
    // The column titles are read from the current language once, when the table is made.
    Table()
        : SortableTableModelOf<HistoryRow>(historyTable(currentL10n()), historyCellText) {
        setExportFileName(QStringLiteral("comandas"));
    }
};

ComandasHistoryModel::ComandasHistoryModel(QObject* parent)
    : FilteredListModel(parent)
    , m_table(std::make_unique<Table>()) {}

// Defined here, where Table is a complete type, because the unique_ptr needs that to delete it.
ComandasHistoryModel::~ComandasHistoryModel() = default;

SortableTableModel* ComandasHistoryModel::table() const {
    return m_table.get();
}

void ComandasHistoryModel::setFilter(ComandasHistoryFilter* filter) {
    // Set before the base class is given the filter, since startWatch and showSearched read
    // m_filter.
    m_filter = filter;
    setListFilter(filter);
}

void ComandasHistoryModel::setAreaCommands(AreaCommands* commands) {
    // The binding makes later area changes reload the choices; the direct call below does the
    // first load.
    if (!rebind(m_areaCommands, commands, this, &AreaCommands::areasChanged,
                &ComandasHistoryModel::loadAreas))
        return;
    emit dependenciesChanged();
    loadAreas();
}

WatchHandle ComandasHistoryModel::startWatch(RepositoryProviders& repositories) {
    return repositories.comandasRepository()
        ->watchComandasHistory(m_filter->queryFilters())
        .listen(
            [this](std::vector<ComandaHistoryEntry> entries) {
                // The rows and search texts must be in place before joined, because showSearched
                // works from them.
                keepQueried(std::move(entries));
                joined();
            },
            this, [this](std::exception_ptr error) { showError(error); });
}

void ComandasHistoryModel::keepQueried(std::vector<ComandaHistoryEntry> entries) {
    // Moving a vector keeps its elements at their addresses, so the pointers the table still holds
    // into the former list stay valid while m_replaced owns it.
    m_replaced = std::exchange(m_queried, std::move(entries));
    m_queriedRows.clear();
    m_queriedRows.reserve(m_queried.size());
    m_searchTexts.clear();
    m_searchTexts.reserve(m_queried.size());
    // Shared by the whole list: a product found in 200 entries is lower-cased once.
    LowerCaseNames names;
    for (const ComandaHistoryEntry& entry : m_queried) {
        m_searchTexts.push_back(searchTexts(entry, names));
        // The address holds because m_queried is neither grown nor reordered until the next list
        // replaces it.
        m_queriedRows.push_back(&entry);
    }
}

// The index is the same in m_queried and m_searchTexts. The status is compared first, as it is
// cheaper than the text search, and an entry has to pass both.
bool ComandasHistoryModel::kept(std::size_t index, const std::optional<ComandaStatus>& status,
                                const HistorySearchNeedle& needle) const {
    if (status && m_queried[index].comanda.status != *status)
        return false;
    return needle.text.empty() || matchesSearch(m_searchTexts[index], needle);
}

bool ComandasHistoryModel::showSearched(const QString& searchQuery) {
    const HistorySearchNeedle needle = searchNeedle(searchQuery);
    const std::optional<ComandaStatus> status = m_filter ? m_filter->record().status : std::nullopt;
    // One flag per entry, in the order of m_queriedRows: with three entries of which only the
    // second is listo, choosing listo gives false, true, false.
    std::vector<bool> keep(m_queried.size());
    for (std::size_t i = 0; i < m_queried.size(); ++i)
        keep[i] = kept(i, status, needle);
    m_table->setRowsKept(m_queriedRows, keep);
    // The table's rows now point into m_queried, so the former list can be freed; doing this
    // before setRowsKept would leave the table with dangling pointers.
    m_replaced = {};
    // True means that nothing is left to show.
    return m_table->rows().empty();
}

const std::vector<HistoryRow>& ComandasHistoryModel::shown() const {
    return m_table->rows();
}

void ComandasHistoryModel::loadAreas() {
    if (!m_areaCommands)
        return;
    // Numbers this load: if load 1 ends after load 2 has begun, it finds 2 here and drops its
    // result.
    const int generation = ++m_areasGeneration;
    m_areasLoading = true;
    emit areasChanged();
    spawn(loadAreasInto(this, generation, m_areaCommands));
}

// Parameters, not captures: they live in the coroutine's frame for as long as it runs.
QCoro::Task<> ComandasHistoryModel::loadAreasInto(QPointer<ComandasHistoryModel> self, int generation,
                                                  QPointer<AreaCommands> commands) {
    // The result stays in locals during the wait, because the model may be destroyed before it
    // ends.
    std::vector<Area> areas;
    bool failed = false;
    try {
        areas = co_await commands->getAreas();
    } catch (...) {
        failed = true;
    }
    // self has to be tested first, as the generation is read through it. A newer load will store
    // its own result and clear the loading flag.
    if (!self || generation != self->m_areasGeneration)
        co_return;
    // After a failure this list is empty, so the former choices go away and areasFailed tells the
    // page why.
    self->m_areas = std::move(areas);
    self->m_areasLoading = false;
    self->m_areasFailed = failed;
    emit self->areasChanged();
    // The subtitle names the chosen area, which filterDescription can look up only once the areas
    // are stored and m_areasLoading is false.
    self->m_table->setExportSubtitle(self->filterDescription());
}

QVariantList ComandasHistoryModel::areaChoices() const {
    QVariantList choices;
    for (const Area& area : m_areas)
        choices.append(QVariantMap{{QStringLiteral("id"), area.id}, {QStringLiteral("name"), area.name}});
    return choices;
}

QVariantList ComandasHistoryModel::statusChoices() {
    // The -1 equals the filter's statusIndex when no status is set, so this choice stands for the
    // unfiltered state.
    QVariantList choices{
        QVariantMap{{QStringLiteral("value"), -1}, {QStringLiteral("label"), currentL10n().sTodos()}}};
    for (const ComandaStatus status : enumValues<ComandaStatus>())
        choices.append(
            QVariantMap{{QStringLiteral("value"), int(status)}, {QStringLiteral("label"), label(status)}});
    return choices;
}

QString ComandasHistoryModel::filterDescription() const {
    const AppLocalizations& texts = currentL10n();
    if (!m_filter)
        return buildFilterDescription(texts, {});
    // Stays unset while the areas load or when the chosen id is not among them, so no raw id gets
    // into the description.
    std::optional<QString> areaName;
    const ComandasHistoryFilterRecord& record = m_filter->record();
    if (record.areaId && !m_areasLoading) {
        const auto found = std::find_if(m_areas.begin(), m_areas.end(),
                                        [&](const Area& a) { return a.id == *record.areaId; });
        if (found != m_areas.end())
            areaName = found->name;
    }
    const auto status = record.status;
    const QString& search = record.searchQuery;
    return buildFilterDescription(
        texts, {{texts.sFecha(), formatDateRange(texts, record.startDate, record.endDate)},
                {texts.productAreaLabel(), areaName},
                {texts.productStatus(), status ? std::optional(label(*status)) : std::nullopt},
                {texts.sBusqueda(), search.isEmpty() ? std::nullopt : std::optional(search)}});
}

QVariantMap ComandasHistoryModel::rowInfo(int row) const {
    // Checked before rowAt, whose pointer is followed right away; a row outside the table gives an
    // empty map.
    if (row < 0 || row >= m_table->rowCount())
        return {};
    const Comanda& comanda = m_table->rowAt(row)->comanda;
    return {{QStringLiteral("status"), int(comanda.status)},
            {QStringLiteral("statusLabel"), label(comanda.status)},
            {QStringLiteral("statusColor"), statusColor(comanda.status)},
            {QStringLiteral("displayId"), formatComandaDisplayId(comanda.id, comanda.turnNumber)},
            {QStringLiteral("saleId"), comanda.saleId.value_or(QString())}};
}

QVariantMap ComandasHistoryModel::detail(int row) const {
    if (row < 0 || row >= m_table->rowCount())
        return {};
    const ComandaHistoryEntry& entry = *m_table->rowAt(row);
    const Comanda& comanda = entry.comanda;
    // A missing record and an empty name both show as a dash.
    const auto orDash = [](const std::optional<QString>& text) {
        return text && !text->isEmpty() ? *text : QStringLiteral("-");
    };
    // Built on rowInfo, so the dialog and the row agree on status, display id and sale id.
    QVariantMap detail = rowInfo(row);
    detail.insert(QStringLiteral("id"), comanda.id);
    detail.insert(QStringLiteral("createdAt"),
                  comanda.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    detail.insert(QStringLiteral("areaName"),
                  orDash(entry.area ? std::optional(entry.area->name) : std::nullopt));
    detail.insert(QStringLiteral("cartName"),
                  orDash(entry.cartInstance ? std::optional(entry.cartInstance->name) : std::nullopt));
    detail.insert(QStringLiteral("userName"),
                  orDash(entry.user ? std::optional(entry.user->name) : std::nullopt));
    detail.insert(QStringLiteral("turnStart"), entry.workingTurn ? entry.workingTurn->startTime.toString(
                                                                       QStringLiteral("dd/MM/yyyy HH:mm"))
                                                                 : QStringLiteral("-"));
    // Passed on only for a cancelled comanda; for the others the text is empty even if the record
    // holds a reason.
    detail.insert(QStringLiteral("cancellationReason"), comanda.status == ComandaStatus::cancelado
                                                            ? comanda.cancellationReason.value_or(QString())
                                                            : QString());
    detail.insert(QStringLiteral("items"), itemRows(entry.items));
    return detail;
}

} // namespace brixo
