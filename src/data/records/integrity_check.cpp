/*
 * Compares the values of one write with the column descriptions of its table and gathers
 * everything wrong with them before SQLite sees the write. The check walks the table's columns
 * rather than the given values, so it notices absent ones too. The findings are then joined into
 * one text, which is thrown as a single exception.
 */
#include "data/records/integrity_check.h"

#include "data/records/record_errors.h"
#include "data/tables/table_info.h"

#include <algorithm>

namespace brixo {

namespace {

// Null means the column is absent from the write, which is not the same as a present NULL. The
// pointer leads into the given map and is valid only while that map stays unchanged.
const SqlValue* findValue(const ColumnMap& columns, std::string_view column) {
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [column](const ColumnValue& entry) { return entry.column == column; });
    return found == columns.end() ? nullptr : &found->value;
}

// An empty text means no problem. NULL is settled first, so a nullable column's length bounds do
// not apply to it, and values other than texts have no bounds to meet.
QString problemOfValue(const ColumnInfo& column, const SqlValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        if (column.nullable)
            return {};
        return QStringLiteral("This column is not nullable and doesn't have a default value. "
                              "Null fields thus can't be inserted.");
    }
    const auto* text = std::get_if<QString>(&value);
    if (!text)
        return {};
    // A negative bound means there is none. Lengths count UTF-16 units, so an emoji outside the
    // basic plane counts as 2.
    if (column.minLength >= 0 && text->size() < column.minLength)
        return QStringLiteral("Must at least be %1 characters long.").arg(column.minLength);
    if (column.maxLength >= 0 && text->size() > column.maxLength)
        return QStringLiteral("Must at most be %1 characters long.").arg(column.maxLength);
    return {};
}

} // namespace

std::vector<IntegrityProblem> validateIntegrity(const TableInfo& table, const ColumnMap& columns,
                                                bool isInserting) {
    std::vector<IntegrityProblem> problems;
    for (const ColumnInfo& column : table.columns) {
        if (column.converter != ConverterKind::None)
            continue;
        QString problem;
        // An absent column matters only on insert: an update that leaves out a required name
        // passes, while one that sets it to NULL is refused above.
        if (const SqlValue* value = findValue(columns, column.sqlName))
            problem = problemOfValue(column, *value);
        else if (isInserting && column.requiredOnInsert)
            problem = QStringLiteral("This value was required, but isn't present");
        if (!problem.isEmpty())
            problems.push_back(
                {QString::fromUtf8(column.fieldName.data(), qsizetype(column.fieldName.size())), problem});
    }
    return problems;
}

QString integrityMessage(const QString& rowText, const std::vector<IntegrityProblem>& problems) {
    QString message =
        QStringLiteral("Sorry, ") + rowText + QStringLiteral(" cannot be used for that because: \n");
    for (const IntegrityProblem& problem : problems)
        message += QStringLiteral("\u2022 ") + problem.field + QStringLiteral(": ") + problem.problem + u'\n';
    return message;
}

void checkIntegrity(const TableInfo& table, const ColumnMap& columns, bool isInserting,
                    const RowText& rowText) {
    const auto problems = validateIntegrity(table, columns, isInserting);
    if (!problems.empty())
        throw InvalidDataError(integrityMessage(rowText(), problems));
}

} // namespace brixo
