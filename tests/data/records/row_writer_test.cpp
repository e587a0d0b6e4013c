// Writing companions and whole records into a real database file: the integrity check and its message,
// client defaults, NULL for present empty values, updates of present columns only, upserts and replaces.
#include "data/database/database_error.h"
#include "data/records/records.h"
#include "data/records/row_writer.h"
#include "data/tables/schema_tables.h"
#include "record_test_database.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Writes through insertRow, updateRows, upsertRow, insertRowOrIgnore and replaceRow, then selects
// the rows again to see what the database really holds. Each test has an empty database of its
// own, so counts and sequence numbers start afresh. The integrity cases need no database: they
// hand a table description and a column map to validateIntegrity and compare the list of problems.
// The pattern for generated ids is anchored at both ends and takes lower case only, so braces or
// capitals fail it.
const QRegularExpression uuidV4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");

// GoogleTest creates a new fixture object for every test, and with it a new database file, so no
// test sees the rows of another.
class RowWriterTest : public ::testing::Test {
protected:
    Connection& connection() { return m_database.connection(); }

    std::vector<SqlRow> select(const QString& sql) { return connection().select(sql); }

    // Uses EXPECT because ASSERT can return only from void functions. With no row, at(0) throws;
    // with several, the failure is recorded and the first row is still returned.
    Sale onlySale() {
        const auto rows = select("SELECT * FROM sales");
        EXPECT_EQ(rows.size(), 1u);
        return SalesTable::map(rows.at(0));
    }

private:
    test::EmptyTestDatabase m_database;
};

