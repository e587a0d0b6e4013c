/*
 * Checks the state objects that share stored data with the screens: currencies, taxes, language
 * and the user list. Each test writes rows to a test database, builds one state object on it and
 * lets the event loop run until the state shows the expected value, because the reads finish later
 * than the calls that need them. Later changes to the table, the mode or the clock must then reach
 * the same object without it being rebuilt. The tax clock's calculation is tested on its own with
 * fixed times.
 */
#include "core/components/currency_context.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "data/providers/app_language_state.h"
#include "data/providers/app_locale.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/tax_clock.h"
#include "data/providers/tax_state.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/currency_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

class SharedDataTest : public testing::Test {
protected:
    test::SyncTestScope scope;
    // A reference into scope, so scope has to be declared first; the providers below use both.
    test::DaoTestDatabase& db = scope.db;
    RepositoryProviders providers{db.app(), scope.interceptor, scope.mode};
};

TEST_F(SharedDataTest, AnEmptyCurrencyTableIsSeededWithOneBaseDollar) {
    CurrencyState currencies(providers);
    (void)currencies.currencies();
    // Runs the event loop while waiting, which lets the seeding finish. ASSERT is needed because
    // the next line dereferences the optional.
    ASSERT_TRUE(QTest::qWaitFor([&] { return currencies.baseCurrency().has_value(); }));
    const CurrencyViewModel base = *currencies.baseCurrency();
    EXPECT_EQ(base.code, "USD");
    EXPECT_EQ(base.name, "US Dollar");
    EXPECT_DOUBLE_EQ(base.exchangeRate, 1.0);
    EXPECT_EQ(base.symbol, "US$");
    EXPECT_EQ(currencies.currencies().size(), 1);
    EXPECT_EQ(db.count("currencies"), 1);

    // A second start (a mode change) finds the base currency and adds nothing.
    scope.mode.setMode(SyncOperationMode::local);
    // There is no event to wait for when nothing should happen, so the loop runs for a fixed time
    // in which a second insert could show up.
    QTest::qWait(50);
    EXPECT_EQ(db.count("currencies"), 1);
}

// Sign-in hands out the mode's repositories while the first check still reads: the check then running
// twice would insert the dollar twice, the second one refused by its code.
TEST_F(SharedDataTest, ARestartDuringTheCheckSeedsTheDollarOnce) {
    // Collects the log messages, since a refused second insert would leave the row count at 1 and
    // show up in the log alone.
    QStringList lines;
    AppLogger::setSink([&lines](const LogRecord& record) { lines.append(record.message); });
    CurrencyState currencies(providers);
    (void)currencies.currencies();
    // No event loop runs between the first request and this change, so the restart meets the check
    // before its result could be handled.
    scope.mode.setMode(SyncOperationMode::local);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currencies.baseCurrency().has_value(); }));
    QTest::qWait(50);
    // Replaces the sink before lines goes out of scope, as the old one holds a reference to it.
    AppLogger::setSink({});
    EXPECT_EQ(db.count("currencies"), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("base currency")).isEmpty()) << lines.join('\n').toStdString();
}

// What triggers the seeding is a missing base currency, not an empty table: the euro row has
// is_base 0, so the dollar joins it as the one base.
TEST_F(SharedDataTest, CurrenciesWithoutABaseGetTheDollarBesideThem) {
    db.execute("INSERT INTO currencies (id, code, name, is_base) VALUES ('eur', 'EUR', 'Euro', 0)");
    CurrencyState currencies(providers);
    (void)currencies.currencies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return currencies.currencies().size() == 2; }));
    EXPECT_EQ(currencies.baseCode(), "USD");
    EXPECT_EQ(dao::integerValue(db.scalar("SELECT COUNT(*) FROM currencies WHERE is_base = 1")), 1);
}

// The context every amount on screen reads follows the currencies: loading until the stream delivers, then
// the stored base currency and the list, again after a change.
TEST_F(SharedDataTest, TheScreensCurrencyContextFollowsTheStoredCurrencies) {
    db.execute("INSERT INTO currencies (id, code, name, exchange_rate, is_base) VALUES "
               "('eur', 'EUR', 'Euro', 1, 1)");
    // One instance shared by the whole process, unlike the state objects, which belong to their
    // test.
    CurrencyContext& context = *CurrencyContext::instance();
    CurrencyState currencies(providers);
    currencies.feed(context);
    ASSERT_TRUE(QTest::qWaitFor([&] { return context.baseState() == CurrencyContext::Ready; }));
    EXPECT_EQ(context.baseCode(), "EUR");
    // A base currency by itself has nothing to be converted into; the second currency below
    // changes that.
    EXPECT_FALSE(context.hasEquivalents());

    // Not a base currency, so adding it must give the context an equivalent while its base code
    // stays EUR.
    const Currency dollar{"usd", "USD", "Dollar", 1.1, "$", false};
    test::resultOf(providers.currencyRepository()->create(dollar));
    EXPECT_TRUE(QTest::qWaitFor([&] { return context.hasEquivalents(); }));
    EXPECT_EQ(context.baseCode(), "EUR");
}

