#include "data/database/watch_handle.h"

#include "core/logging/app_logger.h"
#include "data/database/watch_state.h"

namespace brixo {

namespace detail {

void WatchState::stop() {
    std::lock_guard lock(mutex);
    active = false;
    receiver = nullptr;
    QObject::disconnect(receiverDestroyed);
}

void WatchState::deliver(std::function<void()> call) {
    std::lock_guard lock(mutex);
    if (receiver == nullptr)
        return;
    QMetaObject::invokeMethod(
        receiver,
        [self = shared_from_this(), call = std::move(call)] {
            if (!self->active)
                return;
            try {
                call();
            } catch (const std::exception& error) {
                AppLogger::error(
                    QStringLiteral("Watch handler failed: %1").arg(QString::fromUtf8(error.what())),
                    QStringLiteral("brixo.db"));
            }
        },
        Qt::QueuedConnection);
}

} // namespace detail

WatchHandle::WatchHandle(std::shared_ptr<detail::WatchState> state)
    : m_state(std::move(state)) {}

WatchHandle::~WatchHandle() {
    stop();
}

WatchHandle& WatchHandle::operator=(WatchHandle&& other) noexcept {
    if (this != &other) {
        stop();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void WatchHandle::stop() {
    if (m_state)
        m_state->stop();
    m_state.reset();
}

bool WatchHandle::isActive() const {
    return m_state && m_state->active;
}

} // namespace brixo
