#pragma once

#include "app/app_lifecycle.h"
#include "core/notifications/notification_center.h"
#include "core/router/app_router.h"
// Comandas
#include "core/services/comanda_notification_service.h"
#include "core/services/comanda_ready_watcher.h"
#include "core/services/comanda_service.h"
#include "core/services/desktop_notifier.h"
#include "core/services/fixed_expense_generator.h"
#include "core/session/sync_mode_notifier.h"
#include "core/session/sync_settings_notifier.h"
#include "core/theme/system_brightness.h"
#include "data/app_database/app_database.h"
#include "data/database/watch_handle.h"
#include "data/providers/app_language_state.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/area_commands.h"
#include "data/providers/catalogue_commands.h"
#include "data/providers/comanda_commands.h"
#include "data/providers/currency_state.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/product_category_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/tax_state.h"
#include "data/providers/user_commands.h"
#include "data/providers/user_list_state.h"
#include "features/shell/connection_gate.h"
#include "features/shell/root_view_model.h"
#include "features/shell/sub_navigation_state.h"
#include "features/shell/support_links.h"
#include "network/client/sync_client_notifier.h"
#include "network/discovery/network_server_discovery.h"
#include "network/server/sync_server.h"
// Comandas views
#include "features/comandas/comanda_board_model.h"
#include "features/comandas/comandas_filter.h"
// Sign-in, start-up pages and working turns.
#include "features/auth/auth.h"
#include "features/auth/startup_services.h"
#include "features/working_turns/current_working_turn.h"
// The audit log.
#include "features/audit_log/audit_log_filter.h"
// Demo data: the generator run.
#include "features/demo_data/mock_data_generator.h"
// Users administration: the profile's user and the avatar chooser; the update dialog listener.
#include "core/components/avatar_files.h"
#include "core/session/update_status.h"
#include "features/shell/update_dialog_listener.h"
// Updates: the service, the installer's run and the restart.
#include "core/update/app_relauncher.h"
#include "core/update/installer_runner.h"
#include "core/update/update_notifier.h"
#include "core/update/update_service.h"
#include "features/users/avatar_chooser.h"
#include "features/users/signed_in_profile.h"
// Payment methods: the two streams and the writes, kept for the run.
#include "features/payment_methods/payment_method_commands.h"
#include "features/payment_methods/payment_method_streams.h"
// Point of sale: carts.
#include "features/cart/active_cart_comandas_model.h"
#include "features/cart/cart_notifier.h"
#include "features/cart/open_cart_updates.h"
// Barcode actions: the point of sale's scans add through the counter's cart port.
#include "features/barcode/barcode_action_service.h"
#include "features/barcode/barcode_ports.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"
// Commands: the gateway of the PC's own mutation service.
#include "network/commands/command_gateway_provider.h"
#include "network/remote/remote_query_manager_provider.h"
// Management catalogue: product categories.
#include "features/product_categories/product_category_commands.h"
// Expenses and transactions.
#include "features/expense_categories/expense_category_commands.h"
#include "features/expenses/expense_services.h"
#include "features/fixed_expenses/fixed_expense_services.h"
#include "features/transactions/transaction_services.h"
// Exports: the save-file chooser the export menus ask.
#include "core/export/save_file_requests.h"
// Catalogue editors.
#include "data/providers/catalogue_editing.h"
// Point of sale: the counter screen and its tickets.
#include "app/cart_pos_port.h"
#include "features/pos/pos_services.h"
#include "features/pos/ticket_printer.h"
#include "features/tickets/desktop_ticket_output.h"
#include "features/tickets/ticket_printing.h"
// Catalogue screens: the grids' delete actions.
#include "features/catalogue_search/catalogue_item_actions.h"
// List screens: the filters that live for the run.
#include "core/list_filters/list_filters.h"
// Inventory: the waste form's services and the picker's item lists.
#include "features/mermas/merma_form_services.h"
#include "features/mermas/stock_item_lists.h"
// Inventory: purchases and customer returns.
#include "features/purchases/purchase_services.h"
#include "features/returns/return_services.h"
// Report figures.
#include "features/reports/report_providers.h"
// The dashboard
#include "features/dashboard/dashboard_providers.h"
// Management: the suppliers' and customers' search texts.
#include "core/components/search_query.h"
// Data export: the data-management tab's services.
#include "features/data_management/data_exports.h"
// The administrator tools: the demo data set and the factory reset.
#include "core/services/demo_data_generator.h"
#include "features/admin_tools/admin_tools.h"
#include "features/admin_tools/factory_reset.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

