#pragma once

#include <QObject>
#include <QPointer>
#include <coroutine>
#include <memory>

namespace brixo {

// One wait for the next emission of a signal, held in a named local and then awaited:
//
//     SignalWait changed(this, &Notifier::changed);
//     co_await changed;
//
// The coroutine is resumed from the event loop, once whatever number of emissions came first, and only
// while both the wait and its context (the sender unless given) still exist. A wait or context gone before
// the event loop gets there resumes nothing: a frame that ended, or an object that was destroyed, is never
// touched again. A plain queued signal await resumes once per emission instead, so two emissions in one
// turn resumed a coroutine that had already gone on or ended.
// Named rather than temporary: GCC 12 destroys temporaries of a co_await expression twice.
class SignalWait {
public:
    template <class Sender, class Signal>
    SignalWait(Sender* sender, Signal signal, QObject* context = nullptr)
        : m_context(context ? context : sender)
        , m_state(std::make_shared<State>()) {
        if (!sender || !m_context)
            return;
        m_connection = QObject::connect(sender, signal, m_context.data(),
                                        [context = m_context, state = std::weak_ptr<State>(m_state)] {
                                            fired(context, state);
                                        });
    }
    SignalWait(const SignalWait&) = delete;
    SignalWait& operator=(const SignalWait&) = delete;
    ~SignalWait();

    // A plain reference to the wait, so that awaiting copies nothing (GCC 12 copies an lvalue awaiter).
    class Awaiter {
    public:
        explicit Awaiter(SignalWait& wait)
            : m_wait(wait) {}
        // Ready at once when the context is already gone or the signal came before the await.
        [[nodiscard]] bool await_ready() const noexcept { return m_wait.ready(); }
        void await_suspend(std::coroutine_handle<> waiting) noexcept { m_wait.m_state->waiting = waiting; }
        void await_resume() const noexcept {}

    private:
        SignalWait& m_wait;
    };
    [[nodiscard]] Awaiter operator co_await() & noexcept { return Awaiter(*this); }

private:
    struct State {
        std::coroutine_handle<> waiting;
        bool fired = false;
    };

    [[nodiscard]] bool ready() const noexcept;
    static void fired(const QPointer<QObject>& context, const std::weak_ptr<State>& state);

    QPointer<QObject> m_context;
    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_connection;
};

} // namespace brixo
