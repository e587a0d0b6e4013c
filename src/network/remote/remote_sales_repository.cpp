/*
 * Turns the server's sales queries into typed records and sends the checkout command, all through
 * the RemoteContext held by the base class. One-off reads await a set of Json rows and convert it,
 * while the watch methods return a stream that runs a reader over the rows of a reply. Lists go
 * through rowStream with a reader for one row, and single-row reports go through reportStream, or
 * through stream with readSalesSummary, which takes the whole row set. The readers match Json keys
 * to record fields by position, so a change to a record's field order must be followed here. The
 * class adds no state of its own.
 */
#include "network/remote/remote_sales_repository.h"

#include "core/exceptions/dao_errors.h"
#include "data/records/server_rows.h"

#include <nlohmann/json.hpp>

namespace brixo {

namespace remote {

namespace {

// Opens a stream for a report that is one row and not a list: firstOrEmpty picks the row out of
// the reply and readRow turns it into R, so further rows would be ignored. The query arrives as a
// char pointer, hence fromUtf8, because QStringLiteral works only on a literal. params is nullopt
// for a report that takes no parameters.
template <class R, class ReadRow>
WatchStream<R> reportStream(const RemoteContext& context, const char* query, std::optional<Json> params,
                            ReadRow readRow) {
    // readRow is captured by value because the stream can call the lambda after this function has
    // returned, when a reference to the parameter would dangle.
    return context.stream<R>(QString::fromUtf8(query), std::move(params),
                             [readRow](const QueryRows& rows) { return readRow(firstOrEmpty(rows)); });
}

// Returns Params and not finished Json, so that a caller can still chain more onto it, as
// watchTopProducts does with its limit.
Params rangeOf(const ReportRange& range) {
    return Params().range(range.startDate, range.endDate);
}

// The search text is a separate argument because the two callers take it from different places:
// watchTransactions passes its own searchText and leaves filters.searchQuery unread, while
// watchTransactionsSummary passes filters.searchQuery. A list and its summary cover the same
// search only if both were given the same text.
Json transactionParams(const TransactionFilters& filters, const std::optional<QString>& searchQuery) {
    return Params()
        .range(filters.startDate, filters.endDate)
        .filter("currencyId", filters.currencyId)
        .filter("userId", filters.userId)
        .filter("paymentMethod", filters.paymentMethod)
        .put("searchQuery", searchQuery)
        .json();
}

DailySales readDay(const Json& row) {
    return DailySales{whole(row, "count"), date(row, "date"), real(row, "total")};
}

WeekdaySales readWeekday(const Json& row) {
    // The explicit cast keeps the braces from rejecting a narrowing conversion to int. The weekday
    // number is passed on as received, with no shift of the week's first day.
    return WeekdaySales{whole(row, "count"), real(row, "total"), int(whole(row, "weekday"))};
}

SellerSales readSeller(const Json& row) {
    return SellerSales{whole(row, "count"), real(row, "total"), text(row, "userName")};
}

SalesGrowth readGrowth(const Json& row) {
    // Three reals placed by position, so swapping two would still compile and show a wrong figure.
    // The percentage comes ready from the server and is not worked out from the other two.
    return SalesGrowth{real(row, "current"), real(row, "growthPct"), real(row, "previous")};
}

TopProductRow readTopProduct(const Json& row) {
    return TopProductRow{text(row, "code"), text(row, "name"), text(row, "productId"), whole(row, "quantity"),
                         real(row, "revenue")};
}

TopCustomerRow readTopCustomer(const Json& row) {
    // The phone is optional, so it is looked up by hand: a missing key, a null and a value that is
    // not a string all leave phoneText empty, and the row is still read. For example "555" gives
    // 555, while the bare number 555 gives nullopt.
    const auto phone = row.find("phone");
    std::optional<QString> phoneText;
    if (phone != row.end() && phone->is_string())
        phoneText = QString::fromStdString(phone->get<std::string>());
    return TopCustomerRow{text(row, "customerId"), text(row, "name"), phoneText, whole(row, "purchaseCount"),
                          real(row, "totalSpent")};
}

CustomerStats readCustomerStats(const Json& row) {
    // The last four values are all whole numbers placed by position, so a swapped pair would go
    // unnoticed by the compiler.
    return CustomerStats{real(row, "assignmentRate"), whole(row, "salesWithCustomer"),
                         whole(row, "salesWithoutCustomer"), whole(row, "totalSales"),
                         whole(row, "uniqueCustomers")};
}

DeadStockProduct readDeadStock(const Json& row) {
    return DeadStockProduct{text(row, "code"), text(row, "name"), text(row, "productId"),
                            whole(row, "stock")};
}

StockValuation readValuation(const Json& row) {
    return StockValuation{real(row, "ingredientsValue"), real(row, "productsValue"), real(row, "totalValue")};
}

ProfitSummary readProfit(const Json& row) {
    return ProfitSummary{real(row, "cost"), whole(row, "count"), real(row, "profit"), real(row, "revenue")};
}

DailyProfit readDailyProfit(const Json& row) {
    return DailyProfit{real(row, "cost"), date(row, "date"), real(row, "profit"), real(row, "revenue")};
}

// Builds the data of the checkout command from the sale and the two ids that stand beside it in
// the request. Amounts are copied as given and no sum is worked out again, so the caller must have
// computed them. Optional values are treated in two ways: evidence, currencyId, customerId and
// discountType get no key at all when empty, while servedByUserId and taxBreakdown always get a
// key, filled by toJsonValue.
Json checkoutData(const CheckoutRequest& request) {
    const NewSale& sale = request.sale;
    Json data = Json::object();
    data["total"] = sale.total;
    data["paymentMethod"] = sale.paymentMethod.toStdString();
    data["amountPaid"] = sale.amountPaid;
    data["change"] = sale.change;
    if (sale.evidence)
        data["evidence"] = sale.evidence->toStdString();
    data["workingTurnId"] = sale.workingTurnId.toStdString();
    data["servedByUserId"] = toJsonValue(sale.servedByUserId);
    data["preSaleId"] = request.preSaleId.toStdString();
    data["cartInstanceId"] = request.cartInstanceId.toStdString();
    if (sale.currencyId)
        data["currencyId"] = sale.currencyId->toStdString();
    data["exchangeRate"] = sale.exchangeRate;
    if (sale.customerId)
        data["customerId"] = sale.customerId->toStdString();
    data["subtotal"] = sale.subtotal;
    data["discount"] = sale.discount;
    if (sale.discountType)
        data["discountType"] = sale.discountType->toStdString();
    data["discountValue"] = sale.discountValue;
    data["taxRate"] = sale.taxRate;
    data["taxAmount"] = sale.taxAmount;
    data["taxBreakdown"] = toJsonValue(sale.taxBreakdown);
    // Starts as an array so that a sale without lines sends [] and not null, which is what a
    // default Json holds.
    Json items = Json::array();
    for (const SaleItemInput& line : sale.items) {
        Json item = Json::object();
        item["productId"] = line.productId.toStdString();
        item["quantity"] = line.quantity;
        item["price"] = line.price;
        item["total"] = line.total;
        if (line.discountType)
            item["discountType"] = line.discountType->toStdString();
        item["discountValue"] = line.discountValue;
        item["discountAmount"] = line.discountAmount;
        items.push_back(std::move(item));
    }
    data["items"] = std::move(items);
    return data;
}

} // namespace

// user and currency may be missing or null in the row and then stay nullopt. The end() test has to
// come first, since an end iterator must not be dereferenced. itemCount is the server's own figure
// here, whereas getTransactionById counts the lines itself.
TransactionItem readTransaction(const Json& row) {
    std::optional<User> user;
    std::optional<Currency> currency;
    if (const auto it = row.find("user"); it != row.end() && !it->is_null())
        user = readServerUser(*it);
    if (const auto it = row.find("currency"); it != row.end() && !it->is_null())
        currency = Currency::fromJson(*it);
    return TransactionItem{Sale::fromJson(object(row, "sale")), std::move(user), std::move(currency),
                           whole(row, "itemCount")};
}

SalesSummary readSalesSummary(const QueryRows& rows) {
    const Json row = firstOrEmpty(rows);
    SalesSummary summary;
    // A missing byMethod becomes an empty object and a null one is skipped, so both leave
    // summary.byMethod empty. methods is a named local because items() only refers to its object,
    // which must outlive the loop. With {"cash": 40, "card": 60} the loop inserts 40 under cash
    // and 60 under card.
    const Json methods = row.value("byMethod", Json::object());
    if (!methods.is_null())
        for (const auto& [method, total] : methods.items()) {
            const QString key = QString::fromStdString(method);
            summary.byMethod.insert(key, realValue(total, key));
        }
    // Both totals come from the row and are not added up from byMethod, so they stand even when
    // the split by method is absent.
    summary.count = whole(row, "count");
    summary.totalSales = real(row, "totalSales");
    return summary;
}

// Passes cash to text() as the fallback for the payment method; date and total are given no
// fallback.
DailyMethodTotal readDayAndMethod(const Json& row) {
    return DailyMethodTotal{date(row, "date"), text(row, "method", QStringLiteral("cash")),
                            real(row, "total")};
}

} // namespace remote

using namespace remote;

RemoteSalesRepository::RemoteSalesRepository(RemoteContext context)
    : BaseRemoteRepository(std::move(context), QStringLiteral("sale")) {}

// first() yields a row set and not a single row, so the set is tested before front() is used. An
// empty set means no such sale and gives nullopt, not an error.
QCoro::Task<std::optional<Sale>> RemoteSalesRepository::getSaleById(QString id) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getSaleById:sale"), Params().put("id", id));
    const QueryRows rows = co_await std::move(reading);
    if (rows.empty())
        co_return std::nullopt;
    co_return Sale::fromJson(rows.front());
}

