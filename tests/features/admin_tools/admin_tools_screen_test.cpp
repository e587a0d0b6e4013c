/*
 * Drives the admin debug view in a real window and checks its layout, its two confirmation dialogs
 * and the snackbars that report the outcome. A test shows the view through `showView`, presses a
 * button and answers its dialog through `answer`, then reads the result from the shared scope `s`:
 * the generator's run count, the signed-in user, the noted steps and the database. The actions are
 * asynchronous, so results are waited for rather than read straight after the click. The scope has
 * an admin signed in before any view exists.
 */
#include "admin_tools_fixture.h"
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/daos/every_table_rows.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_AdminToolsPlugin)

namespace brixo::test {
namespace {

using Harness = ScreenHarness;

class AdminToolsScreenTest : public ::testing::Test {
protected:
    // The snackbar texts expected below are literal English, so the language is fixed before any
    // view is built. The server is marked as running so that the reset starts from the state of a
    // server PC.
    AdminToolsScreenTest() {
        setCurrentLanguage(AppLanguage::en);
        s.signInAdmin();
        s.server.running = true;
    }
    // The theme is a shared instance that outlives the test, and the layout test ends in dark
    // mode; without this the next test would start dark.
    ~AdminToolsScreenTest() override { BrixoTheme::instance()->setMode(QStringLiteral("light")); }

    // The view gets a bare pointer to `s.tools`, so the window must be gone before the fixture is.
    // The tests keep it in a local `unique_ptr`, which is released before the fixture's members
    // are destroyed.
    std::unique_ptr<QQuickWindow> showView(QSize size = {900, 700}) {
        // The page's surface behind the view, as the route's page draws it.
        auto window = harness.show("import Brixo.AdminTools\nimport Brixo.Theme",
                                   "Rectangle { anchors.fill: parent; color: BrixoTheme.surface }\n"
                                   "AdminDebugView { anchors.fill: parent; tools: testTools; snackbars: bars }\n"
                                   "SnackbarHost { id: bars }",
                                   {{"testTools", QVariant::fromValue(&s.tools)}}, size);
        // A QML error that keeps the view from being created is reported here, before a test looks
        // for its children.
        EXPECT_NE(Harness::find(*window, QStringLiteral("adminDebugView")), nullptr);
        return window;
    }
    // Gives the item's place in window coordinates, so items with different parents can be
    // compared. A missing item gives an empty rectangle, which makes the comparison fail instead
    // of crashing on a null pointer.
    static QRectF boxOf(QQuickWindow& window, const char* name) {
        QQuickItem* item = Harness::find(window, QString::fromLatin1(name));
        return item ? QRectF(item->mapToScene({0, 0}), item->size()) : QRectF();
    }
    // The window's items with its overlay, where the dialogs open.
    static QQuickItem* everything(QQuickWindow& window) { return window.contentItem(); }
    // Presses the button and waits until its dialog is open.
    static bool open(QQuickWindow& window, const char* button, const char* dialogName) {
        // A click that does not reach the button ends the helper at once, without the wait of up
        // to 3 seconds for a dialog that cannot come.
        if (!Harness::click(window, Harness::find(window, QString::fromLatin1(button))))
            return false;
        QObject* dialog = window.findChild<QObject*>(QString::fromLatin1(dialogName));
        const bool opened =
            dialog && QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 3000);
        // Past the opening transition, which scales the buttons.
        QTest::qWait(400);
        return opened;
    }
    // A shown item of the dialog with that text.
    static QQuickItem* inDialog(QQuickWindow& window, const char* dialogName, const QString& text) {
        // The search starts at the dialog's own content item, not at the window. The confirm
        // choice of the generate dialog has the same text as the button on the page, so a search
        // of the whole window could find the button and prove nothing about the dialog.
        QObject* dialog = window.findChild<QObject*>(QString::fromLatin1(dialogName));
        return dialog ? Harness::findText(dialog->property("contentItem").value<QQuickItem*>(), text)
                      : nullptr;
    }
    // Opens the dialog of a button, checks that it offers the choice, and takes it ("positive" or
    // "negative"); the dialog has closed when this returns.
    static void answer(QQuickWindow& window, const char* button, const char* dialogName,
                       const QString& choice, const char* signal) {
        // A failed ASSERT returns from this helper only, and the calling test goes on to its own
        // checks. The macro also needs a function that returns void, so the helper cannot hand
        // back a result.
        ASSERT_TRUE(open(window, button, dialogName));
        ASSERT_NE(inDialog(window, dialogName, choice), nullptr) << choice.toStdString();
        QObject* dialog = window.findChild<QObject*>(QString::fromLatin1(dialogName));
        // The choice is made by raising the dialog's signal by name, not by clicking; the check
        // above only proves that the choice is shown. If the signal does not close the dialog, the
        // wait below runs out and fails.
        QMetaObject::invokeMethod(dialog, signal);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
    }
    static bool snackbarShows(QQuickWindow& window, const QString& text) {
        const bool shown =
            QTest::qWaitFor([&] { return Harness::findText(everything(window), text) != nullptr; }, 5000);
        // A missing snackbar adds every text then found in the window to the failure, joined with
        // "|", so an unexpected error message can be read in the log.
        if (!shown)
            ADD_FAILURE() << Harness::texts(everything(window)).join(u'|').toStdString();
        return shown;
    }
    void expectNoWarnings() {
        EXPECT_TRUE(Harness::warnings().isEmpty()) << Harness::warnings().join(u'\n').toStdString();
    }

