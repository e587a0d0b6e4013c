#pragma once

#include "core/router/dialog_requests.h"
#include "features/transactions/transaction_rows.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

class CurrencyState;
class PaymentMethodStreams;
class RepositoryProviders;
class TicketPrinter;
class UserListState;

// What the transactions screen reads and prints through, owned by the application scope: the mode's
// repositories, this PC's payment methods, users and currencies, the ticket printer and the
// requests of the return dialog, which the application answers.
class TransactionServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_MOC_INCLUDE("features/payment_methods/payment_method_streams.h")
    Q_MOC_INCLUDE("data/providers/currency_state.h")
    Q_PROPERTY(brixo::PaymentMethodStreams* paymentMethodStreams READ paymentMethodStreams CONSTANT)
    // The currencies of the filter's drop-down, with their loading and failure.
    Q_PROPERTY(brixo::CurrencyState* currencyState READ currencyState CONSTANT)

public:
    TransactionServices(RepositoryProviders& repositories, PaymentMethodStreams& paymentMethods,
                        UserListState& users, CurrencyState& currencies, TicketPrinter& printer,
                        DialogRequests& returns, QObject* parent = nullptr)
        : QObject(parent)
        , m_repositories(repositories)
        , m_paymentMethods(paymentMethods)
        , m_users(users)
        , m_currencies(currencies)
        , m_printer(printer)
        , m_returns(returns) {}

    [[nodiscard]] RepositoryProviders& repositories() const { return m_repositories; }
    [[nodiscard]] PaymentMethodStreams& paymentMethods() const { return m_paymentMethods; }
    [[nodiscard]] PaymentMethodStreams* paymentMethodStreams() const { return &m_paymentMethods; }
    [[nodiscard]] UserListState& users() const { return m_users; }
    [[nodiscard]] CurrencyState& currencies() const { return m_currencies; }
    [[nodiscard]] CurrencyState* currencyState() const { return &m_currencies; }
    [[nodiscard]] TicketPrinter& printer() const { return m_printer; }
    [[nodiscard]] DialogRequests& returns() const { return m_returns; }

private:
    RepositoryProviders& m_repositories;
    PaymentMethodStreams& m_paymentMethods;
    UserListState& m_users;
    CurrencyState& m_currencies;
    TicketPrinter& m_printer;
    DialogRequests& m_returns;
};

} // namespace brixo
