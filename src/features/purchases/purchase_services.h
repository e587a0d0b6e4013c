#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class RepositoryProviders;
class UserListState;
class WorkingTurnSource;

// What the purchases screen and its form read and write through, owned by the application scope: the mode's
// repositories, the sign-in state (read when a menu, sheet or dialog is built), the open turn a new purchase
// belongs to and this PC's user list of the user column and the filter description.
class PurchaseServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    PurchaseServices(RepositoryProviders& repositories, AuthSession& auth, WorkingTurnSource& turns,
                     UserListState& users, QObject* parent = nullptr)
        : QObject(parent)
        , m_repositories(repositories)
        , m_auth(auth)
        , m_turns(turns)
        , m_users(users) {}

    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] AuthSession& auth() const { return m_auth; }
    [[nodiscard]] WorkingTurnSource& turns() const { return m_turns; }
    [[nodiscard]] UserListState& users() const { return m_users; }

private:
    RepositoryProviders& m_repositories;
    AuthSession& m_auth;
    WorkingTurnSource& m_turns;
    UserListState& m_users;
};

} // namespace brixo
