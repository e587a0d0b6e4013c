/*
 * Keeps a searchable, exportable list of catalogue items and does the heavy work on a pool thread.
 * A list given to setItems goes through runPreparation to prepare, which converts, normalizes,
 * filters and plans it, and then to show, which swaps it in and updates the rows. Rows are
 * pointers into the shared item list, so that list must outlive them. Three generation counters
 * tell a returning preparation whether the list, the rows or the filter changed while it ran. A
 * query change filters the held list directly, unless a list is still loading.
 */
#include "features/catalogue_search/catalogue_items_model.h"

#include "core/export/pdf_exporter.h"
#include "core/export/save_file_requests.h"
#include "core/export/xls_exporter.h"
#include "core/formatting/text_normalizer.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/repository_providers.h"

#include <QCoroFuture>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <tuple>

namespace brixo {
namespace {

const QString& nameOf(const InventoryItemViewModel& item) {
    // The spelled-out reference return type matters: without it the lambda would return a copy,
    // and this function a dangling reference.
    return std::visit([](const auto& held) -> const QString& { return held.name; }, item);
}
const QString& codeOf(const InventoryItemViewModel& item) {
    return std::visit([](const auto& held) -> const QString& { return held.code; }, item);
}
const QString& idOf(const InventoryItemViewModel& item) {
    return std::visit([](const auto& held) -> const QString& { return held.id; }, item);
}

// Pictures of the same bytes (their names only tell copies apart); shared bytes are not compared again.
bool sameImages(const std::optional<QList<PlatformImage>>& a, const std::optional<QList<PlatformImage>>& b) {
    // No pictures set and an empty picture list count as different.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    const auto sameBytes = [](const PlatformImage& left, const PlatformImage& right) {
        return (left.bytes.constData() == right.bytes.constData() &&
                left.bytes.size() == right.bytes.size()) ||
               left.bytes == right.bytes;
    };
    return std::equal(a->cbegin(), a->cend(), b->cbegin(), b->cend(), sameBytes);
}

const std::optional<QList<PlatformImage>>& imagesOf(const InventoryItemViewModel& item) {
    return std::visit(
        [](const auto& held) -> const std::optional<QList<PlatformImage>>& { return held.images; }, item);
}

// Whether a row of `b` shows what a row of `a` showed, pictures aside: the facts the roles read (the recipe,
// description, area, category and dates are in none of them). The pictures of a shown item change on this
// thread while a pool thread compares the rest, so they are compared apart.
bool sameFacts(const ProductViewModel& a, const ProductViewModel& b) {
    // A fact that a role starts to show must be added here, or a change in it reaches no view when
    // a list is updated by plan.
    return std::tie(a.id, a.name, a.code, a.unitaryPriceBuy, a.unitaryPriceSell, a.stock, a.stockMin,
                    a.active) == std::tie(b.id, b.name, b.code, b.unitaryPriceBuy, b.unitaryPriceSell,
                                          b.stock, b.stockMin, b.active);
}
bool sameFacts(const IngredientViewModel& a, const IngredientViewModel& b) {
    return std::tie(a.id, a.name, a.code, a.unitaryPriceBuy, a.unit, a.stock, a.stockMin) ==
           std::tie(b.id, b.name, b.code, b.unitaryPriceBuy, b.unit, b.stock, b.stockMin);
}
bool sameFacts(const InventoryItemViewModel& a, const InventoryItemViewModel& b) {
    // Must come before the std::get below, which throws when b holds the other type. A product and
    // an ingredient with the same id therefore count as changed.
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto& held) { return sameFacts(held, std::get<std::decay_t<decltype(held)>>(b)); }, a);
}

// Frees a large value on a pool thread rather than on this one.
template <class T> void freeOffThread(T value) {
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held]() mutable { held.reset(); });
}

} // namespace

// The steps that turn shown rows into wanted ones: removals, moves of single rows and inserts, in order.
struct CatalogueItemsModel::RowPlan {
    struct Step {
        enum class Kind { remove, insert, move } kind;
        // A removal or insert of rows first to last; a move of row first to row last.
        int first;
        int last;
    };
    std::vector<Step> steps;
    // Rows whose facts changed, pictures aside.
    std::vector<int> changed;
    // For each wanted row, the item it showed before (none for an inserted one).
    Rows before;
};

