/*
 * Renders the working-turn history page in a QML window, first with two turns and then with a
 * search that matches neither. The controls are driven through their signals instead of mouse and
 * keyboard, and each state is captured as a picture.
 */
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_WorkingTurnsHistoryPlugin)

namespace brixo {
namespace {

TEST(WorkingTurnsHistoryScreensTest, HistoryPageWithItsFiltersOpenAndEmpty) {
    setCurrentLanguage(AppLanguage::en);
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    scope.db.addUser("u1", "Lucía");
    scope.db.addWorkingTurn("t1", "u1", 1772438400);
    // Starts 86,400 seconds, one day, before t1. The update below closes it after 2,700 seconds,
    // or 45 minutes, so the page shows one open and one closed turn.
    scope.db.addWorkingTurn("t2", "u1", 1772352000);
    scope.db.execute("UPDATE working_turns SET end_time = start_time + 2700, accumulated_sales = 120.5 "
                     "WHERE id = 't2'");

    // Declared after the providers, so the harness is destroyed before the objects its QML refers
    // to.
    test::ScreenHarness harness;
    auto window = harness.show("import Brixo.WorkingTurnsHistory",
                               "SnackbarHost { id: bars }\nWorkingTurnsHistoryView { anchors.fill: parent; "
                               "repositories: testRepositories; snackbars: bars }",
                               {{"testRepositories", QVariant::fromValue(&providers)}}, {1100, 600});
    ASSERT_TRUE(window);
    auto* table = test::ScreenHarness::find(*window, "turnsTable");
    ASSERT_TRUE(table);
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "turns_history"));

    auto* toggle = test::ScreenHarness::find(*window, "filtersToggle");
    ASSERT_TRUE(toggle);
    // Signals can be invoked like methods, so this emits clicked without needing the button's
    // position.
    QMetaObject::invokeMethod(toggle, "clicked");
    auto* search = test::ScreenHarness::find(*window, "turnSearch");
    ASSERT_TRUE(search);
    search->setProperty("text", "nadie");
    // Setting text from code does not emit textEdited, which stands for user edits, so the signal
    // is sent by hand to make the page react.
    QMetaObject::invokeMethod(search, "textEdited");
    // The only user is Lucía, so "nadie" leaves no rows and the table gives way to the empty
    // state.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !table->isVisible(); }, test::loadedWaitMs));
    EXPECT_FALSE(table->isVisible());
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "turns_history_no_match"));
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
