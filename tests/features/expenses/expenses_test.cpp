/*
 * Checks expenses from the plain functions up to a model and form backed by a database. The first
 * tests call the figure, filter text, table and amount helpers directly. The later ones share a
 * fixture in which filter, services, model and form stand over a single test database: rows go in
 * by SQL and come out through the model, while the form's saves go in through the services and are
 * read back by SQL. Loads and writes finish asynchronously, so a test waits for the state it needs
 * before reading it. Expected texts are Spanish, so the language is set first.
 */
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/converters/date_time_converter.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/repository_providers.h"
#include "data/providers/user_list_state.h"
#include "data/repositories/sync_test_scope.h"
#include "features/expenses/expense_form.h"
#include "features/expenses/expense_rows.h"
#include "features/expenses/expense_services.h"
#include "features/expenses/expenses_model.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Value-initialises the rest of the expense, so the figures depend on nothing but category and
// amount. The category goes through UTF-8 because the literals may hold accents.
Expense expense(const char* category, double amount) {
    Expense e{};
    e.category = QString::fromUtf8(category);
    e.amount = amount;
    return e;
}

// The average divides by the number of expenses, not of categories: 10 + 4 + 6 over three rows
// gives 20 / 3. The top category compares sums per category, so Agua's 4 + 6 ties with Luz's 10
// and wins by being met later.
TEST(ExpenseFiguresTest, TotalsAverageAndTheTopCategoryRule) {
    const struct {
        const char* name;
        std::vector<Expense> expenses;
        double total;
        int count;
        double average;
        // No expenses give nullopt, while an empty string is a real category that can hold the
        // largest sum, as the last case shows with 30 against 10.
        std::optional<QString> top;
    } cases[] = {
        {"none", {}, 0, 0, 0, std::nullopt},
        {"one", {expense("Luz", 12.5)}, 12.5, 1, 12.5, "Luz"},
        {"equal sums: the one met later wins",
         {expense("Luz", 10), expense("Agua", 4), expense("Agua", 6)},
         20,
         3,
         20.0 / 3,
         "Agua"},
        {"a larger sum met first", {expense("Luz", 11), expense("Agua", 10)}, 21, 2, 10.5, "Luz"},
        {"the empty category counts", {expense("", 30), expense("Luz", 10)}, 40, 2, 20, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExpenseFigures figures = expenseFigures(c.expenses);
        EXPECT_DOUBLE_EQ(figures.total, c.total);
        EXPECT_EQ(figures.count, c.count);
        EXPECT_DOUBLE_EQ(figures.average, c.average);
        EXPECT_EQ(figures.topCategory, c.top);
    }
}

// Three states of the user list give three texts: a known id shows the name, a list still loading
// shows the id after a '#', and a loaded list without that id drops the user part altogether.
TEST(ExpenseRowsTest, TheFilterDescriptionLooksUpTheUserOnceLoaded) {
    setCurrentLanguage(AppLanguage::es);
    User ana{};
    ana.id = "u1";
    ana.name = "Ana";
    ExpensesFilterRecord filter;
    filter.startDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    filter.endDate = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
    filter.category = "Luz";
    filter.userId = "u1";
    const struct {
        const char* name;
        // nullopt means the users are not loaded yet; an empty vector means they are and nobody
        // matches. Merging the two would lose the difference between "#u1" and no user part.
        std::optional<std::vector<User>> users;
        const char* description;
    } cases[] = {
        {"loaded", std::vector<User>{ana}, "Fecha: 01/03/2024 - 31/03/2024 | Categoría: Luz | Usuario: Ana"},
        {"loading", std::nullopt, "Fecha: 01/03/2024 - 31/03/2024 | Categoría: Luz | Usuario: #u1"},
        {"unknown id", std::vector<User>{}, "Fecha: 01/03/2024 - 31/03/2024 | Categoría: Luz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expensesFilterDescription(currentL10n(), filter, c.users), QString::fromUtf8(c.description))
            << c.name;
    // With only a search set, the other parts and their separators are left out, and the missing
    // user list adds no '#' text because no user id is set.
    ExpensesFilterRecord search;
    search.searchQuery = "luz";
    EXPECT_EQ(expensesFilterDescription(currentL10n(), search, std::nullopt), "Búsqueda: luz");
}

TEST(ExpenseRowsTest, SortAndExportValuesAndCells) {
    setCurrentLanguage(AppLanguage::es);
    SortableTable<Expense> table = expensesTable(currentL10n());
    EXPECT_EQ(table.exportHeaders(), (QList<QString>{"Fecha", "ID", "Categoría", "Descripción", "Monto"}));
    // The table starts on the date column in descending order, so the newest expenses come first.
    EXPECT_EQ(table.sortColumn(), 0);
    EXPECT_FALSE(table.ascending());
    Expense e = expense("Luz", 1234.5);
    e.id = "e1";
    e.description = "Factura";
    e.createdAt = QDateTime(QDate(2024, 3, 31), QTime(18, 0));
    EXPECT_EQ(expenseCellText(e, 0), "31/03/2024");
    EXPECT_EQ(expenseCellText(e, 4), "-$1,234.50");
    const auto rows = table.exportRows({e});
    ASSERT_EQ(rows.size(), 1u);
    // The export keeps the amount as a positive number that can still be calculated with. The
    // minus sign, currency sign and thousands separator belong to the cell text of the same
    // column.
    EXPECT_EQ(rows[0][4], SortValue(1234.5));
    EXPECT_EQ(rows[0][2], SortValue(QStringLiteral("Luz")));
}

// The kept text runs from the start up to the first character that no longer fits a number with at
// most two decimals. Extra decimals are cut, a second dot ends the number ("1.2.3" gives "1.2"),
// and a text that starts with a letter leaves nothing.
TEST(ExpenseFormTest, TheAmountKeepsItsLongestLeadingNumber) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"12.345", "12.34"}, {"12.3", "12.3"}, {"1.2.3", "1.2"},
                 {".5", ".5"},        {"abc", ""},      {"7a", "7"}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpenseForm::filteredAmount(c.typed), c.kept) << c.typed;
}

