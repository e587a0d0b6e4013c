/*
 * Opens the expense category, expense and transaction pages in real windows over a test database
 * and checks what they show and do. The fixture builds the services those pages need and hands
 * them over through one facade object. A test first prepares the rows, or drops a table to force a
 * failure, and then shows a page and works it by clicks or by calls into its QML. Most checks look
 * items up by object name, and several tests also require that QML gave no warnings. Fixed waits
 * let dialogs and layouts settle before they are clicked, measured or captured.
 */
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
#include "data/providers/user_list_state.h"
#include "data/repositories/sync_test_scope.h"
#include "features/expense_categories/expense_category_commands.h"
#include "features/expenses/expense_services.h"
#include "features/payment_methods/payment_method_streams.h"
#include "features/pos/ticket_printer.h"
#include "features/transactions/transaction_services.h"
#include "list_screen_fixture.h"
#include "signal_waits.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML plugins have to be imported by name, or the pages could not load these
// modules.
Q_IMPORT_QML_PLUGIN(Brixo_ExpenseCategoriesPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExpensesPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_TransactionsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ListFiltersPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)

namespace brixo::test {

// What the expense and transaction pages read of the application facade.
class ExpenseScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* expensesFilter MEMBER expensesFilter CONSTANT)
    Q_PROPERTY(QObject* expenseServices MEMBER expenseServices CONSTANT)
    Q_PROPERTY(QObject* expenseCategories MEMBER expenseCategories CONSTANT)
    Q_PROPERTY(QObject* expenseCategoryCommands MEMBER expenseCategoryCommands CONSTANT)
    Q_PROPERTY(QObject* userList MEMBER userList CONSTANT)
    Q_PROPERTY(QObject* transactionServices MEMBER transactionServices CONSTANT)

public:
    // Plain pointers that own nothing. Their properties are CONSTANT and so have no change signal:
    // they must be set before a page is loaded, as a binding would not notice a later change.
    QObject* expensesFilter = nullptr;
    QObject* expenseServices = nullptr;
    QObject* expenseCategories = nullptr;
    QObject* expenseCategoryCommands = nullptr;
    QObject* userList = nullptr;
    QObject* transactionServices = nullptr;
};

namespace {

// The scope, providers, signed-in user and user list come from ListScreenTest; this class adds
// what the expense and transaction pages need on top.
class ExpenseScreensTest : public ListScreenTest {
protected:
    // Runs once all members are built, so the facade is complete before a test can show a page.
    ExpenseScreensTest() {
        facade.expensesFilter = &expensesFilter;
        facade.expenseServices = &expenseServices;
        facade.expenseCategories = &categories;
        facade.expenseCategoryCommands = &categoryCommands;
        facade.userList = &users;
        facade.transactionServices = &transactionServices;
    }
    // Has to run before a page is shown if the page is to open with rows. It adds three expenses
    // and one sale, all at the same moment.
    void fill() {
        // The sale below names this turn, so the turn is added first.
        scope.db.addWorkingTurn("t1", "admin");
        const QDateTime at(QDate(2024, 3, 31), QTime(18, 0));
        const struct {
            const char* id;
            const char* category;
            const char* description;
            double amount;
        } expenses[] = {{"e1", "Alquiler", "Local de marzo", 1500},
                        {"e2", "Servicios", "Factura de luz", 123.45},
                        {"e3", "Transporte", "Taxi al proveedor", 12.5}};
        for (const auto& e : expenses)
            scope.db.execute(
                QStringLiteral("INSERT INTO expenses (id, category, description, amount, user_id, "
                               "created_at) VALUES (?, ?, ?, ?, 'admin', ?)"),
                {QString::fromLatin1(e.id), QString::fromUtf8(e.category), QString::fromUtf8(e.description),
                 e.amount, dateTimeToSeconds(at)});
        // The amounts agree with each other: 110 less the discount of 10 is 100, and 120 paid
        // leaves 20 in change. The id is fixed because the ticket test expects it in the name of
        // the shared file.
        scope.db.execute(
            QStringLiteral("INSERT INTO sales (id, subtotal, total, amount_paid, change, working_turn_id, "
                           "payment_method, served_by_user_id, created_at, evidence, discount) VALUES "
                           "('5a1e0000-aaaa-4bbb-8ccc-000000000001', 110, 100, 120, 20, 't1', 'cash', "
                           "'admin', ?, 'REF-7', 10)"),
            {dateTimeToSeconds(at)});
    }

