#pragma once

#include "data/database/sql_value.h"
#include "data/records/sql_column_value.h"
#include "data/records/value.h"

#include <QHashFunctions>
#include <string_view>
#include <vector>

namespace brixo {

// One value to write, under its column's SQL name.
struct ColumnValue {
    std::string_view column;
    SqlValue value;

    friend bool operator==(const ColumnValue&, const ColumnValue&) = default;
};

// The values of one write in column order: what toColumns gives and the writers take.
using ColumnMap = std::vector<ColumnValue>;

[[nodiscard]] size_t qHash(const ColumnMap& columns, size_t seed = 0);

// A companion member adds its column only when present.
template <class T> void addColumn(ColumnMap& columns, std::string_view column, const Value<T>& value) {
    if (value.present())
        columns.push_back({column, toSqlValue(value.value())});
}

// A record field of a whole-row write; with skipEmpty an empty field is left out instead of written NULL.
template <class T>
void addColumn(ColumnMap& columns, std::string_view column, const T& value, bool skipEmpty) {
    if constexpr (requires { value.has_value(); }) {
        if (skipEmpty && !value.has_value())
            return;
    }
    columns.push_back({column, toSqlValue(value)});
}

} // namespace brixo
