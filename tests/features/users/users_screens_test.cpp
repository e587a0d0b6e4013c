/*
 * Loads the users page, the profile page and their dialogs as real QML in a window, on top of the
 * fixture database. Each test shows a piece of QML, opens the dialogs one after another, takes a
 * screenshot of each state and at the end expects that no warnings were collected. The logic
 * behind the screens is hardly touched: the aim is that everything loads, opens and has the right
 * width.
 */
#include "core/l10n/l10n.h"
#include "features/users/avatar_chooser.h"
#include "screen_harness.h"
#include "signal_waits.h"
#include "users_fixture.h"

#include <QDir>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module is registered only if something refers to its plugin, and without
// that its import fails at run time. The macro names a global symbol, so these lines have to stay
// outside the namespace.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_UsersPlugin)

namespace brixo {
namespace {

class UsersScreensTest : public test::UsersFixture {
protected:
    // Together with a1 this makes two users, the count the page test waits for.
    UsersScreensTest() {
        addUser("u1", "José Pérez", UserRole::areaWorker, 200);
        scope.db.addArea("k1", "Cocina");
    }

    // The body is placed next to a SnackbarHost with the id "bars", so the QML passed in can refer
    // to it by that name. The providers, commands and chooser are reachable as testRepositories,
    // testCommands and testChooser.
    std::unique_ptr<QQuickWindow> show(const QByteArray& body, QSize size = {900, 700}) {
        return harness.show("import Brixo.Users", "SnackbarHost { id: bars }\n" + body,
                            {{"testRepositories", QVariant::fromValue(&providers)},
                             {"testCommands", QVariant::fromValue(&commands)},
                             {"testChooser", QVariant::fromValue(&chooser)}},
                            size);
    }
    // On failure the collected warnings are printed, one per line, so the cause can be read from
    // the test output.
    void expectNoWarnings() {
        EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
            << test::ScreenHarness::warnings().join('\n').toStdString();
    }

    test::ScreenHarness harness;
    AvatarChooser chooser{providers, scope.audit, QDir::temp().filePath("brixo_avatars_test")};
};

TEST_F(UsersScreensTest, UsersPageAndItsDialogsLoadWithoutWarnings) {
    auto window = show("UsersView { id: view; anchors.fill: parent; repositories: testRepositories; "
                       "commands: testCommands; snackbars: bars }");
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The list is looked up anew on each poll and may be null, as it need not exist yet
            // when the window appears.
            auto* list = window->findChild<QQuickItem*>("usersList");
            return list && list->property("count").toInt() == 2;
        }, test::loadedWaitMs));
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "users_view"));

    // Stands for the row that the page would pass to its dialogs. A QVariantMap arrives in QML as
    // an object with these keys as properties.
    const QVariantMap jose{{"id", "u1"},
                           {"name", "José Pérez"},
                           {"role", "areaWorker"},
                           {"modules", QStringList{"comandas"}},
                           {"moduleLabels", QStringList{"Orders"}},
                           {"areaIds", QStringList{"k1"}},
                           {"avatarPath", ""}};
    const struct {
        const char* dialog;
        const char* method;
        QVariant argument; // none: a call without one
        const char* shot;
    } dialogs[] = {
        {"userEditorDialog", "showNew", {}, "users_new_user"},
        {"userEditorDialog", "showEdit", jose, "users_edit_user"},
        {"userDetailsDialog", "show", jose, "users_details"},
        {"changePasswordDialog", "show", QString("u1"), "users_change_password"},
        {"deleteUserDialog", "open", {}, "users_delete"},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.shot);
        // findChild() searches by objectName, so the names in the table must match those set in
        // QML.
        QObject* popup = window->findChild<QObject*>(dialog.dialog);
        ASSERT_TRUE(popup);
        // A QML function with untyped parameters takes QVariants, so the argument has to be passed
        // as one for the call to find it. An invalid QVariant in the table selects the call
        // without arguments.
        if (dialog.argument.isValid())
            QMetaObject::invokeMethod(popup, dialog.method, Q_ARG(QVariant, dialog.argument));
        else
            QMetaObject::invokeMethod(popup, dialog.method);
        QTest::qWait(100);
        // The result of invokeMethod() is not looked at, so this check is what reveals a method
        // that is missing or did not open the dialog.
        EXPECT_TRUE(popup->property("visible").toBool());
        EXPECT_TRUE(test::ScreenHarness::screenshot(*window, dialog.shot));
        QMetaObject::invokeMethod(popup, "close");
        // Gives the closing dialog time to disappear, so that it does not show in the next
        // screenshot.
        QTest::qWait(50);
    }
    expectNoWarnings();
}

TEST_F(UsersScreensTest, ProfileInAllThreeLayoutsAndItsDialogs) {
    // One width for each layout: 500 lies below the limit of 600, 800 between 600 and 1024, and
    // 1200 above both.
    for (const int width : {500, 800, 1200}) {
        SCOPED_TRACE(width);
        auto window =
            show("UserProfileContent { anchors.fill: parent; commands: testCommands; chooser: testChooser; "
                 "snackbars: bars; user: ({id: 'a1', name: 'Ana Admin', moduleLabels: ['Dashboard', "
                 "'Point of Sale'], avatarPath: ''}) }\n"
                 "UserProfileDialog { id: dialog; objectName: 'profileDialog'; commands: testCommands;"
                 " chooser: testChooser; user: ({id: 'a1', name: 'Ana Admin', moduleLabels: [], "
                 "avatarPath: ''}) }",
                 {width, 800});
        ASSERT_TRUE(window);
        EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QString("profile_%1").arg(width)));
        auto* dialog = window->findChild<QObject*>("profileDialog");
        QMetaObject::invokeMethod(dialog, "open");
        QTest::qWait(100);
        // At 500 the dialog takes 95 percent, which is 475. At 800 and 1200 it has its fixed width
        // of 600.
        EXPECT_DOUBLE_EQ(dialog->property("width").toDouble(), width >= 800 ? 600 : width * 0.95);
        EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QString("profile_dialog_%1").arg(width)));
        // The profile dialog is closed before the password dialog opens, so the two are not
        // stacked.
        QMetaObject::invokeMethod(dialog, "close");
        auto* own = window->findChild<QObject*>("ownPasswordDialog");
        ASSERT_TRUE(own);
        QMetaObject::invokeMethod(own, "show", Q_ARG(QVariant, QVariant("a1")));
        QTest::qWait(100);
        EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QString("own_password_%1").arg(width)));
    }
    expectNoWarnings();
}

} // namespace
} // namespace brixo
