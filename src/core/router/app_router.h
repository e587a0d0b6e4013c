#pragma once

#include "core/router/guards/access_guards.h"
#include "core/router/guards/auth_guard.h"
#include "core/router/router.h"

#include <QStringList>

namespace brixo {

// The route tree: which routes carry which guards, the root's tabs and each section's pages.
class AppRouter {
public:
    explicit AppRouter(GuardServices services);

    [[nodiscard]] Router& router() { return m_router; }
    // The first navigation of a run: the root, which the guards turn into the start-up flow.
    void start();
    // Every stacked page leaves and the root is entered afresh, as after a factory reset.
    void restart();

    // The children of a stacked route in tree order; empty for a page without children.
    [[nodiscard]] static QStringList childrenOf(const QString& routeName);
    [[nodiscard]] static QStringList topLevelRoutes();

private:
    AuthGuard m_authGuard;
    AdminSetupGuard m_adminSetupGuard;
    WorkingTurnGuard m_workingTurnGuard;
    RoleGuard m_inventoryGuard;
    RoleGuard m_reportsGuard;
    RoleGuard m_managementGuard;
    RoleGuard m_settingsGuard;
    RoleGuard m_comandasGuard;
    AdminDebugGuard m_debugGuard;
    Router m_router;
};

} // namespace brixo
