#pragma once

#include <QObject>
#include <QPointer>

namespace brixo {

// Points a model's dependency at `next`: drops the connections to the one before and connects `signal` of
// the new one to `handler` of `receiver`. False when `next` is the one already held, so that the caller
// announces and restarts nothing.
template <class Dependency, class Receiver, class Signal, class Handler>
bool rebind(QPointer<Dependency>& held, Dependency* next, Receiver* receiver, Signal signal,
            Handler handler) {
    if (next == held)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, receiver, nullptr);
    held = next;
    if (held)
        QObject::connect(held, signal, receiver, handler);
    return true;
}

} // namespace brixo
