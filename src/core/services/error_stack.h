#pragma once

#include <QString>
#include <exception>
#include <source_location>

namespace brixo {

// What stands for a stack trace in the log, which this compiler cannot give: the error's type and the place
// that caught it, as "std::runtime_error caught in <function> (<file>:<line>)".
[[nodiscard]] QString errorStack(const std::exception_ptr& error,
                                 std::source_location where = std::source_location::current());

} // namespace brixo
