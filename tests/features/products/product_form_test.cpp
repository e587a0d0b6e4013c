/*
 * Checks the product form's data layer without a window or a database: building and rebuilding a
 * form from a model, its validators, and the conversion of rows and view models into save
 * parameters. It then checks the arithmetic behind the suggested sale price, where expenses become
 * a monthly cost, that cost and the sales figures become a cost per sale and a margin, and those
 * two turn a buy price into a suggestion. The last test covers the currency shown beside a price
 * field.
 */
#include "core/components/dirty_tracker.h"
#include "core/forms/form_group.h"
#include "core/forms/form_validators.h"
#include "data/providers/catalogue_editing.h"
#include "data/records/fixed_expense.h"
#include "data/records/product.h"
#include "features/products/product_form.h"
#include "features/products/suggested_price.h"

#include <QSet>
#include <gtest/gtest.h>

namespace brixo::products {
namespace {

// The id doubles as the name, so a failed comparison tells which ingredient was meant.
IngredientViewModel ingredient(const QString& id, double price, UnitType unit = UnitType::kg) {
    IngredientViewModel item;
    item.id = id;
    item.name = id;
    item.unitaryPriceBuy = price;
    item.unit = unit;
    return item;
}

// The buy price of 1 deliberately differs from the recipe's cost, 1.5 * 2 + 4 * 0.25 + 1 * 1 = 5.
// Reading the model back whole therefore also shows that the form itself does not recompute the
// price. Three lines make a change of order visible.
ProductFormModel cafe() {
    ProductFormModel model;
    model.name = QStringLiteral("Café");
    model.code = QStringLiteral("C1");
    model.priceBuy = 1;
    model.priceSell = 2;
    model.stock = 5;
    model.ingredients = {
        {ingredient("flour", 1.5), 2}, {ingredient("milk", 4), 0.25}, {ingredient("salt", 1), 1}};
    return model;
}

TEST(ProductFormTest, LinesPathsAndValues) {
    ProductFormBuilder builder(cafe(), nullptr);
    ProductForm& form = builder.form();
    const auto lines = form.ingredientsProductIngredientFormModelForm();
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].path(), QStringLiteral("ingredients.%1").arg(i));
    EXPECT_EQ(form.model(), cafe()) << "the model reads back whole, the recipe in order";

    // Without a model the form still has its ingredients control, holding no lines.
    ProductFormBuilder empty(std::nullopt, nullptr);
    EXPECT_EQ(empty.form().ingredientsControl()->count(), 0);
}

TEST(ProductFormTest, ValidatorsAndEmptyValues) {
    ProductFormBuilder builder(std::nullopt, nullptr);
    ProductForm& form = builder.form();
    // A name made of spaces alone counts as missing.
    form.nameControl()->setValue(QStringLiteral("   "));
    EXPECT_EQ(form.nameControl()->firstError(), QStringLiteral("required"));

    // The editor's validators, set without running.
    form.priceBuyControl()->setValidators({validators::required(), validators::atLeast(0)});
    form.stockControl()->setValidators({validators::atLeast(0)});
    form.priceBuyControl()->setValue(0.0);
    EXPECT_TRUE(form.priceBuyControl()->valid());
    // The minimum is inclusive: 0.0 passed above and -0.01 is the first value to fail.
    form.priceBuyControl()->setValue(-0.01);
    EXPECT_EQ(form.priceBuyControl()->firstError(), QStringLiteral("min"));

    EXPECT_TRUE(form.stockControl()->valid()) << "never changed: its minimum has not run";
    // An empty stock control reads as 0 in the raw model, although the control itself holds no
    // value.
    EXPECT_EQ(form.rawModel().stock, 0);
    EXPECT_TRUE(form.rawModel().active) << "an empty active reads true";
    // Setting and then emptying the field makes the validator run, and an empty value then fails
    // the minimum. The same emptiness passed above only because nothing had triggered the check.
    form.stockControl()->setValue(4);
    form.stockControl()->setValue(QVariant());
    EXPECT_EQ(form.stockControl()->firstError(), QStringLiteral("min"));

    // The quantity validator comes with the added line; the test sets none itself.
    form.addIngredientsItem({ingredient("flour", 1), 0});
    auto* quantity = form.ingredientsProductIngredientFormModelForm().first().quantityControl();
    EXPECT_TRUE(quantity->valid()) << "a quantity of 0 is valid";
    quantity->setValue(-1.0);
    EXPECT_EQ(quantity->firstError(), QStringLiteral("min"));
}

TEST(ProductFormTest, RowCarriesNoRecipeViewModelDoes) {
    Product row{};
    row.id = QStringLiteral("p1");
    row.name = QStringLiteral("Pan");
    row.code = QStringLiteral("P1");
    row.unitaryPriceBuy = 1;
    row.unitaryPriceSell = 3;
    row.stock = 4;
    row.active = true;
    const QList<ProductIngredientsModel> recipe{{ingredient("flour", 1.5), 2}};
    const ProductViewModel viewModel = ProductViewModel::fromProduct(row, recipe);

    // A database row has no recipe, so parameters built from it carry an empty list, which here
    // means unknown and not that the product has no ingredients. Use the view model when the
    // recipe matters.
    EXPECT_TRUE(UpsertProductParam::fromProduct(row).product.ingredients.isEmpty());
    const UpsertProductParam fromList = UpsertProductParam::fromProductViewModel(viewModel);
    ASSERT_EQ(fromList.product.ingredients.size(), 1);
    EXPECT_EQ(fromList.product.ingredients[0].quantity, 2);
    EXPECT_EQ(fromList.id, QStringLiteral("p1"));
    EXPECT_TRUE(fromList.toString().startsWith(
        QStringLiteral("UpsertProductParam(id: p1, product: ProductFormModel(name: Pan")))
        << fromList.toString().toStdString();
    // Equal parameters must also hash alike, or the set would keep both.
    EXPECT_EQ(QSet<UpsertProductParam>({fromList, fromList}).size(), 1);
}

