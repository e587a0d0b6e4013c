#include "features/payment_methods/payment_method_form.h"

#include "core/l10n/l10n.h"
#include "core/services/task_spawner.h"

namespace brixo {

PaymentMethodForm::PaymentMethodForm(QObject* parent)
    : QObject(parent) {
    startNew();
}

void PaymentMethodForm::startNew() {
    startEdit({});
}

void PaymentMethodForm::startEdit(const QVariantMap& method) {
    m_id = method.value(QStringLiteral("id")).toString();
    m_label = method.value(QStringLiteral("label")).toString();
    m_fields.iconCode = method.value(QStringLiteral("iconCode"), defaultPaymentMethodIconCode).toLongLong();
    m_fields.colorValue = method.value(QStringLiteral("colorValue"), defaultPaymentMethodColor).toLongLong();
    m_fields.requiresEvidence = method.value(QStringLiteral("requiresEvidence"), false).toBool();
    m_fields.active = method.value(QStringLiteral("active"), true).toBool();
    m_openedLabel = m_label;
    m_marked = false;
    emit opened();
    emit valuesChanged();
}

void PaymentMethodForm::setLabel(const QString& label) {
    if (m_label == label)
        return;
    m_label = label;
    emit valuesChanged();
}

template <class T> void PaymentMethodForm::mark(T PaymentMethodFields::*field, T value) {
    if (m_fields.*field == value)
        return;
    m_fields.*field = value;
    m_marked = true;
    emit valuesChanged();
}

void PaymentMethodForm::setIconCode(qint64 iconCode) {
    mark(&PaymentMethodFields::iconCode, iconCode);
}

void PaymentMethodForm::setColorValue(qint64 colorValue) {
    mark(&PaymentMethodFields::colorValue, colorValue);
}

void PaymentMethodForm::setRequiresEvidence(bool requiresEvidence) {
    mark(&PaymentMethodFields::requiresEvidence, requiresEvidence);
}

void PaymentMethodForm::setActive(bool active) {
    mark(&PaymentMethodFields::active, active);
}

void PaymentMethodForm::submit() {
    if (m_busy || !m_commands)
        return;
    if (m_label.trimmed().isEmpty()) {
        emit failed(currentL10n().sElNombreEsObligatorio());
        return;
    }
    spawn(save());
}

QCoro::Task<> PaymentMethodForm::save() {
    QPointer<PaymentMethodForm> self(this);
    setBusy(true);
    PaymentMethodFields fields = m_fields;
    fields.label = m_label.trimmed();
    QString failure;
    try {
        if (editing()) {
            // The sort order stays as stored, also when a reorder pass wrote it since the dialog opened.
            const PaymentMethodModel::Changes changes{.label = fields.label,
                                                      .iconCode = fields.iconCode,
                                                      .colorValue = fields.colorValue,
                                                      .requiresEvidence = fields.requiresEvidence,
                                                      .active = fields.active};
            co_await m_commands->updatePaymentMethod(m_id, changes);
        } else {
            co_await m_commands->createPaymentMethod(fields);
        }
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!failure.isEmpty()) {
        emit failed(currentL10n().sErrorErr(failure));
        co_return;
    }
    m_openedLabel = m_label;
    m_marked = false;
    emit valuesChanged();
    emit saved();
}

void PaymentMethodForm::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
