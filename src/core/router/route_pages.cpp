/*
 * Translates route names into the resource URLs of the QML pages that show them. QML reaches the
 * lookup through a singleton without fields of its own; the answers come from one table that is
 * filled on first use and only read afterwards, so calls may come in any order. The keys are the
 * shared route constants, while the page paths are plain strings that the compiler cannot check:
 * moving or renaming a QML file means changing its entry here as well.
 */
#include "core/router/route_pages.h"

#include "core/router/route_names.h"

#include <QHash>
#include <QQmlEngine>

namespace brixo {

// The constructor is private, so the QML engine obtains the singleton through this factory and
// takes ownership of the returned object. Neither argument is needed, because the object holds no
// state; a second engine would simply get an instance of its own that answers from the same table.
RoutePages* RoutePages::create(QQmlEngine*, QJSEngine*) {
    return new RoutePages;
}

// Static, so C++ code can ask without an instance. The set-up and sign-in routes, the root and the
// stocks, reports, management and settings modules have no entry: "StockMovementsRoute" gives the
// URL of StockMovementsPage.qml, while "StocksRoute" gives an empty URL.
QUrl RoutePages::pageUrl(const QString& routeName) {
    // Built once, on the first call, and shared by later ones. The folder cannot be derived from
    // the route name, which is why each path is written out: the recommendations page lives under
    // Reports, the ticket settings under Tickets and the debug page under AdminTools. A key must
    // appear once, because with duplicates the later entry silently replaces the earlier one.
    static const QHash<QString, QUrl> pages{
        // The dashboard
        {routes::dashboard, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Dashboard/qml/DashboardPage.qml"))},
        // Reports: the recommendations
        {routes::recommendations,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Reports/qml/RecommendationsPage.qml"))},
        // Comandas
        {routes::comandas, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Comandas/qml/ComandasPage.qml"))},
        {routes::comandasHistory,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Comandas/qml/ComandasHistoryPage.qml"))},
        // Users administration and preparation areas
        {routes::userProfile, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Users/qml/UserProfilePage.qml"))},
        {routes::users, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Users/qml/UsersPage.qml"))},
        {routes::areas, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Areas/qml/AreasPage.qml"))},
        // Currencies and payment methods
        {routes::currencies, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Currencies/qml/CurrenciesPage.qml"))},
        {routes::paymentMethods,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/PaymentMethods/qml/PaymentMethodsPage.qml"))},
        // Working turns
        {routes::workingTurnsHistory,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/WorkingTurnsHistory/qml/WorkingTurnsHistoryPage.qml"))},
        // The report views
        {routes::reportsSummary,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Reports/qml/ReportsSummaryPage.qml"))},
        {routes::reportsSales, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Reports/qml/ReportsSalesPage.qml"))},
        {routes::reportsFinance,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Reports/qml/ReportsFinancePage.qml"))},
        {routes::reportsInventory,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Reports/qml/ReportsInventoryPage.qml"))},
        // The audit log
        {routes::auditLog, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/AuditLog/qml/AuditLogPage.qml"))},
        // Management catalogue: product categories and taxes
        {routes::productCategories,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/ProductCategories/qml/ProductCategoriesPage.qml"))},
        {routes::taxes, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Taxes/qml/TaxesPage.qml"))},
        // Point of sale: the counter
        {routes::pos, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Pos/qml/PosPage.qml"))},
        // Catalogue screens: products and ingredients
        {routes::products, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/CataloguePages/qml/ProductsPage.qml"))},
        {routes::ingredients,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/CataloguePages/qml/IngredientsPage.qml"))},
        // Inventory: stock movements and waste records
        {routes::stockMovements, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Stocks/qml/StockMovementsPage.qml"))},
        {routes::mermas, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Mermas/qml/MermasPage.qml"))},
        // Inventory: purchases and customer returns
        {routes::purchases, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Purchases/qml/PurchasesPage.qml"))},
        {routes::returns, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Returns/qml/ReturnsPage.qml"))},
        // Expenses and transactions
        {routes::expenses, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Expenses/qml/ExpensesPage.qml"))},
        {routes::fixedExpenses,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/FixedExpenses/qml/FixedExpensesPage.qml"))},
        {routes::transactions, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Transactions/qml/TransactionsPage.qml"))},
        {routes::expenseCategories,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/ExpenseCategories/qml/ExpenseCategoriesPage.qml"))},
        // Management: suppliers and customers
        {routes::suppliers, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Suppliers/qml/SuppliersPage.qml"))},
        {routes::customers, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Customers/qml/CustomersPage.qml"))},
        // Settings: the server tab
        {routes::syncMode, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/SyncMode/qml/SyncModePage.qml"))},
        // Settings: the data sets' exports
        {routes::dataManagement,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/DataManagement/qml/DataManagementPage.qml"))},
        // Help: the manual, the legal pages and support
        {routes::userManual, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/UserManual/qml/UserManualPage.qml"))},
        {routes::userManualSettings,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/UserManual/qml/UserManualSettingsPage.qml"))},
        {routes::legal, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Legal/qml/LegalPage.qml"))},
        {routes::terms, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Legal/qml/TermsPage.qml"))},
        {routes::privacy, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Legal/qml/PrivacyPage.qml"))},
        {routes::contact, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Contact/qml/ContactPage.qml"))},
        // Settings: the general settings tab
        {routes::generalSettings,
         QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Settings/qml/GeneralSettingsPage.qml"))},
        // Settings: the ticket layout tab
        {routes::ticketSettings, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/Tickets/qml/TicketSettingsPage.qml"))},
        // Settings: the administrator tools, over the root layout
        {routes::adminDebug, QUrl(QStringLiteral("qrc:/qt/qml/Brixo/AdminTools/qml/AdminDebugPage.qml"))},
    };
    // value() returns a default-constructed QUrl for a missing key and adds nothing to the table.
    // The match is exact and case-sensitive, so a misspelt name looks just like a route without a
    // page.
    return pages.value(routeName);
}

} // namespace brixo
