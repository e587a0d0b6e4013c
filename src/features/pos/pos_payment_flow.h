#pragma once

#include "features/pos/pos_cart_port.h"
#include "features/pos/pos_services.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// The payment and the tickets of one counter screen, living as long as it: pay() asks for the payment
// dialog with the shown cart's total and keeps that cart's customer; the dialog's confirmation pays, and a
// sale id closes the dialog, announces the payment and prints its ticket. Nothing is shown or printed once
// the screen is gone.
class PosPaymentFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::PosServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool paying READ paying NOTIFY payingChanged)

public:
    explicit PosPaymentFlow(QObject* parent = nullptr);

    [[nodiscard]] PosServices* services() const { return m_services; }
    void setServices(PosServices* services);
    [[nodiscard]] bool paying() const { return m_paying; }

    // Nothing while the carts load or failed.
    Q_INVOKABLE void pay();
    // The payment dialog's confirmed values: method, amountPaid, change, evidence, currencyId and
    // exchangeRate (absent ones undefined).
    Q_INVOKABLE void confirm(const QVariantMap& payment);
    // The shown cart as it is now, for admins, managers and cashiers only.
    Q_INVOKABLE void printPreSale();

    [[nodiscard]] static PosPayment paymentFrom(const QVariantMap& payment);

signals:
    void servicesChanged();
    void payingChanged();
    void paymentDialogRequested(double total);
    void paymentDialogCloseRequested();
    void succeeded(const QString& message);
    void failed(const QString& message);

private:
    [[nodiscard]] QCoro::Task<> runPayment(PosPayment payment, std::optional<QString> customerId);
    [[nodiscard]] QCoro::Task<> runPreSale(PreSaleTicket ticket);
    void setPaying(bool paying);

    QPointer<PosServices> m_services;
    // The customer of the cart at the tap that opened the dialog.
    std::optional<QString> m_customerId;
    bool m_paying = false;
};

} // namespace brixo
