#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class RepositoryProviders;
class UserListState;

// What a list screen reads and writes through, owned by the application scope: the mode's repositories,
// the sign-in state (read when a menu, sheet or dialog is built) and this PC's user list, whose names the
// rows and the filter description show. A screen's own services add what only it needs.
class ListScreenServices : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    ListScreenServices(RepositoryProviders& repositories, AuthSession& auth, UserListState& users,
                       QObject* parent = nullptr)
        : QObject(parent)
        , m_repositories(repositories)
        , m_auth(auth)
        , m_users(users) {}

    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] AuthSession& auth() const { return m_auth; }
    [[nodiscard]] UserListState& users() const { return m_users; }

private:
    RepositoryProviders& m_repositories;
    AuthSession& m_auth;
    UserListState& m_users;
};

} // namespace brixo
