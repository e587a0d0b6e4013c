/*
 * Fills the database with the demo's master data, from settings, currencies and staff to products,
 * customers and fixed expenses. Each step walks a fixed table, writes rows through a DAO and,
 * where later steps need them, keeps ids and values in MockSeed or returns them. The order of
 * calls matters: areas come before staff and products, ingredients, product categories and the tax
 * before products, and users before fixed expenses. The lookups at the end serve the later steps
 * that draw users, convert currencies and number comandas.
 */
#include "features/demo_data/master_data_steps.h"

#include "core/security/password_hasher.h"
#include "data/app_database/app_database.h"
#include "data/migrations/open_maintenance.h"
#include "features/demo_data/demo_catalogue.h"
#include "features/demo_data/demo_schedule.h"
#include "features/demo_data/mock_image.h"
#include "features/demo_data/mock_photos.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace brixo {

namespace {

// Ages are in seconds for addSecs, so they are exact durations and not calendar days.
constexpr qint64 day = 86'400;
constexpr qint64 week = 7 * day;
// The ages descend on purpose of order: the catalogue is 200 days old, the staff 195, the first
// exchange rate 194 and the fixed expenses 187, so nothing predates what it refers to.
constexpr qint64 catalogueAge = 200 * day;
constexpr qint64 staffAge = 195 * day;
constexpr qint64 rateHistoryAge = 194 * day;
constexpr qint64 fixedExpenseAge = 187 * day;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A null pointer means no value, while an empty literal stays an empty text.
std::optional<QString> optionalText(const char* utf8) {
    if (utf8 == nullptr)
        return std::nullopt;
    return text(utf8);
}

// Pads the position to four digits: prefix "P-" and 7 give "P-0007". Longer numbers are not cut.
QString code(const char* prefix, int position) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(position, 4, 10, QLatin1Char('0'));
}

// A null name and an unknown one both give no value, so the caller leaves the link out and goes on
// without an error.
std::optional<QString> lookup(const QHash<QString, QString>& ids, const char* name) {
    if (name == nullptr)
        return std::nullopt;
    const auto found = ids.constFind(text(name));
    if (found == ids.constEnd())
        return std::nullopt;
    return *found;
}

// Seven in eight ingredients and nine in ten products carry a picture: the downloaded one, else the
// generated one of their position.
std::optional<QList<QByteArray>> drawImages(DemoDraws& random, int oneIn, const MockPhotos& photos,
                                            const QString& key, int position) {
    // The roll decides first, so an entry can go without a picture even when a photo was
    // downloaded for it.
    if (random.roll(oneIn) == 0)
        return std::nullopt;
    return QList<QByteArray>{photos.first(key).value_or(mockImageBytes(position))};
}

// A running counter over the users: one without an avatar takes the next portrait (none once they run out).
class PortraitDealer {
public:
    // Keeps references to the connection and the photos, which must outlive the dealer; the folder
    // is its own copy.
    PortraitDealer(Connection& connection, const MockPhotos& photos, QString folder)
        : m_connection(connection)
        , m_photos(photos)
        , m_folder(std::move(folder)) {}

    void give(const User& user) {
        if (user.avatarPath.has_value() && !user.avatarPath->isEmpty())
            return;
        // Users who already have an avatar do not use up a portrait. The counter moves on even if
        // saving fails, so that portrait is not offered again. With two portraits and three users
        // lacking one, the third stays without.
        const qsizetype position = m_next++;
        if (position < m_photos.avatars.size())
            saveAvatar(m_connection, m_folder, user.id, m_photos.avatars.at(position));
    }

private:
    Connection& m_connection;
    const MockPhotos& m_photos;
    QString m_folder;
    qsizetype m_next = 0;
};

} // namespace

void seedAppSettings(Connection& connection) {
    const AppSettingsDao settings;
    for (const auto& [key, value] : businessSettings())
        settings.set(connection, text(key), text(value));
}

