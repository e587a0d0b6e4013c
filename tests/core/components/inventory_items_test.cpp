/*
 * Checks how products and ingredients are turned into view models, listed with a search, and shown
 * in detail. Two helpers build records with fixed prices and codes, and the cases vary the stock,
 * images, area and recipe. The records pass through fromEntity, fromProduct or fromIngredient, and
 * the results go to InventoryItemListModel or InventoryItemDetails. The expected texts cover the
 * differences between the two kinds, such as whole against fractional stock and a sale price only
 * products have.
 */
#include "core/components/inventory_item_details.h"
#include "core/components/inventory_item_list_model.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace brixo {
namespace {

Product product(QString name, qint64 stock, qint64 stockMin, std::optional<QList<QByteArray>> images = {}) {
    Product row{};
    // The id is built from the name, so this line must come before the name is moved away.
    row.id = name + QStringLiteral("-id");
    row.name = std::move(name);
    row.code = QStringLiteral("P1");
    row.unitaryPriceBuy = 1.5;
    row.unitaryPriceSell = 3;
    row.stock = stock;
    row.stockMin = stockMin;
    // An absent list and an empty one are different values, and a test below relies on both
    // getting through unchanged.
    row.images = std::move(images);
    row.taxId = QStringLiteral("tax");
    row.active = true;
    return row;
}

Ingredient ingredient(QString name, double stock, double stockMin) {
    Ingredient row{};
    row.id = name + QStringLiteral("-id");
    row.name = std::move(name);
    // This code contains "cafe", which lets the search test show that codes are not searched.
    row.code = QStringLiteral("CAFE-9");
    row.unitaryPriceBuy = 2.25;
    row.stock = stock;
    row.stockMin = stockMin;
    row.unit = UnitType::g;
    return row;
}

// Low means below the minimum: 5 of 5 is not low, 4 of 5 is. With strict comparison an item with
// no stock and a minimum of 0 raises no warning.
TEST(InventoryItemViewModelTest, LowStockIsStrict) {
    struct Case {
        double stock, stockMin;
        bool low;
    };
    for (const auto& c : {Case{5, 5, false}, Case{4, 5, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.stock << " / " << c.stockMin);
        EXPECT_EQ(
            ProductViewModel::fromEntity(product("p", qint64(c.stock), qint64(c.stockMin))).isStockMin(),
            c.low);
    }
    // Ingredient stock is fractional. Cut to whole numbers, 0.5 and 0.75 would both be 0 and the
    // item would not count as low.
    EXPECT_TRUE(IngredientViewModel::fromIngredient(ingredient("i", 0.5, 0.75)).isStockMin());
}

TEST(InventoryItemViewModelTest, ImagesAndRecipeKeepAbsentApartFromEmpty) {
    const auto none = ProductViewModel::fromEntity(product("p", 1, 0));
    EXPECT_FALSE(none.images.has_value());
    EXPECT_FALSE(none.hasImages());
    EXPECT_FALSE(none.ingredients.has_value()) << "fromEntity loads no recipe";
    const auto empty = ProductViewModel::fromEntity(product("p", 1, 0, QList<QByteArray>{}));
    ASSERT_TRUE(empty.images.has_value());
    EXPECT_FALSE(empty.hasImages());
    // Neither has images to show, yet the two must not compare equal, or the difference between
    // absent and empty would be lost.
    EXPECT_NE(none, empty);

    const auto ab = ProductViewModel::fromEntity(product("p", 1, 0, QList<QByteArray>{"a", "b"}));
    const auto ba = ProductViewModel::fromEntity(product("p", 1, 0, QList<QByteArray>{"b", "a"}));
    EXPECT_TRUE(ab.hasImages());
    EXPECT_NE(ab, ba) << "image order counts";

    const auto recipe = ProductViewModel::fromProduct(
        product("p", 1, 0),
        QList{ProductIngredientsModel::fromProductIngredient(ingredient("milk", 1, 0), 0.25)});
    EXPECT_EQ(recipe.ingredients->front().ingredient.name, QStringLiteral("milk"));
    // The two sides differ only in the recipe, so the recipe has to take part in the hash.
    EXPECT_NE(qHash(recipe), qHash(ProductViewModel::fromEntity(product("p", 1, 0))));
}

class InventoryItemListModelTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "inventory_items_test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }

    // The names are chosen for the search: one has an accent, and one has two spaces in a row. The
    // stock of 0.004 is there to check rounding.
    void SetUp() override {
        model.setItems(
            {ProductViewModel::fromEntity(product(QStringLiteral("Café con leche"), 12, 2)),
             IngredientViewModel::fromIngredient(ingredient(QStringLiteral("Sugar  cane"), 0.004, 1)),
             ProductViewModel::fromEntity(product(QStringLiteral("Tea"), 3, 5))});
    }

    // Reads the rows through the model's own interface, so it returns what is left after the
    // current query.
    QStringList names() const {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out.append(model.data(model.index(row), InventoryItemListModel::NameRole).toString());
        return out;
    }

    InventoryItemListModel model;
    // Watches the model during each test and aborts when its signals and rows disagree. It must be
    // declared after the model, whose address it takes and which has to outlive it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// The query is not trimmed: two spaces find just the name that holds two in a row, as the other
// names have single spaces or none. "cafe-9" finds nothing because it matches a code and no name.
TEST_F(InventoryItemListModelTest, SearchesNamesOnlyIgnoringAccentsAndCase) {
    struct Case {
        const char* query;
        QStringList names;
    };
    const Case cases[] = {
        {"", {"Café con leche", "Sugar  cane", "Tea"}},
        {"CAFE", {"Café con leche"}},
        {"cafe-9", {}},
        {"  ", {"Sugar  cane"}},
        {"e", {"Café con leche", "Sugar  cane", "Tea"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        model.setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(names(), c.names);
    }
}

TEST_F(InventoryItemListModelTest, RolesCarryTheTextsOfTheSearchAndTheCard) {
    const auto row = [this](int r, int role) { return model.data(model.index(r), role); };
    // The search text shows the purchase price of 1.5, while the card shows the sale price of 3.
    EXPECT_EQ(row(0, InventoryItemListModel::PriceTextRole).toString(), QStringLiteral("Unit price: $1.50"));
    EXPECT_EQ(row(0, InventoryItemListModel::StockTextRole).toString(), QStringLiteral(" · 12 in stock"));
    EXPECT_DOUBLE_EQ(row(0, InventoryItemListModel::CardPriceRole).toDouble(), 3) << "a product's sale price";
    // 0.004 is rounded to 0 for display, but the low-stock check below still uses the exact amount
    // against the minimum of 1.
    EXPECT_EQ(row(1, InventoryItemListModel::StockTextRole).toString(), QStringLiteral(" · 0 g in stock"));
    EXPECT_TRUE(row(1, InventoryItemListModel::LowStockRole).toBool());
    // An ingredient has no sale price, so its card shows the purchase price of 2.25.
    EXPECT_DOUBLE_EQ(row(1, InventoryItemListModel::CardPriceRole).toDouble(), 2.25);
    EXPECT_EQ(row(2, InventoryItemListModel::StockChipRole).toString(), QStringLiteral("3 available"));
    QSignalSpy chosen(&model, &InventoryItemListModel::chosen);
    model.setQuery(QStringLiteral("tea"));
    // Positions refer to the filtered rows: 0 is now Tea, the third item of the full list. itemAt
    // counts in the same way.
    model.choose(0);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("Tea"));
    EXPECT_EQ(std::get<ProductViewModel>(model.itemAt(0)).name, QStringLiteral("Tea"));
}

TEST(InventoryItemDetailsTest, ShowsWhatEachKindHas) {
    struct Case {
        const char* name;
        InventoryItemViewModel item;
        bool isProduct, production;
        const char* stock;
        const char* area;
        int recipeRows;
    };
    Product withArea = product("Latte", 3, 1);
    withArea.areaId = QStringLiteral("bar");
    Product deletedArea = product("Mocha", 3, 1);
    // No area with this id is given to the details, so the name falls back to "-", the same text
    // an ingredient gets.
    deletedArea.areaId = QStringLiteral("gone");
    const auto milk = IngredientViewModel::fromIngredient(ingredient("Milk", 3, 1));
    const Case cases[] = {
        {"ingredient", IngredientViewModel::fromIngredient(ingredient("Milk", 3, 1)), false, false, "3.0",
         "-", 0},
        {"product, empty recipe", ProductViewModel::fromProduct(withArea, QList<ProductIngredientsModel>{}),
         true, false, "3", "Bar", 0},
        {"product, one line",
         ProductViewModel::fromProduct(withArea, QList<ProductIngredientsModel>{{milk, 0.25}}), true, true,
         "3", "Bar", 1},
        {"area deleted", ProductViewModel::fromEntity(deletedArea), true, false, "3", "-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InventoryItemDetails details;
        details.setAreas({{QStringLiteral("bar"), QStringLiteral("Bar")}});
        details.setItem(c.item);
        EXPECT_EQ(details.isProduct(), c.isProduct);
        // The cost counts as production only when the recipe has at least one line. An empty
        // recipe gives the same answer as none.
        EXPECT_EQ(details.costIsProduction(), c.production);
        // Ingredient stock keeps one decimal, "3.0", because it can be fractional, while product
        // stock is a whole number, "3".
        EXPECT_EQ(details.stockText(), QString::fromLatin1(c.stock));
        EXPECT_EQ(details.areaName(), QString::fromLatin1(c.area));
        EXPECT_EQ(details.recipeRows().size(), c.recipeRows);
        // NaN stands for the missing price. It is not equal even to itself, so it has to be tested
        // with isnan.
        EXPECT_EQ(std::isnan(details.sellPrice()), !c.isProduct) << "an ingredient has no sale price";
    }
}

TEST(InventoryItemDetailsTest, RecipeQuantitiesNameTheUnit) {
    Ingredient beans = ingredient("Beans", 1, 0);
    beans.unit = UnitType::kg;
    Ingredient cups = ingredient("Cups", 1, 0);
    cups.unit = UnitType::piece;
    InventoryItemDetails details;
    details.setItem(ProductViewModel::fromProduct(
        product("Espresso", 1, 0),
        QList<ProductIngredientsModel>{{IngredientViewModel::fromIngredient(beans), 0.25},
                                       {IngredientViewModel::fromIngredient(cups), 2}}));
    const QVariantList rows = details.recipeRows();
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap()["quantity"].toString(), "0.25 kg");
    // At least one decimal is written and more when needed: 2 becomes "2.0" and 0.25 stays as it
    // is.
    EXPECT_EQ(rows[1].toMap()["quantity"].toString(), "2.0 piece");
    // The product helper sets no description, and the dash stands in for it.
    EXPECT_EQ(details.description(), "-");
}

} // namespace
} // namespace brixo
