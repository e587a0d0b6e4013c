// The scheduled side of the trading history: deliveries, expenses, waste, counts, stock, today's carts and
// the returns; then runs of their own for a Monday, a refused sale and a second file.
#include "features/demo_data/demo_catalogue.h"
#include "trading_history_fixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace brixo::test {
namespace {

// Supplier key: (weekday, every how many weeks).
const std::map<QString, std::vector<std::pair<int, int>>> deliveryDays{
    {"produce", {{Qt::Tuesday, 1}, {Qt::Friday, 1}}},
    {"dairy", {{Qt::Tuesday, 1}, {Qt::Thursday, 1}}},
    {"meat", {{Qt::Wednesday, 1}, {Qt::Friday, 1}}},
    {"bakery", {{Qt::Tuesday, 2}}},
    {"dry", {{Qt::Thursday, 2}}},
    {"coffee", {{Qt::Wednesday, 2}}},
    {"beverage", {{Qt::Tuesday, 4}}},
};

int ingredientsOf(const QString& supplierKey) {
    return static_cast<int>(
        std::count_if(ingredientRows().begin(), ingredientRows().end(),
                      [&](const IngredientRow& row) { return supplierKey == QLatin1String(row.supplier); }));
}

// Records the suppliers seen on each day while checking the deliveries one by one, then walks the
// calendar and compares that record with the suppliers due. The second pass is the one that finds
// a missing delivery.
TEST_F(TradingHistoryTest, DeliveriesComeOnlyOnTheirScheduleWithAFewOfTheSuppliersIngredients) {
    const History& rows = history();
    std::map<QDate, std::set<QString>> suppliersByDay;
    for (const Purchase& purchase : rows.purchases) {
        const QDate day = purchase.createdAt.date();
        const QString key = rows.supplierKey(purchase.supplierId);
        ASSERT_TRUE(deliveryDays.contains(key)) << key.toStdString();
        // The set refuses a second insert of the same key, which exposes a supplier delivering
        // twice in a day.
        EXPECT_TRUE(suppliersByDay[day].insert(key).second) << "two deliveries of " << key.toStdString();
        // The clock is compared as text, which keeps time order as long as hours are padded to two
        // digits like the bounds.
        EXPECT_GE(clockOf(purchase.createdAt), "09:00");
        EXPECT_LE(clockOf(purchase.createdAt), "10:29");
        const WorkingTurn* turn = rows.turnOn(day);
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(purchase.workingTurnId, turn->id);
        EXPECT_TRUE(purchase.notes->endsWith(u'-' + day.toString("MMdd"))) << purchase.notes->toStdString();
        int lines = 0;
        for (const PurchaseItem& item : rows.purchaseItems) {
            if (item.purchaseId != purchase.id)
                continue;
            ++lines;
            // The item knows its ingredient by id, the catalogue by name, so two searches lead
            // from the line to the supplier and cost it should have.
            const auto ingredient =
                std::find_if(rows.ingredients.begin(), rows.ingredients.end(),
                             [&](const Ingredient& row) { return row.id == item.ingredientId; });
            ASSERT_NE(ingredient, rows.ingredients.end());
            const auto catalogue =
                std::find_if(ingredientRows().begin(), ingredientRows().end(),
                             [&](const IngredientRow& row) { return ingredient->name == row.name; });
            EXPECT_EQ(key, QLatin1String(catalogue->supplier));
            // A price may lie 5% either side of the catalogue's: a cost of 10.00 allows 9.50 to
            // 10.50. The extra half cent keeps floating-point error at the rounded bounds from
            // failing the check.
            EXPECT_GE(item.unitaryPriceBuy, cents(catalogue->cost * 0.95) - 0.005);
            EXPECT_LE(item.unitaryPriceBuy, cents(catalogue->cost * 1.05) + 0.005);
        }
        // A supplier with one or two ingredients delivers them all; one with four delivers three
        // or four, one with ten three to six.
        const int available = ingredientsOf(key);
        if (available < 3)
            EXPECT_EQ(lines, available) << key.toStdString();
        else
            EXPECT_TRUE(lines >= 3 && lines <= std::min(6, available)) << key.toStdString() << " " << lines;
    }
    // Every trading day gets exactly the suppliers due on its weekday and week.
    for (QDate day = firstDay(); day <= today(); day = day.addDays(1)) {
        if (rows.turnOn(day) == nullptr)
            continue;
        // Weeks run from the first day of the history: days 0 to 6 are week 0, so a two-week
        // supplier comes in weeks 0, 2, 4 and so on.
        const qint64 week = firstDay().daysTo(day) / 7;
        std::set<QString> due;
        for (const auto& [key, days] : deliveryDays) {
            for (const auto& [weekday, every] : days) {
                // A supplier without catalogue ingredients has nothing to bring, so it is not due.
                if (day.dayOfWeek() == weekday && week % every == 0 && ingredientsOf(key) > 0)
                    due.insert(key);
            }
        }
        // The subscript gives an empty set for a day without deliveries, which matches when
        // nothing is due.
        EXPECT_EQ(suppliersByDay[day], due) << day.toString().toStdString();
    }
    // Fixed dates check the week count apart from the calculation above: on 18 November the
    // two-week and four-week suppliers come too, a week later just the weekly ones.
    const struct {
        QDate day;
        std::set<QString> suppliers;
    } tuesdays[] = {{QDate(2025, 11, 18), {"produce", "dairy", "bakery", "beverage"}},
                    {QDate(2025, 11, 25), {"produce", "dairy"}}};
    for (const auto& tuesday : tuesdays) {
        if (rows.turnOn(tuesday.day) != nullptr) {
            EXPECT_EQ(suppliersByDay[tuesday.day], tuesday.suppliers) << tuesday.day.toString().toStdString();
        }
    }
    if (rows.turnOn(QDate(2026, 3, 10)) != nullptr) {
        const auto dairy =
            std::find_if(rows.purchases.begin(), rows.purchases.end(), [&](const Purchase& purchase) {
                return purchase.createdAt.date() == QDate(2026, 3, 10) &&
                       rows.supplierKey(purchase.supplierId) == "dairy";
            });
        ASSERT_NE(dairy, rows.purchases.end());
        // Month comes before day, both with two digits, so 10 March gives "-0310" and not "-310"
        // or "-1003".
        EXPECT_TRUE(dairy->notes->endsWith("-0310"));
    }
}

// A calendar expense: its description's start and the days it falls on, counted from the first day.
struct CalendarExpense {
    const char* category;
    const char* descriptionStart;
    // The test passes the months already reduced to 0, 1 or 2, so a rule with months == 2 holds
    // once a quarter, first in the third calendar month.
    std::function<bool(QDate day, int monthsSinceStart, qint64 weeksSinceStart)> falls;
};

// Takes each calendar expense it can match out of the day's list; what remains must be at most one
// unplanned expense. Comparing the match with the rule in both directions finds missing expenses
// as well as misplaced ones.
TEST_F(TradingHistoryTest, ExpensesFallOnTheirCalendarDuringTradingHours) {
    const History& rows = history();
    // Rows may share a category, such as Utilities, so the start of the description tells them
    // apart. The rest of the text is left open.
    const std::vector<CalendarExpense> calendar{
        {"Rent", "Monthly rent — ", [](QDate day, int, qint64) { return day.day() == 1; }},
        {"Utilities", "Electricity — ", [](QDate day, int, qint64) { return day.day() == 15; }},
        {"Utilities", "Water — ", [](QDate day, int, qint64) { return day.day() == 18; }},
        {"Software & Subscriptions", "Brixo POS subscription",
         [](QDate day, int, qint64) { return day.day() == 5; }},
        {"Software & Subscriptions", "Business internet — ",
         [](QDate day, int, qint64) { return day.day() == 12; }},
        {"Payroll", "Weekly payroll", [](QDate day, int, qint64) { return day.dayOfWeek() == Qt::Friday; }},
        {"Marketing", "Instagram & Facebook ads",
         [](QDate day, int, qint64 weeks) { return day.dayOfWeek() == Qt::Wednesday && weeks % 2 == 0; }},
        {"Insurance", "Business liability — ",
         [](QDate day, int months, qint64) { return day.day() == 10 && months == 2; }},
        {"Maintenance", "Espresso machine preventive service",
         [](QDate day, int months, qint64) { return day.day() == 8 && months == 0; }},
        {"Taxes", "Quarterly sales tax filing — ",
         [](QDate day, int months, qint64) { return day.day() == 20 && months == 1; }},
    };
    std::map<QDate, std::vector<const Expense*>> byDay;
    for (const Expense& expense : rows.expenses) {
        byDay[expense.createdAt.date()].push_back(&expense);
        EXPECT_NE(rows.turnOn(expense.createdAt.date()), nullptr) << expense.description.toStdString();
        EXPECT_GE(clockOf(expense.createdAt), "10:00");
        EXPECT_LE(clockOf(expense.createdAt), "14:59");
        // Rounding to cents must change nothing, so amounts have to be stored already rounded.
        EXPECT_EQ(expense.amount, cents(expense.amount));
    }
    int occasional = 0;
    for (QDate day = firstDay(); day <= today(); day = day.addDays(1)) {
        // An expense due on a closed day is dropped, not moved: the day has none and its rules are
        // not asked.
        if (rows.turnOn(day) == nullptr) {
            EXPECT_FALSE(byDay.contains(day));
            continue;
        }
        // Counts calendar months, whatever the day of the month. With a start in November 2025,
        // March 2026 gives 12 + 3 - 11 = 4, and 4 % 3 = 1.
        const int months = ((day.year() - firstDay().year()) * 12 + day.month() - firstDay().month()) % 3;
        const qint64 weeks = firstDay().daysTo(day) / 7;
        std::vector<const Expense*> left = byDay[day];
        for (const CalendarExpense& entry : calendar) {
            const auto found = std::find_if(left.begin(), left.end(), [&](const Expense* expense) {
                return expense->category == QString::fromUtf8(entry.category) &&
                       expense->description.startsWith(QString::fromUtf8(entry.descriptionStart)) &&
                       expense->description.endsWith("(recurrente)");
            });
            EXPECT_EQ(found != left.end(), entry.falls(day, months, weeks))
                << day.toString().toStdString() << " " << entry.descriptionStart;
            // Erasing one match leaves a duplicate behind, and its "(recurrente)" ending then
            // fails the check on the leftovers.
            if (found != left.end())
                left.erase(found);
        }
        // Whatever is left is the one occasional expense a day may have.
        EXPECT_LE(left.size(), 1u) << day.toString().toStdString();
        for (const Expense* expense : left) {
            ++occasional;
            EXPECT_FALSE(expense->description.endsWith("(recurrente)")) << expense->description.toStdString();
        }
    }
    // Without an occasional expense in the run, the checks on leftovers would have tested nothing.
    EXPECT_GT(occasional, 0);
}

// The stock an ingredient had at each waste record and count, replayed in the run's order: a day's
// deliveries, then its waste, then its count; the returns come after the whole history.
struct StockReplay {
    std::map<QString, double> stockFound; // by waste record or movement id
    std::map<QString, double> finalStock; // by ingredient id, before the returns
};

// Starts from the catalogue's stock, turns deliveries, waste and counts into signed changes, sorts
// them and applies them one after another, noting the stock found before each waste record and
// count. Sales are left out, which the test of the final stock relies on.
StockReplay replayIngredientStock(const History& rows) {
    std::map<QString, double> stock;
    for (const Ingredient& ingredient : rows.ingredients) {
        const auto catalogue =
            std::find_if(ingredientRows().begin(), ingredientRows().end(),
                         [&](const IngredientRow& row) { return ingredient.name == row.name; });
        stock[ingredient.id] = catalogue->stock;
    }
    struct Event {
        QDate day;
        // 0 for a delivery, 1 for waste, 2 for a count. Clock times cannot give this order: waste
        // may be stamped 08:00 while the day's deliveries come from 09:00, yet it finds their
        // stock.
        int phase;
        // Position in its own list, which settles the order among events of one day and phase.
        std::size_t order;
        QString ingredientId;
        double delta;
        QString key;
    };
    std::vector<Event> events;
    for (std::size_t i = 0; i < rows.purchaseItems.size(); ++i) {
        const PurchaseItem& item = rows.purchaseItems[i];
        const auto purchase = std::find_if(rows.purchases.begin(), rows.purchases.end(),
                                           [&](const Purchase& row) { return row.id == item.purchaseId; });
        events.push_back({purchase->createdAt.date(), 0, i, *item.ingredientId, item.quantity, {}});
    }
    for (std::size_t i = 0; i < rows.mermas.size(); ++i) {
        const Merma& merma = rows.mermas[i];
        // Waste is stored as a positive amount, so it gets its minus sign here.
        events.push_back({merma.createdAt.date(), 1, i, merma.entityId, -merma.quantity, merma.id});
    }
    for (std::size_t i = 0; i < rows.movements.size(); ++i) {
        const StockMovement& movement = rows.movements[i];
        // Movements out are the counterparts of the waste records added above; taking them too
        // would subtract the waste twice. Counts carry their own sign.
        if (movement.movementType != MovementType::out)
            events.push_back(
                {movement.createdAt.date(), 2, i, movement.entityId, movement.quantity, movement.id});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return std::tie(a.day, a.phase, a.order) < std::tie(b.day, b.phase, b.order);
    });
    StockReplay replay;
    for (const Event& event : events) {
        // Noted before the change is applied. From 10 with 5 delivered, a waste of 2 finds 15 and
        // leaves 13, and a count of -0.5 that evening finds 13 and leaves 12.5.
        if (!event.key.isEmpty())
            replay.stockFound[event.key] = stock[event.ingredientId];
        stock[event.ingredientId] += event.delta;
    }
    replay.finalStock = stock;
    return replay;
}

