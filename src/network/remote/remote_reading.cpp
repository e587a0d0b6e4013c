/*
 * Translates between JSON and the values the remote repositories work with. The readers fetch a
 * key through valueOf, which treats null like an absent key, and then either give a default or
 * throw RecordReadError. Params builds the opposite direction, the object sent with a query, and
 * the last functions turn a command's result into an id or an exception.
 */
#include "network/remote/remote_reading.h"

#include "core/exceptions/dao_errors.h"
#include "data/records/record_errors.h"
#include "network/commands/sync_date.h"

#include <nlohmann/json.hpp>

namespace brixo::remote {

namespace {

// The pointer leads into row and is valid only as long as row is.
const Json* valueOf(const Json& row, const char* key) {
    if (!row.is_object())
        throw RecordReadError(QStringLiteral("Row is not an object"));
    const auto it = row.find(key);
    return it == row.end() || it->is_null() ? nullptr : &*it;
}

// The value is shown as JSON, so a text keeps its quotes: Unexpected value for "total": "12".
[[noreturn]] void wrongKind(const char* key, const Json& value) {
    throw RecordReadError(QStringLiteral("Unexpected value for \"%1\": %2")
                              .arg(QString::fromUtf8(key), QString::fromStdString(value.dump())));
}

// An empty message counts as none, so the user never gets a blank error.
QString messageOr(const CommandResult& result, const QString& fallback) {
    const QString message = result.errorMessage().value_or(QString());
    return message.isEmpty() ? fallback : message;
}

} // namespace

// Integers are accepted too: 3 reads as 3.0, while the text "3" fails.
double real(const Json& row, const char* key) {
    const Json* value = valueOf(row, key);
    if (!value)
        return 0.0;
    if (!value->is_number())
        wrongKind(key, *value);
    return value->get<double>();
}

double realValue(const Json& value, const QString& name) {
    if (value.is_null())
        return 0.0;
    if (!value.is_number())
        throw RecordReadError(QStringLiteral("Unexpected value for \"%1\": %2")
                                  .arg(name, QString::fromStdString(value.dump())));
    return value.get<double>();
}

qint64 whole(const Json& row, const char* key) {
    const Json* value = valueOf(row, key);
    if (!value)
        return 0;
    if (!value->is_number_integer())
        wrongKind(key, *value);
    return value->get<qint64>();
}

QString text(const Json& row, const char* key, const QString& fallback) {
    const Json* value = valueOf(row, key);
    if (!value)
        return fallback;
    if (!value->is_string())
        wrongKind(key, *value);
    return QString::fromStdString(value->get<std::string>());
}

// Absent, null or not a text is reported as a missing date; a text that does not parse is reported
// with its value.
QDateTime date(const Json& row, const char* key) {
    const Json* value = valueOf(row, key);
    if (!value || !value->is_string())
        throw RecordReadError(QStringLiteral("Missing date \"%1\"").arg(QString::fromUtf8(key)));
    const std::optional<QDateTime> parsed = parseIsoDate(QString::fromStdString(value->get<std::string>()));
    if (!parsed)
        wrongKind(key, *value);
    return *parsed;
}

// Returns a reference into row, so row must outlive its use; list returns a copy instead.
const Json& object(const Json& row, const char* key) {
    const Json* value = valueOf(row, key);
    if (!value || !value->is_object())
        throw RecordReadError(QStringLiteral("Missing object \"%1\"").arg(QString::fromUtf8(key)));
    return *value;
}

Json list(const Json& row, const char* key) {
    const Json* value = valueOf(row, key);
    if (!value)
        return Json::array();
    if (!value->is_array())
        wrongKind(key, *value);
    return *value;
}

// The empty object lets real, whole, text and list fall back to their defaults, but date and
// object still throw on it.
Json firstOrEmpty(const QueryRows& rows) {
    return rows.empty() ? Json::object() : rows.front();
}

// Putting the same key again replaces its value.
Params& Params::put(const char* key, Json value) {
    m_json[key] = std::move(value);
    return *this;
}

Params& Params::put(const char* key, const QString& value) {
    return put(key, Json(value.toStdString()));
}

Params& Params::put(const char* key, const QStringList& values) {
    Json list = Json::array();
    for (const QString& value : values)
        list.push_back(value.toStdString());
    return put(key, std::move(list));
}

// Without a value the key is sent as null, where filter leaves it out: {"key": null} against {}.
Params& Params::put(const char* key, const std::optional<QString>& value) {
    return value ? put(key, *value) : put(key, Json());
}

Params& Params::filter(const char* key, const std::optional<QString>& value) {
    return value ? put(key, *value) : *this;
}

Params& Params::filter(const char* key, const std::optional<QDateTime>& value) {
    return value ? put(key, formatSyncDate(*value)) : *this;
}

// Tests whether a value was given, not what it is, so a given false is sent as false.
Params& Params::filter(const char* key, const std::optional<bool>& value) {
    return value ? put(key, Json(*value)) : *this;
}

// Each end is independent: with only a start, endDate is left out.
Params& Params::range(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate) {
    return filter("startDate", startDate).filter("endDate", endDate);
}

void requireAccepted(const CommandResult& result) {
    requireAccepted(result, QStringLiteral("El servidor rechazó el comando"));
}

void requireAccepted(const CommandResult& result, const QString& fallback) {
    if (!result.success())
        throw PlainError(messageOr(result, fallback));
}

// A success without an entity id, or with an empty one, fails as well, since the caller needs the
// id to go on.
QString requireEntityId(const CommandResult& result, const QString& fallback) {
    if (!result.success() || !result.resultEntityId() || result.resultEntityId()->isEmpty())
        throw PlainError(messageOr(result, fallback));
    return *result.resultEntityId();
}

// A failed command gives the empty text even if its result carries an id, so the caller cannot
// tell a failure from a missing id.
QString entityIdOrEmpty(const CommandResult& result) {
    return result.success() ? result.resultEntityId().value_or(QString()) : QString();
}

} // namespace brixo::remote
