#pragma once

#include <QSignalSpy>
#include <QTest>

namespace brixo::test {

// True once the spy has caught `count` emissions, those before the call included: a task whose work ends
// before it first suspends emits inside the call that started it, where QSignalSpy::wait, which waits for a
// new one, would miss it. The bound is one a loaded machine meets; a passing test never waits it out.
[[nodiscard]] inline bool waitForSignals(QSignalSpy& spy, int count = 1, int milliseconds = 20000) {
    return QTest::qWaitFor([&] { return spy.count() >= count; }, milliseconds);
}

} // namespace brixo::test
