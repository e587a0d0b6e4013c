#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

// Stored and JSON form of an enumeration column: the value's exact name.
template <StoredEnum E> struct EnumConverter {
    [[nodiscard]] static QString toSql(E value) { return toName(value); }
    // Throws std::invalid_argument ("No enum value with that name") for an unknown name.
    [[nodiscard]] static E fromSql(QStringView name) { return enumFromNameOrThrow<E>(name); }
    [[nodiscard]] static QString toJson(E value) { return toName(value); }
    [[nodiscard]] static E fromJson(QStringView name) { return enumFromNameOrThrow<E>(name); }
};

} // namespace brixo
