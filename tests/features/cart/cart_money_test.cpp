/*
 * Checks the arithmetic and value behaviour of the cart view models, built in memory without a
 * database or a notifier. A table of cases feeds one parameterized test, which builds a cart from
 * line specs, a cart discount and tax rates and then follows the money in the order it is derived:
 * subtotal, line discounts, cart discount, taxable base, tax per rate, total. The remaining tests
 * pin down how halves round, how equality, hashing and text forms behave, and which property names
 * QML can read.
 */
#include "features/cart/cart_view_models.h"

#include <QMetaProperty>
#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace brixo {
namespace {

struct LineSpec {
    double price;
    qint64 quantity;
    // Without a kind the line has no discount. With one, value is a percentage or an amount of
    // money.
    std::optional<DiscountType> kind = std::nullopt;
    double value = 0.0;
};

Tax taxOf(const QString& id, double rate) {
    return Tax{.id = id,
               .name = QStringLiteral("Tax ") + id,
               .rate = rate,
               .isActive = true,
               .startDate = std::nullopt,
               .endDate = std::nullopt,
               .note = std::nullopt,
               .iconCode = std::nullopt,
               .colorValue = std::nullopt,
               .createdAt = QDateTime::fromSecsSinceEpoch(0),
               .updatedAt = std::nullopt};
}

CartItemViewModel lineOf(const LineSpec& spec, int index) {
    CartItemViewModel line;
    // Ids follow the position in the cart, p0, p1 and so on; the text form test relies on p0.
    line.product.id = QStringLiteral("p%1").arg(index);
    line.product.name = QStringLiteral("Product %1").arg(index);
    line.product.unitaryPriceSell = spec.price;
    line.quantity = spec.quantity;
    line.discountType = spec.kind;
    line.discountValue = spec.value;
    return line;
}

CartInstanceViewModel cartOf(const std::vector<LineSpec>& lines, std::optional<DiscountType> kind,
                             double value, const std::vector<double>& rates) {
    CartInstanceViewModel cart;
    cart.id = QStringLiteral("cart");
    cart.name = QStringLiteral("Cliente 1");
    for (std::size_t i = 0; i < lines.size(); ++i)
        cart.items.append(lineOf(lines[i], static_cast<int>(i)));
    cart.discountType = kind;
    cart.discountValue = value;
    // Taxes keep the order of the rates, so the breakdown can be compared with them index by
    // index.
    for (std::size_t i = 0; i < rates.size(); ++i)
        cart.activeTaxes.append(taxOf(QStringLiteral("t%1").arg(i), rates[i]));
    return cart;
}

// The inputs of a cart, followed by the figures expected from it in the order they are derived.
struct MoneyCase {
    const char* name;
    std::vector<LineSpec> lines;
    std::optional<DiscountType> kind;
    // A value that is not positive counts as no discount: a percentage of -5 on 4.00 leaves 4.00.
    double value;
    std::vector<double> rates;
    double subtotal;
    // Sum of the line discounts, each rounded to cents and capped at its own line. 15 % of 29.97
    // is 4.4955 and gives 4.50; a fixed 6 on a 4.00 line gives 4.00.
    double itemsDiscount;
    // Taken from what the line discounts leave: 10.00 less 4.00 is 6.00, and half of that is 3.00.
    // A fixed amount is capped at that remainder, so 8 on 5.00 gives 5.00, but it is not rounded:
    // 3.333 stays 3.333.
    double globalDiscount;
    // Line and cart discounts together, rounded to cents. This is where 3.333 becomes 3.33, which
    // leaves a taxable base of 6.67.
    double totalDiscount;
    double taxable;
    // One amount per rate, each rounded by itself. Exact decimal halves can go either way, because
    // the double product decides: 18 % of 1.25 gives 0.22 and 10 % of 0.35 gives 0.03, while 10 %
    // of 2.85 gives 0.29.
    std::vector<double> taxes;
    double total;
};

class CartMoneyTest : public ::testing::TestWithParam<MoneyCase> {};

// Every figure is compared exactly: each is a double that R produced, so the same steps give the same bits.
TEST_P(CartMoneyTest, FiguresAsRoundingGivesThem) {
    const MoneyCase& c = GetParam();
    const CartInstanceViewModel cart = cartOf(c.lines, c.kind, c.value, c.rates);
    // The subtotal is allowed a few units in the last place, since a product such as 9.99 times 3
    // need not give the same double as the literal 29.97.
    EXPECT_DOUBLE_EQ(cart.cartSubtotal(), c.subtotal);
    EXPECT_EQ(cart.itemsDiscountTotal(), c.itemsDiscount);
    EXPECT_EQ(cart.globalDiscountAmount(), c.globalDiscount);
    EXPECT_EQ(cart.totalDiscount(), c.totalDiscount);
    EXPECT_EQ(cart.taxableBase(), c.taxable);
    const SaleTaxBreakdown breakdown = cart.taxBreakdown();
    const QList<SaleTaxBreakdownItem>& items = breakdown.items();
    // Fatal, because the loop below indexes items by the expected count. An empty cart still lists
    // each tax, with amount 0.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(c.taxes.size()));
    double taxSum = 0.0;
    for (std::size_t i = 0; i < c.taxes.size(); ++i) {
        EXPECT_EQ(items[static_cast<qsizetype>(i)].amount(), c.taxes[i]) << "tax " << i;
        EXPECT_EQ(items[static_cast<qsizetype>(i)].rate(), c.rates[i]);
        taxSum += c.taxes[i];
    }
    // The tax total is the sum of the rounded amounts, rounded once more to drop the noise of
    // adding doubles: 2.52 and 0.79 give 3.31.
    EXPECT_EQ(cart.totalTaxAmount(), roundToCents(taxSum));
    EXPECT_EQ(cart.grandTotal(), c.total);
}

constexpr auto pct = DiscountType::percentage;
constexpr auto fixedKind = DiscountType::fixed;

// The first row, step by step: 3 x 2.50 + 10.00 = 17.50; 10 % of it is 1.75, which leaves 15.75;
// 16 % of that is 2.52 and 5 % is 0.7875, rounded to 0.79; 15.75 + 2.52 + 0.79 = 19.06. Both taxes
// are taken from the same base, not one on top of the other. The names become part of the test
// names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CartMoneyTest,
    ::testing::Values(
        MoneyCase{"TwoLinesTenPercentTwoTaxes",
                  {{2.50, 3}, {10.00, 1}},
                  pct,
                  10,
                  {16, 5},
                  17.50,
                  0,
                  1.75,
                  1.75,
                  15.75,
                  {2.52, 0.79},
                  19.06},
        MoneyCase{"FixedAboveSubtotal", {{5.00, 1}}, fixedKind, 8, {16}, 5.00, 0, 5.00, 5.00, 0, {0}, 0},
        MoneyCase{"FixedUnrounded",
                  {{10.00, 1}},
                  fixedKind,
                  3.333,
                  {16},
                  10.00,
                  0,
                  3.333,
                  3.33,
                  6.67,
                  {1.07},
                  7.74},
        MoneyCase{"HundredPercent", {{10.00, 1}}, pct, 100, {16}, 10.00, 0, 10.00, 10.00, 0, {0}, 0},
        MoneyCase{"EmptyCart", {}, std::nullopt, 0, {16, 5}, 0, 0, 0, 0, 0, {0, 0}, 0},
        MoneyCase{"LineFixedClampedThenHalf",
                  {{4.00, 1, fixedKind, 6}, {3.00, 2}},
                  pct,
                  50,
                  {10},
                  10.00,
                  4.00,
                  3.00,
                  7.00,
                  3.00,
                  {0.30},
                  3.30},
        MoneyCase{"LinePercentAndCartFixed",
                  {{9.99, 3, pct, 15}},
                  fixedKind,
                  2.50,
                  {18},
                  29.97,
                  4.50,
                  2.50,
                  7.00,
                  22.97,
                  {4.13},
                  27.10},
        MoneyCase{
            "TaxOfOneTwentyFive", {{1.25, 1}}, std::nullopt, 0, {18}, 1.25, 0, 0, 0, 1.25, {0.22}, 1.47},
        MoneyCase{
            "TaxOfThirtyFiveCents", {{0.35, 1}}, std::nullopt, 0, {10}, 0.35, 0, 0, 0, 0.35, {0.03}, 0.38},
        MoneyCase{
            "TaxOfTwoEightyFive", {{2.85, 1}}, std::nullopt, 0, {10}, 2.85, 0, 0, 0, 2.85, {0.29}, 3.14},
        MoneyCase{"NoTaxes", {{2.00, 2}}, std::nullopt, 0, {}, 4.00, 0, 0, 0, 4.00, {}, 4.00},
        MoneyCase{"KindWithoutPositiveValue", {{2.00, 2}}, pct, -5, {}, 4.00, 0, 0, 0, 4.00, {}, 4.00},
        // A stored line percentage above 100 counts as 100: the line totals 0 and nothing goes negative.
        MoneyCase{"LinePercentAboveHundred",
                  {{10.00, 1, pct, 150}, {2.00, 1}},
                  fixedKind,
                  5,
                  {10},
                  12.00,
                  10.00,
                  2.00,
                  12.00,
                  0,
                  {0},
                  0}),
    [](const ::testing::TestParamInfo<MoneyCase>& info) { return std::string(info.param.name); });

