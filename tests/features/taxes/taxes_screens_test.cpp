/*
 * Draws the taxes screen from QML over a test database, saves screenshots, and checks the texts
 * and dialogs that appear. The fixture owns the database and repositories, showView loads the view
 * on them, and open and close drive a dialog found by its object name. Rows are inserted with SQL
 * and reach the view some time after it loads, so the tests wait for a header text before reading
 * anything else.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <gtest/gtest.h>

// Static QML plugins have to be imported by name, or the engine cannot resolve "import
// Brixo.Taxes" and the modules it uses.
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_TaxesPlugin)

namespace brixo {
namespace {

// A missing item gives an empty string, so this can be polled while the view is still loading.
QString textOf(QQuickWindow& window, const char* name) {
    auto* item = window.findChild<QQuickItem*>(name);
    return item ? item->property("text").toString() : QString();
}

// Each test gets its own database, repositories and harness, while the language and theme are set
// on shared state. A window from showView must be gone before the fixture is, because the view
// holds a pointer to providers.
class TaxesScreensTest : public testing::Test {
protected:
    TaxesScreensTest() { setCurrentLanguage(AppLanguage::en); }
    // The theme object is shared, and the first test ends in dark mode; without this reset the
    // next test would start dark.
    ~TaxesScreensTest() override { BrixoTheme::instance()->setMode(QStringLiteral("light")); }

    std::unique_ptr<QQuickWindow> showView(QSize size) {
        return harness.show("import Brixo.Taxes",
                            "SnackbarHost { id: bars }\nTaxesView { anchors.fill: parent; "
                            "repositories: testRepositories; snackbars: bars }",
                            {{"testRepositories", QVariant::fromValue(&providers)}}, size);
    }
    // Calls a method on the named dialog and waits until its opened property is true. It returns
    // null when no such object exists, and the dialog even if it failed to open in time; both
    // cases are already recorded as failures.
    static QObject* open(QQuickWindow& window, const char* dialog, const char* method,
                         const QVariant& argument = {}) {
        QObject* found = window.findChild<QObject*>(dialog);
        EXPECT_TRUE(found) << dialog;
        if (!found)
            return nullptr;
        // A default QVariant is invalid and stands for "no argument". QML functions take untyped
        // parameters as QVariant, so the argument must be passed as that type.
        if (argument.isValid())
            QMetaObject::invokeMethod(found, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(found, method);
        EXPECT_TRUE(QTest::qWaitFor([&] { return found->property("opened").toBool(); }, test::loadedWaitMs)) << dialog;
        return found;
    }
    // Accepts the null that open can return, so a missing dialog fails its test without a crash.
    static void close(QObject* dialog) {
        if (dialog)
            QMetaObject::invokeMethod(dialog, "close");
        // Keeps the event loop running for a moment so that closing can proceed before the next
        // dialog opens.
        QTest::qWait(50);
    }

    // The order of these members matters: providers is built from scope, and destruction runs
    // backwards, so the harness goes first and the database last.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    test::ScreenHarness harness;
};

TEST_F(TaxesScreensTest, EmptyListThenCardsAndDialogsAtBothWidthsInBothThemes) {
    // The empty screens come first, while the table has no rows. The theme is set before each
    // window is created.
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        auto window = showView({400, 700});
        ASSERT_TRUE(window);
        ASSERT_TRUE(test::ScreenHarness::find(*window, "taxesEmpty"));
        EXPECT_TRUE(test::ScreenHarness::screenshot(*window, QStringLiteral("taxes_empty_%1").arg(theme)));
    }
    // Dates are stored as Unix seconds of the day's local midnight.
    const qint64 start = QDate(2026, 3, 5).startOfDay().toSecsSinceEpoch();
    const qint64 end = QDate(2026, 3, 10).startOfDay().toSecsSinceEpoch();
    // The three rows cover different cards: t1 has both dates, a note, an icon and a colour, t2 is
    // inactive without dates, and t3 has a start but no end. The header should therefore read "3
    // taxes" and "2 active".
    scope.db.execute(
        "INSERT INTO taxes (id, name, rate, is_active, start_date, end_date, note, icon_code, color_value) "
        "VALUES ('t1', 'IVA', 18, 1, ?, ?, 'General', 984391, 4281896508)",
        {start, end});
    scope.db.execute("INSERT INTO taxes (id, name, rate, is_active) VALUES ('t2', 'Propina', 10, 0)");
    scope.db.execute(
        "INSERT INTO taxes (id, name, rate, is_active, start_date) VALUES ('t3', 'Servicio', 5.5, 1, ?)",
        {start});
    for (const char* theme : {"light", "dark"}) {
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 1280}) {
            SCOPED_TRACE(testing::Message() << theme << " " << width);
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(theme);
            auto window = showView({width, 900});
            ASSERT_TRUE(window);
            ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "taxesCount") == "3 taxes"; }, test::loadedWaitMs));
            EXPECT_EQ(textOf(*window, "activeTaxesCount"), "2 active");
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "taxes_list_" + suffix));

            QObject* editor = open(*window, "taxEditDialog", "showNew");
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "taxes_new_" + suffix));
            close(editor);
            // The dialogs receive a tax as a map of values and display texts. colorValue and color
            // carry the same colour: 0xFF388E3C is 4281896508, which does not fit a signed 32-bit
            // integer but is exact as a double.
            const QVariantMap tax{{"id", "t1"},
                                  {"name", "IVA"},
                                  {"rate", 18.0},
                                  {"rateText", "18.00%"},
                                  {"isActive", true},
                                  {"validityText", "Desde 05/03/2026"},
                                  {"note", "General"},
                                  {"iconCode", 984391},
                                  {"hasColor", true},
                                  {"colorValue", 4281896508.0},
                                  {"color", QColor(0xFF388E3C)}};
            editor = open(*window, "taxEditDialog", "showEdit", tax);
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "taxes_edit_" + suffix));
            QObject* picker = window->findChild<QObject*>("startPicker");
            ASSERT_TRUE(picker);
            // An invalid QDateTime represents a field that has no date yet.
            QMetaObject::invokeMethod(picker, "openOn", Q_ARG(QVariant, QVariant(QDateTime())));
            EXPECT_TRUE(QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, test::loadedWaitMs));
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "taxes_day_picker_" + suffix));
            close(picker);
            close(editor);
            QObject* detail = open(*window, "taxDetailDialog", "show", tax);
            EXPECT_TRUE(test::ScreenHarness::screenshot(*window, "taxes_detail_" + suffix));
            close(detail);
            close(open(*window, "deleteTaxDialog", "open"));
        }
    }
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(TaxesScreensTest, CardTextsAndATogglePickedFromTheMenuAsksNothing) {
    // With no note and no dates, the card has to hide both the note and the range.
    scope.db.execute("INSERT INTO taxes (id, name, rate, is_active, note) VALUES ('t1', 'IVA', 18, 1, NULL)");
    auto window = showView({1280, 800});
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "taxesCount") == "1 taxes"; }, test::loadedWaitMs));
    QQuickItem* card = test::ScreenHarness::findNamed(window->contentItem(), "taxCard");
    ASSERT_TRUE(card);
    const auto part = [&card](const char* name) { return card->findChild<QQuickItem*>(name); };
    EXPECT_EQ(part("cardRate")->property("text").toString(), "18.00%");
    EXPECT_FALSE(part("cardRange")->isVisible());
    EXPECT_FALSE(part("cardNote")->isVisible());
    // The badge's text is read from its first child item, not from the badge itself.
    EXPECT_EQ(part("taxBadge")->childItems().front()->property("text").toString(), "Activo");
    QObject* toggle = card->findChild<QObject*>("taxToggle");
    ASSERT_TRUE(toggle);
    // The shown text is the same in every language; a screen reader says it in the user's.
    const auto spoken = [](QObject* item) {
        return QQmlProperty::read(item, QStringLiteral("Accessible.name"), qmlContext(item)).toString();
    };
    EXPECT_EQ(toggle->property("text").toString(), "Desactivar");
    EXPECT_EQ(spoken(toggle), "Deactivate");
    // Emitting the signal acts like choosing the menu entry, without having to open the menu.
    QMetaObject::invokeMethod(toggle, "triggered");
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(*window, "activeTaxesCount") == "0 active"; }, test::loadedWaitMs));
    // The card and its toggle are looked up again because the list may have replaced the delegate
    // after the write, leaving the earlier pointers dangling.
    card = test::ScreenHarness::findNamed(window->contentItem(), "taxCard");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->findChild<QObject*>("taxToggle")->property("text").toString(), "Activar");
    EXPECT_EQ(spoken(card->findChild<QObject*>("taxToggle")), "Activate");
    EXPECT_EQ(card->findChild<QQuickItem*>("taxBadge")->childItems().front()->property("text").toString(),
              "Inactivo");
    // QML type names carry a generated suffix after the component name, so the class is matched by
    // its beginning. No confirmation dialog may be showing after the toggle.
    const QList<QObject*> objects = window->findChildren<QObject*>();
    EXPECT_TRUE(std::none_of(objects.begin(), objects.end(), [](const QObject* o) {
        return QString(o->metaObject()->className()).startsWith("BinaryDialog") &&
               o->property("visible").toBool();
    }));
    EXPECT_TRUE(test::ScreenHarness::warnings().isEmpty())
        << test::ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo
