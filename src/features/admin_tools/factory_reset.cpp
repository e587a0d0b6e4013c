/*
 * Runs the reset's steps strictly one after another and publishes progress as a state with an
 * optional error.
 */
#include "features/admin_tools/factory_reset.h"

#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "core/session/sync_mode_notifier.h"

namespace brixo {

FactoryReset::FactoryReset(FactoryResetSteps steps, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps)) {}

QString FactoryReset::errorText() const {
    // Qualified, since the member of the same name hides the free function.
    return m_error ? brixo::errorText(m_error) : QString();
}

QCoro::Task<> FactoryReset::run() {
    setState(Busy);
    try {
        co_await m_steps.signOut();
        if (m_steps.server.isRunning())
            co_await m_steps.server.stop();
        m_steps.mode.setLocalMode();
        co_await m_steps.deleteAllData();
        m_steps.reload();
    } catch (...) {
        // Kept for bound screens and rethrown for the awaiting caller.
        setState(Failed, std::current_exception());
        throw;
    }
    setState(Idle);
}

// Omitting `error` clears the stored one, so a new run drops the earlier failure.
void FactoryReset::setState(State state, std::exception_ptr error) {
    m_state = state;
    m_error = std::move(error);
    emit stateChanged();
}

} // namespace brixo
