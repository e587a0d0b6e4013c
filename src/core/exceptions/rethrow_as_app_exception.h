#pragma once

#include <exception>

namespace brixo {

// What rethrowAsAppException does with an AppException: passes it on as it is, or wraps it like any other.
enum class CaughtAppException { passOn, wrap };

// Throws `failure` again as an AppException for the layers above: Unknown with the text of a
// std::exception, Unknown without an error for anything else, and an AppException as `caught` says.
[[noreturn]] void rethrowAsAppException(const std::exception_ptr& failure, CaughtAppException caught);

} // namespace brixo
