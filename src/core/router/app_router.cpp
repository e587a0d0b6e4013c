/*
 * Holds the application's route tree and ties guards to its routes. The constructor gives the
 * router pointers to the guards kept as members here, and start() then pushes the root, whose
 * guards decide what is shown. From then on each change of the sign-in state makes the router look
 * at its stack again. The static lists describe the same tree by name, without touching the
 * router.
 */
#include "core/router/app_router.h"

#include "core/router/route_names.h"
#include "core/session/session_services.h"

namespace brixo {

// The router keeps pointers to these guards. It is declared after them in the class and so
// destroyed first; moving it above them would leave it with dangling pointers during destruction.
AppRouter::AppRouter(GuardServices services)
    : m_authGuard(services)
    , m_adminSetupGuard(services)
    , m_workingTurnGuard(services)
    , m_inventoryGuard(services, BrixoModules::inventory)
    , m_reportsGuard(services, BrixoModules::reports)
    , m_managementGuard(services, BrixoModules::management)
    , m_settingsGuard(services, BrixoModules::settings)
    , m_comandasGuard(services, BrixoModules::comandas)
    , m_debugGuard(services) {
    m_router.setGuards(routes::root, {&m_adminSetupGuard, &m_authGuard});
    // The other top-level routes besides the root, namely startupMode, clientSetup, adminSetup and
    // auth, get no guard here.
    for (const QLatin1String page : {routes::userProfile, routes::userManual, routes::terms, routes::privacy})
        m_router.setGuards(page, {&m_authGuard});
    // Selling asks for a selling role and an open working turn, where the sections below ask for a
    // module.
    m_router.setGuards(routes::pos, {&m_workingTurnGuard});
    // The guard sits on the section's route. Of the pages childrenOf lists under a section, only
    // adminDebug is given guards of its own here.
    m_router.setGuards(routes::stocks, {&m_inventoryGuard});
    m_router.setGuards(routes::reports, {&m_reportsGuard});
    m_router.setGuards(routes::management, {&m_managementGuard});
    m_router.setGuards(routes::settings, {&m_settingsGuard});
    m_router.setGuards(routes::comandas, {&m_comandasGuard});
    // A page of the settings module shown over the root layout: that module's guard comes first.
    m_router.setGuards(routes::adminDebug, {&m_settingsGuard, &m_debugGuard});
    // With m_router as the receiver, Qt drops the connection when the router is destroyed, so the
    // session may outlive this object.
    QObject::connect(&services.auth, &AuthSession::authStateChanges, &m_router, &Router::reevaluateStack);
}

void AppRouter::start() {
    m_router.push(routes::root);
}

void AppRouter::restart() {
    // A root already on the stack must go as well, because start() only pushes.
    m_router.removeWhere(m_router.names());
    start();
}

QStringList AppRouter::topLevelRoutes() {
    return {routes::startupMode, routes::clientSetup, routes::adminSetup, routes::auth, routes::userProfile,
            routes::userManual,  routes::terms,       routes::privacy,    routes::root};
}

// Answers one level at a time: the root gives stocks among others, stocks gives "ProductsRoute"
// among others, and "ProductsRoute" gives nothing.
QStringList AppRouter::childrenOf(const QString& routeName) {
    if (routeName == routes::root)
        return {routes::dashboard,  routes::pos,      routes::stocks,  routes::reports,
                routes::management, routes::settings, routes::comandas};
    if (routeName == routes::stocks)
        return {QStringLiteral("ProductsRoute"),       QStringLiteral("IngredientsRoute"),
                QStringLiteral("StockMovementsRoute"), QStringLiteral("PurchasesRoute"),
                QStringLiteral("MermasRoute"),         QStringLiteral("ReturnsRoute")};
    if (routeName == routes::reports)
        return {QStringLiteral("ReportsSummaryRoute"),  QStringLiteral("ReportsSalesRoute"),
                QStringLiteral("ReportsFinanceRoute"),  QStringLiteral("ReportsInventoryRoute"),
                QStringLiteral("RecommendationsRoute"), QStringLiteral("TransactionsRoute"),
                QStringLiteral("AuditLogRoute"),        QStringLiteral("WorkingTurnsHistoryRoute"),
                QStringLiteral("ComandasHistoryRoute")};
    if (routeName == routes::management)
        return {QStringLiteral("UsersRoute"),
                QStringLiteral("CustomersRoute"),
                QStringLiteral("SuppliersRoute"),
                QStringLiteral("AreasRoute"),
                QStringLiteral("ExpensesRoute"),
                QStringLiteral("FixedExpensesRoute"),
                QStringLiteral("ExpenseCategoriesRoute"),
                QStringLiteral("ProductCategoriesRoute"),
                QStringLiteral("PaymentMethodsRoute"),
                QStringLiteral("CurrenciesRoute"),
                QStringLiteral("TaxesRoute")};
    if (routeName == routes::settings)
        return {QStringLiteral("GeneralSettingsRoute"),
                QStringLiteral("TicketSettingsRoute"),
                QStringLiteral("SyncModeRoute"),
                QStringLiteral("DataManagementRoute"),
                QStringLiteral("UserManualSettingsRoute"),
                routes::contact,
                QStringLiteral("LegalRoute"),
                routes::adminDebug};
    // A misspelt or unknown name ends here too, so an empty list does not prove that the route
    // exists.
    return {};
}

} // namespace brixo