TEST_F(TradingHistoryTest, WasteAndCountsStayWithinTheStockTheyFoundAndPairWithTheirMovements) {
    const History& rows = history();
    const StockReplay replay = replayIngredientStock(rows);
    std::map<QDate, int> wastePerDay;
    for (const Merma& merma : rows.mermas) {
        ++wastePerDay[merma.createdAt.date()];
        EXPECT_LT(merma.createdAt.date(), today());
        EXPECT_EQ(merma.entityType, StockEntityType::ingredient);
        EXPECT_GT(merma.quantity, 0.05);
        // At most 40% of what was there: 15 found allows 6. The tiny margin absorbs floating-point
        // error.
        EXPECT_LE(merma.quantity, 0.4 * replay.stockFound.at(merma.id) + 1e-9);
        EXPECT_EQ(merma.createdAt.time().minute(), 0);
        EXPECT_EQ(merma.createdAt.time().second(), 0);
        EXPECT_GE(merma.createdAt.time().hour(), 8);
        EXPECT_LE(merma.createdAt.time().hour(), 15);
        const WorkingTurn* turn = rows.turnOn(merma.createdAt.date());
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(merma.workingTurnId, turn->id);
        // The DAO finds the movement that belongs to a waste record; time and quantity must then
        // agree exactly, with the quantity positive in both.
        const std::optional<QString> movementId = s_run->db.run(
            [&](Connection& connection) { return MermasDao().findMovementId(connection, merma); });
        ASSERT_TRUE(movementId.has_value());
        const auto movement = std::find_if(rows.movements.begin(), rows.movements.end(),
                                           [&](const StockMovement& row) { return row.id == *movementId; });
        EXPECT_EQ(movement->createdAt, merma.createdAt);
        EXPECT_EQ(movement->quantity, merma.quantity);
    }
    // Without this check the loop below would pass on an empty map.
    EXPECT_FALSE(wastePerDay.empty());
    for (const auto& [day, count] : wastePerDay)
        EXPECT_LE(count, 2) << day.toString().toStdString();

    const std::set<QString> countNotes{"Weekly inventory count", "Stock count — variance correction",
                                       "Monthly count — portioning adjustment"};
    std::map<QDate, int> countsPerDay;
    for (const StockMovement& movement : rows.movements) {
        // The prefix confirms that a movement out comes from waste, which the replay takes for
        // granted when it skips these rows.
        if (movement.movementType == MovementType::out) {
            EXPECT_TRUE(movement.reason->startsWith("Merma: "));
            continue;
        }
        ++countsPerDay[movement.createdAt.date()];
        EXPECT_TRUE(countNotes.contains(*movement.reason)) << movement.reason->toStdString();
        EXPECT_EQ(movement.createdAt.date().dayOfWeek(), Qt::Sunday);
        EXPECT_LT(movement.createdAt.date(), today());
        EXPECT_GE(clockOf(movement.createdAt), "19:00");
        EXPECT_LE(clockOf(movement.createdAt), "19:29");
        // The sign must agree with the type, since the replay adds these quantities as they stand.
        if (movement.movementType == MovementType::in_)
            EXPECT_GT(movement.quantity, 0.0);
        else
            EXPECT_LT(movement.quantity, 0.0);
        const double found = replay.stockFound.at(movement.id);
        // A count corrects by 1% to 5%: 20 found allows 0.2 to 1.0. The 0.005 covers rounding to
        // two decimals.
        EXPECT_GE(std::abs(movement.quantity), 0.01 * found - 0.005);
        EXPECT_LE(std::abs(movement.quantity), 0.05 * found + 0.005);
    }
    EXPECT_FALSE(countsPerDay.empty());
    for (const auto& [day, count] : countsPerDay)
        EXPECT_LE(count, 4) << day.toString().toStdString();
}

