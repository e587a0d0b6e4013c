#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class AuthSession;
class CurrencyState;
class ExpenseCategoryState;
class RepositoryProviders;

// What the fixed-expenses screen and its form read and write through, owned by the application scope: the
// mode's repositories, the sign-in state, the run-long categories and the currencies of the amount field.
class FixedExpenseServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_MOC_INCLUDE("data/providers/expense_category_state.h")
    Q_PROPERTY(brixo::ExpenseCategoryState* categoryState READ categoryState CONSTANT)
    // "$" without a base currency.
    Q_PROPERTY(QString amountPrefix READ amountPrefix NOTIFY currenciesChanged)
    // While some currency's code differs from the base one.
    Q_PROPERTY(bool showsExchange READ showsExchange NOTIFY currenciesChanged)

public:
    FixedExpenseServices(RepositoryProviders& repositories, AuthSession& auth, ExpenseCategoryState& categories,
                         CurrencyState& currencies, QObject* parent = nullptr);

    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] AuthSession& auth() const { return m_auth; }
    [[nodiscard]] ExpenseCategoryState* categoryState() const { return &m_categories; }
    [[nodiscard]] QString amountPrefix() const;
    [[nodiscard]] bool showsExchange() const;

signals:
    void currenciesChanged();

private:
    RepositoryProviders& m_repositories;
    AuthSession& m_auth;
    ExpenseCategoryState& m_categories;
    CurrencyState& m_currencies;
};

} // namespace brixo