// What the pool thread hands back. The entry of texts at a position belongs to the item there,
// index maps an id to that position, and kept points into items, so these must be taken over
// together.
struct CatalogueItemsModel::Prepared {
    std::shared_ptr<Items> items;
    std::vector<SearchTexts> texts;
    QHash<QString, CachedTexts> cache;
    QHash<QString, int> index;
    Rows kept;
    std::optional<RowPlan> plan;
};

// Everything prepare needs, copied or shared beforehand, so that it reads no member of the model
// from the pool thread.
struct CatalogueItemsModel::Job {
    Convert convert;
    QHash<QString, CachedTexts> cache;
    Filter filter;
    // Keeps the shown rows' items alive; only their facts are read, never their pictures.
    std::shared_ptr<const Items> shownItems;
    Rows shown;
    bool plans = false;
};

CatalogueItemsModel::CatalogueItemsModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_items(std::make_shared<Items>()) {}

CatalogueItemsModel::~CatalogueItemsModel() = default;

int CatalogueItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant CatalogueItemsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == IdRole)
        return idAt(index.row());
    return rowData(*m_rows[std::size_t(index.row())], role);
}

QVariant CatalogueItemsModel::rowData(const InventoryItemViewModel& item, int role) const {
    return InventoryItemListModel::itemData(item, role);
}

QHash<int, QByteArray> CatalogueItemsModel::roleNames() const {
    auto roles = InventoryItemListModel::itemRoleNames();
    roles.insert(IdRole, "itemId");
    return roles;
}

void CatalogueItemsModel::setRepositories(RepositoryProviders* repositories) {
    if (repositories == m_repositories)
        return;
    if (m_repositories)
        disconnect(m_repositories, nullptr, this, nullptr);
    m_repositories = repositories;
    if (m_repositories)
        connect(m_repositories, &RepositoryProviders::repositoriesChanged, this,
                &CatalogueItemsModel::restart);
    emit repositoriesChanged();
    restart();
}

void CatalogueItemsModel::setSaveFiles(SaveFileRequests* requests) {
    if (requests == m_saveFiles)
        return;
    m_saveFiles = requests;
    m_chooser = requests;
    emit saveFilesChanged();
}

void CatalogueItemsModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    refilter();
    emit queryChanged();
}

bool CatalogueItemsModel::offersCreate() const {
    // An empty result offers a new item only once a list has arrived without error; while loading,
    // having no rows proves nothing.
    return !m_loading && m_errorText.isEmpty() && m_rows.empty() && !m_query.isEmpty();
}

// Does no range check: row must lie between 0 and count() - 1. The reference points into the
// current list and must not be kept past the next one.
const InventoryItemViewModel& CatalogueItemsModel::itemAt(int row) const {
    return *m_rows[std::size_t(row)];
}

QString CatalogueItemsModel::idAt(int row) const {
    return row >= 0 && row < count() ? idOf(itemAt(row)) : QString();
}

void CatalogueItemsModel::restart() {
    m_watch.stop();
    // A preparation already on the pool runs to its end; the new number makes runPreparation
    // discard its result.
    ++m_listGeneration;
    m_pending.reset();
    if (!m_repositories)
        return;
    m_loading = true;
    m_errorText.clear();
    emit stateChanged();
    try {
        m_watch = listen(*m_repositories);
    } catch (...) {
        setFailed(friendlyErrorMessage(currentL10n(), std::current_exception()));
    }
}

void CatalogueItemsModel::setItems(Convert convert, Arrived arrived) {
    Preparation next{std::move(convert), std::move(arrived)};
    if (!m_preparing) {
        startPreparation(std::move(next));
        return;
    }
    // Only the newest waiting list is kept. If B and C arrive while A is being prepared, B is
    // dropped and C runs next.
    if (m_pending)
        freeOffThread(std::move(*m_pending));
    m_pending = std::move(next);
}

void CatalogueItemsModel::startPreparation(Preparation preparation) {
    m_preparing = true;
    spawn(runPreparation(std::move(preparation)));
}