TEST(CartMoneyRounding, HalvesAwayFromZeroAfterTheDoubleProduct) {
    // As a double 2.675 lies just below the half, but times 100 it gives exactly 267.5, which
    // rounds away from zero to 2.68. The negative value mirrors it.
    EXPECT_EQ(roundToCents(2.675), 2.68);
    EXPECT_EQ(roundToCents(-2.675), -2.68);
    // Here the product falls short: 3 x 1.005 is slightly under 3.015 as a double, so the line
    // gives 3.01 and not 3.02.
    EXPECT_EQ(lineOf({1.005, 3}, 0).lineSubtotal(), 3.01);
    const CartItemViewModel overDiscounted = lineOf({10.00, 1, DiscountType::percentage, 150}, 0);
    // 150 % is capped at the line's own 10.00, so the line total stops at zero.
    EXPECT_EQ(overDiscounted.discountAmount(), 10.00);
    EXPECT_EQ(overDiscounted.lineTotal(), 0.0);
}

TEST(CartViewModelValues, EqualityHashAndTextForm) {
    const CartInstanceViewModel a = cartOf({{2.50, 3}}, DiscountType::fixed, 1, {16});
    CartInstanceViewModel b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // A change inside one line has to reach both the equality and the hash of the whole cart.
    // Unequal hashes are not guaranteed for unequal values in general; the check holds for these
    // two.
    b.items[0].quantity = 4;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    b = a;
    b.selectedCustomerName = QStringLiteral("Ana");
    EXPECT_NE(a, b);

    EXPECT_TRUE(a.items[0].toString().startsWith(
        QStringLiteral("CartItemViewModel(product: ProductViewModel(id: p0")));
    // An absent discount prints as null, while the cart's discount value of 1 prints as 1.0.
    EXPECT_TRUE(a.items[0].toString().contains(QStringLiteral("quantity: 3, discountType: null")));
    EXPECT_TRUE(
        a.toString().contains(QStringLiteral("discountType: DiscountType.fixed, discountValue: 1.0")));

    // Index 1 selects b, the second cart of the list.
    const CartStateViewModel state{{a, b}, 1};
    EXPECT_EQ(state.activeInstance(), b);
    // Inserting the same state twice leaves one element, which needs the hash and the equality to
    // agree.
    EXPECT_EQ(QSet<CartStateViewModel>({state, state}).size(), 1);
    EXPECT_TRUE(
        state.toString().startsWith(QStringLiteral("CartStateViewModel(instances: [CartInstanceViewModel(")));
}

TEST(CartViewModelValues, QmlReadsTheFiguresByName) {
    const CartInstanceViewModel cart = cartOf({{2.50, 3}, {10.00, 1}}, DiscountType::percentage, 10, {16, 5});
    // Kept in a named variable because readOnGadget reads through a pointer into it.
    const QVariant value = QVariant::fromValue(cart);
    const QMetaObject& meta = CartInstanceViewModel::staticMetaObject;
    const auto read = [&](const char* name) {
        // Looks a property up by name through the meta-object. An unknown name gives an invalid
        // property and an empty QVariant, so a renamed property fails the checks below.
        return meta.property(meta.indexOfProperty(name)).readOnGadget(value.constData());
    };
    EXPECT_EQ(read("grandTotal").toDouble(), 19.06);
    EXPECT_EQ(read("discountType").toString(), QStringLiteral("percentage"));
    EXPECT_EQ(read("items").toList().size(), 2);
    // Taxes are read as a list of maps. Entry 1 is the 5 % tax: 0.7875 on a base of 15.75, rounded
    // to 0.79.
    EXPECT_EQ(read("taxes").toList().at(1).toMap().value(QStringLiteral("amount")).toDouble(), 0.79);
}

} // namespace
} // namespace brixo
