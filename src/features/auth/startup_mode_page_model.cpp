/*
 * Carries out the choice between server and client. The server path marks the mode in memory,
 * stores it and starts the server in a coroutine, then reports true or rolls back; the client path
 * only sets memory and reports false at once. The starting flag blocks both choices during an
 * attempt.
 */
#include "features/auth/startup_mode_page_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "core/session/sync_mode_notifier.h"
#include "features/auth/startup_services.h"

namespace brixo {

StartupModePageModel::StartupModePageModel(QObject* parent)
    : StartupPageModel(parent) {}

void StartupModePageModel::start() {
    // The flag stays set after a success, so a later return to local mode ends the starting look
    // here and keeps the current message.
    connect(&services()->mode, &SyncModeNotifier::modeChanged, this, [this] {
        if (m_starting && services()->mode.mode() == SyncOperationMode::local)
            set(false, m_errorMessage);
    });
}

void StartupModePageModel::chooseServer() {
    if (m_starting || !services())
        return;
    set(true, {});
    spawn(startServer(this, *services()));
}

QCoro::Task<> StartupModePageModel::startServer(QPointer<StartupModePageModel> self, StartupServices& services) {
    services.mode.setServerMode();
    // A catch block cannot contain co_await, so the exception is kept and the rollback is awaited
    // after it.
    std::exception_ptr failure;
    try {
        co_await services.settings.setServerMode();
        co_await services.server.start();
    } catch (...) {
        // Storing the mode fails like the start itself: the PC goes back to local either way.
        failure = std::current_exception();
    }
    if (!failure) {
        // The page keeps its starting look while the next one takes over.
        if (self)
            self->report(QStringLiteral("onModeSelected"), true);
        co_return;
    }
    const QString text = friendlyErrorMessage(currentL10n(), failure);
    // Clearing the flag first keeps the modeChanged handler from acting on the rollback below.
    if (self)
        self->set(false, text);
    services.mode.setLocalMode();
    co_await services.settings.clearSettings();
}

void StartupModePageModel::chooseClient() {
    if (m_starting || !services())
        return;
    services()->mode.setClientMode();
    report(QStringLiteral("onModeSelected"), false);
}

void StartupModePageModel::set(bool starting, QString errorMessage) {
    m_starting = starting;
    m_errorMessage = std::move(errorMessage);
    emit changed();
}

} // namespace brixo
