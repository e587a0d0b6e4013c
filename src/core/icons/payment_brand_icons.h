#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brixo {

// A payment-brand logo; its negative id is the stored icon code.
struct PaymentBrandIconEntry {
    int id = 0;
    QString name;
    QStringList keywords;

    // "assets/icons/payment_brands/<name>.svg"
    [[nodiscard]] QString assetPath() const;
};

[[nodiscard]] const QList<PaymentBrandIconEntry>& paymentBrandIcons();
[[nodiscard]] std::optional<PaymentBrandIconEntry> paymentBrandById(qint64 id);

} // namespace brixo