    // Declared before the harness and so destroyed after it, because what the harness shows refers
    // to `s.tools`.
    AdminToolsScope s;
    ScreenHarness harness;
};

// Title, muted explanation and the two buttons, 16 px in, 8 and 40 px apart and 12 px from each other,
// wrapping at 400 px; drawn at three widths in both themes.
TEST_F(AdminToolsScreenTest, LaysOutTheTitleTheExplanationAndTheTwoButtons) {
    auto window = showView();
    EXPECT_EQ(Harness::find(*window, QStringLiteral("adminDebugTitle"))->property("text").toString(),
              currentL10n().sHerramientasDeDesarrollo());
    QQuickItem* explanation = Harness::find(*window, QStringLiteral("adminDebugExplanation"));
    EXPECT_EQ(explanation->property("text").toString(),
              currentL10n().sAccionesParaGenerarDatosDePruebaYGestionar());
    EXPECT_EQ(explanation->property("color").value<QColor>(), BrixoTheme::instance()->onSurfaceVariant());
    QQuickItem* generate = Harness::find(*window, QStringLiteral("generateMockDataButton"));
    QQuickItem* remove = Harness::find(*window, QStringLiteral("deleteAllDataButton"));
    EXPECT_EQ(generate->property("iconName").toString(), QStringLiteral("bug_report"));
    EXPECT_EQ(generate->property("text").toString(), currentL10n().sGenerarMockData());
    EXPECT_EQ(remove->property("iconName").toString(), QStringLiteral("delete_forever"));
    EXPECT_EQ(remove->property("text").toString(), currentL10n().sEliminarTodaLaData());
    EXPECT_EQ(remove->property("fill").value<QColor>(), BrixoTheme::instance()->error());

    const QRectF title = boxOf(*window, "adminDebugTitle");
    const QRectF text = boxOf(*window, "adminDebugExplanation");
    EXPECT_EQ(title.topLeft(), QPointF(16, 16));
    // With 16 px on both sides the title is 900 - 32 = 868 px wide, so it fills the row whatever
    // the length of its text.
    EXPECT_EQ(title.width(), 900 - 32);
    EXPECT_DOUBLE_EQ(text.top(), title.bottom() + 8);
    const QRectF first = boxOf(*window, "generateMockDataButton");
    const QRectF second = boxOf(*window, "deleteAllDataButton");
    EXPECT_DOUBLE_EQ(first.top(), text.bottom() + 40);
    EXPECT_DOUBLE_EQ(first.left(), 16);
    EXPECT_DOUBLE_EQ(second.left(), first.right() + 12);
    EXPECT_DOUBLE_EQ(second.top(), first.top());

    // At 400 px only 400 - 32 = 368 px remain for the buttons, so the second one moves under the
    // first, back at the left edge. Both boxes are read again because `boxOf` returns copies from
    // before the resize.
    window->resize(400, 700);
    QTest::qWait(50);
    const QRectF narrowFirst = boxOf(*window, "generateMockDataButton");
    const QRectF narrowSecond = boxOf(*window, "deleteAllDataButton");
    EXPECT_DOUBLE_EQ(narrowSecond.left(), 16);
    EXPECT_DOUBLE_EQ(narrowSecond.top(), narrowFirst.bottom() + 12);

    for (const char* mode : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
        // Two themes at three widths give six pictures, from admin_tools_400_light to
        // admin_tools_1280_dark. The short wait lets the layout follow the new size before the
        // picture is taken.
        for (const int width : {400, 900, 1280}) {
            window->resize(width, 700);
            QTest::qWait(50);
            EXPECT_TRUE(Harness::screenshot(
                *window, QStringLiteral("admin_tools_%1_%2").arg(width).arg(QLatin1String(mode))));
        }
    }
    expectNoWarnings();
}

// Generating asks first: a cancel runs nothing; a confirm runs the generator, reads the signed-in user again
// (the portrait and modules it was given) and says so; a failing generator shows its text.
TEST_F(AdminToolsScreenTest, GenerateAsksFirstThenRunsAndReadsTheSignedInUserAgain) {
    auto window = showView();
    // Taken after the setup, so that the comparison at the end covers only what generating adds;
    // it must add no step of a reset.
    const QStringList stepsBefore = s.steps;
    answer(*window, "generateMockDataButton", "generateMockDataDialog", currentL10n().commonCancel(),
           "negative");
    // Gives a run started by mistake the time to show up; a check straight after the cancel could
    // pass too early.
    QTest::qWait(100);
    EXPECT_EQ(s.generator.runs, 0);

    // The generator changes the rows of the signed-in user u1 directly in the database. The
    // signed-in user was given only the dashboard and settings modules, so the portrait and the
    // pos module can appear in it only if it is read again after the run.
    s.generator.onRun = [this] {
        s.db.execute(QStringLiteral("UPDATE users SET avatar_path = 'user_u1.jpg' WHERE id = 'u1'"));
        s.db.execute(
            QStringLiteral("INSERT INTO permissions (id, user_id, module) VALUES ('p9', 'u1', 'pos')"));
    };
    // Copied before the run: reading the user again must not add an event, as a new sign-in might.
    const std::vector<bool> announcements = s.events;
    answer(*window, "generateMockDataButton", "generateMockDataDialog", currentL10n().sGenerarMockData(),
           "positive");
    EXPECT_TRUE(snackbarShows(*window, QStringLiteral("Mock data generated successfully")));
    EXPECT_TRUE(Harness::screenshot(*window, QStringLiteral("admin_tools_generated")));
    EXPECT_EQ(s.generator.runs, 1);
    const std::optional<UserViewModel> user = s.auth.userNow();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->avatarPath, std::optional<QString>(QStringLiteral("user_u1.jpg")));
    EXPECT_TRUE(user->hasModule(BrixoModules::pos));
    EXPECT_EQ(s.events, announcements);
    EXPECT_EQ(s.steps, stepsBefore);