QCoro::Task<std::vector<SaleItem>> RemoteSalesRepository::getSaleItems(QString saleId) {
    QCoro::Task<QueryRows> reading =
        m_remote.first(QStringLiteral("getSaleItems:sale"), Params().put("saleId", saleId));
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &SaleItem::fromJson);
}

// The report argument is unnamed and not called: the caller learns the outcome only from the
// awaited result or an exception.
QCoro::Task<CheckoutResult> RemoteSalesRepository::checkout(CheckoutRequest request,
                                                            ResultReport<CheckoutResult>) {
    QCoro::Task<CommandResult> sending = m_remote.send(Command::custom(
        QStringLiteral("checkout"), QStringLiteral("sale"), std::nullopt, checkoutData(request)));
    const CommandResult result = co_await std::move(sending);
    // The reply carries two ids in different places: the new sale is the entity id of the command,
    // and the pre-sale to go on with is newPreSaleId in the result data. Both are required before
    // a CheckoutResult is returned.
    const QString saleId = requireEntityId(result, QStringLiteral("checkout failed"));
    const Json data = result.resultData().value_or(Json::object());
    // value() throws on Json that is not an object, so the is_object() test turns such data into
    // null. Missing data, a missing key, a null and a number then all end in the same error below,
    // while {"newPreSaleId": "p2"} returns p2 together with the sale id.
    const Json next = data.is_object() ? data.value("newPreSaleId", Json()) : Json();
    if (!next.is_string())
        throw PlainError(QStringLiteral("checkout failed"));
    co_return CheckoutResult{QString::fromStdString(next.get<std::string>()), saleId};
}

