// The fixed-expenses screen's figures, table and description, the schedule panel and the form, over a
// real database on a server PC.
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/converters/date_time_converter.h"
#include "data/providers/currency_state.h"
#include "data/providers/expense_category_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/fixed_expenses/fixed_expense_form.h"
#include "features/fixed_expenses/fixed_expense_rows.h"
#include "features/fixed_expenses/fixed_expense_services.h"
#include "features/fixed_expenses/fixed_expenses_model.h"
#include "features/fixed_expenses/schedule_selector.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Builds a row in memory with category "Servicios" and interval 1; the fields not set here keep
// the defaults of the braces. The description doubles as the id, so two rows with the same
// description also share an id. Leaving out lastGenerated means the expense has never generated
// anything.
FixedExpense fixedExpense(const char* description, double amount, bool active,
                          FixedExpenseFrequency frequency,
                          std::optional<QDateTime> lastGenerated = std::nullopt) {
    FixedExpense f{};
    f.id = QString::fromUtf8(description);
    f.category = "Servicios";
    f.description = QString::fromUtf8(description);
    f.amount = amount;
    f.frequency = frequency;
    f.frequencyInterval = 1;
    f.active = active;
    f.lastGeneratedDate = lastGenerated;
    return f;
}

TEST(FixedExpenseRowsTest, FiguresCountPausedRowsAndEveryFrequency) {
    using F = FixedExpenseFrequency;
    // The last case mixes frequencies and paused rows: 10 + 20 + 30 + 40 + 50 = 150, and 150 / 5 =
    // 30. So an amount counts as it stands, with no conversion of an annual or daily one to a
    // month, and paused rows are part of both figures. Only the "3 / 5" text tells active rows
    // apart. An empty list must give an average of 0, not a division by zero.
    const struct {
        const char* name;
        std::vector<FixedExpense> rows;
        double total;
        double average;
        const char* active;
    } cases[] = {
        {"none", {}, 0, 0, "0 / 0"},
        {"one paused", {fixedExpense("Luz", 80, false, F::monthly)}, 80, 80, "0 / 1"},
        {"three active of five",
         {fixedExpense("a", 10, true, F::daily), fixedExpense("b", 20, false, F::weekly),
          fixedExpense("c", 30, true, F::monthly), fixedExpense("d", 40, false, F::annual),
          fixedExpense("e", 50, true, F::monthly)},
         150,
         30,
         "3 / 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FixedExpenseFigures figures = fixedExpenseFigures(c.rows);
        EXPECT_DOUBLE_EQ(figures.total, c.total);
        EXPECT_DOUBLE_EQ(figures.average, c.average);
        EXPECT_EQ(figures.count, int(c.rows.size()));
        EXPECT_EQ(figures.activeText(), c.active);
    }
}

TEST(FixedExpenseRowsTest, ExportsMillisecondsAndStatusNumbersAndSortsFrequenciesByLabel) {
    setCurrentLanguage(AppLanguage::es);
    SortableTable<FixedExpense> table = fixedExpensesTable(currentL10n());
    EXPECT_EQ(table.exportHeaders(),
              (QList<QString>{"Última gen.", "Categoría", "Descripción", "Frecuencia", "Monto", "Estado"}));
    // The 123 at the end is there on purpose: an export that cut the date to whole seconds would
    // lose it and fail the comparison below.
    const QDateTime generated = QDateTime::fromMSecsSinceEpoch(1709712000123);
    const FixedExpense luz = fixedExpense("Luz", 1234.5, true, FixedExpenseFrequency::monthly, generated);
    const FixedExpense agua = fixedExpense("Agua", 10, false, FixedExpenseFrequency::weekly);
    // The rows go in with the never generated one first, so the order that comes out shows the
    // table's default sort and not the order of the input.
    const auto rows = table.exportRows({agua, luz});
    ASSERT_EQ(rows.size(), 2u);
    // Newest generation first, never generated last.
    EXPECT_EQ(rows[0][0], SortValue(std::chrono::milliseconds(1709712000123)));
    EXPECT_EQ(rows[0][5], SortValue(1.0));
    // A missing date is exported as 0 milliseconds, though the cell on screen reads "Nunca".
    // Status works the same way: the export carries 1.0 or 0.0 where the screen has a word.
    EXPECT_EQ(rows[1][0], SortValue(std::chrono::milliseconds(0)));
    EXPECT_EQ(rows[1][5], SortValue(0.0));
    EXPECT_EQ(rows[1][3], SortValue(QStringLiteral("Semanal")));
    EXPECT_EQ(fixedExpenseCellText(agua, 0), "Nunca");
    // The expected text comes from the same local date as the row, so the check holds in whatever
    // time zone the test runs.
    EXPECT_EQ(fixedExpenseCellText(luz, 0), generated.toString("dd/MM/yyyy"));
    // The stored amount is positive, 1234.5; the cell shows it as money going out, with a minus
    // sign, a thousands separator and two decimals.
    EXPECT_EQ(fixedExpenseCellText(luz, 4), "-$1,234.50");

    // Sorting twice by the frequency column exercises a repeated choice of the same column. The
    // test does not assume which direction results: it asks the table further down and turns a
    // descending result round before comparing.
    table.sortBy(3);
    table.sortBy(3);
    std::vector<FixedExpense> all;
    // The frequencies are added in an order that matches neither the labels' alphabetical order
    // nor its reverse, so an unsorted table could not pass by chance.
    for (const FixedExpenseFrequency f : {FixedExpenseFrequency::weekly, FixedExpenseFrequency::daily,
                                          FixedExpenseFrequency::annual, FixedExpenseFrequency::monthly})
        all.push_back(fixedExpense("x", 1, true, f));
    QStringList labels;
    for (const auto& row : table.exportRows(all))
        labels.push_back(std::get<QString>(row[3]));
    if (!table.ascending())
        std::reverse(labels.begin(), labels.end());
    EXPECT_EQ(labels, (QStringList{"Anual", "Diario", "Mensual", "Semanal"}));
}

TEST(FixedExpenseRowsTest, TheFilterDescriptionNamesCategoryStatusAndSearch) {
    setCurrentLanguage(AppLanguage::es);
    // The parts appear in a fixed order, category, status, search, joined by " | ". An unset
    // status or category and an empty search leave their part out, and when nothing is left the
    // text says that no filter applies.
    const struct {
        FixedExpensesFilterRecord filter;
        const char* expected;
    } cases[] = {
        {{}, "Sin filtros aplicados"},
        {{.active = false, .category = std::nullopt, .searchQuery = "luz"},
         "Estado: Pausados | Búsqueda: luz"},
        {{.active = true, .category = "Servicios", .searchQuery = ""},
         "Categoría: Servicios | Estado: Activos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedExpensesFilterDescription(currentL10n(), c.filter), QString::fromUtf8(c.expected));
}

TEST(ScheduleSelectorTest, ChipLabelsAreTheLanguagesShortNamesCapitalised) {
    // The locale is passed in, so these labels do not depend on the current language. The week
    // starts on Monday: "Lun" is first and "Dom" last.
    const QStringList weekdays = schedule_selector::weekdayLabels(QLocale(QLocale::Spanish));
    ASSERT_EQ(weekdays.size(), 7);
    EXPECT_EQ(weekdays.front(), "Lun");
    EXPECT_EQ(weekdays.back(), "Dom");
    const QStringList months = schedule_selector::monthLabels(QLocale(QLocale::Spanish));
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.front(), "Ene");
    EXPECT_EQ(months.back(), "Dic");
}

TEST(ScheduleSelectorTest, TogglesKeepTheSelectionSortedAndAnnualDays) {
    using F = FixedExpenseFrequency;
    // Each case toggles one value in a schedule text for the frequency shown. A value that is
    // missing is added in sorted place, so 10 put into [20,1] gives [1,10,20]; one that is present
    // is taken out, so 8 leaves [8,20] as [20]. Text that does not parse counts as an empty
    // selection, so toggling 3 yields just [3].
    const struct {
        const char* text;
        F shown;
        int value;
        const char* expected;
    } cases[] = {
        {R"({"months":[1],"daysOfMonth":[5,15]})", F::annual, 3, R"({"months":[1,3],"daysOfMonth":[5,15]})"},
        {R"({"daysOfMonth":[20,1]})", F::monthly, 10, R"({"daysOfMonth":[1,10,20]})"},
        {R"({"hours":[8,20]})", F::daily, 8, R"({"hours":[20]})"},
        // The days of a monthly text become the months; an annual schedule of a former kind takes day 1.
        {R"({"daysOfMonth":[2,4]})", F::annual, 6, R"({"months":[2,4,6],"daysOfMonth":[1]})"},
        {"not json", F::weekly, 3, R"({"daysOfWeek":[3]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(schedule_selector::toggled(QString::fromLatin1(c.text), c.shown, c.value),
                  QString::fromLatin1(c.expected));
    }
    // An annual schedule has two lists. This call changes only the days, putting 1 ahead of 5 and
    // 15, and leaves the months as they were.
    EXPECT_EQ(schedule_selector::toggledAnnualDay(R"({"months":[1,3],"daysOfMonth":[5,15]})", 1),
              R"({"months":[1,3],"daysOfMonth":[1,5,15]})");
}

TEST(ScheduleSelectorTest, AScheduleThatCannotGenerateSaysWhy) {
    setCurrentLanguage(AppLanguage::es);
    using F = FixedExpenseFrequency;
    // An empty problem text means the schedule can generate. An annual one needs a month and a
    // day, and the two gaps have different messages. Day 31 of a monthly schedule is accepted
    // although some months are shorter.
    const struct {
        const char* text;
        F shown;
        const char* problem;
    } cases[] = {
        {R"({"hours":[]})", F::daily, "Selecciona al menos una hora"},
        {R"({"daysOfWeek":[]})", F::weekly, "Selecciona al menos uno"},
        {R"({"months":[],"daysOfMonth":[1]})", F::annual, "Selecciona al menos uno"},
        {R"({"months":[2],"daysOfMonth":[]})", F::annual, "Selecciona al menos un día"},
        {R"({"daysOfMonth":[31]})", F::monthly, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(schedule_selector::problem(QString::fromLatin1(c.text), c.shown, currentL10n()),
                  QString::fromUtf8(c.problem));
    }
}

// Joins the list model and the form to one database, one session and one set of services. The
// order of the members matters: C++ builds them from top to bottom and destroys them in reverse,
// so the scope exists before the providers that refer to it, and the model and form are gone
// before the services, filter and database they use. A new member must come after whatever it
// refers to.
class FixedExpensesScreenTest : public testing::Test {
protected:
    // The user signed in here has the id "admin" but the role of a cashier. New expenses are
    // expected to carry that id as user_id.
    FixedExpensesScreenTest() {
        setCurrentLanguage(AppLanguage::es);
        auth.signIn(
            UserViewModel{QStringLiteral("admin"), QStringLiteral("Ana"), UserRole::cashier, {}, {}, {}});
        model.setFilter(&filter);
        model.setServices(&services);
        form.setServices(&services);
    }

    // Writes the row with plain SQL, past the repositories, so tests add their rows before they
    // first wait for the model. The schedule is monthly on day 1. Dates are stored as seconds, a
    // missing generation date as null, and created_at is the fixed 10 January 2024, 10:30, which
    // the edit test compares against.
    void addFixedExpense(const char* id, const char* description, double amount, bool active,
                         std::optional<QDateTime> lastGenerated = std::nullopt, const char* user = "admin") {
        scope.db.execute(
            "INSERT INTO fixed_expenses (id, category, description, amount, user_id, frequency, "
            "frequency_interval, schedule_data, last_generated_date, active, created_at) VALUES "
            "(?, 'Servicios', ?, ?, ?, 'monthly', 1, '{\"daysOfMonth\":[1]}', ?, ?, ?)",
            {QString::fromLatin1(id), QString::fromUtf8(description), amount, QString::fromLatin1(user),
             lastGenerated ? SqlValue(dateTimeToSeconds(*lastGenerated)) : SqlValue(), qint64(active ? 1 : 0),
             dateTimeToSeconds(QDateTime(QDate(2024, 1, 10), QTime(10, 30)))});
    }
    // Waits for the row count as well as the end of loading, because after a filter change the
    // model may still hold the former rows. Returns false after 5 seconds.
    bool waitForRows(int count) {
        return QTest::qWaitFor([&] { return !model.loading() && model.table()->rowCount() == count; }, 5000);
    }
    // Submits the form and turns the outcome into text: "(nothing written)" when validation
    // stopped it, an empty string when it was saved, otherwise the message of the failure. So
    // comparing with "" means "saved".
    [[nodiscard]] QString save() {
        // Both spies must exist before submit(), or a signal sent during that call would be
        // missed.
        QSignalSpy saved(&form, &FixedExpenseForm::saved);
        QSignalSpy failed(&form, &FixedExpenseForm::failed);
        form.submit();
        // No signal and a form that is not busy means no write was started; waiting on would only
        // run into the timeout.
        if (saved.isEmpty() && failed.isEmpty() && !form.busy())
            return QStringLiteral("(nothing written)");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // A column name cannot be bound as an SQL parameter, so it is placed in the statement itself;
    // pass literals only. The id is bound.
    [[nodiscard]] QString stored(const char* column, const QString& id) {
        return dao::textValue(scope.db.scalar(
            QStringLiteral("SELECT %1 FROM fixed_expenses WHERE id = ?").arg(QLatin1String(column)), {id}));
    }
    // Fills in what startNew() leaves open; frequency, interval and schedule keep their defaults.
    void fillValid() {
        form.group()->control("category")->setValue("Alquiler");
        form.group()->control("description")->setValue("Local");
        form.group()->control("amount")->setValue(1500.0);
    }

    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    ExpenseCategoryState categories{providers};
    CurrencyState currencies{providers};
    FixedExpenseServices services{providers, auth, categories, currencies};
    FixedExpensesFilter filter;
    FixedExpensesModel model;
    FixedExpenseForm form;
};

TEST_F(FixedExpensesScreenTest, TheListFollowsTheFilterWithItsFiguresAndDeleteQuestion) {
    addFixedExpense("f1", "Luz", 80, false, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    addFixedExpense("f2", "Agua", 20, true);
    addFixedExpense("f3", "Internet", 50, true);
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(model.activeText(), "2 / 3");
    EXPECT_DOUBLE_EQ(model.total(), 150);
    // Row 0 is "Luz" because it alone has a generation date, and the default order puts never
    // generated rows last.
    EXPECT_EQ(model.fixedExpenseAt(0).value("deleteQuestion").toString(),
              QString::fromUtf8("¿Eliminar \"Luz\"?"));
    // Both filters point at the same row: "Luz" is the only paused expense, and the lower-case
    // search finds it regardless of case.
    filter.setActive(false);
    filter.setSearchQuery("luz");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(model.filterDescription(), QString::fromUtf8("Estado: Pausados | Búsqueda: luz"));
    EXPECT_EQ(model.table()->exportSubtitle(), model.filterDescription());
}

TEST_F(FixedExpensesScreenTest, PauseResumeAndDeleteAwaitTheirWritesAndReportFailures) {
    addFixedExpense("f1", "Luz", 80, true);
    ASSERT_TRUE(waitForRows(1));
    // This spy lives through the whole test and keeps counting, which is why the delete at the end
    // waits for a second signal.
    QSignalSpy succeeded(&model, &FixedExpensesModel::succeeded);
    model.setActive("f1", false);
    ASSERT_TRUE(test::waitForSignals(succeeded));
    EXPECT_EQ(dao::integerValue(scope.db.scalar("SELECT active FROM fixed_expenses")), 0);
    // The success signal reports the write; the figures come from the reloaded rows and may follow
    // later, so they are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.activeText() == "0 / 1"; }, test::loadedWaitMs));

    // The trigger makes SQLite itself refuse the delete, so the failure takes the real path from
    // the database up to the model.
    scope.db.execute(
        "CREATE TRIGGER keep BEFORE DELETE ON fixed_expenses BEGIN SELECT RAISE(ABORT, 'kept'); END");
    QSignalSpy failed(&model, &FixedExpensesModel::failed);
    model.confirmDelete("f1");
    ASSERT_TRUE(test::waitForSignals(failed));
    // Busy has to be cleared after a failure too; the same delete is tried again below once the
    // trigger is gone.
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(scope.db.count("fixed_expenses"), 1);
    scope.db.execute("DROP TRIGGER keep");
    model.confirmDelete("f1");
    ASSERT_TRUE(test::waitForSignals(succeeded, 2));
    EXPECT_EQ(scope.db.count("fixed_expenses"), 0);
}

TEST_F(FixedExpensesScreenTest, ANewFixedExpenseStartsMonthlyAndIsCheckedBeforeItIsWritten) {
    form.startNew();
    EXPECT_EQ(form.frequency(), int(FixedExpenseFrequency::monthly));
    // The default monthly schedule has day 1 chosen.
    EXPECT_EQ(form.selection(), (QVariantList{1}));
    EXPECT_EQ(form.endDateText(), QString::fromUtf8("Sin límite"));
    EXPECT_TRUE(form.active());
    EXPECT_EQ(save(), "(nothing written)");
    EXPECT_EQ(form.descriptionError(), QString::fromUtf8("La descripción es obligatoria"));
    // An amount of 0 breaks the minimum while 0.01 passes; an interval of 0 breaks it while 1
    // passes. An empty value reports only "required", not the minimum as well. The errors are read
    // straight after setValue, without a submit.
    const struct {
        QVariant amount;
        QVariant interval;
        QStringList amountErrors;
        QStringList intervalErrors;
    } cases[] = {
        {0.0, 1, {"min"}, {}},
        {QVariant(), 0, {"required"}, {"min"}},
        {0.01, QVariant(), {}, {"required"}},
    };
    for (const auto& c : cases) {
        form.group()->control("amount")->setValue(c.amount);
        form.group()->control("frequencyInterval")->setValue(c.interval);
        EXPECT_EQ(form.group()->control("amount")->errors(), c.amountErrors);
        EXPECT_EQ(form.group()->control("frequencyInterval")->errors(), c.intervalErrors);
    }
    EXPECT_EQ(scope.db.count("fixed_expenses"), 0);
}

TEST_F(FixedExpensesScreenTest, AFrequencyChangeWritesItsDefaultAndAScheduleWithNothingChosenIsNotSaved) {
    form.startNew();
    fillValid();
    // Changing the frequency replaces the schedule with the new kind's default, here eight
    // o'clock. Toggling 8 then removes the only hour, which leaves a schedule that cannot generate
    // and blocks the save.
    form.setFrequency(int(FixedExpenseFrequency::daily));
    EXPECT_EQ(form.scheduleText(), R"({"hours":[8]})");
    form.toggle(8);
    EXPECT_EQ(form.scheduleProblem(), "Selecciona al menos una hora");
    EXPECT_EQ(save(), "(nothing written)");
    // Adding is not toggling: the second call with 20 must leave the hour in place, not remove it.
    form.addHour(20);
    form.addHour(20);
    EXPECT_EQ(form.scheduleText(), R"({"hours":[20]})");
    // The annual default is month 1 on day 1, so toggling 3 gives the months 1 and 3.
    form.setFrequency(int(FixedExpenseFrequency::annual));
    form.toggle(3);
    EXPECT_EQ(form.scheduleText(), R"({"months":[1,3],"daysOfMonth":[1]})");
    form.setEndDate(QDateTime(QDate(2025, 6, 30), QTime(15, 0)));
    EXPECT_EQ(form.endDateText(), "30/06/2025");
    // An invalid QDateTime clears the end date again.
    form.setEndDate(QDateTime());
    EXPECT_EQ(form.endDateText(), QString::fromUtf8("Sin límite"));
    EXPECT_EQ(save(), "");
    EXPECT_EQ(scope.db.count("fixed_expenses"), 1);
    const QString id = dao::textValue(scope.db.scalar("SELECT id FROM fixed_expenses"));
    EXPECT_EQ(stored("schedule_data", id), R"({"months":[1,3],"daysOfMonth":[1]})");
    EXPECT_EQ(stored("frequency", id), "annual");
    EXPECT_EQ(stored("user_id", id), "admin");
}

TEST_F(FixedExpensesScreenTest, AnEditKeepsItsIdUserCreationAndLastGeneratedDate) {
    // The creator differs from the signed-in "admin", so a save that wrote the current user over
    // it would show up below.
    scope.db.addUser("other", "Eva");
    const QDateTime generated(QDate(2024, 3, 1), QTime(0, 0));
    // Stored with its creator from the start: a later direct write would reach no watch, and the row read
    // before it would be the one edited.
    addFixedExpense("f1", "Luz", 80, true, generated, "other");
    ASSERT_TRUE(waitForRows(1));
    // The form starts from the map the model hands out, so that map has to carry the fields the
    // form does not show, or saving would lose them.
    form.startEdit(model.fixedExpenseAt(0));
    EXPECT_TRUE(form.editing());
    EXPECT_FALSE(form.dirty());
    form.group()->control("description")->setValue(" Luz y gas ");
    EXPECT_TRUE(form.dirty());
    EXPECT_EQ(save(), "");
    EXPECT_EQ(stored("description", "f1"), " Luz y gas ") << "stored as typed, blanks included";
    EXPECT_EQ(stored("user_id", "f1"), "other");
    EXPECT_EQ(dao::integerValue(scope.db.scalar("SELECT last_generated_date FROM fixed_expenses")),
              dateTimeToSeconds(generated));
    EXPECT_EQ(dao::integerValue(scope.db.scalar("SELECT created_at FROM fixed_expenses")),
              dateTimeToSeconds(QDateTime(QDate(2024, 1, 10), QTime(10, 30))));
    // After a save the stored values are the new baseline, so the form no longer counts as
    // changed.
    EXPECT_FALSE(form.dirty());
}

TEST_F(FixedExpensesScreenTest, AFailedSaveIsReportedAndKeepsTheValues) {
    form.startNew();
    fillValid();
    // The other fields are valid, so the 501 characters of the description are what keeps this
    // from being stored. The text must still be in the control afterwards for the user to shorten.
    form.group()->control("description")->setValue(QString(501, u'x'));
    EXPECT_NE(save(), "");
    EXPECT_EQ(form.group()->control("description")->value().toString().size(), 501);
    EXPECT_EQ(scope.db.count("fixed_expenses"), 0);
}

} // namespace
} // namespace brixo
