#pragma once

#include "core/forms/edit_form.h"
#include "features/payment_methods/payment_method_commands.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The icon code and colour a new payment method starts with.
inline constexpr qint64 defaultPaymentMethodIconCode = 61578;
inline constexpr qint64 defaultPaymentMethodColor = 0xFF1976D2;

// The values of the payment method dialog. The label is stored trimmed and must not be blank. Changed while
// the label differs from the opening one or since the icon, colour or a switch was touched.
class PaymentMethodForm : public EditForm {
    Q_OBJECT
    Q_MOC_INCLUDE("features/payment_methods/payment_method_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::PaymentMethodCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY valuesChanged)
    Q_PROPERTY(qint64 iconCode READ iconCode WRITE setIconCode NOTIFY valuesChanged)
    Q_PROPERTY(qint64 colorValue READ colorValue WRITE setColorValue NOTIFY valuesChanged)
    Q_PROPERTY(bool requiresEvidence READ requiresEvidence WRITE setRequiresEvidence NOTIFY valuesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY valuesChanged)

public:
    explicit PaymentMethodForm(QObject* parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString& label) { setText(m_label, label); }
    [[nodiscard]] qint64 iconCode() const { return m_fields.iconCode; }
    void setIconCode(qint64 iconCode) { change(m_fields.iconCode, iconCode); }
    [[nodiscard]] qint64 colorValue() const { return m_fields.colorValue; }
    void setColorValue(qint64 colorValue) { change(m_fields.colorValue, colorValue); }
    [[nodiscard]] bool requiresEvidence() const { return m_fields.requiresEvidence; }
    void setRequiresEvidence(bool requiresEvidence) { change(m_fields.requiresEvidence, requiresEvidence); }
    [[nodiscard]] bool active() const { return m_fields.active; }
    void setActive(bool active) { change(m_fields.active, active); }

    Q_INVOKABLE void startNew();
    // A method of PaymentMethodsListModel::methodAt.
    Q_INVOKABLE void startEdit(const QVariantMap& method);

signals:
    void commandsChanged();

private:
    [[nodiscard]] QStringList texts() const override { return {m_label}; }
    [[nodiscard]] bool canWrite() const override { return !m_commands.isNull(); }
    [[nodiscard]] bool check() override { return requireName(m_label); }
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<PaymentMethodCommands> m_commands;
    QString m_label;
    PaymentMethodFields m_fields;
};

} // namespace brixo