QCoro::Task<std::vector<TransactionItem>> RemoteSalesRepository::getTransactions() {
    QCoro::Task<QueryRows> reading = m_remote.first(QStringLiteral("getTransactions:sale"), Json::object());
    const QueryRows rows = co_await std::move(reading);
    co_return readRows(rows, &readTransaction);
}

// Put together from getSaleById and getSaleItems, one after the other; an unknown sale returns
// before the second query. user and currency stay nullopt here, so code that needs them must take
// the item from getTransactions or watchTransactions. itemCount is the number of lines and not of
// pieces: two lines of 5 pieces each give 2.
QCoro::Task<std::optional<TransactionItem>> RemoteSalesRepository::getTransactionById(QString saleId) {
    QCoro::Task<std::optional<Sale>> readingSale = getSaleById(saleId);
    std::optional<Sale> sale = co_await std::move(readingSale);
    if (!sale)
        co_return std::nullopt;
    QCoro::Task<std::vector<SaleItem>> readingLines = getSaleItems(saleId);
    const std::vector<SaleItem> lines = co_await std::move(readingLines);
    co_return TransactionItem{std::move(*sale), std::nullopt, std::nullopt, qint64(lines.size())};
}

// searchText becomes an optional that always holds a value, so an empty search is handed on as an
// empty string and not as nullopt.
WatchStream<std::vector<TransactionItem>>
RemoteSalesRepository::watchTransactions(QString searchText, TransactionFilters filters) {
    return m_remote.rowStream<TransactionItem>(QStringLiteral("watchTransactions:sale"),
                                               transactionParams(filters, searchText), &readTransaction);
}

