#include "app/app_scope.h"

#include "app/appearance.h"
#include "core/components/currency_context.h"
#include "core/components/inventory_item_view_model.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "data/repositories/comandas_repository.h"
// Point of sale: carts.
#include "data/database/database_open_error.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/pre_sale_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/users_repository.h"
#include "data/repositories/working_turn_repository.h"
// The administrator tools: the data deletion.
#include "core/router/route_names.h"
#include "data/app_database/data_deletion.h"
#include "features/demo_data/business_days.h"
// Commands: the server's executors in the PC's own mutation service.
#include "network/commands/mutation_service.h"
#include "network/custom_commands/custom_command_executor.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <sqlite3.h>

namespace brixo {

namespace {

AppScope* current = nullptr;

QString openFailureText(const DatabaseOpenError& error) {
    const AppLocalizations& t = currentL10n();
    switch (error.cause()) {
    case DatabaseOpenError::Cause::NewerVersion:
        return t.databaseOpenNewerVersion();
    case DatabaseOpenError::Cause::NotADatabase:
    case DatabaseOpenError::Cause::NotAFile:
    case DatabaseOpenError::Cause::Damaged:
    case DatabaseOpenError::Cause::ForeignFile:
        return t.databaseOpenNotReadable();
    case DatabaseOpenError::Cause::ReadOnlyFolder:
    case DatabaseOpenError::Cause::ReadOnlyFile:
        return t.databaseOpenReadOnly();
    case DatabaseOpenError::Cause::Busy:
        return t.databaseOpenBusy();
    case DatabaseOpenError::Cause::Other:
        break;
    }
    return t.databaseOpenUpgradeFailed();
}

} // namespace

AppScope::AppScope(const QString& dataFolder, BusyTimeouts busyTimeouts, QObject* parent)
    : QObject(parent)
    , m_database(dataFolder, busyTimeouts)
    , m_auth(AuthServices{m_mode, m_syncSettings, m_client,
                          [this] { return m_repositories.usersRepository(); }, m_audit})
    , m_turns(WorkingTurnServices{m_auth, [this] { return m_repositories.workingTurnRepository(); },
                                  [this](QString turnId) { return pendingComandas(std::move(turnId)); },
                                  [this](QString turnId) { return zReport(std::move(turnId)); }})
    , m_appRouter(GuardServices{m_auth, m_turns, m_users, m_mode, m_server, m_client, m_syncSettings,
                                m_notifications})
    , m_rootView(m_auth, m_turns, m_notifications, m_appRouter.router())
    , m_connectionGate(m_mode, m_client, m_syncSettings, m_auth)
    , m_supportLinks(m_launcher)
    , m_lifecycle(m_mode, m_client, m_updates) {
    current = this;
    m_syncSettings.load();
    m_demoData.setHistorySteps(tradingHistory);
    connect(&m_mode, &SyncModeNotifier::modeChanged, this,
            [this] { m_operationMode.setMode(m_mode.mode()); });
    // Sign-in, start-up pages and working turns.
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, &m_turns,
            &CurrentWorkingTurn::rebind);
    // Point of sale: carts follow the mode's repositories.
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, &m_cart, &CartNotifier::rebuild);
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, &m_activeCartComandas,
            &ActiveCartComandasModel::relisten);
    connect(&m_database.database(), &Database::openWaiting, this, [this] {
        if (m_phase != Starting)
            return;
        // The settings can't be read while the file is held, so the page speaks the system's language.
        setCurrentLanguage(AppLanguage::system);
        setPhase(WaitingForFile);
    });
    // Fixed expenses: the generator follows the mode from the first frame on.
    m_lifecycle.addFirstFrameStart([this] { m_fixedExpenseGenerator.start(); });
    m_lifecycle.addFirstFrameStart([this] {
        if (m_database.openedWithoutUpgrade())
            spawn(checkFileInBackground());
    });
    // Comandas views: the board's filter starts again for another user.
    m_comandasFilter.followUser(m_auth);
    // Updates: the first check follows the first frame.
    m_lifecycle.addFirstFrameStart([this] { spawn(m_updates.start()); });
    // Comandas: idle until somebody signs in.
    m_lifecycle.addFirstFrameStart([this] { m_comandaReadyWatcher.start(); });
    // Server mode: the PC's own writes reach the connected devices through the running server, and a full
    // disk that refuses theirs is told on this PC's screen.
    m_interceptor.setChangeBroadcaster(&m_server);
    m_audit.setServerRoute(m_operationMode, journalledAuditWrite(m_interceptor));
    connect(&m_server, &SyncServer::storageFull, this,
            [this] { m_notifications.tell(currentL10n().serverDiskFull()); });
    m_commandGateways.setChangeBroadcaster(&m_server);
    // Client mode: writes and audit entries go to the server through the connection's gateway while it is
    // connected, and the carts follow what the replica takes from the server.
    m_interceptor.setSyncClientLink(&m_client);
    m_commandGateways.setSyncClientLink(&m_client);
    m_audit.setClientRoute(m_operationMode, m_commandGateways);
    connect(&m_client, &SyncClientControl::stateChanged, &m_commandGateways,
            &CommandGatewayProvider::refresh);
    connect(&m_client, &SyncClientNotifier::commandGatewayChanged, &m_commandGateways,
            &CommandGatewayProvider::refresh);
    connect(&m_client, &SyncClientNotifier::replicaChanged, &m_cart, &CartNotifier::replicaChanged);
    // The live queries of the connection's transport: a new connection gets a manager of its own.
    connect(&m_client, &SyncClientNotifier::clientChanged, &m_queryManagers,
            [this] { m_queryManagers.setSyncClient(m_client.client()); });
    // The page shown, for the log of a PC nobody looks at.
    connect(&m_appRouter.router(), &Router::stackChanged, this, [this] {
        const QStringList stack = m_appRouter.router().names();
        if (!stack.isEmpty() && stack.back() != m_shownRoute) {
            m_shownRoute = stack.back();
            AppLogger::info(QStringLiteral("Page shown: ") + m_shownRoute);
        }
    });
    // A client PC's repositories read through its connection's queries and write through its gateway.
    m_repositories.setRemoteSources(&m_queryManagers, &m_commandGateways);
    // Commands: every mutation service the gateway provider builds runs the server's executors.
    m_commandGateways.setServiceSetup(
        [this](MutationService& service) { installServerExecutors(service.operations(), m_database); });
    followSystemBrightness(m_systemBrightness);
    connect(qApp, &QGuiApplication::applicationStateChanged, &m_lifecycle,
            &AppLifecycle::applicationStateChanged);
}

