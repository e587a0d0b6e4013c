/*
 * Drives the audit log view inside a real window: each test seeds a fixture with rows, shows the
 * QML view over that fixture's filter and repositories, then changes the filter or clicks items
 * found by object name. Filter and view share state in both directions, so a test can type into
 * the view and read the filter, or set the filter and look at the view. Rows are seeded and
 * settled before the window opens. Results are judged by item visibility, properties, the model's
 * rows and screenshots.
 */
#include "audit_log_fixture.h"
#include "core/l10n/l10n.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// The view over the fixture's model parts in a window of the width, in the theme's mode.
std::unique_ptr<QQuickWindow> showView(ScreenHarness& harness, AuditLogFixture& f, int width,
                                       const char* mode) {
    // The mode is spliced into the QML as a string literal, so it must not contain quotes: "dark"
    // becomes BrixoTheme.mode = "dark". The rectangle comes first so that it paints the theme's
    // surface behind the view.
    const QByteArray body = QByteArray("Component.onCompleted: BrixoTheme.mode = \"") + mode +
                            "\"\nRectangle { anchors.fill: parent; color: BrixoTheme.surface }\nAuditLogView "
                            "{ objectName: \"auditView\"; anchors.fill: parent; "
                            "filter: testFilter; repositories: testRepositories; users: testUsers }";
    // The view gets pointers to the fixture's members, so the fixture has to outlive the returned
    // window. The tests ensure this by declaring the fixture first.
    return harness.show("import Brixo.AuditLog\nimport Brixo.Theme", body,
                        {{"testFilter", QVariant::fromValue(&f.filter)},
                         {"testRepositories", QVariant::fromValue(&f.repositories)},
                         {"testUsers", QVariant::fromValue(&f.users)}},
                        {width, 720});
}

// Seven rows 100 seconds apart, newest first, from 09:10:00 down to 09:00:00. The tests rely on
// their contents: "Latte" occurs in exactly two rows, and user u2 has two rows of which one
// mentions "Venta". Changing a row here can change the counts they expect.
void seed(AuditLogFixture& f) {
    const QDateTime start(QDate(2026, 5, 10), QTime(9, 0));
    f.addRow("3f1e2d4c-0001", AuditAction::sale, "sale", "Total: 12.50 - Método: Efectivo",
             start.addSecs(600));
    f.addRow("3f1e2d4c-0002", AuditAction::return_, "saleReturn", "Venta: s1 - Total: 5.00",
             start.addSecs(500), "u2", "Luis", "cashier");
    f.addRow("3f1e2d4c-0003", AuditAction::create, "product", "Latte", start.addSecs(400));
    f.addRow("3f1e2d4c-0004", AuditAction::update, "product", "Latte", start.addSecs(300));
    f.addRow("3f1e2d4c-0005", AuditAction::delete_, "area", "Barra", start.addSecs(200));
    f.addRow("3f1e2d4c-0006", AuditAction::settingsChange, "appSetting", "dark", start.addSecs(100));
    f.addRow("3f1e2d4c-0007", AuditAction::closeWorkingTurn, "workingTurn", "Efectivo declarado: 80.00",
             start, "u2", "", "");
}