WatchStream<SalesSummary> RemoteSalesRepository::watchTransactionsSummary(TransactionFilters filters) {
    return m_remote.stream<SalesSummary>(QStringLiteral("watchTransactionsSummary:sale"),
                                         transactionParams(filters, filters.searchQuery), &readSalesSummary);
}

WatchStream<SalesSummary> RemoteSalesRepository::watchSalesSummary(ReportRange range) {
    return m_remote.stream<SalesSummary>(QStringLiteral("watchSalesSummary:sale"), rangeOf(range),
                                         &readSalesSummary);
}

WatchStream<std::vector<DailySales>> RemoteSalesRepository::watchSalesByDay(ReportRange range) {
    return m_remote.rowStream<DailySales>(QStringLiteral("watchSalesByDay:sale"), rangeOf(range), &readDay);
}

// Sends an empty object instead of a range, so the server alone decides which days are covered.
WatchStream<std::vector<DailyMethodTotal>> RemoteSalesRepository::watchSalesByDayByPaymentMethod() {
    return m_remote.rowStream<DailyMethodTotal>(QStringLiteral("watchSalesByDayByPaymentMethod:sale"),
                                                Json::object(), &readDayAndMethod);
}

WatchStream<std::vector<WeekdaySales>> RemoteSalesRepository::watchSalesByWeekday(ReportRange range) {
    return m_remote.rowStream<WeekdaySales>(QStringLiteral("watchSalesByWeekday:sale"), rangeOf(range),
                                            &readWeekday);
}

// The rows are read as sales by seller: readSeller takes userName, a count and a total, and no
// turn id.
WatchStream<std::vector<SellerSales>> RemoteSalesRepository::watchSalesByTurn(ReportRange range) {
    return m_remote.rowStream<SellerSales>(QStringLiteral("watchSalesByTurn:sale"), rangeOf(range),
                                           &readSeller);
}

WatchStream<SalesGrowth> RemoteSalesRepository::watchSalesGrowth(ReportRange range) {
    return reportStream<SalesGrowth>(m_remote, "watchSalesGrowth:sale", rangeOf(range), &readGrowth);
}

WatchStream<std::vector<TopProductRow>> RemoteSalesRepository::watchTopProducts(ReportRange range,
                                                                                int limit) {
    // The limit is sent as the caller gave it; zero or a negative number is not caught here.
    return m_remote.rowStream<TopProductRow>(QStringLiteral("watchTopProducts:sale"),
                                             rangeOf(range).put("limit", Json(limit)), &readTopProduct);
}

// Every caller asks for ten.
WatchStream<std::vector<TopCustomerRow>> RemoteSalesRepository::watchTopCustomers(ReportRange range, int) {
    // The constant goes out whatever limit the caller passes, so a call with 5 still asks the
    // server for ten.
    return m_remote.rowStream<TopCustomerRow>(
        QStringLiteral("watchTopCustomers:sale"),
        Params().put("limit", Json(10)).range(range.startDate, range.endDate), &readTopCustomer);
}

WatchStream<CustomerStats> RemoteSalesRepository::watchCustomerStats(ReportRange range) {
    return reportStream<CustomerStats>(m_remote, "watchCustomerStats:sale", rangeOf(range),
                                       &readCustomerStats);
}

WatchStream<std::vector<DeadStockProduct>> RemoteSalesRepository::watchDeadStock(ReportRange range) {
    return m_remote.rowStream<DeadStockProduct>(QStringLiteral("watchDeadStock:sale"), rangeOf(range),
                                                &readDeadStock);
}

// Values the stock without a period, hence nullopt where the other single-row reports pass a
// range.
WatchStream<StockValuation> RemoteSalesRepository::watchInventoryValuation() {
    return reportStream<StockValuation>(m_remote, "watchInventoryValuation:sale", std::nullopt,
                                        &readValuation);
}

WatchStream<ProfitSummary> RemoteSalesRepository::watchProfitReport(ReportRange range) {
    return reportStream<ProfitSummary>(m_remote, "watchProfitReport:sale", rangeOf(range), &readProfit);
}

WatchStream<std::vector<DailyProfit>> RemoteSalesRepository::watchProfitByDay(ReportRange range) {
    return m_remote.rowStream<DailyProfit>(QStringLiteral("watchProfitByDay:sale"), rangeOf(range),
                                           &readDailyProfit);
}

} // namespace brixo
