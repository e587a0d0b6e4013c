#include "features/payment_methods/write_turns.h"

namespace brixo {

bool WriteTurns::Awaiter::await_ready() const {
    if (turns.m_busy)
        return false;
    turns.m_busy = true;
    return true;
}

void WriteTurns::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
    turns.m_waiting.push_back(waiting);
}

void WriteTurns::release() {
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The turn passes straight to the next write; it resumes from the event loop, not inside the one ending.
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    QMetaObject::invokeMethod(
        this, [next] { next.resume(); }, Qt::QueuedConnection);
}

} // namespace brixo
