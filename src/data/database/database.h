#pragma once

#include "data/database/busy_timeouts.h"
#include "data/database/connection.h"
#include "data/database/database_job.h"
#include "data/database/watch_handle.h"

#include <QObject>
#include <QThreadPool>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace brixo {

namespace detail {
class DatabaseWorker;
}

// The one database of the application: a worker thread owns the connection and runs the requests one at a
// time, in the order they were made. The file is opened (and its folder created) at the first request.
class Database : public QObject {
    Q_OBJECT

public:
    // Runs on the worker right after the connection is set up, before the first request; when it throws,
    // that request fails with the error and the next request opens again.
    using OpenHandler = std::function<void(Connection&)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    // checkBeforeWrites runs on a newly opened connection before its setup writes anything to the file
    // (a refusal there leaves the file untouched); onOpen runs after the setup. A failed open reaches the
    // request as a DatabaseOpenError, logged once.
    Database(QString directoryPath, QString fileName, OpenHandler onOpen = {},
             OpenHandler checkBeforeWrites = {}, BusyTimeouts busyTimeouts = {}, QObject* parent = nullptr);
    ~Database() override;

    // body(Connection&) on the worker; its result or exception comes back to the awaiting coroutine.
    template <class F> QCoro::Task<detail::JobResult<F>> run(F&& body);
    // body(Connection&) on a read-only connection of its own, inside one read transaction, on a reader
    // thread: a long read there holds up no request of the worker, and WAL keeps its view of one commit.
    template <class F> QCoro::Task<detail::JobResult<F>> read(F&& body);
    // The same, blocking the calling thread (start-up, tests); never call it from the worker itself.
    template <class F> detail::JobResult<F> runSync(F&& body);

    // Runs query(Connection&) now and again after every committed write to a table it read; each result
    // goes to onResult on the receiver's thread. A failing run goes to onError (logged when empty).
    // Stops with the handle or with the receiver.
    template <class Query, class Handler>
    [[nodiscard]] WatchHandle watch(Query query, Handler onResult, QObject* receiver,
                                    ErrorHandler onError = {});

    [[nodiscard]] QString filePath() const;
    // Finishes the requests already made, closes the file and ends the worker; later requests fail.
    void close();
    // An open that found the file busy for as long as allowed fails every request after it at once; this
    // lets the next request try the open again.
    void retryOpen();

signals:
    // From the worker thread: an open found the file held by another process and waits for it.
    void openWaiting();

private:
    // Runs on the worker; returns the call that hands the result to the receiver.
    using WatchRunner = std::function<std::function<void()>(Connection&)>;

    void post(std::unique_ptr<detail::DatabaseJob> job);
    // Runs job on a reader thread, which close() waits for.
    QFuture<void> startRead(std::function<void()> job);
    static void openedOnWorker(Connection&) {}
    void checkNotOnWorker() const;
    [[nodiscard]] WatchHandle addWatch(WatchRunner runner, QObject* receiver, ErrorHandler onError);

    QString m_filePath;
    std::unique_ptr<detail::DatabaseWorker> m_worker;
    QThreadPool m_readers;
};

template <class F> QCoro::Task<detail::JobResult<F>> Database::run(F&& body) {
    using R = detail::JobResult<F>;
    auto job = std::make_unique<detail::PromiseJob<R, std::decay_t<F>>>(std::forward<F>(body));
    detail::JobFuture<R> future = job->future();
    post(std::move(job));
    return detail::awaitResult<R>(std::move(future));
}

template <class F> QCoro::Task<detail::JobResult<F>> Database::read(F&& body) {
    using R = detail::JobResult<F>;
    auto result = std::make_shared<std::optional<R>>();
    auto failure = std::make_shared<std::exception_ptr>();
    auto shared = std::make_shared<std::decay_t<F>>(std::forward<F>(body));
    co_await run(&Database::openedOnWorker);
    QFuture<void> reading = startRead([filePath = m_filePath, shared, result, failure] {
        try {
            const std::unique_ptr<Connection> connection = Connection::openReadOnly(filePath);
            connection->transaction([&] { result->emplace(std::invoke(*shared, *connection)); });
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    co_await reading;
    if (*failure)
        std::rethrow_exception(*failure);
    co_return std::move(**result);
}

template <class F> detail::JobResult<F> Database::runSync(F&& body) {
    using R = detail::JobResult<F>;
    checkNotOnWorker();
    auto job = std::make_unique<detail::PromiseJob<R, std::decay_t<F>>>(std::forward<F>(body));
    detail::JobFuture<R> future = job->future();
    post(std::move(job));
    return detail::takeResult<R>(future);
}

template <class Query, class Handler>
WatchHandle Database::watch(Query query, Handler onResult, QObject* receiver, ErrorHandler onError) {
    using T = detail::JobResult<Query>;
    auto handler = std::make_shared<Handler>(std::move(onResult));
    WatchRunner runner = [query = std::move(query),
                          handler](Connection& connection) -> std::function<void()> {
        auto result = std::make_shared<T>(std::invoke(query, connection));
        return [handler, result] { std::invoke(*handler, std::move(*result)); };
    };
    return addWatch(std::move(runner), receiver, std::move(onError));
}

} // namespace brixo
