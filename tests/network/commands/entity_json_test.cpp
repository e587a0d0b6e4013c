/*
 * Pins the JSON that the record writers produce: which keys appear, in what order, and how dates,
 * images, enumerations and absent values are rendered. A table of cases feeds one parameterized
 * test that runs a writer on a default record and compares its top-level keys with a
 * comma-separated list. The tests after it fill chosen fields and look at the values themselves.
 * Records are built in memory by each test, with one constant timestamp as the only shared value,
 * so the tests can run in any order.
 */
#include "data/records/area.h"
#include "data/records/audit_log.h"
#include "data/records/cart_instance.h"
#include "data/records/cart_item.h"
#include "data/records/comanda.h"
#include "data/records/comanda_item.h"
#include "data/records/currency.h"
#include "data/records/customer.h"
#include "data/records/exchange_rate.h"
#include "data/records/expense.h"
#include "data/records/expense_category.h"
#include "data/records/fixed_expense.h"
#include "data/records/ingredient.h"
#include "data/records/merma.h"
#include "data/records/payment_method.h"
#include "data/records/pre_sale.h"
#include "data/records/product.h"
#include "data/records/product_category.h"
#include "data/records/product_ingredient.h"
#include "data/records/purchase.h"
#include "data/records/purchase_item.h"
#include "data/records/sale.h"
#include "data/records/sale_item.h"
#include "data/records/sale_return.h"
#include "data/records/sale_return_item.h"
#include "data/records/stock_movement.h"
#include "data/records/supplier.h"
#include "data/records/tax.h"
#include "data/records/user.h"
#include "data/records/user_area.h"
#include "data/records/working_turn.h"
#include "network/commands/entity_json.h"

#include <functional>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Built without a zone, so Qt takes it as local time and the expected text carries no offset. The
// one-digit month, day and second also show that the text is padded with zeros.
const QDateTime kStored(QDate(2024, 5, 1), QTime(13, 45, 7));

// Gathers the member names in the order the iteration yields them and does not sort, so comparing
// two such lists also compares order. Only the top level is read: the members of a nested object
// do not appear.
std::vector<std::string> keysOf(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    return keys;
}

// Turns "id, name" into the two parts id and name. A space is dropped wherever it stands, not just
// after a comma, so a key with a space in it could not be expressed. An empty text gives one empty
// part, not an empty list.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    // The added comma closes the last part: for "a,b" the loop sees "a,b,", and without it b would
    // stay in part and be lost. The joined string is a temporary, which the range-for keeps alive
    // until the loop ends.
    for (const char c : text + ",") {
        if (c == ',') {
            parts.push_back(part);
            part.clear();
        } else if (c != ' ') {
            part += c;
        }
    }
    return parts;
}

// One row of the table. The two pointers refer to string literals, which live as long as the
// program, so a case can be copied freely without owning its texts.
struct KeysCase {
    // Becomes the last piece of the generated test name. GoogleTest wants such names unique within
    // the suite and made of letters, digits and underscores, so a variant gets a label of its own,
    // as productWithoutImages does.
    const char* entity;
    // Called inside the test body and not while the table is built, so a writer that throws fails
    // its own case instead of stopping the program during static initialization.
    std::function<Json()> write;
    // Long lists are split over several literals, which the compiler joins without adding
    // anything. Each piece but the last must therefore end with its own comma, or two keys would
    // run together into one.
    const char* keys;
};

// Holds no state; it ties the parameter type to the test below.
class EntityJsonKeysTest : public testing::TestWithParam<KeysCase> {};

// A missing, extra or moved key makes the two vectors differ. A field added to a writer therefore
// needs its key at the same place in the table.
TEST_P(EntityJsonKeysTest, WritesExactlyTheKeysInOrder) {
    const Json json = GetParam().write();
    EXPECT_EQ(keysOf(json), split(GetParam().keys));
}

