// The ranking, customer and stock-value reports of SalesDao.
#include "data/daos/date_conditions.h"
#include "data/daos/sales_dao.h"

namespace brixo {

namespace {

// Callers that join tables pass the column with its table name, so the bounds land on the sale's
// own creation time. A range with neither bound takes in the whole history.
dao::Conditions rangeOn(const ReportRange& range, const QString& column) {
    dao::Conditions conditions;
    addDateBounds(conditions, column, range.startDate, range.endDate);
    return conditions;
}

// The limit is pushed last because the LIMIT placeholder is the last one in the statement, after
// those of the date bounds; values bind by position, so neither can move without the other. In
// SQLite a limit of 0 gives no rows and a negative one lifts the limit.
std::vector<SqlValue> withLimit(const dao::Conditions& conditions, int limit) {
    std::vector<SqlValue> args = conditions.values();
    args.push_back(qint64(limit));
    return args;
}

// The table name is joined into the SQL text, since a name can't be bound as a value, so pass only
// a fixed literal here. An aggregate without GROUP BY gives one row even for an empty table, which
// is why front() holds, and COALESCE turns that row's NULL sum into 0. For example, 4 units bought
// at 2.5 and 10 at 1.0 give 20.
double stockValue(Connection& connection, const QString& table) {
    return dao::realValue(
        connection
            .select(QStringLiteral("SELECT COALESCE(SUM(stock * unitary_price_buy), 0) AS v FROM ") + table)
            .front()
            .value(0));
}

} // namespace

std::vector<TopProductRow> SalesDao::getTopProducts(Connection& connection, const ReportRange& range,
                                                    int limit) const {
    const dao::Conditions conditions = rangeOn(range, QStringLiteral("sales.created_at"));
    std::vector<TopProductRow> rows;
    // Ranked by units, not by money, and units that tie come in no set order. The outer join keeps
    // lines whose product is gone, and lines with a NULL product_id fall into one group of their
    // own. The join to sales is there for the date bounds. Quantities and totals are taken as
    // sold: neither returns nor the cart-wide discount are taken off here.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT sale_items.product_id AS pid, products.name AS name, products.code AS code, "
                 "SUM(sale_items.quantity) AS q, SUM(sale_items.total) AS r FROM sale_items "
                 "LEFT OUTER JOIN products ON products.id = sale_items.product_id "
                 "INNER JOIN sales ON sales.id = sale_items.sale_id") +
                 conditions.where() +
                 QStringLiteral(" GROUP BY sale_items.product_id, products.name, products.code "
                                "ORDER BY SUM(sale_items.quantity) DESC LIMIT ?"),
             withLimit(conditions, limit))) {
        const SqlValue& code = row.value(u"code");
        const SqlValue& name = row.value(u"name");
        rows.push_back({isNull(code) ? QStringLiteral("-") : dao::textValue(code),
                        isNull(name) ? QStringLiteral("Producto eliminado") : dao::textValue(name),
                        dao::textValue(row.value(u"pid")), dao::integerValue(row.value(u"q")),
                        dao::realValue(row.value(u"r"))});
    }
    return rows;
}

WatchQuery<std::vector<TopProductRow>> SalesDao::watchTopProducts(const ReportRange& range, int limit) const {
    // Captures a copy of the DAO and of the arguments, so the query can run after this object and
    // the caller's range are gone. The other watch methods here do the same.
    return [dao = *this, range, limit](Connection& connection) {
        return dao.getTopProducts(connection, range, limit);
    };
}

std::vector<TopCustomerRow> SalesDao::getTopCustomers(Connection& connection, const ReportRange& range,
                                                      int limit) const {
    const dao::Conditions conditions = rangeOn(range, QStringLiteral("sales.created_at"));
    std::vector<TopCustomerRow> rows;
    // The inner join leaves out sales without a customer, so these totals can add up to less than
    // the period's sales. The order is by money spent; the number of purchases is only reported.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT sales.customer_id AS cid, customers.name AS name, customers.phone AS phone, "
                 "SUM(sales.total) AS t, COUNT(sales.id) AS c FROM sales "
                 "INNER JOIN customers ON customers.id = sales.customer_id") +
                 conditions.where() +
                 QStringLiteral(" GROUP BY sales.customer_id, customers.name, customers.phone "
                                "ORDER BY SUM(sales.total) DESC LIMIT ?"),
             withLimit(conditions, limit))) {
        const SqlValue& phone = row.value(u"phone");
        rows.push_back({dao::textValue(row.value(u"cid")), dao::textValue(row.value(u"name")),
                        isNull(phone) ? std::nullopt : std::optional(dao::textValue(phone)),
                        dao::integerValue(row.value(u"c")), dao::realValue(row.value(u"t"))});
    }
    return rows;
}