AppScope::~AppScope() {
    m_database.close();
    current = nullptr;
}

std::optional<ActingUser> AppScope::SignedInActingUser::actingUser() const {
    const std::optional<UserViewModel> user = m_auth.userNow();
    if (!user)
        return std::nullopt;
    return ActingUser{user->id, user->name, user->role};
}

QCoro::Task<bool> AppScope::ModeUsersDirectory::hasAdmin() {
    if (m_repositories.clientMode())
        co_return false;
    const std::shared_ptr<UsersRepository> users = m_repositories.usersRepository();
    co_return co_await users->hasAdmin();
}

void AppScope::releaseInstance() {
    m_database.close();
    if (m_releaseInstanceLock)
        m_releaseInstanceLock();
}

QCoro::Task<std::optional<QString>> AppScope::autoUpdateSetting() {
    co_return co_await m_database.database().run([this](Connection& connection) {
        return m_database.appSettingsDao().get(connection, QStringLiteral("autoUpdateEnabled"));
    });
}

QCoro::Task<> AppScope::signOutForReset() {
    // The tools page goes first: once nobody is signed in its guards would refuse it with a notice.
    m_appRouter.router().removeWhere({routes::adminDebug});
    co_await m_auth.logout();
}

QCoro::Task<> AppScope::deleteAllData() {
    PersistedState state = applicationPersistedState();
    // The folder the database is in: the application data folder, or a test's own.
    state.appDataFolder = QFileInfo(m_database.filePath()).absolutePath();
    // Made before it is awaited: GCC 12 destroys a temporary of a co_await expression twice.
    auto deletion = brixo::deleteAllData(m_database, std::move(state));
    co_await std::move(deletion);
}

void AppScope::reloadAfterDeletion() {
    m_syncSettings.load();
    m_currencies.restart();
    // Nobody signed in and the mode local: the guards lead to the start-up mode page.
    m_appRouter.restart();
}

