/*
 * Loads the id and name of each area once repositories are set, and publishes list, error and
 * loading flag together through stateChanged.
 */
#include "features/users/area_choices.h"

#include "core/services/task_spawner.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/areas_repository.h"

namespace brixo {

void AreaChoices::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    m_repositories = repositories;
    emit repositoriesChanged();
    if (m_repositories)
        spawn(load());
}

QCoro::Task<> AreaChoices::load() {
    QPointer<AreaChoices> self(this);
    m_loading = true;
    emit stateChanged();
    // Filled locally, so the former list stays visible while loading; a failed read replaces it
    // with an empty list and an error text.
    QVariantList areas;
    QString failure;
    try {
        const std::shared_ptr<AreasRepository> repository = m_repositories->areasRepository();
        const std::vector<Area> all = co_await repository->getAll();
        for (const Area& area : all)
            areas.append(QVariantMap{{QStringLiteral("id"), area.id}, {QStringLiteral("name"), area.name}});
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // The object may be destroyed while the read is suspended, so no member is touched before this
    // check.
    if (!self)
        co_return;
    m_areas = std::move(areas);
    m_error = failure;
    m_loading = false;
    emit stateChanged();
}

} // namespace brixo
