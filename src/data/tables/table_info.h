#pragma once

#include <QString>
#include <span>
#include <string_view>

namespace brixo {

// How a column's value is stored; Bool and DateTime are INTEGER in SQL.
enum class SqlType { Text, Integer, Real, Bool, DateTime, Blob };

// The conversion between a record field and its stored value, when it is not the value itself.
enum class ConverterKind { None, Enum, Images, TaxBreakdown };

enum class OnDelete { NoAction, Cascade, SetNull };

// One column of a table, as declared in src/data/tables/schema.json.
struct ColumnInfo {
    std::string_view sqlName;
    std::string_view fieldName;
    SqlType type;
    bool nullable;
    bool hasSqlDefault;
    bool uuidClientDefault;
    ConverterKind converter;
    int minLength; // -1: no bound
    int maxLength; // -1: no bound
    bool requiredOnInsert;
    std::string_view definition;      // the column definition of CREATE TABLE / ADD COLUMN
    std::string_view enumName;        // enumeration of an Enum converter, else empty
    std::string_view referencedTable; // empty when the column is no foreign key
    OnDelete onDelete;
    bool unique;
    bool autoIncrement;
};

// One table: its columns in declaration order, its key and the statement that creates it.
struct TableInfo {
    std::string_view sqlName;
    std::span<const ColumnInfo> columns;
    std::span<const std::string_view> primaryKey; // empty for the table keyed by an auto-increment column
    std::string_view createStatement;

    // nullptr when the table has no such column.
    [[nodiscard]] const ColumnInfo* column(std::string_view sqlName) const;
    // "ALTER TABLE ... ADD COLUMN <definition>;"; throws std::out_of_range for an unknown column.
    [[nodiscard]] QString addColumnStatement(std::string_view columnName) const;
};

} // namespace brixo
