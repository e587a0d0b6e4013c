#include "network/server/sign_in_throttle.h"

#include "core/services/timer_durations.h"

#include <algorithm>

namespace brixo {

std::chrono::milliseconds SignInThrottle::delayFor(const QString& address) const {
    const int beyond = m_failures.value(address) - freeFailures;
    if (beyond < 0)
        return std::chrono::milliseconds::zero();
    const std::chrono::milliseconds longest = timerDurations().signInBackoffMax;
    std::chrono::milliseconds delay = timerDurations().signInBackoffFirst;
    for (int i = 0; i < beyond && delay < longest; ++i)
        delay *= 2;
    return std::min(delay, longest);
}

void SignInThrottle::failed(const QString& address) {
    ++m_failures[address];
}

void SignInThrottle::succeeded(const QString& address) {
    m_failures.remove(address);
}

} // namespace brixo
