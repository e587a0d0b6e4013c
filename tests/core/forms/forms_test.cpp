/*
 * Pins the pieces input forms are built from: reading and filtering typed numbers, validators that
 * return a message, and the tree of groups, arrays and controls. In the tree, validators give
 * error keys instead of messages. A control's change runs its validators and travels up to the
 * form, so validity, raw value and change signal can all be read at the root. Dotted paths lead
 * from the root down to a control.
 */
#include "core/forms/brixo_validators.h"
#include "core/forms/form_group.h"
#include "core/forms/number_parser.h"
#include "core/l10n/l10n.h"
#include "core/l10n/qstring_printer.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// Point and comma both work as the decimal separator, but only one may appear: "1,234.50" is
// refused, not guessed at as 1234.5. Outer spaces are ignored, a missing digit on one side of the
// point is accepted, and digits outside 0 to 9 are refused.
TEST(NumberParserTest, OneSeparatorEitherWay) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2.5", 2.5}, {" 2.5 ", 2.5},   {"1,5", 1.5},  {"-1", -1},  {"0", 0},   {".5", 0.5}, {"3.", 3},
        {"", {}},     {"1,234.50", {}}, {"1.2.3", {}}, {"abc", {}}, {"1a", {}}, {".", {}},   {"١٢", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The filter gets the field's text before and after a keystroke and returns what the field should
// hold. Surplus decimals are cut, not rounded, so "7.999" becomes "7.99" and not "8". Text it
// can't accept gives back the previous text, which is why "1a2" after "1" yields "1"; a minus sign
// is refused in the same way.
TEST(NumberParserTest, InputFilter) {
    const struct {
        const char* previous;
        const char* edited;
        const char* expected;
    } cases[] = {
        {"", ".", "0."},
        {"", ",", "0,"},
        {"7.9", "7.999", "7.99"},
        {"12.3", "12.345", "12.34"},
        {"1", "1a2", "1"},
        {"", "-5", ""},
        {"", "a1", ""},
        {"1,2", "1,25", "1,25"},
        // More than one separator: refused whole, the field keeps what it had.
        {"12", "1,234.50", "12"},
        {"1.2", "1.2.3", "1.2"},
        {"", "1,2,3", ""},
        {"", "42", "42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterNumberInput(c.previous, c.edited), QString::fromUtf8(c.expected)) << c.edited;
}

TEST(NumberParserTest, ValuesAreWrittenBackWithAPoint) {
    EXPECT_EQ(numberInputText(1.75), QStringLiteral("1.75"));
    EXPECT_EQ(numberInputText(2), QStringLiteral("2"));
    EXPECT_EQ(numberInputText(10.5), QStringLiteral("10.5"));
    EXPECT_EQ(numberInputText(100), QStringLiteral("100"));
    EXPECT_EQ(numberInputText(0), QStringLiteral("0"));
}

// The last argument is the number of decimals; without it the filter keeps two, so "0.0185"
// becomes "0.01" instead of "0.018". Zeros are dropped only after the point: 0.5 is not padded to
// "0.500", and 100 keeps its zeros.
TEST(NumberParserTest, AFieldOfThreeDecimalsKeepsThousandths) {
    EXPECT_EQ(filterNumberInput("", "0.0185", 3), QStringLiteral("0.018"));
    EXPECT_EQ(filterNumberInput("", "0.0185"), QStringLiteral("0.01"));
    EXPECT_EQ(numberInputText(0.018, 3), QStringLiteral("0.018"));
    EXPECT_EQ(numberInputText(0.5, 3), QStringLiteral("0.5"));
    EXPECT_EQ(numberInputText(100, 3), QStringLiteral("100"));
    EXPECT_EQ(numberInputText(7, 0), QStringLiteral("7"));
}

// These validators return the given message on failure and nothing on success, so EXPECT_FALSE
// means the input was accepted. Spaces alone count as no input.
TEST(TextValidatorsTest, RequiredAndPositiveNumber) {
    const QString message = QStringLiteral("bad");
    EXPECT_EQ(textValidators::required(QStringLiteral("   "), message), message);
    EXPECT_EQ(textValidators::required(std::nullopt, message), message);
    EXPECT_FALSE(textValidators::required(QStringLiteral(" a "), message));

    for (const char* bad : {"0", "-1", "", "  ", "x", "1,234.5"})
        EXPECT_EQ(textValidators::positiveNumber(QString::fromUtf8(bad), message), message) << bad;
    for (const char* good : {" 2.5 ", "1,5", "0.01"})
        EXPECT_FALSE(textValidators::positiveNumber(QString::fromUtf8(good), message)) << good;
}

// A blank address is accepted, since whether one must be given is a question for required. The
// domain needs a dot and an ending longer than one letter, and accented letters are refused on
// both sides of the @.
TEST(TextValidatorsTest, Email) {
    const auto& en = l10nForLanguage(AppLanguage::en);
    for (const char* valid : {"", "   ", " ana.maria+caja-1@mi-bar.example.com ", "a_b@x.io"})
        EXPECT_FALSE(textValidators::email(en, QString::fromUtf8(valid))) << valid;
    EXPECT_FALSE(textValidators::email(en, std::nullopt));
    for (const char* invalid :
         {"a..b@x.com", "a@x..com", "a@x.c", "a@localhost", "a@@x.com", "a@b@x.com", "josé@x.com", "a@x.cóm"})
        EXPECT_EQ(textValidators::email(en, QString::fromUtf8(invalid)), QStringLiteral("Invalid email"))
            << invalid;
}

TEST(FormGroupTest, ErrorKeysOfControlsAndGroupRules) {
    FormGroup form;
    auto* name = form.addControl("name", QString(), {validators::required()});
    auto* amount = form.addControl("amount", QVariant(), {validators::required(), validators::min(0)});
    auto* passwords = form.addGroup("passwords");
    auto* password = passwords->addControl("password", QStringLiteral("a"));
    auto* confirm = passwords->addControl("confirmPassword", QStringLiteral("b"));
    // The rule belongs to the group because it needs both values, yet its error is put on the
    // confirmation field. The values already differ, so the error must show without a further
    // setValue.
    passwords->addValidator(validators::mustMatch("password", "confirmPassword"));

    EXPECT_EQ(name->firstError(), QStringLiteral("required"));
    EXPECT_EQ(amount->firstError(), QStringLiteral("required"));
    EXPECT_EQ(confirm->firstError(), QStringLiteral("mustMatch"));
    EXPECT_FALSE(form.valid());

    name->setValue(QStringLiteral("Caja"));
    amount->setValue(-1.0);
    EXPECT_EQ(amount->errors(), QStringList{QStringLiteral("min")});
    // min includes its bound, so 0 passes min(0).
    amount->setValue(0.0);
    confirm->setValue(QStringLiteral("a"));
    EXPECT_TRUE(confirm->valid());
    password->setValue(QStringLiteral("z"));
    EXPECT_EQ(confirm->firstError(), QStringLiteral("mustMatch")) << "either side re-runs the rule";
    confirm->setValue(QStringLiteral("z"));
    EXPECT_TRUE(form.valid());

    const QVariantMap expected{{"name", "Caja"},
                               {"amount", 0.0},
                               {"passwords", QVariantMap{{"password", "z"}, {"confirmPassword", "z"}}}};
    EXPECT_EQ(form.rawValue(), expected);
}

// setValidators replaces the rules without running them, so a stored value that breaks a new rule
// stays valid until it is edited. Here the stored price 0 is below 0.001 and still passes.
TEST(FormControlTest, ValidatorsSetWithoutRunningApplyAtTheNextChange) {
    FormGroup form;
    auto* stock = form.addControl("stock");
    auto* price = form.addControl("price", 0.0, {validators::required()});
    stock->setValidators({validators::atLeast(0)});
    price->setValidators({validators::required(), validators::atLeast(0.001)});
    EXPECT_TRUE(stock->valid()) << "an untouched empty stock keeps its validity";
    EXPECT_TRUE(price->valid()) << "a stored 0 passes while left alone";

    stock->setValue(3.0);
    EXPECT_TRUE(stock->valid());
    // atLeast counts an empty value as a failure and reports it under the key "min". The stock
    // began empty too, but was valid then because the rule had not run.
    stock->setValue(QVariant());
    EXPECT_EQ(stock->errors(), QStringList{QStringLiteral("min")}) << "typed then cleared";
    price->setValue(0.0005);
    EXPECT_EQ(price->firstError(), QStringLiteral("min"));
    // Both rules fail on an empty value, and the keys come in the order the validators were given.
    price->setValue(QVariant());
    EXPECT_EQ(price->errors(), (QStringList{QStringLiteral("required"), QStringLiteral("min")}));
    EXPECT_FALSE(form.valid());
}

TEST(FormArrayTest, LinesPathsValuesAndSignals) {
    FormGroup form;
    auto* lines = form.addArray("ingredients");
    int formChanges = 0;
    QObject::connect(&form, &FormGroup::valueChanged, [&] { ++formChanges; });
    for (const double quantity : {1.0, 2.0, 3.0}) {
        // The line's control is added inside the callback, and still the form must see one change
        // per line, not another for the control.
        lines->appendGroup(
            [quantity](FormGroup& line) { line.addControl("quantity", quantity, {validators::required()}); });
    }
    EXPECT_EQ(formChanges, 3) << "each added line is a change of the form";
    EXPECT_EQ(lines->count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* quantity =
            qobject_cast<FormControl*>(form.find(QStringLiteral("ingredients.%1.quantity").arg(i)));
        ASSERT_NE(quantity, nullptr) << i;
        EXPECT_EQ(quantity->value().toDouble(), i + 1.0);
    }
    // Three lines have indexes 0 to 2, so 3 is out of range. A bad index, a part that is not a
    // number and an unknown name all give null.
    EXPECT_EQ(form.find(QStringLiteral("ingredients.3.quantity")), nullptr);
    EXPECT_EQ(form.find(QStringLiteral("ingredients.x")), nullptr);
    EXPECT_EQ(form.find(QStringLiteral("name")), nullptr);

    lines->at(1)->control("quantity")->setValue(QVariant());
    EXPECT_EQ(formChanges, 4) << "a line's change reaches the form";
    EXPECT_FALSE(form.valid());
    form.markAllAsTouched();
    EXPECT_TRUE(lines->at(1)->control("quantity")->touched());

    // The cleared quantity was the only error, so removing its line makes the form valid again.
    // The line of 3.0 moves from index 2 to 1.
    lines->removeAt(1);
    EXPECT_TRUE(form.valid());
    const QVariantMap expected{
        {"ingredients", QVariantList{QVariantMap{{"quantity", 1.0}}, QVariantMap{{"quantity", 3.0}}}}};
    EXPECT_EQ(form.rawValue(), expected) << "the others keep their order";
    lines->clear();
    EXPECT_EQ(form.rawValue(), (QVariantMap{{"ingredients", QVariantList{}}}));
}

} // namespace
} // namespace brixo
