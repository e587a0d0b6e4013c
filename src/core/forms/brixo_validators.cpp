/*
 * Checks form input and returns an error message when it is refused. The functions in
 * textValidators hold the rules and return no value for accepted text; the BrixoValidators methods
 * convert a QVariant for them and turn that absence into an empty string.
 */
#include "core/forms/brixo_validators.h"

#include "core/forms/number_parser.h"
#include "core/l10n/l10n.h"

#include <QRegularExpression>

namespace brixo {
namespace textValidators {

std::optional<QString> required(const std::optional<QString>& value, const QString& message) {
    if (!value || value->trimmed().isEmpty())
        return message;
    return std::nullopt;
}

// Blank text, text that does not parse and zero or negative numbers share one message, so "0" is
// refused just like "abc".
std::optional<QString> positiveNumber(const std::optional<QString>& value, const QString& message) {
    if (!value || value->trimmed().isEmpty())
        return message;
    const auto number = parseDecimal(*value);
    if (!number || *number <= 0)
        return message;
    return std::nullopt;
}

std::optional<QString> email(const AppLocalizations& texts, const std::optional<QString>& value) {
    // \w is ASCII only here: letters outside ASCII are no valid address.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9_.+-]+@([A-Za-z0-9_-]+\.)+[A-Za-z0-9_-]{2,}$)"));
    // A blank address is accepted, so a mandatory field has to be checked with required as well.
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (pattern.match(trimmed).hasMatch() && !trimmed.contains(QStringLiteral("..")))
        return std::nullopt;
    return texts.validationEmail();
}

} // namespace textValidators

namespace {

// An invalid or null variant becomes an absent value rather than empty text; the rules above treat
// both as blank.
std::optional<QString> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString BrixoValidators::required(const QVariant& value, const QString& message) const {
    return textValidators::required(optionalText(value), message).value_or(QString());
}

QString BrixoValidators::positiveNumber(const QVariant& value, const QString& message) const {
    return textValidators::positiveNumber(optionalText(value), message).value_or(QString());
}

QString BrixoValidators::email(const QVariant& value) const {
    return textValidators::email(currentL10n(), optionalText(value)).value_or(QString());
}

} // namespace brixo