// Compares the stored stock with the replay plus what the returns put back. Sales are not in that
// sum, so one that used up ingredients would show as a difference.
TEST_F(TradingHistoryTest, NoStockFallsBelowZeroAndIngredientsMoveOnlyByDeliveriesWasteCountsAndReturns) {
    const History& rows = history();
    for (const Product& product : rows.products)
        EXPECT_GE(product.stock, 0) << product.name.toStdString();
    const StockReplay replay = replayIngredientStock(rows);
    for (const Ingredient& ingredient : rows.ingredients) {
        EXPECT_GE(ingredient.stock, 0.0) << ingredient.name.toStdString();
        double returned = 0.0;
        for (const SaleReturnItem& item : rows.returnItems) {
            // A return item names a sale line, the line a product and the product its recipe:
            // three units of a recipe with 0.2 of an ingredient bring back 0.6.
            const auto line = std::find_if(rows.saleItems.begin(), rows.saleItems.end(),
                                           [&](const SaleItem& row) { return row.id == item.saleItemId; });
            for (const ProductIngredient& recipe : rows.recipes) {
                if (recipe.productId == line->productId && recipe.ingredientId == ingredient.id)
                    returned += recipe.quantity * static_cast<double>(item.quantity);
            }
        }
        // The margin allows for the same amounts being added in a different order.
        EXPECT_NEAR(ingredient.stock, replay.finalStock.at(ingredient.id) + returned, 1e-6)
            << ingredient.name.toStdString();
    }
}

