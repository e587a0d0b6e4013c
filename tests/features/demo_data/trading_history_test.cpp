// The trading history of one run at Wednesday 2026-05-13 10:00 (Europe/Madrid): the days, the turns with
// their audit rows, and the sales with their pre-sales and comandas, as invariants over the stored rows.
#include "features/demo_data/demo_catalogue.h"
#include "features/demo_data/demo_draws.h"
#include "trading_history_fixture.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace brixo::test {
namespace {

// Noon on the day the clocks go forward. A turn opened that same morning still counts on the
// earlier side of the split.
const QDateTime summerTime = localTime("2026-03-29 12:00");

// The member pointer chooses which timestamp to collect, so a single helper serves turns, which
// use startTime, and the kinds that use createdAt.
template <class Row> std::vector<QDateTime> stampsOf(const std::vector<Row>& rows, QDateTime Row::*stamp) {
    std::vector<QDateTime> times;
    for (const Row& row : rows)
        times.push_back(row.*stamp);
    return times;
}

// Today is exempt, so a Monday counts as closed only once it is over.
bool isPastMonday(QDate day, QDate today) {
    return day.dayOfWeek() == Qt::Monday && day != today;
}

// The span is 180 days with both ends counted: 179 days back from 13 May is Saturday 15 November.
// Its Mondays run from 17 November to 11 May, 25 weeks apart, which makes 26.
TEST_F(TradingHistoryTest, NothingHappensOnAPastMondayAndTheSpanHoldsEveryOtherDay) {
    const History& rows = history();
    ASSERT_EQ(firstDay(), QDate(2025, 11, 15));
    ASSERT_EQ(firstDay().dayOfWeek(), Qt::Saturday);
    int pastMondays = 0;
    // The loop stops before today, matching isPastMonday().
    for (QDate day = firstDay(); day < today(); day = day.addDays(1))
        pastMondays += day.dayOfWeek() == Qt::Monday ? 1 : 0;
    EXPECT_EQ(pastMondays, 26);

    const struct {
        const char* what;
        std::vector<QDateTime> times;
    } stamped[] = {
        {"turn", stampsOf(rows.turns, &WorkingTurn::startTime)},
        {"sale", stampsOf(rows.sales, &Sale::createdAt)},
        {"purchase", stampsOf(rows.purchases, &Purchase::createdAt)},
        {"expense", stampsOf(rows.expenses, &Expense::createdAt)},
        {"waste", stampsOf(rows.mermas, &Merma::createdAt)},
        {"movement", stampsOf(rows.movements, &StockMovement::createdAt)},
    };
    for (const auto& kind : stamped) {
        // Without this check an empty table would pass the loop below unnoticed.
        EXPECT_FALSE(kind.times.empty()) << kind.what;
        for (const QDateTime& time : kind.times) {
            EXPECT_FALSE(isPastMonday(time.date(), today()))
                << kind.what << " " << time.toString().toStdString();
            EXPECT_GE(time.date(), firstDay()) << kind.what;
            EXPECT_LE(time.date(), today()) << kind.what;
        }
    }

    // 180 days less the 26 past Mondays, less up to three days closed at random; one turn a day.
    EXPECT_GE(rows.turns.size(), 151u);
    EXPECT_LE(rows.turns.size(), 154u);
    // The set merges equal dates, so it matches the number of turns only if no two turns share a
    // day.
    std::set<QDate> days;
    for (const WorkingTurn& turn : rows.turns)
        days.insert(turn.startTime.date());
    EXPECT_EQ(days.size(), rows.turns.size());

    // The 1st is rent day; 2025-12-01 is a Monday, so December has none, while the other months do.
    std::set<int> rentMonths;
    // Month numbers without a year are enough, because the span from mid-November to mid-May meets
    // no month twice.
    for (const Expense& expense : rows.expenses) {
        if (expense.category == "Rent") {
            EXPECT_EQ(expense.createdAt.date().day(), 1);
            rentMonths.insert(expense.createdAt.date().month());
        }
    }
    EXPECT_FALSE(rentMonths.contains(12));
    // Starts in January because 1 November lies before the span and 1 December is a closed Monday.
    // A first of the month may still be one of the days closed at random, so rent is demanded only
    // where a turn exists.
    for (QDate day(2026, 1, 1); day <= today(); day = day.addMonths(1)) {
        if (rows.turnOn(day) != nullptr) {
            EXPECT_TRUE(rentMonths.contains(day.month())) << day.toString().toStdString();
        }
    }
}

// Each turn's totals are rebuilt by scanning the sales that carry its id: the sum over all payment
// methods must match accumulatedSales, and the cash part alone explains the declared drawer.
TEST_F(TradingHistoryTest, EveryPastTurnOpensAndClosesAtItsLocalHoursAndAddsUp) {
    const History& rows = history();
    const QString cash = rows.paymentMethodId("Efectivo");
    int open = 0;
    int beforeChange = 0;
    int afterChange = 0;
    for (const WorkingTurn& turn : rows.turns) {
        EXPECT_TRUE(turn.initialCash == 150.0 || turn.initialCash == 200.0 || turn.initialCash == 250.0)
            << turn.initialCash;
        double salesTotal = 0.0;
        double cashTotal = 0.0;
        for (const Sale& sale : rows.sales) {
            if (sale.workingTurnId != turn.id)
                continue;
            salesTotal += sale.total;
            if (sale.paymentMethod == cash)
                cashTotal += sale.total;
        }
        // The tolerance allows for doubles added up in a different order or rounding than the
        // stored total.
        EXPECT_NEAR(turn.accumulatedSales, salesTotal, 1e-6);
        // The open turn is today's. It starts between 45 and 104 minutes before the 10:00 run,
        // later than the usual opening hour, and has no closing figures yet.
        if (!turn.endTime) {
            ++open;
            EXPECT_EQ(turn.startTime.date(), today());
            EXPECT_TRUE(between(turn.startTime, localTime("2026-05-13 08:16"), localTime("2026-05-13 09:15")))
                << clockOf(turn.startTime).toStdString();
            EXPECT_FALSE(turn.declaredCash.has_value());
            EXPECT_FALSE(turn.closedByUserId.has_value());
            continue;
        }
        (turn.startTime < summerTime ? beforeChange : afterChange)++;
        // Zero-padded HH:mm texts sort like the times they show. The opening window is 30 minutes
        // wide, so a turn shifted by an hour at the clock change would fall outside it.
        EXPECT_GE(clockOf(turn.startTime), "06:45");
        EXPECT_LE(clockOf(turn.startTime), "07:14");
        EXPECT_GE(clockOf(*turn.endTime), "18:00");
        EXPECT_LE(clockOf(*turn.endTime), "18:44");
        EXPECT_EQ(turn.endTime->date(), turn.startTime.date());
        ASSERT_TRUE(turn.declaredCash.has_value());
        // What the drawer holds beyond its float and the cash taken. With 200.00 at opening,
        // 340.50 in cash sales and 530.50 declared, the difference is −10.00, a shortage.
        const double difference = cents(*turn.declaredCash - turn.initialCash - cashTotal);
        // The three bands leave gaps: −5.00 or 1.80 belongs to none of them and fails.
        const bool short_ = difference >= -25.0 && difference <= -8.0;
        const bool over = difference >= 2.0 && difference <= 8.0;
        const bool small = difference >= -1.5 && difference <= 1.5;
        EXPECT_TRUE(short_ || over || small) << difference;
        // The comparison is strict: a shortage of exactly 8.00 falls in the short band but is
        // expected to carry no note.
        if (difference < -8.0)
            EXPECT_EQ(turn.notes, QStringLiteral("Cash short $") + money(-difference) +
                                      QStringLiteral(" — recount done"));
        else
            EXPECT_FALSE(turn.notes.has_value()) << turn.notes->toStdString();
    }
    EXPECT_EQ(open, 1);
    // Turns on both sides of the clock change are required, or the hour checks would cover just
    // one offset from UTC.
    EXPECT_GT(beforeChange, 0);
    EXPECT_GT(afterChange, 0);
}

// One expected audit row as text.
QString auditLine(const char* action, const QDateTime& time, const QString& details, const char* entityType,
                  const std::optional<QString>& entityId, const QString& userId) {
    // Joining the fields into one text lets whole rows be sorted and compared as strings, and a
    // mismatch prints readably. Qt::ISODate keeps whole seconds, so milliseconds do not count. The
    // single arg() call fills the markers in one pass, so a percent marker inside the details
    // would stay as it is.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(QLatin1String(action), time.toString(Qt::ISODate), details, QLatin1String(entityType),
             entityId.value_or(QStringLiteral("-")), userId);
}

