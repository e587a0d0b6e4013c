/*
 * Supplies the SQL fragments, by-id statements and value conversions that the DAOs share. Table
 * and column names come from TableInfo and are written into the statement text, while ids and
 * filter values are bound as parameters.
 */
#include "data/daos/dao_support.h"

#include "data/tables/table_info.h"

#include <QDateTime>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace brixo::dao {

namespace {

QString sqlName(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

qint64 nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

QString prefixedColumns(const TableInfo& table, QStringView alias) {
    QStringList columns;
    for (const ColumnInfo& column : table.columns) {
        const QString name = sqlName(column.sqlName);
        // For alias products and column id this gives "products"."id" AS "products.id", which
        // keeps equal column names of joined tables apart.
        columns.append(QStringLiteral("\"%1\".\"%2\" AS \"%1.%2\"").arg(alias, name));
    }
    return columns.join(QStringLiteral(", "));
}

QString columnsWithoutPictures(const TableInfo& table, QStringView alias) {
    QStringList columns;
    for (const ColumnInfo& column : table.columns) {
        const QString name = sqlName(column.sqlName);
        // The NULL keeps the alias, so a prefixed read still finds the column.
        columns.append(name == u"images" ? QStringLiteral("NULL AS \"%1.images\"").arg(alias)
                                         : QStringLiteral("\"%1\".\"%2\" AS \"%1.%2\"").arg(alias, name));
    }
    return columns.join(QStringLiteral(", "));
}

QString idList(const QStringList& ids) {
    // Made an array explicitly so that no ids give "[]", which json_each expands to no rows; a
    // default json value would dump as "null".
    nlohmann::json list = nlohmann::json::array();
    for (const QString& id : ids)
        list.push_back(id.toStdString());
    return QString::fromStdString(list.dump());
}

// Values are appended together with their condition, so their order matches the marks in where()
// as long as each condition brings one value per mark.
Conditions& Conditions::add(const QString& condition, std::vector<SqlValue> values) {
    m_conditions.append(condition);
    m_values.insert(m_values.end(), std::make_move_iterator(values.begin()),
                    std::make_move_iterator(values.end()));
    return *this;
}

QString Conditions::where() const {
    return m_conditions.isEmpty() ? QString()
                                  : QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
}

QString selectByIdSql(const TableInfo& table) {
    return QStringLiteral("SELECT * FROM \"%1\" WHERE id = ?").arg(sqlName(table.sqlName));
}

bool rowExists(Connection& connection, const TableInfo& table, const QString& id) {
    return !connection
                .select(QStringLiteral("SELECT 1 FROM \"%1\" WHERE id = ?").arg(sqlName(table.sqlName)), {id})
                .empty();
}

int deleteById(Connection& connection, const TableInfo& table, const QString& id) {
    connection.execute(QStringLiteral("DELETE FROM \"%1\" WHERE id = ?").arg(sqlName(table.sqlName)), {id});
    // Must be read directly after the delete, before another statement changes the count; 0 means
    // no row had the id.
    return connection.changes();
}

qint64 integerValue(const SqlValue& value) {
    if (const auto* number = std::get_if<qint64>(&value))
        return *number;
    // The fraction is cut off, not rounded: 2.9 reads as 2. Values that are neither integer nor
    // real give 0.
    if (const auto* real = std::get_if<double>(&value))
        return qint64(*real);
    return 0;
}

double realValue(const SqlValue& value) {
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* number = std::get_if<qint64>(&value))
        return double(*number);
    return 0.0;
}

QString textValue(const SqlValue& value) {
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return {};
}

} // namespace brixo::dao
