/*
 * Joins the signed-in user, the working turn and the current language into the state the root view
 * binds to. User data, labels and titles are computed on each read, so the signals only have to
 * tell QML to read again; the tab routes and the two turn flags are the state kept here. A user
 * change rebuilds the routes in followUser, and a turn change passes through followTurn, which may
 * also move the active tab. Pages outside the tabs go through the router instead.
 */
#include "features/shell/root_view_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/notification_center.h"
#include "core/router/route_names.h"
#include "core/router/router.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "features/shell/shell_layout.h"

#include <QCoreApplication>

namespace brixo {

namespace {

// No user means no tabs, which the callers then handle like a user without modules.
QList<ModuleTab> tabsOf(const std::optional<UserViewModel>& user) {
    return user ? moduleTabs(user->modules) : QList<ModuleTab>{};
}

// A page over the root layout, once; its back action takes it away again.
void pushOverRoot(Router& router, const QString& route) {
    // Looks for the route among all the router holds, so a repeated menu choice does not stack a
    // second copy.
    if (router.contains(route))
        return;
    RouteArgs args;
    // The route is captured by value because the callback outlives this call; the router is
    // captured by reference and must outlive the page.
    args.onBack = [&router, route] { router.removeWhere({route}); };
    router.push(route, std::move(args));
}

} // namespace

RootViewModel::RootViewModel(AuthSession& auth, WorkingTurnSource& turns, NotificationCenter& notifications,
                             Router& router, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_turns(turns)
    , m_notifications(notifications)
    , m_router(router)
    , m_tabs(router) {
    connect(&auth, &AuthSession::userChanged, this, &RootViewModel::followUser);
    connect(&turns, &WorkingTurnSource::turnChanged, this, &RootViewModel::followTurn);
    connect(&m_tabs, &TabRouter::activeIndexChanged, this, &RootViewModel::tabsChanged);
    // Labels and the section title depend on the language, so a switch is announced as a tab
    // change though the routes stay the same.
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this,
            &RootViewModel::tabsChanged);
    // The connections report only later changes, so both run once here to take up a user or turn
    // that already exists.
    followUser();
    followTurn();
}

bool RootViewModel::hasUser() const {
    return m_auth.userNow().has_value();
}

QString RootViewModel::userName() const {
    const auto user = m_auth.userNow();
    return user ? user->name : QString();
}

QString RootViewModel::userAvatarPath() const {
    const auto user = m_auth.userNow();
    return user ? user->avatarPath.value_or(QString()) : QString();
}

QString RootViewModel::appVersion() {
    return QCoreApplication::applicationVersion();
}

QStringList RootViewModel::tabLabels() const {
    QStringList labels;
    for (const ModuleTab& tab : tabsOf(m_auth.userNow()))
        labels.append(tabLabel(tab.module));
    return labels;
}

QStringList RootViewModel::tabIcons() const {
    QStringList icons;
    for (const ModuleTab& tab : tabsOf(m_auth.userNow()))
        icons.append(tab.icon);
    return icons;
}

int RootViewModel::posIndex() const {
    // Gives -1 when the user has no point of sale tab, so no real index matches it in the select
    // methods.
    return static_cast<int>(m_tabs.routes().indexOf(routes::pos));
}

QString RootViewModel::sectionTitle() const {
    const auto tabs = tabsOf(m_auth.userNow());
    const int active = m_tabs.activeIndex();
    // The range check gives an empty title when there are no tabs or none is active. The brixo::
    // prefix is needed because this member hides the free function of the same name.
    return active >= 0 && active < tabs.size() ? brixo::sectionTitle(tabs.at(active).module) : QString();
}

void RootViewModel::selectFromRail(int index) {
    if (index == posIndex() && !m_turnOpen) {
        m_notifications.notify(AppException::noOpenWorkingTurn());
        return;
    }
    m_tabs.activate(index);
}

void RootViewModel::selectFromBar(int index) {
    if (index == posIndex() && !m_turnOpen)
        return;
    m_tabs.activate(index);
}

int RootViewModel::signOutStep() {
    const auto turn = m_turns.turnNow();
    // The role matters only while a turn is open; without one, everybody just confirms.
    if (!turn || !turn->isOpen())
        return ConfirmSignOut;
    const auto user = m_auth.userNow();
    // These roles get the choice about the open turn; any other role, or no user, is refused with
    // a notice.
    if (user &&
        (user->role == UserRole::admin || user->role == UserRole::manager || user->role == UserRole::cashier))
        return OpenTurnChoice;
    m_notifications.notify(AppException::workingTurnMustBeClosed());
    return SignOutRefused;
}

void RootViewModel::logout() {
    spawn(m_auth.logout());
}

void RootViewModel::openProfile() {
    pushOverRoot(m_router, routes::userProfile);
}

void RootViewModel::openUserManual() {
    // With the settings module the manual is that module's tab; without it, a page of its own.
    if (m_tabs.routes().contains(routes::settings)) {
        // The tab is activated before the section is requested, so the request goes out with the
        // settings module already selected.
        m_tabs.activateRoute(routes::settings);
        emit sectionRequested(routes::userManualSettings);
        return;
    }
    pushOverRoot(m_router, routes::userManual);
}

void RootViewModel::openTerms() {
    pushOverRoot(m_router, routes::terms);
}

void RootViewModel::openPrivacy() {
    pushOverRoot(m_router, routes::privacy);
}

void RootViewModel::openSupport() {
    // The contact page is a section of the settings module, behind that module's guard.
    if (!m_tabs.routes().contains(routes::settings)) {
        m_notifications.notify(AppException::unauthorized());
        return;
    }
    m_tabs.activateRoute(routes::settings);
    emit sectionRequested(routes::contact);
}

void RootViewModel::openAdminTools() {
    pushOverRoot(m_router, routes::adminDebug);
}

void RootViewModel::followUser() {
    QStringList routes;
    for (const ModuleTab& tab : tabsOf(m_auth.userNow()))
        routes.append(tab.route);
    // Routes are replaced before the signals, so a handler that reads tabRoutes or posIndex gets
    // the new user's values.
    m_tabs.setRoutes(routes);
    emit userChanged();
    // Emitted here as well because the new routes may leave the active index as it was, and then
    // TabRouter's signal would not announce them.
    emit tabsChanged();
}

void RootViewModel::followTurn() {
    const auto turn = m_turns.turnNow();
    // A missing turn counts as closed.
    const bool open = turn && turn->isOpen();
    if (open != m_turnOpen) {
        m_turnOpen = open;
        emit turnOpenChanged();
    }
    // Wherever the turn was closed, everybody goes back to the dashboard.
    if (m_hadTurn && !open)
        m_tabs.activateRoute(routes::dashboard);
    // Updated last, since the check above needs the state from the previous call.
    m_hadTurn = open;
}

} // namespace brixo
