/*
 * Checks the ranking, customer, seller, dead stock and valuation queries of SalesDao against one
 * small set of sales whose sums can be worked out by hand. SetUp fills the database before each
 * test, and read() runs a query with the DAO on a connection of that database. Ranges are empty,
 * open at the start through upTo(), or open at the end. Row lists are compared in order, so
 * sorting is part of what is checked.
 */
#include "dao_test_database.h"
#include "data/daos/sales_dao.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Four sales at 100, 200, 300 and 400 s: three name a customer (two customers), three a serving user.
// Lines: apple 2 + 3 units, two deleted products 1 + 5 units, pear 1 unit only in the sale at 400 s.
class SalesRankingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.addUser(QStringLiteral("ana"), QStringLiteral("Ana"));
        m_db.addUser(QStringLiteral("luis"), QStringLiteral("Luis"));
        m_db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("ana"));
        m_db.addProduct(QStringLiteral("apple"), 10, 2.0);
        m_db.addProduct(QStringLiteral("pear"), -2, 5.0);
        m_db.addProduct(QStringLiteral("plum"), 4, 1.0);
        m_db.addIngredient(QStringLiteral("sugar"), 3.0);
        m_db.execute(QStringLiteral("UPDATE ingredients SET unitary_price_buy = 1.5"));
        m_db.execute(QStringLiteral("INSERT INTO customers (id, name, phone) VALUES ('c1', 'Carla', '555'), "
                                    "('c2', 'Beto', NULL)"));
        m_db.execute(QStringLiteral(
            "INSERT INTO sales (id, total, amount_paid, change, working_turn_id, customer_id, "
            "served_by_user_id, "
            "created_at) VALUES ('s1', 10, 10, 0, 't', 'c1', 'ana', 100), ('s2', 20, 20, 0, 't', 'c2', "
            "'ana', 200), "
            "('s3', 35, 35, 0, 't', 'c1', 'luis', 300), ('s4', 40, 40, 0, 't', NULL, NULL, 400)"));
        // A NULL product_id stands for a product deleted after the sale. The lines of s3 add up to
        // 25 while the sale itself is 35, so product figures, summed from lines, and customer or
        // seller figures, summed from sales, can be told apart.
        m_db.execute(QStringLiteral(
            "INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) VALUES "
            "('i1', 's1', 'apple', 2, 5, 10), ('i2', 's2', 'apple', 3, 5, 15), ('i3', 's2', NULL, 1, 5, 5), "
            "('i4', 's3', NULL, 5, 5, 25), ('i5', 's4', 'pear', 1, 40, 40)"));
    }
    template <class F> auto read(F query) {
        return m_db.run([&](Connection& connection) { return query(m_dao, connection); });
    }

    DaoTestDatabase m_db;
    SalesDao m_dao;
};

ReportRange upTo(qint64 end) {
    return {.endDate = QDateTime::fromSecsSinceEpoch(end)};
}

TEST_F(SalesRankingsTest, TopProductsJoinDeletedProductsInOneRow) {
    const auto top = read([](const SalesDao& dao, Connection& c) { return dao.getTopProducts(c, {}, 10); });
    ASSERT_EQ(top.size(), 3u);
    // Rows are ranked by units, not money: the deleted pair leads with 1 + 5 = 6, apple follows
    // with 2 + 3 = 5, and pear comes last with 1 unit although it brought in 40.
    EXPECT_EQ(top[0],
              (TopProductRow{QStringLiteral("-"), QStringLiteral("Producto eliminado"), QString(), 6, 30.0}));
    EXPECT_EQ(top[1], (TopProductRow{QStringLiteral("apple"), QStringLiteral("apple"),
                                     QStringLiteral("apple"), 5, 25.0}));
    EXPECT_EQ(top[2].productId, QStringLiteral("pear"));
    EXPECT_EQ(
        read([](const SalesDao& dao, Connection& c) { return dao.getTopProducts(c, upTo(300), 1); }).size(),
        1u);
}

TEST_F(SalesRankingsTest, TopCustomersAndCustomerStats) {
    const auto top = read([](const SalesDao& dao, Connection& c) { return dao.getTopCustomers(c, {}, 10); });
    EXPECT_EQ(top, (std::vector<TopCustomerRow>{
                       {QStringLiteral("c1"), QStringLiteral("Carla"), QStringLiteral("555"), 2, 45.0},
                       {QStringLiteral("c2"), QStringLiteral("Beto"), std::nullopt, 1, 20.0}}));
    // Three of four sales name a customer, hence 75 %, then 3 with and 1 without, 4 sales, 2
    // distinct customers.
    EXPECT_EQ(read([](const SalesDao& dao, Connection& c) { return dao.getCustomerStats(c, {}); }),
              (CustomerStats{75.0, 3, 1, 4, 2}));
    // No sale falls after 500 s, and the share must then be the default value, not the result of 0
    // / 0.
    EXPECT_EQ(read([](const SalesDao& dao, Connection& c) {
                  return dao.getCustomerStats(c, {.startDate = QDateTime::fromSecsSinceEpoch(500)});
              }),
              CustomerStats{});
}

TEST_F(SalesRankingsTest, SalesPerServingUserUnderTheCurrentName) {
    m_db.execute(QStringLiteral("UPDATE users SET name = 'Ana María' WHERE id = 'ana'"));
    // Sales count for the user who served, not the owner of the turn: Luis gets s3 although the
    // turn is ana's. His 35 ranks above her 10 + 20 = 30, and s4, with no serving user, is left
    // out.
    EXPECT_EQ(read([](const SalesDao& dao, Connection& c) { return dao.getSalesByTurn(c, {}); }),
              (std::vector<SellerSales>{{1, 35.0, QStringLiteral("Luis")},
                                        {2, 30.0, QStringLiteral("Ana María")}}));
}

TEST_F(SalesRankingsTest, DeadStockIsWhatTheRangeDidNotSell) {
    const auto names = [&](const ReportRange& range) {
        std::vector<QString> ids;
        for (const DeadStockProduct& product :
             read([&](const SalesDao&dao, Connection&c) { return dao.getDeadStock(c, range); }))
            ids.push_back(product.productId);
        return ids;
    };
    EXPECT_EQ(names({}), std::vector<QString>{QStringLiteral("plum")});
    // pear was sold at 400 s, after this range, so it counts as unsold here; its stock of −2 does
    // not exclude it.
    EXPECT_EQ(names(upTo(300)), (std::vector<QString>{QStringLiteral("pear"), QStringLiteral("plum")}));
    EXPECT_EQ(
        names({.startDate = QDateTime::fromSecsSinceEpoch(500)}),
        (std::vector<QString>{QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("plum")}));
}

TEST_F(SalesRankingsTest, StockValuationCountsNegativeStock) {
    // apple 10 × 2 + pear −2 × 5 + plum 4 × 1 = 14; sugar 3 × 1.5 = 4.5.
    EXPECT_EQ(read([](const SalesDao& dao, Connection& c) { return dao.getInventoryValuation(c); }),
              (StockValuation{4.5, 14.0, 18.5}));
}

} // namespace
} // namespace brixo::test
