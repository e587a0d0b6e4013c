// Reading records from result rows, and straight from a select's statement as the DAOs read them: labels
// with a table prefix, the conversions by value kind, and the values that fail the whole read.
#include "all_record_tables.h"
#include "data/daos/dao_support.h"
#include "data/records/records.h"
#include "data/tables/schema_tables.h"
#include "record_test_database.h"

#include <functional>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Checks that records read from finished SqlRow values and records read straight from a running
// statement agree, both in the values they yield and in the reads they refuse. One database, built
// on the first call here and kept for the whole run, supplies the stored rows. Its tests only
// select, so the rows stay as they were filled and the tests may run in any order. Conversions
// that the stored rows do not show are reached by swapping one value into a copied row, or by
// selecting bound parameters under the column labels of a table.
test::RecordTestDatabase& mappingDatabase() {
    static test::RecordTestDatabase shared;
    return shared;
}

// The first stored row of the table with one value replaced.
SqlRow withValue(const TableInfo& table, const QString& column, SqlValue value) {
    // The row is copied out: rows() returns a temporary vector, so a reference to its element
    // would dangle after this line. at() throws if the table holds no row.
    const SqlRow row = mappingDatabase().rows(table).at(0);
    // A column name that matches nothing leaves the row as stored, so a misspelt name in a test
    // would check the stored value and not the replacement.
    std::vector<SqlValue> values;
    for (int i = 0; i < row.size(); ++i)
        values.push_back(row.columnNames()[i] == column ? value : row.value(i));
    // Names and values are matched by position, so both lists must keep the order and length of
    // the source row.
    return SqlRow(std::make_shared<const QList<QString>>(row.columnNames()), std::move(values));
}

// The literal under the bare "id" is a decoy: a prefixed read that fell back to the unprefixed
// label would return "other" as the id and differ from the plain record.
TEST(RowMappingTest, PrefixedLabelsReadTheSameRecord) {
    // Every column labelled "s.<column>", as a join labels them, next to a bare "id" of another table.
    QStringList labels{"'other' AS id"};
    for (const ColumnInfo& column : tables::sales.columns) {
        const QString name = QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()));
        labels.append(QStringLiteral(R"(s."%1" AS "s.%1")").arg(name));
    }
    // Both reads need the same order, here rowid against insertion order, because the records are
    // compared index by index.
    const auto rows = mappingDatabase().connection().select("SELECT " + labels.join(", ") +
                                                            " FROM sales s ORDER BY s.rowid");
    const auto plain = mappingDatabase().rows(tables::sales);
    ASSERT_EQ(rows.size(), plain.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(SalesTable::map(rows[i], u"s"), SalesTable::map(plain[i]));
    // Without the prefix just the decoy "id" matches. The other labels all start with "s.", and
    // the read must fail rather than take them.
    EXPECT_THROW((void)SalesTable::map(rows[0]), RecordReadError);
    const QString sql = "SELECT " + labels.join(", ") + " FROM sales s ORDER BY s.rowid";
    // The same SQL again, mapped from the statement without SqlRow in between. The empty braces
    // are the argument list, and the prefix follows it.
    const auto straight = dao::selectRecords<SalesTable>(mappingDatabase().connection(), sql, {}, u"s");
    ASSERT_EQ(straight.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(straight[i], SalesTable::map(plain[i]));
}

TEST(RowMappingTest, EachPrefixReadsItsOwnColumnsOnEveryRowOfAStatement) {
    // Every pair of sales, both read from each row: a later row knows a label it found before only for the
    // same name under the same prefix.
    QStringList labels;
    // Both prefixes carry the same column names, so only the part before the dot tells the two
    // labels of a column apart.
    for (const char* prefix : {"a", "b"}) {
        for (const ColumnInfo& column : tables::sales.columns) {
            const QString name = QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()));
            labels.append(QStringLiteral(R"(%1."%2" AS "%1.%2")").arg(QLatin1String(prefix), name));
        }
    }
    // Ordering by a and then b makes the second record change fastest. Two stored rows give the
    // pairs (0,0), (0,1), (1,0), (1,1), which the index arithmetic below relies on.
    const QString sql = "SELECT " + labels.join(", ") + " FROM sales a, sales b ORDER BY a.rowid, b.rowid";
    std::vector<Sale> first;
    std::vector<Sale> second;
    mappingDatabase().connection().forEachRow(sql, {}, [&](const StatementRow& row) {
        // Two reads with different prefixes alternate on one row, so label positions remembered
        // from the first must not serve the second.
        first.push_back(SalesTable::map(row, u"a"));
        second.push_back(SalesTable::map(row, u"b"));
    });
    const auto plain = mappingDatabase().rows(tables::sales);
    // With a single stored row both prefixes would read equal records, and mixing them up would go
    // unnoticed.
    ASSERT_GE(plain.size(), 2U);
    ASSERT_EQ(first.size(), plain.size() * plain.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // With two stored rows, i = 2 gives 2 / 2 = 1 for the first record and 2 % 2 = 0 for the
        // second, the pair (1,0).
        EXPECT_EQ(first[i], SalesTable::map(plain[i / plain.size()]));
        EXPECT_EQ(second[i], SalesTable::map(plain[i % plain.size()]));
    }
}

