#pragma once

#include "data/daos/expenses_dao.h"
#include "data/daos/returns_dao.h"
#include "data/daos/sales_ranking_records.h"
#include "data/daos/sales_records.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// The report figures travel in the data layer's own rows.
using SalesReport = SalesSummary;
using ProfitReport = ProfitSummary;
using InventoryValuation = StockValuation;
using DailySalesRow = DailySales;
using DailyProfitRow = DailyProfit;
using DailyExpenseRow = ExpenseDaySummary;
using SellerSalesRow = SellerSales;
using WeekdaySalesRow = WeekdaySales;
using ExpenseCategoryRow = ExpenseCategorySummary;
using ReturnReasonRow = ReturnReasonTotal;
using DeadStockRow = DeadStockProduct;

// The product rows the recommendations read, taken from the product list.
struct LowStockRow {
    QString id;
    QString name;
    QString code;
    double buyPrice = 0.0;
    double sellPrice = 0.0;
    qint64 stock = 0;
    qint64 stockMin = 0;

    friend bool operator==(const LowStockRow&, const LowStockRow&) = default;
};

struct OverstockRow {
    QString id;
    QString name;
    QString code;
    double buyPrice = 0.0;
    qint64 stock = 0;
    qint64 stockMin = 0;

    friend bool operator==(const OverstockRow&, const OverstockRow&) = default;
};

struct NegativeMarginRow {
    QString id;
    QString name;
    double buyPrice = 0.0;
    double sellPrice = 0.0;

    friend bool operator==(const NegativeMarginRow&, const NegativeMarginRow&) = default;
};

// How much of the turnover the three best sellers (by units) bring.
struct SalesConcentration {
    double pct = 0.0;
    double topRevenue = 0.0;   // their sale-line totals
    double totalRevenue = 0.0; // the range's sale totals

    friend bool operator==(const SalesConcentration&, const SalesConcentration&) = default;
};

// One day with sales against its costs.
struct BreakEvenDay {
    QDateTime date;
    double revenue = 0.0;
    double variableCost = 0.0;
    double fixedCost = 0.0; // the day's expenses
    double totalCost = 0.0;
    double profit = 0.0;

    friend bool operator==(const BreakEvenDay&, const BreakEvenDay&) = default;
};

struct ProjectionPoint {
    QDateTime date;
    double actual = 0.0;
    std::optional<double> projected;

    friend bool operator==(const ProjectionPoint&, const ProjectionPoint&) = default;
};

struct ProjectedValue {
    QDateTime date;
    double value = 0.0;

    friend bool operator==(const ProjectedValue&, const ProjectedValue&) = default;
};

// The least-squares line through the daily sales, with seven days ahead and three horizons.
struct SalesProjection {
    double slope = 0.0;
    double intercept = 0.0;
    double rSquared = 0.0;
    std::vector<ProjectionPoint> points;
    ProjectedValue nextDay;
    ProjectedValue nextWeek;
    ProjectedValue nextMonth;

    friend bool operator==(const SalesProjection&, const SalesProjection&) = default;
};

} // namespace brixo
