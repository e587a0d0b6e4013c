/*
 * Keeps the repositories a list follows and derives the header's counts and texts from the rows at
 * each read, caching none of them.
 */
#include "core/components/repository_list_model.h"

#include "core/l10n/l10n.h"

namespace brixo {

RepositoryListModel::RepositoryListModel(int activeRole, CountText countText, CountText activeCountText,
                                         QObject* parent)
    : LiveListModel(parent)
    , m_activeRole(activeRole)
    , m_countText(countText)
    , m_activeCountText(activeCountText) {}

void RepositoryListModel::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    m_repositories = repositories;
    // The pointer is already stored here, so listeners and followRepositories both see the new
    // value through repositories().
    emit repositoriesChanged();
    followRepositories(repositories);
}

int RepositoryListModel::activeCount() const {
    int active = 0;
    // Walks all rows on each call; a row without data under the role counts as inactive.
    for (int row = 0; row < count(); ++row)
        active += index(row).data(m_activeRole).toBool() ? 1 : 0;
    return active;
}

QString RepositoryListModel::countText() const {
    return (currentL10n().*m_countText)(count());
}

QString RepositoryListModel::activeCountText() const {
    return (currentL10n().*m_activeCountText)(activeCount());
}

} // namespace brixo
