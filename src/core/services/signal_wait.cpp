#include "core/services/signal_wait.h"

#include <utility>

namespace brixo {

// The state goes with the wait: a resumption already posted finds nothing to resume.
SignalWait::~SignalWait() {
    QObject::disconnect(m_connection);
}

bool SignalWait::ready() const noexcept {
    return m_context.isNull() || m_state->fired;
}

void SignalWait::fired(const QPointer<QObject>& context, const std::weak_ptr<State>& weak) {
    const std::shared_ptr<State> state = weak.lock();
    if (!state || !context || state->fired)
        return;
    state->fired = true;
    // Posted to the context: the event goes with it if the context is destroyed first.
    QMetaObject::invokeMethod(
        context.data(),
        [weak] {
            const std::shared_ptr<State> live = weak.lock();
            if (!live)
                return;
            if (const std::coroutine_handle<> waiting = std::exchange(live->waiting, {}))
                waiting.resume();
        },
        Qt::QueuedConnection);
}

} // namespace brixo
