// The fixed-expenses page and its form dialog drawn through their route, at three widths in both themes.
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/router/route_names.h"
#include "core/router/route_pages.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "core/theme/brixo_theme.h"
#include "data/converters/date_time_converter.h"
#include "data/providers/currency_state.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/expense_categories/expense_category_commands.h"
#include "features/fixed_expenses/fixed_expense_services.h"
#include "list_screen_fixture.h"
#include "signal_waits.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML modules need these references; without them the linker can drop the
// plugins and the imports in the QML would fail to resolve.
Q_IMPORT_QML_PLUGIN(Brixo_ExpenseCategoriesPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FixedExpensesPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ListFiltersPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)

namespace brixo::test {

// What the fixed-expenses page reads of the application facade.
class FixedExpenseScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* fixedExpensesFilter MEMBER fixedExpensesFilter CONSTANT)
    Q_PROPERTY(QObject* fixedExpenseServices MEMBER fixedExpenseServices CONSTANT)
    Q_PROPERTY(QObject* expenseCategories MEMBER expenseCategories CONSTANT)
    Q_PROPERTY(QObject* expenseCategoryCommands MEMBER expenseCategoryCommands CONSTANT)

public:
    // These stay null until the fixture fills them. The properties are CONSTANT and have no change
    // signal, so bindings would not notice a pointer set after the page has read it.
    QObject* fixedExpensesFilter = nullptr;
    QObject* fixedExpenseServices = nullptr;
    QObject* expenseCategories = nullptr;
    QObject* expenseCategoryCommands = nullptr;
};

namespace {

// Adds the fixed-expense objects to the list screen fixture, from which scope, providers and auth
// are inherited. The facade only borrows pointers to the members below.
class FixedExpenseScreensTest : public ListScreenTest {
protected:
    // The pointers are set here so that they are in place before showPage() hands the facade to a
    // page.
    FixedExpenseScreensTest() {
        facade.fixedExpensesFilter = &filter;
        facade.fixedExpenseServices = &services;
        facade.expenseCategories = &categories;
        facade.expenseCategoryCommands = &categoryCommands;
    }
    // Covers the four frequencies, with monthly twice. Four rows are active and f2 is paused,
    // which gives the "4 / 5" the pausing test starts from; f3 and f4 have never been generated.
    void fill() {
        const struct {
            const char* id;
            const char* category;
            const char* description;
            double amount;
            const char* frequency;
            // JSON whose keys depend on the frequency: days of the month for monthly, days of the
            // week for weekly, months with days for annual and hours for daily.
            const char* schedule;
            bool active;
            bool generated;
        } rows[] = {
            {"f1", "Alquiler", "Local comercial", 1500, "monthly", R"({"daysOfMonth":[1]})", true, true},
            {"f2", "Servicios", "Luz", 80.25, "monthly", R"({"daysOfMonth":[15]})", false, true},
            {"f3", "Salarios", "Limpieza", 45, "weekly", R"({"daysOfWeek":[1,5]})", true, false},
            {"f4", "Seguros", "Seguro del local", 900, "annual", R"({"months":[1,7],"daysOfMonth":[5,15]})",
             true, false},
            {"f5", "Transporte", "Mensajería", 12, "daily", R"({"hours":[8,20]})", true, true},
        };
        // A row that was never generated binds an empty value instead of a date. The generated
        // rows all share one date, so that date alone does not settle their order among
        // themselves.
        for (const auto& r : rows)
            scope.db.execute(
                "INSERT INTO fixed_expenses (id, category, description, amount, user_id, frequency, "
                "frequency_interval, schedule_data, last_generated_date, active, created_at) VALUES "
                "(?, ?, ?, ?, 'admin', ?, 1, ?, ?, ?, ?)",
                {QString::fromLatin1(r.id), QString::fromUtf8(r.category), QString::fromUtf8(r.description),
                 r.amount, QString::fromLatin1(r.frequency), QString::fromLatin1(r.schedule),
                 r.generated ? SqlValue(dateTimeToSeconds(QDateTime(QDate(2024, 3, 1), QTime(0, 0))))
                             : SqlValue(),
                 qint64(r.active ? 1 : 0), dateTimeToSeconds(QDateTime(QDate(2024, 1, 10), QTime(10, 30)))});
    }

    // Hides the inherited function of the same name, hence the qualified call, and fixes the route
    // and facade so that tests pass only a width.
    std::unique_ptr<QQuickWindow> showPage(int width) {
        return ListScreenTest::showPage(routes::fixedExpenses, width, &facade);
    }
    // Calls the page's own QML function by name, with its arguments wrapped as QVariant, the type
    // in which QML functions take untyped parameters. The row is a position in the shown table,
    // not the order of insertion in fill().
    static void editRow(QQuickWindow& window, int row) {
        QMetaObject::invokeMethod(page(window), "runAction", Q_ARG(QVariant, QStringLiteral("edit")),
                                  Q_ARG(QVariant, row));
        // Keeps the event loop running so the dialog can open before the caller reads or draws it.
        QTest::qWait(200);
    }

