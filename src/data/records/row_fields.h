#pragma once

#include "data/converters/sale_tax_breakdown.h"
#include "data/database/sql_row.h"
#include "data/database/statement_row.h"
#include "data/enums/stored_enum.h"
#include "data/records/record_errors.h"
#include "data/records/value.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>
#include <type_traits>

namespace brixo {

namespace detail {

template <class T> struct StoredType { using type = T; };
template <class T> struct StoredType<std::optional<T>> { using type = T; };

} // namespace detail

// Reads the columns of one table from a result row for a record's map: a SqlRow, or the row a select's
// statement stands on. With a table prefix the labels are "<prefix>.<column>", as a join labels them. NULL
// is accepted only for an optional field; a value that does not convert fails the whole read.
class RowFields {
public:
    // `table` names the table in error messages. The row and the prefix outlive the reader. Column names
    // and prefixes are literals: a statement's later rows know a label by their addresses.
    RowFields(const SqlRow& row, QStringView tablePrefix, const char* table);
    RowFields(const StatementRow& row, QStringView tablePrefix, const char* table);

    template <class T> [[nodiscard]] T read(std::string_view column) const {
        const int index = indexOf(column);
        if (m_statement == nullptr)
            return readValue<T>(column, m_row->value(index));
        if constexpr (std::is_same_v<typename detail::StoredType<T>::type, QString>) {
            // A text is taken as the statement holds it, without passing through a SqlValue.
            if (std::optional<QString> text = m_statement->string(index))
                return std::move(*text);
        } else if constexpr (StoredEnum<typename detail::StoredType<T>::type>) {
            // A stored name is matched as the statement holds it, without a QString made and dropped.
            if (const std::optional<QByteArrayView> name = m_statement->text(index))
                return enumNamed<typename detail::StoredType<T>::type>(column, *name);
        }
        return readValue<T>(column, m_statement->value(index));
    }

private:
    template <class T> T readValue(std::string_view column, const SqlValue& value) const {
        if constexpr (detail::isStdOptional<T>) {
            if (std::holds_alternative<std::monostate>(value))
                return std::nullopt;
            return convertValue<typename T::value_type>(column, value);
        } else {
            if (std::holds_alternative<std::monostate>(value))
                fail(column, "is NULL in a NOT NULL column");
            return convertValue<T>(column, value);
        }
    }

    template <class T> T convertValue(std::string_view column, const SqlValue& value) const {
        if constexpr (StoredEnum<T>) {
            if (const auto parsed = enumFromName<T>(convert<QString>(column, value)))
                return *parsed;
            fail(column, "No enum value with that name");
        } else {
            return convert<T>(column, value);
        }
    }

    // Stored names are ASCII: their UTF-8 bytes match exactly when the text read as a QString would.
    template <StoredEnum E> E enumNamed(std::string_view column, QByteArrayView name) const {
        const std::string_view bytes(name.data(), std::size_t(name.size()));
        for (const E value : enumValues<E>()) {
            if (storedName(value) == bytes)
                return value;
        }
        fail(column, "No enum value with that name");
    }

    template <class T> T convert(std::string_view column, const SqlValue& value) const;

    [[nodiscard]] int indexOf(std::string_view column) const;
    [[nodiscard]] bool isLabelOf(const QString& label, std::string_view column) const;
    [[noreturn]] void fail(std::string_view column, const char* problem) const;

    const QList<QString>& m_labels;
    const SqlRow* m_row = nullptr;
    const StatementRow* m_statement = nullptr;
    QStringView m_prefix;
    const char* m_table;
    // The columns read so far were the result's first ones, in order; the next read looks there first.
    mutable bool m_inOrder = true;
    mutable int m_next = 0;
};

template <> QString RowFields::convert<QString>(std::string_view column, const SqlValue& value) const;
template <> qint64 RowFields::convert<qint64>(std::string_view column, const SqlValue& value) const;
template <> double RowFields::convert<double>(std::string_view column, const SqlValue& value) const;
template <> bool RowFields::convert<bool>(std::string_view column, const SqlValue& value) const;
template <> QDateTime RowFields::convert<QDateTime>(std::string_view column, const SqlValue& value) const;
template <> QByteArray RowFields::convert<QByteArray>(std::string_view column, const SqlValue& value) const;
template <>
QList<QByteArray> RowFields::convert<QList<QByteArray>>(std::string_view column, const SqlValue& value) const;
template <>
SaleTaxBreakdown RowFields::convert<SaleTaxBreakdown>(std::string_view column, const SqlValue& value) const;

} // namespace brixo
