/*
 * Reads typed fields out of an operation's JSON. The readers go through one lookup that turns a
 * missing key, a null and a non-object into "no value", then check the kind and convert; only the
 * test for a key's presence looks at the JSON directly. What follows from "no value" is the
 * reader's choice: a fallback, an empty result or a failure. The object keeps a reference to the
 * JSON, which must outlive it.
 */
#include "network/commands/operation_data.h"

#include "core/exceptions/dao_errors.h"
#include "data/converters/images_list_converter.h"
#include "network/commands/sync_date.h"

#include <cmath>
#include <stdexcept>

namespace brixo {

const Json* OperationData::find(std::string_view key) const {
    if (!m_data.is_object())
        return nullptr;
    const auto found = m_data.find(key);
    // The pointer leads into the JSON itself, so it is valid only while that JSON is alive and
    // unchanged.
    return found == m_data.end() || found->is_null() ? nullptr : &*found;
}

bool OperationData::has(std::string_view key) const {
    return find(key) != nullptr;
}

bool OperationData::containsKey(std::string_view key) const {
    // Does not use the common lookup, because that one hides a null: for {"notes": null} this is
    // true while has() is false.
    return m_data.is_object() && m_data.contains(key);
}

bool OperationData::isTrue(std::string_view key) const {
    const Json* value = find(key);
    return value && value->is_boolean() && value->get<bool>();
}

void OperationData::fail(std::string_view key, const char* problem) const {
    // Both parts are filled in by one call, so a key that contains "%2" is not expanded again. The
    // key "quantity" gives a message such as "Field quantity is not a number".
    throw PlainError(QStringLiteral("Field %1 %2")
                         .arg(QString::fromUtf8(key.data(), qsizetype(key.size())), QLatin1String(problem)));
}

QString OperationData::requiredText(std::string_view key) const {
    std::optional<QString> value = optionalText(key);
    // Only a missing or null value fails here; an empty text is accepted.
    if (!value)
        fail(key, "is required");
    return *value;
}

std::optional<QString> OperationData::optionalText(std::string_view key) const {
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "is not a text");
    return QString::fromStdString(value->get<std::string>());
}

double OperationData::real(std::string_view key, double fallback) const {
    const Json* value = find(key);
    if (!value)
        return fallback;
    // Whole numbers pass as well, so 3 reads as 3.0, while the text "3" fails.
    if (!value->is_number())
        fail(key, "is not a number");
    return value->get<double>();
}

qint64 OperationData::integer(std::string_view key, qint64 fallback) const {
    const Json* value = find(key);
    if (!value)
        return fallback;
    if (!value->is_number())
        fail(key, "is not a number");
    // Integers are read directly, since a double holds them exactly only up to 2^53. Fractions are
    // cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return value->is_number_integer() ? value->get<qint64>() : qint64(std::trunc(value->get<double>()));
}

std::optional<qint64> OperationData::strictInteger(std::string_view key) const {
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        fail(key, "is not an integer");
    return value->get<qint64>();
}

bool OperationData::boolean(std::string_view key, bool fallback) const {
    const Json* value = find(key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        fail(key, "is not a boolean");
    return value->get<bool>();
}

std::optional<QDateTime> OperationData::date(std::string_view key) const {
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    std::optional<QDateTime> parsed = parseSyncDate(*value);
    // A parser result of none fails with the key's name; an exception the parser throws passes
    // through as it is.
    if (!parsed)
        fail(key, "is not a date");
    return parsed;
}

std::optional<QDateTime> OperationData::lenientDate(std::string_view key) const {
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    // The parser can report an unreadable date by returning none or by throwing out_of_range, and
    // both end as none here. Other exceptions still reach the caller.
    try {
        return parseSyncDate(*value);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::optional<QDateTime> OperationData::strictDate(std::string_view key) const {
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    // The kind is checked before parsing, so a number is refused here even where the other date
    // readers might accept it.
    if (!value->is_string())
        fail(key, "is not a date text");
    std::optional<QDateTime> parsed = parseIsoDate(QString::fromStdString(value->get<std::string>()));
    if (!parsed)
        fail(key, "is not a date");
    return parsed;
}

std::optional<QList<QByteArray>> OperationData::images(std::string_view key) const {
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        fail(key, "is not a list");
    QList<QByteArray> images;
    for (const Json& element : *value) {
        if (!element.is_string())
            fail(key, "holds a value that is not a text");
        // Elements keep their order, and a single bad one fails the whole list, so no partial list
        // is returned.
        images.append(decodeBase64Strict(QByteArray::fromStdString(element.get<std::string>())));
    }
    return images;
}

std::vector<BrixoModules> OperationData::modules(std::string_view key) const {
    const Json* value = find(key);
    if (!value)
        return {};
    if (!value->is_array())
        fail(key, "is not a list");
    std::vector<BrixoModules> modules;
    for (const Json& element : *value) {
        // Unlike the other lists, an element of the wrong kind is skipped and does not fail the
        // command; a module named twice appears twice.
        if (!element.is_string())
            continue;
        if (const auto module = brixoModulesFromName(QString::fromStdString(element.get<std::string>())))
            modules.push_back(*module);
    }
    return modules;
}

std::vector<QString> OperationData::textList(std::string_view key) const {
    const Json* value = find(key);
    // A missing list and an empty one give the same result here, whereas images() tells them
    // apart.
    if (!value)
        return {};
    if (!value->is_array())
        fail(key, "is not a list");
    std::vector<QString> texts;
    for (const Json& element : *value) {
        if (!element.is_string())
            fail(key, "holds a value that is not a text");
        texts.push_back(QString::fromStdString(element.get<std::string>()));
    }
    return texts;
}

} // namespace brixo
