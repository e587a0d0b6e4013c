/*
 * Checks the arithmetic, texts, states and confirmation of the payment dialog on its model alone.
 * Dialog fills a PaymentDialogModel by hand with currencies and methods; a test then chooses a
 * currency, sets an amount, reads the derived figures and calls confirm, catching the payment map
 * with a signal spy. The Row table holds the rounding and tolerance cases, where an amount is
 * multiplied by the rate of its currency to reach the base currency. The last test takes its lists
 * from a database instead and has to wait until they are loaded.
 */
#include "core/components/currency_view_model.h"
#include "core/l10n/l10n.h"
#include "data/models/payment_method_model.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/pos/payment_calculator.h"
#include "features/pos/payment_dialog_model.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The id is the lower-case code, so EUR gets the id "eur"; the table test relies on this when it
// compares currencyId.
CurrencyViewModel currency(const QString& code, double rate, bool isBase = false) {
    return {code.toLower(), code, code + QStringLiteral(" name"), rate, code == "EUR" ? "€" : "$", isBase};
}

// Apart from the id, requiresEvidence is the one value that differs between the methods built
// here.
PaymentMethodModel method(const QString& id, bool requiresEvidence) {
    return {id, id, 0xF266, 0xFF4CAF50, requiresEvidence, true, true, 0};
}

// A dialog over USD (base), EUR at 1.1, XYZ at 3 and a currency with rate 0, paying cash or by card.
struct Dialog {
    // The model leaves its Loading state once both lists are set, so a Dialog takes input as soon
    // as it is built.
    explicit Dialog(double total) {
        model.setTotal(total);
        // A rate is the worth of one unit in the base currency: at 1.1, 20 EUR pay 22 USD.
        model.setCurrencies({currency("USD", 1, true), currency("EUR", 1.1), currency("XYZ", 3),
                             currency("ZRO", 0), currency("BIG", 29.9), currency("OCT", 8)});
        model.setMethods({method("cash", false), method("card", true)});
    }
    // Finds the entry by the "(CODE)" part of its label, so callers need not know the order in
    // which the model lists the currencies. An unknown code matches nothing and silently leaves
    // the choice as it was.
    void choose(const QString& code) {
        const QVariantList entries = model.currencyEntries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).toMap().value("label").toString().contains("(" + code + ")"))
                model.setProperty("currencyIndex", i);
    }
    PaymentDialogModel model;
};

struct Row {
    double total;
    const char* code;
    const char* typed; // nullptr: the exact-amount button
    const char* fieldText;
    // In the base currency, rounded to cents: 9.08 EUR at 1.1 is 9.988 and gives 9.99.
    double paid;
    // Paid minus total in the base currency: negative when short, 0 when the difference lies
    // within the tolerance.
    double change;
    // Not the same as confirm: a shortfall of one cent is still shown, though it cannot be
    // confirmed.
    bool shown;
    bool confirm;
    double amountPaid; // handed on confirm; only read when confirm holds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row;
// without it a failing case would print the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.total << " in " << row.code << ", typed " << (row.typed ? row.typed : "(exact)");
}

class PaymentTable : public testing::TestWithParam<Row> {};

// Runs once for each row with a fresh model. The button state and the return value of confirm()
// are held to the same expectation, so the two cannot drift apart.
TEST_P(PaymentTable, FiguresAndConfirmation) {
    const Row row = GetParam();
    Dialog dialog(row.total);
    dialog.choose(row.code);
    if (row.typed)
        dialog.model.setAmountText(row.typed);
    else
        dialog.model.writeExactAmount();
    EXPECT_EQ(dialog.model.amountText(), row.fieldText);
    EXPECT_DOUBLE_EQ(dialog.model.paid(), row.paid);
    EXPECT_DOUBLE_EQ(dialog.model.change(), row.change);
    EXPECT_EQ(dialog.model.isChangeShown(), row.shown);
    EXPECT_EQ(dialog.model.confirmEnabled(), row.confirm);
    // A spy records only what is emitted after its creation, so it has to exist before confirm()
    // is called.
    QSignalSpy confirmed(&dialog.model, &PaymentDialogModel::confirmed);
    EXPECT_EQ(dialog.model.confirm(), row.confirm);
    if (row.confirm) {
        // Ends the test when the signal is missing, because front() on an empty spy is undefined.
        ASSERT_EQ(confirmed.size(), 1);
        const QVariantMap payment = confirmed.front().front().toMap();
        EXPECT_DOUBLE_EQ(payment.value("amountPaid").toDouble(), row.amountPaid);
        EXPECT_DOUBLE_EQ(payment.value("change").toDouble(), std::max(row.change, 0.0));
        EXPECT_EQ(payment.value("method").toString(), "cash");
        // A cash payment has no reference at all, which is not the same as an empty text.
        EXPECT_FALSE(payment.value("evidence").isValid());
        EXPECT_EQ(payment.value("currencyId").toString(), QString(row.code).toLower());
    }
}

