#pragma once

#include "data/converters/sale_tax_breakdown.h"
#include "data/enums/stored_enum.h"
#include "data/records/record_errors.h"
#include "data/records/record_json.h"
#include "data/records/value.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>

namespace brixo {

// Value forms of the record JSON: texts as strings, date-times as epoch milliseconds, reals as numbers
// that keep their fraction, enumerations by name, the tax breakdown as its object, each image as a
// standard base64 string; an empty value is null.
[[nodiscard]] Json toJsonValue(const QString& value);
[[nodiscard]] Json toJsonValue(qint64 value);
[[nodiscard]] Json toJsonValue(double value);
[[nodiscard]] Json toJsonValue(bool value);
[[nodiscard]] Json toJsonValue(const QDateTime& value);
[[nodiscard]] Json toJsonValue(const SaleTaxBreakdown& value);
[[nodiscard]] Json toJsonValue(const QList<QByteArray>& images);

template <StoredEnum E> [[nodiscard]] Json toJsonValue(E value) {
    return toJsonValue(toName(value));
}

template <class T> [[nodiscard]] Json toJsonValue(const std::optional<T>& value) {
    return value ? toJsonValue(*value) : Json();
}

// Date-time of a JSON value: an integer is epoch milliseconds as local time; a text is ISO-8601, read as
// that instant in UTC when it names a zone ("Z" or an offset) and as local time otherwise.
[[nodiscard]] std::optional<QDateTime> dateTimeFromJson(const Json& value);

// Reads the fields of one JSON object for a record's fromJson. A missing key reads as null; null is
// accepted only for an optional field; a value of the wrong kind fails the whole read.
class JsonFields {
public:
    // `record` names the record in error messages.
    JsonFields(const Json& object, const char* record);

    template <class T> [[nodiscard]] T read(std::string_view key) const {
        const Json& value = at(key);
        if constexpr (detail::isStdOptional<T>) {
            if (value.is_null())
                return std::nullopt;
            return convertValue<typename T::value_type>(key, value);
        } else {
            if (value.is_null())
                fail(key, "is missing or null");
            return convertValue<T>(key, value);
        }
    }

private:
    template <class T> T convertValue(std::string_view key, const Json& value) const {
        if constexpr (StoredEnum<T>) {
            if (const auto parsed = enumFromName<T>(convert<QString>(key, value)))
                return *parsed;
            fail(key, "No enum value with that name");
        } else {
            return convert<T>(key, value);
        }
    }

    template <class T> T convert(std::string_view key, const Json& value) const;

    [[nodiscard]] const Json& at(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, const char* problem) const;

    const Json& m_object;
    const char* m_record;
};

template <> QString JsonFields::convert<QString>(std::string_view key, const Json& value) const;
template <> qint64 JsonFields::convert<qint64>(std::string_view key, const Json& value) const;
template <> double JsonFields::convert<double>(std::string_view key, const Json& value) const;
template <> bool JsonFields::convert<bool>(std::string_view key, const Json& value) const;
template <> QDateTime JsonFields::convert<QDateTime>(std::string_view key, const Json& value) const;
template <>
SaleTaxBreakdown JsonFields::convert<SaleTaxBreakdown>(std::string_view key, const Json& value) const;
template <>
QList<QByteArray> JsonFields::convert<QList<QByteArray>>(std::string_view key, const Json& value) const;

} // namespace brixo