    // Hides the base method so that each page in these tests gets the facade.
    std::unique_ptr<QQuickWindow> showPage(const QString& route, int width) {
        return ListScreenTest::showPage(route, width, &facade);
    }

    // The order matters: the two service objects below take references to the categories, methods,
    // currencies, printer and returns, which must be built before them and destroyed after them.
    ExpenseCategoryState categories{providers};
    CurrencyState currencies{providers};
    PaymentMethodStreams methods{providers};
    // Keeps each job as a line of text instead of sending it to a device, which lets a test
    // compare the jobs.
    RecordingTicketPrinter printer;
    DialogRequests returns;
    ExpenseCategoryCommands categoryCommands{providers};
    ExpenseServices expenseServices{providers, auth, categories, users};
    TransactionServices transactionServices{providers, methods, users, currencies, printer, returns};
    ExpensesFilter expensesFilter;
    // Declared last and so destroyed first, before the objects it points to.
    ExpenseScope facade;
};

// No fill() here: the pages open on empty tables. The expenses page must also hide its row of key
// figures, not just show the placeholder.
TEST_F(ExpenseScreensTest, EmptyScreensShowTheirPlaceholders) {
    auto expenses = showPage(routes::expenses, 900);
    ASSERT_TRUE(expenses);
    EXPECT_TRUE(named(*expenses, "expensesEmpty")->isVisible());
    EXPECT_FALSE(named(*expenses, "expensesKpiRow")->isVisible());
    ScreenHarness::screenshot(*expenses, "expenses_empty_900");
    auto transactions = showPage(routes::transactions, 900);
    ASSERT_TRUE(transactions);
    EXPECT_TRUE(named(*transactions, "transactionsEmpty")->isVisible());
    ScreenHarness::screenshot(*transactions, "transactions_empty_900");
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The three screens filled, with their dialogs, at three widths in both themes; written for a look.
TEST_F(ExpenseScreensTest, FilledScreensAndDialogsRenderAtThreeWidthsInBothThemes) {
    // One set of rows serves all six rounds, two themes by three widths. Each round writes seven
    // pictures, 42 in all.
    fill();
    for (const char* theme : {"light", "dark"}) {
        // Set before the pages of the round are created, so they are built in the theme that their
        // pictures are named after.
        BrixoTheme::instance()->setMode(QString::fromLatin1(theme));
        for (const int width : {400, 900, 1280}) {
            SCOPED_TRACE(std::to_string(width) + theme);
            // Names the pictures by width and theme: 400 and light give "expenses_400_light".
            const QString suffix = QStringLiteral("%1_%2").arg(width).arg(QLatin1String(theme));
            auto categoriesWindow = showPage(routes::expenseCategories, width);
            ASSERT_TRUE(categoriesWindow);
            EXPECT_TRUE(named(*categoriesWindow, "expenseCategoriesCount")->isVisible());
            ScreenHarness::screenshot(*categoriesWindow, "expense_categories_" + suffix);
            QMetaObject::invokeMethod(dialog(*categoriesWindow, "editor"), "showNew");
            // Runs the event loop so that the dialog can open and be drawn; a picture taken at
            // once could miss it.
            QTest::qWait(200);
            ScreenHarness::screenshot(*categoriesWindow, "expense_category_dialog_" + suffix);
            // Closes this window before the next page opens, so that one page is alive at a time
            // within the round.
            categoriesWindow.reset();

            auto expenses = showPage(routes::expenses, width);
            ASSERT_TRUE(expenses);
            EXPECT_TRUE(named(*expenses, "expensesTable")->isVisible());
            ScreenHarness::screenshot(*expenses, "expenses_" + suffix);
            // Functions written in QML take untyped arguments as QVariant, so even the row number
            // 0 is wrapped.
            QMetaObject::invokeMethod(page(*expenses), "showDetail", Q_ARG(QVariant, 0));
            QTest::qWait(150);
            ScreenHarness::screenshot(*expenses, "expense_detail_" + suffix);
            // The detail has to be closed first, or it could still cover the edit form in the next
            // picture.
            QMetaObject::invokeMethod(dialog(*expenses, "detailDialog"), "close");
            QMetaObject::invokeMethod(page(*expenses), "runAction", Q_ARG(QVariant, QStringLiteral("edit")),
                                      Q_ARG(QVariant, 0));
            QTest::qWait(200);
            ScreenHarness::screenshot(*expenses, "expense_form_" + suffix);
            expenses.reset();

            auto transactions = showPage(routes::transactions, width);
            ASSERT_TRUE(transactions);
            EXPECT_TRUE(named(*transactions, "transactionsTable")->isVisible());
            ScreenHarness::screenshot(*transactions, "transactions_" + suffix);
            QObject* model = page(*transactions)->property("transactions").value<QObject*>();
            QVariant item;
            // The dialog takes a whole item rather than a row number, so the first one is fetched
            // from the page's model and passed on. itemAt takes a real int, unlike the QVariant
            // arguments above.
            QMetaObject::invokeMethod(model, "itemAt", Q_RETURN_ARG(QVariant, item), Q_ARG(int, 0));
            QMetaObject::invokeMethod(dialog(*transactions, "detailDialog"), "show", Q_ARG(QVariant, item));
            QTest::qWait(150);
            ScreenHarness::screenshot(*transactions, "transaction_detail_" + suffix);
        }
    }
    // Checked once after all rounds, so a warning from any width or theme fails the test.
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// A reprint from the list's row and from the detail shares the sale's ticket rather than printing it.
TEST_F(ExpenseScreensTest, TheListAndTheDetailShareTheSaleTicket) {
    fill();
    auto transactions = showPage(routes::transactions, 1280);
    ASSERT_TRUE(transactions);
    // A recorded job starts with what was done, here "share", followed by the file name made of
    // "ticket_" and the sale's id. A printed ticket would not match.
    const QString job = QStringLiteral("share ticket_5a1e0000-aaaa-4bbb-8ccc-000000000001");
    // The row's button sits in the last column, beyond the window's width: it is pressed by its signal.
    QQuickItem* rowPrint = named(*transactions, "transactionPrint");
    ASSERT_TRUE(rowPrint);
    QMetaObject::invokeMethod(rowPrint, "clicked");
    // The ticket is prepared asynchronously after the press, so the job is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printer.jobs().isEmpty(); }, test::loadedWaitMs));
    // The whole list is compared, so a second job beside the shared one would fail too.
    EXPECT_EQ(printer.jobs(), QList<QString>{job}) << "from the row";

    QObject* model = page(*transactions)->property("transactions").value<QObject*>();
    QVariant item;
    QMetaObject::invokeMethod(model, "itemAt", Q_RETURN_ARG(QVariant, item), Q_ARG(int, 0));
    QMetaObject::invokeMethod(dialog(*transactions, "detailDialog"), "show", Q_ARG(QVariant, item));
    // The dialog must be open and laid out before its button can take a real click.
    QTest::qWait(150);
    ASSERT_TRUE(ScreenHarness::click(*transactions, named(*transactions, "transactionDetailTicket")));
    // The recorder still holds the job from the row, so the detail's job is the second one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printer.jobs().size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(printer.jobs().back(), job) << "from the detail";
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

// The payment drop-down draws each active method's icon; the currencies' failure reads "Error" in their
// slot; narrower than 1024 the three drop-downs are 180 px boxes on a line of their own.
TEST_F(ExpenseScreensTest, TheTransactionsBarShowsIconsTheFailureAndWrapsWhenNarrow) {
    // The three statements run before the page is shown, so it loads its filters from the changed
    // tables. One method is switched off, one with a recognisable icon is added, and the missing
    // currencies table makes that query fail.
    scope.db.execute("UPDATE payment_methods SET active = 0 WHERE label = 'Transferencia'");
    scope.db.execute("INSERT INTO payment_methods (id, label, icon_code, color_value, requires_evidence, "
                     "is_built_in, active, sort_order, created_at) VALUES "
                     "('vales', 'Vales', 61578, 4279858898, 0, 0, 1, 3, 1700000000)");
    scope.db.execute("DROP TABLE currencies");
    auto window = showPage(routes::transactions, 1280);
    ASSERT_TRUE(window);
    ASSERT_TRUE(ScreenHarness::click(*window, named(*window, "filterToggle")));
    // Lets the filter bar finish opening before its contents are looked at.
    QTest::qWait(260);
    // Sets the choice on the filter object itself, so the drop-down has to follow the filter
    // without being clicked.
    page(*window)->property("filter").value<ListFilter*>()->setChoice(QStringLiteral("paymentMethod"),
                                                                      QStringLiteral("vales"));
    QTest::qWait(50);
    QQuickItem* methods = named(*window, "filterChoice_paymentMethod");
    ASSERT_TRUE(methods);
    // Searches the shown items inside the drop-down for one whose code is 61578, the icon stored
    // with "Vales" above.
    EXPECT_TRUE(ScreenHarness::findShown(methods, [](QQuickItem* item) {
        return item->property("code").toInt() == 61578;
    })) << "the chosen method's icon";
    QStringList offered;
    for (const QVariant& entry : methods->property("model").toList())
        offered << entry.toMap().value("text").toString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Transferencia"))) << "an inactive method is not offered";
    EXPECT_TRUE(offered.contains(QStringLiteral("Vales")));

    QQuickItem* currencies = named(*window, "filterSlot_currencyId");
    ASSERT_TRUE(currencies);
    // Searched within the currency slot only, so an error in another drop-down cannot satisfy the
    // check.
    QQuickItem* error = ScreenHarness::findNamed(currencies, QStringLiteral("filterError"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Error"));

    QQuickItem* search = named(*window, "filterSearch");
    // Looks the slots up by name on each call, so the checks after the resize do not rely on items
    // found in the wide layout.
    const auto dropDowns = [&] {
        QList<QQuickItem*> found;
        for (const char* field : {"filterSlot_paymentMethod", "filterSlot_currencyId", "filterSlot_userId"})
            found << named(*window, field);
        return found;
    };
    // Tops may differ by up to 8 px, since controls on one row need not be equally high.
    for (QQuickItem* slot : dropDowns())
        EXPECT_NEAR(slot->mapToScene({}).y(), search->mapToScene({}).y(), 8) << "one row at 1280";
    // 900 is below the 1024 limit, so the same window has to change its layout while it is open.
    window->resize(900, 800);
    QTest::qWait(50);
    QList<QQuickItem*> narrow = dropDowns();
    for (int i = 0; i < narrow.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(narrow[i]);
        EXPECT_DOUBLE_EQ(narrow[i]->width(), 180);
        // The slot must start below the bottom edge of the search field, with 1 px allowed for
        // rounding.
        EXPECT_GT(narrow[i]->mapToScene({}).y(), search->mapToScene({}).y() + search->height() - 1);
        if (i > 0) {
            // A box 180 wide and a gap of 8 put each drop-down 188 px to the right of the one
            // before it.
            EXPECT_DOUBLE_EQ(narrow[i]->mapToScene({}).x(), narrow[i - 1]->mapToScene({}).x() + 188);
        }
    }
}

// The expense form's category row waits for the categories and says when they failed.
TEST_F(ExpenseScreensTest, TheExpenseFormsCategoryRowShowsTheCategoriesFailure) {
    // Dropped before the page opens, so loading the categories fails while the expenses themselves
    // can still be read.
    scope.db.execute("DROP TABLE expense_categories");
    auto expenses = showPage(routes::expenses, 900);
    ASSERT_TRUE(expenses);
    ASSERT_TRUE(ScreenHarness::click(*expenses, named(*expenses, "expenses_create")));
    QTest::qWait(200);
    QQuickItem* error = named(*expenses, "expenseCategoryLoadError");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(error->property("text").toString().isEmpty());
    // The error, the row and the loading sign exclude one another: after a failure only the error
    // may be visible. A loading sign left on would look like an endless wait.
    EXPECT_FALSE(named(*expenses, "expenseCategoryRow")->isVisible());
    EXPECT_FALSE(named(*expenses, "expenseCategoryLoading")->isVisible());
}

} // namespace
} // namespace brixo::test

#include "expense_screens_test.moc"
