/*
 * Feeds sequences of download fractions to the throttle and compares what its callback received. A
 * marker in the sequence lets the interval run out; the other values are reported one after
 * another.
 */
#include "core/update/progress_throttle.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace brixo {
namespace {

using namespace std::chrono_literals;

// Stands for the end of the interval in a sequence of reports.
constexpr double intervalEnds = -1;

// In the second case 0.10 passes, 0.20 is held and then replaced by 0.30, which passes when the
// interval ends. Percents are cut, not rounded: 0.101 and 0.105 are both 10 percent, and 0.999 is
// still 99.
TEST(ProgressThrottleTest, PassesWholePercentsAtMostOncePerIntervalAndTheLastByteAtOnce) {
    struct Case {
        const char* name;
        std::vector<double> reports;
        std::vector<double> passed;
    };
    const Case cases[] = {
        {"the first report passes, the rest of its interval waits", {0.10, 0.20, 0.30}, {0.10}},
        {"the latest held report passes when the interval ends", {0.10, 0.20, 0.30, intervalEnds}, {0.10, 0.30}},
        {"a held report in the percent already shown passes nothing", {0.101, 0.105, intervalEnds}, {0.101}},
        {"after a quiet interval the next percent passes at once", {0.10, intervalEnds, 0.20}, {0.10, 0.20}},
        {"the last byte passes at once and nothing after it", {0.10, 0.50, 1.0, intervalEnds}, {0.10, 1.0}},
        {"the last byte passes once", {0.99, 1.0, 1.0}, {0.99, 1.0}},
        {"a fraction cut to 99 percent is not the last byte", {0.995, 0.999}, {0.995}},
    };
    for (const Case& c : cases) {
        std::vector<double> passed;
        ProgressThrottle throttle(1ms, [&](double fraction) { passed.push_back(fraction); });
        for (const double report : c.reports) {
            // Waiting 50 ms leaves ample room for the interval of 1 ms, and qWait processes events
            // meanwhile.
            if (report == intervalEnds)
                QTest::qWait(50);
            else
                throttle.report(report);
        }
        EXPECT_EQ(passed, c.passed) << c.name;
    }
}

} // namespace
} // namespace brixo
