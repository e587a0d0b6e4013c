/*
 * Opens the category stream again when the repositories change, provided a first read has already
 * started it.
 */
#include "data/providers/category_state.h"

#include "data/providers/repository_providers.h"

namespace brixo {

CategoryState::CategoryState(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        if (m_started)
            start();
    });
}

} // namespace brixo