WatchQuery<std::vector<TopCustomerRow>> SalesDao::watchTopCustomers(const ReportRange& range,
                                                                    int limit) const {
    return [dao = *this, range, limit](Connection& connection) {
        return dao.getTopCustomers(connection, range, limit);
    };
}

CustomerStats SalesDao::getCustomerStats(Connection& connection, const ReportRange& range) const {
    const dao::Conditions conditions = rangeOn(range, QStringLiteral("created_at"));
    // COUNT over a column skips NULLs and COUNT(*) does not, so one statement gives all three
    // figures. Four sales with customers A, A, B and none give total 4, assigned 3 and distinct 2.
    const SqlRow counts =
        connection
            .select(QStringLiteral("SELECT COUNT(*) AS total, COUNT(customer_id) AS assigned, "
                                   "COUNT(DISTINCT customer_id) AS distinctCustomers FROM sales") +
                        conditions.where(),
                    conditions.values())
            .front();
    CustomerStats stats;
    stats.totalSales = dao::integerValue(counts.value(u"total"));
    stats.salesWithCustomer = dao::integerValue(counts.value(u"assigned"));
    stats.salesWithoutCustomer = stats.totalSales - stats.salesWithCustomer;
    stats.uniqueCustomers = dao::integerValue(counts.value(u"distinctCustomers"));
    // A percentage from 0 to 100: 3 assigned sales of 4 give 75. A period without sales gives 0
    // instead of dividing by zero.
    stats.assignmentRate =
        stats.totalSales < 1 ? 0.0 : double(stats.salesWithCustomer) / double(stats.totalSales) * 100.0;
    return stats;
}

WatchQuery<CustomerStats> SalesDao::watchCustomerStats(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getCustomerStats(connection, range); };
}

std::vector<SellerSales> SalesDao::getSalesByTurn(Connection& connection, const ReportRange& range) const {
    const dao::Conditions conditions = rangeOn(range, QStringLiteral("s.created_at"));
    std::vector<SellerSales> rows;
    // Groups by the user who served the sale, not by working turn. Grouping on the id keeps two
    // users of the same name apart, and the inner join drops sales that have no serving user.
    for (const SqlRow& row : connection.select(
             QStringLiteral("SELECT u.name AS un, COALESCE(SUM(s.total), 0) AS t, COUNT(*) AS c FROM sales s "
                            "INNER JOIN users u ON u.id = s.served_by_user_id") +
                 conditions.where() + QStringLiteral(" GROUP BY u.id ORDER BY t DESC"),
             conditions.values())) {
        const SqlValue& name = row.value(u"un");
        rows.push_back({dao::integerValue(row.value(u"c")), dao::realValue(row.value(u"t")),
                        isNull(name) ? QStringLiteral("N/A") : dao::textValue(name)});
    }
    return rows;
}

WatchQuery<std::vector<SellerSales>> SalesDao::watchSalesByTurn(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getSalesByTurn(connection, range); };
}

std::vector<DeadStockProduct> SalesDao::getDeadStock(Connection& connection, const ReportRange& range) const {
    dao::Conditions sold = rangeOn(range, QStringLiteral("sales.created_at"));
    // In SQL, NOT IN is never true once the inner list holds a NULL, so a single such line in the
    // period would empty the whole report.
    sold.add(QStringLiteral("sale_items.product_id IS NOT NULL")); // a deleted product's lines hide nothing
    std::vector<DeadStockProduct> rows;
    // The inner query collects what was sold in the period and the outer one lists every other
    // product, those with a stock of 0 included. When nothing was sold, the list is the whole
    // products table.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT id, name, code, stock FROM products WHERE id NOT IN (SELECT "
                 "sale_items.product_id FROM sale_items INNER JOIN sales ON sales.id = sale_items.sale_id") +
                 sold.where() + QStringLiteral(") ORDER BY name ASC"),
             sold.values()))
        rows.push_back({dao::textValue(row.value(u"code")), dao::textValue(row.value(u"name")),
                        dao::textValue(row.value(u"id")), dao::integerValue(row.value(u"stock"))});
    return rows;
}

WatchQuery<std::vector<DeadStockProduct>> SalesDao::watchDeadStock(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getDeadStock(connection, range); };
}

StockValuation SalesDao::getInventoryValuation(Connection& connection) const {
    StockValuation valuation;
    // Both parts use the current stock at the current buying price, so the result describes the
    // present moment and takes no range.
    valuation.productsValue = stockValue(connection, QStringLiteral("products"));
    valuation.ingredientsValue = stockValue(connection, QStringLiteral("ingredients"));
    valuation.totalValue = valuation.productsValue + valuation.ingredientsValue;
    return valuation;
}

WatchQuery<StockValuation> SalesDao::watchInventoryValuation() const {
    return [dao = *this](Connection& connection) { return dao.getInventoryValuation(connection); };
}

} // namespace brixo