TEST_F(RowWriterTest, InsertWithoutIdStoresANewUuidAndTheDefaults) {
    // Taken before the insert and in whole seconds, as the column stores them. Together with the
    // second clock reading below it brackets the creation time, and equal values are allowed
    // because the insert usually falls within one second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    (void)insertRow(connection(), SalesCompanion::insert(11.6, 20.0, 8.4, "turn-1"));
    const Sale sale = onlySale();
    EXPECT_TRUE(uuidV4.match(sale.id).hasMatch()) << sale.id.toStdString();
    EXPECT_EQ(sale.exchangeRate, 1.0);
    EXPECT_EQ(sale.returnedTotal, 0.0);
    // The default is empty text, not a missing value.
    EXPECT_EQ(sale.paymentMethod, "");
    EXPECT_GE(sale.createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(sale.createdAt.toSecsSinceEpoch(), QDateTime::currentSecsSinceEpoch());
}

TEST_F(RowWriterTest, InsertWithIdStoresThatId) {
    (void)insertRow(connection(), SalesCompanion::insert(1.0, 1.0, 0.0, "turn-1", {.id = "sale-7"}));
    // A given id is stored as it is; a new one is made only when the id is left out.
    EXPECT_EQ(onlySale().id, "sale-7");
}

TEST_F(RowWriterTest, MissingRequiredValueIsRefusedBeforeAnySql) {
    // Everything the insert requires is present except total, so exactly one problem is reported.
    const SalesCompanion companion{.amountPaid = 20.0, .change = 8.4, .workingTurnId = "turn-1"};
    try {
        (void)insertRow(connection(), companion);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "no error";
    } catch (const InvalidDataError& error) {
        // The whole text is compared: the companion as text, then a bulleted line for the problem
        // with its field and reason, closed by a newline.
        EXPECT_EQ(QString::fromUtf8(error.what()), "Sorry, " + companion.toString() +
                                                       " cannot be used for that because: \n\u2022 total: "
                                                       "This value was required, but isn't present\n");
    }
    // The refused insert must leave no row behind.
    EXPECT_TRUE(select("SELECT * FROM sales").empty());
}

struct ProblemCase {
    const char* name;
    const TableInfo* table;
    // Keyed by column names such as amount_paid, while the problems expected back carry field
    // names such as workingTurnId.
    ColumnMap columns;
    // Absent columns count as problems only for an insert; an update may name any part of the row.
    bool isInserting;
    // Compared as a list, so the order and number of problems matter too. Empty means that the
    // columns pass.
    std::vector<IntegrityProblem> expected;
};

void PrintTo(const ProblemCase& c, std::ostream* out) {
    *out << c.name;
}

class IntegrityCheckTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(IntegrityCheckTest, FindsTheProblemsInColumnOrder) {
    EXPECT_EQ(validateIntegrity(*GetParam().table, GetParam().columns, GetParam().isInserting),
              GetParam().expected);
}

// One character over the limit of 100, the shortest text that must be refused.
const QString tooLong(101, u'x');

// A default helps only a column that is left out: an explicit NULL for active is refused like one
// for name. On an insert of sales with amount_paid alone, total, change and workingTurnId are
// reported, while columns that can be filled in or left empty, such as the id and the customer,
// are not. A missing enumeration goes unreported here, and the test after this list shows where it
// is stopped.
INSTANTIATE_TEST_SUITE_P(
    Records, IntegrityCheckTest,
    ::testing::Values(
        ProblemCase{"complete insert", &tables::areas, {{"name", QString("Bar")}}, true, {}},
        ProblemCase{"empty text under a minimum",
                    &tables::areas,
                    {{"name", QString("")}},
                    true,
                    {{"name", "Must at least be 1 characters long."}}},
        ProblemCase{"text over a maximum",
                    &tables::areas,
                    {{"name", tooLong}},
                    false,
                    {{"name", "Must at most be 100 characters long."}}},
        ProblemCase{
            "NULL in a NOT NULL column",
            &tables::areas,
            {{"name", {}}},
            false,
            {{"name", "This column is not nullable and doesn't have a default value. Null fields thus "
                      "can't be inserted."}}},
        ProblemCase{
            "NULL in a NOT NULL column with a default",
            &tables::areas,
            {{"active", {}}},
            false,
            {{"active", "This column is not nullable and doesn't have a default value. Null fields thus "
                        "can't be inserted."}}},
        ProblemCase{"NULL passes the length check of a nullable column",
                    &tables::mermas,
                    {{"description", {}}},
                    false,
                    {}},
        ProblemCase{"an update misses nothing", &tables::sales, {{"total", 1.0}}, false, {}},
        ProblemCase{"several missing, in column order",
                    &tables::sales,
                    {{"amount_paid", 1.0}},
                    true,
                    {{"total", "This value was required, but isn't present"},
                     {"change", "This value was required, but isn't present"},
                     {"workingTurnId", "This value was required, but isn't present"}}},
        ProblemCase{"enumerations are left to SQLite",
                    &tables::saleReturns,
                    {{"sale_id", QString("s")}, {"user_id", QString("u")}, {"total", 1.0}},
                    true,
                    {}}));

TEST_F(RowWriterTest, MissingEnumerationIsRefusedBySqlite) {
    const SaleReturnsCompanion companion{.saleId = "s", .userId = "u", .total = 1.0};
    // Shows that the integrity check lets the missing reason through, so the error below comes
    // from running the statement.
    EXPECT_TRUE(SaleReturnsTable::validateIntegrity(companion, true).empty());
    EXPECT_THROW((void)insertRow(connection(), companion), DatabaseError);
}

TEST_F(RowWriterTest, UpdateSetsOnlyThePresentColumnsAndPresentEmptyAsNull) {
    (void)insertRow(connection(), SalesCompanion::insert(11.6, 20.0, 8.4, "turn-1",
                                                         {.id = "sale-1", .customerId = "customer-1"}));
    // Naming customerId with nullopt is not the same as leaving it out: the first writes NULL, the
    // second keeps the stored value. Here customer-1 becomes NULL, returnedTotal goes from 0 to
    // 2.5, and total, which is not named, stays 11.6.
    const int changed =
        updateRows(connection(), SalesCompanion{.customerId = std::nullopt, .returnedTotal = 2.5}, "id = ?",
                   {QString("sale-1")});
    // The result is the number of rows the condition matched.
    EXPECT_EQ(changed, 1);
    const Sale sale = onlySale();
    EXPECT_EQ(sale.returnedTotal, 2.5);
    EXPECT_EQ(sale.customerId, std::nullopt);
    EXPECT_EQ(sale.total, 11.6);
}

// With nothing present there is nothing to put after SET, so the call reports 0 changed rows
// instead of building a statement.
TEST_F(RowWriterTest, UpdateWithoutPresentValuesRunsNoStatement) {
    // The WHERE text is no SQL: running any statement with it would fail.
    EXPECT_EQ(updateRows(connection(), SalesCompanion{}, "not sql at all"), 0);
}

TEST_F(RowWriterTest, UpsertInsertsAndThenUpdatesTheRowWithTheSameKey) {
    upsertRow(connection(), UserAreasCompanion{.id = "ua-1", .userId = "user-1", .areaId = "area-1"});
    // The same id conflicts with the row just written, which must be updated in place: one row
    // remains, now with area-2.
    upsertRow(connection(), UserAreasCompanion{.id = "ua-1", .userId = "user-1", .areaId = "area-2"});
    const auto rows = select("SELECT * FROM user_areas");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(UserAreasTable::map(rows[0]).areaId, "area-2");
}

TEST_F(RowWriterTest, SettingRecordIsUpsertedByItsKey) {
    // A time in whole seconds survives storage unchanged, so the records can be compared whole.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
    // Passes a full record instead of a companion. The conflict is on the text column key, as this
    // table is not keyed by an id.
    upsertRow(connection(), AppSetting{.key = "theme", .value = "dark", .updatedAt = now});
    upsertRow(connection(), AppSetting{.key = "theme", .value = "light", .updatedAt = now});
    const auto rows = select("SELECT * FROM app_settings");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(AppSettingsTable::map(rows[0]),
              (AppSetting{.key = "theme", .value = "light", .updatedAt = now}));
}

TEST_F(RowWriterTest, ReplacingACopiedRecordClearsTheFieldsItEmptied) {
    (void)insertRow(connection(), CartItemsCompanion::insert("cart-1", "product-1", 1,
                                                             {.id = "line-1", .notes = "no ice"}));
    const CartItem line = CartItemsTable::map(select("SELECT * FROM cart_items").at(0));
    // Fields not named keep their values, whereas notes is named with nullopt and so becomes
    // empty.
    const CartItem copy = line.copyWith({.quantity = 3, .notes = std::nullopt});
    // Replacing must write the emptied field too: an update of only the filled columns would leave
    // "no ice" in the row. True means that a row was there to replace.
    EXPECT_TRUE(replaceRow(connection(), copy));
    EXPECT_EQ(CartItemsTable::map(select("SELECT * FROM cart_items").at(0)), copy);
    EXPECT_EQ(copy.toColumns(true).size(), 5u); // the four empty fields left out
}

TEST_F(RowWriterTest, SyncLogInsertReturnsTheSequenceNumberAndTakesTheDefaults) {
    // The return value is the sequence number the database gave the row; it is 1 because the file
    // is new.
    EXPECT_EQ(insertRow(connection(), SyncLogsCompanion::insert("create", "product", "{}")), 1);
    EXPECT_EQ(insertRow(connection(), SyncLogsCompanion::insert("update", "product", "{}")), 2);
    const SyncLog first = SyncLogsTable::map(select("SELECT * FROM sync_logs ORDER BY id").at(0));
    EXPECT_EQ(first.id, 1);
    // The first row was inserted with "create", which goes to the command type. opType is another
    // column, and "update" is its default.
    EXPECT_EQ(first.opType, "update");
}

// Inserts of one table with other columns, and the upsert and insert-or-ignore forms after them, each
// write what they name: the statement made for one set of columns serves only that set.
TEST_F(RowWriterTest, InsertsOfOtherColumnsAndTheUpsertFormsWriteTheirOwnColumns) {
    // The second round repeats each form after the others have run, so a statement kept from the
    // first round is used again with new values.
    for (int round = 0; round < 2; ++round) {
        const QString n = QString::number(round);
        (void)insertRow(connection(), SyncLogsCompanion::insert("create", "product", "{}"));
        (void)insertRow(connection(), SyncLogsCompanion::insert("update", "product", "{}",
                                                                {.entityId = "p" + n, .connectionId = "c" + n}));
        upsertRow(connection(), UserAreasCompanion{.id = "ua-" + n, .userId = "user-1", .areaId = "area-1"});
        upsertRow(connection(), UserAreasCompanion{.id = "ua-" + n, .userId = "user-1", .areaId = "area-2"});
        // The id already exists, so nothing is written and the call returns false. A wrongly
        // reused upsert would leave user-9 and area-9 in the row.
        EXPECT_FALSE(insertRowOrIgnore(connection(),
                                       UserAreasCompanion{.id = "ua-" + n, .userId = "user-9", .areaId = "area-9"}));
    }
    QStringList logs;
    // NULL is printed as "-", which keeps a column that was not written apart from empty text.
    for (const SqlRow& row : select("SELECT id, command_type, entity_id, connection_id FROM sync_logs ORDER BY id"))
        logs << QStringLiteral("%1 %2 %3 %4")
                    .arg(std::get<qint64>(row.value(0)))
                    .arg(std::get<QString>(row.value(1)),
                         isNull(row.value(2)) ? QStringLiteral("-") : std::get<QString>(row.value(2)),
                         isNull(row.value(3)) ? QStringLiteral("-") : std::get<QString>(row.value(3)));
    // Row 3 shows dashes although row 2 wrote p0 and c0, so the insert with fewer columns carried
    // nothing over from the wider one.
    EXPECT_EQ(logs, (QStringList{"1 create - -", "2 update p0 c0", "3 create - -", "4 update p1 c1"}));
    QStringList areas;
    for (const SqlRow& row : select("SELECT id, user_id, area_id FROM user_areas ORDER BY id"))
        areas << std::get<QString>(row.value(0)) + u' ' + std::get<QString>(row.value(1)) + u' ' +
                     std::get<QString>(row.value(2));
    // One row for each round: area-2 comes from the second upsert, and the ignored insert left no
    // trace.
    EXPECT_EQ(areas, (QStringList{"ua-0 user-1 area-2", "ua-1 user-1 area-2"}));
}

TEST_F(RowWriterTest, PermissionRowWithoutIdGetsAUuid) {
    (void)insertRow(connection(), PermissionsCompanion::insert("user-1", BrixoModules::pos));
    // The insert was given only the user and the module, so the id checked next can only have been
    // generated.
    const Permission permission = PermissionsTable::map(select("SELECT * FROM permissions").at(0));
    EXPECT_TRUE(uuidV4.match(permission.id).hasMatch());
    EXPECT_EQ(permission.module, BrixoModules::pos);
}

} // namespace
} // namespace brixo
