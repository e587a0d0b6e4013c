/*
 * Ends a watch and brings its results to the receiver's thread, letting none start there after the
 * stop. A handle holds a shared WatchState or a plain stop action; stopping it clears the state's
 * receiver under the mutex that deliver() also takes, and a call already queued checks active
 * again just before it runs.
 */
#include "data/database/watch_handle.h"

#include "core/logging/app_logger.h"
#include "data/database/first_result_wait.h"
#include "data/database/watch_state.h"

#include <QThread>
#include <utility>

namespace brixo {

namespace detail {

void WatchState::stop() {
    std::lock_guard lock(mutex);
    active = false;
    receiver = nullptr;
    QObject::disconnect(receiverDestroyed);
    if (stopNotice)
        stopNotice->store(true, std::memory_order_release);
}

void WatchState::deliver(std::function<void()> call, FirstResultWait* wait) {
    std::lock_guard lock(mutex);
    if (receiver == nullptr)
        return;
    std::function<void()> guarded = whileActive(std::move(call));
    if (wait != nullptr && receiver->thread() == wait->thread() && wait->handOver(guarded))
        return;
    QMetaObject::invokeMethod(receiver, std::move(guarded), Qt::QueuedConnection);
}

std::function<void()> WatchState::whileActive(std::function<void()> call) {
    // Holding self keeps the state alive for a queued call, even when the handle is gone by then.
    return [self = shared_from_this(), call = std::move(call)] {
        if (!self->active)
            return;
        // An exception must not unwind into Qt's event loop, which runs the queued calls.
        try {
            call();
        } catch (const std::exception& error) {
            AppLogger::error(QStringLiteral("Watch handler failed: %1").arg(QString::fromUtf8(error.what())),
                             QStringLiteral("brixo.db"));
        }
    };
}

} // namespace detail

WatchHandle::WatchHandle(std::shared_ptr<detail::WatchState> state)
    : m_state(std::move(state)) {}

// A moved-from std::function may still hold its target, so the exchange empties it; otherwise the
// source's destructor could run the stop action too.
WatchHandle::WatchHandle(WatchHandle&& other) noexcept
    : m_state(std::move(other.m_state))
    , m_stop(std::exchange(other.m_stop, nullptr)) {}

WatchHandle WatchHandle::onStop(std::function<void()> stop) {
    WatchHandle handle;
    handle.m_stop = std::move(stop);
    return handle;
}

WatchHandle::~WatchHandle() {
    stop();
}

WatchHandle& WatchHandle::operator=(WatchHandle&& other) noexcept {
    if (this != &other) {
        stop();
        m_state = std::move(other.m_state);
        m_stop = std::exchange(other.m_stop, nullptr);
    }
    return *this;
}

void WatchHandle::stop() {
    if (m_state)
        m_state->stop();
    m_state.reset();
    // Emptied before the call, so a second or nested stop() finds nothing to run.
    if (auto stopAction = std::exchange(m_stop, nullptr))
        stopAction();
}

bool WatchHandle::isActive() const {
    return (m_state && m_state->active) || m_stop;
}

} // namespace brixo
