#pragma once

#include <QString>

namespace brixo::routes {

inline constexpr QLatin1String startupMode{"StartupModeRoute"};
inline constexpr QLatin1String clientSetup{"ClientSetupRoute"};
inline constexpr QLatin1String adminSetup{"AdminSetupRoute"};
inline constexpr QLatin1String auth{"AuthRoute"};
inline constexpr QLatin1String userProfile{"UserProfileRoute"};
inline constexpr QLatin1String userManual{"UserManualRoute"};
inline constexpr QLatin1String terms{"TermsRoute"};
inline constexpr QLatin1String privacy{"PrivacyRoute"};
inline constexpr QLatin1String root{"RootRoute"};

inline constexpr QLatin1String dashboard{"DashboardRoute"};
inline constexpr QLatin1String pos{"PosRoute"};
inline constexpr QLatin1String stocks{"StocksRoute"};
inline constexpr QLatin1String reports{"ReportsRoute"};
inline constexpr QLatin1String management{"ManagementRoute"};
inline constexpr QLatin1String settings{"SettingsRoute"};
inline constexpr QLatin1String comandas{"ComandasRoute"};
inline constexpr QLatin1String adminDebug{"AdminDebugRoute"};
inline constexpr QLatin1String contact{"ContactRoute"};
// Help: the settings module's manual and legal tabs.
inline constexpr QLatin1String userManualSettings{"UserManualSettingsRoute"};
inline constexpr QLatin1String legal{"LegalRoute"};
// Comandas
inline constexpr QLatin1String comandasHistory{"ComandasHistoryRoute"};

// Sections of the modules that have pages.
inline constexpr QLatin1String users{"UsersRoute"};
inline constexpr QLatin1String areas{"AreasRoute"};
inline constexpr QLatin1String productCategories{"ProductCategoriesRoute"};
inline constexpr QLatin1String paymentMethods{"PaymentMethodsRoute"};
inline constexpr QLatin1String currencies{"CurrenciesRoute"};
inline constexpr QLatin1String taxes{"TaxesRoute"};
inline constexpr QLatin1String workingTurnsHistory{"WorkingTurnsHistoryRoute"};
inline constexpr QLatin1String auditLog{"AuditLogRoute"};
// Reports: the recommendations.
inline constexpr QLatin1String recommendations{"RecommendationsRoute"};
// The reports module's own report views.
inline constexpr QLatin1String reportsSummary{"ReportsSummaryRoute"};
inline constexpr QLatin1String reportsSales{"ReportsSalesRoute"};
inline constexpr QLatin1String reportsFinance{"ReportsFinanceRoute"};
inline constexpr QLatin1String reportsInventory{"ReportsInventoryRoute"};
// Catalogue screens: the inventory module's first two sections.
inline constexpr QLatin1String products{"ProductsRoute"};
inline constexpr QLatin1String ingredients{"IngredientsRoute"};
// Inventory: stock movements and waste records.
inline constexpr QLatin1String stockMovements{"StockMovementsRoute"};
inline constexpr QLatin1String mermas{"MermasRoute"};
// Inventory: purchases and customer returns.
inline constexpr QLatin1String purchases{"PurchasesRoute"};
inline constexpr QLatin1String returns{"ReturnsRoute"};
// Expenses and transactions.
inline constexpr QLatin1String expenses{"ExpensesRoute"};
inline constexpr QLatin1String fixedExpenses{"FixedExpensesRoute"};
inline constexpr QLatin1String expenseCategories{"ExpenseCategoriesRoute"};
inline constexpr QLatin1String transactions{"TransactionsRoute"};
// Management: suppliers and customers.
inline constexpr QLatin1String suppliers{"SuppliersRoute"};
inline constexpr QLatin1String customers{"CustomersRoute"};
// Settings: the data sets' exports.
inline constexpr QLatin1String dataManagement{"DataManagementRoute"};
// Settings: the tabs of the settings module.
inline constexpr QLatin1String generalSettings{"GeneralSettingsRoute"};
inline constexpr QLatin1String ticketSettings{"TicketSettingsRoute"};
// Settings: the server tab, the sync status screen.
inline constexpr QLatin1String syncMode{"SyncModeRoute"};

} // namespace brixo::routes
