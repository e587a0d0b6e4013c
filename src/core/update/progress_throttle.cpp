/*
 * Passes a download fraction to the callback at once when no interval is running and otherwise
 * keeps just the newest for the timer; either way of passing one on restarts the interval, while a
 * finished fraction stops it.
 */
#include "core/update/progress_throttle.h"

#include <cmath>

namespace brixo {
namespace {

int wholePercent(double fraction) {
    // Rounds down, so 0.999 counts as 99, not 100.
    return int(std::floor(fraction * 100));
}

} // namespace

ProgressThrottle::ProgressThrottle(std::chrono::milliseconds interval, Report report)
    : m_report(std::move(report)) {
    m_interval.setSingleShot(true);
    m_interval.setInterval(interval);
    QObject::connect(&m_interval, &QTimer::timeout, &m_interval, [this] { intervalEnded(); });
}

void ProgressThrottle::report(double fraction) {
    m_latest = fraction;
    if (fraction >= 1.0) {
        m_interval.stop();
        if (wholePercent(fraction) != m_passedPercent)
            pass(fraction);
        return;
    }
    if (m_interval.isActive() || wholePercent(fraction) == m_passedPercent)
        return;
    pass(fraction);
    m_interval.start();
}

void ProgressThrottle::pass(double fraction) {
    m_passedPercent = wholePercent(fraction);
    m_report(fraction);
}

void ProgressThrottle::intervalEnded() {
    // With nothing new the timer stays stopped, so the next changed percent goes out without
    // waiting.
    if (wholePercent(m_latest) == m_passedPercent)
        return;
    pass(m_latest);
    m_interval.start();
}

} // namespace brixo
