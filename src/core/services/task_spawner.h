#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>

namespace brixo {

// The text of a caught error for the log: what() of a std::exception, else a fixed word.
[[nodiscard]] QString errorText(const std::exception_ptr& error);

// Starts a task that nobody waits for. Every such task goes through here, so no exception crosses the event
// loop: a failure is logged "Uncaught zone error: " + error + "\n" + stack and goes no further.
void spawn(QCoro::Task<> task);

// The same for a task that is made here, so that a throw while making it is caught too.
void spawn(const std::function<QCoro::Task<>()>& makeTask);

} // namespace brixo
