/*
 * Turns one set of report figures into a sorted list of advice cards. recommend builds a Rules
 * object for the call, and run goes through the rule methods, which read the shared inputs and
 * append to the shared card list through add. The rules do not read each other's cards, so their
 * order matters only for cards of equal priority. Thresholds are compared with the unrounded
 * figures, and fixedText rounds just for display.
 */
#include "features/reports/recommendation_rules.h"

#include "core/formatting/currency_formatter.h"
#include "core/l10n/app_localizations.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace brixo {

namespace {

using Priority = RecommendationPriority;

QString money(double x) {
    return QStringLiteral("$") + CurrencyFormatter::formatPrice(x);
}

// The reason other leaves the switch and gets the label after it, as would a value outside the
// enum.
QString reasonLabel(ReturnReason reason, const AppLocalizations& texts) {
    switch (reason) {
    case ReturnReason::damaged:
        return texts.sProductoDanado();
    case ReturnReason::customerRequest:
        return texts.sSolicitudDelCliente();
    case ReturnReason::error:
        return texts.sErrorDeVenta();
    case ReturnReason::other:
        break;
    }
    return texts.sOtro();
}

// 1 to 6 are Monday to Saturday; any other number, 0 and 7 included, reads as Sunday.
QString dayName(int weekday, const AppLocalizations& texts) {
    switch (weekday) {
    case 1:
        return texts.weekdayMonday();
    case 2:
        return texts.weekdayTuesday();
    case 3:
        return texts.weekdayWednesday();
    case 4:
        return texts.weekdayThursday();
    case 5:
        return texts.weekdayFriday();
    case 6:
        return texts.weekdaySaturday();
    default:
        return texts.weekdaySunday();
    }
}

// Completes the names from firstThree: 3 rows need no addition and give an empty text, while 5
// rows give the text for 2 more.
QString andMore(qint64 count, const AppLocalizations& texts) {
    return count < 4 ? QString() : texts.recAndMore(count - 3);
}

// Takes the rows in their given order and asks name for each one's text; fewer than three rows are
// listed as they are.
template <class Row, class Name> QString firstThree(const std::vector<Row>& rows, Name name) {
    QStringList names;
    for (size_t i = 0; i < std::min<size_t>(3, rows.size()); ++i)
        names.append(name(rows[i]));
    return names.join(QStringLiteral(", "));
}

// Holds references to the inputs and the texts, so both must outlive it. It serves one run,
// because run moves the cards out.
class Rules {
public:
    Rules(const RecommendationInputs& inputs, const AppLocalizations& texts)
        : in(inputs)
        , t(texts) {}

    std::vector<Recommendation> run() {
        growth();
        concentration();
        deadStock();
        returns();
        expenses();
        weakDay();
        sellerGap();
        trend();
        margin();
        stockLists();
        people();
        buySuggestion();
        ticketAndCustomers();
        // This runs after the last rule and before the sort, so the list is never returned empty.
        // Any top customer already brings a loyalty card, so the all-good card also requires that
        // list to be empty.
        if (cards.empty())
            add(Priority::low, "check_circle", t.recAllGoodTitle(), t.recAllGoodBody());
        // Compares the enum values, so high, medium, low must stay declared in that order. The
        // sort has to be stable to keep the rule order within a priority.
        std::stable_sort(cards.begin(), cards.end(), [](const Recommendation& a, const Recommendation& b) {
            return a.priority < b.priority;
        });
        // Returning a member would copy it; the explicit move hands the vector over instead.
        return std::move(cards);
    }

private:
    void add(Priority priority, const char* icon, QString title, QString description) {
        cards.push_back({priority, std::move(title), std::move(description), QString::fromLatin1(icon)});
    }

    // Two periods without sales say nothing and are skipped. The bounds are strict: -10 exactly
    // gets the mild card, 0 to 20 gets none, and 20.1 gets the strong growth card.
    void growth() {
        const SalesGrowth& g = in.growth;
        if (!(g.current > 0 || g.previous > 0))
            return;
        if (g.growthPct < -10)
            add(Priority::high, "trending_down", t.recSalesDownTitle(),
                t.recSalesDownBody(money(g.current), fixedText(std::abs(g.growthPct), 1), money(g.previous)));
        else if (g.growthPct < 0)
            add(Priority::medium, "trending_down", t.recSalesDownMildTitle(),
                t.recSalesDownMildBody(fixedText(std::abs(g.growthPct), 1)));
        else if (g.growthPct > 20)
            add(Priority::low, "trending_up", t.recGrowthStrongTitle(),
                t.recGrowthStrongBody(fixedText(g.growthPct, 1)));
    }

