#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace brixo::detail {

class FirstResultWait;

// Shared by a watch's handle, its entry on the worker and its pending deliveries. The mutex keeps the
// receiver from being destroyed while the worker posts a result to it.
struct WatchState : std::enable_shared_from_this<WatchState> {
    std::mutex mutex;
    QObject* receiver = nullptr;
    QMetaObject::Connection receiverDestroyed;
    std::atomic<bool> active{true};
    // Raised by stop(): the worker then drops its stopped watches, and what they hold, at its next request.
    std::shared_ptr<std::atomic<bool>> stopNotice;

    void stop();
    // Queues call on the receiver's thread, or hands it to that thread while it waits for the result; it runs
    // only while the watch is still active.
    void deliver(std::function<void()> call, FirstResultWait* wait = nullptr);

private:
    [[nodiscard]] std::function<void()> whileActive(std::function<void()> call);
};

} // namespace brixo::detail
