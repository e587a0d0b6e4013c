// The report queries of SalesDao: sums over a period or a working turn, and the series by day and weekday.
#include "data/daos/sales_dao.h"

#include "data/daos/date_conditions.h"

#include <QDate>

namespace brixo {

namespace {

// In seconds, like created_at: 30 days, or 2,592,000. Used when the range lacks a start or an end
// and so has no length of its own.
constexpr qint64 defaultGrowthWindow = 30 * 24 * 60 * 60;

dao::Conditions rangeConditions(const ReportRange& range, const QString& column) {
    dao::Conditions conditions;
    addDateBounds(conditions, column, range.startDate, range.endDate);
    return conditions;
}

// Carries only the dates over, so a query that takes filters covers the same sales as one that
// takes the range.
TransactionFilters rangeFilters(const ReportRange& range) {
    TransactionFilters filters;
    filters.startDate = range.startDate;
    filters.endDate = range.endDate;
    return filters;
}

// One row per sale of the range: what its lines brought in net of the cart-wide discount (shared over the
// lines by their totals) and of the units returned, and what the units kept cost at today's buying price.
// Taxes are not revenue. A sale without a cart-wide discount or returns brings in its line totals.
QString salesProfitRows(const dao::Conditions& conditions) {
    // The discount is what the lines add up to beyond the sale's total without tax, rounded to
    // cents to drop floating-point residue and held between 0 and the lines' sum. MIN and MAX with
    // two arguments are SQLite's scalar forms, not aggregates. Example: lines of 60 and 40, the
    // second with 1 of 2 units returned, and a sale of 104.4 with 14.4 tax. Then lines is 100,
    // kept 80 and discount 100 - 90 = 10, of which 10 * 80 / 100 = 8 falls on the kept part, so
    // revenue is 72.
    return QStringLiteral(
               "SELECT created_at, kept - CASE WHEN lines > 0 THEN discount * kept / lines ELSE 0 END AS "
               "revenue, "
               "cost FROM (SELECT s.created_at, COALESCE(SUM(si.total), 0) AS lines, "
               "COALESCE(SUM(si.total - si.total * si.returned_quantity / si.quantity), 0) AS kept, "
               "MIN(MAX(ROUND(COALESCE(SUM(si.total), 0) - (s.total - s.tax_amount), 2), 0), "
               "COALESCE(SUM(si.total), 0)) AS discount, "
               "COALESCE(SUM((si.quantity - si.returned_quantity) * p.unitary_price_buy), 0) AS cost "
               "FROM sales s LEFT JOIN sale_items si ON si.sale_id = s.id "
               "LEFT JOIN products p ON p.id = si.product_id") +
           conditions.where() + QStringLiteral(" GROUP BY s.id)");
}

} // namespace

SalesSummary SalesDao::getSalesSummary(Connection& connection, const ReportRange& range) const {
    const dao::Conditions conditions = rangeConditions(range, QStringLiteral("created_at"));
    const auto rows = connection.select(
        QStringLiteral("SELECT SUM(total) AS total, COUNT(id) AS cnt FROM sales") + conditions.where(),
        conditions.values());
    SalesSummary summary;
    if (!rows.empty()) {
        summary.totalSales = dao::realValue(rows.front().value(u"total"));
        summary.count = dao::integerValue(rows.front().value(u"cnt"));
    }
    // The split by method comes from a second query, given the same bounds so that both halves of
    // the summary describe the same period.
    summary.byMethod = getTotalsByPaymentMethod(connection, rangeFilters(range));
    return summary;
}

WatchQuery<SalesSummary> SalesDao::watchSalesSummary(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getSalesSummary(connection, range); };
}

ZReport SalesDao::getZReport(Connection& connection, const QString& workingTurnId) const {
    ZReport report;
    const auto turn = connection.select(
        QStringLiteral("SELECT initial_cash, declared_cash FROM working_turns WHERE id = ?"),
        {workingTurnId});
    // For an unknown turn both cash figures stay 0, and the sales are still looked up by the given
    // id.
    if (!turn.empty()) {
        report.initialCash = dao::realValue(turn.front().value(u"initial_cash"));
        report.declaredCash = dao::realValue(turn.front().value(u"declared_cash"));
    }
    // Sales refer to their payment method by id, so the label is first turned into the id that
    // serves as the key in byMethod below.
    const auto cash =
        connection.select(QStringLiteral("SELECT id FROM payment_methods WHERE label = ? LIMIT 1"),
                          {QStringLiteral("Efectivo")});
    const auto totals =
        connection.select(QStringLiteral("SELECT COALESCE(SUM(total), 0) AS total, COUNT(*) AS count, "
                                         "payment_method AS pm FROM sales WHERE working_turn_id = ? "
                                         "GROUP BY payment_method"),
                          {workingTurnId});
    // The count and the overall total are built from the groups, so they agree with the split by
    // method without another query.
    for (const SqlRow& row : totals) {
        const double total = dao::realValue(row.value(u"total"));
        report.byMethod.insert(dao::textValue(row.value(u"pm")), total);
        report.count += dao::integerValue(row.value(u"count"));
        report.totalSales += total;
    }
    // 0 both when no method has that label and when the turn had no sale paid with it.
    report.cashSales = cash.empty() ? 0.0 : report.byMethod.value(dao::textValue(cash.front().value(0)), 0.0);
    // With 100 at the start and 250 in cash sales, 350 is expected; a declared 340 gives a
    // difference of -10. Negative means cash is short, positive that there is too much.
    report.expectedCash = report.initialCash + report.cashSales;
    report.difference = report.declaredCash - report.expectedCash;
    return report;
}

