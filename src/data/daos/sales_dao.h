#pragma once

#include "data/daos/dao_support.h"
#include "data/daos/sales_ranking_records.h"
#include "data/daos/sales_records.h"
#include "data/models/transaction_item.h"
#include "data/records/sale.h"
#include "data/records/sale_item.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brixo {

// Paid sales and their lines: storing, the replication writes, the transactions list and the reports.
// Runs on the database worker.
class SalesDao {
public:
    // The sale and its lines in one (nested) transaction; no stock, turn or pre-sale is touched.
    QString createSale(Connection& connection, const NewSale& sale) const;
    QString insertSale(Connection& connection, const SalesCompanion& companion) const;
    // The present columns onto the sale with the companion's id; the rows written.
    int updateSale(Connection& connection, const SalesCompanion& companion) const;
    void upsertSaleItem(Connection& connection, const SaleItemsCompanion& companion) const;
    int deleteSaleItem(Connection& connection, const QString& id) const;
    // Refused while the sale has returns; else gives back what was not returned, then deletes.
    int deleteSale(Connection& connection, const QString& id) const;

    [[nodiscard]] std::optional<Sale> getSaleById(Connection& connection, const QString& id) const;
    [[nodiscard]] std::vector<SaleItem> getSaleItems(Connection& connection, const QString& saleId) const;
    [[nodiscard]] std::vector<SaleItem> getAllSaleItems(Connection& connection) const;

    // Newest first, with the serving user, the currency and the number of lines of each sale.
    [[nodiscard]] std::vector<TransactionItem> getTransactions(Connection& connection,
                                                               const TransactionFilters& filters = {}) const;
    [[nodiscard]] WatchQuery<std::vector<TransactionItem>>
    watchTransactions(const TransactionFilters& filters = {}) const;
    [[nodiscard]] SalesSummary getTransactionsSummary(Connection& connection,
                                                      const TransactionFilters& filters) const;
    [[nodiscard]] WatchQuery<SalesSummary>
    watchTransactionsSummary(const TransactionFilters& filters = {}) const;
    [[nodiscard]] std::optional<TransactionItem> getTransactionById(Connection& connection,
                                                                    const QString& id) const;

    // Reports over the creation time range (both bounds inclusive).
    [[nodiscard]] SalesSummary getSalesSummary(Connection& connection, const ReportRange& range) const;
    [[nodiscard]] WatchQuery<SalesSummary> watchSalesSummary(const ReportRange& range = {}) const;
    [[nodiscard]] ZReport getZReport(Connection& connection, const QString& workingTurnId) const;
    [[nodiscard]] WatchQuery<ZReport> watchZReport(const QString& workingTurnId) const;
    [[nodiscard]] ProfitSummary getProfitReport(Connection& connection, const ReportRange& range = {}) const;
    [[nodiscard]] WatchQuery<ProfitSummary> watchProfitReport(const ReportRange& range = {}) const;
    [[nodiscard]] std::vector<DailyProfit> getProfitByDay(Connection& connection,
                                                          const ReportRange& range) const;
    [[nodiscard]] WatchQuery<std::vector<DailyProfit>> watchProfitByDay(const ReportRange& range = {}) const;
    [[nodiscard]] std::vector<DailySales> getSalesByDay(Connection& connection,
                                                        const ReportRange& range) const;
    [[nodiscard]] WatchQuery<std::vector<DailySales>> watchSalesByDay(const ReportRange& range = {}) const;
    [[nodiscard]] std::vector<DailyMethodTotal> getSalesByDayByPaymentMethod(Connection& connection,
                                                                             const ReportRange& range) const;
    [[nodiscard]] WatchQuery<std::vector<DailyMethodTotal>>
    watchSalesByDayByPaymentMethod(const ReportRange& range = {}) const;
    [[nodiscard]] std::vector<WeekdaySales> getSalesByWeekday(Connection& connection,
                                                              const ReportRange& range) const;
    [[nodiscard]] WatchQuery<std::vector<WeekdaySales>>
    watchSalesByWeekday(const ReportRange& range = {}) const;
    // The previous window is taken when the stream is made (its "now" included).
    [[nodiscard]] WatchQuery<SalesGrowth> watchSalesGrowth(const ReportRange& range = {}) const;

    // Rankings, customers and stock value. Best sellers by units, with every line of a deleted product in
    // one row.
    [[nodiscard]] std::vector<TopProductRow> getTopProducts(Connection& connection, const ReportRange& range,
                                                            int limit) const;
    [[nodiscard]] WatchQuery<std::vector<TopProductRow>> watchTopProducts(const ReportRange& range,
                                                                          int limit) const;
    // Best customers by amount spent; sales without customer do not count.
    [[nodiscard]] std::vector<TopCustomerRow> getTopCustomers(Connection& connection,
                                                              const ReportRange& range, int limit) const;
    [[nodiscard]] WatchQuery<std::vector<TopCustomerRow>> watchTopCustomers(const ReportRange& range,
                                                                            int limit) const;
    [[nodiscard]] CustomerStats getCustomerStats(Connection& connection, const ReportRange& range) const;
    [[nodiscard]] WatchQuery<CustomerStats> watchCustomerStats(const ReportRange& range = {}) const;
    // Per serving user, under the user's current name; sales without serving user do not count.
    [[nodiscard]] std::vector<SellerSales> getSalesByTurn(Connection& connection,
                                                          const ReportRange& range) const;
    [[nodiscard]] WatchQuery<std::vector<SellerSales>> watchSalesByTurn(const ReportRange& range = {}) const;
    // Every product, active or not, that no sale line of the range names; by name.
    [[nodiscard]] std::vector<DeadStockProduct> getDeadStock(Connection& connection,
                                                             const ReportRange& range) const;
    [[nodiscard]] WatchQuery<std::vector<DeadStockProduct>>
    watchDeadStock(const ReportRange& range = {}) const;
    // Stock × buying price of every product and ingredient, negative stock included.
    [[nodiscard]] StockValuation getInventoryValuation(Connection& connection) const;
    [[nodiscard]] WatchQuery<StockValuation> watchInventoryValuation() const;

    // Number of lines per sale id; sales without lines are missing. Binds the ids in chunks no larger than
    // the connection's host-parameter limit.
    [[nodiscard]] QHash<QString, qint64> getSaleItemCounts(Connection& connection,
                                                           const QStringList& saleIds) const;
    // Summed total per payment method; the search text matches the sale id only.
    [[nodiscard]] QMap<QString, double> getTotalsByPaymentMethod(Connection& connection,
                                                                 const TransactionFilters& filters) const;

private:
    [[nodiscard]] std::vector<TransactionItem> queryTransactions(Connection& connection, const QString& where,
                                                                 std::vector<SqlValue> args,
                                                                 std::optional<int> limit = {}) const;
};

} // namespace brixo
