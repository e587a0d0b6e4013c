#include "data/database/first_result_wait.h"

#include "data/database/spin_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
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
        hooked.wait->m_thread = QThread::currentThread();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                         [wait = hooked.wait] { wait->waitBeforeSleeping(); });
    }
    return hooked.wait;
}

bool FirstResultWait::handOver(std::function<void()>& call) {
    std::lock_guard lock(m_mutex);
    if (!m_taking || s_posts.load(std::memory_order_acquire) != m_postsWhenTaking)
        return false;
    m_handed.push_back(std::move(call));
    return true;
}

void FirstResultWait::arrived() {
    m_arrivals.fetch_add(1, std::memory_order_release);
    m_pending.fetch_sub(1, std::memory_order_release);
}

// The event loop sleeps once this returns: the results handed over meanwhile run here, before it does.
void FirstResultWait::waitBeforeSleeping() {
    if (m_pending.load(std::memory_order_acquire) == 0)
        return;
    const quint64 arrivals = m_arrivals.load(std::memory_order_acquire);
    {
        std::lock_guard lock(m_mutex);
        m_taking = true;
        m_postsWhenTaking = s_posts.load(std::memory_order_acquire);
    }
    // What was posted before results were handed over runs first, as the loop would have run it.
    QCoreApplication::sendPostedEvents();
    spinWait(kWait, [&] { return m_arrivals.load(std::memory_order_acquire) != arrivals; });
    for (const std::function<void()>& call : stopTaking())
        call();
}

std::vector<std::function<void()>> FirstResultWait::stopTaking() {
    std::lock_guard lock(m_mutex);
    m_taking = false;
    return std::exchange(m_handed, {});
}

} // namespace brixo::detail
