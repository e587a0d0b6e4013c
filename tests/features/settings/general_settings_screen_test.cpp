/*
 * Shows the general settings view in a real window, with Spanish as the default language, and
 * checks its column layout, its theme list and its field and logo feedback. The fixture hands the
 * view its settings state and repositories as named QML values, and items are then looked up by
 * object name. Input is imitated through focus changes and invoked QML methods, and results are
 * awaited through the event loop. Tests also require that the harness collected no warnings, so a
 * broken binding fails them even when the checked items look right.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML modules are registered only if their plugin is referenced from the
// program, so an import of a module left out here could not be resolved at run time.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_SettingsPlugin)

namespace brixo {
namespace {

class GeneralSettingsScreenTest : public testing::Test {
protected:
    GeneralSettingsScreenTest() { setCurrentLanguage(AppLanguage::es); }
    // Language and theme mode are process-wide, so both are put back for tests that run later in
    // the same binary.
    ~GeneralSettingsScreenTest() override {
        setCurrentLanguage(AppLanguage::en);
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
    }

    // Loads the view filling a window of the given size, with a snackbar host stacked above it by
    // z: 1. The language must be set before this call if the test wants the first texts in it.
    std::unique_ptr<QQuickWindow> showView(QSize size) {
        auto window = harness.show("import Brixo.Settings",
                                   "SnackbarHost { id: bars; z: 1 }\nGeneralSettingsView { objectName: \"view\"; "
                                   "anchors.fill: parent; appSettings: testSettings; repositories: testRepositories; "
                                   "snackbars: bars }",
                                   {{"testSettings", QVariant::fromValue(&settings)},
                                    {"testRepositories", QVariant::fromValue(&providers)}},
                                   size);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed load is
        // recorded here and the test goes on.
        EXPECT_NE(test::ScreenHarness::find(*window, QStringLiteral("businessSection")), nullptr);
        return window;
    }
    // Gives the item's rectangle in scene coordinates, so boxes of items with different parents
    // can be compared. A name that is not found gives an empty rectangle at the origin.
    static QRectF boxOf(QQuickWindow& window, const char* name) {
        QQuickItem* item = test::ScreenHarness::find(window, QString::fromLatin1(name));
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    }

    // The window is a local of each test and goes away before these members, which the view's
    // bindings refer to.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppSettingsState settings{providers};
    test::ScreenHarness harness;
};

// The content is the view less its 16 px margins on each side.
TEST_F(GeneralSettingsScreenTest, CardsStandInTwoColumnsFromAContentWidthOf1024) {
    auto window = showView({1024, 900});
    // Gives the layout time to settle before positions are read.
    QTest::qWait(50);
    const QRectF business = boxOf(*window, "businessSection");
    const QRectF appearance = boxOf(*window, "appearanceSection");
    const QRectF updates = boxOf(*window, "updatesSection");
    // Two columns: appearance stands to the right of business on the same top edge, and updates
    // starts the next row under business.
    EXPECT_GT(appearance.left(), business.right());
    EXPECT_DOUBLE_EQ(appearance.top(), business.top());
    EXPECT_DOUBLE_EQ(updates.left(), business.left());
    EXPECT_GT(updates.top(), business.bottom());
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QStringLiteral("general_settings_1024")));

    // The same window is resized, so this also checks that a live view changes its layout. At 1023
    // the three cards share one left edge and follow each other downwards.
    window->resize(1023, 900);
    QTest::qWait(50);
    const QRectF narrowBusiness = boxOf(*window, "businessSection");
    const QRectF narrowAppearance = boxOf(*window, "appearanceSection");
    const QRectF narrowUpdates = boxOf(*window, "updatesSection");
    EXPECT_DOUBLE_EQ(narrowAppearance.left(), narrowBusiness.left());
    EXPECT_GT(narrowAppearance.top(), narrowBusiness.bottom());
    EXPECT_GT(narrowUpdates.top(), narrowAppearance.bottom());
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty()) << test::ScreenHarness::warnings().join(u'\n').toStdString();
}

// The theme entries read the same in every language; a screen reader hears the system entry in the user's.
TEST_F(GeneralSettingsScreenTest, TheThemeListSaysItsSystemEntryInTheUsersLanguage) {
    // Replaces the fixture's Spanish before the view is built, so the spoken names are expected in
    // English while the shown ones stay Spanish.
    setCurrentLanguage(AppLanguage::en);
    auto window = showView({1024, 900});
    QQuickItem* choice = test::ScreenHarness::find(*window, QStringLiteral("settingChoice_Theme"));
    ASSERT_NE(choice, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(choice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Theme"));
    auto* popup = choice->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    QMetaObject::invokeMethod(popup, "open");
    // A popup reports opened only once its enter transition has finished, and its list entries are
    // looked up after that.
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, test::loadedWaitMs));
    QStringList shown;
    QStringList spoken;
    for (int index = 0; index < 3; ++index) {
        QQuickItem* entry = nullptr;
        // itemAtIndex gives null for an entry the list has not created, so each result is asserted
        // before its properties are read.
        QMetaObject::invokeMethod(popup->property("contentItem").value<QObject*>(), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
        ASSERT_NE(entry, nullptr) << index;
        shown.append(entry->property("text").toString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry);
        // A missing accessible interface adds an empty text, which keeps the list at three entries
        // and makes the comparison below show which one is missing.
        spoken.append(accessible ? accessible->text(QAccessible::Name) : QString());
    }
    EXPECT_EQ(shown, (QStringList{"Sistema", "Claro", "Oscuro"}));
    EXPECT_EQ(spoken, (QStringList{"System", "Light", "Dark"}));
    QTest::qWait(400);
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QStringLiteral("general_settings_theme_list")));
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty()) << test::ScreenHarness::warnings().join(u'\n').toStdString();
}

TEST_F(GeneralSettingsScreenTest, LeavingABlankNameShowsTheErrorAndTheLogoTileShowsItsIcon) {
    auto window = showView({800, 900});
    QQuickItem* placeholder = test::ScreenHarness::find(*window, QStringLiteral("logoPlaceholder"));
    ASSERT_NE(placeholder, nullptr);
    // With no logo stored, the tile shows the store icon and the button offers an upload.
    EXPECT_EQ(placeholder->property("name").toString(), QStringLiteral("store"));
    QQuickItem* button = test::ScreenHarness::find(*window, QStringLiteral("logoPickButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Subir"));

    QQuickItem* name = test::ScreenHarness::find(*window, QStringLiteral("settingField_Nombre del negocio"));
    ASSERT_NE(name, nullptr);
    name->forceActiveFocus();
    // Setting the text from code does not emit textEdited, which Qt Quick's text inputs keep for
    // user edits, so it is invoked by hand.
    name->setProperty("text", QStringLiteral("   "));
    QMetaObject::invokeMethod(name, "textEdited");
    // Moving the focus to the address field makes the name field lose it, and leaving is what
    // brings up the error for a blank name.
    test::ScreenHarness::find(*window, QStringLiteral("settingField_Dirección"))->forceActiveFocus();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return test::ScreenHarness::findText(window->contentItem(),
                                                 QStringLiteral("El nombre del negocio es obligatorio")) != nullptr;
        }, test::loadedWaitMs));

    // The stored text is valid Base64, but its bytes are no picture. The tile must then show the
    // broken image icon, not the one for a missing logo.
    scope.db.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('businessLogo', ?)"),
                     {QString::fromLatin1(QByteArray("no picture").toBase64())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return placeholder->property("name").toString() == u"broken_image"; }, test::loadedWaitMs));
    // A broken logo still counts as a stored one, so the button offers to change it.
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Cambiar"));
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty()) << test::ScreenHarness::warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace brixo
