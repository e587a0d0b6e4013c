// The history's small rules against scripted draws: the values they give and the draws they take, in order.
#include "data/enums/comanda_status.h"
#include "features/demo_data/demo_draws.h"
#include "features/demo_data/demo_sales.h"
#include "features/demo_data/mock_seed.h"
#include "scripted_draws.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace brixo::test::draws_test {
namespace {

// The text carries no zone, so it is read as local time. Where only the day matters, the cases
// give midnight and take the date.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Seconds are left out, so comparisons made through this text are exact to the minute only.
QString shown(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

TEST(DemoDrawsTest, TheAmountHandedOverIsExactOrANoteAboveIt) {
    // The first draw decides between the exact amount and a note: 0.19 pays exactly and 0.2 does
    // not. The second picks the note by weight: for 12.34, 0.3 × 1.60 = 0.48 passes the 0.45 of 13
    // and lands on 15, while 0.99 × 1.60 = 1.584 passes 1.55 and lands on 100. When no note lies
    // above the amount, as for 100.00 and 0.0, the second draw is not made.
    const struct {
        double due;
        std::vector<Draw> draws;
        double paid;
    } cases[] = {
        {100.00, {fraction(0.9)}, 100.00},
        {0.0, {fraction(0.5)}, 0.0},
        {12.34, {fraction(0.19)}, 12.34},
        // 13, 15 and 20 weigh 0.45 each, 50 weighs 0.20 and 100 0.05: 1.60 in all.
        {12.34, {fraction(0.2), fraction(0.0)}, 13.0},
        {12.34, {fraction(0.5), fraction(0.3)}, 15.0},
        {12.34, {fraction(0.5), fraction(0.99)}, 100.0},
        {3.2, {fraction(0.5), fraction(0.0)}, 4.0},
    };
    for (const auto& testCase : cases) {
        ScriptedDraws draws(testCase.draws);
        EXPECT_DOUBLE_EQ(tenderAmount(draws, testCase.due), testCase.paid) << testCase.due;
        // Draws come from one sequence, so a rule that took one more or one fewer would shift the
        // values of everything after it. That is why the number taken is checked along with the
        // result.
        EXPECT_TRUE(draws.allTaken()) << testCase.due;
    }
    // A note must lie above the amount and is listed once, in rising order. For 13.0 the list
    // starts at 15 because 13 would be exact, and 100.0 and 0.0 leave nothing to offer.
    const struct {
        double due;
        std::vector<double> notes;
    } candidates[] = {
        {12.34, {13, 15, 20, 50, 100}},
        {45.5, {46, 50, 60, 100}},
        {13.0, {15, 20, 50, 100}},
        {100.0, {}},
        {0.0, {}},
    };
    for (const auto& testCase : candidates)
        EXPECT_EQ(tenderCandidates(testCase.due), testCase.notes) << testCase.due;
}

TEST(DemoDrawsTest, AWeightedPickWalksTheWeightsAndNeverLandsOnAZeroWeight) {
    // The weights add up to 3, so a fraction of 0.30 means 0.9 and stays in the first. One third
    // means 1.0, exactly on the edge, and still belongs to the first. With 0.40 the target is 1.2,
    // which passes the first and the zero and lands on index 2.
    const std::vector<double> weights{1, 0, 2};
    const auto weightOf = [](double weight) { return weight; };
    const struct {
        double fraction;
        std::size_t index;
    } cases[] = {{0.0, 0}, {0.30, 0}, {1.0 / 3.0, 0}, {0.40, 2}, {0.99, 2}};
    for (const auto& testCase : cases) {
        ScriptedDraws draws({fraction(testCase.fraction)});
        // The pick is a reference into the vector, so subtracting addresses gives its index; a
        // returned copy would make this meaningless.
        EXPECT_EQ(static_cast<std::size_t>(&weightedPick(draws, weights, weightOf) - weights.data()),
                  testCase.index)
            << testCase.fraction;
    }
    // Fine steps over the whole range also pass close to the edge at one third, where a zero
    // weight would be the easiest to hit by mistake.
    for (int step = 0; step < 1000; ++step) {
        ScriptedDraws draws({fraction(step / 1000.0)});
        ASSERT_NE(&weightedPick(draws, weights, weightOf), &weights[1]) << step;
    }
}

TEST(DemoDrawsTest, TheDaysSalesFollowTheWeekdayAndGrowOverTheSpan) {
    // Here r is the one draw a day takes and progress is how far the day lies in the span. The
    // first case turns 9.6 into 10, so the product is rounded and not cut off.
    const struct {
        const char* day;
        double progress;
        double r;
        int sales;
    } cases[] = {
        {"2025-11-15 00:00", 0.0, 0.0, 10}, // Saturday: 16 × 0.75 × 0.8 = 9.6
        {"2026-05-11 00:00", 0.5, 0.5, 6},  // Monday, only when it is today
        {"2026-05-13 00:00", 0.99, 0.99, 13}, {"2026-05-15 00:00", 0.0, 0.5, 9},
        {"2026-05-17 00:00", 0.5, 0.75, 13},
    };
    for (const auto& testCase : cases) {
        ScriptedDraws draws({fraction(testCase.r)});
        EXPECT_EQ(salesForDay(draws, at(testCase.day).date(), testCase.progress), testCase.sales)
            << testCase.day;
        EXPECT_TRUE(draws.allTaken());
    }
}

TEST(DemoDrawsTest, ASaleTimeFallsInItsWindowAndStaysTenMinutesInsideTheDay) {
    const QDateTime opening = at("2026-05-12 07:05");
    const QDateTime end = at("2026-05-12 18:20");
    // The first draw picks the window and the second a minute within its two hours. With 0.31 and
    // 30 the time is 09:30, so that window opens at 09:00.
    const struct {
        double window;
        int minutes;
        const char* time;
    } cases[] = {
        {0.0, 0, "2026-05-12 07:15"},   // before the opening
        {0.30, 30, "2026-05-12 07:30"}, // the first window still
        {0.31, 30, "2026-05-12 09:30"}, {0.70, 119, "2026-05-12 12:59"},
        {0.99, 79, "2026-05-12 18:19"}, {0.99, 119, "2026-05-12 18:10"}, // after the end
    };
    // Times outside the day are pulled in: 07:00 lies before the 07:05 opening and becomes 07:15,
    // and 18:59 lies after the 18:20 end and becomes 18:10. A time already inside is kept even
    // near the edge, as 18:19 shows.
    for (const auto& testCase : cases) {
        ScriptedDraws draws({fraction(testCase.window), roll(120, testCase.minutes)});
        EXPECT_EQ(shown(sampleSaleTime(draws, opening, end)), testCase.time) << testCase.window;
        EXPECT_TRUE(draws.allTaken());
    }
}

TEST(DemoDrawsTest, ClockTimesAreLocalOnTheDayOfTheSummerTimeChange) {
    // The clocks go forward at 02:00 on 2026-03-29; a day's times keep their local reading.
    const struct {
        const char* day;
        int hour;
        int minute;
        qint64 added;
        const char* time;
        int offsetHours;
    } cases[] = {
        {"2026-03-28 00:00", 6, 45, 29, "2026-03-28 07:14", 1},
        {"2026-03-29 00:00", 6, 45, 29, "2026-03-29 07:14", 2},
        {"2026-03-29 00:00", 18, 0, 44, "2026-03-29 18:44", 2},
        {"2026-03-29 00:00", 1, 30, 60, "2026-03-29 03:30", 2},
    };
    for (const auto& testCase : cases) {
        // The minutes are added to a local clock time, not counted from midnight. On the short day
        // 06:45 plus 29 minutes is 07:14, where counting from midnight would give 08:14. From
        // 01:30, 60 minutes lead to 03:30, since the hour after 02:00 does not exist.
        const QDateTime time =
            clockTime(at(testCase.day).date(), testCase.hour, testCase.minute, testCase.added);
        EXPECT_EQ(shown(time), testCase.time);
        // The offsets of one and two hours hold only when the process runs in a zone that makes
        // this change, so the result depends on the local zone of the run.
        EXPECT_EQ(time.offsetFromUtc(), testCase.offsetHours * 3600) << testCase.time;
    }
}

TEST(DemoDrawsTest, TheDrawerDifferenceAndTheClosingNote) {
    // The first draw picks the band and the second the place in it. Below 0.04 the drawer is short
    // by 8.00 to 25.00, from 0.04 and below 0.08 it is over by 2.00 or more, and from 0.08 it is
    // within 1.50 either way. The result is rounded to cents, so 0.9999 reaches -25.00.
    const struct {
        double a;
        double r;
        double difference;
    } differences[] = {
        {0.01, 0.0, -8.00}, {0.039, 0.9999, -25.00}, {0.04, 0.5, 5.00},   {0.079, 0.0, 2.00},
        {0.08, 0.0, -1.50}, {0.5, 0.5, 0.0},         {0.9, 0.9999, 1.50},
    };
    for (const auto& testCase : differences) {
        ScriptedDraws draws({fraction(testCase.a), fraction(testCase.r)});
        EXPECT_DOUBLE_EQ(cashJitter(draws), testCase.difference) << testCase.a << " " << testCase.r;
        EXPECT_TRUE(draws.allTaken());
    }
    // Only a shortage of more than 8.00 gets a note. Exactly -8.00, the mildest value of the short
    // band above, gets none, and neither does a surplus. The text gives the amount without its
    // sign.
    const struct {
        double difference;
        std::optional<QString> note;
    } notes[] = {
        {-12.34, QStringLiteral("Cash short $12.34 — recount done")},
        {-8.01, QStringLiteral("Cash short $8.01 — recount done")},
        {-8.00, std::nullopt},
        {-1.5, std::nullopt},
        {6.0, std::nullopt},
    };
    for (const auto& testCase : notes)
        EXPECT_EQ(closingNote(testCase.difference), testCase.note) << testCase.difference;
}

TEST(DemoDrawsTest, AComandaStatusFollowsTheDayAndTheSalesAge) {
    const QDateTime now = at("2026-05-13 10:00");
    // An earlier day takes one roll of 33, where 0 means cancelled. Today the age of the sale
    // decides: below 10 minutes it takes a roll of 2, from 10 and below 30 a roll of 3, and from
    // 30 no draw at all.
    const struct {
        bool isToday;
        const char* saleTime;
        std::vector<Draw> draws;
        ComandaStatus status;
    } cases[] = {
        {false, "2026-05-12 09:00", {roll(33, 0)}, ComandaStatus::cancelado},
        {false, "2026-05-12 09:00", {roll(33, 32)}, ComandaStatus::entregado},
        {true, "2026-05-13 09:55", {roll(2, 1)}, ComandaStatus::pendiente},
        {true, "2026-05-13 09:51", {roll(2, 0)}, ComandaStatus::enPreparacion},
        {true, "2026-05-13 09:50", {roll(3, 0)}, ComandaStatus::enPreparacion},
        {true, "2026-05-13 09:50", {roll(3, 1)}, ComandaStatus::listo},
        {true, "2026-05-13 09:31", {roll(3, 2)}, ComandaStatus::entregado},
        {true, "2026-05-13 09:30", {}, ComandaStatus::entregado},
        {true, "2026-05-13 07:00", {}, ComandaStatus::entregado},
    };
    for (const auto& testCase : cases) {
        ScriptedDraws draws(testCase.draws);
        EXPECT_EQ(comandaStatus(draws, testCase.isToday, at(testCase.saleTime), now), testCase.status)
            << testCase.saleTime;
        // For sales of 30 minutes and more the script is empty, so this also holds that a
        // delivered order costs no draw.
        EXPECT_TRUE(draws.allTaken()) << testCase.saleTime;
    }
}

TEST(DemoDrawsTest, EvidenceTexts) {
    // A card takes the brand, then the four digits as roll + 1000 (234 gives 1234), then six
    // letters or digits. The 32 signs leave out I, O, 0 and 1: 7 is H and 8 is J, 12 is N and 13
    // is P, 23 is Z and 24 is 2. A transfer draws its number first, as roll + 10000000, and its
    // kind second.
    const struct {
        std::vector<Draw> draws;
        bool card;
        const char* text;
    } cases[] = {
        {{roll(4, 0), roll(9000, 234), roll(32, 0), roll(32, 1), roll(32, 8), roll(32, 24), roll(32, 31),
          roll(32, 13)},
         true,
         "VISA ****1234 · AUTH ABJ29P"},
        {{roll(4, 3), roll(9000, 8999), roll(32, 7), roll(32, 9), roll(32, 12), roll(32, 22), roll(32, 23),
          roll(32, 30)},
         true,
         "DISC ****9999 · AUTH HKNYZ8"},
        {{roll(90000000, 0), roll(2, 1)}, false, "Zelle #ZL-10000000"},
        {{roll(90000000, 89999999), roll(2, 0)}, false, "ACH #99999999"},
    };
    for (const auto& testCase : cases) {
        ScriptedDraws draws(testCase.draws);
        EXPECT_EQ(testCase.card ? cardEvidence(draws) : transferEvidence(draws),
                  QString::fromUtf8(testCase.text));
        EXPECT_TRUE(draws.allTaken());
    }
}

TEST(DemoDrawsTest, DeliveredAndWastedQuantitiesByUnit) {
    // The fraction places the quantity between the unit's lower and upper limit: 0.0 gives the
    // lower limit, 200 delivered and 50 wasted for grams. The result is rounded, so 0.9999 gives
    // 30.0 kg. Pieces are not made whole, as 41.07 shows.
    const struct {
        UnitType unit;
        double fraction;
        double restock;
        double waste;
    } cases[] = {
        {UnitType::g, 0.0, 200, 50}, {UnitType::g, 0.5, 1100, 175}, {UnitType::kg, 0.9999, 30.0, 1.8},
        {UnitType::kg, 0.0, 4, 0.3}, {UnitType::lb, 0.5, 20, 1.5},  {UnitType::ml, 0.2, 500, 180},
        {UnitType::l, 0.25, 8, 1.0}, {UnitType::gal, 0.5, 4, 1.0},  {UnitType::piece, 0.123, 41.07, 3.23},
    };
    for (const auto& testCase : cases) {
        ScriptedDraws restock({fraction(testCase.fraction)});
        EXPECT_DOUBLE_EQ(restockQuantity(restock, testCase.unit), testCase.restock);
        // A script is used up by its draws, so the second function gets its own with the same
        // fraction.
        ScriptedDraws waste({fraction(testCase.fraction)});
        EXPECT_DOUBLE_EQ(mermaQuantity(waste, testCase.unit), testCase.waste);
    }
}

TEST(DemoDrawsTest, ADeliveryNoteNamesTheSupplierAndTheDate) {
    // The number is the month and day in two digits each, without the year, so 7 March gives 0307.
    // A key with no text of its own, here "florist", falls back to a general note whose number has
    // no letters before it.
    const struct {
        const char* key;
        const char* day;
        const char* note;
    } cases[] = {
        {"dairy", "2026-03-10 00:00", "Dairy & eggs restock — invoice MD-0310"},
        {"dairy", "2026-03-07 00:00", "Dairy & eggs restock — invoice MD-0307"},
        {"produce", "2025-11-18 00:00", "Fresh produce delivery — invoice GV-1118"},
        {"coffee", "2026-01-07 00:00", "Coffee roast order — invoice RC-0107"},
        {"beverage", "2026-02-03 00:00", "Syrups & sauces — invoice BH-0203"},
        {"florist", "2026-01-05 00:00", "Supplier delivery — invoice 0105"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(purchaseNote(QString::fromLatin1(testCase.key), at(testCase.day).date()),
                  QString::fromUtf8(testCase.note));
}

TEST(DemoDrawsTest, TheRateInForceIsTheLastOneAtOrBeforeTheTime) {
    // The rates stand in rising order of time. A time before the first one still gets 1.05, so a
    // sale older than the rate history has a rate.
    const CurrencyInfo euro{QStringLiteral("eur"),
                            {{at("2026-01-05 10:00"), 1.05}, {at("2026-01-12 10:00"), 1.07}}};
    const struct {
        const char* time;
        double rate;
    } cases[] = {{"2025-12-01 10:00", 1.05},
                 {"2026-01-05 10:00", 1.05},
                 {"2026-01-12 09:59", 1.05},
                 {"2026-01-12 10:00", 1.07},
                 {"2026-05-01 10:00", 1.07}};
    for (const auto& testCase : cases)
        EXPECT_DOUBLE_EQ(euro.rateAt(at(testCase.time)), testCase.rate) << testCase.time;
}

TEST(DemoDrawsTest, SaleFiguresRoundEachStepToCents) {
    // The expected figures are subtotal, discount, tax and total. In the third case 10% of 18.00
    // is 1.80, which makes the discount 3.80; the tax on 16.20 is 1.3365, so 1.34, and the total
    // is 17.54.
    const struct {
        double subtotal;
        double lineDiscounts;
        std::optional<double> percentage;
        SaleFigures figures;
    } cases[] = {
        // A Latte (4.95) and a Butter Croissant (3.95).
        {8.90, 0.0, std::nullopt, {8.90, 0.0, 0.73, 9.63}},
        {8.90, 0.0, 10.0, {8.90, 0.89, 0.66, 8.67}},
        // The sale's percentage applies to what the line discounts leave.
        {20.00, 2.00, 10.0, {20.00, 3.80, 1.34, 17.54}},
        {0.10, 0.0, 5.0, {0.10, 0.01, 0.01, 0.10}},
    };
    for (const auto& testCase : cases) {
        // The tax rate is 8.25 percent, taken after the discount. In the last case 5% of 0.10 is
        // half a cent and becomes 0.01, and the tax on 0.09 also becomes 0.01, so the total is
        // back at 0.10. Rounding only at the end would give other cents.
        const SaleFigures figures =
            saleFigures(testCase.subtotal, testCase.lineDiscounts, testCase.percentage, 8.25);
        EXPECT_DOUBLE_EQ(figures.subtotal, testCase.figures.subtotal);
        EXPECT_DOUBLE_EQ(figures.discount, testCase.figures.discount) << testCase.subtotal;
        EXPECT_DOUBLE_EQ(figures.taxAmount, testCase.figures.taxAmount) << testCase.subtotal;
        EXPECT_DOUBLE_EQ(figures.total, testCase.figures.total) << testCase.subtotal;
    }
}

} // namespace
} // namespace brixo::test::draws_test
