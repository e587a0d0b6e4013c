/*
 * Serves computed figures: sales totals, profit, rankings, stock value, grouped totals for
 * expenses, mermas and returns, and a few counts and yes-or-no answers. A reader takes a date
 * range, filters or a key from the request, has a DAO do the calculation and copies the resulting
 * struct into JSON. Single results are wrapped by one into a list of one row, while grouped
 * results go through rowsOf and may be empty. The JSON keys are spelled out here, so renaming one
 * changes the format clients read. addReportQueries registers the three tables.
 */
#include "data/app_database/app_database.h"
#include "network/commands/sync_date.h"
#include "network/server/catalogue_rows.h"
#include "network/server/query_params.h"

namespace brixo {

namespace {

using P = const QueryParams&;

// Either end may be missing on its own: a request with just "startDate" gives a range whose second
// part is empty. What an open end means is left to the DAO. The order of the two values matters,
// since the struct is filled by position.
ReportRange reportRange(P p) {
    return {p.date("startDate"), p.date("endDate")};
}

// Turns the totals into one object keyed by payment method: cash 50 and card 20.5 become {"card":
// 20.5, "cash": 50.0}. Starting from Json::object() makes a period without payments give {} and
// not null.
Json byMethodJson(const QMap<QString, double>& totals) {
    Json byMethod = Json::object();
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        byMethod[it.key().toStdString()] = it.value();
    return byMethod;
}

// Shared by the sales summary and the transactions summary, so both keep the same three keys.
Json summaryRow(const SalesSummary& summary) {
    return {{"totalSales", summary.totalSales},
            {"count", summary.count},
            {"byMethod", byMethodJson(summary.byMethod)}};
}

// Reader results are lists, so a single result has to be wrapped. Callers can pass a braced list
// of name and value pairs, which becomes one JSON object before it is moved in here.
QueryRowList one(Json row) {
    return {std::move(row)};
}

// Most of these take their period from reportRange. The exceptions are the transactions summary,
// which takes the transaction filters, and the Z report, which is tied to one working turn.
const std::vector<NamedQuery>& salesReports() {
    static const std::vector<NamedQuery> queries{
        {{"sales.summary", "watchSalesSummary:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // The summary is returned as a value and not as an optional, so a period without
             // sales still gives one row.
             return one(summaryRow(db.salesDao().watchSalesSummary(reportRange(p))(c)));
         }},
        {{"watchTransactionsSummary:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // Uses the same filter builder as the transaction list, which keeps the summary in
             // step with the rows shown beside it. That builder does not read "workingTurnId" or
             // "customerId", so sending them has no effect here.
             return one(summaryRow(db.salesDao().watchTransactionsSummary(transactionFilters(p))(c)));
         }},
        {{"watchZReport:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // The figures are copied as the DAO reports them. The expected cash and the
             // difference are not recalculated here, so a change to how they are worked out
             // belongs in the DAO.
             const ZReport report = db.salesDao().watchZReport(p.key("workingTurnId"))(c);
             return one({{"totalSales", report.totalSales},
                         {"count", report.count},
                         {"byMethod", byMethodJson(report.byMethod)},
                         {"initialCash", report.initialCash},
                         {"declaredCash", report.declaredCash},
                         {"expectedCash", report.expectedCash},
                         {"difference", report.difference}});
         }},
        {{"watchSalesByDay:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.salesDao().watchSalesByDay(reportRange(p))(c), [](const DailySales& day) {
                 // Dates in the daily reports go through syncDateJson, so they are all written
                 // alike. Json is named explicitly because a lambda without a declared return type
                 // cannot deduce one from a bare braced list.
                 return Json{{"date", syncDateJson(day.date)}, {"total", day.total}, {"count", day.count}};
             });
         }},
        {{"watchSalesByDayByPaymentMethod:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // One row per day and method, unlike the nested "byMethod" of the summaries. A day
             // paid with two methods appears as two rows with the same date, so the date alone
             // does not identify a row.
             return rowsOf(db.salesDao().watchSalesByDayByPaymentMethod(reportRange(p))(c),
                           [](const DailyMethodTotal& day) {
                               return Json{{"date", syncDateJson(day.date)},
                                           {"method", day.methodKey.toStdString()},
                                           {"total", day.total}};
                           });
         }},
        {{"watchProfitByDay:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.salesDao().watchProfitByDay(reportRange(p))(c), [](const DailyProfit& day) {
                 return Json{{"date", syncDateJson(day.date)},
                             {"revenue", day.revenue},
                             {"cost", day.cost},
                             {"profit", day.profit}};
             });
         }},
        {{"watchProfitReport:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // Reads through getProfitReport, which takes the connection directly, so there is no
             // second call as with the watch methods around it.
             const ProfitSummary profit = db.salesDao().getProfitReport(c, reportRange(p));
             return one({{"revenue", profit.revenue},
                         {"cost", profit.cost},
                         {"profit", profit.profit},
                         {"count", profit.count}});
         }},
        {{"watchSalesByWeekday:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // The weekday number is passed on unchanged, so the DAO's numbering decides which day
             // a client sees as the first.
             return rowsOf(db.salesDao().watchSalesByWeekday(reportRange(p))(c), [](const WeekdaySales& day) {
                 return Json{{"weekday", day.weekday}, {"total", day.total}, {"count", day.count}};
             });
         }},
        {{"watchSalesGrowth:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // The request names one range; the previous figure and the percentage come back ready
             // from the DAO.
             const SalesGrowth growth = db.salesDao().watchSalesGrowth(reportRange(p))(c);
             return one({{"current", growth.current},
                         {"previous", growth.previous},
                         {"growthPct", growth.growthPct}});
         }},
    };
    return queries;
}

