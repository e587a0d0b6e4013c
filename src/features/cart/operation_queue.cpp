#include "features/cart/operation_queue.h"

#include "core/services/signal_wait.h"

#include <QTimer>

namespace brixo {

OperationQueue::Turn::~Turn() {
    if (m_queue)
        m_queue->release();
}

QCoro::Task<OperationQueue::Turn> OperationQueue::turn() {
    const quint64 ticket = m_nextTicket++;
    while (m_serving != ticket) {
        SignalWait advanced(this, &OperationQueue::advanced);
        co_await advanced;
    }
    co_return Turn(this);
}

void OperationQueue::release() {
    ++m_serving;
    // From the event loop: the finishing operation unwinds before the next one runs.
    QTimer::singleShot(0, this, [this] { emit advanced(); });
}

} // namespace brixo
