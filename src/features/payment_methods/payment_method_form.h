#pragma once

#include "features/payment_methods/payment_method_commands.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The icon code and colour a new payment method starts with.
inline constexpr qint64 defaultPaymentMethodIconCode = 61578;
inline constexpr qint64 defaultPaymentMethodColor = 0xFF1976D2;

// The values of the payment method dialog. The label is stored trimmed and must not be blank. Changed while
// the label differs from the opening one or since the icon, colour or a switch was touched.
class PaymentMethodForm : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("features/payment_methods/payment_method_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::PaymentMethodCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY opened)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    Q_PROPERTY(bool requiresEvidence READ requiresEvidence WRITE setRequiresEvidence NOTIFY valuesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY valuesChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY valuesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit PaymentMethodForm(QObject* parent = nullptr);

    [[nodiscard]] bool editing() const { return !m_id.isEmpty(); }
    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString& label);
    [[nodiscard]] qint64 iconCode() const { return m_fields.iconCode; }
    void setIconCode(qint64 iconCode);
    [[nodiscard]] qint64 colorValue() const { return m_fields.colorValue; }
    void setColorValue(qint64 colorValue);
    [[nodiscard]] bool requiresEvidence() const { return m_fields.requiresEvidence; }
    void setRequiresEvidence(bool requiresEvidence);
    [[nodiscard]] bool active() const { return m_fields.active; }
    void setActive(bool active);
    [[nodiscard]] bool dirty() const { return m_marked || m_label != m_openedLabel; }
    [[nodiscard]] bool busy() const { return m_busy; }

    Q_INVOKABLE void startNew();
    // A method of PaymentMethodsListModel::methodAt.
    Q_INVOKABLE void startEdit(const QVariantMap& method);
    // saved() after the write; failed(message) with the values kept.
    Q_INVOKABLE void submit();

signals:
    void commandsChanged();
    void opened();
    void valuesChanged();
    void busyChanged();
    void saved();
    void failed(const QString& message);

private:
    [[nodiscard]] QCoro::Task<> save();
    template <class T> void mark(T PaymentMethodFields::*field, T value);
    void setBusy(bool busy);

    QPointer<PaymentMethodCommands> m_commands;
    QString m_id;
    QString m_label;
    QString m_openedLabel;
    PaymentMethodFields m_fields;
    bool m_marked = false;
    bool m_busy = false;
};

} // namespace brixo
