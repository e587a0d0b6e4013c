/*
 * Turns a stored payment method row into the model, the model into its JSON payload, and a model
 * plus changes into a new model. The fields are listed by hand in fromRow, toMap and copyWith, so
 * a new field has to be added to all three: one left out of a designated initializer compiles and
 * comes out zero, false or empty.
 */
#include "data/models/payment_method_model.h"

#include "data/records/json_value.h"

namespace brixo {

PaymentMethodModel PaymentMethodModel::fromRow(const PaymentMethod& row) {
    return PaymentMethodModel{
        .id = row.id,
        .label = row.label,
        .iconCode = row.iconCode,
        .colorValue = row.colorValue,
        .requiresEvidence = row.requiresEvidence,
        .isBuiltIn = row.isBuiltIn,
        .active = row.active,
        .sortOrder = row.sortOrder,
    };
}

Json PaymentMethodModel::toMap() const {
    return Json::object({
        {"id", toJsonValue(id)},
        {"label", toJsonValue(label)},
        {"iconCode", toJsonValue(iconCode)},
        {"colorValue", toJsonValue(colorValue)},
        {"requiresEvidence", toJsonValue(requiresEvidence)},
        {"isBuiltIn", toJsonValue(isBuiltIn)},
        {"active", toJsonValue(active)},
        {"sortOrder", toJsonValue(sortOrder)},
    });
}

// A change that is set wins even when it holds false, 0 or an empty text. With only active set to
// false, a method at sortOrder 3 gives an inactive copy still at 3.
PaymentMethodModel PaymentMethodModel::copyWith(const Changes& changes) const {
    return PaymentMethodModel{
        .id = id,
        .label = changes.label.value_or(label),
        .iconCode = changes.iconCode.value_or(iconCode),
        .colorValue = changes.colorValue.value_or(colorValue),
        .requiresEvidence = changes.requiresEvidence.value_or(requiresEvidence),
        .isBuiltIn = isBuiltIn,
        .active = changes.active.value_or(active),
        .sortOrder = changes.sortOrder.value_or(sortOrder),
    };
}

} // namespace brixo
