#pragma once

#include "data/database/sql_value.h"

#include <QString>

namespace brixo {

// Reads of the PRAGMA and catalogue results the migration code inspects; NULL reads as empty or 0.
inline QString sqlText(const SqlValue& value) {
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* number = std::get_if<qint64>(&value))
        return QString::number(*number);
    return {};
}

// A name read back from the file (table, index, column) as an SQL identifier: double-quoted, with its own
// double quotes doubled, so that no name can change what a statement does.
inline QString quotedIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

inline qint64 sqlInteger(const SqlValue& value) {
    if (const auto* number = std::get_if<qint64>(&value))
        return *number;
    if (const auto* real = std::get_if<double>(&value))
        return qint64(*real);
    return 0;
}

} // namespace brixo