// Each writer over a default row: every key is present whatever the values hold.
const KeysCase kKeyCases[] = {
    {"product", [] { return productToJson(Product{}); },
     "id, name, code, unitaryPriceBuy, unitaryPriceSell, stock, stockMin, description, active, images, "
     "areaId, "
     "taxId, categoryId, createdAt, updatedAt"},
    {"productWithoutImages", [] { return productToJson(Product{}, false); },
     "id, name, code, unitaryPriceBuy, unitaryPriceSell, stock, stockMin, description, active, areaId, "
     "taxId, "
     "categoryId, createdAt, updatedAt"},
    {"currency", [] { return currencyToJson(Currency{}); }, "id, code, name, exchangeRate, symbol, isBase"},
    {"ingredient", [] { return ingredientToJson(Ingredient{}); },
     "id, name, code, unitaryPriceBuy, stock, stockMin, description, unit, images, createdAt, updatedAt"},
    {"ingredientWithoutImages", [] { return ingredientToJson(Ingredient{}, false); },
     "id, name, code, unitaryPriceBuy, stock, stockMin, description, unit, createdAt, updatedAt"},
    {"user", [] { return userToJson(User{}, {}); },
     "id, name, role, avatarPath, modules, createdAt, updatedAt"},
    {"sale", [] { return saleToJson(Sale{}); },
     "id, subtotal, discount, discountType, discountValue, taxRate, taxAmount, taxBreakdown, total, "
     "paymentMethod, amountPaid, change, evidence, createdAt, workingTurnId, currencyId, exchangeRate, "
     "customerId, servedByUserId, returnedTotal"},
    {"saleItem", [] { return saleItemToJson(SaleItem{}); },
     "id, saleId, productId, quantity, price, total, discountType, discountValue, discountAmount, "
     "returnedQuantity"},
    {"workingTurn", [] { return workingTurnToJson(WorkingTurn{}); },
     "id, openedByUserId, closedByUserId, startTime, endTime, initialCash, accumulatedSales, declaredCash, "
     "notes"},
    {"customer", [] { return customerToJson(Customer{}); },
     "id, name, phone, email, address, notes, defaultDiscountType, defaultDiscountValue, createdAt, "
     "updatedAt"},
    {"supplier", [] { return supplierToJson(Supplier{}); },
     "id, name, contact, phone, email, address, notes, createdAt, updatedAt"},
    {"expense", [] { return expenseToJson(Expense{}); },
     "id, category, description, amount, userId, createdAt"},
    {"purchase", [] { return purchaseToJson(Purchase{}); },
     "id, supplierId, total, notes, userId, workingTurnId, createdAt"},
    {"purchaseItem", [] { return purchaseItemToJson(PurchaseItem{}); },
     "id, purchaseId, ingredientId, productId, quantity, unitaryPriceBuy, total"},
    {"saleReturn", [] { return saleReturnToJson(SaleReturn{}); },
     "id, saleId, reason, notes, userId, total, createdAt"},
    {"saleReturnItem", [] { return saleReturnItemToJson(SaleReturnItem{}); },
     "id, returnId, saleItemId, quantity"},
    {"stockMovement", [] { return stockMovementToJson(StockMovement{}); },
     "id, entityType, entityId, movementType, quantity, reason, userId, workingTurnId, createdAt"},
    {"appSetting", [] { return appSettingToJson("k", "v"); }, "key, value"},
    {"area", [] { return areaToJson(Area{}); },
     "id, name, description, iconCode, colorValue, active, createdAt, updatedAt"},
    {"comanda", [] { return comandaToJson(Comanda{}); },
     "id, areaId, preSaleId, saleId, workingTurnId, status, dependsOnProductId, cancellationReason, "
     "turnNumber, "
     "priority, createdAt, updatedAt"},
    {"comandaItem", [] { return comandaItemToJson(ComandaItem{}); },
     "id, comandaId, productId, quantity, notes"},
    {"userArea", [] { return userAreaToJson(UserArea{}); }, "id, userId, areaId"},
    {"preSale", [] { return preSaleToJson(PreSale{}); },
     "id, cartInstanceId, saleId, status, createdAt, updatedAt"},
    {"merma", [] { return mermaToJson(Merma{}); },
     "id, entityType, entityId, reason, quantity, description, userId, workingTurnId, createdAt"},
    {"expenseCategory", [] { return expenseCategoryToJson(ExpenseCategory{}); },
     "id, name, iconCode, colorValue, createdAt"},
    {"cartInstance", [] { return cartInstanceToJson(CartInstance{}); },
     "id, userId, name, isActive, discountType, discountValue"},
    {"cartItem", [] { return cartItemToJson(CartItem{}); },
     "id, cartInstanceId, productId, quantity, discountType, discountValue, sendStrategy, "
     "dependsOnProductId, notes"},
    {"fixedExpense", [] { return fixedExpenseToJson(FixedExpense{}); },
     "id, category, description, amount, userId, frequency, frequencyInterval, scheduleData, "
     "lastGeneratedDate, "
     "endDate, active, createdAt"},
    {"paymentMethod", [] { return paymentMethodToJson(PaymentMethod{}); },
     "id, label, iconCode, colorValue, requiresEvidence, isBuiltIn, active, sortOrder, createdAt, updatedAt"},
    {"tax", [] { return taxToJson(Tax{}); },
     "id, name, rate, isActive, startDate, endDate, note, iconCode, colorValue, createdAt, updatedAt"},
    {"productCategory", [] { return productCategoryToJson(ProductCategory{}); },
     "id, name, iconCode, colorValue, createdAt"},
    {"exchangeRate", [] { return exchangeRateToJson(ExchangeRate{}); }, "id, currencyId, rate, createdAt"},
    {"auditLog", [] { return auditLogToJson(AuditLog{}); },
     "id, action, entityType, entityId, details, userId, userName, userRole, createdAt"},
    {"productIngredient", [] { return productIngredientToJson(ProductIngredient{}); },
     "productId, ingredientId, quantity"},
};

