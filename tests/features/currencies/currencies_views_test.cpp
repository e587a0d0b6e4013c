/*
 * Shows the currencies view in a real window and takes screenshots of the list, its dialogs and
 * its empty state in both themes. The rows are inserted with SQL and reach the view through the
 * CurrencyState stream, so a test first waits for the count text before it touches anything.
 * Dialogs are driven by calling their QML functions by name, and their state is read back through
 * properties. Each test ends by expecting the harness to have collected no warnings.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Names the static plugins of the modules that the view and its dialogs are built from, so that
// their imports resolve.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_CurrenciesPlugin)

namespace brixo {
namespace {

class CurrenciesViewsTest : public testing::Test {
protected:
    // Fixed ids and English texts make the expected strings exact. The three rates include a very
    // small one, 0.00025, so the list also has a long conversion to draw.
    CurrenciesViewsTest() {
        setCurrentLanguage(AppLanguage::en);
        scope.db.execute("INSERT INTO currencies (id, code, name, exchange_rate, symbol, is_base) VALUES "
                         "('usd', 'USD', 'US Dollar', 1, 'US$', 1), ('eur', 'EUR', 'Euro', 1.08, '€', 0), "
                         "('cop', 'COP', 'Peso colombiano', 0.00025, '$', 0)");
    }
    // Restoring the theme in the destructor covers tests that leave early through a failed ASSERT;
    // the singleton would otherwise carry dark mode into the next test.
    ~CurrenciesViewsTest() override { BrixoTheme::instance()->setMode(QStringLiteral("light")); }

    // The names in the map must match those used in the QML text, because the view's bindings find
    // the two C++ objects by them. The window starts at 1280 by 800.
    [[nodiscard]] std::unique_ptr<QQuickWindow> showView() {
        return harness.show("import Brixo.Currencies",
                            "SnackbarHost { id: bars }\nCurrenciesView { anchors.fill: parent; currencies: "
                            "testCurrencies; repositories: testRepositories; snackbars: bars }",
                            {{"testRepositories", QVariant::fromValue(&providers)},
                             {"testCurrencies", QVariant::fromValue(&state)}},
                            {1280, 800});
    }
    // A missing item gives an empty string, so it appears as a failed text comparison instead of a
    // null access.
    static QString textOf(QQuickWindow& window, const char* name) {
        auto* item = window.findChild<QQuickItem*>(name);
        return item ? item->property("text").toString() : QString();
    }
    static void expectNoWarnings() {
        EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
            << test::ScreenHarness::warnings().join('\n').toStdString();
    }

    // The harness is declared last and so destroyed first, while the state and providers its QML
    // used still exist.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    CurrencyState state{providers};
    test::ScreenHarness harness;
};

TEST_F(CurrenciesViewsTest, TheListAndItsDialogsDrawAtTwoWidthsInBothThemes) {
    auto window = showView();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "currenciesCount") == "3 currencies"; }, test::loadedWaitMs));
    EXPECT_EQ(textOf(*window, "baseCount"), "1 base");
    // The dialogs are looked up as plain QObjects, since a popup is not itself a visual item. They
    // exist before being opened, so one lookup serves all themes and widths.
    QObject* editor = window->findChild<QObject*>("currencyEditDialog");
    QObject* deletion = window->findChild<QObject*>("deleteCurrencyDialog");
    ASSERT_TRUE(editor && deletion);
    // Repeats the seeded EUR row in the form the dialogs expect, which avoids going through a
    // click on a card.
    const QVariantMap euro{{"id", "eur"},          {"code", "EUR"}, {"name", "Euro"},
                           {"exchangeRate", 1.08}, {"symbol", "€"}, {"isBase", false}};
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        // Four images per width and theme: list, edit, create and delete, sixteen in all.
        for (const int width : {400, 1280}) {
            window->resize(width, 800);
            const QString suffix = QStringLiteral("_%1_%2").arg(width).arg(QLatin1String(theme));
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "currencies_list" + suffix));

            QMetaObject::invokeMethod(editor, "showEdit", Q_ARG(QVariant, euro));
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->property("opened").toBool(); }, test::loadedWaitMs));
            // The rate field shows eight decimals, so 1.08 appears as 1.08000000; this also proves
            // that the dialog was filled from the map.
            EXPECT_EQ(textOf(*window, "currencyRate"), "1.08000000");
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "currencies_edit" + suffix));
            QMetaObject::invokeMethod(editor, "finish", Q_ARG(QVariant, QVariant()));
            QMetaObject::invokeMethod(editor, "showNew");
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->property("opened").toBool(); }, test::loadedWaitMs));
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "currencies_create" + suffix));
            QMetaObject::invokeMethod(editor, "finish", Q_ARG(QVariant, QVariant()));
            // The editor must be gone before the delete dialog opens, or it would still be in that
            // screenshot.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->property("visible").toBool(); }, test::loadedWaitMs));

            deletion->setProperty("currency", euro);
            QMetaObject::invokeMethod(deletion, "open");
            // No property is polled for this dialog; a fixed pause gives it time to open, and the
            // one after close keeps it out of the next list image.
            QTest::qWait(150);
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "currencies_delete" + suffix));
            QMetaObject::invokeMethod(deletion, "close");
            QTest::qWait(150);
        }
    }
    expectNoWarnings();
}

TEST_F(CurrenciesViewsTest, AnEmptyListShowsTheEmptyStateAndTheButtonStillCreates) {
    auto window = showView();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "currenciesCount") == "3 currencies"; }, test::loadedWaitMs));
    // Emptied after the three rows were shown, so the view has to change from a filled list to the
    // empty state while it is open.
    scope.db.execute("DELETE FROM currencies");
    QQuickItem* empty = test::ScreenHarness::find(*window, "currenciesEmpty");
    ASSERT_TRUE(empty && empty->isVisible());
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QStringLiteral("currencies_empty_") + theme));
    }
    auto* button = window->findChild<QQuickItem*>("newCurrencyButton");
    ASSERT_TRUE(button);
    // Emits the button's signal directly, so the test does not depend on where the button lies at
    // this width.
    QMetaObject::invokeMethod(button, "clicked");
    QObject* editor = window->findChild<QObject*>("currencyEditDialog");
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->property("opened").toBool(); }, test::loadedWaitMs));
    // A new currency starts with "$" as its symbol, which shows that the dialog opened for
    // creation.
    EXPECT_EQ(textOf(*window, "currencySymbol"), "$");
    expectNoWarnings();
}

} // namespace
} // namespace brixo
