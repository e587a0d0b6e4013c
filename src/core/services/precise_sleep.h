#pragma once

#include <QCoroTask>
#include <chrono>

namespace brixo {

// Resumes no earlier than `duration` from now. QCoro::sleepFor takes Qt's default coarse timer, which may
// fire up to 5 % early.
QCoro::Task<> sleepPrecisely(std::chrono::milliseconds duration);

} // namespace brixo
