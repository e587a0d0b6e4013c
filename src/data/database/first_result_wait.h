#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>

namespace brixo::detail {

// The first results of the watches a thread started that the worker has yet to post. Before that thread's
// event loop goes to sleep it waits a moment for one of them: a short query's result is then taken at once,
// where sleeping and being woken costs more than the query itself on a virtual machine's idle processor.
class FirstResultWait {
public:
    // The calling thread's, waited for by its event loop from then on; null on a thread without one.
    [[nodiscard]] static std::shared_ptr<FirstResultWait> ofCurrentThread();

    void expect() { m_pending.fetch_add(1, std::memory_order_relaxed); }
    // After the result was posted, or the run failed or was dropped.
    void arrived();
    [[nodiscard]] int pending() const { return m_pending.load(std::memory_order_acquire); }

private:
    void waitBeforeSleeping() const;

    std::atomic<int> m_pending{0};
    std::atomic<quint64> m_arrivals{0};
};

} // namespace brixo::detail
