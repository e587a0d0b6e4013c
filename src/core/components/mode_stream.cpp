/*
 * Moves a stream to other providers: the old watch and mode connection end first, so a change in
 * the former providers no longer triggers a restart.
 */
#include "core/components/mode_stream.h"

namespace brixo {

void ModeStream::setProviders(RepositoryProviders* providers, QObject* receiver,
                              std::function<void()> restart) {
    stop();
    QObject::disconnect(m_modeChanges);
    m_providers = providers;
    if (providers)
        m_modeChanges = QObject::connect(providers, &RepositoryProviders::repositoriesChanged, receiver,
                                         std::move(restart));
}

} // namespace brixo
