#pragma once

#include "features/pos/ticket_printer.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class QObject;

namespace brixo {

// The shown cart as the counter reads it at the moment of a tap.
struct PosActiveCart {
    double grandTotal = 0;
    std::optional<QString> customerId;
    // The cart as its pre-sale ticket prints it.
    PreSaleTicket ticket;
};

// What the payment dialog confirmed, in the base currency.
struct PosPayment {
    std::optional<QString> currencyId;
    std::optional<QString> evidence;
    QString method;
    double amountPaid = 0;
    double change = 0;
    double exchangeRate = 1;
};

// What the counter screen asks of the carts; the application scope does it through the cart notifier.
// Refusals and failures are notified there, not thrown.
class PosCartPort {
public:
    virtual ~PosCartPort() = default;

    // None while the carts load or failed.
    [[nodiscard]] virtual std::optional<PosActiveCart> activeCart() const = 0;
    // The new sale's id, or none when the payment was refused or failed.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>>
    processPayment(PosPayment payment, std::optional<QString> customerId) = 0;
    // Carts by id; an id that is gone does nothing.
    [[nodiscard]] virtual QCoro::Task<> switchInstance(QString cartId) = 0;
    [[nodiscard]] virtual QCoro::Task<> removeInstance(QString cartId) = 0;
    [[nodiscard]] virtual QCoro::Task<> addInstance(QString name) = 0;
    // One unit of the product shown at that row of a product search.
    [[nodiscard]] virtual QCoro::Task<> addSearchedProduct(QObject* search, int row) = 0;
};

} // namespace brixo
