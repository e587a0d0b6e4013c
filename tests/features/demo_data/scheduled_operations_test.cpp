// Waste and returns on small files: the waste record's own movement is the one backdated, whatever else the
// ingredient holds, and a short list of recent sales is returned whole.
#include "data/app_database/app_database.h"
#include "data/converters/date_time_converter.h"
#include "data/daos/dao_test_database.h"
#include "features/demo_data/demo_returns.h"
#include "features/demo_data/scheduled_operations.h"
#include "scripted_draws.h"

#include <set>

namespace brixo::test {
namespace {

// The pattern carries no zone, so the text is read as local time. Text that does not match gives
// an invalid QDateTime rather than an error.
QDateTime localAt(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Each test starts with a fresh database holding one user and one working turn, "t1", which the
// operations under test are given. The user is read back through the DAO, so the seed carries the
// row as stored and not a hand-built copy.
class SmallHistoryFixture : public testing::Test {
protected:
    SmallHistoryFixture() {
        db.addUser("u1", "Una");
        db.addWorkingTurn("t1", "u1");
        users = db.run([](Connection& connection) {
            return std::vector<User>{*UsersDao().getUserById(connection, "u1")};
        });
    }

    DaoTestDatabase db;
    std::vector<User> users;
};

using WasteOnASmallFileTest = SmallHistoryFixture;

// One waste entry is scripted: 0.3 + 0.5 × 1.5 = 1.05 kg at 08:00 + 3 hours = 11:00. The
// ingredient then holds two movements, the inserted count and the waste's own, and just the second
// may take the 11:00 stamp.
TEST_F(WasteOnASmallFileTest, TheRecordsOwnMovementIsBackdatedNotTheIngredientsNewest) {
    db.addIngredient("straw", 10.0);
    // A count stamped ahead of the wall clock, as a run whose "now" lies in the future leaves it.
    const QDateTime ahead = QDateTime::currentDateTime().addDays(30);
    // Being 30 days ahead, this row stays the ingredient's newest movement even after the waste is
    // recorded. Backdating whichever movement is newest would move this one and fail the check on
    // 'count' below.
    db.execute(
        "INSERT INTO stock_movements (id, entity_type, entity_id, movement_type, quantity, reason, user_id, "
        "created_at) VALUES ('count', 'ingredient', 'straw', 'in_', 1.0, 'Weekly inventory count', 'u1', ?)",
        {dateTimeToSeconds(ahead)});
    // One entry, the strawberries, 0.3 + 0.5 × 1.5 kg, the only user, 08:00 + 3 hours.
    ScriptedDraws draws({roll(2, 0), roll(10, 0), fraction(0.5), roll(1, 0), roll(8, 3)});
    MockSeed seed{.random = draws, .users = users};
    seed.ingredients = {{"Strawberries", IngredientSeed{"straw", UnitType::kg, 3.0, "produce"}}};
    db.run([&](Connection& connection) { runMerma(connection, seed, QDate(2026, 5, 12), "t1"); });
    // ScriptedDraws itself reports a draw too many or of the wrong kind; this catches the opposite
    // case, scripted values left unused.
    EXPECT_TRUE(draws.allTaken());

    const QDateTime stamped = localAt("2026-05-12 11:00");
    EXPECT_EQ(dao::integerValue(db.scalar("SELECT created_at FROM mermas")), dateTimeToSeconds(stamped));
    EXPECT_EQ(dao::realValue(db.scalar("SELECT quantity FROM mermas")), 1.05);
    // The lookup by type finds one row because the count was inserted as 'in_' and the waste is
    // the sole 'out' movement.
    EXPECT_EQ(
        dao::integerValue(db.scalar("SELECT created_at FROM stock_movements WHERE movement_type = 'out'")),
        dateTimeToSeconds(stamped));
    EXPECT_EQ(dao::integerValue(db.scalar("SELECT created_at FROM stock_movements WHERE id = 'count'")),
              dateTimeToSeconds(ahead));
    // 10.0 − 1.05 = 8.95. The count's 1.0 went straight into the movements table and leaves the
    // stock alone. The tolerance absorbs what the subtraction may lose in floating point.
    EXPECT_NEAR(dao::realValue(db.scalar("SELECT stock FROM ingredients WHERE id = 'straw'")), 8.95, 1e-9);
    // The link from the waste record to its movement must lead to the 'out' row, although the
    // count is newer.
    const auto pairs = db.run([](Connection& connection) {
        const MermasDao mermas;
        return mermas.findMovementId(connection, mermas.getAllMermas(connection).front());
    });
    EXPECT_EQ(pairs, dao::textValue(db.scalar("SELECT id FROM stock_movements WHERE movement_type = 'out'")));
}

// A skipped entry stops drawing as soon as it is ruled out. The unseeded strawberries take just
// their ingredient roll; the basil takes its roll and the quantity fraction, but no user or hour.
TEST_F(WasteOnASmallFileTest, ALowStockOrAnUnseededIngredientIsPassedOver) {
    db.addIngredient("basil", 0.1);
    // Two entries: the strawberries are not seeded; the basil's 40 % is 0.04, under the 0.05 floor.
    ScriptedDraws draws({roll(2, 1), roll(10, 0), roll(10, 9), fraction(0.9)});
    MockSeed seed{.random = draws, .users = users};
    seed.ingredients = {{"Fresh Basil", IngredientSeed{"basil", UnitType::kg, 1.0, "produce"}}};
    db.run([&](Connection& connection) { runMerma(connection, seed, QDate(2026, 5, 12), "t1"); });
    EXPECT_TRUE(draws.allTaken());
    EXPECT_EQ(db.count("mermas"), 0);
    // Neither table may gain a row, so a skipped entry leaves no half-written pair of waste and
    // movement.
    EXPECT_EQ(db.count("stock_movements"), 0);
}

using ReturnsOnASmallFileTest = SmallHistoryFixture;

// Of the four sales, three lie within 45 days of 13 May, a window reaching back to 29 March; the
// one of 20 March is 54 days old. Three is below eight, so no choice among them is needed.
TEST_F(ReturnsOnASmallFileTest, FewerThanEightRecentSalesAreAllReturnedOnceAndNeverAfterNow) {
    db.addProduct("p1", 10);
    const QDateTime now = localAt("2026-05-13 10:00");
    // The order matters further down: the first entry is the sale made a minute before now, and
    // the fourth, at index 3, is the one too old to return.
    const struct {
        const char* time;
        qint64 quantity;
    } sales[] = {
        {"2026-05-13 09:59", 2}, {"2026-05-01 12:00", 1}, {"2026-04-20 08:30", 3}, {"2026-03-20 12:00", 1}};
    // The draws are not scripted here, so the checks below are bounds that must hold for whichever
    // values come up.
    DemoRandom random;
    MockSeed seed{.random = random, .users = users};
    db.run([&](Connection& connection) {
        for (const auto& sale : sales) {
            const QString id = SalesDao().createSale(
                connection, NewSale{.amountPaid = 3.0 * sale.quantity,
                                    .createdAt = localAt(sale.time),
                                    .items = {SaleItemInput{.productId = "p1",
                                                            .quantity = sale.quantity,
                                                            .price = 3.0,
                                                            .total = 3.0 * sale.quantity}},
                                    .paymentMethod = "cash",
                                    .subtotal = 3.0 * sale.quantity,
                                    .total = 3.0 * sale.quantity,
                                    .workingTurnId = "t1"});
            // Pushed in the order of the array, so positions in seed.sales match positions in the
            // list above.
            seed.sales.push_back(SaleSeed{id, localAt(sale.time)});
        }
        seedReturns(connection, seed, [now] { return now; });
    });
    const auto returns =
        db.run([](Connection& connection) { return ReturnsDao().getAllReturns(connection); });
    // The sale of 20 March lies beyond the 45 days.
    ASSERT_EQ(returns.size(), 3u);
    std::set<QString> returned;
    for (const SaleReturn& saleReturn : returns) {
        // insert() reports false in second when the sale was already seen, which would mean two
        // returns for one sale.
        EXPECT_TRUE(returned.insert(saleReturn.saleId).second);
        const auto seedSale = std::find_if(seed.sales.begin(), seed.sales.end(), [&](const SaleSeed& sale) {
            return sale.saleId == saleReturn.saleId;
        });
        EXPECT_NE(seedSale, seed.sales.begin() + 3);
        EXPECT_GE(saleReturn.createdAt, seedSale->createdAt);
        EXPECT_LE(saleReturn.createdAt, now);
    }
    // Returned a minute before now, any later stamp would lie after now: it takes the sale's time.
    const auto lastMinute = std::find_if(returns.begin(), returns.end(), [&](const SaleReturn& row) {
        return row.saleId == seed.sales.front().saleId;
    });
    EXPECT_EQ(lastMinute->createdAt, seed.sales.front().createdAt);
}

// With an empty script any draw at all is reported as a failure, so this also proves that the
// random source is left untouched.
TEST_F(ReturnsOnASmallFileTest, WithoutSalesNothingIsDrawnOrWritten) {
    ScriptedDraws draws({});
    MockSeed seed{.random = draws, .users = users};
    db.run([&](Connection& connection) {
        seedReturns(connection, seed, [] { return QDateTime::currentDateTime(); });
    });
    EXPECT_EQ(db.count("sale_returns"), 0);
}

} // namespace
} // namespace brixo::test