class ExpensesScreenTest : public testing::Test {
protected:
    // Starts each test with an admin signed in and no expense categories, so a test that counts
    // categories or expects a certain default sees just the ones it added itself.
    ExpensesScreenTest() {
        setCurrentLanguage(AppLanguage::es);
        scope.db.execute("DELETE FROM expense_categories");
        signInAs(UserRole::admin);
        model.setFilter(&filter);
        model.setServices(&services);
        form.setServices(&services);
    }

    // The id stays "admin" whatever the role, so a change of role does not change the user. The
    // same id is written as user_id by addExpense.
    void signInAs(UserRole role) {
        auth.signIn(UserViewModel{QStringLiteral("admin"), QStringLiteral("Ana"), role, {}, {}, {}});
    }
    // Writes the row straight to the table, past the form and its checks, so a test can choose the
    // id and the creation time. The time is stored in seconds.
    void addExpense(const char* id, const char* category, double amount, const QDateTime& at,
                    const char* description = "Factura") {
        scope.db.execute(QStringLiteral("INSERT INTO expenses (id, category, description, amount, user_id, "
                                        "created_at) VALUES (?, ?, ?, ?, 'admin', ?)"),
                         {QString::fromLatin1(id), QString::fromUtf8(category),
                          QString::fromUtf8(description), amount, dateTimeToSeconds(at)});
    }
    // The name doubles as the id, so each name can stand for one category in a test.
    void addCategory(const char* name) {
        scope.db.execute(QStringLiteral("INSERT INTO expense_categories (id, name) VALUES (?, ?)"),
                         {QString::fromUtf8(name), QString::fromUtf8(name)});
    }
    // The row count alone could still be that of an earlier load, so the model must also have
    // finished loading. Gives false after five seconds.
    bool waitForRows(int count) {
        return QTest::qWaitFor([&] { return !model.loading() && model.table()->rowCount() == count; }, 5000);
    }
    // The failure's message, empty after a save.
    [[nodiscard]] QString save() {
        // Both spies are attached before submit(), since a signal sent during the call would
        // otherwise be missed.
        QSignalSpy saved(&form, &ExpenseForm::saved);
        QSignalSpy failed(&form, &ExpenseForm::failed);
        form.submit();
        // No signal and no work under way means the form turned the values down itself. Returning
        // a marker here separates that from a save and avoids waiting for a signal that will not
        // come.
        if (saved.isEmpty() && failed.isEmpty() && !form.busy())
            return QStringLiteral("(nothing written)");
        // A write is under way, so either signal ends the wait. A timeout fails the test through
        // this expectation, although the returned text is then empty as after a save.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // The column name is put into the SQL text because a placeholder can bind only values; the id
    // is bound.
    [[nodiscard]] QString stored(const char* column, const QString& id) {
        return dao::textValue(scope.db.scalar(
            QStringLiteral("SELECT %1 FROM expenses WHERE id = ?").arg(QLatin1String(column)), {id}));
    }

    // The order of these members matters: each is built from ones declared above it, and
    // destruction runs backwards, so the model and form go before the filter and services they
    // point to.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    ExpenseCategoryState categories{providers};
    UserListState users{scope.db.app()};
    ExpenseServices services{providers, auth, categories, users};
    ExpensesFilter filter;
    ExpensesModel model;
    ExpenseForm form;
};

// The range ends at midnight at the start of 31 March, yet that whole day counts: 18:00 on the
// 31st is listed, while 00:30 on 1 April and 29 February fall outside.
TEST_F(ExpensesScreenTest, ARangeEndingOnADayListsThatDaysEveningAndSearchesInTheQuery) {
    addExpense("e1", "Luz", 1234.5, QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    addExpense("e2", "Agua", 10, QDateTime(QDate(2024, 4, 1), QTime(0, 30)));
    addExpense("e3", "Luz", 5, QDateTime(QDate(2024, 2, 29), QTime(23, 0)));
    filter.setRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(model.expenseAt(0).value("id").toString(), "e1");
    EXPECT_EQ(model.expenseAt(0).value("amountText").toString(), "$1234.50");
    EXPECT_EQ(model.topCategory(), "Luz");

    filter.clearAll();
    ASSERT_TRUE(waitForRows(3));
    // The descriptions all read "Factura", so "agu" can match only through the category, and does
    // so despite the capital in "Agua".
    filter.setSearchQuery("agu");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(model.expenseAt(0).value("id").toString(), "e2");
    filter.setSearchQuery("zzz");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.empty(); }, test::loadedWaitMs));
    // With no rows there is no top category, and the model shows a dash in its place.
    EXPECT_EQ(model.topCategory(), "-");
}

