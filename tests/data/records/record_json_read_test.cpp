// Reading records from JSON maps: which values are refused, the kinds accepted, dates in both forms,
// images in both forms, and unknown keys.
#include "data/records/records.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

// A whole second, so the same instant can be written in JSON as milliseconds or as text without a
// fraction. The local zone matters: it takes part in record equality.
const QDateTime createdAt = QDateTime::fromSecsSinceEpoch(1700000000); // 2023-11-14T22:13:20Z, local

// A valid sale that the tests turn into JSON and then alter in one place. customerId is set while
// the other nullable fields are empty, so both states are covered.
Sale sampleSale() {
    return Sale{.id = "sale-1",
                .subtotal = 10.0,
                .discount = 0.0,
                .discountType = std::nullopt,
                .discountValue = 0.0,
                .taxRate = 16.0,
                .taxAmount = 1.6,
                .total = 11.6,
                .paymentMethod = "cash",
                .amountPaid = 20.0,
                .change = 8.4,
                .evidence = std::nullopt,
                .createdAt = createdAt,
                .workingTurnId = "turn-1",
                .currencyId = std::nullopt,
                .exchangeRate = 1.0,
                .customerId = "customer-1",
                .servedByUserId = std::nullopt,
                .returnedTotal = 0.0,
                .taxBreakdown = std::nullopt};
}

// Both sendStrategy and notes are filled, so a test that erases or nulls them sees a real change.
CartItem sampleCartItem() {
    return CartItem{.id = "line-1",
                    .cartInstanceId = "cart-1",
                    .productId = "product-1",
                    .quantity = 2,
                    .discountType = std::nullopt,
                    .discountValue = 0.0,
                    .sendStrategy = SendStrategy::immediate,
                    .dependsOnProductId = std::nullopt,
                    .notes = "no onions"};
}

// The image is the two bytes 00 and ff. Its length is given explicitly because QByteArray would
// otherwise stop at the zero byte and hold nothing.
Product sampleProduct() {
    return Product{.id = "product-1",
                   .name = "Tea",
                   .code = "T1",
                   .unitaryPriceBuy = 1.0,
                   .unitaryPriceSell = 2.5,
                   .stock = 3,
                   .stockMin = 0,
                   .description = std::nullopt,
                   .images = QList<QByteArray>{QByteArray("\x00\xff", 2)},
                   .areaId = std::nullopt,
                   .taxId = std::nullopt,
                   .categoryId = std::nullopt,
                   .active = true,
                   .createdAt = createdAt,
                   .updatedAt = std::nullopt};
}

// One way to spoil a valid record: base makes fresh JSON, change damages it, and read calls the
// matching fromJson. Keeping them as functions lets one list cover several record types.
struct RefusedCase {
    const char* name;
    std::function<Json()> base;
    std::function<void(Json&)> change;
    std::function<void(const Json&)> read;
};

// Prints the case name in failure texts in place of the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedJsonTest : public ::testing::TestWithParam<RefusedCase> {};

// Only the read stands inside EXPECT_THROW, so an error while preparing the JSON cannot pass for
// the refusal. RecordReadError is required, so a bare exception from the JSON library would fail
// the test.
TEST_P(RefusedJsonTest, FailsAsAWhole) {
    Json json = GetParam().base();
    GetParam().change(json);
    EXPECT_THROW(GetParam().read(json), RecordReadError);
}

// These lambdas put off the work until a test runs, and give each case its own JSON to damage.
const auto saleJson = [] { return sampleSale().toJson(); };
const auto cartItemJson = [] { return sampleCartItem().toJson(); };
const auto readSale = [](const Json& json) { (void)Sale::fromJson(json); };
const auto readCartItem = [](const Json& json) { (void)CartItem::fromJson(json); };