QCoro::Task<> CatalogueItemsModel::runPreparation(Preparation preparation) {
    QPointer<CatalogueItemsModel> self(this);
    // Noted before the wait and compared after it: they say whether the result, its kept rows and
    // its plan still fit.
    const quint64 list = m_listGeneration;
    const quint64 rows = m_rowsGeneration;
    const quint64 filters = m_filterGeneration;
    const bool plans = !m_loading && m_errorText.isEmpty() && !m_rows.empty();
    Job job{std::move(preparation.convert),
            m_cache,
            filter(TextNormalizer::normalize(m_query)),
            m_items,
            m_rows,
            plans};
    auto work = [job = std::move(job)]() mutable { return prepare(std::move(job)); };
    std::shared_ptr<Prepared> prepared;
    try {
        QFuture<std::shared_ptr<Prepared>> future = QtConcurrent::run(std::move(work));
        prepared = co_await future;
    } catch (...) {
        if (self)
            setFailed(friendlyErrorMessage(currentL10n(), std::current_exception()));
    }
    // The model may have been destroyed during the wait, and its members must not be touched
    // without this test.
    if (!self)
        co_return;
    m_preparing = false;
    // A result for an earlier list is dropped. One where just the rows or the filter moved on is
    // still shown, with its rows and plan worked out again.
    if (prepared && list == m_listGeneration)
        show(*prepared, preparation.arrived, rows == m_rowsGeneration && filters == m_filterGeneration);
    else if (prepared)
        freeOffThread(std::move(prepared));
    if (m_pending)
        startPreparation(*std::exchange(m_pending, std::nullopt));
}

std::shared_ptr<CatalogueItemsModel::Prepared> CatalogueItemsModel::prepare(Job job) {
    auto prepared = std::make_shared<Prepared>();
    prepared->items = std::make_shared<Items>(job.convert());
    // What the repository sent goes here, not on the views' thread.
    job.convert = {};
    const Items& items = *prepared->items;
    prepared->cache.reserve(qsizetype(items.size()));
    prepared->index.reserve(qsizetype(items.size()));
    prepared->texts.reserve(items.size());
    for (const auto& item : items) {
        const QString& id = idOf(item);
        auto cached = job.cache.constFind(id);
        // Normalizing is repeated only for a new id or a changed name or code; otherwise the texts
        // come from the previous cache.
        if (cached == job.cache.cend() || cached->rawName != nameOf(item) || cached->rawCode != codeOf(item))
            cached = job.cache.insert(
                id, {nameOf(item),
                     codeOf(item),
                     {TextNormalizer::normalize(nameOf(item)), TextNormalizer::normalize(codeOf(item))}});
        // The new cache takes in this list's ids alone, so removed items drop out of it.
        prepared->cache.insert(id, *cached);
        prepared->index.insert(id, int(prepared->texts.size()));
        prepared->texts.push_back(cached->texts);
    }
    for (std::size_t index = 0; index < items.size(); ++index)
        if (job.filter(items[index], prepared->texts[index]))
            prepared->kept.push_back(&items[index]);
    if (job.plans)
        prepared->plan = planRows(std::move(job.shown), prepared->kept);
    return prepared;
}

void CatalogueItemsModel::show(Prepared& prepared, const Arrived& arrived, bool planHolds) {
    // The callback runs while the model still holds the old list, before the views hear of the new
    // one.
    if (arrived)
        arrived(*prepared.items, prepared.index);
    // The rows shown point into the list before until the plan has moved them over.
    auto before = std::make_tuple(
        std::exchange(m_items, std::move(prepared.items)), std::exchange(m_cache, std::move(prepared.cache)),
        std::exchange(m_texts, std::move(prepared.texts)), std::exchange(m_index, std::move(prepared.index)));
    // Read before the flags are cleared: rows left over from before a restart are reset, not
    // updated step by step.
    const bool wasShowing = !m_loading && m_errorText.isEmpty();
    m_loading = false;
    m_errorText.clear();
    // When the plan no longer holds, the current filter runs over the new list, which is why
    // m_items and m_texts are swapped first.
    Rows kept = planHolds ? std::move(prepared.kept) : keptRows();
    if (wasShowing && !m_rows.empty()) {
        const RowPlan plan = planHolds && prepared.plan ? std::move(*prepared.plan) : planRows(m_rows, kept);
        applyPlan(plan, kept);
        emit countChanged();
    } else {
        resetRows(std::move(kept));
    }
    if (!wasShowing)
        emit stateChanged();
    freeOffThread(std::move(before));
}

