#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace brixo {

// Runs the operations of one cart notifier one at a time, in call order. An operation takes its turn with
// `co_await queue.turn()` and holds it until the returned Turn goes; the next one is resumed from the event
// loop, never from inside the finishing operation. A caller that must refuse while it is itself running
// (the payment) tests its own busy flag at call time, before it takes a turn.
class OperationQueue : public QObject {
    Q_OBJECT

public:
    // Holds the queue while it lives; moving hands the hold on. A turn that outlives its queue (a notifier
    // gone while its operation was suspended) releases nothing.
    class Turn {
    public:
        explicit Turn(OperationQueue* queue)
            : m_queue(queue) {}
        Turn(Turn&& other) noexcept
            : m_queue(std::exchange(other.m_queue, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn();

    private:
        QPointer<OperationQueue> m_queue;
    };

    using QObject::QObject;

    // Completes when every operation that asked before has finished.
    [[nodiscard]] QCoro::Task<Turn> turn();
    // Operations waiting or running.
    [[nodiscard]] quint64 pending() const { return m_nextTicket - m_serving; }

signals:
    void advanced();

private:
    void release();

    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
};

} // namespace brixo
