#pragma once

#include "data/daos/dao_support.h"
#include "data/database/database.h"

#include <QObject>
#include <functional>
#include <utility>

namespace brixo {

// A live stream of T as a repository hands it out: listening delivers the current value on the receiver's
// thread, and again whenever the data it reads changes, until the handle stops or the receiver goes. A
// local repository's stream is its DAO's watch query run through Database::watch; a remote one's is a
// live query answered by the server.
template <class T> class WatchStream {
public:
    using ResultHandler = std::function<void(T)>;
    using Listen = std::function<WatchHandle(ResultHandler, QObject*, Database::ErrorHandler)>;

    explicit WatchStream(Listen listen)
        : m_listen(std::move(listen)) {}

    [[nodiscard]] WatchHandle listen(ResultHandler onResult, QObject* receiver,
                                     Database::ErrorHandler onError = {}) const {
        return m_listen(std::move(onResult), receiver, std::move(onError));
    }

private:
    Listen m_listen;
};

// The DAO's query re-run on the database after every committed write to a table it reads.
template <class T> [[nodiscard]] WatchStream<T> databaseStream(Database& database, WatchQuery<T> query) {
    return WatchStream<T>(
        [&database, query = std::move(query)](typename WatchStream<T>::ResultHandler onResult,
                                              QObject* receiver, Database::ErrorHandler onError) {
            return database.watch(query, std::move(onResult), receiver, std::move(onError));
        });
}

// The same query with each result turned into another value on the worker (a row into its view model).
template <class T, class F>
[[nodiscard]] auto databaseStream(Database& database, WatchQuery<T> query, F map)
    -> WatchStream<std::invoke_result_t<F&, T>> {
    using R = std::invoke_result_t<F&, T>;
    WatchQuery<R> mapped = [query = std::move(query), map = std::move(map)](Connection& connection) {
        return map(query(connection));
    };
    return databaseStream<R>(database, std::move(mapped));
}

} // namespace brixo
