#pragma once

#include "core/router/tab_router.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class NotificationCenter;
class Router;
class WorkingTurnSource;

// The root view's state: the signed-in user's tabs in the fixed order, the open-turn flag that greys the
// point of sale, the section title, and the sign-out rules of the bars.
class RootViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QString userAvatarPath READ userAvatarPath NOTIFY userChanged)
    Q_PROPERTY(QStringList tabRoutes READ tabRoutes NOTIFY tabsChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY tabsChanged)
    Q_PROPERTY(QStringList tabIcons READ tabIcons NOTIFY tabsChanged)
    Q_PROPERTY(int posIndex READ posIndex NOTIFY tabsChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY tabsChanged)
    Q_PROPERTY(bool turnOpen READ turnOpen NOTIFY turnOpenChanged)
    Q_PROPERTY(brixo::TabRouter* tabs READ tabs CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    enum SignOutStep { ConfirmSignOut, OpenTurnChoice, SignOutRefused };
    Q_ENUM(SignOutStep)

    RootViewModel(AuthSession& auth, WorkingTurnSource& turns, NotificationCenter& notifications,
                  Router& router, QObject* parent = nullptr);

    [[nodiscard]] bool hasUser() const;
    [[nodiscard]] QString userName() const;
    [[nodiscard]] QString userAvatarPath() const;
    [[nodiscard]] QStringList tabRoutes() const { return m_tabs.routes(); }
    [[nodiscard]] QStringList tabLabels() const;
    [[nodiscard]] QStringList tabIcons() const;
    [[nodiscard]] int posIndex() const;
    [[nodiscard]] QString sectionTitle() const;
    [[nodiscard]] bool turnOpen() const { return m_turnOpen; }
    [[nodiscard]] TabRouter* tabs() { return &m_tabs; }
    // The running version; empty while unknown, which the drawer shows as "...".
    [[nodiscard]] static QString appVersion();

    // The rail refuses the point of sale without an open turn and says why; the bottom bar's item is
    // disabled instead, so its selection is ignored.
    Q_INVOKABLE void selectFromRail(int index);
    Q_INVOKABLE void selectFromBar(int index);
    // What choosing sign-out from a bar leads to; a refusal has already published its notice.
    Q_INVOKABLE int signOutStep();
    Q_INVOKABLE void logout();
    // The pages of the user menu, over the root layout.
    Q_INVOKABLE void openProfile();
    Q_INVOKABLE void openUserManual();
    // The legal documents, each a page over the current one.
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacy();
    // Support: the contact section of the settings module.
    Q_INVOKABLE void openSupport();
    // The administrator tools, from the settings module's shortcut.
    Q_INVOKABLE void openAdminTools();

signals:
    void userChanged();
    void tabsChanged();
    void turnOpenChanged();
    // A module's section to show, by its route name.
    void sectionRequested(const QString& route);

private:
    void followUser();
    void followTurn();

    AuthSession& m_auth;
    WorkingTurnSource& m_turns;
    NotificationCenter& m_notifications;
    Router& m_router;
    TabRouter m_tabs;
    bool m_turnOpen = false;
    bool m_hadTurn = false;
};

} // namespace brixo