// Builds for each cart what the areas should receive from its lines and what its comandas hold,
// then compares the two maps.
TEST_F(TradingHistoryTest, TodayHasTwoParkedCartsAndTheFirstSentItsLinesToTheAreas) {
    const History& rows = history();
    ASSERT_EQ(rows.carts.size(), 2u);
    const struct {
        const char* name;
        bool active;
        std::size_t lines;
    } expected[] = {{"Bar — walk-up", true, 2}, {"Table 12", false, 3}};
    for (const auto& cart : expected) {
        const auto stored = std::find_if(rows.carts.begin(), rows.carts.end(), [&](const CartInstance& row) {
            return row.name == QString::fromUtf8(cart.name);
        });
        ASSERT_NE(stored, rows.carts.end()) << cart.name;
        EXPECT_EQ(stored->isActive, cart.active);
        std::vector<const PreSale*> preSales;
        for (const PreSale& preSale : rows.preSales) {
            if (preSale.cartInstanceId == stored->id)
                preSales.push_back(&preSale);
        }
        ASSERT_EQ(preSales.size(), 1u);
        EXPECT_EQ(preSales.front()->status, PreSaleStatus::active);
        EXPECT_FALSE(preSales.front()->saleId.has_value());
        EXPECT_TRUE(between(preSales.front()->createdAt, now().addSecs(-29 * 60), now().addSecs(-5 * 60)));

        std::map<QString, std::set<QString>> productsByArea;
        std::size_t lines = 0;
        for (const CartItem& item : rows.cartItems) {
            if (item.cartInstanceId != stored->id)
                continue;
            ++lines;
            const Product& product = rows.product(item.productId);
            EXPECT_TRUE(item.quantity == 1 || item.quantity == 2);
            // A product with an area is marked for sending at once; one without has nowhere to go,
            // so it stays unsent and out of the map.
            EXPECT_EQ(item.sendStrategy, product.areaId ? SendStrategy::immediate : SendStrategy::notSent);
            if (product.areaId)
                productsByArea[*product.areaId].insert(product.id);
            const auto catalogue =
                std::find_if(productRows().begin(), productRows().end(),
                             [&](const ProductRow& row) { return product.name == row.name; });
            // A parked cart holds back no stock: a catalogue stock of 20 and one returned unit
            // must give 21.
            EXPECT_EQ(product.stock, catalogue->stock + rows.returnedUnits(product.id)) << "reserved";
        }
        EXPECT_EQ(lines, cart.lines);

        std::map<QString, std::set<QString>> sentByArea;
        for (const Comanda& comanda : rows.comandas) {
            if (comanda.preSaleId != preSales.front()->id)
                continue;
            EXPECT_EQ(comanda.status, ComandaStatus::enPreparacion);
            EXPECT_FALSE(comanda.saleId.has_value());
            EXPECT_EQ(comanda.createdAt, now().addSecs(-12 * 60));
            // Runs before this comanda's items are added, so a second comanda for an area that
            // already has items fails.
            EXPECT_FALSE(sentByArea.contains(comanda.areaId));
            for (const ComandaItem& item : rows.comandaItems) {
                if (item.comandaId != comanda.id)
                    continue;
                EXPECT_EQ(item.quantity, 1);
                sentByArea[comanda.areaId].insert(item.productId);
            }
        }
        using ProductsByArea = std::map<QString, std::set<QString>>;
        // The second cart is not active and has sent nothing, so its map must be empty even where
        // its lines have areas. Products are compared here, not quantities.
        EXPECT_EQ(sentByArea, cart.active ? productsByArea : ProductsByArea()) << cart.name;
    }
}

