#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class ExpenseCategoryState;
class RepositoryProviders;
class UserListState;

// What the expenses screen and its form read and write through, owned by the application scope: the mode's
// repositories, the sign-in state (read when a menu, sheet or dialog is built), the run-long categories and
// this PC's user list of the filter description.
class ExpenseServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_MOC_INCLUDE("data/providers/expense_category_state.h")
    Q_PROPERTY(brixo::ExpenseCategoryState* categoryState READ categoryState CONSTANT)

public:
    ExpenseServices(RepositoryProviders& repositories, AuthSession& auth, ExpenseCategoryState& categories,
                    UserListState& users, QObject* parent = nullptr)
        : QObject(parent)
        , m_repositories(repositories)
        , m_auth(auth)
        , m_categories(categories)
        , m_users(users) {}

    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] AuthSession& auth() const { return m_auth; }
    [[nodiscard]] ExpenseCategoryState& categories() const { return m_categories; }
    [[nodiscard]] ExpenseCategoryState* categoryState() const { return &m_categories; }
    [[nodiscard]] UserListState& users() const { return m_users; }

private:
    RepositoryProviders& m_repositories;
    AuthSession& m_auth;
    ExpenseCategoryState& m_categories;
    UserListState& m_users;
};

} // namespace brixo
