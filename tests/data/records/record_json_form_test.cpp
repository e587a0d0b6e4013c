// The JSON form of every record read from a real database file: keys in column order, the value forms
// of the stored values, and the round trip through JSON text for the records that read JSON.
#include "all_record_tables.h"
#include "data/records/records.h"
#include "record_test_database.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

// Built on the first call and then shared by the tests, which only read from it, so the tables are
// created and filled once per run. A test that wrote here would disturb the others.
test::RecordTestDatabase& database() {
    static test::RecordTestDatabase shared;
    return shared;
}

// Takes JSON held either as text or as bytes. Another kind of value makes std::get throw, which
// fails the test.
Json parseStoredJson(const SqlValue& value) {
    const QByteArray text = std::holds_alternative<QString>(value) ? std::get<QString>(value).toUtf8()
                                                                   : std::get<QByteArray>(value);
    return Json::parse(text.toStdString());
}

// What toJson must give for a stored value: dates in epoch milliseconds, booleans as true/false, reals as
// reals, the nested forms of images and the tax breakdown.
Json expectedJson(const ColumnInfo& column, const SqlValue& value) {
    // Must come first: a NULL holds none of the types that std::get asks for below.
    if (isNull(value))
        return nullptr;
    // The converter is checked before the column type, because the type describes only how the
    // value is stored. Going by type, a JSON text would be expected as one string and not as the
    // nested value.
    if (column.converter == ConverterKind::Images || column.converter == ConverterKind::TaxBreakdown)
        return parseStoredJson(value);
    switch (column.type) {
    case SqlType::Text:
        return std::get<QString>(value).toStdString();
    case SqlType::Integer:
        return std::get<qint64>(value);
    case SqlType::Real:
        return std::get<double>(value);
    case SqlType::Bool:
        return std::get<qint64>(value) != 0;
    case SqlType::DateTime:
        // Seconds become milliseconds: 1700000001 gives 1700000001000.
        return std::get<qint64>(value) * 1000;
    case SqlType::Blob:
        break;
    }
    // Records the failure without stopping, so null is returned and the comparison goes on.
    ADD_FAILURE() << "no JSON form for column " << column.sqlName;
    return nullptr;
}

// Builds the expectation from the column descriptions alone, without the record class. Values are
// looked up by SQL name but keyed by field name, and keys are added in column order, which the
// text comparison relies on.
Json expectedObject(const TableInfo& table, const SqlRow& row) {
    Json object = Json::object();
    for (const ColumnInfo& column : table.columns) {
        const QString name = QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()));
        object[std::string(column.fieldName)] = expectedJson(column, row.value(name));
    }
    return object;
}

template <class Table> class RecordJsonFormTest : public ::testing::Test {};

TYPED_TEST_SUITE(RecordJsonFormTest, test::AllRecordTables);

// Both stored rows are checked, so nullable columns are seen filled in the first and NULL in the
// second.
TYPED_TEST(RecordJsonFormTest, ToJsonHasEveryColumnInOrderInItsValueForm) {
    const TableInfo& table = TypeParam::info();
    for (const SqlRow& row : database().rows(table)) {
        const auto record = TypeParam::map(row);
        // Comparing the texts also compares key order and number kinds (12.0 is not 12).
        EXPECT_EQ(record.toJson().dump(), expectedObject(table, row).dump());
    }
}

TYPED_TEST(RecordJsonFormTest, EqualsItselfReadAgainAndDiffersFromTheOtherRow) {
    const auto rows = database().rows(TypeParam::info());
    // An assertion, since both rows are indexed below and a shorter result would be read out of
    // bounds.
    ASSERT_EQ(rows.size(), 2u);
    const auto first = TypeParam::map(rows[0]);
    EXPECT_EQ(first, TypeParam::map(rows[0]));
    EXPECT_NE(first, TypeParam::map(rows[1]));
    // Record types without a qHash skip this check; the branch is discarded at compile time
    // because the body is a template.
    if constexpr (requires { qHash(first); }) {
        EXPECT_EQ(qHash(first), qHash(TypeParam::map(rows[0])));
    }
}

template <class Table> class RecordJsonRoundTripTest : public ::testing::Test {};

using JsonReadableTables =
    ::testing::Types<AreasTable, TaxesTable, ProductCategoriesTable, ProductsTable, IngredientsTable,
                     ProductIngredientsTable, UsersTable, PermissionsTable, WorkingTurnsTable,
                     CurrenciesTable, CustomersTable, SalesTable, SaleItemsTable, CartInstancesTable,
                     CartItemsTable, StockMovementsTable, PurchasesTable, PurchaseItemsTable,
                     SaleReturnsTable, SuppliersTable, ExpensesTable, ExpenseCategoriesTable, AuditLogsTable,
                     ExchangeRatesTable, PreSalesTable, ComandasTable, ComandaItemsTable, MermasTable,
                     FixedExpensesTable>;
// Uses a shorter list than AllRecordTables, since the body names fromJson and would not compile
// for a record type lacking it.
TYPED_TEST_SUITE(RecordJsonRoundTripTest, JsonReadableTables);

TYPED_TEST(RecordJsonRoundTripTest, SurvivesTheRoundTripThroughJsonText) {
    for (const SqlRow& row : database().rows(TypeParam::info())) {
        const auto record = TypeParam::map(row);
        // Going through text, not just the Json value, shows that number kinds survive: 12.0 must
        // be dumped with its fraction to be read back as a real.
        const auto back = decltype(record)::fromJson(Json::parse(record.toJson().dump()));
        EXPECT_EQ(back, record) << back.toString().toStdString() << "\n" << record.toString().toStdString();
        if constexpr (requires { qHash(record); }) {
            EXPECT_EQ(qHash(back), qHash(record));
        }
    }
}

} // namespace
} // namespace brixo
