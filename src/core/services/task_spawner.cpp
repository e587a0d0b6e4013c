#include "core/services/task_spawner.h"

#include "core/logging/app_logger.h"

namespace brixo {

namespace {

void logUncaught(const std::exception_ptr& error) {
    // No portable stack trace in this compiler yet: the line break stays, the trace is empty.
    AppLogger::error(QStringLiteral("Uncaught zone error: ") + errorText(error) + QLatin1Char('\n'));
}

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
