/*
 * Shows the working-turn dialogs in real QML windows and checks them through object names and
 * properties. The fixture exposes the turn state to the engine, and showDialog builds a window
 * with the dialog host, asks it to show and waits until the dialog has opened. The same request
 * yields the opening dialog when no turn is open and the closing dialog when one is, so a test
 * must seed its turn, and see it arrive in the state, before it calls showDialog.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/database/wait_for_task.h"
#include "screen_harness.h"
#include "signal_waits.h"
#include "working_turns/turn_fixture.h"

#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML modules need these imports: they pull each plugin into the binary, and
// without them the matching QML import would fail at run time.
Q_IMPORT_QML_PLUGIN(Brixo_WorkingTurnsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_SessionPlugin)

namespace brixo::test {
namespace {

class TurnDialogsQmlTest : public testing::Test {
protected:
    TurnDialogsQmlTest() {
        setCurrentLanguage(AppLanguage::en);
        // Set before any window is created, since the host's "turns: currentTurn" binding looks
        // the name up in this context. The engine does not take ownership; the fixture's scope
        // keeps the object.
        quick.engine().rootContext()->setContextProperty(QStringLiteral("currentTurn"), &scope.turns);
        scope.signIn("c1", UserRole::cashier);
    }

    // The host in a window, asked for its dialog as the shift control asks.
    QObject* showDialog(std::unique_ptr<QQuickWindow>& window, const char* name, QSize size = {900, 700}) {
        // The window goes into the caller's pointer and must outlive the use of the returned
        // dialog, which lives inside it.
        window = quick.show("import Brixo.WorkingTurns\nimport Brixo.Session",
                            "WorkingTurnDialogHost { id: host; objectName: 'host'; turns: currentTurn }", {}, size);
        if (!window)
            return nullptr;
        QObject* host = window->findChild<QObject*>("host");
        QMetaObject::invokeMethod(host, "show", Qt::DirectConnection);
        QObject* dialog = nullptr;
        // The unsaved-changes guard arms once the dialog is open, after its enter transition.
        const bool opened = QTest::qWaitFor([&] {
            // Searched again on each poll, because the dialog may not exist yet when show returns.
            dialog = window->findChild<QObject*>(QString::fromLatin1(name));
            return dialog && dialog->property("opened").toBool();
        });
        // Null covers both a dialog that never appeared and one that never finished opening, so
        // callers assert on it first.
        return opened ? dialog : nullptr;
    }

    ScreenHarness quick;
    TurnScope scope;
};

TEST_F(TurnDialogsQmlTest, TheOpenDialogAsksBeforeDroppingTypedValues) {
    std::unique_ptr<QQuickWindow> window;
    QObject* dialog = showDialog(window, "openWorkingTurnDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_TRUE(ScreenHarness::screenshot(*window, QStringLiteral("OpenWorkingTurnDialog")));
    auto* guard = qvariant_cast<QObject*>(dialog->property("guard"));
    ASSERT_TRUE(guard);
    auto* confirm = ScreenHarness::findNamed(window->contentItem(), "confirmButton");
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(confirm->isEnabled()) << "no amount yet";

    // Takes the form control behind the input and sets its value directly, which avoids simulating
    // key presses and number formatting.
    auto* amount = qvariant_cast<QObject*>(
        ScreenHarness::findNamed(window->contentItem(), "amountInput")->property("control"));
    amount->setProperty("value", 0.0);
    QTest::qWait(20);
    EXPECT_TRUE(confirm->isEnabled()) << "zero is an amount";
    // An untyped parameter of a QML function is a QVariant to the meta-object system, so the call
    // needs one argument of exactly that type to be matched.
    QMetaObject::invokeMethod(dialog, "requestClose", Q_ARG(QVariant, QVariant()));
    QTest::qWait(50);
    EXPECT_TRUE(dialog->property("visible").toBool()) << "the discard question comes first";
    EXPECT_EQ(guard->property("state").toInt(), 2) << "prompting";
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The lines above the expected cash add up to it; the sales of every method stand apart.
TEST_F(TurnDialogsQmlTest, TheCloseDialogShowsTheLinesThatMakeUpTheExpectedCash) {
    scope.addOpenTurn("t1", "c1", 100.0);
    scope.addSale("t1", 250.50, "Efectivo");
    scope.addSale("t1", 40.00, "Tarjeta");
    scope.db.execute("UPDATE working_turns SET accumulated_sales = 290.50");
    // The seeded turn has to reach the state first, or the host would show the opening dialog
    // instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scope.turns.open(); }, test::loadedWaitMs));
    std::unique_ptr<QQuickWindow> window;
    QObject* dialog = showDialog(window, "closeWorkingTurnDialog");
    ASSERT_TRUE(dialog);
    // Reads through the window variable by reference, so it follows each new window in the loop
    // below. A missing row gives -1, which equals none of the expected amounts, so polling can
    // start before the rows exist.
    auto amountOf = [&](const char* row) {
        QQuickItem* item = ScreenHarness::findNamed(window->contentItem(), row);
        return item ? item->property("amount").toDouble() : -1.0;
    };
    // Waiting for the sum lets the remaining rows be read at once: 100.00 + 250.50 = 350.50, while
    // the turn's sales add the 40.00 by card and show 290.50.
    EXPECT_TRUE(QTest::qWaitFor([&] { return amountOf("expectedCash") == 350.50; }, test::loadedWaitMs));
    EXPECT_DOUBLE_EQ(amountOf("initialCash"), 100.0);
    EXPECT_DOUBLE_EQ(amountOf("cashSales"), 250.50);
    EXPECT_DOUBLE_EQ(amountOf("turnSales"), 290.50);
    // The host drops a dialog once it closed; the window goes after it.
    const auto closeAndDrop = [&window](QObject* shown) {
        // A QPointer turns null when its object is destroyed, which tells a dropped dialog from
        // one that is merely hidden.
        const QPointer<QObject> dialog(shown);
        QMetaObject::invokeMethod(shown, "close");
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, test::loadedWaitMs));
        // Must follow the wait: destroying the window first would take the dialog with it, and the
        // check would no longer show that the host drops it.
        window.reset();
    };
    closeAndDrop(dialog);

    // Nothing of it cut at the three widths, in both themes.
    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        for (const int width : {400, 900, 1280}) {
            // Every combination of theme and width gets a fresh window and dialog, six in all,
            // each with its own picture such as CloseWorkingTurnDialog_light_400.
            QObject* shown = showDialog(window, "closeWorkingTurnDialog", {width, 760});
            ASSERT_TRUE(shown);
            EXPECT_TRUE(QTest::qWaitFor([&] { return amountOf("expectedCash") == 350.50; }, test::loadedWaitMs));
            EXPECT_TRUE(ScreenHarness::screenshot(
                *window, QStringLiteral("CloseWorkingTurnDialog_%1_%2").arg(QLatin1String(mode)).arg(width)));
            closeAndDrop(shown);
        }
    }
    // The theme is a shared instance that outlives this test, so the mode is put back for the
    // tests that run after it.
    BrixoTheme::instance()->setMode(QStringLiteral("light"));
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo::test
