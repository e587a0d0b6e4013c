#include "data/database/first_result_wait.h"

#include "data/database/spin_wait.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <chrono>

namespace brixo::detail {

namespace {

// As long as the worker spins for its next request: most first results come well within it.
constexpr auto kWait = std::chrono::microseconds(200);

} // namespace

std::shared_ptr<FirstResultWait> FirstResultWait::ofCurrentThread() {
    struct Hooked {
        std::shared_ptr<FirstResultWait> wait = std::make_shared<FirstResultWait>();
        QPointer<QAbstractEventDispatcher> dispatcher;
    };
    thread_local Hooked hooked;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr)
        return nullptr;
    if (hooked.dispatcher != dispatcher) {
        hooked.dispatcher = dispatcher;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                         [wait = hooked.wait] { wait->waitBeforeSleeping(); });
    }
    return hooked.wait;
}

void FirstResultWait::arrived() {
    m_arrivals.fetch_add(1, std::memory_order_release);
    m_pending.fetch_sub(1, std::memory_order_release);
}

void FirstResultWait::waitBeforeSleeping() const {
    if (m_pending.load(std::memory_order_acquire) == 0)
        return;
    const quint64 arrivals = m_arrivals.load(std::memory_order_acquire);
    spinWait(kWait, [&] { return m_arrivals.load(std::memory_order_acquire) != arrivals; });
}

} // namespace brixo::detail