// The tolerance is half a cent of the chosen currency, seen in the base. For EUR that is 0.0055,
// so one cent short is refused; for XYZ it is 0.015, so the same cent passes. For BIG it is
// 0.1495, just under the missing 0.15. For OCT it is 0.04, so paying 9.04 for 9.00 gives no
// change.
INSTANTIATE_TEST_SUITE_P(
    BaseUsd, PaymentTable,
    testing::Values(Row{10.00, "USD", "10", "10", 10.00, 0, true, true, 10.00},
                    Row{10.00, "USD", "9.99", "9.99", 9.99, -0.01, true, false, 0},
                    Row{10.00, "USD", "9.98", "9.98", 9.98, -0.02, false, false, 0},
                    Row{10.00, "EUR", "9.09", "9.09", 10.00, 0, true, true, 10.00},
                    Row{10.00, "EUR", "9.08", "9.08", 9.99, -0.01, true, false, 0},
                    Row{10.00, "EUR", "20", "20", 22.00, 12.00, true, true, 22.00},
                    // Within half a cent of XYZ: accepted a cent short.
                    Row{10.00, "XYZ", "3.33", "3.33", 9.99, 0, true, true, 9.99},
                    Row{10.00, "USD", nullptr, "10.00", 10.00, 0, true, true, 10.00},
                    // The exact amount of a large rate falls short of the tolerance; a cent more pays.
                    Row{2460.62, "BIG", nullptr, "82.29", 2460.47, -0.15, false, false, 0},
                    Row{2460.62, "BIG", "82.30", "82.30", 2460.77, 0.15, true, true, 2460.77},
                    // 9 ÷ 8 is exactly 1.125: the tie goes up.
                    Row{9.00, "OCT", nullptr, "1.13", 9.04, 0, true, true, 9.04}));

// 20 EUR are 22.00 USD and leave 12.00; 12 ÷ 1.1 is 10.909, hence 10.91. The total is 10 ÷ 1.1, or
// 9.0909, hence 9.09.
TEST(PaymentDialogModel, TheChangeOfAForeignAmountIsShownInTheOtherCurrencies) {
    Dialog dialog(10.00);
    dialog.choose("EUR");
    dialog.model.setAmountText("20");
    EXPECT_TRUE(dialog.model.changeEquivalents().contains("EUR: 10.91"));
    EXPECT_TRUE(dialog.model.totalEquivalents().contains("EUR: 9.09"));
    // No equivalent for a currency without a usable rate.
    EXPECT_FALSE(dialog.model.totalEquivalents().join(' ').contains("ZRO"));
    // The total is already in the base currency, so that one is not repeated among the
    // equivalents.
    EXPECT_FALSE(dialog.model.totalEquivalents().join(' ').contains("USD"));
}

TEST(PaymentDialogModel, TextsOfTheChosenCurrency) {
    // The language is set outside the model, and the sentence expected below is the English one.
    setCurrentLanguage(AppLanguage::en);
    Dialog dialog(10.00);
    dialog.choose("EUR");
    EXPECT_EQ(
        currentL10n().sTotalAPagarEnArg0Arg1(dialog.model.currencyCode(), dialog.model.totalInCurrencyText()),
        "Total to pay in EUR: 9.09");
    EXPECT_EQ(dialog.model.exactAmountLabel(), "€ 9.09");
    // Choosing EUR changes the currency paid in, not the base.
    EXPECT_EQ(dialog.model.baseCode(), "USD");
}