// The complete expected log is derived from the turns and compared with the complete stored one,
// so a surplus row fails just as a missing row does.
TEST_F(TradingHistoryTest, EachTradingDayLeavesItsAuditRowsAtItsEvents) {
    const History& rows = history();
    const QString cash = rows.paymentMethodId("Efectivo");
    QStringList expected;
    for (const WorkingTurn& turn : rows.turns) {
        // Signing in comes six minutes before opening, so a turn opened at 07:00 has its login at
        // 06:54 by the same user.
        expected << auditLine("login", turn.startTime.addSecs(-6 * 60), "Signed in", "user",
                              turn.openedByUserId, turn.openedByUserId)
                 << auditLine("openWorkingTurn", turn.startTime,
                              "Opened register — starting cash $" + money(turn.initialCash), "working_turn",
                              turn.id, turn.openedByUserId);
        // A turn still open has just these two rows.
        if (!turn.endTime)
            continue;
        // The number quoted in the closing row covers the cash sales of the turn, not all its
        // sales.
        const long cashSales = std::count_if(rows.sales.begin(), rows.sales.end(), [&](const Sale& sale) {
            return sale.workingTurnId == turn.id && sale.paymentMethod == cash;
        });
        const QString closer = turn.closedByUserId.value_or(QString());
        expected << auditLine("closeWorkingTurn", *turn.endTime,
                              "Closed register — declared $" + money(*turn.declaredCash) + " (" +
                                  QString::number(cashSales) + " sales)",
                              "working_turn", turn.id, closer)
                 << auditLine("logout", turn.endTime->addSecs(3 * 60), "Signed out", "user", closer, closer);
        // Sunday's closing adds an export ten minutes after the turn ends, seven after signing
        // out. It refers to no entity, so its id appears as a dash.
        if (turn.startTime.date().dayOfWeek() == Qt::Sunday)
            expected << auditLine("exportData", turn.endTime->addSecs(10 * 60),
                                  "Exported weekly sales report (CSV)", "report", std::nullopt, closer);
    }
    QStringList stored;
    for (const AuditLog& row : rows.audits) {
        // The temporary byte arrays behind constData() live until the end of this statement, long
        // enough for auditLine() to copy their text.
        stored << auditLine(toName(row.action).toLatin1().constData(), row.createdAt,
                            row.details.value_or("-"), row.entityType.toLatin1().constData(), row.entityId,
                            row.userId.value_or("-"));
        // Name and role are not part of the compared text, so their presence is checked here.
        EXPECT_TRUE(row.userName.has_value() && row.userRole.has_value());
    }
    // Sorting removes the difference between table order and the order built above. Duplicates
    // remain in both lists, so the number of equal rows has to agree too.
    expected.sort();
    stored.sort();
    EXPECT_EQ(stored, expected);

    QStringList todays;
    for (const AuditLog& row : rows.audits) {
        if (row.createdAt.date() == today())
            todays << toName(row.action);
    }
    todays.sort();
    // The run happens at 10:00 with today's turn still open, so no closing, logout or export may
    // carry today's date.
    EXPECT_EQ(todays, (QStringList{"login", "openWorkingTurn"}));
}