// Returns the ids by the table's key, not by the label shown to users; drawPayment looks them up
// as Cash, Card and Bank Transfer. The sort order counts from 0 in table order.
QHash<QString, QString> seedPaymentMethods(Connection& connection, const QDateTime& now) {
    QHash<QString, QString> ids;
    qint64 sortOrder = 0;
    for (const PaymentMethodRow& row : paymentMethodRows()) {
        ids.insert(text(row.key),
                   PaymentMethodsDao().createPaymentMethod(
                       connection, PaymentMethodsCompanion{.label = text(row.label),
                                                           .iconCode = row.iconCode,
                                                           .colorValue = row.colorValue,
                                                           .requiresEvidence = row.requiresEvidence,
                                                           .isBuiltIn = true,
                                                           .sortOrder = sortOrder++,
                                                           .createdAt = now.addSecs(-catalogueAge)}));
    }
    return ids;
}

// Creates the base currency at rate 1, then gives each foreign currency a weekly history that
// wanders at random. From 194 days back in steps of 7 days this makes 28 rates, the newest one 5
// days old.
CurrencySeed seedCurrenciesAndRates(Connection& connection, DemoRandom& random, const QDateTime& now) {
    const CurrenciesDao currencies;
    CurrencySeed seed;
    seed.baseCurrencyId =
        currencies.createCurrency(connection, CurrenciesCompanion{.code = QStringLiteral("USD"),
                                                                  .name = QStringLiteral("US Dollar"),
                                                                  .exchangeRate = 1.0,
                                                                  .symbol = QStringLiteral("US$"),
                                                                  .isBase = true});
    for (const ForeignCurrencyRow& row : foreignCurrencyRows()) {
        CurrencyInfo info;
        double rate = row.start;
        for (QDateTime date = now.addSecs(-rateHistoryAge); date <= now; date = date.addSecs(week)) {
            // A fraction of 0.5 leaves the rate unchanged, and one step moves it by at most half
            // the volatility before rounding. From 1.08 with a volatility of 0.04, a fraction of
            // 0.75 gives 1.09. The clamp needs minimum not above maximum, and the next week starts
            // from the rounded value.
            rate = round2(
                std::clamp(rate + (random.fraction() - 0.5) * row.volatility, row.minimum, row.maximum));
            // Appended from oldest to newest, the order rateAt depends on.
            info.rates.emplace_back(date, rate);
        }
        // The currency row shows the newest rate of the history. It has to exist before the rates
        // are written, because they carry its id.
        info.currencyId = currencies.createCurrency(
            connection,
            CurrenciesCompanion{.code = text(row.code),
                                .name = text(row.name),
                                .exchangeRate = info.rates.empty() ? row.start : info.rates.back().second,
                                .symbol = text(row.symbol)});
        for (const auto& [date, weekRate] : info.rates)
            ExchangeRatesDao().createExchangeRate(
                connection,
                ExchangeRatesCompanion{.currencyId = info.currencyId, .rate = weekRate, .createdAt = date});
        // Moved last, once the id and the rates are no longer needed here.
        seed.byCode.emplace_back(text(row.code), std::move(info));
    }
    return seed;
}

// Returns the id and the rate together because sales need both: the id for the tax breakdown and
// the rate for the amount. The rate is a percentage, so 8.25 on 100.00 is 8.25.
std::pair<QString, double> seedSalesTax(Connection& connection, const QDateTime& now) {
    constexpr double rate = 8.25;
    const QString id = TaxesDao().createTax(
        connection, TaxesCompanion{.name = QStringLiteral("Sales Tax"),
                                   .rate = rate,
                                   .isActive = true,
                                   .startDate = std::nullopt,
                                   .endDate = std::nullopt,
                                   .note = QStringLiteral("Combined state and local sales tax"),
                                   .iconCode = qint64{0xF2EF},
                                   .colorValue = qint64{0xFF607D8B},
                                   .createdAt = now.addSecs(-catalogueAge)});
    return {id, rate};
}

// Products and kitchen staff find their area by the name stored here, so this step must run before
// theirs.
void seedAreas(Connection& connection, MockSeed& seed, const QDateTime& now) {
    for (const AreaRow& row : areaRows()) {
        seed.areaIds.insert(
            text(row.name),
            AreasDao().createArea(connection, AreasCompanion{.name = text(row.name),
                                                             .description = text(row.description),
                                                             .iconCode = row.iconCode,
                                                             .colorValue = row.colorValue,
                                                             .createdAt = now.addSecs(-catalogueAge)}));
    }
}

