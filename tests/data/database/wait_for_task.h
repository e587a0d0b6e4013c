#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

namespace brixo {

// QCoro::waitFor never returns when the task throws; this one rethrows the task's exception.
template <class T> T waitForTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result{};
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                result = co_await task;
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper());
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace brixo
