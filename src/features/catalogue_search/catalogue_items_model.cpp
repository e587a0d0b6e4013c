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
    return m_all.data(m_all.index(m_shown[std::size_t(index.row())]), role);
}

QHash<int, QByteArray> CatalogueItemsModel::roleNames() const {
    auto roles = m_all.roleNames();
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
    return !m_loading && m_errorText.isEmpty() && m_shown.empty() && !m_query.isEmpty();
}

const InventoryItemViewModel& CatalogueItemsModel::itemAt(int row) const {
    return m_all.itemAt(m_shown[std::size_t(row)]);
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
    m_all.setItems(std::move(items));
    const bool wasLoading = m_loading || !m_errorText.isEmpty();
    m_loading = false;
    m_errorText.clear();
    refilter();
    if (wasLoading)
        emit stateChanged();
}

void CatalogueItemsModel::setFailed(const QString& message) {
    AppLogger::debug(QStringLiteral("Catalogue list failed: ") + message);
    m_loading = false;
    m_errorText = message;
    beginResetModel();
    m_shown.clear();
    endResetModel();
    emit stateChanged();
    emit countChanged();
}

void CatalogueItemsModel::refilter() {
    if (m_loading)
        return;
    const QString query = TextNormalizer::normalize(m_query);
    beginResetModel();
    m_shown.clear();
    for (int index = 0; index < int(m_texts.size()); ++index)
        if (accepts(m_all.itemAt(index), m_texts[std::size_t(index)], query))
            m_shown.push_back(index);
    endResetModel();
    emit countChanged();
}

void CatalogueItemsModel::exportAs(int choice) {
    if (m_exporting)
        return;
    std::vector<const InventoryItemViewModel*> shown;
    shown.reserve(m_shown.size());
    for (int index : m_shown)
        shown.push_back(&m_all.itemAt(index));
    setExporting(true);
    spawn(runExport(choice, exportSpec(shown)));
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
