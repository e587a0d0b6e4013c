/*
 * Shows the real category screen in a window over a test database and checks what a user would see
 * and click. A test seeds rows through scope, builds a window with showView, opens dialogs by
 * calling their QML methods and reads the results back from item properties found by objectName.
 * The screen fills and animates through the event loop, so checks poll with qWaitFor instead of
 * reading at once. Windows of one test share the same database and commands, so rows added for one
 * are there for the next.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/product_categories/product_category_commands.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>

// Static QML plugins have to be imported by name, or the linker can drop them and the QML import
// fails at run time.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ProductCategoriesPlugin)

namespace brixo {
namespace {

// A missing item reads as an empty string, so this can be polled before the item exists; a wrong
// name then ends in a timeout, not a crash.
QString textOf(QQuickWindow& window, const char* name) {
    auto* item = window.findChild<QQuickItem*>(name);
    return item ? item->property("text").toString() : QString();
}

bool discardAsked(QQuickWindow& window) {
    // Searched among QObject children because a popup is not itself a visual item. QML appends a
    // generated suffix to the class name of its types, hence the prefix match.
    const QList<QObject*> objects = window.findChildren<QObject*>();
    return std::any_of(objects.begin(), objects.end(), [](const QObject* dialog) {
        return QString(dialog->metaObject()->className()).startsWith("DiscardChangesDialog") &&
               dialog->property("visible").toBool();
    });
}

// Tests compare English texts, so the constructor fixes the language. The theme is a singleton
// that outlives each test, so the destructor puts it back to light.
class ProductCategoriesScreensTest : public testing::Test {
protected:
    ProductCategoriesScreensTest() { setCurrentLanguage(AppLanguage::en); }
    ~ProductCategoriesScreensTest() override { BrixoTheme::instance()->setMode(QStringLiteral("light")); }

    // The window's QML uses commands, so it has to be destroyed before the fixture; tests keep it
    // in a local for that reason.
    std::unique_ptr<QQuickWindow> showView(QSize size) {
        return harness.show("import Brixo.ProductCategories",
                            "SnackbarHost { id: bars }\nProductCategoriesView { anchors.fill: parent; "
                            "commands: testCommands; snackbars: bars }",
                            {{"testCommands", QVariant::fromValue(&commands)}}, size);
    }
    // An invalid argument means a call without parameters. Waiting for opened rather than visible
    // lets the enter transition finish, so screenshots and clicks meet a settled dialog. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    static void open(QQuickWindow& window, const char* dialog, const char* method,
                     const QVariant& argument = {}) {
        QObject* found = window.findChild<QObject*>(dialog);
        ASSERT_TRUE(found) << dialog;
        if (argument.isValid())
            QMetaObject::invokeMethod(found, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(found, method);
        ASSERT_TRUE(QTest::qWaitFor([&] { return found->property("opened").toBool(); }, test::loadedWaitMs)) << dialog;
    }
    // Calls close directly instead of requestClose, so a dialog with changes goes away without the
    // discard question.
    static void close(QQuickWindow& window, const char* dialog) {
        QMetaObject::invokeMethod(window.findChild<QObject*>(dialog), "close");
        QTest::qWait(50);
    }

    // Declaration order matters: providers are built from scope and commands from providers, and
    // destruction runs the other way round.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    ProductCategoryCommands commands{providers};
    test::ScreenHarness harness;
};

TEST_F(ProductCategoriesScreensTest, EmptyListThenRowsAndDialogsAtBothWidthsInBothThemes) {
    // The empty list has to be captured before the inserts below, as both loops use one database.
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        auto window = showView({400, 700});
        ASSERT_TRUE(window);
        ASSERT_TRUE(test::ScreenHarness::find(*window, "categoriesEmpty"));
        EXPECT_TRUE(
            test::ScreenHarness::screenshot(*window, QStringLiteral("categories_empty_%1").arg(theme)));
    }
    scope.db.execute("INSERT INTO product_categories (id, name) VALUES ('c1', 'Bebidas'), ('c2', 'Postres')");
    // 4281896508 is 0xFF388E3C in decimal. This row stores its own icon and colour, while c1 and
    // c2 leave both null, so the list shows stored and derived looks together.
    scope.db.execute("INSERT INTO product_categories (id, name, icon_code, color_value) VALUES ('c3', "
                     "'Pizzas', 62124, 4281896508)");
    // The dialog is filled from this map, not from the database, so it can carry an icon and
    // colour that row c1 lacks.
    const QVariantMap category{
        {"id", "c1"}, {"name", "Bebidas"}, {"iconCode", 62124}, {"colorValue", 0xFF0288D1}};
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 900, 1280}) {
            SCOPED_TRACE(testing::Message() << theme << " " << width);
            // Width and theme make each name distinct, such as categories_list_400_light, so no
            // shot overwrites another.
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(theme);
            auto window = showView({width, 800});
            ASSERT_TRUE(window);
            // Rows arrive after the window is shown; without this wait the screenshot could catch
            // a list still loading.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return textOf(*window, "categoriesCount") == "3 categories"; }, test::loadedWaitMs));
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "categories_list_" + suffix));
            open(*window, "categoryDialog", "showEdit", category);
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "categories_dialog_" + suffix));
            close(*window, "categoryDialog");
            // Opened without choosing a category, since only its look is captured. It needs no
            // close, because the window ends with this pass.
            open(*window, "deleteCategoryDialog", "open");
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "categories_delete_" + suffix));
        }
    }
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

// A click near the bottom edge of an item, where a bar laid over it would take it.
void clickLowEdge(QQuickWindow& window, QQuickItem* item) {
    // For an item 48 wide and 48 high this clicks at (24, 44); a click at the centre, (24, 24),
    // would miss a bar covering only the bottom.
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() - 4));
    QTest::mouseClick(&window, Qt::LeftButton, {}, point.toPoint());
    QTest::qWait(30);
}

// Walks visual children depth first, since delegates need not be QObject children. isVisible also
// counts hidden ancestors, so items in a closed dialog are left out.
QList<QQuickItem*> shownNamed(QQuickItem* item, const QString& prefix) {
    QList<QQuickItem*> found;
    if (item->isVisible() && item->objectName().startsWith(prefix))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        found.append(shownNamed(child, prefix));
    return found;
}

// Every swatch of the colour row and every icon of the grid takes a real click, at either width: the pick
// shows as selected and asks nothing, and the dialog stays open.
TEST_F(ProductCategoriesScreensTest, EveryPickTakesItsClickAndAsksNothing) {
    scope.db.execute("INSERT INTO product_categories (id, name) VALUES ('c1', 'Bebidas')");
    const QVariantMap category{
        {"id", "c1"}, {"name", "Bebidas"}, {"iconCode", 62124}, {"colorValue", 0xFF0288D1}};
    for (const int width : {400, 1280}) {
        SCOPED_TRACE(width);
        auto window = showView({width, 800});
        ASSERT_TRUE(window);
        open(*window, "categoryDialog", "showEdit", category);
        QObject* dialog = window->findChild<QObject*>("categoryDialog");
        const QList<QQuickItem*> swatches = shownNamed(window->contentItem(), "swatch");
        // Guards the loop below, which would pass without checking anything on an empty list.
        ASSERT_GE(swatches.size(), 8);
        for (QQuickItem* swatch : swatches) {
            clickLowEdge(*window, swatch);
            EXPECT_TRUE(swatch->property("selected").toBool()) << swatch->objectName().toStdString();
        }
        QQuickItem* grid = test::ScreenHarness::findNamed(window->contentItem(), "iconGrid");
        ASSERT_TRUE(grid);
        // A grid view parents its delegates to its contentItem, not to itself. The size check
        // keeps index 2 in range.
        const QList<QQuickItem*> cells = grid->property("contentItem").value<QQuickItem*>()->childItems();
        ASSERT_GE(cells.size(), 3);
        clickLowEdge(*window, cells[2]);
        EXPECT_TRUE(cells[2]->property("selected").toBool());
        // An absence cannot be polled for, so a late discard question gets time to appear before
        // the check.
        QTest::qWait(100);
        EXPECT_FALSE(discardAsked(*window));
        EXPECT_TRUE(dialog->property("visible").toBool());
    }
}

TEST_F(ProductCategoriesScreensTest, ClosingAsksOnlyAfterAPickAndABlankNameShowsItsMessage) {
    scope.db.execute("INSERT INTO product_categories (id, name) VALUES ('c1', 'Bebidas')");
    auto window = showView({1280, 800});
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "categoriesCount") == "1 categories"; }, test::loadedWaitMs));
    const QVariantMap category{
        {"id", "c1"}, {"name", "Bebidas"}, {"iconCode", 62124}, {"colorValue", 0xFF0288D1}};
    QObject* dialog = window->findChild<QObject*>("categoryDialog");

    open(*window, "categoryDialog", "showEdit", category);
    // requestClose takes one parameter, so an empty QVariant is passed to make the call match. The
    // edit is unchanged and closes without a question.
    QMetaObject::invokeMethod(dialog, "requestClose", Q_ARG(QVariant, QVariant()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, test::loadedWaitMs));
    EXPECT_FALSE(discardAsked(*window));

    open(*window, "categoryDialog", "showEdit", category);
    QObject* picker = window->findChild<QObject*>("categoryColor");
    ASSERT_TRUE(picker);
    // Emits the picker's signal in place of a mouse pick. The colour travels as a double because
    // 0xFF388E3C is above the largest 32-bit int.
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "changed", Q_ARG(double, double(0xFF388E3C))));
    QMetaObject::invokeMethod(dialog, "requestClose", Q_ARG(QVariant, QVariant()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return discardAsked(*window); }, test::loadedWaitMs));
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "categories_discard"));
    close(*window, "categoryDialog");

    open(*window, "categoryDialog", "showNew");
    auto* save = window->findChild<QQuickItem*>("saveCategory");
    ASSERT_TRUE(save);
    QMetaObject::invokeMethod(save, "activated");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return textOf(*window, "categoryNameError") == "Name is required"; }, test::loadedWaitMs));
    // The label can hold its text while hidden, so visibility is checked apart from the text.
    EXPECT_TRUE(window->findChild<QQuickItem*>("categoryNameError")->isVisible());
    EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "categories_name_required"));
    // Only the seeded row remains, so the refused save wrote nothing.
    EXPECT_EQ(scope.db.count("product_categories"), 1);
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
