// The shared data models: the working-turn length text, the payment-method model and the comanda
// display id.
#include "core/l10n/l10n.h"
#include "data/models/comanda_display_id.h"
#include "data/models/payment_method_model.h"
#include "data/models/working_turn_with_user.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo {
namespace {

// A fixed instant keeps the expected values independent of the clock.
const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000);

// Without an end time the turn counts as still open.
WorkingTurn turn(std::optional<QDateTime> end) {
    return WorkingTurn{.id = "turn-1",
                       .openedByUserId = "user-1",
                       .closedByUserId = std::nullopt,
                       .startTime = start,
                       .endTime = end,
                       .initialCash = 100.0,
                       .accumulatedSales = 0.0,
                       .declaredCash = std::nullopt,
                       .notes = std::nullopt};
}

const User opener{.id = "user-1",
                  .name = "Ana",
                  .password = "x",
                  .role = UserRole::cashier,
                  .avatarPath = std::nullopt,
                  .createdAt = start,
                  .updatedAt = std::nullopt};

struct DurationCase {
    const char* name;
    qint64 seconds;
    const char* expected;
};

void PrintTo(const DurationCase& c, std::ostream* out) {
    *out << c.name;
}

class TurnDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(TurnDurationTest, ShowsMinutesUnderAnHourAndHoursFromThere) {
    // Only the distance between start and end varies, so each expected text depends on the seconds
    // alone.
    const WorkingTurnWithUser closed{turn(start.addSecs(GetParam().seconds)), opener};
    EXPECT_EQ(closed.duration(), GetParam().expected);
}

// Seconds are cut off, not rounded: 59 min 59 s stays "59 min", and 7530 s gives 2 h 5 m with 30 s
// ignored. Hours do not roll over into days, and an end before the start counts as zero. The names
// may hold spaces because they are only printed; without a name generator GoogleTest numbers the
// tests.
INSTANTIATE_TEST_SUITE_P(Models, TurnDurationTest,
                         ::testing::Values(DurationCase{"30 s", 30, "0 min"},
                                           DurationCase{"59 min 59 s", 59 * 60 + 59, "59 min"},
                                           DurationCase{"60 min", 60 * 60, "1 h 0 m"},
                                           DurationCase{"2 h 5 min 30 s", 2 * 3600 + 5 * 60 + 30, "2 h 5 m"},
                                           DurationCase{"26 h", 26 * 3600, "26 h 0 m"},
                                           DurationCase{"end 90 s before start", -90, "0 min"},
                                           DurationCase{"end 2 h before start", -2 * 3600, "0 min"}));

// The same object gives both texts, so the wording is chosen at the call and not when the model is
// built. The language is global and stays English after this test.
TEST(WorkingTurnWithUserTest, OpenTurnIsInProgressInTheCurrentLanguage) {
    const WorkingTurnWithUser open{turn(std::nullopt), opener};
    setCurrentLanguage(AppLanguage::es);
    EXPECT_EQ(open.duration(), "En curso");
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(open.duration(), "In progress");
}

TEST(WorkingTurnWithUserTest, EqualRowsGiveEqualModelsWithEqualHashes) {
    const WorkingTurnWithUser a{turn(std::nullopt), opener};
    const WorkingTurnWithUser b{turn(std::nullopt), opener};
    EXPECT_EQ(a, b);
    // QHash and QSet find a key only if equal values have equal hashes.
    EXPECT_EQ(qHash(a), qHash(b));
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_NE(a, (WorkingTurnWithUser{turn(start.addSecs(60)), opener}));
    EXPECT_EQ(a.toString(), "WorkingTurnWithUser(workingTurn: " + a.workingTurn.toString() +
                                ", user: " + opener.toString() + ")");
}

// The colour value is above 2147483647, so it would not survive a signed 32-bit integer on its way
// into the map.
const PaymentMethod transfer{.id = "pm-1",
                             .label = "Transfer",
                             .iconCode = 58825,
                             .colorValue = 4288585374,
                             .requiresEvidence = true,
                             .isBuiltIn = false,
                             .active = true,
                             .sortOrder = 3,
                             .createdAt = start,
                             .updatedAt = start};

// Comparing the dumped text fixes the order of the keys too, which is not alphabetical, so the
// JSON type must keep insertion order.
TEST(PaymentMethodModelTest, MapHoldsTheEightFieldsInOrderAndNoDates) {
    EXPECT_EQ(PaymentMethodModel::fromRow(transfer).toMap().dump(),
              R"({"id":"pm-1","label":"Transfer","iconCode":58825,"colorValue":4288585374,)"
              R"("requiresEvidence":true,"isBuiltIn":false,"active":true,"sortOrder":3})");
}

TEST(PaymentMethodModelTest, CopyWithReplacesOnlyTheGivenFields) {
    const PaymentMethodModel model = PaymentMethodModel::fromRow(transfer);
    // The false has to count as a given value, distinct from a field that was left out.
    const PaymentMethodModel paused = model.copyWith({.active = false});
    EXPECT_FALSE(paused.active);
    // Comparing whole maps also catches a field that changed without being asked to.
    Json expected = model.toMap();
    expected["active"] = false;
    EXPECT_EQ(paused.toMap(), expected);
    EXPECT_EQ(model.copyWith({.label = "Wire", .sortOrder = 0}).toMap()["label"], "Wire");
}

// Zero is a present turn number and must not fall back to the id. Without a number the first six
// characters are used in upper case, or the whole id if it is shorter, as with "ab".
TEST(ComandaDisplayIdTest, TurnNumberWhenPresentElseTheIdStart) {
    EXPECT_EQ(formatComandaDisplayId("3fa85f64-5717", 12), "#12");
    EXPECT_EQ(formatComandaDisplayId("3fa85f64-5717", 0), "#0");
    EXPECT_EQ(formatComandaDisplayId("3fa85f64-5717", std::nullopt), "#3FA85F");
    EXPECT_EQ(formatComandaDisplayId("ab", std::nullopt), "#AB");
}

} // namespace
} // namespace brixo