TEST(AuditLogScreensTest, RowsPanelAndEmptyViewAtThreeWidthsInBothThemes) {
    ScreenHarness harness;
    for (const char* mode : {"light", "dark"}) {
        for (const int width : {400, 900, 1280}) {
            SCOPED_TRACE(std::string(mode) + " " + std::to_string(width));
            // A new fixture for each of the six passes keeps the user and search set further down
            // from leaking into the next width or theme.
            AuditLogFixture f;
            seed(f);
            f.settle();
            auto window = showView(harness, f, width, mode);
            ASSERT_TRUE(window);
            QQuickItem* table = ScreenHarness::find(*window, "auditTable");
            ASSERT_TRUE(table);
            ASSERT_TRUE(ScreenHarness::find(*window, "kpiReturns"));
            const QString suffix = QString("%1_%2").arg(mode).arg(width);
            EXPECT_TRUE(ScreenHarness::screenshot(*window, "audit_log_" + suffix));

            QQuickItem* toggle = ScreenHarness::find(*window, "filterToggle");
            ASSERT_TRUE(toggle);
            QMetaObject::invokeMethod(toggle, "clicked");
            ASSERT_TRUE(ScreenHarness::find(*window, "auditSearch"));
            // User u2 leaves rows 0002 and 0007, and "Venta" then drops 0007, whose details are
            // "Efectivo declarado: 80.00". That is why exactly one row is expected.
            f.filter.setUser("u2");
            f.filter.setSearchQuery("Venta");
            f.settle();
            QTest::qWait(250);
            EXPECT_TRUE(QTest::qWaitFor([&] { return f.model.shown().size() == 1; }, test::loadedWaitMs));
            EXPECT_TRUE(ScreenHarness::findShown(
                window->contentItem(), [](QQuickItem* item) { return item->objectName() == "filterBadge"; }));
            EXPECT_TRUE(ScreenHarness::screenshot(*window, "audit_log_filtered_" + suffix));

            f.filter.setSearchQuery("nothing like it");
            f.settle();
            EXPECT_TRUE(ScreenHarness::find(*window, "auditEmpty"));
            // The table pointer taken at the start of the pass is still used here, so the view has
            // to hide the table when nothing matches, not destroy it.
            EXPECT_FALSE(table->isVisible());
            EXPECT_FALSE(ScreenHarness::findNamed(window->contentItem(), "kpiTotal")->isVisible());
            EXPECT_TRUE(ScreenHarness::screenshot(*window, "audit_log_empty_" + suffix));
        }
    }
    // Checked once after all passes, so a warning from any width or theme fails the test and its
    // text is printed.
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST(AuditLogScreensTest, ClearingFromThePanelEmptiesTheFieldAndTheDates) {
    ScreenHarness harness;
    AuditLogFixture f;
    seed(f);
    f.filter.setRange(QDateTime(QDate(2026, 5, 1), QTime(0, 0)), QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
    f.settle();
    auto window = showView(harness, f, 1280, "light");
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(ScreenHarness::find(*window, "filterToggle"), "clicked");
    QQuickItem* search = ScreenHarness::find(*window, "auditSearch");
    ASSERT_TRUE(search);
    QQuickItem* clear = ScreenHarness::findNamed(window->contentItem(), "clearAll");
    ASSERT_TRUE(clear);
    // A date range alone, set before the view opened, does not bring up the button; it appears
    // once there is a search text.
    EXPECT_FALSE(clear->isVisible());
    search->setProperty("text", "Latte");
    // Setting the property from code is not an edit by the user, so the signal that carries the
    // text to the filter is raised by hand.
    QMetaObject::invokeMethod(search, "textEdited");
    EXPECT_EQ(f.filter.searchQuery(), "Latte");
    EXPECT_TRUE(QTest::qWaitFor([&] { return clear->isVisible(); }, test::loadedWaitMs));
    QMetaObject::invokeMethod(clear, "clicked");
    // Comparing the whole record with a default one covers the search text and the date range in a
    // single check.
    EXPECT_EQ(f.filter.record(), AuditLogFilterState{});
    EXPECT_EQ(search->property("text").toString(), "");

    // A search cleared elsewhere empties the field too.
    search->setProperty("text", "Barra");
    QMetaObject::invokeMethod(search, "textEdited");
    f.filter.clearAll();
    EXPECT_EQ(search->property("text").toString(), "");
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST(AuditLogScreensTest, ANewVisitStartsClosedWithTheSearchStillApplied) {
    ScreenHarness harness;
    AuditLogFixture f;
    seed(f);
    f.filter.setSearchQuery("Latte");
    f.settle();
    auto window = showView(harness, f, 1280, "light");
    ASSERT_TRUE(window);
    ASSERT_TRUE(ScreenHarness::find(*window, "auditTable"));
    // The panel exists while closed, so it is looked up with findNamed, which also returns hidden
    // items, and its visibility is checked afterwards.
    QQuickItem* panel = ScreenHarness::findNamed(window->contentItem(), "filterPanel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    QQuickItem* view = ScreenHarness::find(*window, "auditView");
    auto* model = view->property("log").value<AuditLogModel*>();
    ASSERT_TRUE(model);
    // The create and update rows of "Latte" are the two matches. They are counted in the model
    // that the view itself exposes, which shows that a query set before the view existed reaches
    // it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->shown().size() == 2; }, test::loadedWaitMs));
    QMetaObject::invokeMethod(ScreenHarness::find(*window, "filterToggle"), "clicked");
    QQuickItem* search = ScreenHarness::find(*window, "auditSearch");
    ASSERT_TRUE(search);
    // Opening the panel must show the query already in force; an empty field here would hide from
    // the user why rows are missing.
    EXPECT_EQ(search->property("text").toString(), "Latte");
}

// The first read succeeds and shows the table, so this covers the change from a loaded list to an
// error, not just an error on opening.
TEST(AuditLogScreensTest, AFailedReadShowsTheErrorViewWithoutCountersOrTable) {
    ScreenHarness harness;
    AuditLogFixture f;
    seed(f);
    f.settle();
    auto window = showView(harness, f, 1280, "light");
    ASSERT_TRUE(window);
    ASSERT_TRUE(ScreenHarness::find(*window, "auditTable"));

    // The next read of the list fails: the table is gone when the search restarts the watch.
    f.scope.db.execute("ALTER TABLE audit_logs RENAME TO audit_logs_gone");
    f.filter.setSearchQuery("Latte");
    QQuickItem* error = ScreenHarness::find(*window, "auditError");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("title").toString(), currentL10n().sErrorAlCargarAuditoria());
    EXPECT_FALSE(error->property("message").toString().isEmpty());
    EXPECT_FALSE(ScreenHarness::findNamed(window->contentItem(), "auditTable")->isVisible());
    EXPECT_FALSE(ScreenHarness::findNamed(window->contentItem(), "kpiTotal")->isVisible());
    // The empty view must stay hidden too, because a failed read is not the same as a log without
    // matching rows.
    EXPECT_FALSE(ScreenHarness::findNamed(window->contentItem(), "auditEmpty")->isVisible());
}

} // namespace
} // namespace brixo::test