    // The services take the categories and currencies by reference, so both must stay declared
    // above them.
    ExpenseCategoryState categories{providers};
    CurrencyState currencies{providers};
    ExpenseCategoryCommands categoryCommands{providers};
    FixedExpenseServices services{providers, auth, categories, currencies};
    FixedExpensesFilter filter;
    FixedExpenseScope facade;
};

TEST_F(FixedExpenseScreensTest, AnEmptyListShowsOnlyTheFilterBarAndThePlaceholder) {
    auto window = showPage(900);
    ASSERT_TRUE(window);
    EXPECT_TRUE(named(*window, "fixedExpensesEmpty")->isVisible());
    EXPECT_TRUE(named(*window, "fixedExpensesFilterBar")->isVisible());
    // The figures' row still exists in an empty list and is merely hidden, so it can be looked up
    // and asked for its visibility.
    EXPECT_FALSE(named(*window, "fixedExpensesKpiRow")->isVisible());
    EXPECT_TRUE(named(*window, "fixed_expenses_create"));
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// Pausing from the menu's entry switches the row's status once the list comes back.
TEST_F(FixedExpenseScreensTest, PausingARowShowsItPausedInTheFigures) {
    fill();
    auto window = showPage(1280);
    ASSERT_TRUE(window);
    QObject* model = page(*window)->property("fixedExpenses").value<QObject*>();
    // The list loads asynchronously, and the action needs a loaded row 0 to work on. This wait
    // also fixes the starting figure that the next one is compared with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->property("activeText").toString() == "4 / 5"; }, test::loadedWaitMs));
    QMetaObject::invokeMethod(page(*window), "runAction", Q_ARG(QVariant, QStringLiteral("toggle")),
                              Q_ARG(QVariant, 0));
    // The count falls only if row 0 was active. Had the paused f2 been on top, the same action
    // would have led to "5 / 5" instead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("activeText").toString() == "3 / 5"; }, test::loadedWaitMs));
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// With a second currency the amount offers its equivalents, and only for an amount above 0.
TEST_F(FixedExpenseScreensTest, TheExchangeButtonOpensItsEquivalentsOnlyForAnAmountAboveZero) {
    // The currencies are written before the page opens: a base currency with rate 1 and a second
    // one, without which there would be no equivalents to offer.
    scope.db.execute("INSERT INTO currencies (id, code, name, exchange_rate, symbol, is_base) VALUES "
                     "('c1', 'USD', 'Dólar', 1, '$', 1), ('c2', 'EUR', 'Euro', 0.9, '€', 0)");
    auto window = showPage(1280);
    ASSERT_TRUE(window);
    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, "fixed_expenses_create")));
    QQuickItem* button = nullptr;
    // The lookup is repeated because the button appears some time after the click, and the
    // assignment inside the condition keeps the item found for the loop below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (button = named(*window, "exchangeButton")) && button->isVisible(); }, test::loadedWaitMs));
    // The named item is the whole amount field; focus and key presses have to reach the text input
    // inside it.
    QQuickItem* input = ScreenHarness::firstTextInput(named(*window, "fixedExpenseAmount"));
    ASSERT_TRUE(input);
    const struct {
        const char* typed;
        bool opens;
    } cases[] = {{"", false}, {"0", false}, {"25", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // All cases type into the same form, so focus is taken back and the earlier text is
        // selected and deleted first. Without that, "25" would be added to the "0" before it.
        input->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        // Sends real key presses, so the text passes through the field's own input handling as it
        // would for a user. The empty case sends none.
        for (const char* key = c.typed; *key; ++key)
            QTest::keyClick(window.get(), *key);
        ASSERT_TRUE(ScreenHarness::click(*window, button));
        QTest::qWait(250);
        // Looked up afresh in each case, because the popup may not exist until it is first opened.
        // A missing item and a hidden one both count as closed.
        QQuickItem* close = named(*window, "currencyPopupClose");
        EXPECT_EQ(close && close->isVisible(), c.opens);
        // Closes the popup again so that a case added after this one would start from the bare
        // form.
        if (close && close->isVisible()) {
            ScreenHarness::click(*window, close);
            QTest::qWait(250);
        }
    }
}

// The screen and the form's four panels at three widths in both themes; written for a look.
TEST_F(FixedExpenseScreensTest, TheScreenAndTheFormsPanelsRenderAtThreeWidthsInBothThemes) {
    fill();
    for (const char* theme : {"light", "dark"}) {
        // The theme belongs to a shared instance, so it is set before each page is built and holds
        // for all three widths.
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 900, 1280}) {
            SCOPED_TRACE(std::to_string(width) + theme);
            // Gives endings such as "400_light", which keep the images of the six combinations
            // apart.
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(QLatin1String(theme));
            auto window = showPage(width);
            ASSERT_TRUE(window);
            EXPECT_TRUE(named(*window, "fixedExpensesTable")->isVisible());
            ScreenHarness::screenshot(*window, "fixed_expenses_" + suffix);
            QObject* dialog = page(*window)->property("formDialog").value<QObject*>();
            QObject* form = dialog->property("form").value<QObject*>();
            // The table opens newest generation first; each frequency's row shows its panel.
            for (int row = 0; row < 5; ++row) {
                editRow(*window, row);
                // Names the image after the form's frequency rather than the row, so the result
                // does not depend on the sort order. The two monthly rows share a name.
                const int frequency = form->property("frequency").toInt();
                ScreenHarness::screenshot(*window,
                                          QStringLiteral("fixed_expense_form_%1_").arg(frequency) + suffix);
                // Finishes the dialog with an empty value, so the next row's edit starts from a
                // closed form.
                QMetaObject::invokeMethod(dialog, "finish", Q_ARG(QVariant, QVariant()));
                QTest::qWait(100);
            }
        }
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo::test

#include "fixed_expense_screens_test.moc"