void CatalogueItemsModel::setFailed(const QString& message) {
    AppLogger::debug(QStringLiteral("Catalogue list failed: ") + message);
    m_loading = false;
    m_errorText = message;
    resetRows({});
    emit stateChanged();
}

void CatalogueItemsModel::refilter() {
    // Counted even while loading, so that a preparation begun with the old query has its kept rows
    // recomputed in show.
    ++m_filterGeneration;
    if (m_loading)
        return;
    resetRows(keptRows());
}

CatalogueItemsModel::Rows CatalogueItemsModel::keptRows() const {
    // Such a filter also runs on a pool thread in prepare, so it must not depend on model state
    // that can change meanwhile.
    const Filter keeps = filter(TextNormalizer::normalize(m_query));
    const Items& items = *m_items;
    Rows rows;
    for (std::size_t index = 0; index < items.size(); ++index)
        if (keeps(items[index], m_texts[index]))
            rows.push_back(&items[index]);
    return rows;
}

void CatalogueItemsModel::resetRows(Rows rows) {
    // A plan made against the earlier rows is void from here on.
    ++m_rowsGeneration;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

// Works on a copy of the shown rows and replays the steps on it, so a step's row numbers are those
// valid at its turn. Shown A B C D and wanted C A E give: remove 3, remove 1, move 1 to 0, insert
// 2. Rows are matched by id, so an id may occur only once in a list.
CatalogueItemsModel::RowPlan CatalogueItemsModel::planRows(Rows rows, const Rows& wanted) {
    RowPlan plan;
    QSet<QString> kept;
    kept.reserve(qsizetype(wanted.size()));
    for (const auto* item : wanted)
        kept.insert(idOf(*item));
    // Going from the bottom up, a removal leaves the numbers of the rows still to be visited
    // unchanged.
    for (int row = int(rows.size()) - 1; row >= 0; --row) {
        if (kept.contains(idOf(*rows[std::size_t(row)])))
            continue;
        const int last = row;
        while (row > 0 && !kept.contains(idOf(*rows[std::size_t(row - 1)])))
            --row;
        plan.steps.push_back({RowPlan::Step::Kind::remove, row, last});
        rows.erase(rows.begin() + row, rows.begin() + last + 1);
    }
    QSet<QString> remaining;
    remaining.reserve(qsizetype(rows.size()));
    for (const auto* item : rows)
        remaining.insert(idOf(*item));
    plan.before.assign(wanted.size(), nullptr);
    // At each pass the rows above position already match wanted by id, so an item that was shown
    // before sits at position or below it.
    for (int position = 0; position < int(wanted.size()); ++position) {
        const QString& id = idOf(*wanted[std::size_t(position)]);
        if (!remaining.contains(id)) {
            // A run of new items goes in at once.
            int last = position;
            while (last + 1 < int(wanted.size()) && !remaining.contains(idOf(*wanted[std::size_t(last + 1)])))
                ++last;
            plan.steps.push_back({RowPlan::Step::Kind::insert, position, last});
            rows.insert(rows.begin() + position, wanted.begin() + position, wanted.begin() + last + 1);
            position = last;
            continue;
        }
        if (idOf(*rows[std::size_t(position)]) != id) {
            const auto found = std::find_if(rows.begin() + position + 1, rows.end(),
                                            [&id](const auto* item) { return idOf(*item) == id; });
            plan.steps.push_back({RowPlan::Step::Kind::move, int(found - rows.begin()), position});
            std::rotate(rows.begin() + position, found, found + 1);
        }
        const InventoryItemViewModel* shown = rows[std::size_t(position)];
        plan.before[std::size_t(position)] = shown;
        if (!sameFacts(*shown, *wanted[std::size_t(position)]))
            plan.changed.push_back(position);
    }
    return plan;
}

void CatalogueItemsModel::applyPlan(const RowPlan& plan, const Rows& rows) {
    ++m_rowsGeneration;
    // Views may call data() between steps, when m_rows can mix pointers into the old and new
    // lists, so both lists must stay alive until this method ends.
    for (const RowPlan::Step& step : plan.steps) {
        switch (step.kind) {
        case RowPlan::Step::Kind::remove:
            beginRemoveRows({}, step.first, step.last);
            m_rows.erase(m_rows.begin() + step.first, m_rows.begin() + step.last + 1);
            endRemoveRows();
            break;
        case RowPlan::Step::Kind::insert:
            beginInsertRows({}, step.first, step.last);
            m_rows.insert(m_rows.begin() + step.first, rows.begin() + step.first,
                          rows.begin() + step.last + 1);
            endInsertRows();
            break;
        case RowPlan::Step::Kind::move:
            // The target row can be passed as it is because planned moves go upwards; for a move
            // down Qt would want the row after it.
            beginMoveRows({}, step.first, step.first, {}, step.last);
            std::rotate(m_rows.begin() + step.last, m_rows.begin() + step.first,
                        m_rows.begin() + step.first + 1);
            endMoveRows();
            break;
        }
    }
    // The ids are already in this order; this replaces the remaining pointers into the old list,
    // which show gives up afterwards.
    m_rows = rows;
    std::vector<int> changed = plan.changed;
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const InventoryItemViewModel* shown = plan.before[position];
        if (shown && !sameImages(imagesOf(*shown), imagesOf(*rows[position])))
            changed.push_back(int(position));
    }
    std::sort(changed.begin(), changed.end());
    // A row whose facts and pictures both changed is in the list twice.
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    emitChanged(changed);
}

