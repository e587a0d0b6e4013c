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

#include <algorithm>
#include <tuple>

namespace brixo {
namespace {

const QString& nameOf(const InventoryItemViewModel& item) {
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

// Whether a row of `b` shows what a row of `a` showed: the facts the roles read (the recipe, description,
// area, category and dates are in none of them).
bool sameShown(const ProductViewModel& a, const ProductViewModel& b) {
    return std::tie(a.id, a.name, a.code, a.unitaryPriceBuy, a.unitaryPriceSell, a.stock, a.stockMin,
                    a.active) == std::tie(b.id, b.name, b.code, b.unitaryPriceBuy, b.unitaryPriceSell,
                                          b.stock, b.stockMin, b.active) &&
           sameImages(a.images, b.images);
}
bool sameShown(const IngredientViewModel& a, const IngredientViewModel& b) {
    return std::tie(a.id, a.name, a.code, a.unitaryPriceBuy, a.unit, a.stock, a.stockMin) ==
               std::tie(b.id, b.name, b.code, b.unitaryPriceBuy, b.unit, b.stock, b.stockMin) &&
           sameImages(a.images, b.images);
}
bool sameShown(const InventoryItemViewModel& a, const InventoryItemViewModel& b) {
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto& held) { return sameShown(held, std::get<std::decay_t<decltype(held)>>(b)); }, a);
}

} // namespace

CatalogueItemsModel::CatalogueItemsModel(QObject* parent)
    : QAbstractListModel(parent) {}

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
    return !m_loading && m_errorText.isEmpty() && m_rows.empty() && !m_query.isEmpty();
}

const InventoryItemViewModel& CatalogueItemsModel::itemAt(int row) const {
    return *m_rows[std::size_t(row)];
}

QString CatalogueItemsModel::idAt(int row) const {
    return row >= 0 && row < count() ? idOf(itemAt(row)) : QString();
}

void CatalogueItemsModel::restart() {
    m_watch.stop();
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

void CatalogueItemsModel::setItems(std::vector<InventoryItemViewModel> items) {
    QHash<QString, CachedTexts> cache;
    cache.reserve(qsizetype(items.size()));
    m_texts.clear();
    m_texts.reserve(items.size());
    for (const auto& item : items) {
        const QString& id = idOf(item);
        auto cached = m_cache.constFind(id);
        if (cached == m_cache.cend() || cached->rawName != nameOf(item) || cached->rawCode != codeOf(item))
            cached = m_cache.insert(
                id, {nameOf(item),
                     codeOf(item),
                     {TextNormalizer::normalize(nameOf(item)), TextNormalizer::normalize(codeOf(item))}});
        cache.insert(id, *cached);
        m_texts.push_back(cached->texts);
    }
    m_cache = std::move(cache);
    // The rows shown point into the list before until changeRows has moved them over.
    [[maybe_unused]] const std::vector<InventoryItemViewModel> before =
        std::exchange(m_items, std::move(items));
    const bool wasShowing = !m_loading && m_errorText.isEmpty();
    m_loading = false;
    m_errorText.clear();
    if (wasShowing && !m_rows.empty()) {
        changeRows(keptRows());
        emit countChanged();
    } else {
        resetRows(keptRows());
    }
    if (!wasShowing)
        emit stateChanged();
}

void CatalogueItemsModel::setFailed(const QString& message) {
    AppLogger::debug(QStringLiteral("Catalogue list failed: ") + message);
    m_loading = false;
    m_errorText = message;
    resetRows({});
    emit stateChanged();
}

void CatalogueItemsModel::refilter() {
    if (m_loading)
        return;
    resetRows(keptRows());
}

CatalogueItemsModel::Rows CatalogueItemsModel::keptRows() const {
    const QString query = TextNormalizer::normalize(m_query);
    Rows rows;
    for (std::size_t index = 0; index < m_items.size(); ++index)
        if (accepts(m_items[index], m_texts[index], query))
            rows.push_back(&m_items[index]);
    return rows;
}

void CatalogueItemsModel::resetRows(Rows rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

void CatalogueItemsModel::changeRows(const Rows& rows) {
    QSet<QString> wanted;
    wanted.reserve(qsizetype(rows.size()));
    for (const auto* item : rows)
        wanted.insert(idOf(*item));
    removeRowsNotIn(wanted);
    QSet<QString> remaining;
    remaining.reserve(qsizetype(m_rows.size()));
    for (const auto* item : m_rows)
        remaining.insert(idOf(*item));
    std::vector<int> changed;
    for (int position = 0; position < int(rows.size()); ++position) {
        const QString& id = idOf(*rows[std::size_t(position)]);
        if (!remaining.contains(id)) {
            // A run of new items goes in at once.
            int last = position;
            while (last + 1 < int(rows.size()) && !remaining.contains(idOf(*rows[std::size_t(last + 1)])))
                ++last;
            beginInsertRows({}, position, last);
            m_rows.insert(m_rows.begin() + position, rows.begin() + position, rows.begin() + last + 1);
            endInsertRows();
            position = last;
            continue;
        }
        if (idOf(*m_rows[std::size_t(position)]) != id) {
            const auto found = std::find_if(m_rows.begin() + position + 1, m_rows.end(),
                                            [&id](const auto* item) { return idOf(*item) == id; });
            const int from = int(found - m_rows.begin());
            beginMoveRows({}, from, from, {}, position);
            std::rotate(m_rows.begin() + position, found, found + 1);
            endMoveRows();
        }
        if (!sameShown(*m_rows[std::size_t(position)], *rows[std::size_t(position)]))
            changed.push_back(position);
        m_rows[std::size_t(position)] = rows[std::size_t(position)];
    }
    emitChanged(changed);
}

void CatalogueItemsModel::removeRowsNotIn(const QSet<QString>& kept) {
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (kept.contains(idOf(*m_rows[std::size_t(row)])))
            continue;
        const int last = row;
        while (row > 0 && !kept.contains(idOf(*m_rows[std::size_t(row - 1)])))
            --row;
        beginRemoveRows({}, row, last);
        m_rows.erase(m_rows.begin() + row, m_rows.begin() + last + 1);
        endRemoveRows();
    }
}

// One signal per run of neighbouring changed rows.
void CatalogueItemsModel::emitChanged(const std::vector<int>& changedRows) {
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
    const auto held = std::find_if(m_items.begin(), m_items.end(),
                                   [&id](const InventoryItemViewModel& item) { return idOf(item) == id; });
    if (held == m_items.end())
        return;
    change(*held);
    const auto shown = std::find(m_rows.cbegin(), m_rows.cend(), &*held);
    if (shown != m_rows.cend()) {
        const QModelIndex changed = index(int(shown - m_rows.cbegin()));
        emit dataChanged(changed, changed, roles);
    }
}

void CatalogueItemsModel::exportAs(int choice) {
    if (m_exporting)
        return;
    setExporting(true);
    spawn(runExport(choice, exportSpec(m_rows)));
}

QCoro::Task<> CatalogueItemsModel::runExport(int choice, ExportSpec spec) {
    QPointer<CatalogueItemsModel> self(this);
    QString failure;
    try {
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
