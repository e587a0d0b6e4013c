/*
 * Builds two kinds of stream that deliver at most once. firstValue listens to another stream and
 * stops that watch at the first value; readOnce starts a coroutine that awaits a read and then
 * reports its value or its failure. In both, the returned handle shares state with the pending
 * callback, so stopping also silences a result that is still under way.
 */
#pragma once

#include "core/services/task_spawner.h"
#include "data/repositories/watch_stream.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

namespace brixo {

// The first delivery of `source` alone: its watch stops once it has delivered.
template <class T> [[nodiscard]] WatchStream<T> firstValue(WatchStream<T> source) {
    return WatchStream<T>([source = std::move(source)](typename WatchStream<T>::ResultHandler onResult,
                                                       QObject* receiver, Database::ErrorHandler onError) {
        struct First {
            WatchHandle watch;
            bool delivered = false;
        };
        auto first = std::make_shared<First>();
        first->watch = source.listen(
            [weak = std::weak_ptr(first), onResult](T value) {
                // The callback holds its state weakly, so the returned handle decides how long
                // First lives; once that is gone, late values are dropped. Setting delivered
                // before stopping also drops a value that arrives in between.
                const auto state = weak.lock();
                if (!state || std::exchange(state->delivered, true))
                    return;
                state->watch.stop();
                onResult(std::move(value));
            },
            receiver, std::move(onError));
        return WatchHandle::onStop([first] { first->watch.stop(); });
    });
}

namespace detail {

// Parameters are taken by value because the coroutine keeps them in its frame across the await,
// after the caller has returned.
template <class T>
QCoro::Task<> deliverRead(std::function<QCoro::Task<T>()> read, std::shared_ptr<bool> stopped,
                          QPointer<QObject> receiver, std::function<void(T)> onResult,
                          Database::ErrorHandler onError) {
    std::exception_ptr failure;
    try {
        T value = co_await read();
        // Checked after the await, as the stream may have been stopped or the receiver destroyed
        // while the read was suspended. Stopping doesn't cancel the read, it only discards the
        // outcome.
        if (!*stopped && receiver)
            onResult(std::move(value));
        co_return;
    } catch (...) {
        // Kept so that onError runs after the handler has ended. onResult is inside the try too,
        // so an exception it throws also arrives here.
        failure = std::current_exception();
    }
    if (!*stopped && receiver && onError)
        onError(failure);
}

} // namespace detail

// One read as a stream: the task's result, or its failure, delivered once unless stopped before.
template <class T> [[nodiscard]] WatchStream<T> readOnce(std::function<QCoro::Task<T>()> read) {
    return WatchStream<T>([read = std::move(read)](typename WatchStream<T>::ResultHandler onResult,
                                                   QObject* receiver, Database::ErrorHandler onError) {
        auto stopped = std::make_shared<bool>(false);
        // read is copied, not moved, so each listen starts a read of its own.
        spawn(detail::deliverRead<T>(read, stopped, receiver, std::move(onResult), std::move(onError)));
        return WatchHandle::onStop([stopped] { *stopped = true; });
    });
}

} // namespace brixo
