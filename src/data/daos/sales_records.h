#pragma once

#include "data/converters/sale_tax_breakdown.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// One line handed to SalesDao::createSale.
struct SaleItemInput {
    QString productId;
    qint64 quantity = 0;
    double price = 0.0;
    double total = 0.0; // after the line discount
    std::optional<QString> discountType;
    double discountValue = 0.0;  // as entered (percentage or amount)
    double discountAmount = 0.0; // the money it took off
};

// A paid sale to store; every member but createdAt is given by the checkout.
struct NewSale {
    double amountPaid = 0.0;
    double change = 0.0;
    std::optional<QDateTime> createdAt; // the time of the insert when not given
    std::optional<QString> currencyId;
    std::optional<QString> customerId;
    double discount = 0.0;
    std::optional<QString> discountType;
    double discountValue = 0.0;
    std::optional<QString> evidence;
    double exchangeRate = 1.0;
    std::vector<SaleItemInput> items;
    QString paymentMethod;
    std::optional<QString> servedByUserId;
    double subtotal = 0.0;
    double taxAmount = 0.0;
    std::optional<SaleTaxBreakdown> taxBreakdown;
    double taxRate = 0.0;
    double total = 0.0;
    QString workingTurnId;
};

// Filters of the transactions list; an empty one filters nothing. Dates are inclusive bounds on
// created_at; the search text is matched anywhere in the evidence, the serving user's name or the id.
// A limit keeps only that many of the newest; the summary ignores it.
struct TransactionFilters {
    std::optional<QString> currencyId;
    std::optional<QString> customerId;
    std::optional<QDateTime> endDate;
    std::optional<int> limit;
    std::optional<QString> paymentMethod;
    std::optional<QString> searchQuery;
    std::optional<QDateTime> startDate;
    std::optional<QString> userId;
    std::optional<QString> workingTurnId;
};

// Inclusive bounds on a sale's creation time; a missing one leaves that side open.
struct ReportRange {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
};

struct SalesSummary {
    QMap<QString, double> byMethod; // payment-method id -> summed total
    qint64 count = 0;
    double totalSales = 0.0;

    friend bool operator==(const SalesSummary&, const SalesSummary&) = default;
};

struct ZReport {
    QMap<QString, double> byMethod;
    double cashSales = 0.0; // the sales of the method labelled "Efectivo"
    qint64 count = 0;
    double declaredCash = 0.0;
    double difference = 0.0;   // declared - expected
    double expectedCash = 0.0; // initial + cash sales
    double initialCash = 0.0;
    double totalSales = 0.0;

    friend bool operator==(const ZReport&, const ZReport&) = default;
};

// Revenue is what the sales' lines brought in after the cart-wide discount and the returns, before taxes;
// cost is what the units the customers kept cost at today's buying prices; profit the difference.
struct ProfitSummary {
    double cost = 0.0;
    qint64 count = 0;
    double profit = 0.0;
    double revenue = 0.0;

    friend bool operator==(const ProfitSummary&, const ProfitSummary&) = default;
};

// Days are UTC calendar days, handed back as local midnight of that date.
struct DailyProfit {
    double cost = 0.0;
    QDateTime date;
    double profit = 0.0;
    double revenue = 0.0;

    friend bool operator==(const DailyProfit&, const DailyProfit&) = default;
};

struct DailySales {
    qint64 count = 0;
    QDateTime date;
    double total = 0.0;

    friend bool operator==(const DailySales&, const DailySales&) = default;
};

struct DailyMethodTotal {
    QDateTime date;
    QString methodKey;
    double total = 0.0;
};

struct WeekdaySales {
    qint64 count = 0;
    double total = 0.0;
    int weekday = 0; // 1 Monday ... 7 Sunday

    friend bool operator==(const WeekdaySales&, const WeekdaySales&) = default;
};

struct SalesGrowth {
    double current = 0.0;
    double growthPct = 0.0;
    double previous = 0.0;

    friend bool operator==(const SalesGrowth&, const SalesGrowth&) = default;
};

} // namespace brixo
