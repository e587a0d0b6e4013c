#pragma once

#include "network/commands/command_result.h"

#include <QString>
#include <exception>

namespace brixo {

// What a failed write of the currencies screen shows: "Error: " + the error's text.
[[nodiscard]] QString currencyWriteFailure(const std::exception_ptr& failure);

} // namespace brixo
