/*
 * Checks the refund arithmetic on rows built in memory, with no database or screen. Small helpers
 * build sale lines and returns with just the fields the rules need, and tables of cases feed them
 * to the functions along with a map from line id to units chosen. Amounts are mostly compared
 * exactly, so a result off by one rounding step fails.
 */
#include "data/daos/returns_dao.h"
#include "data/models/sale_refund.h"
#include "data/records/sale_item.h"
#include "data/records/sale_return.h"
#include "features/returns/return_rules.h"

#include <gtest/gtest.h>
#include <string>

namespace brixo {
namespace {

SaleItem line(const char* id, qint64 quantity, double price, double total) {
    SaleItem item{};
    item.id = id;
    item.quantity = quantity;
    item.price = price;
    item.total = total;
    return item;
}

SaleReturn saleReturn(ReturnReason reason, double total) {
    SaleReturn row{};
    row.reason = reason;
    row.total = total;
    return row;
}

TEST(ReturnRulesTest, ShortIdsKeepEightCharacters) {
    EXPECT_EQ(shortId("0123456789"), "01234567");
    EXPECT_EQ(shortId("01234567"), "01234567");
    EXPECT_EQ(shortId("abc"), "abc");
    EXPECT_EQ(shortId(""), "");
}

// The unit price is derived from the total, 5.00 over 2 units giving 2.50, so quantity must not be
// 0 here; line() serves that case.
SaleItem returnedLine(const char* id, qint64 quantity, double total, qint64 returned) {
    SaleItem item = line(id, quantity, total / double(quantity), total);
    item.returnedQuantity = returned;
    return item;
}

TEST(ReturnRulesTest, WithoutDiscountOrTaxTheRefundIsPerUnitOfTheLineTotalOrItsPrice) {
    // Line a has a price of 3.5 but a total of 9.0 for 3 units, so it refunds 3.0 each. Line b was
    // sold 0 times and falls back on its price: 2 × 2.5 = 5.0. The sale total of 17.0 equals 9 + 0
    // + 8, which leaves no discount or tax to share.
    const std::vector<SaleItem> lines{line("a", 3, 3.5, 9.0), line("b", 0, 2.5, 0.0), line("c", 2, 4, 8)};
    const struct {
        QHash<QString, qint64> chosen;
        double refund;
        size_t inputs;
    } cases[] = {
        {{{"a", 2}}, 6.0, 1},           {{{"b", 2}}, 5.0, 1}, {{{"a", 1}, {"c", 1}}, 7.0, 2},
        {{{"a", 0}, {"c", 0}}, 0.0, 0}, {{}, 0.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(refundTotal(17.0, lines, c.chosen), c.refund);
        const std::vector<ReturnItemInput> inputs = returnItemInputs(lines, c.chosen);
        EXPECT_EQ(inputs.size(), c.inputs);
    }
    // A hash has no order of its own, so the inputs must follow the sale's lines: a before c,
    // though c is named first.
    const std::vector<ReturnItemInput> inputs = returnItemInputs(lines, {{"c", 1}, {"a", 2}});
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].saleItemId, "a");
    EXPECT_EQ(inputs[0].quantity, 2);
    EXPECT_EQ(inputs[1].saleItemId, "c");
}

// A croissant 1.80 and two coffees 5.00, 10 % off and 10 % tax: the customer paid 6.73, not 6.80.
TEST(ReturnRulesTest, TheRefundSharesTheSalesDiscountAndTaxInCentsThatAddUpToWhatWasPaid) {
    // 6.73 × 1.80 / 6.80 is 1.781, so the croissant takes 1.78 and the coffees the other 4.95.
    // Half of that is 2.475: the first coffee gets 2.48 and the second the 2.47 left.
    const struct {
        const char* what;
        qint64 coffeesReturnedBefore;
        QHash<QString, qint64> chosen;
        double refund;
    } cases[] = {
        {"the croissant", 0, {{"croissant", 1}}, 1.78},
        {"both coffees", 0, {{"coffee", 2}}, 4.95},
        {"one coffee", 0, {{"coffee", 1}}, 2.48},
        {"the other coffee, after the first", 1, {{"coffee", 1}}, 2.47},
        {"the whole sale", 0, {{"croissant", 1}, {"coffee", 2}}, 6.73},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SaleItem croissant = returnedLine("croissant", 1, 1.80, 0);
        const SaleItem coffee = returnedLine("coffee", 2, 5.00, c.coffeesReturnedBefore);
        EXPECT_EQ(refundTotal(6.73, {croissant, coffee}, c.chosen), c.refund);
        EXPECT_EQ(refundTotal(6.73, {coffee, croissant}, c.chosen), c.refund)
            << "whatever order the lines come in";
    }
}

TEST(ReturnRulesTest, LineSharesAreWholeCentsThatAddUpToTheSaleTotal) {
    const struct {
        double saleTotal;
        std::vector<double> lineTotals;
        std::vector<double> shares;
    } cases[] = {
        {6.73, {1.80, 5.00}, {1.78, 4.95}},
        {10.00, {1.00, 1.00, 1.00}, {3.33, 3.34, 3.33}},
        {0.00, {2.00, 3.00}, {0.00, 0.00}},
        {5.00, {0.00, 0.00}, {0.00, 0.00}},
    };
    for (const auto& c : cases) {
        std::vector<SaleItem> lines;
        for (std::size_t index = 0; index < c.lineTotals.size(); ++index)
            lines.push_back(line(std::to_string(index).c_str(), 1, c.lineTotals[index], c.lineTotals[index]));
        EXPECT_EQ(paidPerLine(c.saleTotal, lines), c.shares) << c.saleTotal;
    }
}

TEST(ReturnRulesTest, KeyFiguresCountOtherOnlyInTheFirstThree) {
    const ReturnsKeyFigures none = returnsKeyFigures({});
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.average, 0.0);

    // The 5 of other is in the total, the count and the average, (10 + 5) / 2 = 7.5, but in none
    // of the figures per reason.
    const ReturnsKeyFigures two =
        returnsKeyFigures({saleReturn(ReturnReason::damaged, 10), saleReturn(ReturnReason::other, 5)});
    EXPECT_EQ(two.total, 15.0);
    EXPECT_EQ(two.count, 2);
    EXPECT_EQ(two.average, 7.5);
    EXPECT_EQ(two.damaged, 10.0);
    EXPECT_EQ(two.customerRequest + two.error, 0.0);

    const ReturnsKeyFigures mixed =
        returnsKeyFigures({saleReturn(ReturnReason::customerRequest, 4), saleReturn(ReturnReason::error, 2.5),
                           saleReturn(ReturnReason::customerRequest, 1)});
    EXPECT_EQ(mixed.customerRequest, 5.0);
    EXPECT_EQ(mixed.error, 2.5);
}

// Each reason is paired with its colour by name, so two swapped colours fail here.
TEST(ReturnRulesTest, BadgeColoursFollowTheReasonOrder) {
    EXPECT_EQ(returnReasonColor(ReturnReason::damaged), 0xFFF44336u);
    EXPECT_EQ(returnReasonColor(ReturnReason::customerRequest), 0xFF2196F3u);
    EXPECT_EQ(returnReasonColor(ReturnReason::error), 0xFFFF9800u);
    EXPECT_EQ(returnReasonColor(ReturnReason::other), 0xFF9E9E9Eu);
}

} // namespace
} // namespace brixo