// Makes one test per row and names it after the label, so a failure ends in "/sale" and not in a
// position that shifts when rows are inserted.
INSTANTIATE_TEST_SUITE_P(AllKinds, EntityJsonKeysTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.entity); });

// The kind of a value must survive the conversion: a double stays a float, a count stays an
// integer, and an unset field becomes null instead of vanishing.
TEST(EntityJsonTest, ProductValuesKeepTheirKinds) {
    Product product{};
    product.id = "p1";
    product.name = "Café";
    // A whole number is the telling case, since 12.0 could easily turn into the integer 12 on the
    // way; the check below needs it to remain a float.
    product.unitaryPriceSell = 12.0;
    product.stock = 7;
    product.active = true;
    product.createdAt = kStored;
    product.images = QList<QByteArray>{QByteArray("ab")};
    const Json json = productToJson(product);
    EXPECT_EQ(json["name"], "Café");
    EXPECT_TRUE(json["unitaryPriceSell"].is_number_float());
    EXPECT_TRUE(json["stock"].is_number_integer());
    EXPECT_EQ(json["active"], true);
    // Milliseconds are written even when they are zero, and no zone suffix follows.
    EXPECT_EQ(json["createdAt"], "2024-05-01T13:45:07.000");
    // Neither updatedAt nor description was assigned. The json value is const, so operator[]
    // cannot insert a missing key, and these lookups rely on the key being present.
    EXPECT_TRUE(json["updatedAt"].is_null());
    EXPECT_TRUE(json["description"].is_null());
    // Images are written as base64 text. The two bytes of "ab" are 16 bits, which fill two groups
    // of six and part of a third, giving Y, W and I, and one = pads the result to four characters.
    EXPECT_EQ(json["images"], Json::array({"YWI="}));
    // Makes the optional empty, which means no list at all and is not the same as a list with no
    // images in it.
    product.images.reset();
    EXPECT_TRUE(productToJson(product)["images"].is_null());
}

// The written text is the enumerator's own name, trailing underscore included, so whoever reads
// this JSON must expect "in_" and "return_", not "in" and "return".
TEST(EntityJsonTest, EnumerationsAreWrittenByName) {
    StockMovement movement{};
    movement.movementType = MovementType::in_;
    movement.entityType = StockEntityType::ingredient;
    EXPECT_EQ(stockMovementToJson(movement)["movementType"], "in_");
    EXPECT_EQ(stockMovementToJson(movement)["entityType"], "ingredient");

    AuditLog entry{};
    entry.action = AuditAction::return_;
    EXPECT_EQ(auditLogToJson(entry)["action"], "return_");
    // No role was set on the entry, and null says so; a default role name here would look like a
    // real one.
    EXPECT_TRUE(auditLogToJson(entry)["userRole"].is_null());

    CartItem line{};
    EXPECT_TRUE(cartItemToJson(line)["sendStrategy"].is_null());
}

// The key is there in both states. Once set, even a default breakdown is an object with an items
// member; while unset, the value is null.
TEST(EntityJsonTest, SaleTaxBreakdownIsItsObjectOrNull) {
    Sale sale{};
    EXPECT_TRUE(saleToJson(sale)["taxBreakdown"].is_null());
    sale.taxBreakdown = SaleTaxBreakdown{};
    EXPECT_TRUE(saleToJson(sale)["taxBreakdown"].contains("items"));
}

TEST(EntityJsonTest, UserCarriesModulesButNeverThePassword) {
    User user{};
    user.id = "u1";
    user.password = "secret-hash";
    user.role = UserRole::admin;
    // The modules come in as a separate argument beside the record, and the array keeps the order
    // in which they were passed.
    const Json json = userToJson(user, {BrixoModules::pos, BrixoModules::inventory});
    EXPECT_FALSE(json.contains("password"));
    // Searching the whole text also catches the value under another key or deeper inside, which
    // the key check alone would miss.
    EXPECT_EQ(json.dump().find("secret-hash"), std::string::npos);
    EXPECT_EQ(json["role"], "admin");
    EXPECT_EQ(json["modules"], Json::array({"pos", "inventory"}));
}

// With equal fields the two writers must give equal objects, so a change to one of them has to be
// made in the other as well.
TEST(EntityJsonTest, CategoriesOfBothKindsWriteTheSameObject) {
    ExpenseCategory expense{};
    expense.id = "c1";
    expense.name = "Luz";
    expense.iconCode = 58825;
    expense.createdAt = kStored;
    ProductCategory product{};
    product.id = "c1";
    product.name = "Luz";
    product.iconCode = 58825;
    product.createdAt = kStored;
    EXPECT_EQ(expenseCategoryToJson(expense), productCategoryToJson(product));
    // colorValue was set on neither record, so the equality above also covers an absent value.
    EXPECT_TRUE(productCategoryToJson(product)["colorValue"].is_null());
}

} // namespace
} // namespace brixo
