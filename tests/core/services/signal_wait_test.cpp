/*
 * Runs coroutines that await a Qt signal through SignalWait and counts in a Steps object how far
 * each one got. A QCoro task starts at once and runs to its first suspension, so a test calls the
 * coroutine, emits signals or destroys objects, then lets the event loop run with settle and reads
 * the count. The counter is held by shared_ptr, so the test and a suspended coroutine frame both
 * keep it alive.
 */
#include "core/services/signal_wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace brixo {
namespace {

class Emitter : public QObject {
    Q_OBJECT

signals:
    void first();
    void second(const QString& text);
};

struct Steps {
    int reached = 0;
};

// Waits for `first`, then for `second`: a stray resumption while it waits for `second` shows as a step.
QCoro::Task<> twoWaits(Emitter* emitter, std::shared_ptr<Steps> steps) {
    {
        // The block destroys this wait before the next one is built, so the two do not overlap.
        SignalWait first(emitter, &Emitter::first);
        co_await first;
    }
    ++steps->reached;
    {
        SignalWait second(emitter, &Emitter::second);
        co_await second;
    }
    ++steps->reached;
}

QCoro::Task<> waitWithContext(Emitter* emitter, QObject* context, std::shared_ptr<Steps> steps) {
    SignalWait first(emitter, &Emitter::first, context);
    co_await first;
    ++steps->reached;
}

void settle() {
    // The second pass delivers what the first one posted while it ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST(SignalWaitTest, EmissionsBeforeTheEventLoopRunsResumeTheWaitOnceAndOnlyThere) {
    Emitter emitter;
    const auto steps = std::make_shared<Steps>();
    QCoro::Task<> task = twoWaits(&emitter, steps);
    emit emitter.first();
    // Both emissions happen before any event is processed, while the coroutine still waits for the
    // first.
    emit emitter.first();
    EXPECT_EQ(steps->reached, 0) << "resumed from the event loop, not inside the emission";
    settle();
    EXPECT_EQ(steps->reached, 1) << "the second emission of the first signal must not resume the second wait";
    emit emitter.second(QStringLiteral("x"));
    settle();
    EXPECT_EQ(steps->reached, 2);
    EXPECT_TRUE(task.isReady());
}

TEST(SignalWaitTest, AContextDestroyedDuringTheWaitIsNeverResumedInto) {
    struct Case {
        const char* name;
        bool emitBeforeDestroying;
    };
    // In the second case an emission has already reached the wait when the context dies, so a
    // resumption that is still pending must be dropped too.
    for (const Case& c : {Case{"destroyed, then emitted", false}, Case{"emitted, then destroyed", true}}) {
        SCOPED_TRACE(c.name);
        Emitter emitter;
        auto context = std::make_unique<QObject>();
        const auto steps = std::make_shared<Steps>();
        // The frame stays suspended for good: what it would touch after the wait is gone.
        QCoro::Task<> task = waitWithContext(&emitter, context.get(), steps);
        if (c.emitBeforeDestroying)
            emit emitter.first();
        context.reset();
        emit emitter.first();
        settle();
        EXPECT_EQ(steps->reached, 0);
        EXPECT_FALSE(task.isReady());
    }
}

TEST(SignalWaitTest, AGoneSenderDoesNotSuspend) {
    const auto steps = std::make_shared<Steps>();
    // The lambda captures nothing and takes the counter as a parameter: parameters are copied into
    // the coroutine frame, while captures would die with the temporary closure.
    QCoro::Task<> task = [](std::shared_ptr<Steps> reached) -> QCoro::Task<> {
        QPointer<Emitter> gone(new Emitter);
        delete gone.data();
        // QPointer is cleared by the delete, so the wait is given a null sender. No event loop
        // runs before the check below.
        SignalWait wait(gone.data(), &Emitter::first);
        co_await wait;
        ++reached->reached;
    }(steps);
    EXPECT_EQ(steps->reached, 1);
}

} // namespace
} // namespace brixo

#include "signal_wait_test.moc"