// Recomputes each sale from the bottom up: lines from the product price, then subtotal, discount,
// tax and total, rounding to cents at the same points as the stored figures.
TEST_F(TradingHistoryTest, SalesLieInTheirTurnsAndTheirFiguresRecomputeFromTheLines) {
    const History& rows = history();
    ASSERT_GT(rows.sales.size(), 1000u);
    // Points into the turns held by the shared History. The at() below throws for a sale whose
    // turn does not exist, which fails the test.
    std::map<QString, const WorkingTurn*> turns;
    for (const WorkingTurn& turn : rows.turns)
        turns[turn.id] = &turn;
    int discountedLines = 0;
    int customerDiscounts = 0;
    for (const Sale& sale : rows.sales) {
        const WorkingTurn& turn = *turns.at(sale.workingTurnId);
        // A sale of the open turn is bounded by the run's now in place of a closing time.
        EXPECT_TRUE(between(sale.createdAt, turn.startTime, turn.endTime.value_or(now())))
            << sale.createdAt.toString().toStdString();
        const std::vector<SaleItem> lines = rows.linesOf(sale.id);
        ASSERT_FALSE(lines.empty());
        double gross = 0.0;
        double lineDiscounts = 0.0;
        for (const SaleItem& line : lines) {
            const Product& product = rows.product(*line.productId);
            // Product prices are compared as they stand after the run, so this holds as long as no
            // history step changes a price.
            EXPECT_DOUBLE_EQ(line.price, product.unitaryPriceSell);
            const double lineGross = line.price * static_cast<double>(line.quantity);
            gross += lineGross;
            lineDiscounts += line.discountAmount;
            // A line discount is a percentage of 10, 15 or 20, given from 15:00 local time on and
            // just on products that belong to an area. Lines without a type must carry no amount.
            if (line.discountType) {
                ++discountedLines;
                EXPECT_EQ(*line.discountType, "percentage");
                EXPECT_TRUE(line.discountValue == 10 || line.discountValue == 15 || line.discountValue == 20);
                EXPECT_TRUE(product.areaId.has_value()) << product.name.toStdString();
                EXPECT_GE(sale.createdAt.time().hour(), 15);
                EXPECT_DOUBLE_EQ(line.discountAmount, cents(lineGross * line.discountValue / 100.0));
            } else {
                EXPECT_EQ(line.discountAmount, 0.0);
            }
            EXPECT_DOUBLE_EQ(line.total, cents(lineGross - line.discountAmount));
        }
        // The subtotal is taken before any discount; line discounts are counted in sale.discount
        // instead.
        EXPECT_DOUBLE_EQ(sale.subtotal, cents(gross));
        // The sale's own percentage applies to what the line discounts leave. For example, 4 ×
        // 3.00 with 10 % off the line gives subtotal 12.00 and line discount 1.20; a further 10 %
        // on the sale takes 1.08, so the discount is 2.28. Tax is 8.25 % of 9.72, or 0.80, and the
        // total is 10.52.
        const double saleDiscount =
            sale.discountType ? cents((sale.subtotal - lineDiscounts) * sale.discountValue / 100.0) : 0.0;
        customerDiscounts += sale.discountType ? 1 : 0;
        EXPECT_DOUBLE_EQ(sale.discount, cents(lineDiscounts + saleDiscount));
        EXPECT_DOUBLE_EQ(sale.taxRate, 8.25);
        EXPECT_DOUBLE_EQ(sale.taxAmount, cents((sale.subtotal - sale.discount) * 8.25 / 100.0));
        EXPECT_DOUBLE_EQ(sale.total, cents(sale.subtotal - sale.discount + sale.taxAmount));
        ASSERT_TRUE(sale.taxBreakdown.has_value());
        // One tax applies, so the breakdown has a single entry that repeats the sale's rate and
        // amount.
        ASSERT_EQ(sale.taxBreakdown->items().size(), 1);
        const SaleTaxBreakdownItem& tax = sale.taxBreakdown->items().front();
        EXPECT_EQ(tax.name(), "Sales Tax");
        EXPECT_DOUBLE_EQ(tax.rate(), 8.25);
        EXPECT_DOUBLE_EQ(tax.amount(), sale.taxAmount);
    }
    // Both kinds of discount have to occur somewhere, or the branches above would have tested
    // nothing.
    EXPECT_GT(discountedLines, 0);
    EXPECT_GT(customerDiscounts, 0);
}

