/*
 * Writes what a simulated trading day holds besides its sales: supplier purchases, expenses, waste
 * and stock corrections, and for the current day two parked carts with their comandas. Fixed
 * tables say what may happen; the date, its distance from the first day and rolls of the shared
 * seed.random decide what does. Purchases, waste, corrections and comandas are created through
 * their DAO and then moved to their time through BackdatingDao, while expenses and pre-sales get
 * theirs on insertion. All draws come from one generator, so adding, removing or reordering a roll
 * changes what the later ones are used for.
 */
#include "features/demo_data/scheduled_operations.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "data/converters/uuid.h"
#include "data/daos/backdating_dao.h"
#include "features/demo_data/demo_catalogue.h"
#include "features/demo_data/demo_draws.h"

#include <algorithm>
#include <array>

namespace brixo {

namespace {

// One delivery slot of a supplier: a weekday in Qt's numbering (Monday is 1, as QDate::dayOfWeek
// returns it) and an interval in weeks counted from the first day of the history.
struct Delivery {
    const char* supplier;
    int weekday;
    int everyWeeks;
};

// In the order the suppliers are visited.
constexpr std::array<Delivery, 10> deliverySchedule{{
    {"produce", Qt::Tuesday, 1},
    {"produce", Qt::Friday, 1},
    {"dairy", Qt::Tuesday, 1},
    {"dairy", Qt::Thursday, 1},
    {"meat", Qt::Wednesday, 1},
    {"meat", Qt::Friday, 1},
    {"bakery", Qt::Tuesday, 2},
    {"dry", Qt::Thursday, 2},
    {"coffee", Qt::Wednesday, 2},
    {"beverage", Qt::Tuesday, 4},
}};

// The visiting order of runScheduledPurchases, each supplier once, so that a supplier gets at most
// one purchase a day. A supplier added to the schedule must be added here too, or its slots are
// never looked at.
constexpr std::array<const char*, 7> scheduledSuppliers{"produce", "dairy",  "meat",    "bakery",
                                                        "dry",     "coffee", "beverage"};

// True when a slot matches supplier, weekday and week. Weeks run from the first day, not the
// calendar: a bakery Tuesday 8 days in lies in week 8 / 7 = 1, which 2 does not divide, so nothing
// comes; the Tuesday 15 days in lies in week 2 and is due. qstrcmp compares the text, where ==
// would compare addresses.
bool delivers(const char* supplier, QDate day, qint64 weeksSinceStart) {
    return std::any_of(deliverySchedule.begin(), deliverySchedule.end(), [&](const Delivery& delivery) {
        return qstrcmp(delivery.supplier, supplier) == 0 && day.dayOfWeek() == delivery.weekday &&
               weeksSinceStart % delivery.everyWeeks == 0;
    });
}

// An expense outside the calendar. The amount is a function pointer rather than a number, so each
// use draws a new value while the table stays constexpr.
struct OccasionalExpense {
    const char* category;
    const char* description;
    double (*amount)(DemoDraws&);
};

// Each constant points to one instance of the template. With <20, 80> a fraction of 0.5 gives 20 +
// 0.5 * 60 = 50; rounding is left to addExpense.
constexpr auto exp20to80 = expenseBetween<20, 80>;
constexpr auto exp15to40 = expenseBetween<15, 40>;
constexpr auto exp40to120 = expenseBetween<40, 120>;
constexpr auto exp150to400 = expenseBetween<150, 400>;
constexpr auto exp180to350 = expenseBetween<180, 350>;
constexpr auto exp40to90 = expenseBetween<40, 90>;
constexpr auto exp30to80 = expenseBetween<30, 80>;
constexpr auto exp25to60 = expenseBetween<25, 60>;
constexpr auto exp20to50 = expenseBetween<20, 50>;
constexpr auto exp25to70 = expenseBetween<25, 70>;
constexpr auto exp30to60 = expenseBetween<30, 60>;
constexpr auto exp45to90 = expenseBetween<45, 90>;
constexpr auto exp120to260 = expenseBetween<120, 260>;
constexpr auto exp60to150 = expenseBetween<60, 150>;
constexpr auto exp90to150 = expenseBetween<90, 150>;

// The size must match the roll(15) in runScheduledExpenses: a larger roll would make at() throw, a
// smaller one would leave the last rows undrawn.
constexpr std::array<OccasionalExpense, 15> occasionalExpenses{{
    {"Supplies", "Restocked paper cups, lids & napkins", exp20to80},
    {"Supplies", "POS receipt paper rolls (50-pack)", exp15to40},
    {"Maintenance", "Replaced steam wand gasket — espresso machine", exp40to120},
    {"Maintenance", "Ice machine repair — compressor service", exp150to400},
    {"Maintenance", "Deep cleaning — kitchen hood & filters", exp180to350},
    {"Marketing", "Printed new menu cards (x100)", exp40to90},
    {"Marketing", "Chalkboard signage & window decals", exp30to80},
    {"Marketing", "Farmers market booth fee", exp25to60},
    {"Transportation", "Fuel — supply pickup run", exp20to50},
    {"Office Supplies", "Printer ink & stationery", exp25to70},
    {"Supplies", "Aprons & towels laundry service", exp30to60},
    {"Maintenance", "Pest control — monthly visit", exp45to90},
    {"Equipment & Technology", "Replaced two bar stools", exp120to260},
    {"Training", "Barista workshop — new menu rollout", exp60to150},
    {"Professional Services", "Bookkeeper — monthly reconciliation", exp90to150},
}};

// The ingredient is a catalogue name, not an id, and has to match a name in seed.ingredients;
// runMerma passes over an entry it cannot find there.
struct WasteEntry {
    const char* ingredient;
    MermaReason reason;
    const char* description;
};

constexpr std::array<WasteEntry, 10> wasteCatalogue{{
    {"Strawberries", MermaReason::spoilage, "Mold on arrival — discarded"},
    {"Whole Milk", MermaReason::expired, "Past sell-by date"},
    {"Heavy Cream", MermaReason::expired, "Opened too long — discarded"},
    {"Large Eggs", MermaReason::damaged, "Cracked in transit"},
    {"Avocados", MermaReason::spoilage, "Overripe batch"},
    {"Romaine Lettuce", MermaReason::spoilage, "Wilted — not servable"},
    {"Bananas", MermaReason::spoilage, "Overripe — sent to baking prep"},
    {"Roma Tomatoes", MermaReason::damaged, "Bruised in delivery box"},
    {"Greek Yogurt", MermaReason::expired, "Past sell-by date"},
    {"Fresh Basil", MermaReason::spoilage, "Browned overnight"},
}};

constexpr std::array<const char*, 3> countNotes{"Weekly inventory count", "Stock count — variance correction",
                                                "Monthly count — portioning adjustment"};

// A cart to park: the number of different products it takes, and whether it is the active one,
// whose lines also become comandas.
struct ParkedCart {
    const char* name;
    int products;
    bool active;
};

constexpr std::array<ParkedCart, 2> parkedCarts{{{"Bar — walk-up", 2, true}, {"Table 12", 3, false}}};

// Asks the database because the seed holds no stock figure. An id without a row throws, since the
// seed and the database then disagree and a stock of 0 would hide it.
double currentStock(Connection& connection, const QString& ingredientId) {
    const std::optional<Ingredient> ingredient = IngredientsDao().getById(connection, ingredientId);
    if (!ingredient)
        throw StateError(QStringLiteral("Ingredient not found: ") + ingredientId);
    return ingredient->stock;
}

void addExpense(Connection& connection, MockSeed& seed, QDate day, const QString& category,
                const QString& description, double amount) {
    // Fixed and drawn amounts alike are rounded here, so callers pass them as computed.
    const double rounded = round2(amount);
    // Separate statements keep the user roll ahead of the minute roll; as arguments of one call
    // their order would be unspecified in C++.
    const QString userId = seed.pickUser().id;
    const QDateTime createdAt = clockTime(day, 10, 0, seed.random.roll(300));
    ExpensesDao().createExpense(connection, ExpensesCompanion::insert(category, description, rounded, userId,
                                                                      {.createdAt = createdAt}));
}

} // namespace

void runScheduledPurchases(Connection& connection, MockSeed& seed, QDate day, const QString& workingTurnId,
                           QDate firstDay) {
    // Whole weeks by integer division: days 0 to 6 after the first day are week 0, day 7 opens
    // week 1.
    const qint64 weeksSinceStart = firstDay.daysTo(day) / 7;
    for (const char* key : scheduledSuppliers) {
        if (!delivers(key, day, weeksSinceStart))
            continue;
        const QString supplier = QString::fromLatin1(key);
        // The pointers lead into seed.ingredients, so that vector must not grow or be reordered
        // while they are in use.
        std::vector<const IngredientSeed*> ingredients;
        for (const auto& [name, ingredient] : seed.ingredients) {
            if (ingredient.supplier == supplier)
                ingredients.push_back(&ingredient);
        }
        // Leaves before the first roll, so a supplier without ingredients uses up no draws and no
        // empty purchase is written.
        if (ingredients.empty())
            continue;
        // Shuffling and then taking the front gives a random choice without repeats. The roll asks
        // for 3 to 6 ingredients, and the minimum keeps the loop inside a shorter list: with 4
        // ingredients and a wish for 6, all 4 come.
        seed.random.shuffle(ingredients);
        const std::size_t delivered =
            std::min(ingredients.size(), static_cast<std::size_t>(3 + seed.random.roll(4)));
        NewPurchase purchase;
        for (std::size_t i = 0; i < delivered; ++i) {
            const IngredientSeed& ingredient = *ingredients[i];
            const double quantity = restockQuantity(seed.random, ingredient.unit);
            // The price moves around the catalogue cost, from 95 % up to 105 %: a cost of 2.00 and
            // a fraction of 0.25 give 2.00 * 0.975 = 1.95.
            const double price = round2(ingredient.cost * (0.95 + 0.1 * seed.random.fraction()));
            purchase.items.push_back(PurchaseItemInput{
                .ingredientId = ingredient.id, .quantity = quantity, .unitaryPriceBuy = price});
        }
        purchase.userId = seed.pickUser().id;
        purchase.notes = purchaseNote(supplier, day);
        purchase.supplierId = seed.supplierIds.value(supplier);
        purchase.workingTurnId = workingTurnId;
        const QString id = PurchasesDao().createPurchase(connection, purchase);
        BackdatingDao().backdate(connection, BackdatedTable::purchases, id,
                                 clockTime(day, 9, 0, seed.random.roll(90)));
    }
}

void runScheduledExpenses(Connection& connection, MockSeed& seed, QDate day, QDate firstDay) {
    const DemoBusinessNames& names = demoBusinessNames();
    const auto name = [](const char* utf8) { return QString::fromUtf8(utf8); };
    // Despite its name this is the place in a three-month cycle, 0 to 2. It counts calendar months
    // and ignores the day: from a first day in November to a date in the next January it is (12 +
    // 1 - 11) % 3 = 2. Place 0 brings the machine service, 1 the sales tax and 2 the insurance.
    const int monthsSinceStart = ((day.year() - firstDay.year()) * 12 + day.month() - firstDay.month()) % 3;
    const qint64 weeksSinceStart = firstDay.daysTo(day) / 7;
    const auto add = [&](const char* category, const QString& description, double amount) {
        addExpense(connection, seed, day, name(category), description, amount);
    };
    // The checks are independent, so a Friday the 15th books both electricity and payroll. No
    // fixed date lies after the 20th, so every month, February included, has them all.
    const int dayOfMonth = day.day();
    if (dayOfMonth == 1)
        add("Rent",
            QStringLiteral("Monthly rent — ") + name(names.street) +
                QStringLiteral(" storefront (recurrente)"),
            1850.00);
    if (dayOfMonth == 15)
        add("Utilities",
            QStringLiteral("Electricity — ") + name(names.powerCompany) + QStringLiteral(" (recurrente)"),
            165 + 80 * seed.random.fraction());
    if (dayOfMonth == 18)
        add("Utilities",
            QStringLiteral("Water — ") + name(names.waterUtility) + QStringLiteral(" (recurrente)"),
            68 + 25 * seed.random.fraction());
    if (dayOfMonth == 5)
        add("Software & Subscriptions", QStringLiteral("Brixo POS subscription (recurrente)"), 59.99);
    if (dayOfMonth == 12)
        add("Software & Subscriptions",
            QStringLiteral("Business internet — ") + name(names.internetProvider) +
                QStringLiteral(" (recurrente)"),
            89.99);
    if (day.dayOfWeek() == Qt::Friday)
        add("Payroll", QStringLiteral("Weekly payroll — front of house (recurrente)"),
            1380 + 180 * seed.random.fraction());
    // Every second Wednesday, in the even weeks counted from the first day.
    if (day.dayOfWeek() == Qt::Wednesday && weeksSinceStart % 2 == 0)
        add("Marketing",
            name(names.socialNetworks[0]) + QStringLiteral(" & ") + name(names.socialNetworks[1]) +
                QStringLiteral(" ads (recurrente)"),
            75.00);
    if (dayOfMonth == 10 && monthsSinceStart == 2)
        add("Insurance",
            QStringLiteral("Business liability — ") + name(names.insurer) + QStringLiteral(" (recurrente)"),
            240.00);
    if (dayOfMonth == 8 && monthsSinceStart == 0)
        add("Maintenance", QStringLiteral("Espresso machine preventive service (recurrente)"), 180.00);
    if (dayOfMonth == 20 && monthsSinceStart == 1)
        add("Taxes",
            QStringLiteral("Quarterly sales tax filing — ") + name(names.taxOffice) +
                QStringLiteral(" (recurrente)"),
            620.00);
    // One day in four gets an extra expense. Its row is rolled first, then its amount, and
    // addExpense rolls the user and the minute last.
    if (seed.random.roll(4) == 0) {
        const OccasionalExpense& expense =
            occasionalExpenses.at(static_cast<std::size_t>(seed.random.roll(15)));
        const double amount = expense.amount(seed.random);
        add(expense.category, name(expense.description), amount);
    }
}

void runMerma(Connection& connection, MockSeed& seed, QDate day, const QString& workingTurnId) {
    const MermasDao mermas;
    // The number of attempts, not of records: an unknown ingredient or too small a quantity ends
    // an attempt without a record. The same entry may come up twice.
    const int entries = seed.random.roll(2) + 1;
    for (int i = 0; i < entries; ++i) {
        const WasteEntry& entry = wasteCatalogue.at(static_cast<std::size_t>(seed.random.roll(10)));
        const IngredientSeed* ingredient = seed.ingredient(QString::fromUtf8(entry.ingredient));
        if (ingredient == nullptr)
            continue;
        // Read anew on each attempt, so a second entry for the same ingredient is limited by what
        // the database holds by then.
        const double stock = currentStock(connection, ingredient->id);
        // The cap wins when stock is low: with 2 in stock and 1.5 drawn, 0.4 * 2 = 0.8 is written
        // off. An empty stock gives 0, which the next check drops together with anything up to
        // 0.05.
        const double quantity = std::min(mermaQuantity(seed.random, ingredient->unit), 0.4 * stock);
        if (quantity <= 0.05)
            continue;
        const QString userId = seed.pickUser().id;
        const QString id =
            mermas.createMerma(connection, NewMerma{.entityType = StockEntityType::ingredient,
                                                    .entityId = ingredient->id,
                                                    .reason = entry.reason,
                                                    .quantity = quantity,
                                                    .description = QString::fromUtf8(entry.description),
                                                    .userId = userId,
                                                    .workingTurnId = workingTurnId});
        // On the hour from 08:00 to 15:00. One value serves both rows, so the waste record and its
        // stock movement end up at the same time.
        const QDateTime time = clockTime(day, 8 + seed.random.roll(8), 0);
        // The record's own movement, found while both still carry the time they were written at.
        const std::optional<Merma> merma = mermas.getMermaById(connection, id);
        const std::optional<QString> movementId =
            merma ? mermas.findMovementId(connection, *merma) : std::nullopt;
        // Without the movement's id only the waste record could be backdated, and the two would
        // disagree about when the stock left; the run stops instead.
        if (!movementId)
            throw StateError(QStringLiteral("The waste record has no movement: ") + id);
        const BackdatingDao backdating;
        backdating.backdate(connection, BackdatedTable::mermas, id, time);
        backdating.backdate(connection, BackdatedTable::stockMovements, *movementId, time);
    }
}

void runInventoryCount(Connection& connection, MockSeed& seed, QDate day, const QString& workingTurnId) {
    std::vector<const IngredientSeed*> ingredients;
    for (const auto& [name, ingredient] : seed.ingredients)
        ingredients.push_back(&ingredient);
    seed.random.shuffle(ingredients);
    // Two to four ingredients, or fewer when the catalogue has fewer.
    const std::size_t counted =
        std::min(ingredients.size(), static_cast<std::size_t>(2 + seed.random.roll(3)));
    for (std::size_t i = 0; i < counted; ++i) {
        const IngredientSeed& ingredient = *ingredients[i];
        const double stock = currentStock(connection, ingredient.id);
        const double sign = seed.random.roll(2) == 0 ? 1.0 : -1.0;
        // Between 1 and 5 % of the stock, up or down: a stock of 40, a negative sign and a
        // fraction of 0.5 give 40 * -1 * 0.03 = -1.20.
        const double correction = round2(stock * sign * (0.01 + 0.04 * seed.random.fraction()));
        // An empty stock, or one so small that the correction rounds to nothing, needs no
        // movement. A negative zero compares equal to 0.0 and is skipped too.
        if (correction == 0.0)
            continue;
        const QString reason =
            QString::fromUtf8(countNotes.at(static_cast<std::size_t>(seed.random.roll(3))));
        const QString userId = seed.pickUser().id;
        // The quantity keeps its sign. A surplus is registered as in_, a shortage as adjustment
        // with a negative quantity.
        const QString id = StockMovementsDao().registerMovement(
            connection,
            NewStockMovement{.entityType = StockEntityType::ingredient,
                             .entityId = ingredient.id,
                             .movementType = correction > 0 ? MovementType::in_ : MovementType::adjustment,
                             .quantity = correction,
                             .reason = reason,
                             .userId = userId,
                             .workingTurnId = workingTurnId});
        BackdatingDao().backdate(connection, BackdatedTable::stockMovements, id,
                                 clockTime(day, 19, 0, seed.random.roll(30)));
    }
}

// Writes each cart from the outside in: the cart row, the pre-sale that refers to it, the lines,
// then for the active cart the comandas that refer to the pre-sale. Both ids are generated here so
// that the later rows can name them.
void seedParkedCarts(Connection& connection, MockSeed& seed, const QString& workingTurnId,
                     const QDateTime& now) {
    const CartDao carts;
    for (const ParkedCart& parked : parkedCarts) {
        const QString ownerId = seed.pickUser().id;
        const QString cartId = generateUuid();
        carts.upsertCartInstanceRow(
            connection, CartInstancesCompanion::insert(ownerId, QString::fromUtf8(parked.name),
                                                       {.id = cartId, .isActive = parked.active}));
        const QString preSaleId = generateUuid();
        PreSalesDao().upsertPreSaleRow(
            connection, PreSalesCompanion::insert(
                            PreSaleStatus::active,
                            {.id = preSaleId,
                             .cartInstanceId = std::optional<QString>(cartId),
                             .saleId = std::nullopt,
                             .createdAt = now.addSecs(-(5 + seed.random.roll(25)) * minuteSeconds)}));
        std::vector<const ProductSeed*> products;
        for (const ProductSeed& product : seed.products)
            products.push_back(&product);
        seed.random.shuffle(products);
        // The minimum matters: resizing a shorter list upwards would pad it with null pointers,
        // which the loops below dereference.
        products.resize(std::min(products.size(), static_cast<std::size_t>(parked.products)));
        for (const ProductSeed* product : products) {
            // A product without an area has nowhere to be sent, so its line is marked notSent.
            const SendStrategy strategy = product->areaId ? SendStrategy::immediate : SendStrategy::notSent;
            carts.upsertCartItemRow(connection, CartItemsCompanion::insert(
                                                    cartId, product->id, 1 + seed.random.roll(2),
                                                    {.id = generateUuid(),
                                                     .sendStrategy = std::optional<SendStrategy>(strategy)}));
        }
        if (!parked.active)
            continue;
        // The walk-up order went to its areas as one unit per product, whatever the cart line holds.
        std::vector<std::pair<QString, std::vector<NewComandaItem>>> byArea;
        // Groups the products by area, in order of first appearance: three products in two areas
        // make two comandas. Products without an area are left out.
        for (const ProductSeed* product : products) {
            if (!product->areaId)
                continue;
            auto group = std::find_if(byArea.begin(), byArea.end(),
                                      [&](const auto& entry) { return entry.first == *product->areaId; });
            // insert returns an iterator to the new group, which stays usable even if the vector
            // had to move its elements.
            if (group == byArea.end())
                group = byArea.insert(byArea.end(), {*product->areaId, {}});
            group->second.push_back(NewComandaItem{product->id, 1, std::nullopt});
        }
        for (auto& [areaId, items] : byArea) {
            NewComanda comanda{.areaId = areaId,
                               .items = std::move(items),
                               .preSaleId = preSaleId,
                               .status = ComandaStatus::enPreparacion,
                               .workingTurnId = workingTurnId};
            // Must run once per comanda and before it is stored: it takes the number and the
            // priority from the seed's counters and moves them on.
            seed.numberComanda(comanda);
            const QString comandaId = ComandasDao().createComanda(connection, comanda);
            BackdatingDao().backdate(connection, BackdatedTable::comandas, comandaId,
                                     now.addSecs(-12 * minuteSeconds));
        }
    }
}

} // namespace brixo
