#include "app/app_scope.h"

#include "app/appearance.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/components/inventory_item_view_model.h"
#include "core/exceptions/dao_errors.h"
#include "data/database/database_open_error.h"
#include "data/records/comanda.h"

#include <QGuiApplication>
#include <QQmlEngine>

namespace brixo {

namespace {

AppScope* current = nullptr;

QString openFailureText(const DatabaseOpenError& error) {
    const AppLocalizations& t = currentL10n();
    switch (error.cause()) {
    case DatabaseOpenError::Cause::NewerVersion:
        return t.databaseOpenNewerVersion();
    case DatabaseOpenError::Cause::NotADatabase:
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

// The starts that later work fills in; each does nothing until then.
void addFirstFrameStarts(AppLifecycle& lifecycle) {
    for (const char* service : {"Update notifier", "Fixed-expense generator", "Comanda-ready watcher"}) {
        lifecycle.addFirstFrameStart([service] {
            AppLogger::debug(QStringLiteral("%1: not part of this build yet").arg(QLatin1String(service)));
        });
    }
}

} // namespace

AppScope::AppScope(const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , m_database(dataFolder)
    , m_auth(m_mode, m_syncSettings)
    , m_appRouter(GuardServices{m_auth, m_turns, m_users, m_mode, m_server, m_syncSettings, m_notifications})
    , m_rootView(m_auth, m_turns, m_notifications, m_appRouter.router())
    , m_connectionGate(m_mode, m_client, m_syncSettings, m_auth)
    , m_supportLinks(m_launcher)
    , m_lifecycle(m_mode, m_client, m_updates) {
    current = this;
    connect(&m_mode, &SyncModeNotifier::modeChanged, this, [this] { m_operationMode.setMode(m_mode.mode()); });
    addFirstFrameStarts(m_lifecycle);
    followSystemBrightness(m_systemBrightness);
    connect(qApp, &QGuiApplication::applicationStateChanged, &m_lifecycle,
            &AppLifecycle::applicationStateChanged);
}

AppScope::~AppScope() {
    m_appearanceWatch = {};
    m_database.close();
    current = nullptr;
}

std::optional<ActingUser> AppScope::SignedInActingUser::actingUser() const {
    const std::optional<UserViewModel> user = m_auth.userNow();
    if (!user)
        return std::nullopt;
    return ActingUser{user->id, user->name, user->role};
}

QCoro::Task<> AppScope::IdleOpenCarts::refreshProductInCart(ProductViewModel) {
    co_return;
}

QCoro::Task<> AppScope::IdleOpenCarts::clearAreaForCartItems(QString) {
    co_return;
}

QCoro::Task<> AppScope::UnavailableComandaMoves::deliverComanda(Comanda) {
    throw UnsupportedError(QStringLiteral("Comanda moves are not part of this build yet"));
    co_return;
}

QCoro::Task<> AppScope::UnavailableComandaMoves::advanceStatus(Comanda, ComandaStatus) {
    throw UnsupportedError(QStringLiteral("Comanda moves are not part of this build yet"));
    co_return;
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
    try {
        const AppearanceSettings settings = co_await m_database.database().run(
            [this](Connection& connection) { return readAppearanceSettings(m_database, connection); });
        AppLogger::info(QStringLiteral("Settings read: locale %1, theme %2")
                            .arg(settings.locale.value_or(QStringLiteral("(system)")),
                                 settings.themeMode.value_or(QStringLiteral("(system)"))));
        applyAppearance(settings);
    } catch (const DatabaseOpenError& error) {
        showOpenFailure(error);
        co_return;
    }
    m_appearanceWatch = watchAppearanceSettings(m_database, this, applyAppearance);
    m_phase = Running;
    emit phaseChanged();
    m_appRouter.start();
    m_lifecycle.databaseReady();
}

void AppScope::showOpenFailure(const DatabaseOpenError& error) {
    // The settings can't be read, so the page speaks the system's language.
    setCurrentLanguage(AppLanguage::system);
    m_openErrorMessage = openFailureText(error);
    m_openErrorFile = error.filePath();
    m_phase = OpenFailed;
    emit phaseChanged();
}

} // namespace brixo
