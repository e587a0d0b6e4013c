/*
 * Drives the currency list model and the edit form against a real database, then reads the table
 * back with SQL to see what was stored. The form and the model do not talk to each other: a save
 * goes through the shared providers, and the list learns of it from the CurrencyState stream.
 * Tests therefore wait for the model to catch up before they look up a row, and each starts from
 * the single USD base.
 */
#include "core/l10n/l10n.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/currencies/currencies_list_model.h"
#include "features/currencies/currency_form.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// A real database behind the currency stream of a server PC; at its start the stream seeds the USD base.
class CurrenciesScreenTest : public testing::Test {
protected:
    CurrenciesScreenTest() {
        setCurrentLanguage(AppLanguage::en);
        model.setProperty("repositories", QVariant::fromValue(&providers));
        model.setCurrencies(&state);
        form.setProperty("repositories", QVariant::fromValue(&providers));
        // The seeded row arrives through the event loop, not during construction, so its id can be
        // read only after this wait.
        waitFor([&] { return model.count() == 1 && model.baseCount() == 1; });
        usdId = model.currencyAt(0).value("id").toString();
    }

    // Runs the event loop until the condition holds, which is what lets stream updates arrive. A
    // timeout is recorded with the list's count text but does not stop the test.
    void waitFor(const std::function<bool()>& condition) {
        EXPECT_TRUE(QTest::qWaitFor(condition, test::loadedWaitMs)) << model.countText().toStdString();
    }
    // The refusal or failure the save showed, empty after a save.
    [[nodiscard]] QString save() {
        // Both spies exist before submit, because a refused input may be reported while submit is
        // still running. The wait is entered only if neither signal has come yet.
        QSignalSpy saved(&form, &CurrencyForm::saved);
        QSignalSpy failed(&form, &CurrencyForm::failed);
        form.submit();
        if (failed.isEmpty() && saved.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        }
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // The code is given in lower case with spaces around it, so each test that uses this helper
    // also depends on the form reading it as EUR.
    [[nodiscard]] QString createEuro(const QString& rate = "1.08") {
        form.startNew();
        form.setCode(" eur ");
        form.setName("Euro");
        form.setRateText(rate);
        form.setSymbol("€");
        return save();
    }
    // A column name cannot be a bound parameter, so it is put into the statement text; the code is
    // bound as a value.
    [[nodiscard]] SqlValue column(const char* name, const QString& code) {
        return scope.db.scalar(
            QStringLiteral("SELECT %1 FROM currencies WHERE code = ?").arg(QLatin1String(name)), {code});
    }
    // Finds the row by code so that tests need not assume the list's order. It gives -1 for an
    // unknown code, so wait for the currency to appear first.
    [[nodiscard]] int row(const QString& code) const {
        for (int i = 0; i < model.count(); ++i)
            if (model.currencyAt(i).value("code") == code)
                return i;
        return -1;
    }
    [[nodiscard]] QString subtitle(const QString& code) const {
        return model.data(model.index(row(code)), CurrenciesListModel::SubtitleRole).toString();
    }

    // Members are destroyed in reverse order, so the form, the model and its tester go before the
    // state and providers they were connected to.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    CurrencyState state{providers};
    CurrenciesListModel model;
    // Watches the model throughout the test; in Fatal mode a breach of the item model contract
    // aborts the run.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    CurrencyForm form;
    QString usdId;
};

TEST_F(CurrenciesScreenTest, ANewCurrencyIsStoredTrimmedAndTheCardsConvertThroughTheBase) {
    // A form that has not been started already holds these defaults.
    EXPECT_EQ(form.rateText(), "1.0");
    EXPECT_EQ(form.symbol(), "$");
    ASSERT_EQ(createEuro(), "");
    waitFor([&] { return model.count() == 2; });
    EXPECT_EQ(dao::textValue(column("name", "EUR")), "Euro");
    EXPECT_DOUBLE_EQ(dao::realValue(column("exchange_rate", "EUR")), 1.08);
    EXPECT_EQ(dao::integerValue(column("is_base", "EUR")), 0);
    EXPECT_FALSE(form.dirty());
    EXPECT_EQ(model.countText(), "2 currencies");
    EXPECT_EQ(model.baseCountText(), "1 base");
    // The reverse rate is 1 / 1.08 = 0.92592..., shown with four decimals.
    EXPECT_EQ(subtitle("EUR"), "1 EUR = 1.08 USD  |  1 USD = 0.9259 EUR");
    EXPECT_EQ(subtitle("USD"), "Reference base currency");
    EXPECT_EQ(model.data(model.index(row("EUR")), CurrenciesListModel::TitleRole), "Euro (EUR)");
}

TEST_F(CurrenciesScreenTest, AnEmptiedRateStoresOneAndTheBaseCurrencyAlwaysStoresOne) {
    ASSERT_EQ(createEuro(""), "");
    waitFor([&] { return model.count() == 2; });
    EXPECT_DOUBLE_EQ(dao::realValue(column("exchange_rate", "EUR")), 1.0);

    // Puts a rate other than one on the base behind the form's back. The form then shows
    // 3.50000000, and saving with nothing but a new name must still store 1.
    scope.db.execute("UPDATE currencies SET exchange_rate = 3.5 WHERE code = 'USD'");
    waitFor([&] { return model.currencyAt(row("USD")).value("exchangeRate").toDouble() == 3.5; });
    form.startEdit(model.currencyAt(row("USD")));
    EXPECT_TRUE(form.isBase());
    EXPECT_EQ(form.rateText(), "3.50000000");
    form.setName("Dólar");
    ASSERT_EQ(save(), "");
    EXPECT_DOUBLE_EQ(dao::realValue(column("exchange_rate", "USD")), 1.0);
    EXPECT_EQ(dao::integerValue(column("is_base", "USD")), 1);
}

TEST_F(CurrenciesScreenTest, ARefusedOrFailedSaveKeepsTheDialogAndWritesNothing) {
    form.startNew();
    form.setCode("EURO");
    // The name is empty as well, but the code is checked first, so its message is the one
    // returned.
    EXPECT_EQ(save(), "Code must be 3 uppercase letters");
    EXPECT_TRUE(form.dirty());

    // The code column is unique: the database refuses a second USD.
    form.startNew();
    form.setCode("usd");
    form.setName("Otro dólar");
    // "usd" is read as USD and passes the field checks, so this failure comes from the write and
    // carries the "Error: " prefix that a refusal lacks.
    const QString failure = save();
    EXPECT_TRUE(failure.startsWith("Error: ")) << failure.toStdString();
    EXPECT_EQ(scope.db.count("currencies"), 1);
    // The form keeps the text as it was typed, not the upper-case code that was sent to the
    // database.
    EXPECT_EQ(form.code(), "usd");
    EXPECT_TRUE(form.dirty());
}

TEST_F(CurrenciesScreenTest, TheRateFieldFiltersWhatIsTyped) {
    form.startNew();
    // Created after startNew, so it counts just the two edits that follow.
    QSignalSpy changed(&form, &CurrencyForm::valuesChanged);
    form.setRateText("12.5");
    form.setRateText("12.5x");
    EXPECT_EQ(form.rateText(), "12.5");
    // The field heard back although the kept text did not change, so it drops the "x".
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(CurrenciesScreenTest, SetAsBaseKeepsEveryRateAndTheHeaderFollows) {
    ASSERT_EQ(createEuro(), "");
    // With 1.25 on the old base and 1.08 on the new one, a switch that reset or rescaled a rate
    // would show up below.
    scope.db.execute("UPDATE currencies SET exchange_rate = 1.25 WHERE code = 'USD'");
    waitFor([&] { return model.count() == 2; });
    model.setAsBase(model.currencyAt(row("EUR")).value("id").toString());
    // The new base is written before the old one is unset, so two bases can exist for a moment.
    // Waiting for a count of one makes sure the switch has finished.
    waitFor([&] { return model.baseCode() == "EUR" && model.baseCount() == 1; });
    EXPECT_EQ(dao::integerValue(column("is_base", "EUR")), 1);
    EXPECT_DOUBLE_EQ(dao::realValue(column("exchange_rate", "EUR")), 1.08);
    EXPECT_EQ(dao::integerValue(column("is_base", "USD")), 0);
    EXPECT_DOUBLE_EQ(dao::realValue(column("exchange_rate", "USD")), 1.25);
    EXPECT_EQ(model.baseCountText(), "1 base");
}

TEST_F(CurrenciesScreenTest, ASetAsBaseFailingPartWayLeavesABaseAndASecondAttemptCompletesIt) {
    ASSERT_EQ(createEuro(), "");
    waitFor([&] { return model.count() == 2; });
    // The chosen currency's write fails: unsetting the stored base first would leave none.
    scope.db.execute("CREATE TRIGGER keep_eur BEFORE UPDATE ON currencies WHEN OLD.code = 'EUR' "
                     "BEGIN SELECT RAISE(ABORT, 'eur locked'); END");
    const QString euroId = model.currencyAt(row("EUR")).value("id").toString();
    QSignalSpy failed(&model, &CurrenciesListModel::failed);
    // The trigger blocks updates of EUR alone, so USD could have been unset. Finding it still the
    // base shows that the switch stopped at its first write.
    model.setAsBase(euroId);
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_TRUE(failed.front().front().toString().startsWith("Error: "));
    EXPECT_TRUE(failed.front().front().toString().contains("eur locked"));
    EXPECT_EQ(dao::integerValue(column("is_base", "EUR")), 0);
    EXPECT_EQ(dao::integerValue(column("is_base", "USD")), 1);

    scope.db.execute("DROP TRIGGER keep_eur");
    model.setAsBase(euroId);
    waitFor([&] { return model.baseCount() == 1 && model.baseCode() == "EUR"; });
    EXPECT_EQ(scope.db.count("currencies"), 2);
}

TEST_F(CurrenciesScreenTest, WithoutABaseTheCardsNameTheFirstCurrency) {
    ASSERT_EQ(createEuro(), "");
    waitFor([&] { return model.count() == 2; });
    // A replicated change, after the stream's start-up check, unsets the base.
    scope.db.execute("UPDATE currencies SET is_base = 0");
    waitFor([&] { return model.baseCount() == 0; });
    EXPECT_EQ(model.baseCountText(), "0 base");
    // Read from the model, since which currency comes first is not something this test fixes.
    const QString first = model.currencyAt(0).value("code").toString();
    EXPECT_EQ(model.baseCode(), first);
    // Both cards must use that currency, including its own. If EUR is first, each subtitle
    // contains " EUR  |  1 EUR = ".
    for (const QString& code : {QStringLiteral("USD"), QStringLiteral("EUR")})
        EXPECT_TRUE(subtitle(code).contains(" " + first + "  |  1 " + first + " = "))
            << subtitle(code).toStdString();
}

TEST_F(CurrenciesScreenTest, DeletingACurrencyDropsItsCard) {
    ASSERT_EQ(createEuro(), "");
    waitFor([&] { return model.count() == 2; });
    const QString euroId = model.currencyAt(row("EUR")).value("id").toString();
    QSignalSpy deleted(&model, &CurrenciesListModel::deleted);
    model.deleteCurrency(euroId);
    ASSERT_TRUE(test::waitForSignals(deleted));
    // The deleted signal and the shorter list arrive separately, so the row count needs its own
    // wait.
    waitFor([&] { return model.count() == 1; });
    EXPECT_EQ(model.currencyAt(0).value("id"), usdId);
}

} // namespace
} // namespace brixo
