/*
 * Pins the plain functions behind the sales report: the look of a payment method, the palette
 * colour of an unknown one, and the thresholds for rates and bars. The tests call them directly
 * with literal input, so no window or database takes part. The list from methods() supplies the
 * one known key, and an empty list shows the fallback.
 */
#include "features/reports/sales_report_rules.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

std::vector<PaymentMethod> methods() {
    PaymentMethod cash;
    cash.id = "m-cash";
    cash.label = "Efectivo";
    cash.iconCode = 0xF266;
    // Alpha comes first: FF is the opacity, and 4C, AF, 50 are the red, green and blue expected
    // below.
    cash.colorValue = 0xFF4CAF50;
    return {cash};
}

TEST(SalesReportRulesTest, AStoredKeyShowsItsMethodOrItselfInGrey) {
    const MethodLook known = methodTileLook("m-cash", methods());
    EXPECT_EQ(known.label, "Efectivo");
    EXPECT_EQ(known.iconCode, 0xF266);
    EXPECT_EQ(known.color, QColor(0x4C, 0xAF, 0x50));

    for (const auto& list : {methods(), std::vector<PaymentMethod>{}}) {
        const MethodLook deleted = methodTileLook("m-gone", list);
        EXPECT_EQ(deleted.label, "m-gone");
        EXPECT_FALSE(deleted.iconCode);
        EXPECT_EQ(deleted.color, QColor(0x9E, 0x9E, 0x9E));
    }
    // "M-CASH" is another key: the match is exact.
    EXPECT_EQ(methodTileLook("M-CASH", methods()).label, "M-CASH");
}

TEST(SalesReportRulesTest, AnUnknownKeyTakesTheSamePaletteColourOnEveryBuild) {
    // The hash is pinned: the colour may not move between builds or runs.
    EXPECT_EQ(stableTextHash(""), 2166136261u);
    EXPECT_EQ(stableTextHash("a"), 0xE40C292Cu);
    EXPECT_EQ(methodSectionColor("m-cash", methods()), QColor(0x4C, 0xAF, 0x50));
    const QColor palette[] = {QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3), QColor(0x9C, 0x27, 0xB0),
                              QColor(0xFF, 0x98, 0x00), QColor(0x00, 0x96, 0x88), QColor(0xE9, 0x1E, 0x63)};
    for (const QString key : {"m-gone", "Bitcoin", "a"}) {
        const QColor colour = methodSectionColor(key, {});
        // The hash modulo 6 picks the entry, so reordering or extending the palette would move
        // colours already shown.
        EXPECT_EQ(colour, palette[stableTextHash(key) % 6]) << key.toStdString();
        EXPECT_EQ(colour, methodSectionColor(key, methods()));
    }
}

TEST(SalesReportRulesTest, LevelsAndBarsFollowTheirThresholds) {
    // Both limits are inclusive: 50 is still good and 25 still fair.
    const struct {
        double rate;
        AssignmentLevel level;
    } rates[] = {{100, AssignmentLevel::good}, {50, AssignmentLevel::good},  {49.99, AssignmentLevel::fair},
                 {25, AssignmentLevel::fair},  {24.9, AssignmentLevel::poor}, {0, AssignmentLevel::poor}};
    for (const auto& c : rates)
        EXPECT_EQ(assignmentLevel(c.rate), c.level) << c.rate;

    // Heights scale to 120, so 50 of 100 gives 60. 1 of 1000 would give 0.12 and is raised to the
    // floor of 2, as are zero and negative totals.
    const struct {
        double total;
        double largest;
        double height;
    } bars[] = {{100, 100, 120}, {50, 100, 60}, {0, 100, 2}, {1, 1000, 2}, {0, 0, 2}, {-5, 100, 2}};
    for (const auto& c : bars)
        EXPECT_EQ(weekdayBarHeight(c.total, c.largest), c.height) << c.total << " of " << c.largest;

    EXPECT_EQ(barFill(300, 300), 1.0);
    EXPECT_EQ(barFill(150, 300), 0.5);
    EXPECT_EQ(barFill(0, 300), 0.0);
    EXPECT_EQ(barFill(50, 0), 0.0);
    // Dividing would give 2 here; a largest value below zero must leave the bar empty.
    EXPECT_EQ(barFill(-10, -5), 0.0);
}

} // namespace
} // namespace brixo
