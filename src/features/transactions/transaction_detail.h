#pragma once

#include "data/models/transaction_item.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class PaymentMethodStreams;

// What the transaction detail shows of the sale it was opened with (it does not follow later changes of
// the sale); the payment method's name follows the methods.
class TransactionDetail : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/payment_methods/payment_method_streams.h")
    QML_ELEMENT
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY changed)
    Q_PROPERTY(brixo::PaymentMethodStreams* paymentMethods READ paymentMethods WRITE setPaymentMethods NOTIFY
                   changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Each {label, value, copyable}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] QVariant item() const { return m_item; }
    void setItem(const QVariant& item);
    [[nodiscard]] PaymentMethodStreams* paymentMethods() const;
    void setPaymentMethods(PaymentMethodStreams* paymentMethods);
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QVariantList rows() const;

signals:
    void changed();

private:
    QVariant m_item;
    QPointer<PaymentMethodStreams> m_paymentMethods;
};

} // namespace brixo
