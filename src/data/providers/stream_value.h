#pragma once

#include "core/services/task_spawner.h"
#include "data/database/watch_handle.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace brixo {

// The latest value of a watched stream, or its error, as a state object keeps it for its properties.
template <class T> struct StreamValue {
    T value{};
    bool loaded = false;
    QString error;
    WatchHandle watch;

    // Listens to the stream that makeStream() hands out, keeping map(result) of each delivery; changed()
    // follows every delivery and failure. A stream that cannot be had (a repository of client mode without
    // a usable connection) empties the value and keeps the error.
    template <class MakeStream, class Map>
    void follow(MakeStream makeStream, QObject* receiver, Map map, std::function<void()> changed) {
        try {
            watch = makeStream().listen(
                [this, map, changed](auto next) {
                    take(map(std::move(next)));
                    changed();
                },
                receiver,
                [this, changed](std::exception_ptr failure) {
                    error = errorText(failure);
                    changed();
                });
        } catch (...) {
            watch = {};
            value = T{};
            loaded = false;
            error = errorText(std::current_exception());
            changed();
        }
    }

    void take(T next) {
        value = std::move(next);
        loaded = true;
        error.clear();
    }
};

// The identity for follow() when the stream's results are kept as they are.
inline constexpr auto asDelivered = [](auto value) { return value; };

} // namespace brixo