TEST(ProductFormTest, AnEqualModelKeepsTypedValues) {
    ProductFormBuilder builder(cafe(), nullptr);
    builder.form().nameControl()->setValue(QStringLiteral("Typed"));
    // Rebuilding with an equal model is a no-op, so a repaint cannot wipe what the user typed. A
    // different model, as below, replaces the values, the recipe lines and the initial state
    // together.
    builder.rebuild(cafe());
    EXPECT_EQ(builder.form().nameControl()->value().toString(), QStringLiteral("Typed"));

    ProductFormModel other = cafe();
    other.name = QStringLiteral("Other");
    other.ingredients.removeLast();
    builder.rebuild(other);
    EXPECT_EQ(builder.form().model(), other);
    EXPECT_EQ(builder.form().initial(), other);
}

FixedExpense expense(double amount, FixedExpenseFrequency frequency, qint64 interval, bool active = true) {
    FixedExpense item{};
    item.amount = amount;
    item.frequency = frequency;
    item.frequencyInterval = interval;
    item.active = active;
    return item;
}

TEST(SuggestedPriceTest, FixedCostsMarginAndRounding) {
    using F = FixedExpenseFrequency;
    // Per month: 900 + 50 * 4.33 + 120 / 12 + 5 * 30 / 2 = 900 + 216.5 + 10 + 75 = 1201.5. A week
    // counts as 4.33 to the month, a month as 30 days, and the interval divides the result.
    const std::vector<FixedExpense> example{expense(900, F::monthly, 1), expense(50, F::weekly, 1),
                                            expense(120, F::annual, 1), expense(5, F::daily, 2)};
    EXPECT_DOUBLE_EQ(monthlyFixedCost(example), 1201.5);
    EXPECT_DOUBLE_EQ(monthlyFixedCost({expense(100, F::weekly, 2)}), 216.5);
    // An interval of 0 contributes nothing instead of dividing by zero, and an inactive expense is
    // skipped.
    EXPECT_EQ(monthlyFixedCost({expense(100, F::weekly, 0), expense(100, F::monthly, 1, false)}), 0);

    const SuggestedPriceData data = suggestedPriceData(1201.5, 300, 10000, 3000);
    EXPECT_DOUBLE_EQ(data.fixedCostPerSale, 4.005);
    EXPECT_DOUBLE_EQ(data.margin, 0.30);

    // The price is (buy + fixed cost) / (1 - margin). Without sales the margin falls back to 0.30:
    // 7 / 0.70 = 10. A loss behaves like a margin of 0.01, 5 / 0.99 = 5.05, and 98 % like 0.95, 1
    // / 0.05 = 20. The ties use a margin of 0.5: 4.0625 / 0.5 is exactly 8.125 and goes up, while
    // 2.675 has no exact double and lies just below the tie, giving 2.67.
    const struct {
        const char* what;
        double buy;
        SuggestedPriceData data;
        std::optional<double> price;
    } cases[] = {
        {"example", 2.00, data, 8.58},
        {"no sales", 7.00, suggestedPriceData(0, 0, 0, 0), 10.00},
        {"a loss", 5.00, suggestedPriceData(0, 3, 100, -20), 5.05},
        {"98 % profit", 1.00, suggestedPriceData(0, 3, 100, 98), 20.00},
        {"exact tie goes up", 0.25 * 16.25, {0, 0.5}, 8.13},
        {"stored below the tie", 0.25 * 5.35, {0, 0.5}, 2.67},
        {"zero buy", 0, data, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> price = suggestedSalePrice(c.buy, c.data);
        ASSERT_EQ(price.has_value(), c.price.has_value()) << c.what;
        if (price) {
            EXPECT_DOUBLE_EQ(*price, *c.price) << c.what;
        }
    }
    // Ties move away from zero on the negative side too. -8.125 is exact in binary, so this is a
    // true tie.
    EXPECT_EQ(twoDecimalsTiesAway(-8.125), -8.13);
    EXPECT_EQ(twoDecimalsTiesAway(9.999), 10.0);
}

TEST(PriceFieldCurrencyTest, PrefixExchangeAndBaseCode) {
    const CurrencyViewModel usd{"u", "USD", "Dollar", 1, "$", true};
    const CurrencyViewModel eur{"e", "EUR", "Euro", 0.9, "€", false};
    // The expected values are the prefix, the code and whether a currency other than the base
    // exists. Without a base the prefix is empty and the code falls back to USD, and a lone euro
    // then already counts as another currency.
    const struct {
        const char* what;
        QList<CurrencyViewModel> currencies;
        std::optional<CurrencyViewModel> base;
        PriceFieldCurrency shown;
    } cases[] = {
        {"only the base", {usd}, usd, {"$", "USD", false}},
        {"a second currency", {usd, eur}, usd, {"$", "USD", true}},
        {"no base", {}, std::nullopt, {"", "USD", false}},
        {"no base, a euro", {eur}, std::nullopt, {"", "USD", true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(priceFieldCurrency(c.currencies, c.base), c.shown) << c.what;
}

} // namespace
} // namespace brixo::products
