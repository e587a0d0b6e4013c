/*
 * Decides pending navigations by who is signed in and, for selling, by the working turn. Each
 * guard awaits what it needs and then resumes or cancels the navigation. Refusals go through
 * refuse(), which tells the user why before cancelling.
 */
#include "core/router/guards/access_guards.h"

#include "core/exceptions/app_exception.h"
#include "core/notifications/notification_center.h"
#include "core/router/guards/signed_in_user.h"
#include "core/router/pending_navigation.h"
#include "core/session/session_services.h"

namespace brixo {

namespace {

bool sells(UserRole role) {
    return role == UserRole::admin || role == UserRole::manager || role == UserRole::cashier ||
           role == UserRole::waiter;
}

void refuse(const std::shared_ptr<PendingNavigation>& navigation, NotificationCenter& notifications,
            const AppException& reason) {
    notifications.notify(reason);
    navigation->cancel();
}

} // namespace

QCoro::Task<> RoleGuard::onNavigation(std::shared_ptr<PendingNavigation> navigation, Router&) {
    // Having no user and lacking the module end in the same refusal.
    const auto user = co_await signedInUserOrNone(m_services.auth);
    if (user && user->hasModule(m_module))
        navigation->resume();
    else
        refuse(navigation, m_services.notifications, AppException::unauthorized());
}

QCoro::Task<> WorkingTurnGuard::onNavigation(std::shared_ptr<PendingNavigation> navigation, Router&) {
    // Either await in check() may throw; uncaught, that would leave the navigation neither resumed
    // nor cancelled.
    try {
        co_await check(navigation);
    } catch (const std::exception& error) {
        refuse(navigation, m_services.notifications, AppException::unknown(error));
    } catch (...) {
        refuse(navigation, m_services.notifications, AppException::unknown());
    }
}

// Taking the navigation by reference works because onNavigation owns it and awaits this coroutine
// to its end.
QCoro::Task<> WorkingTurnGuard::check(const std::shared_ptr<PendingNavigation>& navigation) {
    const auto user = co_await m_services.auth.currentUser();
    // The role comes before the turn, so a user who may not sell is told of the missing right, not
    // of a missing turn.
    if (!user || !sells(user->role)) {
        refuse(navigation, m_services.notifications, AppException::unauthorized());
        co_return;
    }
    const auto turn = co_await m_services.turns.currentTurn();
    if (!turn || !turn->isOpen()) {
        refuse(navigation, m_services.notifications, AppException::noOpenWorkingTurn());
        co_return;
    }
    navigation->resume();
}

QCoro::Task<> AdminDebugGuard::onNavigation(std::shared_ptr<PendingNavigation> navigation, Router&) {
    try {
        const auto user = co_await m_services.auth.currentUser();
        if (user && user->role == UserRole::admin)
            navigation->resume();
        else
            refuse(navigation, m_services.notifications, AppException::unauthorized());
    } catch (...) {
        // When the user cannot be read the page stays closed without a notice, unlike the refusal
        // above.
        navigation->cancel();
    }
}

} // namespace brixo
