// Companions: what toColumns writes, insert constructors, equality, text form and copies.
#include "data/records/records.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// Shared by the cases below. The rate and amount are doubles, so the expected JSON text spells
// them 16.0 and 1.6.
const SaleTaxBreakdown breakdown{{SaleTaxBreakdownItem("tax-1", "IVA", 16.0, 1.6)}};

// Pairs a companion with the whole map it must give. An entry whose value is {} stands for SQL
// NULL, which is not the same as having no entry.
struct ColumnsCase {
    const char* name;
    SalesCompanion companion;
    ColumnMap expected;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const ColumnsCase& c, std::ostream* out) {
    *out << c.name;
}

class CompanionColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

// Whole maps are compared, so a column too many fails just as a missing one does.
TEST_P(CompanionColumnsTest, WritesExactlyThePresentMembers) {
    EXPECT_EQ(GetParam().companion.toColumns(), GetParam().expected);
}

// An absent member gives no entry, while a member present with std::nullopt gives an entry holding
// NULL. Dates lose their milliseconds by truncation: 1700000000999 ms becomes 1700000000 s, not
// 1700000001. In the last case id is passed last, in the optional group, yet is expected first.
INSTANTIATE_TEST_SUITE_P(
    Records, CompanionColumnsTest,
    ::testing::Values(
        ColumnsCase{"nothing present", SalesCompanion{}, {}},
        ColumnsCase{"one present", SalesCompanion{.total = 5.0}, {{"total", 5.0}}},
        ColumnsCase{
            "present empty writes NULL", SalesCompanion{.customerId = std::nullopt}, {{"customer_id", {}}}},
        ColumnsCase{"present text", SalesCompanion{.customerId = "c-1"}, {{"customer_id", QString("c-1")}}},
        ColumnsCase{"date as unix seconds",
                    SalesCompanion{.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000999)},
                    {{"created_at", qint64(1700000000)}}},
        ColumnsCase{"tax breakdown as JSON text",
                    SalesCompanion{.taxBreakdown = breakdown},
                    {{"tax_breakdown",
                      QString(R"({"items":[{"taxId":"tax-1","name":"IVA","rate":16.0,"amount":1.6}]})")}}},
        ColumnsCase{"empty tax breakdown writes NULL",
                    SalesCompanion{.taxBreakdown = std::nullopt},
                    {{"tax_breakdown", {}}}},
        ColumnsCase{"column order, not construction order",
                    SalesCompanion::insert(11.6, 20.0, 8.4, "turn-1", {.id = "sale-1"}),
                    {{"id", QString("sale-1")},
                     {"total", 11.6},
                     {"amount_paid", 20.0},
                     {"change", 8.4},
                     {"working_turn_id", QString("turn-1")}}}));

// The optional group is left out here, so members such as id must stay absent and not turn into
// NULL entries.
TEST(CompanionTest, SalesInsertWithTheRequiredValuesWritesExactlyThoseFourColumns) {
    EXPECT_EQ(SalesCompanion::insert(11.6, 20.0, 8.4, "turn-1").toColumns(),
              (ColumnMap{{"total", 11.6},
                         {"amount_paid", 20.0},
                         {"change", 8.4},
                         {"working_turn_id", QString("turn-1")}}));
}

// The stored text is the enumerator's own spelling, so renaming an enumerator changes what is
// written and no longer matches rows already stored.
TEST(CompanionTest, EnumerationsAreWrittenByName) {
    EXPECT_EQ(
        SaleReturnsCompanion::insert("sale-1", ReturnReason::customerRequest, "user-1", 3.0).toColumns(),
        (ColumnMap{{"sale_id", QString("sale-1")},
                   {"reason", QString("customerRequest")},
                   {"user_id", QString("user-1")},
                   {"total", 3.0}}));
    // A nullable enumeration still tells present and empty from absent: this one writes NULL.
    EXPECT_EQ(CartItemsCompanion{.sendStrategy = std::nullopt}.toColumns(),
              (ColumnMap{{"send_strategy", {}}}));
    EXPECT_EQ(PermissionsCompanion::insert("user-1", BrixoModules::comandas).toColumns(),
              (ColumnMap{{"user_id", QString("user-1")}, {"module", QString("comandas")}}));
}

// Equality looks at which members are present and at their values, not at whether insert or an
// aggregate built the companion.
TEST(CompanionTest, CompanionsWithEqualColumnsAreEqualHoweverBuilt) {
    const auto byInsert = SalesCompanion::insert(11.6, 20.0, 8.4, "turn-1");
    const SalesCompanion plain{.total = 11.6, .amountPaid = 20.0, .change = 8.4, .workingTurnId = "turn-1"};
    EXPECT_EQ(byInsert, plain);
    // Equal companions must hash alike, or hashed Qt containers would miss them.
    EXPECT_EQ(qHash(byInsert), qHash(plain));
    EXPECT_NE(byInsert, (SalesCompanion{.total = 11.6}));
    // These two must differ, because one writes NULL to customer_id and the other leaves the
    // column alone.
    EXPECT_NE((SalesCompanion{.customerId = std::nullopt}), SalesCompanion{});
}

