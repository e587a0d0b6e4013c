/*
 * Suspends the coroutine on a single-shot precise timer, which lives in the coroutine's frame
 * until it fires and needs a running event loop.
 */
#include "core/services/precise_sleep.h"

#include <QCoroTimer>
#include <QTimer>

namespace brixo {

QCoro::Task<> sleepPrecisely(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace brixo
