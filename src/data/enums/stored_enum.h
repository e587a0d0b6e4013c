#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace brixo {

// Specialised next to each enumeration: its type name and the stored name of every value in
// declaration order. Stored names are kept apart from the C++ identifiers because some of them
// ("delete") cannot be identifiers.
template <class E> struct EnumNames;

template <class E>
concept StoredEnum = requires {
    { EnumNames<E>::typeName } -> std::convertible_to<std::string_view>;
    EnumNames<E>::names.size();
};

template <StoredEnum E> [[nodiscard]] constexpr std::size_t enumCount() {
    return EnumNames<E>::names.size();
}

template <StoredEnum E> [[nodiscard]] constexpr int enumIndex(E value) {
    return static_cast<int>(value);
}

template <StoredEnum E> [[nodiscard]] constexpr std::array<E, enumCount<E>()> enumValues() {
    std::array<E, enumCount<E>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<E>(i);
    return values;
}

template <StoredEnum E> [[nodiscard]] constexpr std::string_view storedName(E value) {
    return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// The value's name as stored in a row and carried in JSON.
template <StoredEnum E> [[nodiscard]] QString toName(E value) {
    const std::string_view name = storedName(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// "UserRole.admin": the form used in the text form of records and companions.
template <StoredEnum E> [[nodiscard]] QString toDiagnosticString(E value) {
    const std::string_view type = EnumNames<E>::typeName;
    return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())) + QLatin1Char('.') +
           toName(value);
}

// Exact, case-sensitive match of a stored name; nullopt when no value has that name.
template <StoredEnum E> [[nodiscard]] std::optional<E> enumFromName(QStringView name) {
    for (std::size_t i = 0; i < enumCount<E>(); ++i) {
        const std::string_view candidate = EnumNames<E>::names[i];
        if (name == QLatin1String(candidate.data(), static_cast<qsizetype>(candidate.size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// As enumFromName, but a name that is no value's name is an argument error.
template <StoredEnum E> [[nodiscard]] E enumFromNameOrThrow(QStringView name) {
    if (const std::optional<E> value = enumFromName<E>(name))
        return *value;
    throw std::invalid_argument("No enum value with that name");
}

} // namespace brixo