TEST_F(TradingHistoryTest, PaymentsCustomersAndStockOfTheSales) {
    const History& rows = history();
    const QString cash = rows.paymentMethodId("Efectivo");
    const QString card = rows.paymentMethodId("Card");
    const QString transfer = rows.paymentMethodId("Bank Transfer");
    // Matches texts such as "VISA ****1234 · AUTH K7M2QX". The code's six characters leave out I,
    // O, 0 and 1.
    const QRegularExpression cardEvidence(
        QStringLiteral("^(VISA|MC|AMEX|DISC) \\*{4}\\d{4} · AUTH [A-HJ-NP-Z2-9]{6}$"));
    // Eight digits follow either prefix.
    const QRegularExpression transferEvidence(QStringLiteral("^(Zelle #ZL-|ACH #)\\d{8}$"));
    std::map<QString, int> byMethod;
    int foreign = 0;
    for (const Sale& sale : rows.sales) {
        const QString code = rows.currencyCode(sale.currencyId);
        // Card and transfer sales are paid to the exact amount in USD, without change, and carry
        // an evidence text; cash sales carry none.
        if (sale.paymentMethod == card || sale.paymentMethod == transfer) {
            ++byMethod[sale.paymentMethod == card ? "card" : "transfer"];
            EXPECT_DOUBLE_EQ(sale.amountPaid, sale.total);
            EXPECT_EQ(sale.change, 0.0);
            EXPECT_EQ(code, "USD");
            EXPECT_EQ(sale.exchangeRate, 1.0);
            ASSERT_TRUE(sale.evidence.has_value());
            EXPECT_TRUE((sale.paymentMethod == card ? cardEvidence : transferEvidence)
                            .match(*sale.evidence)
                            .hasMatch())
                << sale.evidence->toStdString();
        } else {
            // Whatever is neither card nor transfer has to be cash, so a fourth payment method
            // would fail here.
            ASSERT_EQ(sale.paymentMethod, cash);
            ++byMethod["cash"];
            EXPECT_FALSE(sale.evidence.has_value());
            EXPECT_GE(sale.change, 0.0);
            // Checked before the currency is looked at, so it holds for cash in EUR and GBP as
            // well as in USD.
            EXPECT_DOUBLE_EQ(sale.change, cents(sale.amountPaid - sale.total));
            if (code == "USD") {
                EXPECT_EQ(sale.exchangeRate, 1.0);
                continue;
            }
            ++foreign;
            ASSERT_TRUE(code == "EUR" || code == "GBP") << code.toStdString();
            // Finds the newest rate of the currency that is not later than the sale. With rates
            // stamped 1 March and 1 April, a sale of 15 March must use the first. If none precedes
            // the sale, the pointer stays null and the assertion below stops the test.
            const ExchangeRate* inForce = nullptr;
            for (const ExchangeRate& rate : rows.rates) {
                if (rate.currencyId == *sale.currencyId && rate.createdAt <= sale.createdAt &&
                    (inForce == nullptr || rate.createdAt > inForce->createdAt))
                    inForce = &rate;
            }
            ASSERT_NE(inForce, nullptr);
            EXPECT_DOUBLE_EQ(sale.exchangeRate, inForce->rate);
        }
        if (sale.customerId) {
            const auto customer =
                std::find_if(rows.customers.begin(), rows.customers.end(),
                             [&](const Customer& row) { return row.id == *sale.customerId; });
            ASSERT_NE(customer, rows.customers.end());
            // The comparison is strict: a customer has to be registered before the sale, not at
            // the same instant.
            EXPECT_LT(customer->createdAt, sale.createdAt);
        }
    }
    EXPECT_GT(byMethod["card"], 0);
    EXPECT_GT(byMethod["transfer"], 0);
    EXPECT_GT(foreign, 0);

    // A product's stock is its catalogue stock plus what came back: no sale took any.
    for (const Product& product : rows.products) {
        // The catalogue row is matched by name, its texts being decoded as UTF-8.
        const auto row =
            std::find_if(productRows().begin(), productRows().end(), [&](const ProductRow& catalogue) {
                return product.name == QString::fromUtf8(catalogue.name);
            });
        ASSERT_NE(row, productRows().end());
        // With a catalogue stock of 40 and 3 units returned, 43 is expected, however many were
        // sold.
        EXPECT_EQ(product.stock, row->stock + rows.returnedUnits(product.id)) << product.name.toStdString();
    }
    // Movements concern ingredients alone, so the units that returns add to a product's stock
    // leave no movement row either.
    for (const StockMovement& movement : rows.movements)
        EXPECT_EQ(movement.entityType, StockEntityType::ingredient);
}

