#pragma once

#include <QSignalSpy>
#include <QTest>

namespace brixo::test {

// How long a test waits for what must happen: a bound a loaded machine meets. A passing test never waits it
// out; a test that means "not within" keeps its own short wait.
inline constexpr int loadedWaitMs = 20000;

// True once the spy has caught `count` emissions, those before the call included: a task whose work ends
// before it first suspends emits inside the call that started it, where QSignalSpy::wait, which waits for a
// new one, would miss it.
[[nodiscard]] inline bool waitForSignals(QSignalSpy& spy, int count = 1, int milliseconds = loadedWaitMs) {
    return QTest::qWaitFor([&] { return spy.count() >= count; }, milliseconds);
}

} // namespace brixo::test
