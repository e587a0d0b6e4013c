#pragma once

#include "core/services/task_spawner.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brixo {

// Joins each emission of a live list with data read for it (the item names), one emission after the
// other: an emission that comes while a join runs waits, and of several waiting only the newest is
// joined, so an older join never replaces a newer list. Results go to the owner while it lives. The read
// is a plain function handing out a task, not a coroutine lambda: GCC 12 may destroy a coroutine's
// by-value parameters twice.
template <class Source, class Extra, class Joined> class SerialJoin {
public:
    using Read = std::function<QCoro::Task<Extra>()>;
    using Combine = std::function<Joined(Source, const Extra&)>;
    using OnJoined = std::function<void(Joined)>;
    using OnError = std::function<void(std::exception_ptr)>;

    SerialJoin(QObject* owner, Read read, Combine combine, OnJoined onJoined, OnError onError)
        : m_state(std::make_shared<State>(owner, std::move(read), std::move(combine), std::move(onJoined),
                                          std::move(onError))) {}
    ~SerialJoin() { ++m_state->generation; }
    SerialJoin(const SerialJoin&) = delete;
    SerialJoin& operator=(const SerialJoin&) = delete;

    void push(Source source) {
        m_state->pending = std::move(source);
        if (!m_state->running) {
            m_state->running = true;
            spawn(run(m_state, m_state->generation));
        }
    }
    // Drops what waits and whatever the running join brings (the source was replaced).
    void reset() {
        ++m_state->generation;
        m_state->pending.reset();
        m_state->running = false;
    }

private:
    struct State {
        State(QObject* o, Read r, Combine c, OnJoined j, OnError e)
            : owner(o)
            , read(std::move(r))
            , combine(std::move(c))
            , onJoined(std::move(j))
            , onError(std::move(e)) {}
        QPointer<QObject> owner;
        Read read;
        Combine combine;
        OnJoined onJoined;
        OnError onError;
        std::optional<Source> pending;
        bool running = false;
        int generation = 0;
    };

    static QCoro::Task<> run(std::shared_ptr<State> state, int generation) {
        while (state->generation == generation && state->pending) {
            Source source = std::move(*state->pending);
            state->pending.reset();
            std::optional<Joined> joined;
            std::exception_ptr error;
            try {
                const Extra extra = co_await state->read();
                // The owner may have gone, or replaced its source, while the read ran: the combine may
                // reach into it.
                if (state->generation != generation || !state->owner)
                    co_return;
                joined = state->combine(std::move(source), extra);
            } catch (...) {
                error = std::current_exception();
            }
            if (state->generation != generation || !state->owner)
                co_return;
            if (error)
                state->onError(error);
            else
                state->onJoined(std::move(*joined));
        }
        if (state->generation == generation)
            state->running = false;
    }

    std::shared_ptr<State> m_state;
};

} // namespace brixo
