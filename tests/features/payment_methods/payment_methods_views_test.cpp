/*
 * Draws the payment methods view in a window over a test database and works it as a user would,
 * through menus, dialogs and a mouse drag. The fixture prepares the rows before showView() builds
 * the window, and the view then reads through the streams and writes through the commands it is
 * handed. Items are found by object name and driven through their properties and invokable
 * methods, since their QML types are not known here. Each test ends by checking that QML gave no
 * warnings.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/payment_methods/payment_method_commands.h"
#include "features/payment_methods/payment_method_streams.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Static QML plugins have to be named in the program. Without these lines the linker may leave
// them out, and the imports in the shown QML would fail to load.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_PaymentMethodsPlugin)

namespace brixo {
namespace {

class PaymentMethodsViewsTest : public testing::Test {
protected:
    // Leaves four methods that differ where the view does: Efectivo and Tarjeta are active
    // presets, Transferencia is an inactive preset, and Vales is an active custom method at
    // position 3. Hence the counts of 4 methods and 3 active.
    PaymentMethodsViewsTest() {
        setCurrentLanguage(AppLanguage::en);
        scope.db.execute("UPDATE payment_methods SET active = 0 WHERE label = 'Transferencia'");
        scope.db.execute("INSERT INTO payment_methods (id, label, icon_code, color_value, requires_evidence, "
                         "is_built_in, active, sort_order, created_at) VALUES "
                         "('vales', 'Vales', 61578, 4279858898, 1, 0, 1, 3, 1700000000)");
    }
    ~PaymentMethodsViewsTest() override {
        // A write the view started may still be running (a drag's pass writes after the row the test waits
        // for). Writes take turns, so once a write asked now is through, every earlier one has ended and
        // the commands, providers and database it uses can go.
        test::resultOf(commands.updatePaymentMethod(QStringLiteral("no such method"), {}));
        // The theme object is shared by all tests in the process, so one that ended in dark would
        // pass that on to the next.
        BrixoTheme::instance()->setMode(QStringLiteral("light"));
    }

    // The test owns the returned window and drops it at the end of its body, while the streams and
    // commands that the view is bound to are still alive in the fixture.
    [[nodiscard]] std::unique_ptr<QQuickWindow> showView() {
        return harness.show("import Brixo.PaymentMethods",
                            "SnackbarHost { id: bars }\nPaymentMethodsView { anchors.fill: parent; methods: "
                            "testMethods; commands: testCommands; snackbars: bars }",
                            {{"testMethods", QVariant::fromValue(&streams)},
                             {"testCommands", QVariant::fromValue(&commands)}},
                            {1280, 800});
    }
    // Gives an empty string for a missing item as well as for an empty text.
    static QString textOf(QQuickWindow& window, const char* name) {
        auto* item = window.findChild<QQuickItem*>(name);
        return item ? item->property("text").toString() : QString();
    }
    // The row's map comes from the list object itself, so it shows what the view holds and not
    // what the table holds. It stays empty when the call cannot be made.
    static QVariantMap methodOf(QQuickWindow& window, int row) {
        QObject* list = window.findChild<QObject*>("paymentMethodsList");
        QVariantMap method;
        QMetaObject::invokeMethod(list, "methodAt", Q_RETURN_ARG(QVariantMap, method), Q_ARG(int, row));
        return method;
    }
    // The texts of the visible entries of a card's menu, while it is open.
    static QStringList menuOf(QQuickItem* card) {
        QObject* menu = card->findChild<QObject*>("methodMenu");
        EXPECT_TRUE(menu);
        if (!menu)
            return {};
        // Open the menu before reading it: a Qt Quick item reports itself as not visible while
        // anything above it is hidden, so in a closed menu no entry would count.
        QMetaObject::invokeMethod(menu, "open");
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->property("opened").toBool(); }, test::loadedWaitMs));
        QStringList entries;
        // Entries that do not apply to the card are hidden but still counted by the menu, so each
        // one's visibility decides whether it is listed.
        for (int i = 0; menu && i < menu->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (item && item->property("visible").toBool())
                entries.append(item->property("text").toString());
        }
        QMetaObject::invokeMethod(menu, "close");
        // Visible turns false only when closing has finished, so the next card's menu does not
        // open while this one is still fading.
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->property("visible").toBool(); }, test::loadedWaitMs));
        return entries;
    }
    // List delegates sit in the visual tree, not among the window's children.
    static void collectCards(QQuickItem* item, QList<QQuickItem*>& found) {
        // The visibility check leaves out cards that are in the tree but not shown.
        if (item->objectName() == QLatin1String("methodCard") && item->isVisible())
            found.append(item);
        for (QQuickItem* child : item->childItems())
            collectCards(child, found);
    }
    static QList<QQuickItem*> cards(QQuickWindow& window) {
        QList<QQuickItem*> found;
        collectCards(window.contentItem(), found);
        // The order of child items need not follow the rows, so sort by height in the scene; index
        // 0 is then the top card.
        std::sort(found.begin(), found.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return found;
    }
    static void expectNoWarnings() {
        EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
            << test::ScreenHarness::warnings().join('\n').toStdString();
    }

    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    PaymentMethodStreams streams{providers};
    PaymentMethodCommands commands{providers};
    // Declared last and so destroyed first, while the streams and commands handed to its QML still
    // exist.
    test::ScreenHarness harness;
};

TEST_F(PaymentMethodsViewsTest, TheListMenusAndDialogsDrawAtTwoWidthsInBothThemes) {
    auto window = showView();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "methodsCount") == "4 methods"; }, test::loadedWaitMs));
    EXPECT_EQ(textOf(*window, "activeMethodsCount"), "3 active");
    EXPECT_EQ(textOf(*window, "dragHint"), "Drag to reorder");
    const QList<QQuickItem*> shown = cards(*window);
    ASSERT_EQ(shown.size(), 4);
    // A preset offers only the toggle, worded by its state: row 0 is active and row 2 is not. The
    // custom method in row 3 can also be edited and deleted.
    EXPECT_EQ(menuOf(shown[0]), QStringList{"Desactivar"});
    EXPECT_EQ(menuOf(shown[2]), QStringList{"Activar"});
    EXPECT_EQ(menuOf(shown[3]), (QStringList{"Edit", "Desactivar", "Delete"}));

    QObject* detail = window->findChild<QObject*>("methodDetailDialog");
    QObject* editor = window->findChild<QObject*>("methodEditDialog");
    QObject* deletion = window->findChild<QObject*>("deleteMethodDialog");
    ASSERT_TRUE(detail && editor && deletion);
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 1280}) {
            window->resize(width, 800);
            // Keeps the pictures of the four rounds apart, for example "_400_light" and
            // "_1280_dark".
            const QString suffix = QStringLiteral("_%1_%2").arg(width).arg(QLatin1String(theme));
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "payment_methods_list" + suffix));

            // Row 0 stands for the presets and row 3 for the custom methods; only the latter may
            // show the edit button.
            for (const int row : {0, 3}) {
                QMetaObject::invokeMethod(detail, "show", Q_ARG(QVariant, methodOf(*window, row)));
                QQuickItem* edit = test::ScreenHarness::find(*window, "editMethodButton");
                QTest::qWait(150);
                // A button that does not exist counts as hidden, which is why the pointer is
                // tested inside the comparison.
                EXPECT_EQ(edit && edit->isVisible(), row == 3);
                EXPECT_TRUE(test::ScreenHarness::screenshot(
                    *window, QStringLiteral("payment_methods_detail_%1").arg(row == 0 ? "preset" : "custom") +
                                 suffix));
                QMetaObject::invokeMethod(detail, "close");
                QTest::qWait(150);
            }

            QMetaObject::invokeMethod(editor, "showEdit", Q_ARG(QVariant, methodOf(*window, 3)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->property("opened").toBool(); }, test::loadedWaitMs));
            EXPECT_EQ(textOf(*window, "methodLabel"), "Vales");
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "payment_methods_edit" + suffix));
            // Closes the editor without handing it a value. The next round expects to read "Vales"
            // again, so nothing may be changed here.
            QMetaObject::invokeMethod(editor, "finish", Q_ARG(QVariant, QVariant()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->property("visible").toBool(); }, test::loadedWaitMs));

            // The dialog has to know its method before it opens. It is closed without confirming,
            // because the following rounds still need row 3.
            deletion->setProperty("method", methodOf(*window, 3));
            QMetaObject::invokeMethod(deletion, "open");
            QTest::qWait(150);
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "payment_methods_delete" + suffix));
            QMetaObject::invokeMethod(deletion, "close");
            QTest::qWait(150);
        }
    }
    expectNoWarnings();
}

TEST_F(PaymentMethodsViewsTest, DraggingACardByItsHandleReordersTheStoredMethods) {
    auto window = showView();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "methodsCount") == "4 methods"; }, test::loadedWaitMs));
    const QList<QQuickItem*> shown = cards(*window);
    ASSERT_EQ(shown.size(), 4);
    // From the first card's handle (its right end) to below the last card.
    const auto handleOf = [](QQuickItem* card) {
        // Mouse events are sent in window coordinates, so the point 24 in from the card's right
        // edge, at half its height, is mapped out of the card.
        return card->mapToScene(QPointF(card->width() - 24, card->height() / 2)).toPoint();
    };
    const QPoint start = handleOf(shown[0]);
    // The extra 12 carries the pointer past the middle of the last card, so the drop counts as
    // behind it.
    const QPoint end = handleOf(shown[3]) + QPoint(0, 12);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    // A drag starts only after the pointer has moved some distance with the button down, and the
    // view follows it move by move. Hence twenty small steps with pauses instead of one jump; step
    // 20 lands exactly on the end point.
    for (int step = 1; step <= 20; ++step) {
        QTest::mouseMove(window.get(), start + (end - start) * step / 20);
        QTest::qWait(10);
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end);
    // Asks the table and not the view: the first of four methods has to be stored at position 3.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return dao::integerValue(scope.db.scalar(
                       "SELECT sort_order FROM payment_methods WHERE label = 'Efectivo'")) == 3;
        }, test::loadedWaitMs));
    // The view's own rows must agree with the table after the write.
    EXPECT_EQ(methodOf(*window, 0).value("label"), "Tarjeta");
    EXPECT_EQ(methodOf(*window, 3).value("label"), "Efectivo");
    expectNoWarnings();
}

TEST_F(PaymentMethodsViewsTest, AnEmptyListShowsTheEmptyStateAndTheButtonStillCreates) {
    // Emptied before the window exists, so the view opens on an empty list instead of losing its
    // cards.
    scope.db.execute("DELETE FROM payment_methods");
    auto window = showView();
    ASSERT_TRUE(window);
    QQuickItem* empty = test::ScreenHarness::find(*window, "methodsEmpty");
    ASSERT_TRUE(empty && empty->isVisible());
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        EXPECT_TRUE(
            test::ScreenHarness::screenshot(*window, QStringLiteral("payment_methods_empty_") + theme));
    }
    auto* button = window->findChild<QQuickItem*>("newMethodButton");
    ASSERT_TRUE(button);
    // Emits the button's signal directly, which runs its handler without a pointer.
    QMetaObject::invokeMethod(button, "clicked");
    QObject* editor = window->findChild<QObject*>("methodEditDialog");
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->property("opened").toBool(); }, test::loadedWaitMs));
    // A new method starts with a blank name, unlike an edit, which fills in the stored one.
    EXPECT_EQ(textOf(*window, "methodLabel"), "");
    expectNoWarnings();
}

} // namespace
} // namespace brixo
