/*
 * Converts a feed's typed value into maps and lists by finding out at run time which kind of feed
 * it was given. salesReportValue() tries the known value types in turn and hands a match to the
 * toVariant() overload of its row or record, through listOf() when the value is a vector. The
 * result is a copy made at the time of the call, so a later change of the feed needs a new call.
 */
#include "features/reports/sales_report_values.h"

#include "features/reports/report_feed.h"
#include "features/reports/report_records.h"

#include <QVariantList>
#include <QVariantMap>

namespace brixo {
namespace {

// The keys here and in the overloads below are what QML looks up by name, so a renamed key fails
// there at run time and not when compiling.
QVariant toVariant(const TopProductRow& row) {
    return QVariantMap{{"productId", row.productId}, {"code", row.code}, {"name", row.name},
                       {"quantity", row.quantity},   {"revenue", row.revenue}};
}
QVariant toVariant(const TopCustomerRow& row) {
    return QVariantMap{{"customerId", row.customerId},
                       {"name", row.name},
                       {"phone", row.phone ? QVariant(*row.phone) : QVariant()},
                       {"purchaseCount", row.purchaseCount},
                       {"totalSpent", row.totalSpent}};
}
QVariant toVariant(const CustomerStats& stats) {
    return QVariantMap{{"assignmentRate", stats.assignmentRate},
                       {"salesWithCustomer", stats.salesWithCustomer},
                       {"salesWithoutCustomer", stats.salesWithoutCustomer},
                       {"totalSales", stats.totalSales},
                       {"uniqueCustomers", stats.uniqueCustomers}};
}
QVariant toVariant(const WeekdaySalesRow& row) {
    return QVariantMap{{"weekday", row.weekday}, {"total", row.total}, {"count", row.count}};
}
QVariant toVariant(const SellerSalesRow& row) {
    return QVariantMap{{"userName", row.userName}, {"total", row.total}, {"count", row.count}};
}
QVariant toVariant(const SalesProjection& projection) {
    QVariantList points;
    for (const ProjectionPoint& point : projection.points) {
        QVariantMap entry{{"date", point.date}, {"actual", point.actual}};
        // Here the key itself is left out when a point has no fitted value, as happens when
        // projectSales() had fewer than two days.
        if (point.projected)
            entry.insert("projected", *point.projected);
        points.append(entry);
    }
    // Carries the line and its points; nextDay, nextWeek and nextMonth are not part of the map.
    return QVariantMap{{"slope", projection.slope},
                       {"intercept", projection.intercept},
                       {"rSquared", projection.rSquared},
                       {"points", points}};
}
// The overload is picked by the row type, and it must be declared above this template to be found.
template <class Row> QVariant listOf(const std::vector<Row>& rows) {
    QVariantList list;
    for (const Row& row : rows)
        list.append(toVariant(row));
    return list;
}

} // namespace

QVariant salesReportValue(const ReportFeed& feed) {
    // A pointer cast to the wrong kind gives null, so control falls to the next test. A new kind
    // of feed needs its own branch and overload.
    if (const auto* rows = dynamic_cast<const Feed<std::vector<TopProductRow>>*>(&feed))
        return listOf(rows->value());
    if (const auto* rows = dynamic_cast<const Feed<std::vector<TopCustomerRow>>*>(&feed))
        return listOf(rows->value());
    if (const auto* rows = dynamic_cast<const Feed<std::vector<WeekdaySalesRow>>*>(&feed))
        return listOf(rows->value());
    if (const auto* rows = dynamic_cast<const Feed<std::vector<SellerSalesRow>>*>(&feed))
        return listOf(rows->value());
    if (const auto* stats = dynamic_cast<const Feed<CustomerStats>*>(&feed))
        return toVariant(stats->value());
    if (const auto* projection = dynamic_cast<const Feed<SalesProjection>*>(&feed))
        return toVariant(projection->value());
    // An invalid variant, which differs from the empty list that a known feed without rows gives.
    return {};
}

} // namespace brixo