// A member left out of the argument keeps its state from the original, be it a value, present and
// empty, or absent. Here only id changes, notes stays present and empty, rowid stays absent, and
// an empty argument gives an equal companion.
TEST(CompanionTest, CopyWithReplacesOnlyTheGivenMembers) {
    const auto original = ComandaItemsCompanion::insert("comanda-1", "product-1", 2, {.notes = std::nullopt});
    const auto copy = original.copyWith({.id = "item-1"});
    EXPECT_EQ(copy.id, Value<QString>("item-1"));
    EXPECT_EQ(copy.comandaId, original.comandaId);
    EXPECT_EQ(copy.quantity, original.quantity);
    EXPECT_EQ(copy.notes, original.notes); // present and empty stays so
    EXPECT_FALSE(copy.rowid.present());
    EXPECT_EQ(original.copyWith({}), original);
}

// Each member of the argument has three outcomes: left out keeps the original, a value replaces
// it, and an explicit absent() removes it from the columns written. For a nullable member
// std::nullopt is a value, so description becomes NULL and is not dropped.
TEST(CompanionTest, CopyWithCanMakeAMemberAbsent) {
    const ProductsCompanion original{.id = "p-1", .name = "Té", .stock = 4, .description = "verde"};
    const auto copy = original.copyWith({.id = ValueChange<QString>::absent(), .description = std::nullopt});
    EXPECT_FALSE(copy.id.present());
    EXPECT_EQ(copy.description,
              Value<std::optional<QString>>(std::nullopt)); // present and empty: writes NULL
    EXPECT_EQ(copy.name, original.name);
    EXPECT_EQ(copy.stock, original.stock);
    // Dropping a nullable member therefore needs absent() spelled out with the optional type.
    const auto dropped = original.copyWith({.description = Value<std::optional<QString>>::absent()});
    EXPECT_EQ(dropped.id, original.id);
    EXPECT_FALSE(dropped.description.present());
}

// What a companion member accepts decides what is stored: nothing may be rounded or reinterpreted.
static_assert(std::is_constructible_v<Value<qint64>, int>);
// A conversion would cut 2.5 down to 2 without a word.
static_assert(!std::is_constructible_v<Value<qint64>, double>);
// The optional wrapper must not open a way round the same rule.
static_assert(!std::is_constructible_v<Value<std::optional<qint64>>, double>);
// Allowed because a double holds each 32-bit integer exactly.
static_assert(std::is_constructible_v<Value<double>, int>);
static_assert(!std::is_constructible_v<Value<double>, qint64>); // not every 64-bit value is exact
// A string literal decays to a pointer, and a pointer converts to true, so text given to a boolean
// member would be stored as true.
static_assert(!std::is_constructible_v<Value<bool>, const char (&)[5]>);
static_assert(!std::is_constructible_v<Value<bool>, int>);
static_assert(!std::is_constructible_v<Value<std::optional<bool>>, const char*>);
static_assert(std::is_constructible_v<Value<std::optional<bool>>, std::nullopt_t>);
static_assert(std::is_constructible_v<Value<std::optional<QString>>, const char (&)[5]>);
// Optionals of another type follow the rules of their contents: int widens to double, while double
// to qint64 on the next line is refused.
static_assert(std::is_constructible_v<Value<std::optional<double>>, std::optional<int>>);
static_assert(!std::is_constructible_v<Value<std::optional<qint64>>, std::optional<double>>);

// Value.absent() and Value(null) must stay distinct in the text, as they are in what gets written.
// The whole real 12.0 keeps its fraction.
TEST(CompanionTest, TextFormListsEveryMemberThenRowid) {
    const QString text = SalesCompanion{.total = 12.0, .customerId = std::nullopt}.toString();
    EXPECT_TRUE(text.startsWith("SalesCompanion(id: Value.absent(), subtotal: Value.absent()"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("total: Value(12.0)")) << text.toStdString();
    EXPECT_TRUE(text.contains("customerId: Value(null)")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("taxBreakdown: Value.absent(), rowid: Value.absent())")) << text.toStdString();

    // The sync log companion has no rowid member, so its text must end with createdAt.
    const QString syncLog = SyncLogsCompanion::insert("create", "product", "{}").toString();
    EXPECT_TRUE(syncLog.endsWith("createdAt: Value.absent())")) << syncLog.toStdString();
    EXPECT_FALSE(syncLog.contains("rowid"));
}

TEST(CompanionTest, TextFormsNeverShowAPassword) {
    // Text forms end up in failure texts and logs.
    const QString companion = UsersCompanion{.password = QStringLiteral("pbkdf2:secret")}.toString();
    // The braces value-initialize the record, so toString reads no indeterminate numbers or flags.
    User user{};
    user.password = QStringLiteral("pbkdf2:secret");
    for (const QString& text : {companion, user.toString()}) {
        EXPECT_FALSE(text.contains("secret")) << text.toStdString();
        // The first check alone would also pass if the member were left out; this one demands that
        // it is listed with its value masked.
        EXPECT_TRUE(text.contains("password: <hidden>")) << text.toStdString();
    }
}

} // namespace
} // namespace brixo
