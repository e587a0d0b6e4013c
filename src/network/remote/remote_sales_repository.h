/*
 * Declares the sales repository that a client PC uses in place of direct database access, and
 * three row readers. Callers work through the SalesRepository interface: the get methods and
 * checkout are coroutines to be awaited once, and the watch methods return streams. RemoteContext
 * and the entity type sit in BaseRemoteRepository, so the class has no fields.
 */
#pragma once

#include "data/repositories/sales_repository.h"
#include "network/remote/base_remote_repository.h"

namespace brixo {

// Paid sales and the sales reports of a client PC, read from the server's queries; the checkout is one
// command that the server runs in one transaction.
class RemoteSalesRepository final : public BaseRemoteRepository<Sale, SalesRepository> {
public:
    explicit RemoteSalesRepository(RemoteContext context);

    QCoro::Task<std::optional<Sale>> getSaleById(QString id) override;
    QCoro::Task<std::vector<SaleItem>> getSaleItems(QString saleId) override;
    // A default argument of a virtual method is taken from the static type of the call, so this {}
    // applies only to calls made through this class and not through SalesRepository.
    QCoro::Task<CheckoutResult> checkout(CheckoutRequest request,
                                         ResultReport<CheckoutResult> report = {}) override;
    QCoro::Task<std::vector<TransactionItem>> getTransactions() override;
    // The item found here has neither user nor currency, even when the sale has them.
    QCoro::Task<std::optional<TransactionItem>> getTransactionById(QString saleId) override;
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
    // limit is part of the interface but does not change the query.
    WatchStream<std::vector<TopCustomerRow>> watchTopCustomers(ReportRange range, int limit) override;
    WatchStream<CustomerStats> watchCustomerStats(ReportRange range) override;
    WatchStream<std::vector<DeadStockProduct>> watchDeadStock(ReportRange range) override;
    WatchStream<StockValuation> watchInventoryValuation() override;
    WatchStream<ProfitSummary> watchProfitReport(ReportRange range) override;
    WatchStream<std::vector<DailyProfit>> watchProfitByDay(ReportRange range) override;
};

// The rows of the sales queries, as the remote repository reads them.
namespace remote {
[[nodiscard]] TransactionItem readTransaction(const Json& row);
// Takes the whole row set, unlike its two neighbours, because it is handed to stream() and not to
// rowStream().
[[nodiscard]] SalesSummary readSalesSummary(const QueryRows& rows);
[[nodiscard]] DailyMethodTotal readDayAndMethod(const Json& row);
} // namespace remote

} // namespace brixo
