/*
 * Lets a navigation through when a user is signed in, and otherwise puts set-up pages on the
 * router's stack whose callbacks lead from one page to the next. In local mode the waiting
 * navigation is cancelled as the mode page is shown, so a later sign-in enters the root afresh; in
 * the other modes it waits behind the sign-in page and is resumed from there. A second guard stops
 * a server without an administrator in the same way. The callbacks share ownership of the
 * navigation but hold the guard and the router by plain pointer or reference, so both must outlive
 * the stacked pages.
 */
#include "core/router/guards/auth_guard.h"

#include "core/logging/app_logger.h"
#include "core/router/guards/signed_in_user.h"
#include "core/router/pending_navigation.h"
#include "core/router/route_names.h"
#include "core/router/router.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "core/session/sync_mode_notifier.h"

namespace brixo {

namespace {

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The pages that the start-up flow can have on the stack, removed together after a sign-in or when
// the user backs out of the sign-in page.
QStringList setupRoutes() {
    return {routes::auth, routes::startupMode, routes::clientSetup, routes::adminSetup};
}

} // namespace

QCoro::Task<> AuthGuard::onNavigation(std::shared_ptr<PendingNavigation> navigation, Router& router) {
    const auto user = co_await signedInUserOrNone(m_services.auth);
    AppLogger::debug(QStringLiteral("AuthGuard: user=%1, isResolved=%2")
                         .arg(user ? user->name : QStringLiteral("null"), flag(navigation->isSettled())));
    if (user) {
        navigation->resume();
    } else if (m_services.mode.mode() == SyncOperationMode::local) {
        // Local mode is also what backOut() leaves behind, so after backing out a new navigation
        // without a user comes here again.
        redirectWithModeSelection(navigation, router);
    } else {
        pushAuth(navigation, router);
    }
}

void AuthGuard::redirectWithModeSelection(const std::shared_ptr<PendingNavigation>& navigation,
                                          Router& router) {
    if (!router.contains(routes::startupMode))
        pushStartupMode(navigation, router);
    // The cancel keeps the requested route off the stack. The mode page's callbacks still hold
    // this settled navigation, which is how onLogin() knows that it must push the root itself.
    navigation->cancel();
}

void AuthGuard::pushStartupMode(const std::shared_ptr<PendingNavigation>& navigation, Router& router) {
    RouteArgs args;
    // The navigation is captured by value because the parameter is only a reference, while the
    // page may report long after this method has returned.
    args.onModeSelected = [this, navigation, &router](bool server) {
        if (server) {
            spawn(checkUsersAndPushAuth(navigation, router));
            return;
        }
        RouteArgs client;
        client.onConnected = [this, navigation, &router](bool connected) {
            // A report of false leaves the client setup page where it is, so the user can try
            // again.
            if (connected)
                pushAuth(navigation, router);
        };
        router.push(routes::clientSetup, std::move(client));
    };
    router.push(routes::startupMode, std::move(args));
}

// Takes the navigation by value: the callback that spawns this coroutine can be gone before
// hasAdmin() answers.
QCoro::Task<> AuthGuard::checkUsersAndPushAuth(std::shared_ptr<PendingNavigation> navigation,
                                               Router& router) {
    if (co_await m_services.users.hasAdmin()) {
        pushAuth(navigation, router);
        co_return;
    }
    RouteArgs args;
    args.onSetup = [this, navigation, &router](bool done) {
        if (done)
            pushAuth(navigation, router);
    };
    args.onBack = [this, navigation, &router] {
        spawn(backOut(navigation, router, {routes::adminSetup, routes::startupMode}));
    };
    router.push(routes::adminSetup, std::move(args));
}

void AuthGuard::pushAuth(const std::shared_ptr<PendingNavigation>& navigation, Router& router) {
    AppLogger::debug(QStringLiteral("AuthGuard: _pushAuth called, isResolved=") +
                     flag(navigation->isSettled()));
    // A sign-in page already on the stack belongs to an earlier call, so this navigation is
    // refused instead of opening a second page.
    if (router.contains(routes::auth)) {
        navigation->cancel();
        return;
    }
    // One flag per sign-in page: a second yes from the same page does nothing.
    auto handled = std::make_shared<bool>(false);
    RouteArgs args;
    args.onLogin = [this, handled, navigation, &router](bool ok) {
        onLogin(ok, *handled, navigation, router);
    };
    args.onBack = [this, navigation, &router] { spawn(backOut(navigation, router, setupRoutes())); };
    router.push(routes::auth, std::move(args));
}

void AuthGuard::onLogin(bool ok, bool& handled, const std::shared_ptr<PendingNavigation>& navigation,
                        Router& router) {
    AppLogger::debug(QStringLiteral("AuthGuard: onLogin(%1), resolved=%2, isResolved=%3")
                         .arg(flag(ok), flag(handled), flag(navigation->isSettled())));
    if (!ok || handled)
        return;
    // Set before the stack changes, so a report repeated during the calls below is dropped.
    handled = true;
    // The set-up pages leave first, so the route entered next does not land on top of them.
    router.removeWhere(setupRoutes());
    if (!navigation->isSettled()) {
        navigation->resume();
        return;
    }
    const bool hasRoot = router.contains(routes::root);
    AppLogger::debug(QStringLiteral("AuthGuard: isResolved=true, hasRoot=%1, stack=[%2]")
                         .arg(flag(hasRoot), router.names().join(QStringLiteral(", "))));
    // Reached when local mode cancelled the first navigation: pushing the root starts a new one
    // that runs the root's guards from the beginning.
    if (!hasRoot)
        router.push(routes::root);
}

QCoro::Task<> AuthGuard::backOut(std::shared_ptr<PendingNavigation> navigation, Router& router,
                                 QStringList removed) {
    if (m_services.server.isRunning())
        co_await m_services.server.stop();
    // A connection of the mode left behind would make the client setup page find itself connected
    // already, with nothing left to report.
    if (m_services.client.hasClient())
        co_await m_services.client.disconnect();
    m_services.mode.setLocalMode();
    co_await m_services.syncSettings.clearSettings();
    // pushStartupMode() does not look for an existing mode page, so the old one has to be removed
    // before the new one is pushed.
    router.removeWhere(removed);
    pushStartupMode(navigation, router);
}

// Asks for administrators in server mode only; in the other modes the navigation resumes at once.
QCoro::Task<> AdminSetupGuard::onNavigation(std::shared_ptr<PendingNavigation> navigation, Router& router) {
    bool adminNeeded = false;
    if (m_services.mode.mode() == SyncOperationMode::server) {
        // Awaited on its own line: GCC 12 miscompiles a co_await inside a short-circuit condition.
        const bool hasAdmin = co_await m_services.users.hasAdmin();
        adminNeeded = !hasAdmin;
    }
    if (!adminNeeded) {
        navigation->resume();
        co_return;
    }
    if (!router.contains(routes::adminSetup)) {
        RouteArgs args;
        // After the first administrator exists this page leaves and the root is entered afresh, which
        // leads to the sign-in page.
        args.onSetup = [&router](bool done) {
            if (!done)
                return;
            router.removeWhere({routes::adminSetup});
            router.push(routes::root);
        };
        router.push(routes::adminSetup, std::move(args));
    }
    // A setup page already shown answers this navigation too; leaving it pending would keep it for ever.
    navigation->cancel();
}

} // namespace brixo
