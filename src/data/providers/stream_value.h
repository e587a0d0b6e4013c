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
    // A watch was started and has delivered nothing yet; the value of the previous watch stays meanwhile.
    bool loading = false;
    QString error;
    std::exception_ptr failure; // the error itself, for whoever passes it on
    WatchHandle watch;

    // Listens to the stream that makeStream() hands out in place of the one followed until now, keeping
    // map(result) of each delivery; changed() follows every delivery and failure. A stream that cannot be
    // had (a repository of client mode without a usable connection) empties the value and keeps the error.
    template <class MakeStream, class Map>
    void follow(MakeStream makeStream, QObject* receiver, Map map, std::function<void()> changed) {
        loading = true;
        try {
            watch = makeStream().listen(
                [this, map, changed](auto next) {
                    take(map(std::move(next)));
                    changed();
                },
                receiver,
                [this, changed](std::exception_ptr next) {
                    fail(std::move(next));
                    changed();
                });
        } catch (...) {
            watch = {};
            value = T{};
            loaded = false;
            fail(std::current_exception());
            changed();
        }
    }

    // Ends the watch and keeps the last value.
    void stop() {
        watch = {};
        loading = false;
    }

    void take(T next) {
        value = std::move(next);
        loaded = true;
        loading = false;
        error.clear();
        failure = nullptr;
    }

private:
    void fail(std::exception_ptr next) {
        loading = false;
        error = errorText(next);
        failure = std::move(next);
    }
};

// The identity for follow() when the stream's results are kept as they are.
inline constexpr auto asDelivered = [](auto value) { return value; };

} // namespace brixo