TEST_F(ExpensesScreenTest, TheExportSubtitleNamesTheUserOnceTheUsersLoad) {
    filter.setRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    filter.setCategory(QStringLiteral("Luz"));
    filter.setUser(QStringLiteral("admin"));
    // Until the users are loaded the subtitle would carry the id after a '#' instead of the name,
    // so the wait has to come before the comparison.
    EXPECT_TRUE(QTest::qWaitFor([&] { return users.loaded(); }, test::loadedWaitMs));
    EXPECT_EQ(model.table()->exportSubtitle(),
              "Fecha: 01/03/2024 - 31/03/2024 | Categoría: Luz | Usuario: Ana");
    EXPECT_EQ(model.table()->exportFileName(), "gastos");
}

TEST_F(ExpensesScreenTest, OnlyAdminsAndManagersAreOfferedChanges) {
    const struct {
        UserRole role;
        int quickActions;
        int menuEntries;
    } cases[] = {{UserRole::admin, 3, 2},
                 {UserRole::manager, 3, 2},
                 {UserRole::cashier, 1, 0},
                 {UserRole::waiter, 1, 0}};
    // One model serves all roles and is read right after each sign-in without a wait, so its
    // actions must follow the session at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(toName(c.role).toStdString());
        signInAs(c.role);
        EXPECT_EQ(model.quickActions().size(), c.quickActions);
        EXPECT_EQ(model.menuEntries().size(), c.menuEntries);
        EXPECT_EQ(model.canChange(), c.menuEntries > 0);
    }
    // The loop ends with the waiter signed in, so the single action left is the one for viewing
    // the details.
    EXPECT_EQ(model.quickActions().front().toMap().value("text").toString(), "Ver detalle");
}

