/*
 * Keeps one set of durations, built with its defaults on first use; a replacement overwrites it in
 * place, so references already handed out see the new values.
 */
#include "core/services/timer_durations.h"

namespace brixo {

namespace {

TimerDurations& durations() {
    static TimerDurations current;
    return current;
}

} // namespace

const TimerDurations& timerDurations() {
    return durations();
}

void setTimerDurations(const TimerDurations& replacement) {
    durations() = replacement;
}

} // namespace brixo