const std::vector<NamedQuery>& rankingReports() {
    static const std::vector<NamedQuery> queries{
        {{"watchTopProducts:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // The limit is applied inside the DAO and not by cutting the rows here. Products and
             // customers both pass 10 to p.limit.
             return rowsOf(db.salesDao().watchTopProducts(reportRange(p), p.limit(10))(c),
                           [](const TopProductRow& row) {
                               return Json{{"productId", row.productId.toStdString()},
                                           {"name", row.name.toStdString()},
                                           {"code", row.code.toStdString()},
                                           {"quantity", row.quantity},
                                           {"revenue", row.revenue}};
                           });
         }},
        {{"watchTopCustomers:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.salesDao().watchTopCustomers(reportRange(p), p.limit(10))(c),
                           [](const TopCustomerRow& row) {
                               // The phone is optional. Json() is null, so the "phone" key stays
                               // present for a customer without one. Both branches are wrapped in
                               // Json to give the conditional expression a single type.
                               return Json{{"customerId", row.customerId.toStdString()},
                                           {"name", row.name.toStdString()},
                                           {"phone", row.phone ? Json(row.phone->toStdString()) : Json()},
                                           {"totalSpent", row.totalSpent},
                                           {"purchaseCount", row.purchaseCount}};
                           });
         }},
        {{"watchSalesByTurn:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             // Rows carry the seller's name but neither a turn id nor a user id, so the name is
             // the only label a client can show or group by.
             return rowsOf(db.salesDao().watchSalesByTurn(reportRange(p))(c), [](const SellerSales& row) {
                 return Json{
                     {"userName", row.userName.toStdString()}, {"total", row.total}, {"count", row.count}};
             });
         }},
        {{"watchDeadStock:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.salesDao().watchDeadStock(reportRange(p))(c), [](const DeadStockProduct& row) {
                 return Json{{"productId", row.productId.toStdString()},
                             {"name", row.name.toStdString()},
                             {"code", row.code.toStdString()},
                             {"stock", row.stock}};
             });
         }},
        {{"watchInventoryValuation:sale"},
         [](AppDatabase& db, Connection& c, P) {
             // Takes no parameters, so a date range sent with the request is ignored. The total is
             // the DAO's own figure and is not added up from the two parts here.
             const StockValuation value = db.salesDao().watchInventoryValuation()(c);
             return one({{"productsValue", value.productsValue},
                         {"ingredientsValue", value.ingredientsValue},
                         {"totalValue", value.totalValue}});
         }},
        {{"watchCustomerStats:sale"},
         [](AppDatabase& db, Connection& c, P p) {
             const CustomerStats stats = db.salesDao().watchCustomerStats(reportRange(p))(c);
             return one({{"totalSales", stats.totalSales},
                         {"salesWithCustomer", stats.salesWithCustomer},
                         {"salesWithoutCustomer", stats.salesWithoutCustomer},
                         {"uniqueCustomers", stats.uniqueCustomers},
                         {"assignmentRate", stats.assignmentRate}});
         }},
    };
    return queries;
}