    // The highest band is tested first, so a share of 75 gives only the high card and 50 exactly
    // gives the medium one. Without revenue the share has no meaning.
    void concentration() {
        const SalesConcentration& c = in.concentration;
        if (c.totalRevenue <= 0)
            return;
        if (c.pct >= 70)
            add(Priority::high, "warning_amber", t.recConcentrationHighTitle(),
                t.recConcentrationHighBody(fixedText(c.pct, 0)));
        else if (c.pct >= 50)
            add(Priority::medium, "donut_large", t.recConcentrationMidTitle(),
                t.recConcentrationMidBody(fixedText(c.pct, 0)));
    }

    // 10 products or more also report their summed units, 3 to 9 only their count, and 1 or 2 name
    // just the first product of the list.
    void deadStock() {
        const auto count = qint64(in.deadStock.size());
        if (count >= 10) {
            const qint64 units =
                std::accumulate(in.deadStock.begin(), in.deadStock.end(), qint64(0),
                                [](qint64 sum, const DeadStockRow& row) { return sum + row.stock; });
            add(Priority::high, "inventory_2", t.recDeadStockHighTitle(),
                t.recDeadStockHighBody(count, units));
        } else if (count >= 3) {
            add(Priority::medium, "inventory_2", t.recDeadStockMidTitle(), t.recDeadStockMidBody(count));
        } else if (count >= 1) {
            add(Priority::low, "inventory_2", t.recDeadStockLowTitle(),
                t.recDeadStockLowBody(in.deadStock.front().name));
        }
    }

    void returns() {
        const ReturnsSummary& r = in.returns;
        if (r.count <= 0)
            return;
        // Returns per hundred sales: 6 returns over 50 sales make 12, a high card. With no sales
        // the rate is 0, which avoids the division and yields no card.
        const double rate = in.sales.count < 1 ? 0.0 : double(r.count) / double(in.sales.count) * 100.0;
        if (rate > 10) {
            QString body = t.recReturnsHighBody(r.count, fixedText(rate, 1));
            // The suffix names the first reason in the list, so its order decides which one is
            // shown.
            if (!r.byReason.empty())
                body += t.recReturnsReasonSuffix(reasonLabel(r.byReason.front().reason, t));
            add(Priority::high, "undo", t.recReturnsHighTitle(), body);
        } else if (rate > 5) {
            add(Priority::medium, "undo", t.recReturnsMidTitle(), t.recReturnsMidBody(fixedText(rate, 1)));
        }
    }

    void expenses() {
        if (in.expenses.empty() || in.profit.revenue <= 0)
            return;
        const double total =
            std::accumulate(in.expenses.begin(), in.expenses.end(), 0.0,
                            [](double sum, const ExpenseCategoryRow& row) { return sum + row.total; });
        if (total <= 0)
            return;
        // Two different shares are in play. With revenue 1000, expenses 400 and a largest category
        // of 300, the ratio is 40 and picks the high card, whose text also gives that category 75%
        // of the expenses.
        const double ratio = total / in.profit.revenue * 100;
        // Relies on the inputs listing the largest category first; nothing is sorted here.
        const ExpenseCategoryRow& largest = in.expenses.front();
        if (ratio > 30)
            add(Priority::high, "money_off", t.recExpensesHighTitle(),
                t.recExpensesHighBody(fixedText(largest.total / total * 100, 0), largest.category,
                                      fixedText(ratio, 0)));
        else if (ratio > 15)
            add(Priority::medium, "money_off", t.recExpensesMidTitle(),
                t.recExpensesMidBody(fixedText(ratio, 0)));
    }

