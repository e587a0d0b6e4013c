#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

namespace brixo {

// One SQLite value: NULL, INTEGER, REAL, TEXT or BLOB, in that order of alternatives.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

[[nodiscard]] inline bool isNull(const SqlValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

} // namespace brixo
