/*
 * Hands out the waste repository and the session objects, asking for the repository again on each
 * call.
 */
#include "features/mermas/merma_form_services.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/merma_repository.h"

namespace brixo {

// Only references are kept, so the five objects passed in must outlive this one.
MermaFormServices::MermaFormServices(RepositoryProviders& repositories, AuthSession& auth,
                                     WorkingTurnSource& turns, SyncInterceptor& interceptor,
                                     AppDatabase& database, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories)
    , m_auth(auth)
    , m_turns(turns)
    , m_interceptor(interceptor)
    , m_database(database) {}

std::shared_ptr<MermaRepository> MermaFormServices::mermaRepository() const {
    // A function set through setRepositoryOf wins; without one, the providers choose at the time
    // of the call.
    return m_repositoryOf ? m_repositoryOf() : m_repositories.mermaRepository();
}

} // namespace brixo
