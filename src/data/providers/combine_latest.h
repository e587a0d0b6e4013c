#pragma once

#include "data/repositories/watch_stream.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace brixo {

// The stream of combine(a, b) over the latest values of two streams: nothing until both have delivered,
// then one value on every later delivery of either. A failure of either passes on; the next delivery of
// either gives a value again. Stopping the handle stops both.
template <class A, class B, class Combine>
[[nodiscard]] auto combineLatest(WatchStream<A> first, WatchStream<B> second, Combine combine)
    -> WatchStream<std::invoke_result_t<Combine&, const A&, const B&>> {
    using R = std::invoke_result_t<Combine&, const A&, const B&>;
    return WatchStream<R>([first = std::move(first), second = std::move(second),
                           combine = std::move(combine)](typename WatchStream<R>::ResultHandler onResult,
                                                         QObject* receiver, Database::ErrorHandler onError) {
        struct Latest {
            std::optional<A> a;
            std::optional<B> b;
        };
        auto latest = std::make_shared<Latest>();
        auto deliver = [latest, combine, onResult] {
            if (latest->a && latest->b)
                onResult(combine(*latest->a, *latest->b));
        };
        auto fail = [onError](std::exception_ptr failure) {
            if (onError)
                onError(std::move(failure));
        };
        auto handles = std::make_shared<std::pair<WatchHandle, WatchHandle>>();
        handles->first = first.listen(
            [latest, deliver](A value) {
                latest->a = std::move(value);
                deliver();
            },
            receiver, fail);
        handles->second = second.listen(
            [latest, deliver](B value) {
                latest->b = std::move(value);
                deliver();
            },
            receiver, fail);
        return WatchHandle::onStop([handles] {
            handles->first.stop();
            handles->second.stop();
        });
    });
}

// The stream of map(value) of each delivery of `source`.
template <class T, class Map>
[[nodiscard]] auto mapStream(WatchStream<T> source, Map map)
    -> WatchStream<std::invoke_result_t<Map&, const T&>> {
    using R = std::invoke_result_t<Map&, const T&>;
    return WatchStream<R>([source = std::move(source),
                           map = std::move(map)](typename WatchStream<R>::ResultHandler onResult,
                                                 QObject* receiver, Database::ErrorHandler onError) {
        return source.listen([map, onResult](T value) { onResult(map(value)); }, receiver,
                             std::move(onError));
    });
}

} // namespace brixo