// Kinds must match, not just values: 2.0 is refused for an integer although it is whole, and 1 is
// refused for a boolean. A default in the database does not excuse a missing key. Enumeration
// names are case-sensitive, so "Immediate" fails where "immediate" is read. The tax breakdown must
// be a nested object here, though its column stores it as text.
INSTANTIATE_TEST_SUITE_P(
    Records, RefusedJsonTest,
    ::testing::Values(
        RefusedCase{"missing NOT NULL key", saleJson, [](Json& j) { j.erase("total"); }, readSale},
        RefusedCase{"null NOT NULL key", saleJson, [](Json& j) { j["total"] = nullptr; }, readSale},
        RefusedCase{"missing key of a column with a default", saleJson,
                    [](Json& j) { j.erase("returnedTotal"); }, readSale},
        RefusedCase{"real for an integer", cartItemJson, [](Json& j) { j["quantity"] = 2.5; }, readCartItem},
        RefusedCase{"whole real for an integer", cartItemJson, [](Json& j) { j["quantity"] = 2.0; },
                    readCartItem},
        RefusedCase{"number for a text", saleJson, [](Json& j) { j["paymentMethod"] = 5; }, readSale},
        RefusedCase{"text for a real", saleJson, [](Json& j) { j["total"] = "11.6"; }, readSale},
        RefusedCase{"1 for a boolean",
                    [] {
                        return CartInstance{.id = "c",
                                            .userId = "u",
                                            .name = "Cart 1",
                                            .isActive = false,
                                            .discountType = std::nullopt,
                                            .discountValue = 0.0}
                            .toJson();
                    },
                    [](Json& j) { j["isActive"] = 1; },
                    [](const Json& j) { (void)CartInstance::fromJson(j); }},
        RefusedCase{"unparsable date text", saleJson, [](Json& j) { j["createdAt"] = "yesterday"; },
                    readSale},
        RefusedCase{"date beyond the range", saleJson, [](Json& j) { j["createdAt"] = 8640000000000001LL; },
                    readSale},
        RefusedCase{"unknown enumeration name", cartItemJson,
                    [](Json& j) { j["sendStrategy"] = "Immediate"; }, readCartItem},
        RefusedCase{"tax breakdown as JSON text", saleJson,
                    [](Json& j) { j["taxBreakdown"] = R"({"items":[]})"; }, readSale},
        RefusedCase{"image byte out of range", [] { return sampleProduct().toJson(); },
                    [](Json& j) {
                        // 256 is one past the largest byte; the 1 beside it is valid, so a single
                        // bad element is enough to refuse the record.
                        j["images"] = Json::array({Json::array({1, 256})});
                    },
                    [](const Json& j) { (void)Product::fromJson(j); }},
        RefusedCase{"image text that is no base64", [] { return sampleProduct().toJson(); },
                    [](Json& j) { j["images"] = Json::array({"not base64!"}); },
                    [](const Json& j) { (void)Product::fromJson(j); }},
        RefusedCase{"not an object", saleJson, [](Json& j) { j = Json::array(); }, readSale}));

// Catches the error by hand because the message matters here. Only a part of it is searched for,
// which leaves its remaining wording free.
TEST(RecordJsonReadTest, UnknownEnumerationNameNamesTheProblem) {
    Json json = sampleCartItem().toJson();
    json["sendStrategy"] = "later";
    try {
        (void)CartItem::fromJson(json);
        // Reached only if the read succeeds; without it the test would pass with no error thrown.
        FAIL() << "no error";
    } catch (const RecordReadError& error) {
        EXPECT_NE(std::string(error.what()).find("No enum value with that name"), std::string::npos)
            << error.what();
    }
}

// The tolerance runs one way: the integer 5 is read as 5.0, whereas a real for an integer is
// refused above. The added items key belongs to no sale column and must not stop the other fields
// from being read.
TEST(RecordJsonReadTest, AcceptsIntegersForRealsAndIgnoresUnknownKeys) {
    Json json = sampleSale().toJson();
    json["subtotal"] = 5;
    json["items"] = Json::array({1, 2});
    const Sale sale = Sale::fromJson(json);
    EXPECT_EQ(sale.subtotal, 5.0);
    EXPECT_EQ(sale.customerId, QString("customer-1"));
}

// For a nullable column a missing key and an explicit null mean the same. For a NOT NULL column
// both are refused, as the cases above show.
TEST(RecordJsonReadTest, MissingOrNullNullableKeysGiveEmptyFields) {
    Json json = sampleCartItem().toJson();
    json.erase("notes");
    json["sendStrategy"] = nullptr;
    const CartItem item = CartItem::fromJson(json);
    EXPECT_EQ(item.notes, std::nullopt);
    EXPECT_EQ(item.sendStrategy, std::nullopt);
}

