#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class RepositoryProviders;
class SyncInterceptor;
class UserListState;

// What the returns screen and the return dialog read and write through, owned by the application scope: the
// mode's repositories, the sign-in state (read when a menu, sheet or dialog is built), the interceptor that
// reports a new return inside its write off a client, and this PC's user list of the filter description.
class ReturnServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    ReturnServices(RepositoryProviders& repositories, AuthSession& auth, SyncInterceptor& interceptor,
                   UserListState& users, QObject* parent = nullptr)
        : QObject(parent)
        , m_repositories(repositories)
        , m_auth(auth)
        , m_interceptor(interceptor)
        , m_users(users) {}

    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] AuthSession& auth() const { return m_auth; }
    [[nodiscard]] SyncInterceptor& interceptor() const { return m_interceptor; }
    [[nodiscard]] UserListState& users() const { return m_users; }

private:
    RepositoryProviders& m_repositories;
    AuthSession& m_auth;
    SyncInterceptor& m_interceptor;
    UserListState& m_users;
};

} // namespace brixo
