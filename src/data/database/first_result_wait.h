#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace brixo::detail {

// The first results of the watches a thread started that the worker has yet to post. Before that thread's
// event loop goes to sleep it waits a moment for one of them: a short query's result is then taken at once,
// where sleeping and being woken costs more than the query itself on a virtual machine's idle processor.
// A result that comes while the thread waits is handed to it directly and runs there, without an event.
class FirstResultWait {
public:
    // The calling thread's, waited for by its event loop from then on; null on a thread without one.
    [[nodiscard]] static std::shared_ptr<FirstResultWait> ofCurrentThread();

    void expect() { m_pending.fetch_add(1, std::memory_order_relaxed); }
    // From the worker: true when the thread is waiting, and so takes call to run it; false when call must be
    // posted to the thread as an event.
    [[nodiscard]] bool handOver(std::function<void()>& call);
    // From a worker, after it posted anything to any thread: a result handed over after that would run
    // before it, so the next ones are posted too until the waiting thread has run what came before.
    static void posted() { s_posts.fetch_add(1, std::memory_order_release); }
    // After the result was posted or handed over, or the run failed or was dropped.
    void arrived();
    [[nodiscard]] int pending() const { return m_pending.load(std::memory_order_acquire); }
    [[nodiscard]] QThread* thread() const { return m_thread; }

private:
    void waitBeforeSleeping();
    [[nodiscard]] std::vector<std::function<void()>> stopTaking();

    QThread* m_thread = nullptr;
    std::atomic<int> m_pending{0};
    std::atomic<quint64> m_arrivals{0};
    static inline std::atomic<quint64> s_posts{0};
    std::mutex m_mutex;
    bool m_taking = false;
    quint64 m_postsWhenTaking = 0;
    std::vector<std::function<void()>> m_handed;
};

} // namespace brixo::detail