// Builds a tax with optional bounds in seconds since the epoch; a missing bound stays empty,
// meaning no limit on that side.
Tax taxFrom(std::optional<qint64> start, std::optional<qint64> end, bool active = true) {
    const auto at = [](std::optional<qint64> s) {
        return s ? std::optional(QDateTime::fromSecsSinceEpoch(*s)) : std::nullopt;
    };
    return Tax{"t", "IVA", 16, active, at(start), at(end), std::nullopt, std::nullopt, std::nullopt, {}, {}};
}

// An end second still belongs to the tax, so the change comes one second later: an end at 1200
// gives 1201, and an end at 1000, equal to now, gives 1001. With several taxes the candidates are
// 1500, 3001, 1301 and 2000, and the nearest, 1301, wins. Passed bounds and taxes switched off
// give no candidate.
TEST(TaxClockTest, NextChangeIsTheNearestStartOrTheSecondAfterAnEnd) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1000);
    struct Case {
        const char* name;
        std::vector<Tax> taxes;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"no bounds", {taxFrom(std::nullopt, std::nullopt)}, std::nullopt},
        {"start ahead", {taxFrom(1500, std::nullopt)}, 1500},
        {"end ahead", {taxFrom(std::nullopt, 1200)}, 1201},
        {"end now still counts", {taxFrom(std::nullopt, 1000)}, 1001},
        {"bounds passed", {taxFrom(900, 999)}, std::nullopt},
        {"switched off", {taxFrom(1100, std::nullopt, false)}, std::nullopt},
        {"nearest of several", {taxFrom(1500, 3000), taxFrom(std::nullopt, 1300), taxFrom(2000, std::nullopt)}, 1301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QDateTime> next = nextTaxChange(c.taxes, now);
        // Comparing optionals lets one check cover both "no change ahead" and an exact second.
        EXPECT_EQ(next ? std::optional(next->toSecsSinceEpoch()) : std::nullopt, c.expected);
    }
}

TEST_F(SharedDataTest, ActiveTaxesFollowTheClock) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The old tax ends in the current second and still counts during it; the new one starts a
    // second later, so the two never overlap.
    db.execute("INSERT INTO taxes (id, name, rate, is_active, end_date) VALUES ('old', 'Vieja', 5, 1, ?)", {now});
    db.execute("INSERT INTO taxes (id, name, rate, is_active, start_date) VALUES ('new', 'Nueva', 7, 1, ?)",
               {now + 1});
    TaxState taxes(providers);
    (void)taxes.activeTaxes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return taxes.loaded(); }));
    ASSERT_EQ(taxes.activeTaxes().size(), 1u);
    EXPECT_EQ(taxes.activeTaxes()[0].id, "old");

    // No row changes between the two checks, so the state has to notice the passing second by
    // itself and swap the taxes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return taxes.activeTaxes().size() == 1 && taxes.activeTaxes()[0].id == "new"; }, test::loadedWaitMs));
}

TEST_F(SharedDataTest, TheLocaleSettingGivesLanguageAndLocale) {
    AppLanguageState language(providers);
    EXPECT_EQ(language.localeName(), "");
    // Without a locale row the language is the system's. The wait also ends on an error, so a
    // failed read does not have to run into the timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !language.error().isEmpty() || language.languageName() == "system"; }));
    db.execute("INSERT INTO app_settings (key, value) VALUES ('locale', 'de')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return language.language() == AppLanguage::de; }));
    EXPECT_EQ(language.localeName(), "de");
    EXPECT_EQ(l10nForLanguage(language.language()).localeName(), "de");

    // Going back to the system language must clear the locale name again instead of leaving "de".
    db.execute("UPDATE app_settings SET value = 'system' WHERE key = 'locale'");
    ASSERT_TRUE(QTest::qWaitFor([&] { return language.language() == AppLanguage::system; }));
    EXPECT_EQ(language.localeName(), "");
    // A language passed in explicitly is resolved by itself; the stored setting is "system" at
    // this point.
    EXPECT_EQ(resolveLocale(AppLanguage::it).toString(), "it");
}

TEST_F(SharedDataTest, UserListReadsThisPcsTableInClientModeToo) {
    scope.mode.setMode(SyncOperationMode::client);
    // Built on the database instead of the providers, so client mode without a connection does not
    // make it fail.
    UserListState users(db.app());
    (void)users.users();
    ASSERT_TRUE(QTest::qWaitFor([&] { return users.loaded(); }));
    ASSERT_EQ(users.users().size(), 1u);
    EXPECT_EQ(users.users()[0].name, "Ana");
}

} // namespace
} // namespace brixo