    // The callback has to go before the second run, or it would insert the permission p9 again.
    s.generator.onRun = nullptr;
    s.generator.failure = QStringLiteral("no space left");
    answer(*window, "generateMockDataButton", "generateMockDataDialog", currentL10n().sGenerarMockData(),
           "positive");
    // The generator is given only "no space left"; the expected message also carries the
    // "Exception: " that is put before it on the way to the snackbar.
    EXPECT_TRUE(
        snackbarShows(*window, QStringLiteral("Error generating mock data: Exception: no space left")));
    expectNoWarnings();
}

// Deleting asks in the destructive dialog; a cancel changes no table, a confirm runs the factory reset, and
// a failing one shows its text.
TEST_F(AdminToolsScreenTest, DeleteAsksInTheDestructiveDialogAndRunsTheReset) {
    // With rows in the tables, equal counts after the cancel show that nothing was deleted; with
    // empty tables the check would pass in any case.
    s.db.run([](Connection& c) { fillEveryTable(c); });
    const auto before = s.db.run([](Connection& c) { return tableCounts(c); });
    auto window = showView();
    ASSERT_TRUE(open(*window, "deleteAllDataButton", "deleteAllDataDialog"));
    QObject* dialog = window->findChild<QObject*>(QStringLiteral("deleteAllDataDialog"));
    EXPECT_EQ(dialog->property("title").toString(), currentL10n().sEliminarTodaLaData());
    EXPECT_TRUE(dialog->property("destructive").toBool());
    for (const QString& expected : {currentL10n().sEstasSeguroEstaAccionEliminaraTodosLosDatos(),
                                    currentL10n().sEliminarTodo(), currentL10n().commonCancel()})
        EXPECT_NE(inDialog(*window, "deleteAllDataDialog", expected), nullptr) << expected.toStdString();
    EXPECT_TRUE(Harness::screenshot(*window, QStringLiteral("admin_tools_delete_dialog")));
    QMetaObject::invokeMethod(dialog, "negative");
    // The count is compared only after a pause, so that a delete started by mistake would have
    // begun to show.
    QTest::qWait(300);
    EXPECT_EQ(s.db.run([](Connection& c) { return tableCounts(c); }), before);
    EXPECT_TRUE(s.steps.isEmpty());

    // The trigger aborts the delete of a currency row, which makes the wipe fail inside the
    // database. It fires per row, so it relies on the table having been filled above.
    s.db.execute(QStringLiteral("CREATE TRIGGER keep_currencies BEFORE DELETE ON currencies "
                                "BEGIN SELECT RAISE(ABORT, 'currencies are kept'); END"));
    answer(*window, "deleteAllDataButton", "deleteAllDataDialog", currentL10n().sEliminarTodo(), "positive");
    // The state is waited for first because the next line builds its expected text from
    // `errorText`, which belongs to the failed run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.reset.state() == FactoryReset::Failed; }, test::loadedWaitMs));
    EXPECT_TRUE(snackbarShows(*window, QStringLiteral("Error deleting data: ") + s.reset.errorText()));

    s.db.execute(QStringLiteral("DROP TRIGGER keep_currencies"));
    // The failed reset has already signed the admin out, so the second attempt needs a new
    // sign-in. That works because the failed wipe left the users in place.
    s.login(QStringLiteral("Jefa"), QStringLiteral("secret"));
    answer(*window, "deleteAllDataButton", "deleteAllDataDialog", currentL10n().sEliminarTodo(), "positive");
    EXPECT_TRUE(snackbarShows(*window, QStringLiteral("Data deleted successfully")));
    EXPECT_EQ(s.db.count(QStringLiteral("users")), 0);
    expectNoWarnings();
}

// While an action runs, both buttons stay enabled.
TEST_F(AdminToolsScreenTest, NeitherButtonIsDisabledWhileItsActionRuns) {
    auto window = showView();
    bool running = false;
    // The callback is called from inside `generateMockData`, so the buttons are looked at while
    // the action is still under way.
    s.generator.onRun = [&] {
        running = true;
        QQuickItem* generate = Harness::find(*window, QStringLiteral("generateMockDataButton"));
        QQuickItem* remove = Harness::find(*window, QStringLiteral("deleteAllDataButton"));
        EXPECT_TRUE(generate->isEnabled());
        EXPECT_TRUE(remove->isEnabled());
    };
    answer(*window, "generateMockDataButton", "generateMockDataDialog", currentL10n().sGenerarMockData(),
           "positive");
    EXPECT_TRUE(snackbarShows(*window, QStringLiteral("Mock data generated successfully")));
    // Proves that the callback ran; otherwise its two checks could be skipped without anyone
    // noticing.
    EXPECT_TRUE(running);
}

} // namespace
} // namespace brixo::test