TEST(RowMappingTest, ColumnsAreFoundByLabelInAnyOrderAndARepeatedLabelReadsItsFirstColumn) {
    // Prepending puts the last column first, so a read that went by position would pick up the
    // wrong values. The extra 'later' AS id then stands behind the real id and must lose to it.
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
    // Selects afresh and returns the name by value, so nothing refers to the temporary rows once
    // the call ends.
    const auto first = [](const QString& sql) {
        return AreasTable::map(mappingDatabase().connection().select(sql).at(0)).name;
    };
    // The star adds a second column called name. Here the literal comes first and wins; in the
    // next check the stored one does.
    EXPECT_EQ(first("SELECT 'earlier' AS name, * FROM areas ORDER BY rowid"), "earlier");
    EXPECT_EQ(first("SELECT *, 'later' AS name FROM areas ORDER BY rowid"), stored);
}

// Each value arrives as another kind than the column normally holds and is converted. The kinds
// that are refused instead are in the failing cases below.
TEST(RowMappingTest, ValuesConvertByKind) {
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "notes", qint64(42))).notes, QString("42"));
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "notes", 1.5)).notes, QString("1.5"));
    // Reals are cut towards zero: 2.9 gives 2 where rounding would give 3, and -2.9 gives -2 where
    // rounding down would give -3.
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "quantity", 2.9)).quantity, 2);
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "quantity", -2.9)).quantity, -2);
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "quantity", QString("7"))).quantity, 7);
    EXPECT_EQ(CartItemsTable::map(withValue(tables::cartItems, "discount_value", qint64(3))).discountValue,
              3.0);
    // A flag is not limited to 0 and 1: 2 also reads as true.
    EXPECT_TRUE(CartInstancesTable::map(withValue(tables::cartInstances, "is_active", qint64(2))).isActive);
    EXPECT_FALSE(CartInstancesTable::map(withValue(tables::cartInstances, "is_active", qint64(0))).isActive);
    EXPECT_EQ(
        SaleReturnsTable::map(withValue(tables::saleReturns, "reason", QString("customerRequest"))).reason,
        ReturnReason::customerRequest);
    // The column holds whole seconds since the epoch, not milliseconds.
    EXPECT_EQ(SalesTable::map(withValue(tables::sales, "created_at", qint64(1700000000))).createdAt,
              QDateTime::fromSecsSinceEpoch(1700000000));
}

