#pragma once

#include "data/database/connection.h"
#include "data/database/spin_wait.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace brixo::detail {

// One request for the database worker: either it runs on the open connection, or it fails without running.
class DatabaseJob {
public:
    virtual ~DatabaseJob() = default;
    virtual void run(Connection& connection) noexcept = 0;
    virtual void fail(std::exception_ptr error) noexcept = 0;
};

template <class F> using JobResult = std::decay_t<std::invoke_result_t<std::decay_t<F>&, Connection&>>;

// The future carries a shared_ptr so that a result travels back without being copied.
template <class R> using JobFuture = QFuture<std::conditional_t<std::is_void_v<R>, void, std::shared_ptr<R>>>;

template <class R, class F> class PromiseJob final : public DatabaseJob {
public:
    explicit PromiseJob(F body)
        : m_body(std::move(body)) {
        m_promise.start();
    }

    [[nodiscard]] JobFuture<R> future() { return m_promise.future(); }

    void run(Connection& connection) noexcept override {
        try {
            if constexpr (std::is_void_v<R>)
                std::invoke(m_body, connection);
            else
                m_promise.addResult(std::make_shared<R>(std::invoke(m_body, connection)));
        } catch (...) {
            m_promise.setException(std::current_exception());
        }
        m_promise.finish();
    }

    void fail(std::exception_ptr error) noexcept override {
        m_promise.setException(error);
        m_promise.finish();
    }

private:
    F m_body;
    QPromise<std::conditional_t<std::is_void_v<R>, void, std::shared_ptr<R>>> m_promise;
};

// A value handed to the worker only to be destroyed there: what the worker allocated goes back to its own
// heap, and the thread that let go of it does not wait for the frees.
template <class T> class DisposalJob final : public DatabaseJob {
public:
    explicit DisposalJob(T value)
        : m_value(std::move(value)) {}

    void run(Connection&) noexcept override {}
    void fail(std::exception_ptr) noexcept override {}

private:
    T m_value;
};

template <class R> R takeResult(JobFuture<R>& future) {
    // Most requests take microseconds; spinning a little spares the blocked caller a sleep and a wake-up.
    spinWait(std::chrono::microseconds(200), [&] { return future.isFinished(); });
    if constexpr (std::is_void_v<R>)
        future.waitForFinished(); // rethrows the body's exception
    else
        return std::move(*future.result());
}

template <class R> QCoro::Task<R> awaitResult(JobFuture<R> future) {
    if constexpr (std::is_void_v<R>)
        co_await future;
    else
        co_return std::move(*(co_await future));
}

} // namespace brixo::detail