TEST_F(TradingHistoryTest, EightToElevenRecentSalesComeBackOnceAndNeverForMoreThanWasSold) {
    const History& rows = history();
    EXPECT_GE(rows.returns.size(), 8u);
    EXPECT_LE(rows.returns.size(), 11u);
    const std::map<ReturnReason, QString> notes{
        {ReturnReason::customerRequest, "Customer changed their mind"},
        {ReturnReason::error, "Wrong item rung up"},
        {ReturnReason::damaged, "Pastry was stale"},
        {ReturnReason::other, "Order made incorrectly"}};
    std::set<QString> returnedSales;
    for (const SaleReturn& saleReturn : rows.returns) {
        EXPECT_TRUE(returnedSales.insert(saleReturn.saleId).second) << "a sale returned twice";
        const Sale& sale = rows.sale(saleReturn.saleId);
        EXPECT_GT(sale.createdAt, now().addDays(-45));
        EXPECT_TRUE(between(saleReturn.createdAt, sale.createdAt, now()));
        // A return comes at the latest two days and three hours after its sale: one sold on the
        // 1st at 10:00 is back by the 3rd at 13:00, and not after the run's clock.
        EXPECT_LE(saleReturn.createdAt, sale.createdAt.addDays(2).addSecs(3 * 3600));
        EXPECT_EQ(saleReturn.notes, notes.at(saleReturn.reason));
        const std::vector<SaleItem> lines = rows.linesOf(sale.id);
        std::vector<QString> returnedLines;
        for (const SaleReturnItem& item : rows.returnItems) {
            if (item.returnId != saleReturn.id)
                continue;
            returnedLines.push_back(item.saleItemId);
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const SaleItem& row) { return row.id == item.saleItemId; });
            ASSERT_NE(line, lines.end());
            EXPECT_GE(item.quantity, 1);
            EXPECT_LE(item.quantity, line->quantity);
            // Equal, not merely at least, because a sale has one return; a second would raise the
            // line's count above this item's.
            EXPECT_EQ(line->returnedQuantity, item.quantity);
        }
        // The first line, or the first two when the sale has two or more.
        ASSERT_FALSE(returnedLines.empty());
        EXPECT_LE(returnedLines.size(), std::min<std::size_t>(2, lines.size()));
        for (std::size_t i = 0; i < returnedLines.size(); ++i)
            EXPECT_EQ(returnedLines[i], lines[i].id);
        EXPECT_DOUBLE_EQ(sale.returnedTotal, saleReturn.total);
    }
}