class DatabaseOpenError;

// The composition root: it owns the database and every long-lived service and hands them to QML as the
// singleton App.
class AppScope : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(int phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString openErrorMessage READ openErrorMessage NOTIFY phaseChanged)
    Q_PROPERTY(QString openErrorFile READ openErrorFile NOTIFY phaseChanged)
    Q_PROPERTY(bool openRetryable READ openRetryable NOTIFY phaseChanged)
    Q_PROPERTY(QString damagedFileNotice READ damagedFileNotice NOTIFY damagedFileNoticeChanged)
    Q_PROPERTY(brixo::Router* router READ router CONSTANT)
    Q_PROPERTY(brixo::RootViewModel* rootView READ rootView CONSTANT)
    Q_PROPERTY(brixo::NotificationCenter* notifications READ notifications CONSTANT)
    Q_PROPERTY(brixo::SubNavigationState* subNavigation READ subNavigation CONSTANT)
    Q_PROPERTY(brixo::ConnectionGate* connectionGate READ connectionGate CONSTANT)
    Q_PROPERTY(brixo::SupportLinks* supportLinks READ supportLinks CONSTANT)
    // The running application's version, for the contact page.
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(brixo::SyncModeNotifier* syncMode READ syncMode CONSTANT)
    // Server mode: the sync server and the settings its status screen renames it in.
    Q_PROPERTY(brixo::SyncServer* syncServer READ syncServer CONSTANT)
    Q_PROPERTY(brixo::SyncSettingsControl* syncSettings READ syncSettings CONSTANT)
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories CONSTANT)
    Q_PROPERTY(brixo::AppLanguageState* appLanguage READ appLanguage CONSTANT)
    // Settings: every application setting, live, and the theme mode they choose.
    Q_PROPERTY(brixo::AppSettingsState* appSettings READ appSettings CONSTANT)
    Q_PROPERTY(brixo::ThemeModeState* themeMode READ themeMode CONSTANT)
    Q_PROPERTY(brixo::CurrencyState* currencies READ currencies CONSTANT)
    Q_PROPERTY(brixo::TaxState* taxes READ taxes CONSTANT)
    Q_PROPERTY(brixo::ProductCategoryState* productCategories READ productCategories CONSTANT)
    Q_PROPERTY(brixo::ExpenseCategoryState* expenseCategories READ expenseCategories CONSTANT)
    Q_PROPERTY(brixo::UserListState* userList READ userList CONSTANT)
    Q_PROPERTY(brixo::AuditLogFilter* auditLogFilter READ auditLogFilter CONSTANT)
    Q_PROPERTY(brixo::UserCommands* userCommands READ userCommands CONSTANT)
    Q_PROPERTY(brixo::AreaCommands* areaCommands READ areaCommands CONSTANT)
    // Catalogue editors.
    Q_PROPERTY(brixo::CatalogueEditing* catalogueEditing READ catalogueEditing CONSTANT)
    // Comandas views: the board and its filter live for the run.
    Q_PROPERTY(brixo::ComandaBoardModel* comandaBoard READ comandaBoard CONSTANT)
    // Sign-in, start-up pages and working turns.
    Q_PROPERTY(brixo::Auth* signIn READ signIn CONSTANT)
    Q_PROPERTY(brixo::CurrentWorkingTurn* workingTurn READ workingTurn CONSTANT)
    Q_PROPERTY(brixo::StartupServices* startup READ startup CONSTANT)
    // Users administration and the update dialog.
    Q_PROPERTY(brixo::SignedInProfile* profile READ profile CONSTANT)
    Q_PROPERTY(brixo::AvatarChooser* avatarChooser READ avatarChooser CONSTANT)
    Q_PROPERTY(brixo::UpdateDialogListener* updateDialog READ updateDialog CONSTANT)
    // Settings: what the general settings show of the update checker and ask of it.
    Q_PROPERTY(brixo::UpdateStatusSource* updateStatus READ updateStatus CONSTANT)
    // The update dialog and the download banner follow the whole update state.
    Q_PROPERTY(brixo::UpdateNotifier* updateNotifier READ updateNotifier CONSTANT)
    // Payment methods: the two streams and the writes, kept for the run.
    Q_PROPERTY(brixo::PaymentMethodStreams* paymentMethods READ paymentMethods CONSTANT)
    Q_PROPERTY(brixo::PaymentMethodCommands* paymentMethodCommands READ paymentMethodCommands CONSTANT)
    // Point of sale: carts.
    Q_PROPERTY(brixo::CartNotifier* cart READ cart CONSTANT)
    Q_PROPERTY(brixo::ActiveCartComandasModel* activeCartComandas READ activeCartComandas CONSTANT)
    // Management catalogue: product categories.
    Q_PROPERTY(brixo::ProductCategoryCommands* productCategoryCommands READ productCategoryCommands CONSTANT)
    // Expenses and transactions.
    Q_PROPERTY(brixo::ExpenseCategoryCommands* expenseCategoryCommands READ expenseCategoryCommands CONSTANT)
    Q_PROPERTY(brixo::ExpenseServices* expenseServices READ expenseServices CONSTANT)
    Q_PROPERTY(brixo::FixedExpenseServices* fixedExpenseServices READ fixedExpenseServices CONSTANT)
    Q_PROPERTY(brixo::TransactionServices* transactionServices READ transactionServices CONSTANT)
    // Exports: the save-file chooser the export menus ask.
    Q_PROPERTY(brixo::SaveFileRequests* saveFiles READ saveFiles CONSTANT)
    Q_PROPERTY(brixo::DataExports* dataExports READ dataExports CONSTANT)
    // Barcode actions.
    Q_PROPERTY(brixo::BarcodeActionService* barcodeActions READ barcodeActions CONSTANT)
    // Point of sale: the counter screen.
    Q_PROPERTY(brixo::PosServices* pos READ pos CONSTANT)
    // Tickets: the printer choice of a print and the save dialog that hands a ticket over.
    Q_PROPERTY(brixo::PrinterChoiceRequests* printerChoices READ printerChoices CONSTANT)
    Q_PROPERTY(brixo::SaveFileRequests* ticketShares READ ticketShares CONSTANT)
    // Catalogue screens: the grids' delete actions.
    Q_PROPERTY(brixo::CatalogueItemActions* catalogueItemActions READ catalogueItemActions CONSTANT)
    // List screens: the filters that live for the run (the transactions' one goes with its screen).
    Q_PROPERTY(brixo::StockMovementsFilter* stockMovementsFilter READ stockMovementsFilter CONSTANT)
    Q_PROPERTY(brixo::MermasFilter* mermasFilter READ mermasFilter CONSTANT)
    Q_PROPERTY(brixo::PurchasesFilter* purchasesFilter READ purchasesFilter CONSTANT)
    Q_PROPERTY(brixo::ReturnsFilter* returnsFilter READ returnsFilter CONSTANT)
    Q_PROPERTY(brixo::FixedExpensesFilter* fixedExpensesFilter READ fixedExpensesFilter CONSTANT)
    Q_PROPERTY(brixo::ExpensesFilter* expensesFilter READ expensesFilter CONSTANT)
    // Inventory: the waste form's services and the picker's item lists.
    Q_PROPERTY(brixo::MermaFormServices* mermaServices READ mermaServices CONSTANT)
    Q_PROPERTY(brixo::StockItemLists* stockItems READ stockItems CONSTANT)
    // Inventory: purchases and customer returns.
    Q_PROPERTY(brixo::PurchaseServices* purchaseServices READ purchaseServices CONSTANT)
    Q_PROPERTY(brixo::ReturnServices* returnServices READ returnServices CONSTANT)
    // The return dialog and the transaction detail that other screens ask the window for.
    Q_PROPERTY(brixo::DialogRequests* returnDialogRequests READ returnDialogRequests CONSTANT)
    Q_PROPERTY(brixo::DialogRequests* transactionDetailRequests READ transactionDetailRequests CONSTANT)
    // Report figures: the range and every report feed, kept for the run.
    Q_PROPERTY(brixo::ReportProviders* reports READ reports CONSTANT)
    // The dashboard's feeds, kept for the run.
    Q_PROPERTY(brixo::DashboardProviders* dashboard READ dashboard CONSTANT)
    // Management: the suppliers' and customers' search texts, kept for the run.
    Q_PROPERTY(brixo::SearchQuery* suppliersSearch READ suppliersSearch CONSTANT)
    Q_PROPERTY(brixo::SearchQuery* customersSearch READ customersSearch CONSTANT)
    // The administrator tools.
    Q_PROPERTY(brixo::AdminTools* adminTools READ adminTools CONSTANT)

