#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace brixo::bench {

// Runs the event loop until the condition holds; false after the limit.
template <class Condition> bool waitUntil(Condition done, int limitMs = 10'000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// One clock for the senders and the receivers of a run.
inline QElapsedTimer& benchClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

} // namespace brixo::bench
