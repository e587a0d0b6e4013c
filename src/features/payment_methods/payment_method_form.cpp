/*
 * Loads the dialog's fields from a method's map, or from defaults for a new method, and turns them
 * into a creation or an update when write() runs. Both start methods go through the same loading
 * code, so no value of an earlier opening is left behind.
 */
#include "features/payment_methods/payment_method_form.h"

#include "features/payment_methods/payment_methods_list_model.h"

namespace brixo {

PaymentMethodForm::PaymentMethodForm(QObject* parent)
    : EditForm(paymentMethodWriteFailure, parent) {
    startNew();
}

void PaymentMethodForm::startNew() {
    // With an empty map every lookup falls back: default icon and colour, no evidence required,
    // active, empty label and id.
    startEdit({});
}

void PaymentMethodForm::startEdit(const QVariantMap& method) {
    m_label = method.value(QStringLiteral("label")).toString();
    m_fields.iconCode = method.value(QStringLiteral("iconCode"), defaultPaymentMethodIconCode).toLongLong();
    m_fields.colorValue = method.value(QStringLiteral("colorValue"), defaultPaymentMethodColor).toLongLong();
    m_fields.requiresEvidence = method.value(QStringLiteral("requiresEvidence"), false).toBool();
    m_fields.active = method.value(QStringLiteral("active"), true).toBool();
    // Comes last, once the fields hold the values the dialog opens with.
    open(method.value(QStringLiteral("id")).toString());
}

QCoro::Task<> PaymentMethodForm::write() {
    // A copy, so trimming leaves the text in the dialog as typed. The label is edited in m_label;
    // the one inside m_fields is not used.
    PaymentMethodFields fields = m_fields;
    fields.label = m_label.trimmed();
    if (!editing()) {
        co_await m_commands->createPaymentMethod(fields);
        co_return;
    }
    // The sort order stays as stored, also when a reorder pass wrote it since the dialog opened.
    const PaymentMethodModel::Changes changes{.label = fields.label,
                                              .iconCode = fields.iconCode,
                                              .colorValue = fields.colorValue,
                                              .requiresEvidence = fields.requiresEvidence,
                                              .active = fields.active};
    co_await m_commands->updatePaymentMethod(id(), changes);
}

} // namespace brixo
