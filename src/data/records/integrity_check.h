#pragma once

#include "data/records/column_map.h"

#include <QString>
#include <functional>
#include <vector>

namespace brixo {

struct TableInfo;

// The row's text form, built only when a failure quotes it: most writes never need it.
using RowText = std::function<QString()>;

struct IntegrityProblem {
    QString field;   // the column's field name
    QString problem; // the text of the problem

    friend bool operator==(const IntegrityProblem&, const IntegrityProblem&) = default;
};

// The checks made before a write, in column order: a present NULL in a NOT NULL column, text lengths out
// of the column's bounds and, when inserting, required columns left absent. Columns with a converter
// (enumerations, tax breakdown, images) are left to SQLite.
[[nodiscard]] std::vector<IntegrityProblem>
validateIntegrity(const TableInfo& table, const ColumnMap& columns, bool isInserting = false);

// "Sorry, <row> cannot be used for that because: \n" and one "• field: problem\n" line per problem.
[[nodiscard]] QString integrityMessage(const QString& rowText, const std::vector<IntegrityProblem>& problems);

// Throws InvalidDataError when validateIntegrity finds a problem.
void checkIntegrity(const TableInfo& table, const ColumnMap& columns, bool isInserting,
                    const RowText& rowText);

} // namespace brixo