WatchQuery<ZReport> SalesDao::watchZReport(const QString& workingTurnId) const {
    return [dao = *this, workingTurnId](Connection& connection) {
        return dao.getZReport(connection, workingTurnId);
    };
}

ProfitSummary SalesDao::getProfitReport(Connection& connection, const ReportRange& range) const {
    const dao::Conditions conditions = rangeConditions(range, QStringLiteral("s.created_at"));
    // The inner query gives one row per sale, so COUNT(*) counts sales, not lines. Its outer joins
    // keep sales without lines, at 0 revenue and cost, and lines whose product is gone, which
    // bring revenue but no cost. The range is applied inside, where the sales table is called s,
    // hence the prefix on the column.
    const auto rows =
        connection.select(QStringLiteral("SELECT COALESCE(SUM(revenue), 0) AS revenue, "
                                         "COALESCE(SUM(cost), 0) AS cost, COUNT(*) AS count FROM (") +
                              salesProfitRows(conditions) + u')',
                          conditions.values());
    ProfitSummary summary;
    if (!rows.empty()) {
        summary.revenue = dao::realValue(rows.front().value(u"revenue"));
        summary.cost = dao::realValue(rows.front().value(u"cost"));
        summary.count = dao::integerValue(rows.front().value(u"count"));
    }
    summary.profit = summary.revenue - summary.cost;
    return summary;
}

WatchQuery<ProfitSummary> SalesDao::watchProfitReport(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getProfitReport(connection, range); };
}

std::vector<DailyProfit> SalesDao::getProfitByDay(Connection& connection, const ReportRange& range) const {
    const dao::Conditions conditions = rangeConditions(range, QStringLiteral("s.created_at"));
    std::vector<DailyProfit> days;
    // created_at holds epoch seconds and DATE cuts the days in UTC, so a sale at 23:30 in a UTC-6
    // zone counts for the next day. Days without sales have no row; a chart that needs them must
    // fill the gaps itself.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT DATE(created_at, 'unixepoch') AS d, COALESCE(SUM(revenue), 0) AS revenue, "
                 "COALESCE(SUM(cost), 0) AS cost FROM (") +
                 salesProfitRows(conditions) + QStringLiteral(") GROUP BY d ORDER BY d ASC"),
             conditions.values())) {
        const double revenue = dao::realValue(row.value(u"revenue"));
        const double cost = dao::realValue(row.value(u"cost"));
        days.push_back(
            {.cost = cost, .date = localMidnightOfDay(row.value(u"d")), .profit = revenue - cost, .revenue = revenue});
    }
    return days;
}

WatchQuery<std::vector<DailyProfit>> SalesDao::watchProfitByDay(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getProfitByDay(connection, range); };
}

std::vector<DailySales> SalesDao::getSalesByDay(Connection& connection, const ReportRange& range) const {
    const dao::Conditions conditions = rangeConditions(range, QStringLiteral("created_at"));
    std::vector<DailySales> days;
    // Sums the sales' full totals, taxes included, so a day here doesn't match that day's revenue
    // in getProfitByDay. The days are cut in UTC in the same way.
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT DATE(created_at, 'unixepoch') AS d, SUM(total) AS t, COUNT(*) AS c FROM sales") +
                 conditions.where() + QStringLiteral(" GROUP BY d ORDER BY d ASC"),
             conditions.values()))
        days.push_back({.count = dao::integerValue(row.value(u"c")),
                        .date = localMidnightOfDay(row.value(u"d")),
                        .total = dao::realValue(row.value(u"t"))});
    return days;
}

WatchQuery<std::vector<DailySales>> SalesDao::watchSalesByDay(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getSalesByDay(connection, range); };
}

