#pragma once

#include <QObject>
#include <coroutine>
#include <deque>

namespace brixo {

// Lets writes run one after another in the order they asked: a write awaits next(), holds its turn while
// it writes and ends it with a Held going out of scope; the next waiting write resumes from the event loop.
class WriteTurns : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    struct Awaiter {
        WriteTurns& turns;
        [[nodiscard]] bool await_ready() const;
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const {}
    };

    // Ends the turn it was made for.
    class Held {
    public:
        explicit Held(WriteTurns& turns)
            : m_turns(turns) {}
        ~Held() { m_turns.release(); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        WriteTurns& m_turns;
    };

    // Ready at once while nobody writes.
    [[nodiscard]] Awaiter next() { return Awaiter{*this}; }
    [[nodiscard]] bool busy() const { return m_busy; }

private:
    void release();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

} // namespace brixo
