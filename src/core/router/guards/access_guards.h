#pragma once

#include "core/router/guards/guard_services.h"
#include "core/router/route_guard.h"
#include "data/enums/brixo_modules.h"

namespace brixo {

// The signed-in user's modules must contain the section's module; else "Unauthorized".
class RoleGuard : public RouteGuard {
public:
    RoleGuard(GuardServices services, BrixoModules module)
        : m_services(services)
        , m_module(module) {}

    QCoro::Task<> onNavigation(std::shared_ptr<PendingNavigation> navigation, Router& router) override;

private:
    GuardServices m_services;
    BrixoModules m_module;
};

// The point of sale needs a selling role and the open working turn.
class WorkingTurnGuard : public RouteGuard {
public:
    explicit WorkingTurnGuard(GuardServices services)
        : m_services(services) {}

    QCoro::Task<> onNavigation(std::shared_ptr<PendingNavigation> navigation, Router& router) override;

private:
    QCoro::Task<> check(const std::shared_ptr<PendingNavigation>& navigation);

    GuardServices m_services;
};

// The debug page is for administrators.
class AdminDebugGuard : public RouteGuard {
public:
    explicit AdminDebugGuard(GuardServices services)
        : m_services(services) {}

    QCoro::Task<> onNavigation(std::shared_ptr<PendingNavigation> navigation, Router& router) override;

private:
    GuardServices m_services;
};

} // namespace brixo
