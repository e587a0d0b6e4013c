/*
 * Checks how combineLatest joins two streams into one: when it first delivers, which values it
 * pairs, how it passes errors on and what stopping does. The test pushes values by hand into two
 * ManualStream objects, whose listeners run inside send and fail, so results can be checked right
 * after each call without an event loop. Stopping the combined handle has to reach both sources,
 * which the test sees through their listener flags.
 */
#include "data/providers/combine_latest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo {
namespace {

// A stream the test feeds by hand, delivering at once to every listener whose handle still runs.
template <class T> class ManualStream {
public:
    // Each listen on the returned stream adds its own listener. The closure keeps a pointer to
    // this object, so the ManualStream must outlive its streams' use.
    WatchStream<T> stream() {
        return WatchStream<T>([this](auto onResult, QObject*, Database::ErrorHandler onError) {
            // Shared by the vector and the stop closure, so the flag stays valid whichever of the
            // two goes first.
            auto listener = std::make_shared<Listener>(Listener{std::move(onResult), std::move(onError)});
            m_listeners.push_back(listener);
            // Stopping sets a flag and leaves the vector alone, so a callback may stop its own
            // handle while send is looping.
            return WatchHandle::onStop([listener] { listener->stopped = true; });
        });
    }
    void send(T value) {
        for (const auto& listener : m_listeners)
            if (!listener->stopped)
                listener->onResult(value);
    }
    void fail(const char* what) {
        for (const auto& listener : m_listeners)
            if (!listener->stopped)
                listener->onError(std::make_exception_ptr(std::runtime_error(what)));
    }
    [[nodiscard]] bool listened() const {
        return std::any_of(m_listeners.begin(), m_listeners.end(), [](const auto& l) { return !l->stopped; });
    }

private:
    struct Listener {
        std::function<void(T)> onResult;
        Database::ErrorHandler onError;
        bool stopped = false;
    };
    std::vector<std::shared_ptr<Listener>> m_listeners;
};

TEST(CombineLatestTest, GivesNothingUntilBothDeliveredThenAValueOnEveryLaterOne) {
    ManualStream<int> numbers;
    ManualStream<QString> words;
    std::vector<QString> results;
    std::vector<QString> errors;
    QObject receiver;
    WatchHandle handle = combineLatest(numbers.stream(), words.stream(),
                                       [](int n, const QString& w) { return w + QString::number(n); })
                             .listen([&](QString r) { results.push_back(r); }, &receiver,
                                     [&](std::exception_ptr e) {
                                         try {
                                             std::rethrow_exception(e);
                                         } catch (const std::exception& error) {
                                             errors.push_back(QString::fromUtf8(error.what()));
                                         }
                                     });
    numbers.send(1);
    numbers.send(2);
    EXPECT_TRUE(results.empty());
    words.send("a");
    words.send("b");
    numbers.send(3);
    // The 1 is missing because 2 replaced it before a word arrived. After that a delivery from
    // either side pairs with the other's latest value.
    EXPECT_EQ(results, (std::vector<QString>{"a2", "b2", "b3"}));

    words.fail("gone");
    EXPECT_EQ(errors, std::vector<QString>{"gone"});
    numbers.send(4);
    // The error neither ended the stream nor cleared the last word, so 4 still pairs with "b".
    EXPECT_EQ(results.back(), "b4");

    handle.stop();
    EXPECT_FALSE(numbers.listened());
    EXPECT_FALSE(words.listened());
    numbers.send(5);
    // Still a2, b2, b3 and b4: the 5 sent after the stop adds nothing.
    EXPECT_EQ(results.size(), 4u);
}

} // namespace
} // namespace brixo
