/*
 * Covers the ticket layout as a value and as a stored setting. The first tests take TicketConfig
 * through its JSON text, its equality and hash, and the walk that ticketLayout makes of it. The
 * fixture tests then edit through TicketConfigNotifier over a test database, reading the
 * app_settings row directly to compare what is shown with what is stored. Writes finish later than
 * the edits that cause them, so these tests wait on the event loop before they look at the row.
 */
#include "core/l10n/l10n.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/tickets/ticket_config.h"
#include "features/tickets/ticket_config_notifier.h"
#include "signal_waits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The key order, the element order and the missing spaces all count, since the text is compared
// whole.
const QString defaultJson = QStringLiteral(
    R"({"formatVersion":1,"order":["logo","businessName","businessAddress","businessPhone","businessTaxId",)"
    R"("ticketNumber","date","paymentMethod","items","subtotal","taxes","total","received","change",)"
    R"("thankYouMessage"],"disabled":[],"visibleTaxIds":[],"thankYouMessage":""})");

QStringList namesOf(const std::vector<TicketElement>& elements) {
    QStringList names;
    for (const TicketElement element : elements)
        names << ticketElementName(element);
    return names;
}

TEST(TicketConfigTest, TheDefaultIsWrittenExactly) {
    EXPECT_EQ(TicketConfig().toJson(), defaultJson);
    EXPECT_EQ(TicketConfig::fromJson(defaultJson), TicketConfig());
}

TEST(TicketConfigTest, AnyDefectOfTheStoredTextGivesTheDefault) {
    // One value of the wrong type discards the whole text, not just its own key: the last two
    // entries hold a valid order and still give the default.
    const std::optional<QString> texts[] = {std::nullopt,
                                            QString(),
                                            QStringLiteral("null"),
                                            QStringLiteral("[]"),
                                            QStringLiteral("5"),
                                            QStringLiteral("x{"),
                                            QStringLiteral(R"({"order":"a"})"),
                                            QStringLiteral(R"({"order":5})"),
                                            QStringLiteral(R"({"order":["total",3]})"),
                                            QStringLiteral(R"({"order":["total"],"disabled":[1]})"),
                                            QStringLiteral(R"({"order":["total"],"thankYouMessage":5})")};
    for (const auto& text : texts)
        EXPECT_EQ(TicketConfig::fromJson(text), TicketConfig()) << text.value_or(QStringLiteral("(none)")).toStdString();
}