// An empty list of items is still a breakdown. Folding it into std::nullopt would make the two
// states equal and lose the difference on the next write.
TEST(RecordJsonReadTest, EmptyTaxBreakdownObjectIsNotAnEmptyField) {
    Json json = sampleSale().toJson();
    json["taxBreakdown"] = Json::object({{"items", Json::array()}});
    const Sale withBreakdown = Sale::fromJson(json);
    // Asserted, since the next line dereferences the optional.
    ASSERT_TRUE(withBreakdown.taxBreakdown.has_value());
    EXPECT_TRUE(withBreakdown.taxBreakdown->items().isEmpty());
    EXPECT_NE(withBreakdown, sampleSale());
}

TEST(RecordJsonReadTest, ImagesAreWrittenAsBase64AndReadInBothForms) {
    const Product product = sampleProduct();
    Json json = product.toJson();
    // The bits of 00 ff split into 000000, 001111 and 111100, which are A, P and 8 in base64; one
    // = pads the group.
    EXPECT_EQ(json["images"], Json::array({"AP8="}));
    EXPECT_EQ(Product::fromJson(json), product);

    // The second form lists each image as byte numbers. It must give the same record as the base64
    // form.
    json["images"] = Json::array({Json::array({0, 255})});
    EXPECT_EQ(Product::fromJson(json), product);

    // Null gives an empty field, not an empty list of images.
    json["images"] = nullptr;
    EXPECT_EQ(Product::fromJson(json).images, std::nullopt);
}

// The expected instant and zone are kept apart, because two QDateTime values can name the same
// instant with different time specs.
struct DateCase {
    const char* name;
    Json value;
    qint64 epochMilliseconds;
    bool utc;
};

void PrintTo(const DateCase& c, std::ostream* out) {
    *out << c.name;
}

class JsonDateTest : public ::testing::TestWithParam<DateCase> {};

// The zone is checked through timeSpec, since comparing the instants would not notice a UTC date
// read as local.
TEST_P(JsonDateTest, ReadsTheInstantInItsZone) {
    Json json = sampleSale().toJson();
    json["createdAt"] = GetParam().value;
    const QDateTime read = Sale::fromJson(json).createdAt;
    EXPECT_EQ(read.toMSecsSinceEpoch(), GetParam().epochMilliseconds);
    EXPECT_EQ(read.timeSpec() == Qt::UTC, GetParam().utc);
}

// Numbers and text without a zone come out local; text with Z or an offset comes out as UTC.
// 23:13:20+01:00 is 22:13:20Z, hence 1700000000000. Microseconds are cut to milliseconds, so
// .123456 gives .123. The last expectation is computed from a local QDateTime, which keeps the
// case valid in whatever zone the tests run.
INSTANTIATE_TEST_SUITE_P(
    Records, JsonDateTest,
    ::testing::Values(
        DateCase{"epoch milliseconds", 1700000000123LL, 1700000000123LL, false},
        DateCase{"text with Z", "2023-11-14T22:13:20.123Z", 1700000000123LL, true},
        DateCase{"text with offset", "2023-11-14T23:13:20+01:00", 1700000000000LL, true},
        DateCase{"text with microseconds", "2023-11-14T22:13:20.123456Z", 1700000000123LL, true},
        DateCase{"text without zone", "2023-11-14T22:13:20",
                 QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20)).toMSecsSinceEpoch(), false}));

// QDateTime's own == compares instants only, so record equality has to look at the zone as well.
// Milliseconds are read as local time and the Z text as UTC, which makes the two sales unequal.
TEST(RecordJsonReadTest, SameInstantAsLocalAndAsUtcGivesUnequalRecords) {
    Json json = sampleSale().toJson();
    const Sale local = Sale::fromJson(json);
    json["createdAt"] = "2023-11-14T22:13:20Z";
    const Sale utc = Sale::fromJson(json);
    EXPECT_EQ(local.createdAt.toMSecsSinceEpoch(), utc.createdAt.toMSecsSinceEpoch());
    EXPECT_NE(local, utc);
}

} // namespace
} // namespace brixo
