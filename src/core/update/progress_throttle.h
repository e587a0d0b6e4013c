#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace brixo {

// Download progress as the views take it. A download reports every chunk it receives (thousands for a large
// installer); the views show whole percents and each change costs a frame. A report goes on when its whole
// percent differs from the last one passed on, at most once per interval; the latest one held back goes on
// when the interval ends, and the last byte goes on at once.
class ProgressThrottle {
public:
    using Report = std::function<void(double fraction)>;

    ProgressThrottle(std::chrono::milliseconds interval, Report report);
    ProgressThrottle(const ProgressThrottle&) = delete;
    ProgressThrottle& operator=(const ProgressThrottle&) = delete;

    void report(double fraction);

private:
    void pass(double fraction);
    void intervalEnded();

    Report m_report;
    QTimer m_interval;
    double m_latest = 0;
    int m_passedPercent = -1;
};

} // namespace brixo
