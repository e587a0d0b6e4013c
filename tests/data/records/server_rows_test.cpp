// The rows a server sends that nest records, and the user row without its password.
#include "data/records/server_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

// Builds the JSON of a server row from known records with their own toJson, nests it as the reader
// expects, reads it back and compares the result with those records. A mismatch can therefore come
// from either direction of the conversion. The builders and constants below are shared by the
// tests and never changed; a test that needs another shape edits its own JSON copy. This time is
// defined first because the constants after it copy it while they are initialised, in the order
// they are written.
const QDateTime rowCreatedAt = QDateTime::fromSecsSinceEpoch(1700000000);

// The id also goes into the code, so products made from different ids differ in two fields and a
// swapped product shows up in a comparison.
Product product(const QString& id) {
    return Product{.id = id,
                   .name = "Tea",
                   .code = "T-" + id,
                   .unitaryPriceBuy = 1.0,
                   .unitaryPriceSell = 2.0,
                   .stock = 4,
                   .stockMin = 1,
                   .description = std::nullopt,
                   .images = std::nullopt,
                   .areaId = "area-1",
                   .taxId = std::nullopt,
                   .categoryId = std::nullopt,
                   .active = true,
                   .createdAt = rowCreatedAt,
                   .updatedAt = std::nullopt};
}

// Only the two ids vary. The line points to "cart-1", the id of the shared cart below.
CartItem cartItem(const QString& id, const QString& productId) {
    return CartItem{.id = id,
                    .cartInstanceId = "cart-1",
                    .productId = productId,
                    .quantity = 2,
                    .discountType = "percentage",
                    .discountValue = 10.0,
                    .sendStrategy = SendStrategy::notSent,
                    .dependsOnProductId = std::nullopt,
                    .notes = std::nullopt};
}

ComandaItem comandaItem(const QString& id, const QString& productId) {
    return ComandaItem{
        .id = id, .comandaId = "comanda-1", .productId = productId, .quantity = 1, .notes = "hot"};
}

const CartInstance cart{.id = "cart-1",
                        .userId = "user-1",
                        .name = "Table 4",
                        .isActive = true,
                        .discountType = std::nullopt,
                        .discountValue = 0.0};

// Its id is the one that comandaItem writes into every item, so the row and its items belong
// together.
const Comanda comanda{.id = "comanda-1",
                      .areaId = "area-1",
                      .preSaleId = "pre-1",
                      .saleId = std::nullopt,
                      .workingTurnId = "turn-1",
                      .status = ComandaStatus::listo,
                      .dependsOnProductId = std::nullopt,
                      .cancellationReason = std::nullopt,
                      .turnNumber = 12,
                      .priority = 0,
                      .createdAt = rowCreatedAt,
                      .updatedAt = std::nullopt};

const Purchase purchase{.id = "purchase-1",
                        .supplierId = std::nullopt,
                        .total = 10.0,
                        .notes = std::nullopt,
                        .userId = "user-1",
                        .workingTurnId = std::nullopt,
                        .createdAt = rowCreatedAt};

// Item and product sit side by side under two keys, not one inside the other. Cart lines and
// comanda lines share this shape, hence the template.
template <class Item> Json line(const Item& item, const Product& itemProduct) {
    return Json::object({{"item", item.toJson()}, {"product", itemProduct.toJson()}});
}

TEST(ServerRowsTest, CartRowNestsTheCartAndItsLinesWithProducts) {
    const Json row =
        Json::object({{"instance", cart.toJson()},
                      {"items", Json::array({line(cartItem("line-1", "p-1"), product("p-1")),
                                             line(cartItem("line-2", "p-2"), product("p-2"))})}});
    const CartWithItems read = readServerCart(row);
    EXPECT_EQ(read.instance, cart);
    ASSERT_EQ(read.items.size(), 2u);
    // The second line is checked because it would expose lines read out of order, or a product
    // paired with the wrong item.
    EXPECT_EQ(read.items[1].first, cartItem("line-2", "p-2"));
    EXPECT_EQ(read.items[1].second, product("p-2"));
}

TEST(ServerRowsTest, ComandaRowNestsTheComandaAndItsItemsWithProducts) {
    const Json row =
        Json::object({{"comanda", comanda.toJson()},
                      {"items", Json::array({line(comandaItem("item-1", "p-1"), product("p-1"))})}});
    const ComandaWithItems read = readServerComanda(row);
    EXPECT_EQ(read.comanda, comanda);
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items[0], std::make_pair(comandaItem("item-1", "p-1"), product("p-1")));
    // A row without the "items" key is valid and reads as having no items.
    EXPECT_TRUE(readServerComanda(Json::object({{"comanda", comanda.toJson()}})).items.empty());
}

TEST(ServerRowsTest, PurchaseRowCarriesItsLinesUnderItems) {
    // The numbers agree with the purchase above: 5 units at 2.0 make its total of 10.
    const PurchaseItem item{.id = "pi-1",
                            .purchaseId = "purchase-1",
                            .ingredientId = "ing-1",
                            .productId = std::nullopt,
                            .quantity = 5.0,
                            .unitaryPriceBuy = 2.0,
                            .total = 10.0};
    // A purchase is flat: its own fields stand at the top level with "items" added among them,
    // where the cart and the comanda are wrapped in a key of their own. Reading the purchase must
    // therefore put up with the extra key.
    Json row = purchase.toJson();
    row["items"] = Json::array({item.toJson()});
    const PurchaseWithItems read = readServerPurchase(row);
    EXPECT_EQ(read.purchase, purchase);
    ASSERT_EQ(read.items.size(), 1u);
    EXPECT_EQ(read.items[0], item);
    EXPECT_TRUE(readServerPurchase(purchase.toJson()).items.empty());
}

TEST(ServerRowsTest, MalformedNestingFailsTheRow) {
    // The list of lines is fine here; it is the missing "instance" that fails the row.
    EXPECT_THROW((void)readServerCart(Json::object({{"items", Json::array()}})), RecordReadError);
    // Leaving "items" out is allowed, but a value that is present and no array is an error, not an
    // empty list.
    EXPECT_THROW((void)readServerComanda(Json::object({{"comanda", comanda.toJson()}, {"items", 3}})),
                 RecordReadError);
    // The outer shape is right and the fault lies one level down: the line has a null item and no
    // product, and that fails the whole row instead of skipping the line.
    EXPECT_THROW(
        (void)readServerCart(Json::object(
            {{"instance", cart.toJson()}, {"items", Json::array({Json::object({{"item", Json()}})})}})),
        RecordReadError);
}

TEST(ServerRowsTest, UserRowWithoutPasswordReadsAnEmptyPassword) {
    // The empty password is the value expected when the server sends none.
    const User user{.id = "user-1",
                    .name = "Ana",
                    .password = "",
                    .role = UserRole::waiter,
                    .avatarPath = std::nullopt,
                    .createdAt = rowCreatedAt,
                    .updatedAt = std::nullopt};
    Json row = user.toJson();
    row.erase("password");
    // The plain reader still insists on the password, so only the server reader makes the
    // exception.
    EXPECT_THROW((void)User::fromJson(row), RecordReadError);
    EXPECT_EQ(readServerUser(row), user);

    // A password that is sent must come through unchanged, not be blanked.
    row["password"] = "pbkdf2:stored";
    EXPECT_EQ(readServerUser(row).password, "pbkdf2:stored");
}

} // namespace
} // namespace brixo
