/*
 * Lets a coroutine caller meet a refused command as an exception, raised where the returned task
 * is awaited.
 */
#include "network/commands/command_gateway.h"

#include "core/exceptions/dao_errors.h"

namespace brixo {

QCoro::Task<> orThrow(QCoro::Task<CommandResult> pending) {
    const CommandResult result = co_await std::move(pending);
    if (!result.success())
        throw PlainError(result.errorMessage().value_or(QStringLiteral("El servidor rechazó el comando")));
}

} // namespace brixo