// Reading stops at the first character that cannot continue a number with two decimals at most,
// and the rest is dropped: "12a4" keeps "12", not "124". A dot needs a digit before it, a trailing
// dot stays so that decimals can follow, and a comma ends the number as a letter does.
TEST(PaymentDialogModel, TheAmountFieldKeepsItsLongestValidPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.345", "12.34"}, {"abc", ""}, {".5", ""}, {"10.", "10."}, {"1.2.3", "1.2"},
        {"12a4", "12"},      {"", ""},    {"-5", ""}, {"007", "007"}, {"5,25", "5"}};
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(filterPaymentAmount(typed), kept) << typed;
    Dialog dialog(10.00);
    // The text starts empty and "abc" filters to empty again; without a signal the field would go
    // on showing the letters.
    QSignalSpy shown(&dialog.model, &PaymentDialogModel::amountTextChanged);
    dialog.model.setAmountText("abc");
    // The field is told to show the kept text even when it did not change.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(dialog.model.amountText(), "");
}

TEST(PaymentDialogModel, TwoDecimalTextsRoundTheExactValueWithTiesAwayFromZero) {
    const std::pair<double, const char*> cases[] = {{1.125, "1.13"},
                                                    {-1.125, "-1.13"},
                                                    {8.125, "8.13"},
                                                    {2.675, "2.67"},
                                                    {9.995, "9.99"},
                                                    {99.999, "100.00"},
                                                    {0.004, "0.00"},
                                                    {-0.004, "0.00"},
                                                    {2460.62 / 29.9, "82.29"},
                                                    {10.0 / 1.1, "9.09"},
                                                    {12345678.5, "12345678.50"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(fixedDecimalText(value, 2), text) << value;
    // The same tie rule holds for other numbers of decimals, none included.
    EXPECT_EQ(fixedDecimalText(12.25, 1), "12.3");
    EXPECT_EQ(fixedDecimalText(0.5, 0), "1");
}

TEST(PaymentDialogModel, AnEvidenceMethodSettlesTheBaseTotalWithItsReference) {
    Dialog dialog(10.00);
    dialog.choose("EUR");
    dialog.model.setAmountText("3");
    dialog.model.setProperty("methodIndex", 1);
    ASSERT_TRUE(dialog.model.requiresEvidence());
    EXPECT_FALSE(dialog.model.confirmEnabled());
    // Blank text counts as no reference.
    dialog.model.setEvidenceText("   ");
    EXPECT_FALSE(dialog.model.confirmEnabled());
    dialog.model.setEvidenceText(" op-77 ");
    EXPECT_TRUE(dialog.model.confirmEnabled());
    // As cash, 3 EUR would be 3.30 USD and leave 6.70 missing; an evidence method ignores the
    // typed amount.
    EXPECT_DOUBLE_EQ(dialog.model.change(), 0);

    QSignalSpy confirmed(&dialog.model, &PaymentDialogModel::confirmed);
    ASSERT_TRUE(dialog.model.confirm());
    const QVariantMap payment = confirmed.front().front().toMap();
    EXPECT_EQ(payment.value("method").toString(), "card");
    EXPECT_DOUBLE_EQ(payment.value("amountPaid").toDouble(), 10.00);
    EXPECT_DOUBLE_EQ(payment.value("change").toDouble(), 0);
    // Blanks matter to the check alone; the text is handed on with its outer spaces.
    EXPECT_EQ(payment.value("evidence").toString(), " op-77 ");
    // Paid in the base currency, whatever the hidden currency choice says.
    EXPECT_FALSE(payment.value("currencyId").isValid());
    EXPECT_DOUBLE_EQ(payment.value("exchangeRate").toDouble(), 1);

    // Back to cash: the typed amount is still there and the figures follow it at once.
    Dialog again(10.00);
    again.model.setAmountText("10");
    // Amount and evidence are kept side by side, so changing the method and back loses neither.
    again.model.setProperty("methodIndex", 1);
    again.model.setEvidenceText("x");
    again.model.setProperty("methodIndex", 0);
    EXPECT_EQ(again.model.amountText(), "10");
    EXPECT_EQ(again.model.evidenceText(), "x");
    EXPECT_TRUE(again.model.canConfirm());
}

TEST(PaymentDialogModel, ConfirmCallsBackOnceAndStaysLocked) {
    Dialog dialog(10.00);
    dialog.model.setAmountText("10");
    QSignalSpy confirmed(&dialog.model, &PaymentDialogModel::confirmed);
    EXPECT_TRUE(dialog.model.confirm());
    EXPECT_FALSE(dialog.model.confirmEnabled());
    EXPECT_TRUE(dialog.model.processing());
    // A refused payment leaves it so; more presses and edits start nothing.
    dialog.model.setAmountText("20");
    EXPECT_FALSE(dialog.model.confirm());
    EXPECT_EQ(confirmed.size(), 1);
}

// The state follows what has arrived: Loading until both lists are set, then Form, or InvalidRate
// while the chosen currency has a rate of 0. A failure takes precedence over that.
TEST(PaymentDialogModel, StatesBeforeAndBesidesTheForm) {
    PaymentDialogModel model;
    model.setTotal(10);
    EXPECT_EQ(model.state(), PaymentDialogModel::Loading);
    model.setCurrencies({currency("USD", 1, true), currency("ZRO", 0)});
    EXPECT_EQ(model.state(), PaymentDialogModel::Loading);
    // An empty list counts as loaded, unlike one that was never set.
    model.setMethods({});
    EXPECT_EQ(model.state(), PaymentDialogModel::Form);
    // No active method: nothing to pay with.
    model.setAmountText("10");
    // canConfirm() is content with the amount; confirmEnabled() also needs a method to pay with.
    EXPECT_TRUE(model.canConfirm());
    EXPECT_FALSE(model.confirmEnabled());
    EXPECT_FALSE(model.confirm());

    // The amount set before the methods came still counts, so nothing has to be typed again.
    model.setMethods({method("cash", false)});
    EXPECT_TRUE(model.confirmEnabled());
    QSignalSpy byHand(&model, &PaymentDialogModel::chosenByHand);
    // Index 1 is the currency with rate 0, by which no amount can be converted.
    model.setProperty("currencyIndex", 1);
    EXPECT_EQ(byHand.size(), 1);
    EXPECT_EQ(model.state(), PaymentDialogModel::InvalidRate);
    EXPECT_FALSE(model.confirmEnabled());

    model.setFailure("disk gone");
    EXPECT_EQ(model.state(), PaymentDialogModel::Failed);
    EXPECT_EQ(model.errorText(), "disk gone");
}

// The model falls back on USD as its base code, and the exact-amount label has no symbol to show.
TEST(PaymentDialogModel, WithoutCurrenciesTheRateIsOneAndNoCurrencyIsPassed) {
    PaymentDialogModel model;
    model.setTotal(10);
    model.setCurrencies({});
    model.setMethods({method("cash", false)});
    EXPECT_EQ(model.baseCode(), "USD");
    EXPECT_EQ(model.exactAmountLabel(), "10.00");
    model.setAmountText("10");
    QSignalSpy confirmed(&model, &PaymentDialogModel::confirmed);
    ASSERT_TRUE(model.confirm());
    EXPECT_FALSE(confirmed.front().front().toMap().value("currencyId").isValid());
    EXPECT_DOUBLE_EQ(confirmed.front().front().toMap().value("exchangeRate").toDouble(), 1);
}

TEST(PaymentDialogModel, InitialChoicesFromTheDatabase) {
    // The order of these locals matters: later ones are built from earlier ones, and destruction
    // runs backwards, so the model goes before the sources it was given pointers to.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    CurrencyState currencies{providers};
    // EUR is inserted first, so finding USD chosen below shows that is_base decides and not the
    // row order.
    scope.db.execute("INSERT INTO currencies (id, code, name, exchange_rate, symbol, is_base) VALUES "
                     "('eur', 'EUR', 'Euro', 1.1, '€', 0), ('usd', 'USD', 'Dollar', 1, '$', 1)");
    // With the first method switched off, the next active one moves up to index 0.
    scope.db.execute("UPDATE payment_methods SET active = 0 WHERE sort_order = 0");
    PaymentDialogModel model;
    model.setTotal(10);
    model.setCurrencySource(&currencies);
    model.setRepositories(&providers);
    // The wait keeps the event loop running while the lists load; the checks below would otherwise
    // read a model that is still empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.state() == PaymentDialogModel::Form; }, test::loadedWaitMs));
    EXPECT_EQ(model.currencyCode(), "USD");
    ASSERT_EQ(model.methods().size(), 2);
    EXPECT_EQ(model.methodIndex(), 0);
    EXPECT_EQ(model.methods().front().toMap().value("label").toString(), "Tarjeta");
    EXPECT_TRUE(model.requiresEvidence());
}

} // namespace
} // namespace brixo
