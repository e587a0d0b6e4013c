#pragma once

#include <QString>
#include <exception>

namespace brixo {

class CommandResult;

// A write that a remote repository answers with a failure fails like a local one that throws.
void requireSuccess(const CommandResult& result);

// What a failed write of the currencies screen shows: "Error: " + the error's text.
[[nodiscard]] QString currencyWriteFailure(const std::exception_ptr& failure);

} // namespace brixo
