/*
 * Lines up the sign-in tries of an address by a chain of gates: awaitTurn() leaves its own gate as
 * the latest and waits for the one it replaced, then for what remains of the delay since the last
 * answer. The Turn it returns takes the outcome through failed() or succeeded(), and its
 * destruction opens the gate for the next try. The outcome has to be recorded before the Turn
 * goes, since the next try reads it once it resumes.
 */
#include "network/server/sign_in_throttle.h"

#include "core/services/signal_wait.h"
#include "core/services/timer_durations.h"

#include <QCoroTimer>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace brixo {

using Clock = std::chrono::steady_clock;

struct SignInThrottle::Turn::Address {
    int failures = 0;
    std::optional<Clock::time_point> lastAnswer;
    // The gate of the latest try, which the next one waits for.
    std::shared_ptr<SignInGate> last;
};

namespace {

QCoro::Task<> waitFor(std::shared_ptr<SignInGate> earlier) {
    if (!earlier || earlier->isOpen())
        co_return;
    SignalWait opened(earlier.get(), &SignInGate::opened);
    co_await opened;
}

QCoro::Task<> sleep(std::chrono::milliseconds duration) {
    // A precise timer: a coarse one may end the wait up to 5 % early.
    QTimer wait;
    wait.setTimerType(Qt::PreciseTimer);
    wait.setSingleShot(true);
    wait.start(duration);
    co_await qCoro(wait).waitForTimeout();
}

} // namespace

void SignInGate::open() {
    if (m_open)
        return;
    m_open = true;
    emit opened();
}

SignInThrottle::Turn::Turn(std::shared_ptr<Address> address, std::shared_ptr<SignInGate> gate)
    : m_address(std::move(address))
    , m_gate(std::move(gate)) {}

SignInThrottle::Turn::~Turn() {
    m_gate->open();
}

void SignInThrottle::Turn::failed() {
    ++m_address->failures;
    m_address->lastAnswer = Clock::now();
}

void SignInThrottle::Turn::succeeded() {
    m_address->failures = 0;
    m_address->lastAnswer = Clock::now();
}

std::chrono::milliseconds SignInThrottle::delayAfter(int failures) {
    const int beyond = failures - freeFailures;
    if (beyond < 0)
        return std::chrono::milliseconds::zero();
    const std::chrono::milliseconds longest = timerDurations().signInBackoffMax;
    std::chrono::milliseconds delay = timerDurations().signInBackoffFirst;
    // With 5 failures the loop does not run and the first wait applies; 6 double it once, 7 twice.
    // Stopping at the longest wait also keeps a long run of failures from overflowing the
    // duration.
    for (int i = 0; i < beyond && delay < longest; ++i)
        delay *= 2;
    return std::min(delay, longest);
}

QCoro::Task<std::unique_ptr<SignInThrottle::Turn>> SignInThrottle::awaitTurn(const QString& address) {
    std::shared_ptr<Turn::Address>& slot = m_addresses[address];
    if (!slot)
        slot = std::make_shared<Turn::Address>();
    // A copy, because the slot lies inside the hash and another address inserted during a wait
    // below may move it.
    const std::shared_ptr<Turn::Address> state = slot;
    auto gate = std::make_shared<SignInGate>();
    // Swapped before the first wait, so tries line up in the order they came.
    const std::shared_ptr<SignInGate> earlier = std::exchange(state->last, gate);
    // Held by the line from here on: a try that goes away while it waits still lets the next one go.
    auto turn = std::make_unique<Turn>(state, gate);
    co_await waitFor(earlier);
    if (state->lastAnswer) {
        const auto due = *state->lastAnswer + delayAfter(state->failures);
        if (const auto now = Clock::now(); due > now)
            co_await sleep(std::chrono::ceil<std::chrono::milliseconds>(due - now));
    }
    co_return turn;
}

} // namespace brixo
