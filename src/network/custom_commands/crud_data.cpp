/*
 * Implements the rule that decides which columns a command writes and turns its JSON values into
 * column values. The column methods pass a reader to set(), which calls it only when the column is
 * to be written, so a missing required key is no error on a stored row. Unusable values are mostly
 * reported through failKey as a PlainError naming the field. The parsers at the end turn JSON
 * lists into images and modules.
 */
#include "network/custom_commands/crud_data.h"

#include "core/exceptions/dao_errors.h"
#include "data/converters/images_list_converter.h"

#include <cmath>

namespace brixo {

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString keyText(std::string_view key) {
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

[[noreturn]] void failKey(std::string_view key, const QString& problem) {
    throw PlainError(QStringLiteral("Field %1 %2").arg(keyText(key), problem));
}

} // namespace

// Keeps a reference to the JSON, not a copy; the data must outlive this object.
CrudData::CrudData(const Json& data, bool ontoStoredRow)
    : m_data(data)
    , m_read(data)
    , m_ontoStoredRow(ontoStoredRow) {}

bool CrudData::contains(std::string_view key) const {
    return find(key) != nullptr;
}

void CrudData::failValue(std::string_view key, const QString& value) const {
    failKey(key, QStringLiteral("has no value named ") + value);
}

// Data that is not an object behaves as if it had no keys. A key holding null gives a pointer to
// that null, which is how callers tell "clear" from "keep".
const Json* CrudData::find(std::string_view key) const {
    if (!m_data.is_object())
        return nullptr;
    const auto found = m_data.find(key);
    return found == m_data.end() ? nullptr : &*found;
}

double CrudData::requiredReal(std::string_view key) const {
    if (!m_read.has(key))
        failKey(key, QStringLiteral("is null"));
    return m_read.real(key, 0.0);
}

qint64 CrudData::whole(std::string_view key) const {
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(std::trunc(m_read.real(key, 0.0)));
}

std::optional<qint64> CrudData::optionalWhole(std::string_view key) const {
    if (!m_read.has(key))
        return std::nullopt;
    const double value = m_read.real(key, 0.0);
    // 3.0 passes as 3, while 3.5 fails.
    if (std::trunc(value) != value)
        failKey(key, QStringLiteral("is not a whole number"));
    return qint64(value);
}

QDateTime CrudData::dateOrNow(std::string_view key) const {
    return m_read.date(key).value_or(QDateTime::currentDateTime());
}

QDateTime CrudData::requiredDate(std::string_view key) const {
    const std::optional<QDateTime> value = m_read.date(key);
    if (!value)
        failKey(key, QStringLiteral("is null"));
    return *value;
}

void CrudData::text(Value<QString>& column, std::string_view key) const {
    set(column, key, [&] { return m_read.requiredText(key); });
}

void CrudData::optionalText(Value<std::optional<QString>>& column, std::string_view key) const {
    set(column, key, [&] { return m_read.optionalText(key); });
}

void CrudData::real(Value<double>& column, std::string_view key, double fallback) const {
    set(column, key, [&] { return m_read.real(key, fallback); });
}

// The inner call picks the overload that takes only a key and returns the number.
void CrudData::whole(Value<qint64>& column, std::string_view key) const {
    set(column, key, [&] { return whole(key); });
}

void CrudData::flag(Value<bool>& column, std::string_view key, bool fallback) const {
    set(column, key, [&] { return m_read.boolean(key, fallback); });
}

void CrudData::date(Value<QDateTime>& column, std::string_view key) const {
    set(column, key, [&] { return dateOrNow(key); });
}

void CrudData::actor(Value<QString>& column, std::string_view key,
                     const std::optional<ActingUser>& user) const {
    // With acting user u2 and data naming u9, a new row gets u2 and a stored row is left alone; u9
    // is written only when there is no acting user.
    if (!user)
        text(column, key);
    else if (!m_ontoStoredRow)
        column = user->id;
}

// The same rule for a nullable column, where a null in the data is allowed.
void CrudData::actor(Value<std::optional<QString>>& column, std::string_view key,
                     const std::optional<ActingUser>& user) const {
    if (!user)
        optionalText(column, key);
    else if (!m_ontoStoredRow)
        column = std::optional(user->id);
}

// An empty list stays an empty list, distinct from the nullopt given for null. One entry that is
// not a text fails the whole list.
std::optional<QList<QByteArray>> parseImages(const Json* value) {
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_array())
        failKey("images", QStringLiteral("is not a list"));
    QList<QByteArray> images;
    for (const Json& image : *value) {
        if (!image.is_string())
            failKey("images", QStringLiteral("holds an image that is not a text"));
        images.append(decodeBase64Strict(QByteArray::fromStdString(image.get<std::string>())));
    }
    return images;
}

std::vector<BrixoModules> parseModules(const Json* value) {
    std::vector<BrixoModules> modules;
    if (!value || !value->is_array())
        return modules;
    for (const Json& name : *value) {
        if (!name.is_string())
            continue;
        // Unknown names are skipped without an error, so ["nope"] gives an empty list.
        if (const auto module = enumFromName<BrixoModules>(QString::fromStdString(name.get<std::string>())))
            modules.push_back(*module);
    }
    return modules;
}

} // namespace brixo
