/*
 * Gives a catalogue page the item behind a search row, either as a QVariant for the editor or
 * placed in the details model. It also watches the areas and turns them into id and name pairs for
 * the details. The watch is set up anew when the repositories object is replaced or signals a
 * change.
 */
#include "features/catalogue_pages/catalogue_page_model.h"

#include "core/logging/app_logger.h"
#include "data/providers/repository_providers.h"
#include "data/records/area.h"
#include "data/repositories/areas_repository.h"
#include "features/catalogue_search/catalogue_items_model.h"

namespace brixo {

namespace {

// A null search and rows such as -1 or rowCount() are refused here, because the search's itemAt
// does no range check.
bool shows(const CatalogueItemsModel* search, int row) {
    return search && row >= 0 && row < search->rowCount();
}

} // namespace

CataloguePageModel::CataloguePageModel(QObject* parent)
    : QObject(parent) {}

CataloguePageModel::~CataloguePageModel() = default;

RepositoryProviders* CataloguePageModel::repositories() const {
    return m_repositories;
}

void CataloguePageModel::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    if (m_repositories)
        disconnect(m_repositories, nullptr, this, nullptr);
    m_repositories = repositories;
    if (m_repositories)
        connect(m_repositories, &RepositoryProviders::repositoriesChanged, this,
                &CataloguePageModel::followAreas);
    followAreas();
    emit repositoriesChanged();
}

QVariant CataloguePageModel::itemAt(CatalogueItemsModel* search, int row) const {
    if (!shows(search, row))
        return {};
    // Unwraps the variant, so the QVariant holds the product or ingredient type itself.
    return std::visit([](const auto& item) { return QVariant::fromValue(item); }, search->itemAt(row));
}

bool CataloguePageModel::showDetails(CatalogueItemsModel* search, int row) {
    if (!shows(search, row))
        return false;
    m_details.setItem(search->itemAt(row));
    return true;
}

void CataloguePageModel::followAreas() {
    // repositoriesChanged leads here too, so the old handle is dropped and areasRepository() is
    // asked for again below.
    m_areasWatch = {};
    // Until the areas arrive, and when they fail, a product's area reads "-".
    m_details.setAreas({});
    if (!m_repositories)
        return;
    auto onAreas = [this](std::vector<Area> areas) {
        std::vector<std::pair<QString, QString>> names;
        names.reserve(areas.size());
        for (Area& area : areas)
            names.emplace_back(std::move(area.id), std::move(area.name));
        m_details.setAreas(std::move(names));
    };
    auto onError = [this](std::exception_ptr) {
        AppLogger::warning(QStringLiteral("The areas of the catalogue details failed to load"));
        // Names from an earlier delivery go as well, since they are no longer being followed.
        m_details.setAreas({});
    };
    m_areasWatch = m_repositories->areasRepository()->watchAll().listen(onAreas, this, onError);
}

} // namespace brixo
