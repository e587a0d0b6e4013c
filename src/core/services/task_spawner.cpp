/*
 * Runs tasks that nobody awaits by wrapping each one in a coroutine that awaits it and turns an
 * exception into a single log entry. The factory overload adds its own catch, because a throw
 * while making the task comes before that wrapper exists.
 */
#include "core/services/task_spawner.h"

#include "core/logging/app_logger.h"
#include "core/services/error_stack.h"

namespace brixo {

namespace {

void logUncaught(const std::exception_ptr& error,
                 std::source_location where = std::source_location::current()) {
    AppLogger::error(QStringLiteral("Uncaught zone error: ") + errorText(error) + QLatin1Char('\n') +
                     errorStack(error, where));
}

// Taken by value, so the task lives in this coroutine's frame until the await has ended.
QCoro::Task<> guarded(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        logUncaught(std::current_exception());
    }
}

} // namespace

QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void spawn(QCoro::Task<> task) {
    // The wrapper runs on by itself; its frame ends when the task does.
    [[maybe_unused]] auto running = guarded(std::move(task));
}

void spawn(const std::function<QCoro::Task<>()>& makeTask) {
    try {
        spawn(makeTask());
    } catch (...) {
        logUncaught(std::current_exception());
    }
}

} // namespace brixo
