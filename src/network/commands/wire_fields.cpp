/*
 * Reads typed values out of one JSON object and reports a mismatch as a RecordReadError that names
 * the object and the key. The readers look keys up through at, which gives null for a missing key,
 * so missing and null are treated alike: the optional readers return nullopt, the others fail.
 */
#include "network/commands/wire_fields.h"

#include "data/records/record_errors.h"
#include "network/commands/sync_date.h"

#include <cmath>

namespace brixo {

namespace {

const Json& nullJson() {
    // Static because at returns a reference, which must stay valid after the call.
    static const Json null;
    return null;
}

} // namespace

WireFields::WireFields(const Json& object, const char* name)
    : m_object(object)
    , m_name(name) {
    if (!object.is_object())
        throw RecordReadError(QStringLiteral("%1: not a JSON object").arg(QLatin1String(name)));
}

const Json& WireFields::at(std::string_view key) const {
    const auto found = m_object.find(key);
    return found == m_object.end() ? nullJson() : *found;
}

// This throws on every call, so the readers use their value right after the check without a return
// of their own.
void WireFields::fail(std::string_view key, const QString& problem) const {
    throw RecordReadError(
        QStringLiteral("%1.%2: %3")
            .arg(QLatin1String(m_name), QString::fromUtf8(key.data(), qsizetype(key.size())), problem));
}

QString WireFields::text(std::string_view key) const {
    std::optional<QString> value = optionalText(key);
    if (!value)
        fail(key, QStringLiteral("is missing or null"));
    return *value;
}

std::optional<QString> WireFields::optionalText(std::string_view key) const {
    const Json& value = at(key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        fail(key, QStringLiteral("is not a text"));
    return QString::fromStdString(value.get<std::string>());
}

bool WireFields::boolean(std::string_view key) const {
    const Json& value = at(key);
    if (!value.is_boolean())
        fail(key, QStringLiteral("is not a boolean"));
    return value.get<bool>();
}

std::optional<qint64> WireFields::optionalInteger(std::string_view key) const {
    const Json& value = at(key);
    if (value.is_null())
        return std::nullopt;
    // Integers are taken before the floating-point branch, since a double holds whole numbers
    // exactly only up to 2^53.
    if (value.is_number_integer())
        return value.get<qint64>();
    if (!value.is_number_float() || !std::isfinite(value.get<double>()))
        fail(key, QStringLiteral("is not a number"));
    // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2. Infinity and NaN were
    // refused above, as they have no integer value.
    return static_cast<qint64>(std::trunc(value.get<double>()));
}

std::optional<Json> WireFields::optionalObject(std::string_view key) const {
    const Json& value = at(key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        fail(key, QStringLiteral("is not an object"));
    return value;
}

QDateTime WireFields::timestamp(std::string_view key) const {
    // A missing or null value already fails inside text; only a text that does not parse reaches
    // the check below.
    const std::optional<QDateTime> value = parseIsoDate(text(key));
    if (!value)
        fail(key, QStringLiteral("is not an ISO-8601 date-time"));
    return *value;
}

Json optionalTextJson(const std::optional<QString>& value) {
    // An empty value is written as null, which optionalText reads back as empty.
    return value ? Json(value->toStdString()) : Json();
}

} // namespace brixo
