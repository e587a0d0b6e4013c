#pragma once

#include "core/router/guards/guard_services.h"
#include "core/router/route_guard.h"

namespace brixo {

// Somebody must be signed in. Otherwise it runs the start-up flow: mode choice, then client setup or the
// first administrator setup, then sign-in; each page reports through its route's callbacks.
class AuthGuard : public RouteGuard {
public:
    explicit AuthGuard(GuardServices services)
        : m_services(services) {}

    QCoro::Task<> onNavigation(std::shared_ptr<PendingNavigation> navigation, Router& router) override;

private:
    void redirectWithModeSelection(const std::shared_ptr<PendingNavigation>& navigation, Router& router);
    void pushStartupMode(const std::shared_ptr<PendingNavigation>& navigation, Router& router);
    QCoro::Task<> checkUsersAndPushAuth(std::shared_ptr<PendingNavigation> navigation, Router& router);
    void pushAuth(const std::shared_ptr<PendingNavigation>& navigation, Router& router);
    void onLogin(bool ok, bool& handled, const std::shared_ptr<PendingNavigation>& navigation,
                 Router& router);
    QCoro::Task<> backOut(std::shared_ptr<PendingNavigation> navigation, Router& router, QStringList removed);

    GuardServices m_services;
};

// The first guard of the root route: a server PC must have an administrator.
class AdminSetupGuard : public RouteGuard {
public:
    explicit AdminSetupGuard(GuardServices services)
        : m_services(services) {}

    QCoro::Task<> onNavigation(std::shared_ptr<PendingNavigation> navigation, Router& router) override;

private:
    GuardServices m_services;
};

} // namespace brixo