struct FailingCase {
    const char* name;
    // Held as a function so that listing the cases touches no database; the row is built and read
    // only when the test calls it.
    std::function<void()> read;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would show the raw bytes of the case.
void PrintTo(const FailingCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingRowTest : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FailingRowTest, FailsTheRead) {
    EXPECT_THROW(GetParam().read(), RecordReadError);
}

// Several cases are near misses of values that do convert: the text "7" is fine for an integer
// column, yet "1.0" is refused for a real one, and an enumeration name must match in case. The
// date is refused for its range: 9e15 seconds are 9e18 milliseconds, which a qint64 still holds,
// so an overflow would not expose it.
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

template <class Table> class StraightMappingTest : public ::testing::Test {};

// Runs the typed test once for each table type in the list, so a table added there is covered
// without a change here.
TYPED_TEST_SUITE(StraightMappingTest, test::AllRecordTables);

// Both stored rows of every table: every column set, and every nullable column NULL.
TYPED_TEST(StraightMappingTest, ReadsTheRecordsOfTheSqlRows) {
    const TableInfo& table = TypeParam::info();
    const QString sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid")
                            .arg(QString::fromUtf8(table.sqlName.data(), qsizetype(table.sqlName.size())));
    const auto records = dao::selectRecords<TypeParam>(mappingDatabase().connection(), sql);
    const auto rows = mappingDatabase().rows(table);
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(records[i], TypeParam::map(rows[i]));
    // The query yields two rows, and the single-record form must hand back the first of them. The
    // result is tested before it is dereferenced.
    const auto first = dao::selectRecord<TypeParam>(mappingDatabase().connection(), sql);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, TypeParam::map(rows.at(0)));
}

// Records read straight from a select's statement, as the DAOs read them, against the same rows read
// through SqlRow: the stored names, a NULL, a number kept as text, and the values that fail the read.
struct StatementCase {
    const char* name;
    // This value and the next three are bound to the placeholders of kAuditRow in this order.
    // Empty braces stand for NULL.
    SqlValue id;
    SqlValue action;
    SqlValue role;
    SqlValue createdAt;
    // When set, both ways of reading must throw; otherwise both must succeed with equal records.
    bool fails;
};

void PrintTo(const StatementCase& c, std::ostream* out) {
    *out << c.name;
}

// Selects from no table, so no column affinity changes the bound values: a number given as the id
// reaches the reader as a number, and text given as the time stays text.
const QString kAuditRow = QStringLiteral(
    "SELECT ? AS id, ? AS action, 'sale' AS entity_type, NULL AS entity_id, 'Total: 1' AS details, "
    "NULL AS user_id, 'Ana' AS user_name, ? AS user_role, ? AS created_at");

class StatementRowTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementRowTest, ReadsWhatASqlRowReads) {
    const StatementCase& c = GetParam();
    Connection& connection = mappingDatabase().connection();
    const std::vector<SqlValue> args{c.id, c.action, c.role, c.createdAt};
    // Each lambda runs the query itself, so neither reading depends on the other having gone
    // first.
    const auto throughRow = [&] { return AuditLogsTable::map(connection.select(kAuditRow, args).at(0)); };
    const auto straight = [&] { return dao::selectRecords<AuditLogsTable>(connection, kAuditRow, args); };
    if (c.fails) {
        EXPECT_THROW((void)throughRow(), RecordReadError);
        EXPECT_THROW((void)straight(), RecordReadError);
        return;
    }
    const auto records = straight();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], throughRow());
}

// The passing cases prove agreement between the two readings, not a particular result. "sale " is
// one byte longer than a valid name and would slip through a comparison of the leading bytes only.
// NULL is accepted as a role but refused as an id.
INSTANTIATE_TEST_SUITE_P(
    AuditLogs, StatementRowTest,
    ::testing::Values(
        StatementCase{"stored names", QString("a"), QString("sale"), QString("cashier"), qint64(1700000000),
                      false},
        StatementCase{"a NULL role", QString("a"), QString("printTicket"), {}, qint64(1700000000), false},
        StatementCase{"seconds kept as text", QString("a"), QString("create"), QString("admin"),
                      QString(" 1700000000"), false},
        StatementCase{"an id kept as a number", qint64(7), QString("delete"), {}, qint64(0), false},
        StatementCase{"a name in another case", QString("a"), QString("Sale"), {}, qint64(0), true},
        StatementCase{"a name with a byte more", QString("a"), QString("sale "), {}, qint64(0), true},
        StatementCase{"a name kept as a number", QString("a"), qint64(5), {}, qint64(0), true},
        StatementCase{"a role that is no role", QString("a"), QString("sale"), QString("owner"), qint64(0),
                      true},
        StatementCase{"a NULL id", {}, QString("sale"), {}, qint64(0), true}));

