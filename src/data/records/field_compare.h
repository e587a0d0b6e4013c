#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>
#include <type_traits>

namespace brixo {

// Field equality of records: reals numerically (NaN equals nothing, 0.0 equals -0.0), date-times when they
// denote the same instant and are both UTC or both not, image lists by their bytes.
template <class T> [[nodiscard]] bool sameField(const T& a, const T& b) {
    return a == b;
}

[[nodiscard]] inline bool sameField(const QDateTime& a, const QDateTime& b) {
    return a == b && (a.timeSpec() == Qt::UTC) == (b.timeSpec() == Qt::UTC);
}

template <class T> [[nodiscard]] bool sameField(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || sameField(*a, *b);
}

// Hashes consistent with sameField.
template <class T> [[nodiscard]] size_t hashField(const T& value, size_t seed) {
    using ::qHash; // the Qt overloads for numbers and texts, hidden by the qHash of records
    if constexpr (std::is_enum_v<T>)
        return qHash(std::underlying_type_t<T>(value), seed);
    else
        return qHash(value, seed);
}

[[nodiscard]] inline size_t hashField(const QDateTime& value, size_t seed) {
    return ::qHash(value.toMSecsSinceEpoch(), seed);
}

template <class T> [[nodiscard]] size_t hashField(const std::optional<T>& value, size_t seed) {
    return value ? hashField(*value, seed) : ::qHash(nullptr, seed);
}

template <class... Fields> [[nodiscard]] size_t hashFields(size_t seed, const Fields&... fields) {
    ((seed ^= hashField(fields, 0) + 0x9e3779b9 + (seed << 6) + (seed >> 2)), ...);
    return seed;
}

} // namespace brixo
