/*
 * Declares the checkout transaction as a free function, and the repository that wraps it together
 * with the sale queries. The function works on a connection it is given and makes no sync report;
 * the repository's checkout runs it inside a write and adds the caller's report. Everything else
 * in the class reaches the sales DAO through the same writer, as one-time reads, a deletion or
 * streams.
 */
#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/sales_repository.h"

namespace brixo {

// The checkout on this PC's database in one transaction; the stock check, the sale and the cart's next
// pre-sale commit together or not at all.
[[nodiscard]] CheckoutResult runCheckout(AppDatabase& database, Connection& connection,
                                         const CheckoutRequest& request);

class LocalSalesRepository : public SalesRepository {
public:
    LocalSalesRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::optional<Sale>> getSaleById(QString id) override;
    QCoro::Task<std::vector<SaleItem>> getSaleItems(QString saleId) override;
    QCoro::Task<CommandResult> deleteById(QString saleId) override;
    // Throws the no-stock AppException when a product or recipe ingredient in the sale has gone
    // negative. The report is called with the ids of the finished checkout, so it does not run for
    // a refused one.
    QCoro::Task<CheckoutResult> checkout(CheckoutRequest request,
                                         ResultReport<CheckoutResult> report) override;
    QCoro::Task<std::vector<TransactionItem>> getTransactions() override;
    QCoro::Task<std::optional<TransactionItem>> getTransactionById(QString saleId) override;
    // searchText replaces filters.searchQuery, so a query set in the filters has no effect.
    WatchStream<std::vector<TransactionItem>> watchTransactions(QString searchText,
                                                                TransactionFilters filters) override;
    WatchStream<SalesSummary> watchTransactionsSummary(TransactionFilters filters) override;
    WatchStream<SalesSummary> watchSalesSummary(ReportRange range) override;
    WatchStream<std::vector<DailySales>> watchSalesByDay(ReportRange range) override;
    WatchStream<std::vector<DailyMethodTotal>> watchSalesByDayByPaymentMethod() override;
    WatchStream<std::vector<WeekdaySales>> watchSalesByWeekday(ReportRange range) override;
    WatchStream<std::vector<SellerSales>> watchSalesByTurn(ReportRange range) override;
    WatchStream<SalesGrowth> watchSalesGrowth(ReportRange range) override;
    WatchStream<std::vector<TopProductRow>> watchTopProducts(ReportRange range, int limit) override;
    WatchStream<std::vector<TopCustomerRow>> watchTopCustomers(ReportRange range, int limit) override;
    WatchStream<CustomerStats> watchCustomerStats(ReportRange range) override;
    WatchStream<std::vector<DeadStockProduct>> watchDeadStock(ReportRange range) override;
    WatchStream<StockValuation> watchInventoryValuation() override;
    WatchStream<ProfitSummary> watchProfitReport(ReportRange range) override;
    WatchStream<std::vector<DailyProfit>> watchProfitByDay(ReportRange range) override;

private:
    // Fetched from the writer's database at each call, so no second reference to the DAO has to be
    // kept.
    [[nodiscard]] const SalesDao& dao() const { return m_writer.database().salesDao(); }

    // Holds both the database and the interceptor, which is why the class stores neither itself.
    LocalWriter m_writer;
};

} // namespace brixo
