#pragma once

#include "data/records/payment_method.h"
#include "data/records/record_json.h"

#include <QString>
#include <optional>

namespace brixo {

// A payment method as the screens and the change capture see it: the row without its creation and
// change times. It has no value equality of its own.
struct PaymentMethodModel {
    QString id;
    QString label;
    qint64 iconCode;
    qint64 colorValue;
    bool requiresEvidence;
    bool isBuiltIn; // seeded by the application; false for methods users create
    bool active;
    qint64 sortOrder; // 0 first

    // The fields a copy may replace; id and isBuiltIn always carry over.
    struct Changes {
        std::optional<QString> label;
        std::optional<qint64> iconCode;
        std::optional<qint64> colorValue;
        std::optional<bool> requiresEvidence;
        std::optional<bool> active;
        std::optional<qint64> sortOrder;
    };

    [[nodiscard]] static PaymentMethodModel fromRow(const PaymentMethod& row);
    // The payload of a "paymentMethod" change: the eight fields in order, no dates.
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] PaymentMethodModel copyWith(const Changes& changes) const;
};

} // namespace brixo
