// A whole demo run on a real database file, photos off: the users kept and created, the master data, the
// fixed expenses' dates, the pictures, the same rows on every run, and the rollback.
#include "core/security/password_hasher.h"
#include "data/converters/date_time_converter.h"
#include "data/converters/images_list_converter.h"
#include "data/database/wait_for_task.h"
#include "data/enums/user_role.h"
#include "demo_run_fixture.h"
#include "features/demo_data/mock_image.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <qcoro/qcorotask.h>

namespace brixo::test {
namespace {

using MockDataGeneratorTest = DemoRunFixture;

// Sorted because the test reads the stored modules with ORDER BY; the order in which
// defaultModules() lists them does not matter.
QStringList moduleNames(UserRole role) {
    QStringList names;
    for (BrixoModules module : defaultModules(role))
        names << toName(module);
    names.sort();
    return names;
}

TEST_F(MockDataGeneratorTest, TheAdministratorKeepsItsModulesAndTheFiveStaffAreCreated) {
    generate();
    EXPECT_EQ(rows("SELECT module FROM permissions WHERE user_id = 'admin' ORDER BY module"),
              (QStringList{"module=dashboard", "module=settings"}));
    // The one link left belongs to the area worker. The administrator's link to the old area went
    // with the wipe.
    EXPECT_EQ(db.count("user_areas"), 1);
    EXPECT_EQ(text("SELECT COUNT(*) FROM user_areas WHERE user_id = 'admin'"), "0");

    // Reading by rowid shows the order of insertion: the kept administrator first, then the staff.
    const QStringList users = rows("SELECT name, role FROM users ORDER BY rowid");
    EXPECT_EQ(users, (QStringList{"name=Ana Admin|role=admin", "name=Olivia Bennett|role=manager",
                                  "name=Marcus Reyes|role=cashier", "name=Hannah Kim|role=cashier",
                                  "name=Diego Alvarez|role=waiter", "name=Samuel Okafor|role=areaWorker"}));
    for (const char* name :
         {"Olivia Bennett", "Marcus Reyes", "Hannah Kim", "Diego Alvarez", "Samuel Okafor"}) {
        SCOPED_TRACE(name);
        const QString id = text("SELECT id FROM users WHERE name = ?", {QString::fromUtf8(name)});
        EXPECT_EQ(fromSeconds(db.scalar("SELECT created_at FROM users WHERE id = ?", {id})),
                  local("2025-10-30 09:00"));
        const UserRole role = *userRoleFromName(text("SELECT role FROM users WHERE id = ?", {id}));
        QStringList modules;
        // Each line reads "module=" and the name, so cutting 7 characters leaves the name.
        for (const QString& line :
             rows("SELECT module FROM permissions WHERE user_id = ? ORDER BY module", {id}))
            modules << line.mid(7);
        EXPECT_EQ(modules, moduleNames(role));
        EXPECT_TRUE(text("SELECT password FROM users WHERE id = ?", {id}).startsWith("pbkdf2:100000:"));
        // Signing in through the DAO shows that the stored hash fits the configured password,
        // which its prefix alone cannot. The wrong password further down must give no user.
        const std::optional<User> signedIn =
            QCoro::waitFor(UsersDao().login(db.app().database(), QString::fromUtf8(name), "4321"));
        // ASSERT, since the next line reads through the optional.
        ASSERT_TRUE(signedIn.has_value());
        EXPECT_EQ(signedIn->id, id);
        EXPECT_FALSE(QCoro::waitFor(UsersDao().login(db.app().database(), QString::fromUtf8(name), "1234")));
    }
    // The whole list is compared, so this also shows that no other member of staff has an area.
    EXPECT_EQ(rows("SELECT u.name, a.name FROM user_areas l JOIN users u ON u.id = l.user_id "
                   "JOIN areas a ON a.id = l.area_id"),
              (QStringList{"name=Samuel Okafor|name=Kitchen"}));
}

TEST_F(MockDataGeneratorTest, ASecondRunAddsNoUserAndLeavesTheStaffAsTheyAre) {
    generate();
    // Both columns are changed by hand so that a second run which rewrote existing staff would
    // show up in the comparison.
    db.execute("UPDATE users SET role = 'waiter', password = 'kept' WHERE name = 'Marcus Reyes'");
    // The ids are part of the comparison: staff deleted and created again under the same names
    // would fail it.
    const QStringList before = rows("SELECT id, name, role, password FROM users ORDER BY rowid");
    generate();
    EXPECT_EQ(rows("SELECT id, name, role, password FROM users ORDER BY rowid"), before);
    // The wipe takes the links; an existing area worker is not linked again.
    EXPECT_EQ(db.count("user_areas"), 0);
}

TEST_F(MockDataGeneratorTest, SettingsPaymentMethodsCurrenciesAndTaxAreSeeded) {
    generate();
    EXPECT_EQ(text("SELECT value FROM app_settings WHERE key = 'themeMode'"), "system");
    EXPECT_EQ(text("SELECT value FROM app_settings WHERE key = 'locale'"), "en");
    // Only the shape of the number is checked, not its digits; the same goes for the tax id below.
    EXPECT_TRUE(QRegularExpression(R"(^\+1 \(\d{3}\) 555-01\d{2}$)")
                    .match(text("SELECT value FROM app_settings WHERE key = 'businessPhone'"))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(R"(^EIN \d{2}-\d{7}$)")
                    .match(text("SELECT value FROM app_settings WHERE key = 'businessTaxId'"))
                    .hasMatch());
    EXPECT_EQ(
        rows("SELECT label, icon_code, color_value, requires_evidence, is_built_in, active, sort_order "
             "FROM payment_methods ORDER BY sort_order"),
        (QStringList{
            "label=Efectivo|icon_code=62054|color_value=4283215696|requires_evidence=0|is_built_in=1|"
            "active=1|sort_order=0",
            "label=Card|icon_code=61327|color_value=4280391411|requires_evidence=1|is_built_in=1|active=1|"
            "sort_order=1",
            "label=Bank Transfer|icon_code=60978|color_value=4294940672|requires_evidence=1|is_built_in=1|"
            "active=1|sort_order=2"}));
    // MIN gives only the earliest of the three dates, so this does not pin the others.
    EXPECT_EQ(fromSeconds(db.scalar("SELECT MIN(created_at) FROM payment_methods")),
              local("2025-10-25 10:00"));

    // Comparing the full list also shows that there is exactly one base currency.
    EXPECT_EQ(rows("SELECT code, name, symbol, exchange_rate, is_base FROM currencies WHERE is_base = 1"),
              (QStringList{"code=USD|name=US Dollar|symbol=US$|exchange_rate=1|is_base=1"}));
    // The lowest and highest rate allowed for each currency, both ends included.
    const struct {
        const char* code;
        double minimum;
        double maximum;
    } foreign[] = {{"EUR", 1.02, 1.12}, {"GBP", 1.2, 1.3}};
    for (const auto& currency : foreign) {
        SCOPED_TRACE(currency.code);
        const QString id =
            text("SELECT id FROM currencies WHERE code = ?", {QString::fromLatin1(currency.code)});
        const std::vector<SqlRow> history = db.run([&](Connection& connection) {
            return connection.select("SELECT rate, created_at FROM exchange_rates WHERE currency_id = ? "
                                     "ORDER BY created_at",
                                     {id});
        });
        // One rate a week from 31 October 2025: the 28th falls 27 * 7 = 189 days later, on 8 May
        // 2026. The next would be 15 May, after the clock's 13 May. The size is asserted because
        // history.back() is read below.
        ASSERT_EQ(history.size(), 28u);
        QDateTime expected = local("2025-10-31 09:00");
        for (const SqlRow& row : history) {
            EXPECT_EQ(fromSeconds(row.value(1)).toSecsSinceEpoch(), expected.toSecsSinceEpoch());
            // A step is exactly seven times 86,400 seconds, not seven calendar days, so the local
            // hour may shift when summer time begins. For the same reason the comparison above
            // uses seconds since the epoch.
            expected = expected.addSecs(7 * 86'400);
            const double rate = dao::realValue(row.value(0));
            EXPECT_GE(rate, currency.minimum);
            EXPECT_LE(rate, currency.maximum);
            // A rate must already be rounded to two decimals, so rounding it again changes
            // nothing.
            EXPECT_DOUBLE_EQ(rate, std::round(rate * 100) / 100);
        }
        // The currency itself carries the newest rate of its history, which is the last row in
        // this order.
        EXPECT_DOUBLE_EQ(dao::realValue(db.scalar("SELECT exchange_rate FROM currencies WHERE id = ?", {id})),
                         dao::realValue(history.back().value(0)));
        EXPECT_EQ(text("SELECT is_base FROM currencies WHERE id = ?", {id}), "0");
    }
    // Both dates are null, so the tax is stored without a start or an end.
    EXPECT_EQ(rows("SELECT name, rate, is_active, icon_code, color_value, start_date, end_date FROM taxes"),
              (QStringList{"name=Sales Tax|rate=8.25|is_active=1|icon_code=62191|color_value=4284513675|"
                           "start_date=null|end_date=null"}));
}

TEST_F(MockDataGeneratorTest, TheCatalogueTablesAreSeededInOrder) {
    generate();
    EXPECT_EQ(rows("SELECT name, description, icon_code, color_value FROM areas ORDER BY rowid"),
              (QStringList{"name=Espresso Bar|description=Coffee, tea and cold drinks|icon_code=61813|"
                           "color_value=4286141768",
                           "name=Kitchen|description=Breakfast, lunch and hot food|icon_code=61769|"
                           "color_value=4293880832",
                           "name=Bakery|description=Fresh pastries and desserts|icon_code=61113|"
                           "color_value=4286259106"}));
    EXPECT_EQ(db.count("expense_categories"), 16);
    // OFFSET 14 skips fourteen rows and so picks the fifteenth of the sixteen categories.
    EXPECT_EQ(rows("SELECT name, icon_code FROM expense_categories ORDER BY rowid LIMIT 1 OFFSET 14"),
              (QStringList{"name=Entertainment|icon_code=984740"}));
    EXPECT_EQ(rows("SELECT notes FROM suppliers ORDER BY rowid"),
              (QStringList{"notes=Net-14 terms. Deliveries every other Wednesday.",
                           "notes=Twice-weekly deliveries. Eggs and dairy.",
                           "notes=Local produce — Tuesday and Friday drops.",
                           "notes=Cold-chain certified. Net-7 terms.",
                           "notes=Flour, sugar, spices — biweekly restock.",
                           "notes=Par-baked breads, tortillas and buns.",
                           "notes=Syrups, sauces and bottled drinks."}));
    EXPECT_EQ(rows("SELECT name FROM product_categories ORDER BY rowid"),
              (QStringList{"name=Hot Drinks", "name=Cold Drinks", "name=Bakery", "name=Desserts",
                           "name=Breakfast", "name=Lunch", "name=Salads & Soups", "name=Retail"}));

    const QStringList codes = rows("SELECT code FROM ingredients ORDER BY rowid");
    // The size is asserted first because front() and back() need a list that is not empty.
    ASSERT_EQ(codes.size(), 56);
    EXPECT_EQ(codes.front(), "code=ING-0001");
    EXPECT_EQ(codes.back(), "code=ING-0056");
    // Six ingredients have a description of their own; the filter leaves out those with the
    // standard text. An ingredient that gains or loses its own text changes this list.
    EXPECT_EQ(rows("SELECT name, description FROM ingredients WHERE description <> 'Standard stock item' "
                   "ORDER BY rowid"),
              (QStringList{"name=Espresso Beans|description=House blend — medium-dark roast, notes of cocoa",
                           "name=Whole Milk|description=Local whole milk, delivered twice a week",
                           "name=Oat Milk|description=Barista blend oat milk",
                           "name=Large Eggs|description=Free-range large eggs",
                           "name=Avocados|description=Hass avocados — order ripe only",
                           "name=Sourdough Bread|description=Artisan sourdough loaves, par-baked"}));
    // The purchase price keeps three decimals: 0.022 per gram would become 0.02 if it were rounded
    // to cents.
    EXPECT_EQ(
        rows("SELECT unit, stock, stock_min, unitary_price_buy FROM ingredients WHERE code = 'ING-0029'"),
        (QStringList{"unit=g|stock=1800|stock_min=800|unitary_price_buy=0.022"}));
}

TEST_F(MockDataGeneratorTest, ProductsCarryTheirCostsRecipesTaxesAndAreas) {
    generate();
    const QStringList codes = rows("SELECT code FROM products ORDER BY rowid");
    ASSERT_EQ(codes.size(), 61);
    EXPECT_EQ(codes.front(), "code=P-0001");
    EXPECT_EQ(codes.back(), "code=P-0061");
    // Unlike the ingredient prices, this cost is stored with two decimals.
    EXPECT_EQ(text("SELECT unitary_price_buy FROM products WHERE name = 'Latte'"), "0.69");
    EXPECT_EQ(text("SELECT unitary_price_buy FROM products WHERE code = 'P-0059'"), "8.16");
    // Ordering by the rowid of the recipe lines checks their order as well as their quantities.
    EXPECT_EQ(
        rows("SELECT i.name, r.quantity FROM product_ingredients r JOIN ingredients i ON i.id = "
             "r.ingredient_id "
             "JOIN products p ON p.id = r.product_id WHERE p.name = 'Caramel Macchiato' ORDER BY r.rowid"),
        (QStringList{"name=Espresso Beans|quantity=0.018", "name=Whole Milk|quantity=0.2",
                     "name=Caramel Sauce|quantity=0.03", "name=Vanilla Extract|quantity=0.001"}));
    // The total over all recipes, so a line lost or doubled in any product shows here even if the
    // recipe above is right.
    EXPECT_EQ(db.count("product_ingredients"), 237);
    EXPECT_EQ(rows("SELECT name, active, stock, tax_id FROM products WHERE code = 'P-0013'"),
              (QStringList{"name=Pumpkin Spice Latte|active=0|stock=0|tax_id=null"}));
    // The product above has no tax and the count is one, so the other 60 products all have one.
    EXPECT_EQ(text("SELECT COUNT(*) FROM products WHERE tax_id IS NULL"), "1");
    // The last three products belong to no area; a product added after them would have to be
    // considered here.
    EXPECT_EQ(rows("SELECT code FROM products WHERE area_id IS NULL ORDER BY rowid"),
              (QStringList{"code=P-0059", "code=P-0060", "code=P-0061"}));
    // The names are compared through a join because the ids are not known to the test.
    EXPECT_EQ(text("SELECT a.name FROM products p JOIN areas a ON a.id = p.area_id WHERE p.name = 'BLT'"),
              "Kitchen");
    EXPECT_EQ(text("SELECT c.name FROM products p JOIN product_categories c ON c.id = p.category_id "
                   "WHERE p.name = 'Tiramisu Cup'"),
              "Desserts");
    EXPECT_EQ(text("SELECT description FROM products WHERE code = 'P-0008'"),
              "Espresso, chocolate and steamed milk");
}

TEST_F(MockDataGeneratorTest, CustomersJoinOnTheHourOfTheirDayWithTheirDiscounts) {
    generate();
    const std::vector<SqlRow> customers = db.run([](Connection& connection) {
        return connection.select("SELECT created_at, default_discount_type, default_discount_value "
                                 "FROM customers ORDER BY rowid");
    });
    ASSERT_EQ(customers.size(), 18u);
    // Days before the clock's date on which each customer joined, in order of insertion and so
    // from the oldest to the newest: 172 days before 13 May 2026 is 22 November 2025.
    const int days[] = {172, 165, 160, 150, 138, 121, 110, 98, 86, 74, 63, 52, 44, 35, 28, 20, 12, 6};
    // The hour check needs a local time zone whose summer time begins on this day.
    const QDate changeDay(2026, 3, 29);
    for (std::size_t i = 0; i < customers.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QDateTime joined = fromSeconds(customers[i].value(0));
        EXPECT_EQ(joined.date(), now.date().addDays(-days[i]));
        EXPECT_EQ(joined.time().minute(), 0);
        // Summer time moves the local hour of an exact-duration step back.
        const int hour = joined.time().hour() + (joined.date() < changeDay ? 1 : 0);
        EXPECT_GE(hour, 9);
        EXPECT_LE(hour, 18);
        // Going forward by the same number of exact days must end on the clock's date, whichever
        // side of the time change the customer joined.
        EXPECT_EQ(joined.addSecs(days[i] * 86'400).date(), now.date());
        // Indexes count from 0, so these are the third, eighth and fifteenth customers. The others
        // store a null type and a value of 0.
        const bool discounted = i == 2 || i == 7 || i == 14;
        EXPECT_EQ(cellText(customers[i].value(1)), discounted ? "percentage" : "null");
        EXPECT_DOUBLE_EQ(dao::realValue(customers[i].value(2)), i == 2    ? 10.0
                                                                : i == 7  ? 5.0
                                                                : i == 14 ? 15.0
                                                                          : 0.0);
    }
}

TEST_F(MockDataGeneratorTest, FixedExpensesStartAtTheirCreationAndStoreTheirLastDates) {
    generate();
    const std::vector<SqlRow> expenses = db.run([](Connection& connection) {
        return connection.select(
            "SELECT created_at, schedule_data, last_generated_date, user_id, active, end_date "
            "FROM fixed_expenses ORDER BY rowid");
    });
    ASSERT_EQ(expenses.size(), 10u);
    // These are the first ten results of LastScheduledDateTest, with the same start, clock and
    // order of schedules. A change to the seeded schedules has to be made in both places.
    const char* last[] = {"2026-05-01", "2026-04-15", "2026-04-18", "2026-05-05", "2026-05-12",
                          "2026-05-08", "2026-05-10", "2026-05-06", "2026-05-08", "2026-02-20"};
    const char* schedules[] = {R"({"daysOfMonth":[1]})",  R"({"daysOfMonth":[15]})",
                               R"({"daysOfMonth":[18]})", R"({"daysOfMonth":[5]})",
                               R"({"daysOfMonth":[12]})", R"({"daysOfWeek":[5]})",
                               R"({"daysOfMonth":[10]})", R"({"daysOfWeek":[3]})",
                               R"({"daysOfMonth":[8]})",  R"({"daysOfMonth":[20]})"};
    // All users count here, the administrator included: the test asks only that an expense belongs
    // to somebody who exists.
    const QString staff = rows("SELECT id FROM users").join(u',');
    for (std::size_t i = 0; i < expenses.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fromSeconds(expenses[i].value(0)), local("2025-11-07 09:00"));
        EXPECT_EQ(dao::textValue(expenses[i].value(1)), schedules[i]);
        // The stored moment is the local midnight that opens the day, not the hour at which the
        // run took place.
        EXPECT_EQ(fromSeconds(expenses[i].value(2)),
                  QDate::fromString(QString::fromLatin1(last[i]), Qt::ISODate).startOfDay());
        EXPECT_TRUE(staff.contains("id=" + dao::textValue(expenses[i].value(3))));
        EXPECT_EQ(dao::integerValue(expenses[i].value(4)), 1);
        // A null end date means that the expense has no last day.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(expenses[i].value(5)));
    }
}

TEST_F(MockDataGeneratorTest, WithoutPhotosTheCatalogueCarriesGeneratedPicturesAndNobodyAnAvatar) {
    generate();
    // Each pair is a table and its number of rows, which is also the number of pictures it must
    // stay below.
    for (const auto& [table, expectedWithout] : {std::pair{"ingredients", 56}, std::pair{"products", 61}}) {
        SCOPED_TRACE(table);
        int withImage = 0;
        // The capture makes a QString copy of the table name, because the name is joined into the
        // SQL text: a table cannot be passed as a bound value.
        const std::vector<SqlRow> images =
            db.run([table = QString::fromLatin1(table)](Connection& connection) {
                return connection.select("SELECT images FROM " + table + " ORDER BY rowid");
            });
        ASSERT_EQ(static_cast<int>(images.size()), expectedWithout);
        for (std::size_t i = 0; i < images.size(); ++i) {
            // A row without a picture holds NULL; it is skipped but still counts for the position
            // of the rows after it.
            if (std::holds_alternative<std::monostate>(images[i].value(0)))
                continue;
            ++withImage;
            // The seed is the row's position counted from 1. If the second row has no picture, the
            // third still uses seed 3.
            EXPECT_EQ(ImagesListConverter::fromSql(std::get<QByteArray>(images[i].value(0))),
                      QList<QByteArray>{mockImageBytes(static_cast<int>(i) + 1)})
                << i;
        }
        // Some rows must go without a picture, but not many: 56 * 3 / 4 = 42, so 43 to 55
        // ingredients have one. For products 61 * 3 / 4 is 45 in whole numbers, so the range is 46
        // to 60.
        EXPECT_GT(withImage, expectedWithout * 3 / 4);
        EXPECT_LT(withImage, expectedWithout);
    }
    EXPECT_EQ(text("SELECT COUNT(*) FROM users WHERE avatar_path IS NOT NULL"), "0");
    // No avatar file may be left on disk either, not only no path in the table.
    EXPECT_TRUE(QDir(avatars.path()).isEmpty());
}

TEST_F(MockDataGeneratorTest, TheSyncServerStopsBeforeTheWipeAndStartsAgainAfterwards) {
    // A product from before the run; as long as it can be counted, the wipe has not happened.
    db.addProduct("old", 3);
    server.running = true;
    // -1 cannot be a count, so it tells a hook that was never called from one that found an empty
    // table.
    qint64 productsAtStop = -1;
    // The hook runs inside stop(), so it sees the database at that very moment.
    server.onStop = [&] { productsAtStop = db.count("products"); };
    generate();
    EXPECT_EQ(server.calls, (QStringList{"stop", "start"}));
    EXPECT_EQ(productsAtStop, 1);
    EXPECT_TRUE(server.running);

    // Second half: a server that was not running is neither stopped nor started, so a run does not
    // switch it on.
    server.calls.clear();
    server.running = false;
    generate();
    EXPECT_TRUE(server.calls.isEmpty());
}

TEST_F(MockDataGeneratorTest, TwoRunsWithOneClockAndTheSameUsersWriteTheSameRows) {
    generate();
    const QStringList first = comparableDump(db);
    // A second database gives the run new ids, which comparableDump() replaces by numbers. It
    // lacks the old area and its link, yet the dumps must agree, because the wipe removes both
    // from the first one.
    DaoTestDatabase other;
    other.execute("INSERT INTO users (id, name, password, role, created_at) VALUES ('admin', 'Ana Admin', "
                  "'stored', 'admin', ?)",
                  {dateTimeToSeconds(local("2026-01-10 08:00"))});
    other.execute("INSERT INTO permissions (id, user_id, module) VALUES ('p1', 'admin', 'settings'), "
                  "('p2', 'admin', 'dashboard')");
    // Clock and config are shared with the first run, since the seeded dates depend on the clock.
    // The history steps are not passed on; the fixture has none here.
    MockDataGenerator again(other.app(), server, config, avatars.path(), [this] { return now; });
    waitForTask(again.generateMockData());
    const QStringList second = comparableDump(other);
    ASSERT_EQ(first.size(), second.size());
    // Two dumps that are both almost empty would also be equal, so a minimum size is asked for.
    EXPECT_GT(first.size(), 500);
    // Row by row, so that the first difference is reported with its index instead of two long
    // lists.
    for (qsizetype i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << i;
}

TEST_F(MockDataGeneratorTest, AFailingStepUndoesTheWholeRunWipeIncluded) {
    generate();
    // A row that the run does not write itself: it can be there afterwards only if the wipe was
    // undone.
    db.execute("INSERT INTO app_settings (key, value) VALUES ('marker', 'before')");
    // The trigger counts the rows before each insert, so with 9 present it refuses the tenth, the
    // last of the seeded expenses. It relies on the wipe: with the ten rows of the first run still
    // there, the count would never be 9.
    db.execute(
        "CREATE TRIGGER refuse_tenth BEFORE INSERT ON fixed_expenses "
        "WHEN (SELECT COUNT(*) FROM fixed_expenses) = 9 BEGIN SELECT RAISE(ABORT, 'tenth refused'); END");
    // comparableDump() leaves out SQLite's own tables, so the counters in sqlite_sequence are
    // added here; the rollback must restore them too.
    const QStringList before = rows("SELECT * FROM sqlite_sequence") + comparableDump(db);
    // failedGeneration() is used instead of generate() because the error is expected and its text
    // is checked.
    const QString failure = failedGeneration();
    EXPECT_TRUE(failure.contains("tenth refused")) << failure.toStdString();
    EXPECT_EQ(rows("SELECT * FROM sqlite_sequence") + comparableDump(db), before);
    EXPECT_EQ(text("SELECT value FROM app_settings WHERE key = 'marker'"), "before");
}

// The run's transaction takes a larger page cache; the connection serves the whole application after it.
TEST_F(MockDataGeneratorTest, TheConnectionGetsItsPageCacheBackAfterARunAndAfterAFailedOne) {
    // A value set by the test itself, so that finding it again shows a restored setting. A
    // negative number is a size in KiB, and the setting belongs to the connection, not to the
    // database file.
    db.execute("PRAGMA cache_size = -3000");
    generate();
    EXPECT_EQ(text("PRAGMA cache_size"), "-3000");
    // Created only after the successful run, so that one test covers both ways out of the
    // transaction.
    db.execute(
        "CREATE TRIGGER refuse_tenth BEFORE INSERT ON fixed_expenses "
        "WHEN (SELECT COUNT(*) FROM fixed_expenses) = 9 BEGIN SELECT RAISE(ABORT, 'tenth refused'); END");
    // The run must really fail here, or the last check would only repeat the successful case.
    EXPECT_FALSE(failedGeneration().isEmpty());
    EXPECT_EQ(text("PRAGMA cache_size"), "-3000");
}

} // namespace
} // namespace brixo::test
