/*
 * Turns the failure of a coroutine task into text a test can compare: the task is run to its end,
 * its value is dropped, and a task that succeeds gives an empty string.
 */
#pragma once

#include "core/exceptions/dao_errors.h"

#include <QCoroTask>

namespace brixo::test {

namespace detail {
template <class T> QCoro::Task<> catchFailure(QCoro::Task<T> task, QString& failure) {
    try {
        co_await std::move(task);
    } catch (const TextFormError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
}
} // namespace detail

template <class T> QString failureText(QCoro::Task<T> task) {
    QString failure;
    QCoro::waitFor(detail::catchFailure(std::move(task), failure));
    return failure;
}

} // namespace brixo::test