TEST_F(ExpensesScreenTest, TheFormChecksTrimsAndACashierStillCreates) {
    addCategory("Luz");
    addCategory("Agua");
    signInAs(UserRole::cashier);
    // A new expense takes its default category from the loaded list, so both must have arrived
    // before startNew(). Agua was added second but sorts first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return categories.categories().size() == 2; }, test::loadedWaitMs));
    form.startNew();
    EXPECT_EQ(form.category(), "Agua") << "the first by name";
    // The category filled in by the form itself does not count as a change by the user.
    EXPECT_FALSE(form.dirty());
    const struct {
        const char* description;
        const char* amount;
        const char* descriptionError;
        const char* amountError;
    } refused[] = {{"Factura", "0", "", "El monto debe ser mayor a 0"},
                   {"Factura", "0.00", "", "El monto debe ser mayor a 0"},
                   {"Factura", "", "", "El monto debe ser mayor a 0"},
                   {"   ", "5", "La descripción es obligatoria", ""}};
    // Each case breaks one rule and expects the other field's error to be empty, so an error left
    // over from the case before would show up here.
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.description) + "/" + c.amount);
        form.setDescription(c.description);
        form.setAmount(c.amount);
        EXPECT_EQ(save(), "(nothing written)");
        EXPECT_EQ(form.descriptionError(), QString::fromUtf8(c.descriptionError));
        EXPECT_EQ(form.amountError(), c.amountError);
    }
    form.setDescription("  Factura de marzo ");
    form.setAmount("12.345");
    EXPECT_EQ(form.amount(), "12.34");
    ASSERT_EQ(save(), "");
    EXPECT_EQ(scope.db.count("expenses"), 1);
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT description FROM expenses")), "Factura de marzo");
    EXPECT_DOUBLE_EQ(dao::realValue(scope.db.scalar("SELECT amount FROM expenses")), 12.34);
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT category FROM expenses")), "Agua");
    // One journal entry for one saved expense: the four refused attempts before it left none.
    EXPECT_EQ(scope.journal("expense").size(), 1u);
}

TEST_F(ExpensesScreenTest, AnEditKeepsAGoneCategoryAndItsDateAndAnEmptyCategoryIsRefused) {
    addCategory("Agua");
    const QDateTime at(QDate(2024, 3, 31), QTime(18, 0));
    addExpense("e1", "Luz", 10, at);
    ASSERT_TRUE(waitForRows(1));
    // The list must be loaded, with Agua alone in it, before the edit starts; otherwise the check
    // that Luz is not replaced would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return categories.loaded(); }, test::loadedWaitMs));
    form.startEdit(model.expenseAt(0));
    EXPECT_EQ(form.category(), "Luz") << "not swapped for the first category";
    EXPECT_EQ(form.amount(), "10.00");
    form.setAmount("11");
    ASSERT_EQ(save(), "");
    EXPECT_EQ(stored("category", "e1"), "Luz");
    // The creation time must survive an edit, or the expense would move to another day in lists
    // filtered by date.
    EXPECT_EQ(dao::integerValue(scope.db.scalar("SELECT created_at FROM expenses WHERE id = 'e1'")),
              dateTimeToSeconds(at));

    scope.db.execute("DELETE FROM expense_categories");
    // The form must see the emptied list before startNew(), or it would still pick Agua as the
    // default and the save would go through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return categories.categories().empty(); }, test::loadedWaitMs));
    form.startNew();
    form.setDescription("Factura");
    form.setAmount("5");
    EXPECT_EQ(save(), "(nothing written)");
    EXPECT_EQ(form.categoryError(), "La categoría es obligatoria");
}

TEST_F(ExpensesScreenTest, FailedWritesAreReportedAndKeepTheValues) {
    addCategory("Agua");
    addExpense("e1", "Agua", 10, QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
    ASSERT_TRUE(waitForRows(1));
    form.startNew();
    // Here startNew() may run before the categories have arrived, so the test waits for the
    // default to be filled in afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.category() == "Agua"; }, test::loadedWaitMs));
    const QString tooLong(501, QChar('x'));
    form.setDescription(tooLong);
    form.setAmount("5");
    // The 501 characters must not end in a save: the returned text is not empty, the typed
    // description stays in the form and e1 remains the only row.
    EXPECT_NE(save(), "");
    EXPECT_EQ(form.description(), tooLong);
    EXPECT_EQ(scope.db.count("expenses"), 1);

    // The trigger aborts any delete on the table, which makes the database refuse an otherwise
    // valid request, so the model has a failure to report.
    scope.db.execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON expenses "
                                    "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    QSignalSpy failed(&model, &ExpensesModel::failed);
    model.confirmDelete("e1");
    ASSERT_TRUE(test::waitForSignals(failed));
    // The flag must be down again after a failure, not only after a successful delete.
    EXPECT_FALSE(model.deleting());
    EXPECT_EQ(scope.db.count("expenses"), 1);
}

} // namespace
} // namespace brixo