// One signal per run of neighbouring changed rows.
void CatalogueItemsModel::emitChanged(const std::vector<int>& changedRows) {
    // Changed rows 2, 3 and 5 give two signals, one for 2 to 3 and one for 5. The rows must come
    // sorted and without duplicates.
    for (std::size_t first = 0; first < changedRows.size();) {
        std::size_t last = first;
        while (last + 1 < changedRows.size() && changedRows[last + 1] == changedRows[last] + 1)
            ++last;
        emit dataChanged(index(changedRows[first]), index(changedRows[last]));
        first = last + 1;
    }
}

void CatalogueItemsModel::updateItem(const QString& id,
                                     const std::function<void(InventoryItemViewModel&)>& change,
                                     const QList<int>& roles) {
    const auto at = m_index.constFind(id);
    if (at == m_index.cend())
        return;
    InventoryItemViewModel& held = (*m_items)[std::size_t(*at)];
    // Changes the item in place. The change must leave the facts compared by sameFacts alone: a
    // pool thread may be reading them, and the search texts and cache are not renewed here.
    change(held);
    // Rows point into m_items, so the address finds the row; an item that the filter hides is
    // changed without a signal.
    const auto shown = std::find(m_rows.cbegin(), m_rows.cend(), &held);
    if (shown != m_rows.cend()) {
        const QModelIndex changed = index(int(shown - m_rows.cbegin()));
        emit dataChanged(changed, changed, roles);
    }
}

void CatalogueItemsModel::exportAs(int choice) {
    if (m_exporting)
        return;
    setExporting(true);
    // The spec is built from the rows shown now, before the task starts, and not from those shown
    // when the file is written.
    spawn(runExport(choice, exportSpec(m_rows)));
}

QCoro::Task<> CatalogueItemsModel::runExport(int choice, ExportSpec spec) {
    QPointer<CatalogueItemsModel> self(this);
    QString failure;
    try {
        // Thrown inside the try, so a missing chooser ends like other failures: the exporting flag
        // is cleared and exportFailed is sent.
        if (!m_chooser)
            throw std::runtime_error("no save dialog");
        const auto& texts = currentL10n();
        if (choice == Pdf) {
            PdfExporter exporter(*m_chooser);
            co_await exporter.exportAndSave(spec.baseName, spec.headers, texts, std::move(spec.rows),
                                            spec.title);
        } else {
            XlsExporter exporter(*m_chooser);
            co_await exporter.exportAndSave(spec.baseName, spec.headers, texts, std::move(spec.rows));
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    // Cleared before the outcome is signalled, so a handler may start the next export right away.
    setExporting(false);
    if (failure.isEmpty())
        emit exportFinished();
    else
        emit exportFailed(currentL10n().sErrorErr(failure));
}

void CatalogueItemsModel::setExporting(bool exporting) {
    m_exporting = exporting;
    emit exportingChanged();
}

} // namespace brixo