// Uses the same exact, case-sensitive name test as seedMockUsers, so it tells which staff that
// step would create for the same existing names. The result keeps the table's order.
QStringList missingStaffNames(const QStringList& existingNames) {
    QStringList missing;
    for (const StaffRow& row : staffRows()) {
        if (!existingNames.contains(text(row.name)))
            missing << text(row.name);
    }
    return missing;
}

// Creates the staff that do not exist yet and hands out portraits. seed.users must already hold
// the existing users, since their names decide who is skipped, and the areas must be seeded for
// the kitchen link.
void seedMockUsers(Connection& connection, MockSeed& seed, const StaffPasswords& passwords,
                   const MockPhotos& photos, const QString& avatarsFolder, const QDateTime& now) {
    const UsersDao users;
    QStringList names;
    for (const User& user : seed.users)
        names << user.name;
    PortraitDealer portraits(connection, photos, avatarsFolder);
    // Existing users are served first, so they get a portrait before the new staff if there are
    // too few.
    for (const User& user : seed.users)
        portraits.give(user);
    for (const StaffRow& row : staffRows()) {
        const QString name = text(row.name);
        // Names created below are added to the list, so a name repeated in the table still gives
        // one user.
        if (names.contains(name))
            continue;
        // A user removed after the passwords were prepared is still created, at the cost of a hash here.
        const QString stored = passwords.storedByName.value(name);
        const QList<BrixoModules> modules = defaultModules(row.role);
        const QString id = users.createUserFromSync(
            connection,
            UsersCompanion{.name = name,
                           .password = stored.isEmpty() ? PasswordHasher::hash(passwords.password) : stored,
                           .role = row.role,
                           .avatarPath = std::nullopt,
                           .createdAt = now.addSecs(-staffAge)},
            std::vector<BrixoModules>(modules.begin(), modules.end()));
        // Without a Kitchen area the user is still created, just not linked to one.
        if (row.kitchenWorker) {
            if (const auto kitchen = lookup(seed.areaIds, "Kitchen"))
                users.upsertUserArea(connection, UserAreasCompanion::insert(id, *kitchen));
        }
        // Read back so the seed holds the user as stored. From here on pickUser can draw this user
        // for sales and expenses.
        if (std::optional<User> created = users.getUserById(connection, id)) {
            names << name;
            seed.users.push_back(*created);
            portraits.give(*created);
        }
    }
}