// A text equal to the one above it in its column is that QString again; every text still reads as a fresh
// conversion of its bytes would (case, a trailing space, accents, empty against NULL, invalid UTF-8).
TEST(StatementRowTest, ATextEqualToTheOneAboveIsSharedAndEveryTextReadsAsStored) {
    // Equal neighbours sit at indexes 1, 5 and 7. "\xff" and "\xfe" are both invalid and decode to
    // the same replacement character, so they tell a comparison of bytes from one of decoded text.
    // The last "Ana" equals the first but not the one right above it.
    const std::vector<QByteArray> stored{"Ana", "Ana", "ana",  "Ana ", "",         "",
                                         "Añá", "Añá", "\xff", "\xfe", "\xfe\xff", "Ana"};
    QString sql;
    std::vector<SqlValue> args;
    for (const QByteArray& bytes : stored) {
        // The values are bound as bytes and cast to TEXT, because a QString could not carry the
        // invalid sequences. Only the first SELECT names the columns; a compound query takes its
        // labels from there.
        sql += sql.isEmpty() ? QStringLiteral("SELECT CAST(? AS TEXT) AS t, ? AS n")
                             : QStringLiteral(" UNION ALL SELECT CAST(? AS TEXT), ?");
        args.push_back(bytes);
        // Uses the argument count as sort key after the text was pushed: 1, 3, 5 and so on. The
        // gaps do no harm, since only the order counts.
        args.push_back(qint64(args.size()));
    }
    // The outer select restores the order of the list and drops n, which leaves the text as column
    // 0.
    sql.insert(0, QStringLiteral("SELECT t FROM (")).append(QStringLiteral(") ORDER BY n"));
    const std::vector<SqlRow> rows = mappingDatabase().connection().select(sql, args);
    ASSERT_EQ(rows.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        const QString expected = QString::fromUtf8(stored[i].constData(), stored[i].size());
        const QString read = std::get<QString>(rows[i].value(0));
        EXPECT_EQ(read, expected);
        // A null QString compares equal to an empty one, so the check above could not tell them
        // apart.
        EXPECT_EQ(read.isNull(), expected.isNull());
        if (i > 0 && stored[i] == stored[i - 1]) {
            // Sharing means the same string data, not merely equal text. The empty pair at indexes
            // 4 and 5 is let off.
            EXPECT_TRUE(read.isSharedWith(std::get<QString>(rows[i - 1].value(0))) || read.isEmpty());
        }
    }
}

TEST(StatementRowTest, AReadFailingMidResultLeavesTheStatementToRunAgain) {
    Connection& connection = mappingDatabase().connection();
    // Two copies of the row query need eight arguments, four for each row in turn.
    const QString twoRows = kAuditRow + QStringLiteral(" UNION ALL ") + kAuditRow;
    const auto read = [&](const QString& secondAction) {
        return dao::selectRecords<AuditLogsTable>(
            connection, twoRows,
            {QString("a"), QString("sale"), {}, qint64(1), QString("b"), secondAction, {}, qint64(2)});
    };
    // The first row is valid and the second is not, so the exception leaves the loop with the
    // statement already stepped past a row.
    EXPECT_THROW((void)read(QStringLiteral("nonsense")), RecordReadError);
    // The same SQL on the same connection must start from its first row again; a statement left
    // where it stopped would not give both rows.
    EXPECT_EQ(read(QStringLiteral("login")).size(), 2u);
}

} // namespace
} // namespace brixo