    void weakDay() {
        if (in.weekdays.empty())
            return;
        // Works on a copy because the inputs are const and their order belongs to the caller.
        std::vector<WeekdaySalesRow> days = in.weekdays;
        std::stable_sort(days.begin(), days.end(), [](const WeekdaySalesRow& a, const WeekdaySalesRow& b) {
            return a.total < b.total;
        });
        const WeekdaySalesRow& weakest = days.front();
        // With a best day of 100, a weakest day of 49 gets the card and 50 does not. If the lowest
        // day has no sales at all, no card is made, whatever the other days look like.
        if (weakest.total < days.back().total * 0.5 && weakest.count > 0)
            add(Priority::medium, "calendar_today", t.recWeakDayTitle(),
                t.recWeakDayBody(dayName(weakest.weekday, t), money(weakest.total)));
    }

    // Needs two sellers to compare. With a highest total of 1000, a lowest of 299 gets the card
    // and 300 does not; a highest total of 0 rules it out.
    void sellerGap() {
        if (in.sellers.size() <= 1)
            return;
        std::vector<SellerSalesRow> sellers = in.sellers;
        std::stable_sort(sellers.begin(), sellers.end(),
                         [](const SellerSalesRow& a, const SellerSalesRow& b) { return a.total < b.total; });
        const SellerSalesRow& lowest = sellers.front();
        const SellerSalesRow& highest = sellers.back();
        if (highest.total > 0 && lowest.total < highest.total * 0.3)
            add(Priority::medium, "people", t.recSellerGapTitle(),
                t.recSellerGapBody(lowest.userName, money(lowest.total), highest.userName,
                                   money(highest.total)));
    }

    // Only a falling line counts here. The fit decides how much weight it gets: rSquared above 0.3
    // gives the high card with next month's value, while 0.3 or less is reported as variable sales
    // with low priority.
    void trend() {
        const SalesProjection& p = in.projection;
        if (p.slope >= 0)
            return;
        if (p.rSquared > 0.3)
            add(Priority::high, "trending_down", t.recTrendDownTitle(),
                t.recTrendDownBody(money(p.nextMonth.value), fixedText(p.rSquared, 2)));
        else
            add(Priority::low, "trending_flat", t.recSalesVariableTitle(),
                t.recSalesVariableBody(fixedText(p.rSquared, 2)));
    }

    void margin() {
        if (in.profit.revenue <= 0)
            return;
        // Profit 150 on revenue 1000 makes 15, the medium card. A loss gives a negative margin and
        // so falls under the high card. The revenue check above keeps the divisor positive.
        const double margin = in.profit.profit / in.profit.revenue * 100;
        if (margin < 10)
            add(Priority::high, "savings", t.recMarginLowTitle(),
                t.recMarginLowBody(fixedText(margin, 0), fixedText(margin, 1)));
        else if (margin < 20)
            add(Priority::medium, "savings", t.recMarginTightTitle(),
                t.recMarginTightBody(fixedText(margin, 1)));
    }

    // Three independent lists, each adding at most one card however many products it holds.
    void stockLists() {
        if (!in.lowStock.empty()) {
            const auto count = qint64(in.lowStock.size());
            double cost = 0;
            // Cost of refilling up to the minimum only: stock 2 with a minimum of 5 at a price of
            // 4 adds 12, and a product exactly at its minimum adds nothing.
            for (const LowStockRow& row : in.lowStock)
                cost += double(row.stockMin - row.stock) * row.buyPrice;
            const QString names = firstThree(in.lowStock, [](const LowStockRow& row) {
                return QStringLiteral("%1 (%2/%3)").arg(row.name).arg(row.stock).arg(row.stockMin);
            });
            add(Priority::high, "shopping_cart", t.recRestockTitle(count),
                t.recRestockBody(count, money(cost), andMore(count, t), names));
        }
        if (!in.overstock.empty()) {
            double value = 0;
            // Values the whole stock at the buying price, not just the part above the minimum.
            for (const OverstockRow& row : in.overstock)
                value += double(row.stock) * row.buyPrice;
            add(Priority::medium, "inventory", t.recOverstockTitle(),
                t.recOverstockBody(qint64(in.overstock.size()), money(value)));
        }
        if (!in.negativeMargin.empty()) {
            const auto count = qint64(in.negativeMargin.size());
            add(Priority::high, "price_change", t.recLossProductsTitle(),
                t.recLossProductsBody(
                    count, andMore(count, t),
                    firstThree(in.negativeMargin, [](const NegativeMarginRow& row) { return row.name; })));
        }
    }