TEST(TicketConfigTest, AStoredOrderComesFirstAndTheRestFollowsInDeclarationOrder) {
    // Names match by exact case, so "Logo" is skipped, and the second "total" is dropped as a
    // duplicate. What is left is total, logo, then the other elements.
    const TicketConfig config = TicketConfig::fromJson(QStringLiteral(R"({"order":["total","Logo","logo","total"]})"));
    QStringList expected{QStringLiteral("total"), QStringLiteral("logo")};
    for (const TicketElement element : allTicketElements())
        if (element != TicketElement::total && element != TicketElement::logo)
            expected << ticketElementName(element);
    EXPECT_EQ(namesOf(config.order()), expected);
    EXPECT_TRUE(config.disabled().empty());
    // Taxes count as enabled only while some tax id is visible, and this text names none.
    EXPECT_FALSE(config.isEnabled(TicketElement::taxes));

    // Unlike the other lists, the visible ids tolerate bad entries: 1 and null are skipped and the
    // repeated "a" is kept once. The "taxes" entry under disabled has no effect, because the
    // visible id decides.
    const TicketConfig taxes = TicketConfig::fromJson(
        QStringLiteral(R"({"visibleTaxIds":["a",1,null,"a"],"disabled":["taxes","items"]})"));
    EXPECT_EQ(taxes.visibleTaxIds(), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(taxes.isEnabled(TicketElement::taxes));
    EXPECT_FALSE(taxes.isEnabled(TicketElement::items));

    // Text, and not only the value, must survive a round trip, including the characters outside
    // ASCII.
    const QString written = taxes.withThankYouMessage(QStringLiteral("¡Vuelva!")).toJson();
    EXPECT_EQ(TicketConfig::fromJson(written).toJson(), written);
    EXPECT_TRUE(written.startsWith(QStringLiteral(R"({"formatVersion":1,"order":[)")));
}

TEST(TicketConfigTest, EqualLayoutsCompareAndHashAlikeWhateverTheirSetsOrder) {
    const TicketConfig a = TicketConfig().withTaxVisible("x", true).withTaxVisible("y", true);
    const TicketConfig b = TicketConfig().withTaxVisible("y", true).withTaxVisible("x", true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_FALSE(a == TicketConfig());
    // An empty message is a valid setting that falls back to the thanks of the current language.
    EXPECT_EQ(TicketConfig().withThankYouMessage({}).effectiveThankYouMessage(), currentL10n().sGraciasPorSuCompra());
}

TEST(TicketConfigTest, TheWalkPutsSeparatorsBetweenGroupsOfEnabledElements) {
    const TicketConfig config = TicketConfig().withDisabled(TicketElement::date, true)
                                    .withDisabled(TicketElement::paymentMethod, true)
                                    .withDisabled(TicketElement::ticketNumber, true);
    // Of the 15 elements, three are disabled here and taxes is off for want of a visible id, which
    // leaves 11 steps. The header takes 0 to 4, so the items land on 5, and the total on 7
    // directly after the subtotal. The flag in a step says that a separator goes before it.
    const std::vector<TicketLayoutStep> steps = ticketLayout(config);
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[4], (TicketLayoutStep{TicketElement::businessTaxId, false}));
    // The sale information is off: the items follow the header after one separator.
    EXPECT_EQ(steps[5], (TicketLayoutStep{TicketElement::items, true}));
    EXPECT_EQ(steps[6], (TicketLayoutStep{TicketElement::subtotal, true}));
    EXPECT_EQ(steps[7], (TicketLayoutStep{TicketElement::total, false}));
}

class TicketConfigNotifierTest : public testing::Test {
protected:
    TicketConfigNotifierTest() {
        // Settings load asynchronously; an edit made before that would race with the load.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !settings.loading(); }, test::loadedWaitMs));
    }
    std::optional<QString> stored() {
        const SqlValue value =
            scope.db.scalar(QStringLiteral("SELECT value FROM app_settings WHERE key = 'ticketConfig'"));
        // Nullopt stands for a missing row as well as for a value that is not text.
        const auto* text = std::get_if<QString>(&value);
        return text ? std::optional<QString>(*text) : std::nullopt;
    }
    bool storedIs(const TicketConfig& config) {
        // Both sides have to agree: the row holds the text of the config and the notifier shows
        // the same config.
        return QTest::qWaitFor([&] { return stored() == config.toJson() && notifier.config() == config; }, 5000);
    }

    // Each member is built from those above it, so the order of these declarations matters, also
    // for the reverse order of destruction.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppSettingsState settings{providers};
    TicketConfigNotifier notifier{settings, providers};
};

TEST_F(TicketConfigNotifierTest, EditsShowAtOnceAndAreStored) {
    notifier.setEnabled(TicketElement::items, false);
    notifier.setEnabled(TicketElement::taxes, true);
    // Leaves time for a write to land before the row is found still missing.
    QTest::qWait(50);
    EXPECT_EQ(stored(), std::nullopt);

    // The target index counts positions before the element is taken out. Moving 0 to 3 therefore
    // puts the logo at index 2, in front of businessPhone; moving 3 to 0 further down needs no
    // such shift.
    notifier.reorder(0, 3);
    EXPECT_EQ(namesOf(notifier.config().order()).mid(0, 4),
              (QStringList{"businessName", "businessAddress", "logo", "businessPhone"}));
    ASSERT_TRUE(storedIs(notifier.config()));
    notifier.reset();
    ASSERT_TRUE(storedIs(TicketConfig()));
    notifier.reorder(3, 0);
    EXPECT_EQ(namesOf(notifier.config().order()).mid(0, 4),
              (QStringList{"businessPhone", "logo", "businessName", "businessAddress"}));

    // Showing the first tax turns the taxes element on and hiding the last one turns it off; no
    // call to setEnabled is involved.
    notifier.setTaxVisible(QStringLiteral("iva"), true);
    EXPECT_TRUE(notifier.config().isEnabled(TicketElement::taxes));
    notifier.setTaxVisible(QStringLiteral("iva"), false);
    EXPECT_FALSE(notifier.config().isEnabled(TicketElement::taxes));
    notifier.setEnabled(TicketElement::logo, false);
    ASSERT_TRUE(storedIs(notifier.config()));
    EXPECT_FALSE(notifier.config().isEnabled(TicketElement::logo));
    notifier.reset();
    EXPECT_TRUE(storedIs(TicketConfig()));
}

TEST_F(TicketConfigNotifierTest, AFailedWriteIsReportedAndTheStoredLayoutShowsAgain) {
    // Makes each insert into the settings table abort, which stands in for a full disk.
    scope.db.execute(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON app_settings BEGIN "
                                    "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    QStringList failures;
    QObject::connect(&notifier, &TicketConfigNotifier::saveFailed, [&](const QString& m) { failures << m; });
    notifier.setEnabled(TicketElement::logo, false);
    // The edit is visible before the write has had its outcome. Once the failure is reported, the
    // config is back to the default, since no layout was ever stored.
    EXPECT_FALSE(notifier.config().isEnabled(TicketElement::logo));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, test::loadedWaitMs));
    EXPECT_TRUE(failures.front().startsWith(QStringLiteral("Error")));
    EXPECT_EQ(notifier.config(), TicketConfig());
}

} // namespace
} // namespace brixo