// Writes the picture as user_<id>.jpg and then records the bare file name, not the full path, on
// the user. The file comes first so that the user never points to a picture that was not written.
// False means that some step failed.
bool saveAvatar(Connection& connection, const QString& avatarsFolder, const QString& userId,
                const QByteArray& bytes) {
    if (!QDir().mkpath(avatarsFolder))
        return false;
    const QString name = QStringLiteral("user_") + userId + QStringLiteral(".jpg");
    // Written beside the target and renamed onto it, so a failed write leaves no half picture.
    QSaveFile file(QDir(avatarsFolder).filePath(name));
    // A short write counts as a failure. Returning before commit makes QSaveFile drop its
    // temporary file and leave an existing picture untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    try {
        // A database error becomes false, so a missing portrait does not stop the seeding.
        UsersDao().updateAvatarPath(connection, userId, name);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The ids are not kept, because fixed expenses name their category by text.
void seedExpenseCategories(Connection& connection) {
    for (const DefaultExpenseCategory& category : defaultExpenseCategories)
        ExpenseCategoriesDao().createCategory(
            connection, ExpenseCategoriesCompanion{.name = text(category.name),
                                                   .iconCode = category.defaults.iconCode,
                                                   .colorValue = category.defaults.colorValue});
}

// The ids are stored under the table's key and not under the supplier's display name.
void seedSuppliers(Connection& connection, MockSeed& seed, const QDateTime& now) {
    for (const SupplierRow& row : supplierRows()) {
        seed.supplierIds.insert(text(row.key),
                                SuppliersDao().createSupplier(
                                    connection, SuppliersCompanion{.name = text(row.name),
                                                                   .contact = text(row.contact),
                                                                   .phone = text(row.phone),
                                                                   .email = text(row.email),
                                                                   .address = text(row.address),
                                                                   .notes = text(row.notes),
                                                                   .createdAt = now.addSecs(-catalogueAge)}));
    }
}

// Positions count from 1 and give both the code, such as ING-0001, and the generated picture, so
// inserting a row in the middle of the table shifts the codes of those after it.
void seedIngredients(Connection& connection, MockSeed& seed, const MockPhotos& photos, const QDateTime& now) {
    int position = 0;
    for (const IngredientRow& row : ingredientRows()) {
        ++position;
        const QString name = text(row.name);
        const auto images = drawImages(seed.random, 8, photos, QStringLiteral("ing:") + name, position);
        const QString id = IngredientsDao().createIngredient(
            connection, IngredientsCompanion{.name = name,
                                             .code = code("ING-", position),
                                             .unitaryPriceBuy = row.cost,
                                             .stock = row.stock,
                                             .stockMin = row.stockMin,
                                             .description = ingredientDescription(name),
                                             .images = images,
                                             .unit = row.unit,
                                             .createdAt = now.addSecs(-catalogueAge)});
        // Unit and cost are kept with the id so that seedProducts can price its recipes without
        // reading the rows back.
        seed.ingredients.emplace_back(name, IngredientSeed{id, row.unit, row.cost, text(row.supplier)});
    }
}

// seedProducts resolves its category names through this map; a name missing from it leaves the
// product without a category.
void seedProductCategories(Connection& connection, MockSeed& seed, const QDateTime& now) {
    for (const CategoryRow& row : productCategoryRows()) {
        seed.categoryIds.insert(
            text(row.name),
            ProductCategoriesDao().createCategory(
                connection, ProductCategoriesCompanion{.name = text(row.name),
                                                       .iconCode = row.iconCode,
                                                       .colorValue = row.colorValue,
                                                       .createdAt = now.addSecs(-catalogueAge)}));
    }
}

// Creates the products with their cost, links and recipe. It relies on the ingredients, areas,
// categories and tax id already being in the seed.
void seedProducts(Connection& connection, MockSeed& seed, const MockPhotos& photos, const QDateTime& now) {
    const ProductsDao products;
    int position = 0;
    for (const ProductRow& row : productRows()) {
        ++position;
        const QString name = text(row.name);
        // The purchase price is the sum of the recipe: 0.02 units at 12.00 and 0.2 at 1.50 give
        // 0.24 + 0.30 = 0.54. Rounding happens once, after the sum. A product without a recipe
        // costs 0.
        double cost = 0.0;
        for (const RecipeLine& line : row.recipe) {
            if (const IngredientSeed* ingredient = seed.ingredient(text(line.ingredient)))
                cost += ingredient->cost * line.quantity;
        }
        const auto images = drawImages(seed.random, 10, photos, QStringLiteral("prod:") + name, position);
        // A product without an area never reaches a comanda and gets neither a line discount nor
        // an extra unit in simulated sales.
        const std::optional<QString> areaId = lookup(seed.areaIds, row.area);
        // Only active products are given the sales tax.
        const QString id = products.createProduct(
            connection,
            ProductsCompanion{.name = name,
                              .code = code("P-", position),
                              .unitaryPriceBuy = round2(cost),
                              .unitaryPriceSell = row.price,
                              .stock = row.stock,
                              .stockMin = row.stockMin,
                              .description = text(row.description),
                              .images = images,
                              .areaId = areaId,
                              .taxId = row.active ? std::optional<QString>(seed.taxId) : std::nullopt,
                              .categoryId = lookup(seed.categoryIds, row.category),
                              .active = row.active,
                              .createdAt = now.addSecs(-catalogueAge)});
        // Needs the product's id, so it runs after the insert. Ingredients the seed does not know
        // are skipped here just as in the cost, so the price and the stored recipe agree.
        for (const RecipeLine& line : row.recipe) {
            if (const IngredientSeed* ingredient = seed.ingredient(text(line.ingredient)))
                products.addIngredientToProduct(connection, id, ingredient->id, line.quantity);
        }
        // The category is kept by name because poolOf compares names, and a weight of 0 or less
        // keeps the product out of simulated baskets. The last value is true for rows without an
        // area.
        seed.products.push_back(
            ProductSeed{id, row.price, text(row.category), areaId, row.weight, row.area == nullptr});
    }
}

// Creates the customers and keeps in the seed what the sales need: when they joined, how often
// they are drawn and their standing discount.
void seedCustomers(Connection& connection, MockSeed& seed, const QDateTime& now) {
    for (const CustomerRow& row : customerRows()) {
        // Joining hours run from 9 to 18.
        const int hour = 9 + seed.random.roll(10);
        // An exact-duration step back from today's hour: across a clock change the local hour moves.
        const QDateTime joined = QDateTime(now.date(), QTime(hour, 0)).addSecs(-row.daysSinceJoining * day);
        // Rows without a percentage get no discount type and a value of 0. The sales check the
        // type and not the value, so the two must be set together.
        const std::optional<DiscountType> discount =
            row.discountPercentage ? std::optional(DiscountType::percentage) : std::nullopt;
        const double discountValue = row.discountPercentage.value_or(0.0);
        const QString id = CustomersDao().createCustomer(
            connection, CustomersCompanion{.name = text(row.name),
                                           .phone = text(row.phone),
                                           .email = text(row.email),
                                           .address = text(row.address),
                                           .notes = optionalText(row.notes),
                                           .defaultDiscountType =
                                               discount ? std::optional<QString>(QStringLiteral("percentage"))
                                                        : std::nullopt,
                                           .defaultDiscountValue = discountValue,
                                           .createdAt = joined});
        seed.customers.push_back(CustomerSeed{id, joined, discount, discountValue, row.visitWeight});
    }
}

// Each expense starts 187 days ago under a randomly drawn user, so seed.users must not be empty.
void seedFixedExpenses(Connection& connection, MockSeed& seed, const QDateTime& now) {
    const QDateTime start = now.addSecs(-fixedExpenseAge);
    for (const FixedExpenseRow& row : fixedExpenseRows()) {
        // A reference into seed.users, valid because nothing in this loop adds or removes users.
        const QString& userId = seed.pickUser().id;
        const QString schedule = text(row.schedule);
        // The latest due midnight up to today is stored as the last generated date. If no date has
        // matched since the start, the start itself is used, so the field is never empty.
        const QDateTime last =
            lastScheduledDate(schedule, row.frequency, row.interval, start, now).value_or(start);
        FixedExpensesDao().createFixedExpense(connection,
                                              FixedExpensesCompanion{.category = text(row.category),
                                                                     .description = text(row.description),
                                                                     .amount = row.amount,
                                                                     .userId = userId,
                                                                     .frequency = row.frequency,
                                                                     .frequencyInterval = row.interval,
                                                                     .scheduleData = schedule,
                                                                     .lastGeneratedDate = last,
                                                                     .createdAt = start});
    }
}

// Compares the code exactly and returns null when it is unknown. The pointer refers into byCode
// and is lost if that container grows.
const CurrencyInfo* CurrencySeed::find(const QString& code) const {
    const auto found =
        std::find_if(byCode.begin(), byCode.end(), [&](const auto& entry) { return entry.first == code; });
    return found == byCode.end() ? nullptr : &found->second;
}

// Gives the rate in force at a time: the newest one dated at or before it. With rates from days 1,
// 8 and 15, day 10 gets that of day 8. A time before the first rate gets the first rate, and an
// empty history throws.
double CurrencyInfo::rateAt(const QDateTime& time) const {
    if (rates.empty())
        throw std::logic_error("a currency without rates");
    double rate = rates.front().second;
    for (const auto& [date, value] : rates) {
        // Stopping here is right only while the rates are sorted by date, as
        // seedCurrenciesAndRates leaves them.
        if (date > time)
            break;
        rate = value;
    }
    return rate;
}

// Needs at least one user. The result is a reference into users, so copy what you need before
// adding to that list.
const User& MockSeed::pickUser() {
    return users.at(static_cast<std::size_t>(random.roll(static_cast<int>(users.size()))));
}

// Turn number and priority come from separate counters, one per turn and one per area. With fresh
// counters the first comanda gets turn number 1 and priority 0, because one is raised before use
// and the other after. The comanda must already have its turn and area, which select the counters.
void MockSeed::numberComanda(NewComanda& comanda) {
    comanda.turnNumber = ++lastComandaNumbers[comanda.workingTurnId];
    comanda.priority = nextComandaPriorities[comanda.areaId]++;
}

// Returns null for an unknown name, which seedProducts takes as a recipe line to skip. The pointer
// holds until ingredients is changed.
const IngredientSeed* MockSeed::ingredient(const QString& name) const {
    const auto found = std::find_if(ingredients.begin(), ingredients.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    return found == ingredients.end() ? nullptr : &found->second;
}

} // namespace brixo