    // The customer, supplier and user counts are judged separately, so one call can add several
    // cards.
    void people() {
        if (in.customers == 0)
            add(Priority::medium, "people_outline", t.recNoCustomersTitle(), t.recNoCustomersBody());
        else if (in.customers <= 4)
            add(Priority::low, "people_outline", t.recFewCustomersTitle(),
                t.recFewCustomersBody(in.customers));
        // The share of all the range's sales that name a customer, not only the ten best customers' sales.
        if (in.customers > 0 && in.sales.count > 0) {
            // The rate is a percentage. It is compared before rounding, so 24.6 gets the low
            // assignment card although its text shows 25.
            const double assigned = in.customerStats.assignmentRate;
            if (assigned < 25)
                add(Priority::medium, "person_add", t.recLowAssignmentTitle(),
                    t.recLowAssignmentBody(fixedText(assigned, 0)));
            else if (assigned < 50)
                add(Priority::low, "person_add", t.recImproveAssignmentTitle(),
                    t.recImproveAssignmentBody(fixedText(assigned, 0)));
        }
        if (in.suppliers == 0)
            add(Priority::high, "local_shipping", t.recNoSuppliersTitle(), t.recNoSuppliersBody());
        else if (in.suppliers == 1)
            add(Priority::medium, "local_shipping", t.recOneSupplierTitle(), t.recOneSupplierBody());
        if (in.users == 1)
            add(Priority::low, "person", t.recOneUserTitle(), t.recOneUserBody());
    }

    // Needs a best seller and a rising line; a flat one gives no suggestion. Units are spread over
    // the projection's days with sales, not over its calendar days.
    void buySuggestion() {
        if (in.topProducts.empty() || in.projection.slope <= 0)
            return;
        const TopProductRow& top = in.topProducts.front();
        const auto sold = std::count_if(in.projection.points.begin(), in.projection.points.end(),
                                        [](const ProjectionPoint& point) { return point.actual > 0; });
        // At least 1, as it divides below.
        const qint64 days = std::max<qint64>(1, sold);
        // quantity / days × 30 × 1.2 in whole numbers: a double product would round 11 over 9 days up to 45.
        const qint64 suggested = (std::max<qint64>(0, top.quantity) * 36 + days - 1) / days;
        add(Priority::medium, "trending_up", t.recBuySuggestionTitle(top.name),
            t.recBuySuggestionBody(top.name, top.quantity, suggested));
    }

    void ticketAndCustomers() {
        if (in.sales.count > 0) {
            const double average = in.sales.totalSales / double(in.sales.count);
            if (average < 5)
                add(Priority::low, "receipt", t.recLowTicketTitle(), t.recLowTicketBody(money(average)));
        }
        if (in.topCustomers.empty())
            return;
        // The list runs from the largest spender down, so the front is the best customer and the
        // back the one who spent least among those listed.
        const TopCustomerRow& best = in.topCustomers.front();
        add(Priority::low, "emoji_events", t.recLoyaltyTitle(best.name),
            t.recLoyaltyBody(best.purchaseCount, money(best.totalSpent), best.name));
        const TopCustomerRow& last = in.topCustomers.back();
        // Three customers are needed before the last one is singled out, so a list of one or two
        // gets only the loyalty card.
        if (in.topCustomers.size() > 2 && last.purchaseCount <= 1)
            add(Priority::medium, "person_off", t.recAtRiskTitle(),
                t.recAtRiskBody(last.purchaseCount, last.name));
    }

    const RecommendationInputs& in;
    const AppLocalizations& t;
    std::vector<Recommendation> cards;
};

} // namespace

// Scales, rounds, then scales back before formatting: 12.25 with 1 decimal becomes 122.5, then
// 123, then 12.3. The 'f' format keeps trailing zeros, so 12 gives 12.0.
QString fixedText(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(x * scale) / scale, 'f', decimals);
}

std::vector<Recommendation> recommend(const RecommendationInputs& inputs, const AppLocalizations& texts) {
    return Rules(inputs, texts).run();
}

} // namespace brixo
