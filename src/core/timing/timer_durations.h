#pragma once

#include <chrono>

namespace brixo {

// The durations of the application's periodic and delayed work, in one place so that tests can shorten
// them. Read when a timer starts; a change applies from the next start.
struct TimerDurations {
    // The refresh of the comanda board's elapsed-time badges.
    std::chrono::milliseconds comandaElapsedTick{15000};

    [[nodiscard]] static TimerDurations& instance() {
        static TimerDurations durations;
        return durations;
    }
};

} // namespace brixo
