/*
 * The checkout turns a cart's pre-sale into a paid sale, and the other methods pass reads, watches
 * and deletion to the sales DAO through one writer. A checkout verifies stock, stores the sale,
 * updates the pre-sale, working turn and cart, then opens the next pre-sale and returns both ids.
 * Those ids feed the caller's report, so the sale must be stored before its Capture is made.
 * Report queries return streams and change nothing.
 */
#include "data/repositories/local_sales_repository.h"

#include "core/exceptions/app_exception.h"

namespace brixo {
namespace {

// Lines whose stock went below zero since the cart took it (or whose product is gone) refuse the payment.
void checkStock(AppDatabase& database, Connection& connection, const std::vector<SaleItemInput>& items) {
    const ProductsDao& products = database.productsDao();
    const IngredientsDao& ingredients = database.ingredientsDao();
    for (const SaleItemInput& item : items) {
        // The test is for a negative stock, not for one covering the item's quantity, because the
        // cart has already taken its units. If the cart took the last 3 of 3, the stock is 0 and
        // the sale passes; at -1 it is refused.
        if (!products.isStockNonNegative(connection, item.productId))
            throw AppException::noStock();
        // A product without recipe lines skips this loop, so only its own stock counts.
        for (const ProductIngredient& line : products.getIngredientsForProduct(connection, item.productId)) {
            if (!ingredients.isStockNonNegative(connection, line.ingredientId))
                throw AppException::noStock();
        }
    }
}

} // namespace

// An exception from any step leaves through the transaction, so a refused stock check or a later
// failure keeps none of the steps. The order matters: the check comes before any write, and the
// sale must exist before its id can be given to the pre-sale.
CheckoutResult runCheckout(AppDatabase& database, Connection& connection, const CheckoutRequest& request) {
    return connection.transaction([&] {
        checkStock(database, connection, request.sale.items);
        // A copy, since the request is const and its sale is changed on the next line.
        NewSale sale = request.sale;
        // Any creation time the caller supplied is dropped, so createSale receives none.
        sale.createdAt.reset();
        const QString saleId = database.salesDao().createSale(connection, sale);
        database.preSalesDao().markAsPaid(connection, request.preSaleId, saleId);
        database.workingTurnsDao().updateWorkingTurnSales(connection, sale.workingTurnId, sale.total);
        // The old cart is emptied before a new pre-sale is opened for the same cart instance, so
        // the lines just sold are cleared first.
        database.cartDao().clearCart(connection, request.cartInstanceId);
        const QString preSaleId = database.preSalesDao().createPreSale(connection, request.cartInstanceId);
        return CheckoutResult{preSaleId, saleId};
    });
}

LocalSalesRepository::LocalSalesRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<CheckoutResult> LocalSalesRepository::checkout(CheckoutRequest request,
                                                           ResultReport<CheckoutResult> report) {
    AppDatabase& database = m_writer.database();
    auto body = [&](Connection& connection) {
        // The lambda refers to request and report, both held in the coroutine frame until the
        // awaited write ends.
        CheckoutResult result = runCheckout(database, connection, request);
        // Made before result is moved into the return value; after that move its ids could no
        // longer be relied on.
        Capture capture = reportOf(report, result);
        return Reported<CheckoutResult>{std::move(result), std::move(capture)};
    };
    co_return co_await m_writer.writeWithResult<CheckoutResult>(std::move(body));
}

QCoro::Task<std::optional<Sale>> LocalSalesRepository::getSaleById(QString id) {
    // The id is copied into the lambda because the parameter does not outlive this plain function,
    // while the returned task may still need it.
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.getSaleById(c, id); });
}

QCoro::Task<std::vector<SaleItem>> LocalSalesRepository::getSaleItems(QString saleId) {
    return m_writer.read([&dao = dao(), saleId](Connection& c) { return dao.getSaleItems(c, saleId); });
}

QCoro::Task<CommandResult> LocalSalesRepository::deleteById(QString saleId) {
    auto remove = [&](Connection& c) { dao().deleteSale(c, saleId); };
    // The delete report needs nothing but the sale's id, so it can be prepared before the row is
    // removed.
    co_return co_await m_writer.remove(remove, m_writer.interceptor().syncSaleDelete(saleId));
}

QCoro::Task<std::vector<TransactionItem>> LocalSalesRepository::getTransactions() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getTransactions(c); });
}

QCoro::Task<std::optional<TransactionItem>> LocalSalesRepository::getTransactionById(QString saleId) {
    return m_writer.read([&dao = dao(), saleId](Connection& c) { return dao.getTransactionById(c, saleId); });
}

WatchStream<std::vector<TransactionItem>>
LocalSalesRepository::watchTransactions(QString searchText, TransactionFilters filters) {
    // The separate search text overwrites whatever searchQuery the filters already held, even when
    // it is empty.
    filters.searchQuery = std::move(searchText);
    return m_writer.stream(dao().watchTransactions(filters));
}

WatchStream<SalesSummary> LocalSalesRepository::watchTransactionsSummary(TransactionFilters filters) {
    return m_writer.stream(dao().watchTransactionsSummary(filters));
}

WatchStream<SalesSummary> LocalSalesRepository::watchSalesSummary(ReportRange range) {
    return m_writer.stream(dao().watchSalesSummary(range));
}

WatchStream<std::vector<DailySales>> LocalSalesRepository::watchSalesByDay(ReportRange range) {
    return m_writer.stream(dao().watchSalesByDay(range));
}

WatchStream<std::vector<DailyMethodTotal>> LocalSalesRepository::watchSalesByDayByPaymentMethod() {
    return m_writer.stream(dao().watchSalesByDayByPaymentMethod());
}

WatchStream<std::vector<WeekdaySales>> LocalSalesRepository::watchSalesByWeekday(ReportRange range) {
    return m_writer.stream(dao().watchSalesByWeekday(range));
}

WatchStream<std::vector<SellerSales>> LocalSalesRepository::watchSalesByTurn(ReportRange range) {
    return m_writer.stream(dao().watchSalesByTurn(range));
}

WatchStream<SalesGrowth> LocalSalesRepository::watchSalesGrowth(ReportRange range) {
    return m_writer.stream(dao().watchSalesGrowth(range));
}

WatchStream<std::vector<TopProductRow>> LocalSalesRepository::watchTopProducts(ReportRange range, int limit) {
    return m_writer.stream(dao().watchTopProducts(range, limit));
}

WatchStream<std::vector<TopCustomerRow>> LocalSalesRepository::watchTopCustomers(ReportRange range,
                                                                                 int limit) {
    return m_writer.stream(dao().watchTopCustomers(range, limit));
}

WatchStream<CustomerStats> LocalSalesRepository::watchCustomerStats(ReportRange range) {
    return m_writer.stream(dao().watchCustomerStats(range));
}

WatchStream<std::vector<DeadStockProduct>> LocalSalesRepository::watchDeadStock(ReportRange range) {
    return m_writer.stream(dao().watchDeadStock(range));
}

WatchStream<StockValuation> LocalSalesRepository::watchInventoryValuation() {
    return m_writer.stream(dao().watchInventoryValuation());
}

WatchStream<ProfitSummary> LocalSalesRepository::watchProfitReport(ReportRange range) {
    return m_writer.stream(dao().watchProfitReport(range));
}

WatchStream<std::vector<DailyProfit>> LocalSalesRepository::watchProfitByDay(ReportRange range) {
    return m_writer.stream(dao().watchProfitByDay(range));
}

} // namespace brixo