public:
    // WaitingForFile: another process holds the data file and the open waits for it.
    enum Phase { Starting, WaitingForFile, Running, OpenFailed };
    Q_ENUM(Phase)

    // busyTimeouts: how long the open waits for a data file another process holds (tests shorten it).
    explicit AppScope(const QString& dataFolder, BusyTimeouts busyTimeouts = {}, QObject* parent = nullptr);
    ~AppScope() override;

    [[nodiscard]] static AppScope* instance();
    [[nodiscard]] static AppScope* create(QQmlEngine*, QJSEngine*);

    // Opens the database by reading the appearance settings; then either the start-up flow or, when the
    // open failed, the failure page, after which nothing touches the file again.
    void start();
    // After the open gave up on a busy file: tries it again.
    Q_INVOKABLE void retryOpen();
    void firstFrameShown() { m_lifecycle.firstFrameShown(); }

    [[nodiscard]] int phase() const { return m_phase; }
    [[nodiscard]] QString openErrorMessage() const { return m_openErrorMessage; }
    [[nodiscard]] QString openErrorFile() const { return m_openErrorFile; }
    [[nodiscard]] bool openRetryable() const { return m_openRetryable; }
    // Set when the check after the first frame finds the data file damaged.
    [[nodiscard]] QString damagedFileNotice() const { return m_damagedFileNotice; }
    [[nodiscard]] AppDatabase& database() { return m_database; }
    [[nodiscard]] AppLifecycle& lifecycle() { return m_lifecycle; }
    [[nodiscard]] Router* router() { return &m_appRouter.router(); }
    [[nodiscard]] RootViewModel* rootView() { return &m_rootView; }
    [[nodiscard]] NotificationCenter* notifications() { return &m_notifications; }
    [[nodiscard]] SubNavigationState* subNavigation() { return &m_subNavigation; }
    [[nodiscard]] ConnectionGate* connectionGate() { return &m_connectionGate; }
    [[nodiscard]] SupportLinks* supportLinks() { return &m_supportLinks; }
    [[nodiscard]] SyncModeNotifier* syncMode() { return &m_mode; }
    [[nodiscard]] SyncServer* syncServer() { return &m_server; }
    [[nodiscard]] SyncClientNotifier& syncClient() { return m_client; }
    [[nodiscard]] SyncSettingsControl* syncSettings() { return &m_syncSettings; }
    [[nodiscard]] Auth& auth() { return m_auth; }
    [[nodiscard]] SyncInterceptor& interceptor() { return m_interceptor; }
    [[nodiscard]] RepositoryProviders* repositories() { return &m_repositories; }
    [[nodiscard]] AppLanguageState* appLanguage() { return &m_appLanguage; }
    [[nodiscard]] AppSettingsState* appSettings() { return &m_appSettings; }
    [[nodiscard]] ThemeModeState* themeMode() { return &m_themeMode; }
    [[nodiscard]] CurrencyState* currencies() { return &m_currencies; }
    [[nodiscard]] TaxState* taxes() { return &m_taxes; }
    [[nodiscard]] ProductCategoryState* productCategories() { return &m_productCategories; }
    [[nodiscard]] ExpenseCategoryState* expenseCategories() { return &m_expenseCategories; }
    [[nodiscard]] UserListState* userList() { return &m_userList; }
    // The audit screen's filter, kept between visits.
    [[nodiscard]] AuditLogFilter* auditLogFilter() { return &m_auditLogFilter; }
    [[nodiscard]] UserCommands* userCommands() { return &m_userCommands; }
    [[nodiscard]] AreaCommands* areaCommands() { return &m_areaCommands; }
    // Management catalogue: product categories.
    [[nodiscard]] ProductCategoryCommands* productCategoryCommands() { return &m_productCategoryCommands; }
    // Expenses and transactions.
    [[nodiscard]] ExpenseCategoryCommands* expenseCategoryCommands() { return &m_expenseCategoryCommands; }
    [[nodiscard]] ExpenseServices* expenseServices() { return &m_expenseServices; }
    [[nodiscard]] FixedExpenseServices* fixedExpenseServices() { return &m_fixedExpenseServices; }
    [[nodiscard]] TransactionServices* transactionServices() { return &m_transactionServices; }
    [[nodiscard]] CatalogueCommands& catalogueCommands() { return m_catalogueCommands; }
    // Catalogue editors.
    [[nodiscard]] CatalogueEditing* catalogueEditing() { return &m_catalogueEditing; }
    // Comandas
    [[nodiscard]] ComandaService& comandaService() { return m_comandaService; }
    [[nodiscard]] ComandaCommands& comandaCommands() { return m_comandaCommands; }
    [[nodiscard]] FixedExpenseGenerator& fixedExpenseGenerator() { return m_fixedExpenseGenerator; }
    // Comandas views
    [[nodiscard]] ComandaBoardModel* comandaBoard() { return &m_comandaBoard; }
    // Sign-in, start-up pages and working turns.
    [[nodiscard]] Auth* signIn() { return &m_auth; }
    [[nodiscard]] CurrentWorkingTurn* workingTurn() { return &m_turns; }
    [[nodiscard]] StartupServices* startup() { return &m_startup; }
    // Payment methods: the two streams and the writes, kept for the run.
    [[nodiscard]] PaymentMethodStreams* paymentMethods() { return &m_paymentMethods; }
    [[nodiscard]] PaymentMethodCommands* paymentMethodCommands() { return &m_paymentMethodCommands; }
    // Point of sale: carts.
    [[nodiscard]] CartNotifier* cart() { return &m_cart; }
    [[nodiscard]] ActiveCartComandasModel* activeCartComandas() { return &m_activeCartComandas; }
    // Commands: the gateway the remote repositories write through, by mode; on a server or with no mode
    // chosen the PC's own mutation service with the server's executors installed.
    [[nodiscard]] CommandGatewayProvider& commandGateways() { return m_commandGateways; }
    // The live queries of the sync client; its owner hands the client in.
    [[nodiscard]] RemoteQueryManagerProvider& queryManagers() { return m_queryManagers; }
    // Users administration and the update dialog.
    [[nodiscard]] SignedInProfile* profile() { return &m_profile; }
    [[nodiscard]] AvatarChooser* avatarChooser() { return &m_avatarChooser; }
    [[nodiscard]] UpdateDialogListener* updateDialog() { return &m_updateDialog; }
    [[nodiscard]] UpdateNotifier& updates() { return m_updates; }
    [[nodiscard]] UpdateStatusSource* updateStatus() { return &m_updates; }
    [[nodiscard]] UpdateNotifier* updateNotifier() { return &m_updates; }
    // Updates: the service; main's hook lets go of the data folder's lock before a relaunch.
    [[nodiscard]] UpdateService& updateService() { return m_updateService; }
    [[nodiscard]] QString appVersion() const { return m_updateService.currentVersion(); }
    void setInstanceLockRelease(std::function<void()> release) { m_releaseInstanceLock = std::move(release); }
    // Exports: the save-file chooser the export menus ask.
    [[nodiscard]] SaveFileRequests* saveFiles() { return &m_saveFiles; }
    // Data export: the data sets' save dialog, share and audit log.
    [[nodiscard]] DataExports* dataExports() { return &m_dataExports; }
    // Barcode actions.
    [[nodiscard]] BarcodeActionService* barcodeActions() { return &m_barcodeActions; }
    // Point of sale: the counter screen and its tickets.
    [[nodiscard]] PosServices* pos() { return &m_pos; }
    [[nodiscard]] TicketPrinter& ticketPrinter() { return m_ticketPrinter; }
    // Tickets: the printer choice of a print and the save dialog that hands a ticket over.
    [[nodiscard]] PrinterChoiceRequests* printerChoices() { return &m_printerChoices; }
    [[nodiscard]] SaveFileRequests* ticketShares() { return &m_ticketShares; }
    // Catalogue screens: the grids' delete actions.
    [[nodiscard]] CatalogueItemActions* catalogueItemActions() { return &m_catalogueItemActions; }
    // List screens: the filters that live for the run.
    [[nodiscard]] StockMovementsFilter* stockMovementsFilter() { return &m_stockMovementsFilter; }
    [[nodiscard]] MermasFilter* mermasFilter() { return &m_mermasFilter; }
    [[nodiscard]] PurchasesFilter* purchasesFilter() { return &m_purchasesFilter; }
    [[nodiscard]] ReturnsFilter* returnsFilter() { return &m_returnsFilter; }
    [[nodiscard]] FixedExpensesFilter* fixedExpensesFilter() { return &m_fixedExpensesFilter; }
    [[nodiscard]] ExpensesFilter* expensesFilter() { return &m_expensesFilter; }
    // Inventory: the waste form's services and the picker's item lists.
    [[nodiscard]] MermaFormServices* mermaServices() { return &m_mermaServices; }
    [[nodiscard]] StockItemLists* stockItems() { return &m_stockItems; }
    // Inventory: purchases and customer returns.
    [[nodiscard]] PurchaseServices* purchaseServices() { return &m_purchaseServices; }
    [[nodiscard]] ReturnServices* returnServices() { return &m_returnServices; }
    [[nodiscard]] DialogRequests* returnDialogRequests() { return &m_returnDialogRequests; }
    [[nodiscard]] DialogRequests* transactionDetailRequests() { return &m_transactionDetailRequests; }
    // Report figures.
    [[nodiscard]] ReportProviders* reports() { return &m_reports; }
    [[nodiscard]] DashboardProviders* dashboard() { return &m_dashboard; }
    // Management: the suppliers' and customers' search texts.
    [[nodiscard]] SearchQuery* suppliersSearch() { return &m_suppliersSearch; }
    [[nodiscard]] SearchQuery* customersSearch() { return &m_customersSearch; }
    // The administrator tools and the factory reset they run.
    [[nodiscard]] AdminTools* adminTools() { return &m_adminTools; }
    [[nodiscard]] FactoryReset& factoryReset() { return m_factoryReset; }

