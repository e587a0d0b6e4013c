#pragma once

#include "data/daos/sales_dao.h"
#include "data/models/transaction_item.h"
#include "data/records/sale.h"
#include "data/records/sale_item.h"
#include "data/repositories/repository_bases.h"
#include "data/repositories/write_report.h"

namespace brixo {

// The payment of one cart tab: the sale to store (its creation time is the time of the checkout), the tab
// and its active pre-sale.
struct CheckoutRequest {
    QString cartInstanceId;
    QString preSaleId;
    NewSale sale;
};

struct CheckoutResult {
    QString preSaleId; // the tab's new active pre-sale
    QString saleId;
    friend bool operator==(const CheckoutResult&, const CheckoutResult&) = default;
};

// Paid sales, the transactions list and the sales reports.
class SalesRepository {
public:
    virtual ~SalesRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::optional<Sale>> getSaleById(QString id) = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<SaleItem>> getSaleItems(QString saleId) = 0;
    [[nodiscard]] virtual QCoro::Task<CommandResult> deleteById(QString saleId) = 0;
    // All or nothing: refuses with the no-stock error while a line's product (missing, or below zero) or
    // one of its recipe ingredients is short; stores the sale with its lines, marks the pre-sale paid,
    // adds the total to the turn, empties the tab and opens its next pre-sale. Changes no stock: the cart
    // took it. The cart notifier reports the sale through `report`.
    [[nodiscard]] virtual QCoro::Task<CheckoutResult> checkout(CheckoutRequest request,
                                                               ResultReport<CheckoutResult> report = {}) = 0;
    // Every sale.
    [[nodiscard]] virtual QCoro::Task<std::vector<TransactionItem>> getTransactions() = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<TransactionItem>> getTransactionById(QString saleId) = 0;
    // searchText is matched like the filters' search text, which it replaces.
    [[nodiscard]] virtual WatchStream<std::vector<TransactionItem>>
    watchTransactions(QString searchText, TransactionFilters filters) = 0;
    [[nodiscard]] virtual WatchStream<SalesSummary> watchTransactionsSummary(TransactionFilters filters) = 0;
    [[nodiscard]] virtual WatchStream<SalesSummary> watchSalesSummary(ReportRange range) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<DailySales>> watchSalesByDay(ReportRange range) = 0;
    // Over all dates.
    [[nodiscard]] virtual WatchStream<std::vector<DailyMethodTotal>> watchSalesByDayByPaymentMethod() = 0;
    [[nodiscard]] virtual WatchStream<std::vector<WeekdaySales>> watchSalesByWeekday(ReportRange range) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<SellerSales>> watchSalesByTurn(ReportRange range) = 0;
    [[nodiscard]] virtual WatchStream<SalesGrowth> watchSalesGrowth(ReportRange range) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<TopProductRow>> watchTopProducts(ReportRange range,
                                                                                   int limit) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<TopCustomerRow>> watchTopCustomers(ReportRange range,
                                                                                     int limit) = 0;
    [[nodiscard]] virtual WatchStream<CustomerStats> watchCustomerStats(ReportRange range) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<DeadStockProduct>> watchDeadStock(ReportRange range) = 0;
    [[nodiscard]] virtual WatchStream<StockValuation> watchInventoryValuation() = 0;
    [[nodiscard]] virtual WatchStream<ProfitSummary> watchProfitReport(ReportRange range) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<DailyProfit>> watchProfitByDay(ReportRange range) = 0;
};

} // namespace brixo
