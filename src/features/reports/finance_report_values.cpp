/*
 * Packs the finance report's records into variant maps for QML. The keys are a contract:
 * FinanceCharts looks up the same names, and a key renamed on one side alone reads there as 0
 * without an error.
 */
#include "features/reports/finance_report_values.h"

#include "data/enums/return_reason.h"

#include <QVariantList>
#include <QVariantMap>

namespace brixo {

QVariant toVariant(const DailyProfitRow& row) {
    return QVariantMap{
        {"date", row.date}, {"revenue", row.revenue}, {"cost", row.cost}, {"profit", row.profit}};
}

QVariant toVariant(const BreakEvenDay& day) {
    return QVariantMap{
        {"date", day.date},           {"revenue", day.revenue},     {"variableCost", day.variableCost},
        {"fixedCost", day.fixedCost}, {"totalCost", day.totalCost}, {"profit", day.profit}};
}

QVariant toVariant(const ExpenseCategoryRow& row) {
    return QVariantMap{{"category", row.category}, {"count", row.count}, {"total", row.total}};
}

QVariant toVariant(const ReturnsSummary& summary) {
    QVariantList byReason;
    // The reason travels as its name, not its enum number, the form that returnReasonLabel takes
    // to find the text to show.
    for (const ReturnReasonRow& row : summary.byReason)
        byReason.append(
            QVariantMap{{"reason", toName(row.reason)}, {"count", row.count}, {"total", row.total}});
    return QVariantMap{
        {"count", summary.count}, {"totalReturns", summary.totalReturns}, {"byReason", byReason}};
}

} // namespace brixo
