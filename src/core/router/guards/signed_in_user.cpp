/*
 * Reads the signed-in user and turns an exception from that read into an empty result.
 */
#include "core/router/guards/signed_in_user.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"

namespace brixo {

QCoro::Task<std::optional<UserViewModel>> signedInUserOrNone(AuthSession& auth) {
    std::exception_ptr failure;
    try {
        co_return co_await auth.currentUser();
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only after an exception, since a successful read has already returned.
    AppLogger::warning(QStringLiteral("Signed-in user unreadable: ") + errorText(failure));
    co_return std::nullopt;
}

} // namespace brixo