TEST_F(TradingHistoryTest, TheSameClockUsersAndGeneratorWriteTheSameHistoryButForIds) {
    // A second run with the same clock and a database of its own, to be compared with the
    // fixture's run.
    HistoryRun again(now());
    const QString failure = again.generate();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QStringList first = comparableDump(s_run->db);
    const QStringList second = comparableDump(again.db);
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first difference, since one shifted row would make the following lines differ
    // too.
    for (qsizetype i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << i;
}

// 11 May 2026 is a Monday. The Monday before it, 4 May, has no turn, but today gets one, still
// open and with sales in it.
TEST(TradingHistoryRunTest, WhenTodayIsAMondayTheShopTrades) {
    HistoryRun monday(localTime("2026-05-11 10:00"));
    const QString failure = monday.generate();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const History rows = History::read(monday.db);
    const WorkingTurn* today = rows.turnOn(QDate(2026, 5, 11));
    ASSERT_NE(today, nullptr);
    EXPECT_FALSE(today->endTime.has_value());
    EXPECT_TRUE(std::any_of(rows.sales.begin(), rows.sales.end(),
                            [&](const Sale& sale) { return sale.workingTurnId == today->id; }));
    EXPECT_EQ(rows.turnOn(QDate(2026, 5, 4)), nullptr);
    EXPECT_EQ(rows.carts.size(), 2u);
}

// The generator must undo what it has written when a sale fails, so the snapshots before and after
// have to match.
TEST(TradingHistoryRunTest, ARefusedHundredthSaleLeavesTheFileAsItWas) {
    HistoryRun refused(localTime("2026-05-13 10:00"));
    refused.db.execute("INSERT INTO app_settings (key, value) VALUES ('marker', 'before')");
    // Fires when 99 sales are stored, so the failure comes in the middle of the work. ABORT undoes
    // the one statement alone; the rows written before it disappear only if the generator rolls
    // back.
    refused.db.execute(
        "CREATE TRIGGER refuse_hundredth_sale BEFORE INSERT ON sales "
        "WHEN (SELECT COUNT(*) FROM sales) = 99 BEGIN SELECT RAISE(ABORT, 'hundredth sale refused'); END");
    // sqlite_sequence holds the last number given out by AUTOINCREMENT for a table. Adding it
    // exposes a run whose rows were removed but whose numbering stayed advanced.
    const auto snapshot = [&] {
        QStringList lines;
        refused.db.run([&](Connection& connection) {
            for (const SqlRow& row : connection.select("SELECT name, seq FROM sqlite_sequence ORDER BY name"))
                lines << cellText(row.value(0)) + "=" + cellText(row.value(1));
        });
        return lines + comparableDump(refused.db);
    };
    const QStringList before = snapshot();
    const QString failure = refused.generate();
    // The database's own message must reach the caller, which also shows that the trigger was the
    // cause.
    EXPECT_TRUE(failure.contains("hundredth sale refused")) << failure.toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(cellText(refused.db.scalar("SELECT value FROM app_settings WHERE key = 'marker'")), "before");
}

} // namespace
} // namespace brixo::test