// Pre-sales and comandas are first grouped by sale id, then each sale's expected comandas are
// derived from its lines and compared with the stored ones.
TEST_F(TradingHistoryTest, EverySaleHasItsPaidPreSaleAndOneComandaPerArea) {
    const History& rows = history();
    std::map<QString, std::vector<const PreSale*>> preSalesBySale;
    for (const PreSale& preSale : rows.preSales) {
        // A pre-sale not tied to a sale must still be active; the tied ones are checked for paid
        // status in the loop over the sales.
        if (preSale.saleId)
            preSalesBySale[*preSale.saleId].push_back(&preSale);
        else
            EXPECT_EQ(preSale.status, PreSaleStatus::active);
    }
    std::map<QString, std::vector<const Comanda*>> comandasBySale;
    for (const Comanda& comanda : rows.comandas) {
        // Comandas without a sale are left out here, as they have no sale lines to compare with.
        if (comanda.saleId)
            comandasBySale[*comanda.saleId].push_back(&comanda);
    }
    std::set<ComandaStatus> pastStatuses;
    for (const Sale& sale : rows.sales) {
        // Looking up an absent id creates an empty list, so a sale without a pre-sale fails on the
        // size. The assertion is fatal because front() needs an element.
        ASSERT_EQ(preSalesBySale[sale.id].size(), 1u);
        const PreSale& preSale = *preSalesBySale[sale.id].front();
        EXPECT_EQ(preSale.status, PreSaleStatus::paid);
        EXPECT_FALSE(preSale.cartInstanceId.has_value());
        // For a sale at 12:00 the pre-sale was made between 11:43 and 11:56, and its last update
        // is the moment of payment.
        EXPECT_TRUE(
            between(preSale.createdAt, sale.createdAt.addSecs(-17 * 60), sale.createdAt.addSecs(-4 * 60)));
        EXPECT_EQ(preSale.updatedAt, sale.createdAt);

        // Maps area to product to quantity. Quantities are assigned, not summed, which relies on a
        // product filling at most one line of a sale. Products without an area are expected on no
        // comanda.
        std::map<QString, std::map<QString, qint64>> expectedByArea;
        for (const SaleItem& line : rows.linesOf(sale.id)) {
            const Product& product = rows.product(*line.productId);
            if (product.areaId)
                expectedByArea[*product.areaId][*line.productId] = line.quantity;
        }
        std::map<QString, std::map<QString, qint64>> storedByArea;
        for (const Comanda* comanda : comandasBySale[sale.id]) {
            EXPECT_EQ(comanda->preSaleId, preSale.id);
            EXPECT_EQ(comanda->workingTurnId, sale.workingTurnId);
            // Two minutes before the sale is after the latest possible pre-sale, four minutes
            // before, so the order is pre-sale, comanda, payment.
            EXPECT_EQ(comanda->createdAt, sale.createdAt.addSecs(-2 * 60));
            ASSERT_TRUE(comanda->updatedAt.has_value());
            // The last update falls 10 to 29 minutes after the sale but not past now. For a sale
            // at 09:45 today the range is 09:55 to 10:00; for one at 09:55 both bounds become
            // 10:00, so the stamp must be exactly now.
            EXPECT_TRUE(between(*comanda->updatedAt, std::min(sale.createdAt.addSecs(10 * 60), now()),
                                std::min(sale.createdAt.addSecs(29 * 60), now())));
            EXPECT_FALSE(storedByArea.contains(comanda->areaId)) << "two comandas for one area";
            for (const ComandaItem& item : rows.comandaItems) {
                if (item.comandaId == comanda->id)
                    storedByArea[comanda->areaId][item.productId] = item.quantity;
            }
            // Orders of earlier days are finished: either delivered or cancelled. The statuses met
            // are collected so that the last check can demand both.
            if (sale.createdAt.date() != today()) {
                pastStatuses.insert(comanda->status);
                EXPECT_TRUE(comanda->status == ComandaStatus::entregado ||
                            comanda->status == ComandaStatus::cancelado);
                continue;
            }
            // Whole minutes, rounded down: 9 minutes 30 seconds counts as 9. Under 10 the order is
            // waiting or in preparation, from 10 to 29 it may be anything but waiting, and from 30
            // on it is delivered.
            const qint64 age = sale.createdAt.secsTo(now()) / 60;
            if (age < 10)
                EXPECT_TRUE(comanda->status == ComandaStatus::pendiente ||
                            comanda->status == ComandaStatus::enPreparacion);
            else if (age >= 30)
                EXPECT_EQ(comanda->status, ComandaStatus::entregado);
            else
                EXPECT_NE(comanda->status, ComandaStatus::pendiente);
        }
        // Comparing the whole maps catches a missing area, a surplus product and a wrong quantity
        // alike. A sale with no area products compares two empty maps.
        EXPECT_EQ(storedByArea, expectedByArea);
        if (sale.createdAt.date() == today()) {
            EXPECT_LE(sale.createdAt, now());
        }
    }
    EXPECT_EQ(pastStatuses, (std::set<ComandaStatus>{ComandaStatus::entregado, ComandaStatus::cancelado}));
}

// As the comandas DAO numbers them: each turn's comandas from 1, each area's queue from 0, in the order made.
TEST_F(TradingHistoryTest, ComandasAreNumberedInTheirTurnAndQueuedInTheirAreaInTheOrderMade) {
    // Both counters start at zero when an id is first met, and they rely on the comandas being in
    // rowid order, as History::read() loads them.
    std::map<QString, qint64> madeInTurn;
    std::map<QString, qint64> madeInArea;
    for (const Comanda& comanda : history().comandas) {
        // The increment comes before the comparison here, so a turn's first comanda is 1. For the
        // area it comes after, so the first priority is 0, and that count runs on across turns
        // instead of restarting each day.
        EXPECT_EQ(comanda.turnNumber, ++madeInTurn[comanda.workingTurnId]);
        EXPECT_EQ(comanda.priority, madeInArea[comanda.areaId]++);
    }
    // The history has 151 to 154 turns, so at least 151 of them must have produced a comanda for
    // the numbering to count as tested.
    EXPECT_GT(madeInTurn.size(), 150u);
}

} // namespace
} // namespace brixo::test
