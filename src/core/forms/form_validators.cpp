/*
 * Builds the rules that controls and groups run, each a function holding its own copy of its limit
 * or names. The value rules differ in what they do with an absent value: required() and atLeast()
 * report it, min() lets it pass. A broken rule gives a key, not a text to show.
 */
#include "core/forms/form_validators.h"

#include "core/forms/form_group.h"

namespace brixo::validators {

FormValidator required() {
    return [](const QVariant& value) -> std::optional<QString> {
        // Only absent, blank or empty values break the rule, so the number 0 and false pass.
        const bool empty = !value.isValid() || value.isNull() ||
                           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) ||
                           (value.typeId() == QMetaType::QVariantList && value.toList().isEmpty());
        return empty ? std::optional<QString>(QStringLiteral("required")) : std::nullopt;
    };
}

FormValidator min(double minimum) {
    return [minimum](const QVariant& value) -> std::optional<QString> {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // With a minimum of 1, the value 0 gives "min" and 1 passes; a text such as "abc" passes
        // too, being no number.
        return value.isValid() && !value.isNull() && ok && number < minimum
                   ? std::optional<QString>(QStringLiteral("min"))
                   : std::nullopt;
    };
}

FormValidator atLeast(double minimum) {
    return [minimum](const QVariant& value) -> std::optional<QString> {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Here "abc" or a cleared text counts as absent and gives "min", unlike in min().
        const bool absent = !value.isValid() || value.isNull() || !ok;
        return absent || number < minimum ? std::optional<QString>(QStringLiteral("min")) : std::nullopt;
    };
}

GroupValidator mustMatch(const QString& source, const QString& confirm) {
    return [source, confirm](const FormGroup& group) -> std::optional<GroupError> {
        const auto* a = group.control(source);
        const auto* b = group.control(confirm);
        // A missing control cannot be compared, so the rule passes.
        if (!a || !b || a->value() == b->value())
            return std::nullopt;
        return GroupError{confirm, QStringLiteral("mustMatch")};
    };
}

} // namespace brixo::validators
