#include "data/daos/returns_dao.h"
#include "data/records/sale_item.h"
#include "data/records/sale_return.h"
#include "features/returns/return_rules.h"

#include <gtest/gtest.h>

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

TEST(ReturnRulesTest, TheRefundIsPerUnitOfTheLineTotalOrItsPrice) {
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
        EXPECT_DOUBLE_EQ(refundTotal(lines, c.chosen), c.refund);
        const std::vector<ReturnItemInput> inputs = returnItemInputs(lines, c.chosen);
        EXPECT_EQ(inputs.size(), c.inputs);
    }
    const std::vector<ReturnItemInput> inputs = returnItemInputs(lines, {{"c", 1}, {"a", 2}});
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].saleItemId, "a");
    EXPECT_EQ(inputs[0].quantity, 2);
    EXPECT_EQ(inputs[1].saleItemId, "c");
}

TEST(ReturnRulesTest, KeyFiguresCountOtherOnlyInTheFirstThree) {
    const ReturnsKeyFigures none = returnsKeyFigures({});
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.average, 0.0);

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

TEST(ReturnRulesTest, BadgeColoursFollowTheReasonOrder) {
    EXPECT_EQ(returnReasonColor(ReturnReason::damaged), 0xFFF44336u);
    EXPECT_EQ(returnReasonColor(ReturnReason::customerRequest), 0xFF2196F3u);
    EXPECT_EQ(returnReasonColor(ReturnReason::error), 0xFFFF9800u);
    EXPECT_EQ(returnReasonColor(ReturnReason::other), 0xFF9E9E9Eu);
}

} // namespace
} // namespace brixo
