#pragma once

#include "core/services/task_spawner.h"
#include "data/database/watch_handle.h"
#include "data/providers/repository_providers.h"

#include <QPointer>
#include <exception>
#include <functional>
#include <utility>

namespace brixo {

// One stream of the repositories that a model follows through the operation modes: the model starts it
// over after every change of mode, and a failure comes back as its text.
class ModeStream {
public:
    using FailureHandler = std::function<void(const QString&)>;

    [[nodiscard]] RepositoryProviders* providers() const { return m_providers; }
    // Stops listening and takes `providers`, whose every change of mode runs `restart` on `receiver`. Inline,
    // so that only the libraries that follow a stream need the providers' library.
    void setProviders(RepositoryProviders* providers, QObject* receiver, std::function<void()> restart) {
        stop();
        QObject::disconnect(m_modeChanges);
        m_providers = providers;
        if (providers)
            m_modeChanges = QObject::connect(providers, &RepositoryProviders::repositoriesChanged, receiver,
                                             std::move(restart));
    }
    void stop() { m_watch = {}; }

    // Listens to makeStream(*providers()) in place of the stream listened to until now; nothing without
    // providers. A failure of the stream, or of making it, goes to onFailure.
    template <class MakeStream, class OnValue>
    void listen(QObject* receiver, const MakeStream& makeStream, OnValue onValue,
                const FailureHandler& onFailure) {
        stop();
        if (!m_providers)
            return;
        try {
            m_watch = makeStream(*m_providers)
                          .listen(std::move(onValue), receiver,
                                  [onFailure](std::exception_ptr failure) { onFailure(errorText(failure)); });
        } catch (...) {
            onFailure(errorText(std::current_exception()));
        }
    }

private:
    QPointer<RepositoryProviders> m_providers;
    QMetaObject::Connection m_modeChanges;
    WatchHandle m_watch;
};

} // namespace brixo