std::vector<DailyMethodTotal> SalesDao::getSalesByDayByPaymentMethod(Connection& connection,
                                                                     const ReportRange& range) const {
    const dao::Conditions conditions = rangeConditions(range, QStringLiteral("created_at"));
    std::vector<DailyMethodTotal> totals;
    // One row per day and method, and only for pairs that occur. Rows come by day, with the
    // methods of one day in no set order.
    for (const SqlRow& row :
         connection.select(QStringLiteral("SELECT DATE(created_at, 'unixepoch') AS d, "
                                          "payment_method AS pm, SUM(total) AS t FROM sales") +
                               conditions.where() + QStringLiteral(" GROUP BY d, pm ORDER BY d ASC"),
                           conditions.values())) {
        // If either the day or the method is NULL, both are replaced, by the current time and
        // "cash", so the group's total stays in the list under a usable key.
        const bool incomplete = isNull(row.value(u"d")) || isNull(row.value(u"pm"));
        totals.push_back({.date = incomplete ? QDateTime::currentDateTime() : localMidnightOfDay(row.value(u"d")),
                          .methodKey = incomplete ? QStringLiteral("cash") : dao::textValue(row.value(u"pm")),
                          .total = dao::realValue(row.value(u"t"))});
    }
    return totals;
}

WatchQuery<std::vector<DailyMethodTotal>>
SalesDao::watchSalesByDayByPaymentMethod(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) {
        return dao.getSalesByDayByPaymentMethod(connection, range);
    };
}

std::vector<WeekdaySales> SalesDao::getSalesByWeekday(Connection& connection,
                                                      const ReportRange& range) const {
    const dao::Conditions conditions = rangeConditions(range, QStringLiteral("created_at"));
    std::vector<WeekdaySales> weekdays;
    // strftime's %w gives the weekday as text, from 0 for Sunday to 6 for Saturday, again in UTC;
    // the cast makes it a number. Weekdays without sales are left out.
    for (const SqlRow& row : connection.select(
             QStringLiteral("SELECT CAST(strftime('%w', created_at, 'unixepoch') AS INTEGER) AS wd, "
                            "COALESCE(SUM(total), 0) AS t, COUNT(*) AS c FROM sales") +
                 conditions.where() + QStringLiteral(" GROUP BY wd ORDER BY wd ASC"),
             conditions.values())) {
        const int weekday = int(dao::integerValue(row.value(u"wd")));
        // Only the number is changed, from 0 to 7, not the place in the list: Sunday's row still
        // comes first, before Monday's. Look rows up by weekday, not by position.
        weekdays.push_back({.count = dao::integerValue(row.value(u"c")),
                            .total = dao::realValue(row.value(u"t")),
                            .weekday = weekday == 0 ? 7 : weekday});
    }
    return weekdays;
}

WatchQuery<std::vector<WeekdaySales>> SalesDao::watchSalesByWeekday(const ReportRange& range) const {
    return [dao = *this, range](Connection& connection) { return dao.getSalesByWeekday(connection, range); };
}

WatchQuery<SalesGrowth> SalesDao::watchSalesGrowth(const ReportRange& range) const {
    // Worked out once, when the watch is made, so later runs of the query compare against the same
    // earlier period even as time passes.
    const qint64 window = range.startDate && range.endDate
                              ? range.endDate->toSecsSinceEpoch() - range.startDate->toSecsSinceEpoch()
                              : defaultGrowthWindow;
    // The earlier period ends one second before the range starts, so that no sale falls in both,
    // and is as long as the range. With a start of 1,000,000 and an end of 1,604,799 the window is
    // 604,799, and the earlier period runs from 395,200 to 999,999. Without a start it ends one
    // window before now: by default, it covers the time from 60 to 30 days ago.
    const qint64 previousEnd =
        range.startDate ? range.startDate->toSecsSinceEpoch() - 1 : dao::nowSeconds() - window;
    const qint64 previousStart = previousEnd - window;
    // Runs its SQL directly and calls no other method, so unlike the other watches it needs no
    // copy of the DAO.
    return [range, previousStart, previousEnd](Connection& connection) {
        const dao::Conditions conditions = rangeConditions(range, QStringLiteral("created_at"));
        const auto sum = [&](const QString& where, const std::vector<SqlValue>& args) {
            const auto rows = connection.select(
                QStringLiteral("SELECT COALESCE(SUM(total), 0) AS t FROM sales") + where, args);
            return rows.empty() ? 0.0 : dao::realValue(rows.front().value(0));
        };
        SalesGrowth growth;
        growth.current = sum(conditions.where(), conditions.values());
        growth.previous =
            sum(QStringLiteral(" WHERE created_at >= ? AND created_at <= ?"), {previousStart, previousEnd});
        // 150 after 120 gives 25, and 90 after 120 gives -25. With nothing sold in the earlier
        // period there is no base to divide by, so the growth reads 0 however much was sold since.
        growth.growthPct =
            growth.previous > 0 ? (growth.current - growth.previous) / growth.previous * 100.0 : 0.0;
        return growth;
    };
}

} // namespace brixo