// The grouped expense, merma and return reports pass the two optional dates separately instead of
// as a ReportRange, but read them from the same "startDate" and "endDate" parameters.
const std::vector<NamedQuery>& otherReports() {
    static const std::vector<NamedQuery> queries{
        {{"watchExpensesByDay:expense"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.expensesDao().watchExpensesByDay(p.date("startDate"), p.date("endDate"))(c),
                           [](const ExpenseDaySummary& day) {
                               return Json{{"date", syncDateJson(day.date)}, {"total", day.total}};
                           });
         }},
        {{"watchExpensesByCategory:expense"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(
                 db.expensesDao().watchExpensesByCategory(p.date("startDate"), p.date("endDate"))(c),
                 [](const ExpenseCategorySummary& row) {
                     return Json{{"category", row.category.toStdString()},
                                 {"total", row.total},
                                 {"count", row.count}};
                 });
         }},
        {{"watchMermasByDay:merma"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.mermasDao().watchMermasByDay(p.date("startDate"), p.date("endDate"))(c),
                           [](const MermaDayTotal& day) {
                               return Json{{"date", syncDateJson(day.date)}, {"total", day.total}};
                           });
         }},
        {{"watchMermasByReason:merma"},
         [](AppDatabase& db, Connection& c, P p) {
             return rowsOf(db.mermasDao().watchMermasByReason(p.date("startDate"), p.date("endDate"))(c),
                           [](const MermaReasonTotal& row) {
                               // The reason is sent as its name, as in the returns summary, so
                               // clients do not depend on the enum's numeric values.
                               return Json{{"reason", toName(row.reason).toStdString()},
                                           {"total", row.total},
                                           {"count", row.count}};
                           });
         }},
        {{"watchReturnsSummary:return"},
         [](AppDatabase& db, Connection& c, P p) {
             const ReturnsSummary summary =
                 db.returnsDao().watchReturnsSummary(p.date("startDate"), p.date("endDate"))(c);
             // An array of objects in the order the DAO gives, where "byMethod" is an object keyed
             // by name. Without returns it stays [] instead of null.
             Json byReason = Json::array();
             for (const ReturnReasonTotal& row : summary.byReason)
                 byReason.push_back({{"reason", toName(row.reason).toStdString()},
                                     {"total", row.total},
                                     {"count", row.count}});
             // The list is moved into the row, so it must not be read after this statement.
             return one({{"totalReturns", summary.totalReturns},
                         {"count", summary.count},
                         {"byReason", std::move(byReason)}});
         }},
        {{"getPendingComandasCountByWorkingTurn:comanda"},
         [](AppDatabase& db, Connection& c, P p) {
             // The double braces matter: a list made of name and value pairs becomes an object, so
             // three pending comandas give {"count": 3}. With a single pair of braces the result
             // would be the array ["count", 3].
             return one({{"count",
                          db.comandasDao().getPendingComandasCountByWorkingTurn(c, p.key("workingTurnId"))}});
         }},
        {{"hasUsers:user"},
         [](AppDatabase& db, Connection& c, P) {
             // A negative answer is still one row, with "result" false, so clients must read the
             // value and not just test whether a row came back.
             return one({{"result", db.usersDao().hasUsers(c)}});
         }},
        {{"hasAdmin:user"},
         [](AppDatabase& db, Connection& c, P) {
             return one({{"result", db.usersDao().hasAdmin(c)}});
         }},
    };
    return queries;
}

} // namespace

// The order of the three calls has no effect as long as no name appears in more than one table.
void addReportQueries(QueryReaders& readers) {
    addNamedQueries(readers, salesReports());
    addNamedQueries(readers, rankingReports());
    addNamedQueries(readers, otherReports());
}

} // namespace brixo
