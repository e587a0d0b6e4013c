/*
 * Builds one simulated sale from random draws and stores it with its pre-sale and comandas.
 * createSale drives the rest: it draws a basket, a customer and discounts, turns them into
 * figures, then settles the payment, which needs the total. The sale is written first because the
 * pre-sale and the comandas carry its id. MockSeed is the shared state: products, customers,
 * currencies and the random source are read from it, and the new sale and the comanda numbering
 * are recorded back. Pools and order lines hold pointers into seed.products, so that container
 * must not change while a sale is being built.
 */
#include "features/demo_data/demo_sales.h"

#include "data/app_database/app_database.h"
#include "data/converters/uuid.h"
#include "data/daos/backdating_dao.h"
#include "features/demo_data/demo_draws.h"

#include <algorithm>
#include <array>

namespace brixo {

namespace {

// comandaGroups picks an index with roll(8), so that number has to change together with the size
// of this array.
constexpr std::array<const char*, 8> comandaNotes{
    "No onions", "Extra hot", "Oat milk", "To go", "For here", "No ice", "Extra crispy", "Sauce on the side"};

using Pool = std::vector<const ProductSeed*>;

// The products of positive weight in the categories, category by category, in catalogue order.
Pool poolOf(const MockSeed& seed, std::initializer_list<const char*> categories) {
    Pool pool;
    for (const char* category : categories) {
        for (const ProductSeed& product : seed.products) {
            if (product.weight > 0 && product.category == QLatin1String(category))
                pool.push_back(&product);
        }
    }
    return pool;
}

// An empty pool adds nothing, which is how a basket can end up empty. The same product may be
// picked twice; buildOrder merges the repeats.
void pick(MockSeed& seed, const Pool& pool, Pool& picks) {
    if (!pool.empty())
        picks.push_back(
            weightedPick(seed.random, pool, [](const ProductSeed* product) { return product->weight; }));
}

// The subtotal is the gross amount before any discount, and the line discounts are summed beside
// it, because saleFigures does the subtraction.
struct SaleLines {
    std::vector<SaleItemInput> items;
    double subtotal = 0.0;
    double lineDiscounts = 0.0;
};

// Prices each order line and may discount it. Two units at 4.50 with a drawn 15 percent give a
// gross of 9.00, a discount of 1.35 and an item total of 7.65, while the subtotal still grows by
// 9.00.
SaleLines drawLines(MockSeed& seed, const std::vector<OrderLine>& order, const QDateTime& saleTime) {
    static constexpr std::array<int, 3> lineDiscounts{10, 15, 20};
    SaleLines lines;
    for (const OrderLine& line : order) {
        const double gross = line.product->price * static_cast<double>(line.quantity);
        const double d = seed.random.fraction();
        SaleItemInput item{
            .productId = line.product->id, .quantity = line.quantity, .price = line.product->price};
        // A line discount needs a draw below 0.08, a product with an area and a sale at 15:00 or
        // later. Goods without an area therefore keep their full price here.
        if (d < 0.08 && line.product->areaId && saleTime.time().hour() >= 15) {
            const int percentage = lineDiscounts.at(static_cast<std::size_t>(seed.random.roll(3)));
            item.discountAmount = round2(gross * percentage / 100.0);
            item.discountType = QStringLiteral("percentage");
            item.discountValue = percentage;
        }
        item.total = round2(gross - item.discountAmount);
        // Gross, not item.total: the discount is subtracted later in saleFigures and would
        // otherwise count twice.
        lines.subtotal += gross;
        lines.lineDiscounts += item.discountAmount;
        lines.items.push_back(std::move(item));
    }
    lines.subtotal = round2(lines.subtotal);
    return lines;
}

// A customer's own discount wins and skips the draw. Anyone else gets 5, 10 or 15 percent when the
// fraction is below 0.10. No value means no sale-wide discount, which createSale also uses to
// leave the discount type unset.
std::optional<double> saleDiscountPercentage(MockSeed& seed, const CustomerSeed* customer) {
    static constexpr std::array<double, 3> percentages{5, 10, 15};
    if (customer != nullptr && customer->discountType)
        return customer->discountValue;
    if (seed.random.fraction() < 0.10)
        return percentages.at(static_cast<std::size_t>(seed.random.roll(3)));
    return std::nullopt;
}

// Returns null for an anonymous sale: when the fraction is 0.25 or more, or when nobody had joined
// yet. The pointer refers into seed.customers.
const CustomerSeed* drawCustomer(MockSeed& seed, const QDateTime& saleTime) {
    if (seed.random.fraction() >= 0.25)
        return nullptr;
    std::vector<const CustomerSeed*> joined;
    for (const CustomerSeed& customer : seed.customers) {
        // Keeps a sale from being credited to a customer whose joining date is not before it.
        if (customer.joinedAt < saleTime)
            joined.push_back(&customer);
    }
    if (joined.empty())
        return nullptr;
    return weightedPick(seed.random, joined,
                        [](const CustomerSeed* customer) { return customer->visitWeight; });
}

// Method, tender, change, currency, rate and evidence of the sale; cash is the only one that is not exact.
// Whether it was paid in cash.
bool drawPayment(MockSeed& seed, NewSale& sale, const QDateTime& saleTime) {
    // The thresholds are cumulative: below 0.55 is cash, from there to below 0.93 card, and the
    // rest bank transfer. A draw of 0.60 is a card payment.
    const double method = seed.random.fraction();
    const QString key = method < 0.55   ? QStringLiteral("Cash")
                        : method < 0.93 ? QStringLiteral("Card")
                                        : QStringLiteral("Bank Transfer");
    // The key must match one that seedPaymentMethods stored; value() gives an empty id for an
    // unknown key instead of failing.
    sale.paymentMethod = seed.paymentMethodIds.value(key);
    // Starts as an exact payment in the base currency, so the branches below overwrite just what
    // differs. sale.total must already be set.
    sale.currencyId = seed.currencies.baseCurrencyId;
    sale.exchangeRate = 1.0;
    sale.amountPaid = sale.total;
    sale.change = 0.0;
    if (key == QLatin1String("Card")) {
        sale.evidence = cardEvidence(seed.random);
        return false;
    }
    if (key == QLatin1String("Bank Transfer")) {
        sale.evidence = transferEvidence(seed.random);
        return false;
    }
    // At 0.08 or more the cash is in the base currency: 20.00 handed over for a total of 17.32
    // leaves 2.68 change. Below that the customer pays in foreign notes.
    if (seed.random.fraction() >= 0.08) {
        sale.amountPaid = tenderAmount(seed.random, sale.total);
        sale.change = round2(sale.amountPaid - sale.total);
        return true;
    }
    const QString code = seed.random.fraction() < 0.75 ? QStringLiteral("EUR") : QStringLiteral("GBP");
    const CurrencyInfo* currency = seed.currencies.find(code);
    if (currency == nullptr)
        throw std::logic_error("the demo currencies lack " + code.toStdString());
    // The rate is in base units per foreign unit. With a total of 21.60 and a rate of 1.08 the
    // price is 20.00 abroad; a tender of 50 is recorded as 54.00 paid and 32.40 change. Both
    // amounts stay in the base currency although currencyId names the foreign one.
    const double rate = currency->rateAt(saleTime);
    sale.currencyId = currency->currencyId;
    sale.exchangeRate = rate;
    sale.amountPaid = round2(tenderAmount(seed.random, sale.total / rate) * rate);
    sale.change = round2(sale.amountPaid - sale.total);
    // Rounding the converted notes may leave the customer a cent short: the till takes it as paid.
    if (sale.change < 0) {
        sale.change = 0.0;
        sale.amountPaid = sale.total;
    }
    return true;
}

struct ComandaGroup {
    QString areaId;
    std::vector<NewComandaItem> items;
};

// Splits the order into one group per area, in order of first appearance, since each group becomes
// its own comanda. Lines without an area are skipped, so an order of such goods gives no groups. A
// roll of 0 out of 8 attaches a note to the line.
std::vector<ComandaGroup> comandaGroups(MockSeed& seed, const std::vector<OrderLine>& order) {
    std::vector<ComandaGroup> groups;
    for (const OrderLine& line : order) {
        if (!line.product->areaId)
            continue;
        std::optional<QString> note;
        if (seed.random.roll(8) == 0)
            note = QString::fromLatin1(comandaNotes.at(static_cast<std::size_t>(seed.random.roll(8))));
        auto group = std::find_if(groups.begin(), groups.end(), [&](const ComandaGroup& existing) {
            return existing.areaId == *line.product->areaId;
        });
        // insert returns an iterator to the new group; the old one may no longer be valid once the
        // vector has grown.
        if (group == groups.end())
            group = groups.insert(groups.end(), ComandaGroup{*line.product->areaId, {}});
        group->items.push_back(NewComandaItem{line.product->id, line.quantity, note});
    }
    return groups;
}

} // namespace

// With a subtotal of 20.00, line discounts of 2.00, 10 percent and a tax rate of 8.25, the sale
// discount is 1.80 on the remaining 18.00, the whole discount 3.80, the tax 1.34 on 16.20 and the
// total 17.54.
SaleFigures saleFigures(double subtotal, double lineDiscounts, std::optional<double> percentage,
                        double taxRate) {
    const double saleDiscount = percentage ? round2((subtotal - lineDiscounts) * *percentage / 100.0) : 0.0;
    SaleFigures figures{.subtotal = round2(subtotal), .discount = round2(lineDiscounts + saleDiscount)};
    // Tax and total are worked out from the already rounded figures, so the stored amounts add up
    // to the cent.
    figures.taxAmount = round2((figures.subtotal - figures.discount) * taxRate / 100.0);
    figures.total = round2(figures.subtotal - figures.discount + figures.taxAmount);
    return figures;
}

std::vector<OrderLine> buildOrder(MockSeed& seed, const QDateTime& saleTime) {
    const Pool drinks = poolOf(seed, {"Hot Drinks", "Cold Drinks"});
    const Pool sweets = poolOf(seed, {"Bakery", "Desserts"});
    // Lunch is in both pools; breakfast is offered before noon, salads and soups from noon on.
    const Pool food = saleTime.time().hour() >= 12 ? poolOf(seed, {"Lunch", "Salads & Soups"})
                                                   : poolOf(seed, {"Breakfast", "Lunch"});
    const Pool retail = poolOf(seed, {"Retail"});
    Pool picks;
    const double b = seed.random.fraction();
    // One draw chooses the kind of basket by cumulative thresholds: drinks below 0.35, drink and
    // sweet below 0.65, food below 0.90, otherwise a retail good with a drink. A draw of 0.70 is a
    // food basket.
    if (b < 0.35) {
        pick(seed, drinks, picks);
        if (seed.random.fraction() < 0.30)
            pick(seed, drinks, picks);
    } else if (b < 0.65) {
        pick(seed, drinks, picks);
        pick(seed, sweets, picks);
        if (seed.random.fraction() < 0.25)
            pick(seed, drinks, picks);
        if (seed.random.fraction() < 0.20)
            pick(seed, sweets, picks);
    } else if (b < 0.90) {
        pick(seed, food, picks);
        if (seed.random.fraction() < 0.30)
            pick(seed, food, picks);
        if (seed.random.fraction() < 0.45)
            pick(seed, drinks, picks);
    } else {
        pick(seed, retail, picks);
        pick(seed, drinks, picks);
    }
    std::vector<OrderLine> order;
    for (const ProductSeed* product : picks) {
        // Comparing pointers is enough, since each pool points at the same elements of
        // seed.products. Two picks of one product become one line of quantity 2.
        auto line = std::find_if(order.begin(), order.end(),
                                 [&](const OrderLine& existing) { return existing.product == product; });
        if (line == order.end())
            order.push_back(OrderLine{product, 1});
        else
            ++line->quantity;
    }
    const QString kitchen = seed.areaIds.value(QStringLiteral("Kitchen"));
    for (OrderLine& line : order) {
        // Kitchen lines and lines without an area never get the extra unit.
        if (line.product->areaId && *line.product->areaId != kitchen && seed.random.fraction() < 0.20)
            ++line.quantity;
    }
    return order;
}

std::optional<SaleTotal> createSale(Connection& connection, MockSeed& seed, const QDateTime& saleTime,
                                    const QString& workingTurnId, bool isToday, const QDateTime& now) {
    const std::vector<OrderLine> order = buildOrder(seed, saleTime);
    if (order.empty())
        return std::nullopt;
    // The customer comes before the sale discount because a customer's own percentage replaces the
    // random one.
    const CustomerSeed* customer = drawCustomer(seed, saleTime);
    SaleLines lines = drawLines(seed, order, saleTime);
    const std::optional<double> percentage = saleDiscountPercentage(seed, customer);
    const SaleFigures figures = saleFigures(lines.subtotal, lines.lineDiscounts, percentage, seed.taxRate);

    NewSale sale;
    sale.createdAt = saleTime;
    sale.customerId = customer ? std::optional<QString>(customer->id) : std::nullopt;
    sale.subtotal = figures.subtotal;
    sale.discount = figures.discount;
    // Type and value describe the sale-wide percentage alone; line discounts are included in
    // sale.discount without being named here.
    sale.discountType = percentage ? std::optional<QString>(QStringLiteral("percentage")) : std::nullopt;
    sale.discountValue = percentage.value_or(0.0);
    sale.taxRate = seed.taxRate;
    sale.taxAmount = figures.taxAmount;
    sale.total = figures.total;
    sale.taxBreakdown = SaleTaxBreakdown(
        {SaleTaxBreakdownItem(seed.taxId, QStringLiteral("Sales Tax"), seed.taxRate, sale.taxAmount)});
    sale.items = std::move(lines.items);
    sale.workingTurnId = workingTurnId;
    const bool paidInCash = drawPayment(seed, sale, saleTime);

    // Generated up front because both the pre-sale row and the comandas refer to it.
    const QString preSaleId = generateUuid();
    const PreSalesDao preSales;
    // The pre-sale opens 4 to 17 minutes before the sale and is last updated at the moment of the
    // sale.
    PreSalesCompanion preSale = PreSalesCompanion::insert(
        PreSaleStatus::paid, {.id = preSaleId,
                              .cartInstanceId = std::nullopt,
                              .saleId = std::nullopt,
                              .createdAt = saleTime.addSecs(-(4 + seed.random.roll(14)) * minuteSeconds),
                              .updatedAt = std::optional<QDateTime>(saleTime)});
    sale.servedByUserId = seed.pickUser().id;
    const QString saleId = SalesDao().createSale(connection, sale);
    // Written once, after its sale, so it is stored linked.
    preSale.saleId = std::optional<QString>(saleId);
    preSales.upsertPreSaleRow(connection, preSale);

    for (ComandaGroup& group : comandaGroups(seed, order)) {
        const ComandaStatus status = comandaStatus(seed.random, isToday, saleTime, now);
        NewComanda comanda{.areaId = group.areaId,
                           .items = std::move(group.items),
                           .preSaleId = preSaleId,
                           .status = status,
                           .workingTurnId = workingTurnId,
                           .saleId = saleId};
        // Must precede createComanda, so that the stored row has its turn number and priority.
        seed.numberComanda(comanda);
        const QString comandaId = ComandasDao().createComanda(connection, comanda);
        // The last update falls 10 to 29 minutes after the sale but never past now: a sale at
        // 14:50 with a draw of 20 minutes is capped at 15:00 when that is the current time.
        const QDateTime updated =
            std::min(saleTime.addSecs((10 + seed.random.roll(20)) * minuteSeconds), now);
        BackdatingDao().backdate(connection, BackdatedTable::comandas, comandaId,
                                 saleTime.addSecs(-2 * minuteSeconds), updated);
    }
    seed.sales.push_back(SaleSeed{saleId, saleTime});
    return SaleTotal{sale.total, paidInCash};
}

} // namespace brixo
