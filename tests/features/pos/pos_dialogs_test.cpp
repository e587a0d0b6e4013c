/*
 * Drives the counter's dialogs through a real QML scene, from key presses and clicks to the
 * signals and texts that result. The harness shows a QML snippet, the tests find items by object
 * name, act on them and wait for the opened or visible property before going on. Handlers in the
 * snippet store what a dialog reports in root properties, which the tests read back. Lists are put
 * straight into the models, so no database is involved. The theme and language outlive a single
 * test, so the fixture sets or restores them around each one.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/models/payment_method_model.h"
#include "features/pos/customer_picker_model.h"
#include "features/pos/payment_dialog_model.h"
#include "pos_view_helpers.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// These register statically linked QML plugins, without which the imports in the snippets could
// not be resolved. The macros have to stay outside the namespaces.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_PosPlugin)

namespace brixo {
namespace {

using test::click;
using test::named;
using test::save;
using test::theme;

// Key events go to the item with active focus, so the field takes it first. Sending one key at a
// time lets input rules act on each step, as for a user. The text is added to what the field
// already holds, and it must be Latin-1: toLatin1() turns other characters into 0.
void type(QQuickWindow& window, QQuickItem* field, const QString& text) {
    field->forceActiveFocus();
    for (const QChar c : text)
        QTest::keyClick(&window, c.toLatin1());
}

// The class name of a QML type carries a generated suffix, so only its beginning can be compared.
// A dialog that exists but is hidden does not count as asked.
bool discardAsked(QQuickWindow& window) {
    const QList<QObject*> objects = window.findChildren<QObject*>();
    return std::any_of(objects.begin(), objects.end(), [](const QObject* dialog) {
        return QString(dialog->metaObject()->className()).startsWith("DiscardChangesDialog") &&
               dialog->property("visible").toBool();
    });
}

CurrencyViewModel currency(const QString& code, double rate, bool isBase = false) {
    return {code.toLower(), code, code + QStringLiteral(" name"), rate, code == "EUR" ? "€" : "$", isBase};
}

// GoogleTest builds a new fixture for each test, so each gets its own harness. Any warning
// collected by the harness fails the test in TearDown, even when its own checks passed.
class PosDialogsTest : public testing::Test {
protected:
    void SetUp() override { setCurrentLanguage(AppLanguage::en); }
    void TearDown() override {
        // The theme is a singleton; a test that ended in dark mode would otherwise pass it on to
        // the next.
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
        EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
            << test::ScreenHarness::warnings().join('\n').toStdString();
    }
    test::ScreenHarness harness;
};

// Goes through four openings of one dialog: cancelled while loading, filled in under each theme,
// and confirmed once with a double press.
TEST_F(PosDialogsTest, PaymentDialogStatesTypingAndOneConfirmation) {
    auto window = harness.show("import Brixo.Pos", "PaymentDialog { id: dialog }", {}, {800, 800});
    ASSERT_TRUE(window);
    auto* dialog = window->findChild<QObject*>("paymentDialog");
    ASSERT_TRUE(dialog);
    const auto openDialog = [&] {
        // A QML function with untyped parameters takes each argument as a QVariant, so the total
        // has to be wrapped as one.
        QMetaObject::invokeMethod(dialog, "show", Q_ARG(QVariant, 10.0));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs));
        // Read again at each opening; a pointer kept from an earlier one must not be used for the
        // next.
        return qvariant_cast<PaymentDialogModel*>(dialog->property("model"));
    };
    // The fields of the current opening (an earlier one may not be gone yet).
    const auto field = [&](const char* name) {
        return named(qvariant_cast<QQuickItem*>(dialog->property("form")), name);
    };

    // Still loading: Cancel closes at once.
    PaymentDialogModel* model = openDialog();
    ASSERT_TRUE(model);
    // Nothing has given the model its lists yet, so it stays in this state until the test sets
    // them.
    EXPECT_EQ(model->state(), PaymentDialogModel::Loading);
    click(*window, named(window->contentItem(), "paymentCancel"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));

    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        model = openDialog();
        // The order fixes the indexes used below: 1 is EUR, 2 is the currency with rate 0.
        model->setCurrencies({currency("USD", 1, true), currency("EUR", 1.1), currency("ZRO", 0)});
        model->setMethods({{"cash", "Efectivo", 0xF266, 0xFF4CAF50, false, true, true, 0},
                           {"card", "Tarjeta", 0xF19C, 0xFF2196F3, true, true, true, 1}});
        model->setProperty("currencyIndex", 1);
        auto* amount = field("paymentAmount");
        ASSERT_TRUE(amount);
        // The third decimal is refused while typing: after "12.34" the 5 changes nothing.
        type(*window, amount, "12.345");
        EXPECT_EQ(amount->property("text").toString(), "12.34");
        EXPECT_EQ(field("paymentTotalInCurrency")->property("text").toString(), "Total to pay in EUR: 9.09");
        save(*window, "payment_form_" + theme());
        model->setProperty("methodIndex", 1);
        save(*window, "payment_evidence_" + theme());
        // The rate of 0 does no harm while the card method is chosen, which settles in the base
        // currency; going back to cash brings up the invalid-rate view.
        model->setProperty("currencyIndex", 2);
        model->setProperty("methodIndex", 0);
        // In that view the confirm button is absent, not merely disabled.
        EXPECT_FALSE(named(window->contentItem(), "paymentConfirm"));
        save(*window, "payment_invalid_rate_" + theme());
        // Hidden through the property and not through Cancel, so the next round does not depend on
        // how a half-filled form is closed.
        dialog->setProperty("visible", false);
    }

    model = openDialog();
    model->setCurrencies({currency("USD", 1, true)});
    model->setMethods({{"cash", "Efectivo", 0xF266, 0xFF4CAF50, false, true, true, 0}});
    auto* amount = field("paymentAmount");
    type(*window, amount, "abc");
    EXPECT_EQ(amount->property("text").toString(), "");
    auto* exact = field("paymentExact");
    ASSERT_TRUE(exact);
    // The form lays itself out once the lists arrive.
    QTest::qWait(100);
    // A click is aimed at the position of the item, so the layout has to be settled before it.
    click(*window, exact);
    EXPECT_EQ(amount->property("text").toString(), "10.00");
    // The dialog is a QML type with no C++ class to name, so the spy needs the string form of the
    // signal.
    QSignalSpy confirmed(dialog, SIGNAL(confirmed(QVariant)));
    auto* confirm = named(window->contentItem(), "paymentConfirm");
    click(*window, confirm);
    // The second press comes before anything has answered the first. The model is locked by then,
    // so it must not report a second payment.
    click(*window, confirm);
    EXPECT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.front().front().toMap().value("amountPaid").toDouble(), 10.0);
    EXPECT_FALSE(confirm->isEnabled());
    // The payment was refused: the dialog stays, and Cancel closes it without the discard question.
    type(*window, amount, "5");
    click(*window, named(window->contentItem(), "paymentCancel"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
    EXPECT_FALSE(discardAsked(*window));
}

// The chip reports a discount and the handlers in the snippet write it back to typeName and value.
// The label therefore changes through the owner's properties, and the test covers the whole round
// trip.
TEST_F(PosDialogsTest, DiscountChipAndDialog) {
    auto window =
        harness.show("import Brixo.Pos",
                     "property var lastApplied: null\n"
                     "DiscountChip { id: chip; x: 20; y: 20; typeName: ''; value: 0\n"
                     "  onApplyDiscount: (t, v) => { lastApplied = [t, v]; typeName = t; value = v }\n"
                     "  onClearDiscount: { typeName = ''; value = 0 } }",
                     {}, {600, 700});
    ASSERT_TRUE(window);
    auto* label = named(window->contentItem(), "discountChipLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), "Descuento");
    click(*window, named(window->contentItem(), "discountChip"));
    auto* dialog = window->findChild<QObject*>("discountDialog");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs));
    // Under load the dialog may still be laying itself out when it reports opened.
    QTest::qWait(150);
    auto* field = named(window->contentItem(), "discountValue");
    // After 1, 0 and 1 the field is empty and not left at 10: a percentage above 100 clears what
    // was typed.
    type(*window, field, "101");
    EXPECT_EQ(field->property("text").toString(), "");
    // The tiles reflow while the dialog settles under load: press this one by its own signal.
    QMetaObject::invokeMethod(named(window->contentItem(), "discountTile_10"), "clicked");
    // The tile fills the field with one decimal, and the label later takes the same form with a
    // percent sign.
    EXPECT_EQ(field->property("text").toString(), "10.0");
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(mode);
        save(*window, "discount_dialog_" + theme());
    }
    BrixoTheme::instance()->setMode("light");
    click(*window, named(window->contentItem(), "discountApply"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
    EXPECT_EQ(label->property("text").toString(), "10.0%");
    // Applying closes the dialog with a changed value, which must not count as discarding it.
    EXPECT_FALSE(discardAsked(*window));
    click(*window, named(window->contentItem(), "discountClear"));
    EXPECT_EQ(label->property("text").toString(), "Descuento");
}

// Takes the three dialogs in turn within one window, waiting for each to close before the next is
// opened, since a dialog still on screen could catch the clicks meant for another. The root
// properties picked, added and note hold what each of them reported.
TEST_F(PosDialogsTest, CustomerPickerNewCartAndNoteDialogs) {
    auto window =
        harness.show("import Brixo.Pos",
                     "property var picked: null\nproperty var added: []\nproperty var note: undefined\n"
                     "SnackbarHost { id: bars }\n"
                     "CustomerPickerDialog { id: picker; onCustomerSelected: (id, name) => picked = id }\n"
                     "Row { y: 10; AddCartInstance { snackbars: bars; onAddInstance: name => added = "
                     "added.concat([name]) }\n"
                     "  CartInstanceTab { name: 'Cliente 1'; active: true }\n"
                     "  CartInstanceTab { objectName: 'otherTab'; name: 'Mesa 2'; deletable: true } }\n"
                     "CartItemNotes { objectName: 'notes'; y: 80; width: 300; productId: 'p1'; notes: ''\n"
                     "  onNoteEdited: (id, text) => note = text }",
                     {}, {700, 700});
    ASSERT_TRUE(window);
    QObject* root = window.get();

    auto* picker = window->findChild<QObject*>("customerPickerDialog");
    QMetaObject::invokeMethod(picker, "show");
    auto* customers = qvariant_cast<CustomerPickerModel*>(picker->property("picker"));
    ASSERT_TRUE(customers);
    // The braces give the members not set below a defined value.
    Customer ana{}, jose{}, bruno{};
    ana.id = "c1", ana.name = QString::fromUtf8("Ana María"), ana.phone = "555-0101";
    jose.id = "c2", jose.name = QString::fromUtf8("José");
    bruno.id = "c3", bruno.name = "Bruno";
    // Set after show, straight into the dialog's own model, so the rows are known without a
    // repository.
    customers->setCustomers({ana, jose, bruno});
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, test::loadedWaitMs));
    EXPECT_EQ(named(window->contentItem(), "customerList")->height(), 168);
    save(*window, "customer_picker_" + theme());
    // The search tells accents apart: "jose" does not find "José", so the empty notice appears.
    type(*window, named(window->contentItem(), "customerSearch"), "jose");
    EXPECT_TRUE(named(window->contentItem(), "customerEmpty"));
    QMetaObject::invokeMethod(picker, "show");
    // Matching ignores case, so "ana" finds "Ana María". Neither of the other names contains it,
    // which leaves a single row.
    customers->setQuery("ana");
    // The list needs a turn of the event loop to rebuild its rows for the new query.
    QTest::qWait(50);
    auto* list = qobject_cast<QQuickItem*>(named(window->contentItem(), "customerList"));
    ASSERT_TRUE(list);
    // The first child of the list is its content item, and the first child of that is the row to
    // click.
    click(*window, list->childItems().front()->childItems().front());
    EXPECT_EQ(root->property("picked").toString(), "c1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->property("visible").toBool(); }, test::loadedWaitMs));

    click(*window, named(window->contentItem(), "addCartInstance"));
    auto* newCart = window->findChild<QObject*>("newCartDialog");
    ASSERT_TRUE(QTest::qWaitFor([&] { return newCart->property("opened").toBool(); }, test::loadedWaitMs));
    auto* name = named(window->contentItem(), "newCartName");
    // One letter is not enough for a name: Create leaves the dialog open and reports nothing.
    type(*window, name, "A");
    click(*window, named(window->contentItem(), "newCartCreate"));
    EXPECT_TRUE(newCart->property("visible").toBool());
    save(*window, "new_cart_refused_" + theme());
    // Setting the property replaces the refused "A"; typing would have added to it.
    name->setProperty("text", "  Mesa 2  ");
    click(*window, named(window->contentItem(), "newCartCreate"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !newCart->property("visible").toBool(); }, test::loadedWaitMs));
    // A single entry shows that the refused attempt was not reported. The name arrives with its
    // outer spaces, so any trimming is up to the receiver.
    EXPECT_EQ(root->property("added").toStringList(), QStringList{"  Mesa 2  "});
    // A second opening starts empty.
    click(*window, named(window->contentItem(), "addCartInstance"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return newCart->property("opened").toBool(); }, test::loadedWaitMs));
    EXPECT_EQ(named(window->contentItem(), "newCartName")->property("text").toString(), "");
    save(*window, "new_cart_" + theme());
    // Closes by the dialog's own request with an empty argument, the field being untouched this
    // time.
    QMetaObject::invokeMethod(newCart, "requestClose", Q_ARG(QVariant, QVariant()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !newCart->property("visible").toBool(); }, test::loadedWaitMs));

    click(*window, named(window->contentItem(), "notes"));
    auto* notes = window->findChild<QObject*>("noteDialog");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->property("opened").toBool(); }, test::loadedWaitMs));
    // Unlike the cart name, the note is trimmed before it is reported, as the last check shows.
    type(*window, named(window->contentItem(), "noteField"), "  sin sal ");
    save(*window, "note_dialog_" + theme());
    click(*window, named(window->contentItem(), "noteSave"));
    EXPECT_EQ(root->property("note").toString(), "sin sal");
}

// The buttons with a text in the visual tree from item on whose text is shown in capitals.
QStringList capitalisedButtons(QQuickItem* item) {
    // Walks the tree depth first and collects the texts themselves, so that a failure can name the
    // buttons. The item must not be null, as it is used at once.
    QStringList found;
    // The type is tested by name because QQuickAbstractButton is a private Qt class. A hidden
    // button is left out, so the dialog has to be open when this is called.
    if (item->isVisible() && item->inherits("QQuickAbstractButton") &&
        !item->property("text").toString().isEmpty() &&
        item->property("font").value<QFont>().capitalization() == QFont::AllUppercase)
        found.append(item->property("text").toString());
    for (QQuickItem* child : item->childItems())
        found.append(capitalisedButtons(child));
    return found;
}

// Every dialog of the counter writes its actions as given, with the kit's buttons: none in capitals.
TEST_F(PosDialogsTest, DialogActionsAreTheKitsButtons) {
    auto window = harness.show("import Brixo.Pos",
                               "PaymentDialog {}\nDiscountDialog {}\nCustomerPickerDialog {}\nNoteDialog {}",
                               {}, {800, 800});
    ASSERT_TRUE(window);
    // Each show function takes its own arguments, so each entry brings the call that opens its
    // dialog.
    const struct {
        const char* dialog;
        std::function<void(QObject*)> open;
    } dialogs[] = {
        {"paymentDialog", [](QObject* d) { QMetaObject::invokeMethod(d, "show", Q_ARG(QVariant, 10.0)); }},
        {"discountDialog",
         [](QObject* d) {
             QMetaObject::invokeMethod(d, "show", Q_ARG(QVariant, QString()), Q_ARG(QVariant, 0.0));
         }},
        {"customerPickerDialog", [](QObject* d) { QMetaObject::invokeMethod(d, "show"); }},
        {"noteDialog", [](QObject* d) { QMetaObject::invokeMethod(d, "show", Q_ARG(QVariant, QString())); }},
    };
    for (const auto& d : dialogs) {
        auto* dialog = window->findChild<QObject*>(d.dialog);
        ASSERT_TRUE(dialog) << d.dialog;
        d.open(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, test::loadedWaitMs)) << d.dialog;
        // Starts at the content item of the dialog, so that buttons elsewhere in the window do not
        // count.
        const QStringList capitals =
            capitalisedButtons(qvariant_cast<QQuickItem*>(dialog->property("contentItem")));
        EXPECT_TRUE(capitals.isEmpty()) << d.dialog << ": " << capitals.join(", ").toStdString();
        QMetaObject::invokeMethod(dialog, "close");
        // Waits until the dialog is gone, so that no two of them are open at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
    }
}

// Choosing a strategy is a request: the item hands out an answer function with it, and the snippet
// keeps that in respond. Answering false has to put the dropdown back to the strategy the line
// still holds.
TEST_F(PosDialogsTest, ARefusedStrategyShowsTheLineOwnAgain) {
    auto window =
        harness.show("import Brixo.Pos",
                     "property var respond: null\n"
                     "property var lineA: ({ productId: 'pa', productName: 'Alfa', areaId: 'k', "
                     "sendStrategy: 'notSent' })\n"
                     "CartItemSendStrategy { objectName: 'strategyA'; width: 300; line: lineA\n"
                     "  cartLines: [lineA, { productId: 'pb', productName: 'Beta', areaId: 'k' },\n"
                     "              { productId: 'pc', productName: 'Cafe', areaId: '' }]\n"
                     "  onSendStrategyChanged: (id, strategy, dependsOn, answer) => respond = answer }\n"
                     "CartItemSendStrategy { objectName: 'strategyC'; y: 120; width: 300\n"
                     "  line: ({ productId: 'pc', productName: 'Cafe', areaId: '' }) }",
                     {}, {400, 300});
    ASSERT_TRUE(window);
    auto* a = named(window->contentItem(), "strategyA");
    auto* dropdown = named(a, "sendStrategy");
    ASSERT_TRUE(dropdown);
    EXPECT_EQ(dropdown->property("count").toInt(), 3);
    EXPECT_EQ(dropdown->property("displayText").toString(), "Not rushed");
    // Setting currentIndex from code does not emit activated, which stands for a choice by the
    // user. The test therefore does both, leaving the dropdown as it would be after a real
    // selection.
    QMetaObject::invokeMethod(dropdown, "activated", Q_ARG(int, 2));
    dropdown->setProperty("currentIndex", 2);
    // A JavaScript function held in a var property reaches C++ as a QJSValue; the check makes sure
    // the handler ran and stored one.
    QJSValue respond = window->property("respond").value<QJSValue>();
    ASSERT_TRUE(respond.isCallable());
    respond.call({QJSValue(false)});
    // The sendStrategy of lineA was 'notSent' throughout, which is index 0, so the 2 set above
    // must not remain.
    EXPECT_EQ(dropdown->property("currentIndex").toInt(), 0);
    // This line has an empty areaId, so it gets the noRush item in place of a dropdown.
    auto* c = named(window->contentItem(), "strategyC");
    EXPECT_TRUE(named(c, "noRush"));
    EXPECT_FALSE(named(c, "sendStrategy"));
}

} // namespace
} // namespace brixo