signals:
    void phaseChanged();
    void damagedFileNoticeChanged();

private:
    // The signed-in user of the sign-in state, as the audit and the captures read it.
    class SignedInActingUser : public ActingUserContext {
    public:
        explicit SignedInActingUser(const AuthSession& auth)
            : m_auth(auth) {}
        [[nodiscard]] std::optional<ActingUser> actingUser() const override;

    private:
        const AuthSession& m_auth;
    };

    // Whether this PC's database holds an administrator, asked of the current mode's users repository.
    // A client PC answers no until its server can be asked.
    class ModeUsersDirectory : public UsersDirectory {
    public:
        explicit ModeUsersDirectory(RepositoryProviders& repositories)
            : m_repositories(repositories) {}
        QCoro::Task<bool> hasAdmin() override;

    private:
        RepositoryProviders& m_repositories;
    };

    QCoro::Task<> open();
    // A PC stored in server mode serves again at launch, with nobody at the screen.
    QCoro::Task<> resumeServerMode();
    void setPhase(Phase phase);
    void showOpenFailure(const DatabaseOpenError& error);
    // On a file that no upgrade checked at its open: SQLite's quick check, on the database's thread.
    QCoro::Task<> checkFileInBackground();
    // Sign-in, start-up pages and working turns.
    [[nodiscard]] QCoro::Task<qint64> pendingComandas(QString turnId);
    [[nodiscard]] QCoro::Task<ZReport> zReport(QString turnId);
    // Point of sale: carts.
    [[nodiscard]] CartRepositories cartRepositories();
    // Updates: a relaunched instance must find the database closed and the lock free.
    void releaseInstance();
    [[nodiscard]] QCoro::Task<std::optional<QString>> autoUpdateSetting();
    // The administrator tools: the data deletion in the data folder and the preference store, and what is
    // read again after it, the start-up flow included.
    [[nodiscard]] QCoro::Task<> signOutForReset();
    [[nodiscard]] QCoro::Task<> deleteAllData();
    void reloadAfterDeletion();

    AppDatabase m_database;
    SyncModeNotifier m_mode;
    // The mode as the data layer reads it; it follows m_mode.
    OperationModeHolder m_operationMode;
    // This PC's sync preferences; their audit entries go through m_audit, made further down.
    SyncSettingsNotifier m_syncSettings{m_audit};
    Auth m_auth;
    SignedInActingUser m_actingUser{m_auth};
    AuditService m_audit{m_database, m_actingUser};
    SyncInterceptor m_interceptor{m_database, m_audit, m_operationMode};
    // Commands: the gateway of the PC's own mutation service.
    CommandGatewayProvider m_commandGateways{m_database, m_actingUser, m_operationMode};
    RemoteQueryManagerProvider m_queryManagers;
    RepositoryProviders m_repositories{m_database, m_interceptor, m_operationMode};
    AppLanguageState m_appLanguage{m_repositories};
    AppSettingsState m_appSettings{m_repositories};
    ThemeModeState m_themeMode{m_appSettings};
    CurrencyState m_currencies{m_repositories};
    TaxState m_taxes{m_repositories};
    ProductCategoryState m_productCategories{m_repositories};
    ExpenseCategoryState m_expenseCategories{m_repositories};
    UserListState m_userList{m_database};
    AuditLogFilter m_auditLogFilter;
    // Comandas
    ComandaService m_comandaService{[this] { return m_repositories.comandasRepository(); }, m_auth,
                                    m_operationMode, m_interceptor};
    ComandaServiceMoves m_comandaMoves{m_comandaService};
    ComandaCommands m_comandaCommands{m_repositories, m_comandaMoves};
    std::unique_ptr<DesktopNotifier> m_desktopNotifier = makeDesktopNotifier();
    ComandaNotificationService m_comandaNotices{*m_desktopNotifier};
    ComandaReadyWatcher m_comandaReadyWatcher{m_auth, m_repositories, m_appLanguage, m_comandaNotices};
    // Fixed expenses: due ones become expenses on a server PC.
    FixedExpenseGenerator m_fixedExpenseGenerator{m_database, m_interceptor, m_operationMode, m_appLanguage,
                                                  *m_desktopNotifier};
    UserCommands m_userCommands{m_repositories, m_auth};
    AreaCommands m_areaCommands{m_repositories, m_openCarts, m_comandaMoves};
    // Management catalogue: product categories.
    ProductCategoryCommands m_productCategoryCommands{m_repositories};
    // Expenses and transactions.
    ExpenseCategoryCommands m_expenseCategoryCommands{m_repositories};
    CurrentWorkingTurn m_turns;
    ModeUsersDirectory m_users{m_repositories};
    // Server mode: the sync server on port 8080, or BRIXO_SYNC_PORT's.
    SyncServer m_server{m_database, m_syncSettings, {syncServerPortFromEnvironment()}};
    // Sign-in, start-up pages and working turns.
    NetworkServerDiscovery m_discovery;
    // Client mode: the link to the server, with network reports of its own.
    NetworkInformationMonitor m_clientConnectivity;
    SyncClientNotifier m_client{m_database, m_syncSettings, m_discovery, m_clientConnectivity};
    StartupServices m_startup{m_auth,   m_mode,      m_syncSettings, m_server,
                              m_client, m_discovery, m_userCommands};
    NotificationCenter m_notifications;
    // Point of sale: carts. The area and catalogue commands reach the open carts through m_openCarts.
    CartNotifier m_cart{CartServices{[this] { return cartRepositories(); }, m_auth, m_turns, m_taxes,
                                     m_operationMode, m_interceptor, m_audit, m_comandaService,
                                     m_notifications}};
    CartOpenCartUpdates m_openCarts{m_cart};
    ActiveCartComandasModel m_activeCartComandas{m_cart,
                                                 [this] { return m_repositories.comandasRepository(); }};
    CatalogueCommands m_catalogueCommands{m_repositories, m_database, m_notifications, m_openCarts};
    // Catalogue editors.
    CatalogueEditing m_catalogueEditing{m_repositories, m_catalogueCommands, m_currencies};
    // Comandas views
    ComandasFilterNotifier m_comandasFilter;
    ComandaBoardModel m_comandaBoard{{m_repositories, m_auth, m_turns, m_comandasFilter, m_comandaService,
                                      m_comandaCommands, m_notifications, m_areaCommands}};
    // Users administration and the update dialog.
    SignedInProfile m_profile{m_auth, [this](UserViewModel user) { m_auth.updateUser(std::move(user)); }};
    AvatarChooser m_avatarChooser{m_repositories, m_audit, avatarsFolder()};
    // Updates: the installer's run, the restart, the service over them and the update process, which the
    // dialog listener and the resume on return follow.
    std::function<void()> m_releaseInstanceLock;
    ProcessInstallerRunner m_installerRunner;
    ProcessAppRelauncher m_relauncher{[this] { releaseInstance(); }};
    UpdateService m_updateService{applicationUpdateConfig(), applicationUpdateDownloadFolder(),
                                  m_installerRunner, m_relauncher};
    NetworkInformationMonitor m_connectivity;
    UpdateNotifier m_updates{m_updateService, [this] { return autoUpdateSetting(); }, m_connectivity};
    UpdateDialogListener m_updateDialog{m_updates};
    // Payment methods: the two streams and the writes, kept for the run.
    PaymentMethodStreams m_paymentMethods{m_repositories};
    PaymentMethodCommands m_paymentMethodCommands{m_repositories};
    AppRouter m_appRouter;
    RootViewModel m_rootView;
    SubNavigationState m_subNavigation;
    ConnectionGate m_connectionGate;
    DesktopUrlLauncher m_launcher;
    SupportLinks m_supportLinks;
    AppLifecycle m_lifecycle;
    SystemBrightness m_systemBrightness;
    // Exports: the save-file chooser the export menus ask.
    SaveFileRequests m_saveFiles;
    // Data export: CSV texts go out through the save dialog until the platform's share is there.
    DataExports m_dataExports{m_saveFiles, m_audit, std::make_unique<SaveDialogTextSharer>(m_saveFiles)};
    // Point of sale: the counter's cart actions, the scanned codes' adds among them.
    CartPosPort m_posCart{m_cart};
    // Barcode actions.
    LogBarcodeFeedback m_barcodeFeedback;
    BarcodeActionService m_barcodeActions{m_database, m_posCart, m_barcodeFeedback};
    // Point of sale: the counter screen and its tickets, printed on a chosen printer or saved as a PDF.
    PrinterChoiceRequests m_printerChoices;
    SaveFileRequests m_ticketShares;
    SystemTicketPrintService m_ticketPrinting{m_printerChoices};
    SaveDialogShareService m_ticketSharing{m_ticketShares};
    AppTicketPrinter m_ticketPrinter{
        {m_appSettings, m_appLanguage, m_audit, m_ticketPrinting, m_ticketSharing, m_repositories, {}}};
    PosServices m_pos{m_posCart, m_repositories, m_auth, m_ticketPrinter};
    // Catalogue screens: the grids' delete actions.
    CatalogueItemActions m_catalogueItemActions{m_catalogueCommands};
    // List screens: the filters that live for the run.
    StockMovementsFilter m_stockMovementsFilter;
    MermasFilter m_mermasFilter;
    PurchasesFilter m_purchasesFilter;
    ReturnsFilter m_returnsFilter;
    FixedExpensesFilter m_fixedExpensesFilter;
    ExpensesFilter m_expensesFilter;
    // Expenses: the screen's and the form's services.
    ExpenseServices m_expenseServices{m_repositories, m_auth, m_expenseCategories, m_userList};
    // Fixed expenses: the screen's and the form's services.
    FixedExpenseServices m_fixedExpenseServices{m_repositories, m_auth, m_expenseCategories, m_currencies};
    // Transactions: the window's return dialog answers their requests for it.
    DialogRequests m_returnDialogRequests;
    DialogRequests m_transactionDetailRequests;
    TransactionServices m_transactionServices{m_repositories, m_paymentMethods, m_userList,
                                              m_currencies,   m_ticketPrinter,  m_returnDialogRequests};
    // Inventory: the waste form's services and the picker's item lists.
    MermaFormServices m_mermaServices{m_repositories, m_auth, m_turns, m_interceptor, m_database};
    StockItemLists m_stockItems{m_repositories};
    // Inventory: purchases and customer returns.
    PurchaseServices m_purchaseServices{m_repositories, m_auth, m_turns, m_userList};
    ReturnServices m_returnServices{m_repositories, m_auth, m_interceptor, m_userList};
    // Report figures.
    ReportProviders m_reports{m_repositories, m_appLanguage};
    // The dashboard.
    DashboardProviders m_dashboard{m_repositories};
    // Management: the suppliers' and customers' search texts.
    SearchQuery m_suppliersSearch;
    SearchQuery m_customersSearch;
    // The administrator tools: the demo data's generator, the factory reset and the tools over them.
    MockDataGenerator m_demoData{m_database, m_server, applicationDemoDataConfig(), avatarsFolder()};
    FactoryReset m_factoryReset{{[this] { return signOutForReset(); }, m_server, m_mode,
                                 [this] { return deleteAllData(); }, [this] { reloadAfterDeletion(); }}};
    AdminTools m_adminTools{{m_auth, [this](UserViewModel user) { m_auth.updateUser(std::move(user)); },
                             [this] { return m_repositories.usersRepository(); }, m_currencies, m_demoData,
                             m_factoryReset}};
    int m_phase = Starting;
    QString m_openErrorMessage;
    QString m_openErrorFile;
    bool m_openRetryable = false;
    QString m_damagedFileNotice;
    QString m_shownRoute;
};

} // namespace brixo