// Point of sale: carts.
CartRepositories AppScope::cartRepositories() {
    return CartRepositories{m_repositories.cartRepository(),     m_repositories.preSaleRepository(),
                            m_repositories.productRepository(),  m_repositories.comandasRepository(),
                            m_repositories.customerRepository(), m_repositories.areasRepository(),
                            m_repositories.salesRepository(),    m_repositories.workingTurnRepository()};
}

// Sign-in, start-up pages and working turns.
QCoro::Task<qint64> AppScope::pendingComandas(QString turnId) {
    const std::shared_ptr<ComandasRepository> comandas = m_repositories.comandasRepository();
    co_return co_await comandas->getPendingComandasCountByWorkingTurn(std::move(turnId));
}

QCoro::Task<ZReport> AppScope::zReport(QString turnId) {
    auto report = [this, turnId](Connection& connection) {
        return m_database.salesDao().getZReport(connection, turnId);
    };
    co_return co_await m_database.database().run(std::move(report));
}

AppScope* AppScope::instance() {
    return current;
}

AppScope* AppScope::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(current, QQmlEngine::CppOwnership);
    return current;
}

void AppScope::start() {
    spawn(open());
}

QCoro::Task<> AppScope::open() {
    AppearanceSettings settings;
    try {
        settings = co_await m_database.database().run(
            [this](Connection& connection) { return readAppearanceSettings(m_database, connection); });
        AppLogger::info(QStringLiteral("Settings read: locale %1, theme %2")
                            .arg(settings.locale.value_or(QStringLiteral("(system)")),
                                 settings.themeMode.value_or(QStringLiteral("(system)"))));
        applyAppearance(settings);
    } catch (const DatabaseOpenError& error) {
        showOpenFailure(error);
        co_return;
    }
    followAppearance(m_appSettings, m_themeMode, settings.locale);
    setPhase(Running);
    // Amounts on every screen show the base currency once it is read.
    m_currencies.feed(*CurrencyContext::instance());
    m_currencies.feedRates(*CurrencyContext::instance(), m_database);
    if (m_syncSettings.storedModeName() == QLatin1String("server"))
        co_await resumeServerMode();
    m_appRouter.start();
    m_lifecycle.databaseReady();
}

QCoro::Task<> AppScope::resumeServerMode() {
    try {
        co_await m_server.start();
    } catch (...) {
        // The stored keys stay: the next launch tries again.
        AppLogger::error(QStringLiteral("Server mode not resumed, the sync server did not start: ") +
                             errorText(std::current_exception()),
                         QStringLiteral("sync"));
        co_return;
    }
    m_mode.setServerMode();
    AppLogger::info(QStringLiteral("Server mode resumed on port %1").arg(m_server.port()),
                    QStringLiteral("sync"));
}

void AppScope::retryOpen() {
    if (m_phase != OpenFailed || !m_openRetryable)
        return;
    m_openRetryable = false;
    m_database.database().retryOpen();
    setPhase(Starting);
    spawn(open());
}

void AppScope::setPhase(Phase phase) {
    m_phase = phase;
    emit phaseChanged();
}

void AppScope::showOpenFailure(const DatabaseOpenError& error) {
    // The settings can't be read, so the page speaks the system's language.
    setCurrentLanguage(AppLanguage::system);
    m_openErrorMessage = openFailureText(error);
    m_openErrorFile = error.filePath();
    // Only a busy file may open later: the other causes stay until the file itself is changed.
    m_openRetryable = error.cause() == DatabaseOpenError::Cause::Busy;
    setPhase(OpenFailed);
}

QCoro::Task<> AppScope::checkFileInBackground() {
    QStringList problems;
    try {
        problems = co_await m_database.quickCheck();
    } catch (const DatabaseError& error) {
        const int code = error.code() & 0xff;
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) {
            AppLogger::warning(QStringLiteral("The database check did not run: %1").arg(error.message()),
                               QStringLiteral("brixo.db"));
            co_return;
        }
        problems << error.message();
    }
    if (problems.isEmpty())
        co_return;
    const QString file = m_database.filePath();
    AppLogger::error(
        QStringLiteral("The database %1 is damaged: %2").arg(file, problems.join(QStringLiteral("; "))),
        QStringLiteral("brixo.db"));
    m_damagedFileNotice = currentL10n().databaseDamagedNotice(
        QDir::toNativeSeparators(file), QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    emit damagedFileNoticeChanged();
}

} // namespace brixo
