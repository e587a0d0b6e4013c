/*
 * Turns a buy price into a suggested sale price from the fixed costs spread over recent sales and
 * the recent profit margin. loadSuggestedPriceData awaits its three reads one after the other and
 * passes their figures through monthlyFixedCost and suggestedPriceData. The data that comes out is
 * what suggestedSalePrice later takes with a buy price, rounding its result through
 * twoDecimalsTiesAway. Only the loading step touches the repositories; the arithmetic keeps no
 * state between calls.
 */
#include "features/products/suggested_price.h"

#include "data/daos/sales_records.h"
#include "data/providers/repository_providers.h"
#include "data/records/fixed_expense.h"
#include "data/repositories/fixed_expense_repository.h"
#include "data/repositories/sales_repository.h"

#include <QCoroFuture>
#include <QPromise>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>

namespace brixo::products {

namespace {

// 30 days of 86,400 seconds, the same month length as the daily factor below.
constexpr qint64 windowSeconds = 2'592'000;

// Divides by the interval, so it must be above zero; monthlyFixedCost filters out the rest. An
// expense of 100 every 2 weeks counts as 100 × 4.33 / 2 = 216.5 a month.
double monthlyFactor(FixedExpenseFrequency frequency, qint64 interval) {
    const double n = static_cast<double>(interval);
    switch (frequency) {
    case FixedExpenseFrequency::daily:
        return 30.0 / n;
    case FixedExpenseFrequency::weekly:
        return 4.33 / n;
    case FixedExpenseFrequency::monthly:
        return 1.0 / n;
    case FixedExpenseFrequency::annual:
        return 1.0 / (12.0 * n);
    }
    return 0;
}

// The stream's first value; a failure before it is rethrown.
template <class T> QCoro::Task<T> firstValue(WatchStream<T> stream) {
    // Both callbacks share the promise and the flag, so whichever runs first settles it and later
    // values or errors are dropped.
    auto promise = std::make_shared<QPromise<T>>();
    auto done = std::make_shared<bool>(false);
    promise->start();
    auto onResult = [promise, done](T value) {
        if (std::exchange(*done, true))
            return;
        promise->addResult(std::move(value));
        promise->finish();
    };
    auto onError = [promise, done](std::exception_ptr error) {
        if (std::exchange(*done, true))
            return;
        promise->setException(error);
        promise->finish();
    };
    // The receiver and the handle live in the coroutine's frame, so they last through the wait
    // below.
    QObject receiver;
    WatchHandle handle = stream.listen(std::move(onResult), &receiver, std::move(onError));
    QFuture<T> future = promise->future();
    co_await qCoro(future).waitForFinished();
    // result() rethrows the exception stored by onError.
    co_return future.result();
}

} // namespace

double monthlyFixedCost(const std::vector<FixedExpense>& expenses) {
    double total = 0;
    for (const FixedExpense& expense : expenses)
        if (expense.active && expense.frequencyInterval > 0)
            total += expense.amount * monthlyFactor(expense.frequency, expense.frequencyInterval);
    return total;
}

SuggestedPriceData suggestedPriceData(double monthlyCost, qint64 salesCount, double revenue, double profit) {
    SuggestedPriceData data;
    // The clamp keeps 1 − margin at 0.05 or more for the later division. A loss counts as 0.01,
    // and 20 profit on 100 revenue gives 0.2.
    data.margin = revenue > 0 ? std::clamp(profit / revenue, 0.01, 0.95) : 0.30;
    data.fixedCostPerSale = salesCount < 1 ? 0 : monthlyCost / static_cast<double>(salesCount);
    return data;
}

std::optional<double> suggestedSalePrice(double buy, const SuggestedPriceData& data) {
    // Written as a negated condition so that a NaN is refused too.
    if (!(buy > 0 && data.margin > 0 && data.margin < 1))
        return std::nullopt;
    // A buy price of 10 with 2 of fixed cost and a margin of 0.4 gives 12 / 0.6 = 20.
    const double suggested = (buy + data.fixedCostPerSale) / (1 - data.margin);
    if (!(suggested > 0))
        return std::nullopt;
    return twoDecimalsTiesAway(suggested);
}

double twoDecimalsTiesAway(double value) {
    // The largest double has 309 integer digits; with the point and 60 decimals that is 370
    // characters, which fits.
    std::array<char, 400> exact{};
    const auto written = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value),
                                       std::chars_format::fixed, 60);
    std::string text(exact.data(), written.ptr);
    const auto point = text.find('.');
    std::string kept = text.substr(0, point + 3);
    // Ties and above go up, on the exact digits: the third decimal alone decides.
    if (text[point + 3] >= '5') {
        // Carries leftwards over the nines, skipping the point: 9.999 is kept as 9.99, turns into
        // 0.00 and gets a leading 1, giving 10.00.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '.')
                continue;
            if (kept[i] != '9') {
                ++kept[i];
                break;
            }
            kept[i] = '0';
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    double result = 0;
    std::from_chars(kept.data(), kept.data() + kept.size(), result);
    return value < 0 ? -result : result;
}

QCoro::Task<SuggestedPriceData> loadSuggestedPriceData(RepositoryProviders& repositories, QDateTime now) {
    const ReportRange range{now.addSecs(-windowSeconds), now};
    const std::vector<FixedExpense> expenses =
        co_await repositories.fixedExpenseRepository()->getActiveFixedExpenses();
    auto sales = repositories.salesRepository();
    const SalesSummary summary = co_await firstValue(sales->watchSalesSummary(range));
    const ProfitSummary profit = co_await firstValue(sales->watchProfitReport(range));
    co_return suggestedPriceData(monthlyFixedCost(expenses), summary.count, profit.revenue, profit.profit);
}

} // namespace brixo::products
