/*
 * Turns one sale, held as a QVariant, into the subtitle and the rows that QML shows. Nothing is
 * cached: both getters build their result anew at each read. One signal, changed(), covers a new
 * item, another methods object and a change in its list, so the bindings read everything again.
 */
#include "features/transactions/transaction_detail.h"

#include "core/l10n/l10n.h"
#include "features/payment_methods/payment_method_streams.h"
#include "features/transactions/transaction_rows.h"
#include "features/transactions/transactions_model.h"

namespace brixo {

void TransactionDetail::setItem(const QVariant& item) {
    m_item = item;
    emit changed();
}

PaymentMethodStreams* TransactionDetail::paymentMethods() const {
    return m_paymentMethods;
}

void TransactionDetail::setPaymentMethods(PaymentMethodStreams* paymentMethods) {
    if (paymentMethods == m_paymentMethods)
        return;
    // Otherwise the former object, while it lives, would go on sending changed() through this one.
    if (m_paymentMethods)
        disconnect(m_paymentMethods, nullptr, this, nullptr);
    m_paymentMethods = paymentMethods;
    if (m_paymentMethods)
        connect(m_paymentMethods, &PaymentMethodStreams::allChanged, this, &TransactionDetail::changed);
    emit changed();
}

QString TransactionDetail::subtitle() const {
    // A variant without a TransactionItem, such as the initial empty one, gives an empty subtitle.
    if (!m_item.canConvert<TransactionItem>())
        return {};
    return transactionDetailSubtitle(currentL10n(), m_item.value<TransactionItem>());
}

QVariantList TransactionDetail::rows() const {
    if (!m_item.canConvert<TransactionItem>())
        return {};
    // Stands in until the methods are set; the payment row then shows the stored id.
    const std::vector<PaymentMethodModel> none;
    const std::vector<PaymentMethodModel>& methods = m_paymentMethods ? m_paymentMethods->all() : none;
    QVariantList rows;
    for (const TransactionDetailRow& row :
         transactionDetailRows(currentL10n(), m_item.value<TransactionItem>(), methods))
        rows.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("copyable"), row.copyable}});
    return rows;
}

} // namespace brixo
