#pragma once

#include <chrono>

namespace brixo::detail {

// Spins until done() holds or `bound` has passed, with a processor pause between looks and no system call:
// on a virtual machine a sched_yield takes microseconds, as long as most of the waits this stands in for, so
// a thread yielding in its loop saw the awaited change microseconds late. Whether done() held. A thread of
// the system woken on this processor still takes it over, as the scheduler preempts a running thread for it.
template <class Done, class Meanwhile>
bool spinWait(std::chrono::microseconds bound, const Done& done, const Meanwhile& meanwhile) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        meanwhile();
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
    return true;
}

template <class Done> bool spinWait(std::chrono::microseconds bound, const Done& done) {
    return spinWait(bound, done, [] {});
}

} // namespace brixo::detail
