#include "features/currencies/currency_writes.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"
#include "network/commands/command_result.h"

#include <stdexcept>

namespace brixo {

void requireSuccess(const CommandResult& result) {
    if (!result.success())
        throw std::runtime_error(
            result.errorMessage().value_or(QStringLiteral("Command failed")).toStdString());
}

QString currencyWriteFailure(const std::exception_ptr& failure) {
    return currentL10n().sErrorErr(errorText(failure));
}

} // namespace brixo
