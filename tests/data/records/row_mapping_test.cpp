// Reading records from result rows: labels with a table prefix, the conversions by value kind, and the
// values that fail the whole read.
#include "data/records/records.h"
#include "data/tables/schema_tables.h"
#include "record_test_database.h"

#include <functional>
#include <gtest/gtest.h>

namespace brixo {
namespace {

test::RecordTestDatabase& mappingDatabase() {
    static test::RecordTestDatabase shared;
    return shared;
}

// The first stored row of the table with one value replaced.
SqlRow withValue(const TableInfo& table, const QString& column, SqlValue value) {
    const SqlRow row = mappingDatabase().rows(table).at(0);
    std::vector<SqlValue> values;
    for (int i = 0; i < row.size(); ++i)
        values.push_back(row.columnNames()[i] == column ? value : row.value(i));
    return SqlRow(std::make_shared<const QList<QString>>(row.columnNames()), std::move(values));
}

TEST(RowMappingTest, PrefixedLabelsReadTheSameRecord) {
    // Every column labelled "s.<column>", as a join labels them, next to a bare "id" of another table.
    QStringList labels{"'other' AS id"};
    for (const ColumnInfo& column : tables::sales.columns) {
        const QString name = QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()));
        labels.append(QStringLiteral(R"(s."%1" AS "s.%1")").arg(name));
    }
    const auto rows = mappingDatabase().connection().select("SELECT " + labels.join(", ") +
                                                            " FROM sales s ORDER BY s.rowid");
    const auto plain = mappingDatabase().rows(tables::sales);
    ASSERT_EQ(rows.size(), plain.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(SalesTable::map(rows[i], u"s"), SalesTable::map(plain[i]));
    EXPECT_THROW((void)SalesTable::map(rows[0]), RecordReadError);
}

TEST(RowMappingTest, ColumnsAreFoundByLabelInAnyOrderAndARepeatedLabelReadsItsFirstColumn) {
    QStringList reversed;
    for (const ColumnInfo& column : tables::sales.columns)
        reversed.prepend(QStringLiteral("\"%1\"").arg(
            QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()))));
    const auto rows = mappingDatabase().connection().select("SELECT " + reversed.join(", ") +
                                                            ", 'later' AS id FROM sales ORDER BY rowid");
    const auto plain = mappingDatabase().rows(tables::sales);
    ASSERT_EQ(rows.size(), plain.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(SalesTable::map(rows[i]), SalesTable::map(plain[i]));

    const QString stored = AreasTable::map(mappingDatabase().rows(tables::areas).at(0)).name;
    const auto first = [](const QString& sql) {
        return AreasTable::map(mappingDatabase().connection().select(sql).at(0)).name;
    };
    EXPECT_EQ(first("SELECT 'earlier' AS name, * FROM areas ORDER BY rowid"), "earlier");
    EXPECT_EQ(first("SELECT *, 'later' AS name FROM areas ORDER BY rowid"), stored);
}

TEST(RowMappingTest, ValuesConvertByKind) {
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "notes", qint64(42))).notes, QString("42"));
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "notes", 1.5)).notes, QString("1.5"));
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "quantity", 2.9)).quantity, 2);
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "quantity", -2.9)).quantity, -2);
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "quantity", QString("7"))).quantity, 7);
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "discount_value", qint64(3))).discountValue,
              3.0);
    EXPECT_TRUE(CartInstancesTable::map(withValue(tables::cartInstances, "is_active", qint64(2))).isActive);
    EXPECT_FALSE(CartInstancesTable::map(withValue(tables::cartInstances, "is_active", qint64(0))).isActive);
    EXPECT_EQ(
        SaleReturnsTable::map(withValue(tables::saleReturns, "reason", QString("customerRequest"))).reason,
        ReturnReason::customerRequest);
    EXPECT_EQ(SalesTable::map(withValue(tables::sales, "created_at", qint64(1700000000))).createdAt,
              QDateTime::fromSecsSinceEpoch(1700000000));
}

struct FailingCase {
    const char* name;
    std::function<void()> read;
};

void PrintTo(const FailingCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingRowTest : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FailingRowTest, FailsTheRead) {
    EXPECT_THROW(GetParam().read(), RecordReadError);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FailingRowTest,
    ::testing::Values(
        FailingCase{"NULL in a NOT NULL column",
                    [] { (void)SalesTable::map(withValue(tables::sales, "total", {})); }},
        FailingCase{"text in a real column",
                    [] { (void)SalesTable::map(withValue(tables::sales, "total", QString("1.0"))); }},
        FailingCase{
            "text that is no integer",
            [] { (void)CartItemsTable::map(withValue(tables::cartItems, "quantity", QString("x"))); }},
        FailingCase{"enumeration name in another case",
                    [] {
                        (void)SaleReturnsTable::map(
                            withValue(tables::saleReturns, "reason", QString("CustomerRequest")));
                    }},
        FailingCase{
            "image list that is no JSON array",
            [] { (void)ProductsTable::map(withValue(tables::products, "images", QByteArray("{}"))); }},
        FailingCase{"tax breakdown that is no object",
                    [] { (void)SalesTable::map(withValue(tables::sales, "tax_breakdown", QString("[]"))); }},
        FailingCase{"date beyond the range", [] {
                        (void)SalesTable::map(
                            withValue(tables::sales, "created_at", qint64(9'000'000'000'000'000)));
                    }}));

} // namespace
} // namespace brixo
