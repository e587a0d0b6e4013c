// The fixed-expense generator over a real database on a server PC, with a set clock, a shortened timer and
// the notices recorded.
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/desktop_notifier.h"
#include "core/services/fixed_expense_generator.h"
#include "core/services/timer_durations.h"
#include "data/converters/date_time_converter.h"
#include "data/providers/app_language_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "signal_waits.h"

#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>
#include <time.h>

namespace brixo {
namespace {

// Runs the generator against the database of a SyncTestScope and compares what a pass leaves
// behind: expense rows, the last generated date, journal entries, notices and log lines. Fixed
// expenses go in as plain SQL rows; then either pass() runs one generation to its end, or start()
// leaves the generator to its own timer and the test spins the event loop until a sign of the
// result appears. Time stands still unless a test assigns the fixture's clock value, which the
// generator reads through a callback. Language, timer durations and log sink are process-wide, so
// the fixture sets them on entry and resets the last two on exit.
class RecordingNotifier : public DesktopNotifier {
public:
    QCoro::Task<> initialize() override {
        // The throw happens inside a coroutine, so the exception is held in the task and reaches
        // the caller where it awaits the result.
        if (failInitialization)
            throw std::runtime_error("no notification service");
        // Makes the function a coroutine although it has nothing to wait for; a plain body would
        // have to return a finished task itself.
        co_return;
    }
    // Records without suspending, so notices stand in the order of the calls.
    QCoro::Task<> show(DesktopNotice notice) override {
        shown.push_back(std::move(notice));
        co_return;
    }

    // Grows through the whole test, so a test that counts the notices of a later pass clears it
    // first.
    std::vector<DesktopNotice> shown;
    // Read when initialize() runs, so it has to be set before start().
    bool failInitialization = false;
};

// The text carries no zone, so it is read as local time in the zone in force at the call.
QDateTime moment(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

class FixedExpenseGeneratorTest : public testing::Test {
protected:
    // The members, the generator among them, are already built when this body runs; it may use
    // scope and language, but the settings made here come after their construction.
    FixedExpenseGeneratorTest() {
        setCurrentLanguage(AppLanguage::es);
        setTimerDurations(TimerDurations{.fixedExpenseGeneration = std::chrono::milliseconds(150)});
        // Keeps just the messages with these two beginnings, so that tests can compare the whole
        // list without lines from other parts of the program. The lambda holds this fixture's
        // address.
        AppLogger::setSink([this](const LogRecord& record) {
            if (record.message.startsWith("FixedExpenseGenerator") || record.message.startsWith("Could not"))
                logs.push_back(record.message);
        });
        scope.db.execute("INSERT INTO app_settings (key, value) VALUES ('locale', 'es')");
        (void)language.language();
        // Spins the event loop until the language state reports Spanish, since the expected
        // suffixes and notices are Spanish.
        EXPECT_TRUE(QTest::qWaitFor([&] { return language.language() == AppLanguage::es; }));
    }
    // This body runs before the members are destroyed, so the generator can still finish its work
    // here. Leaving server mode first stops the timer, and no new pass can begin during the wait.
    ~FixedExpenseGeneratorTest() override {
        // A pass must not outlive the generator it runs in.
        scope.mode.setMode(SyncOperationMode::local);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !generator.isPassRunning(); }));
        // The sink points into this fixture; left in place, a later record would be appended to a
        // destroyed vector.
        AppLogger::setSink({});
        setTimerDurations({});
    }

    // A null last or end becomes SQL NULL, meaning never generated or no end. The frequency is
    // stored as 'monthly' for every row, even for schedules with hours, which still come out
    // daily: the keys in the schedule decide.
    void addFixedExpense(const QString& id, const QString& schedule, const char* createdAt,
                         const char* last = nullptr, const char* end = nullptr,
                         const QString& category = "Alquiler", double amount = 1500,
                         const QString& description = "Local") {
        // Written past the repositories, so the insert leaves no journal entry and tests can count
        // those a pass makes.
        scope.db.execute(
            "INSERT INTO fixed_expenses (id, category, description, amount, user_id, frequency, "
            "frequency_interval, schedule_data, last_generated_date, end_date, active, created_at) "
            "VALUES (?, ?, ?, ?, 'admin', 'monthly', 1, ?, ?, ?, 1, ?)",
            {id, category, description, amount, schedule,
             last ? SqlValue(dateTimeToSeconds(moment(last))) : SqlValue(),
             end ? SqlValue(dateTimeToSeconds(moment(end))) : SqlValue(),
             dateTimeToSeconds(moment(createdAt))});
    }

    // Blocks in a nested event loop until the task ends, so everything a pass wrote can be checked
    // on the next line.
    void pass() { QCoro::waitFor(generator.generateDueExpenses()); }

    // "<created_at> <description> <category> <amount> <user>", oldest first.
    std::vector<QString> expenses() {
        // Ties on created_at are ordered by id, so two reads of the same rows give equal lists.
        // Amounts print without trailing zeros: 1500.0 becomes "1500" and 80.5 stays "80.5".
        return scope.db.run([](Connection& connection) {
            std::vector<QString> rows;
            for (const SqlRow& row :
                 connection.select("SELECT created_at, description, category, amount, user_id FROM expenses "
                                   "ORDER BY created_at, id"))
                rows.push_back(
                    dateTimeFromSeconds(dao::integerValue(row.value(0))).toString("yyyy-MM-dd HH:mm") + ' ' +
                    dao::textValue(row.value(1)) + ' ' + dao::textValue(row.value(2)) + ' ' +
                    QString::number(dao::realValue(row.value(3))) + ' ' + dao::textValue(row.value(4)));
            return rows;
        });
    }
    QString lastGenerated(const QString& id) {
        const SqlValue value =
            scope.db.scalar("SELECT last_generated_date FROM fixed_expenses WHERE id = ?", {id});
        // SQL NULL arrives as monostate and is shown as "none", which keeps "never generated"
        // apart from any date.
        return std::holds_alternative<std::monostate>(value)
                   ? QString("none")
                   : dateTimeFromSeconds(dao::integerValue(value)).toString("yyyy-MM-dd HH:mm");
    }
    bool active(const QString& id) {
        return dao::integerValue(scope.db.scalar("SELECT active FROM fixed_expenses WHERE id = ?", {id})) ==
               1;
    }

    // The order of these members matters: each is built from those above it and destroyed before
    // them, so the generator goes before the notifier, language and scope it refers to.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    AppLanguageState language{providers};
    RecordingNotifier notifier;
    // One hour after nine, so a schedule of {"hours":[9]} already has this day's occurrence due.
    QDateTime now = moment("2024-03-07 10:00");
    FixedExpenseGenerator generator{scope.db.app(), scope.interceptor, scope.mode,
                                    language,       notifier,          [this] { return now; }};
    // Declared after the generator and therefore destroyed before it, one more reason for the
    // destructor to wait for the pass and drop the sink.
    std::vector<QString> logs;
};

// After 4 March 09:00 and up to 7 March 10:00, nine o'clock comes round on the 5th, 6th and 7th:
// three expenses.
TEST_F(FixedExpenseGeneratorTest, APassWritesEveryMissedOccurrenceAndMovesTheLastDate) {
    addFixedExpense("fe1", R"({"hours":[9]})", "2024-03-01 08:00", "2024-03-04 09:00");
    generator.start();
    // The notice serves as the sign that the pass has written its rows, as start() does not wait
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.shown.size() == 1; }));
    EXPECT_EQ(expenses(), (std::vector<QString>{"2024-03-05 09:00 Local (recurrente) Alquiler 1500 admin",
                                                "2024-03-06 09:00 Local (recurrente) Alquiler 1500 admin",
                                                "2024-03-07 09:00 Local (recurrente) Alquiler 1500 admin"}));
    EXPECT_EQ(lastGenerated("fe1"), "2024-03-07 09:00");
    EXPECT_EQ(scope.journal("expense").size(), 3u);
    // Three expenses but a single entry here: the last date moves once for the whole pass, not
    // once per occurrence.
    const std::vector<QString> fixedJournal = scope.journal("fixedExpense");
    ASSERT_EQ(fixedJournal.size(), 1u);
    EXPECT_TRUE(fixedJournal[0].contains("lastGeneratedDate")) << fixedJournal[0].toStdString();
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].title, "Gastos fijos generados");
    EXPECT_EQ(notifier.shown[0].body, "Se generaron 3 gastos fijos");
    EXPECT_EQ(notifier.shown[0].channelName, "Gastos fijos");
    EXPECT_EQ(logs, (std::vector<QString>{"FixedExpenseGenerator: generated 3 expenses"}));
}

TEST_F(FixedExpenseGeneratorTest, OneExpenseIsNamedInTheNoticeAndTheSuffixFollowsTheLanguageSetting) {
    const struct {
        const char* locale;
        const char* description;
    } cases[] = {{"es", "Local (recurrente)"}, {"en", "Local (recurring)"}};
    int day = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        scope.db.execute("UPDATE app_settings SET value = ? WHERE key = 'locale'",
                         {QString::fromLatin1(c.locale)});
        // The new locale reaches the language state through the event loop; a pass run before that
        // would still use the old suffix.
        ASSERT_TRUE(QTest::qWaitFor([&] { return language.localeName() == c.locale; }));
        const QString id = QStringLiteral("fe%1").arg(day);
        addFixedExpense(id, R"({"daysOfMonth":[1]})", "2024-01-10 10:30");
        now = moment("2024-02-01 00:30");
        // Makes the count below cover this round alone.
        notifier.shown.clear();
        pass();
        ASSERT_EQ(notifier.shown.size(), 1u);
        EXPECT_EQ(notifier.shown[0].body, "Se generó: Alquiler: $1500.00");
        // Both rounds write an expense dated 1 February 00:00, so created_at cannot tell them
        // apart; the highest rowid is the latest insert.
        EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT description FROM expenses ORDER BY rowid DESC")),
                  c.description);
        scope.db.execute("UPDATE fixed_expenses SET active = 0 WHERE id = ?", {id});
        ++day;
    }
}

// 1.0 is refused as an hour although its value is whole. The good row was created on 6 March at
// 10:00, after that day's nine o'clock, so just 7 March is due.
TEST_F(FixedExpenseGeneratorTest, AnInvalidScheduleIsLoggedAndTheOthersRun) {
    addFixedExpense("bad", R"({"hours":[1.0]})", "2024-03-01 08:00");
    addFixedExpense("good", R"({"hours":[9]})", "2024-03-06 10:00");
    pass();
    EXPECT_EQ(expenses().size(), 1u);
    EXPECT_EQ(
        logs,
        (std::vector<QString>{
            R"(FixedExpenseGenerator: skipping fixed expense bad, invalid scheduleData: {"hours":[1.0]})",
            "FixedExpenseGenerator: generated 1 expenses"}));
    EXPECT_EQ(lastGenerated("bad"), "none");
}

TEST_F(FixedExpenseGeneratorTest,
       AWriteFailingOnTheSecondDateKeepsTheFirstAndTheOldDateAndTheNextPassGoesOn) {
    addFixedExpense("fe1", R"({"hours":[9]})", "2024-03-01 08:00", "2024-03-04 09:00");
    addFixedExpense("fe2", R"({"daysOfMonth":[1]})", "2024-02-10 10:00", nullptr, nullptr, "Luz", 80.5);
    // The condition matches the one occurrence of 6 March 09:00. The time is put in as text
    // because SQLite takes no bound parameters inside a trigger.
    scope.db.execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON expenses WHEN NEW.created_at = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
            .arg(dateTimeToSeconds(moment("2024-03-06 09:00"))));
    pass();
    EXPECT_EQ(expenses(), (std::vector<QString>{"2024-03-01 00:00 Local (recurrente) Luz 80.5 admin",
                                                "2024-03-05 09:00 Local (recurrente) Alquiler 1500 admin"}));
    // The 5th was written, yet the date stays at the 4th: moving it on would put the failed 6th
    // and the untried 7th out of reach of the next pass.
    EXPECT_EQ(lastGenerated("fe1"), "2024-03-04 09:00");
    EXPECT_EQ(lastGenerated("fe2"), "2024-03-01 00:00");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_TRUE(logs[0].startsWith("FixedExpenseGenerator error: ")) << logs[0].toStdString();
    EXPECT_TRUE(logs[0].contains("disk says no"));
    // No stack trace in C++: the type of the failure and the place that caught it stand for it.
    const QStringList parts = logs[0].split('\n');
    ASSERT_EQ(parts.size(), 2) << logs[0].toStdString();
    EXPECT_TRUE(parts[1].contains(" caught in ") && parts[1].contains("generateFor") &&
                parts[1].contains("fixed_expense_generator.cpp:"))
        << parts[1].toStdString();
    EXPECT_EQ(logs[1], "FixedExpenseGenerator: generated 2 expenses");

    scope.db.execute("DROP TRIGGER refuse");
    logs.clear();
    pass();
    // The second pass starts from the 4th again, finds the 5th already there and adds the 6th and
    // 7th, so the log counts two and the total is four.
    EXPECT_EQ(expenses().size(), 4u);
    EXPECT_EQ(logs, (std::vector<QString>{"FixedExpenseGenerator: generated 2 expenses"}));
    EXPECT_EQ(lastGenerated("fe1"), "2024-03-07 09:00");
}

// Passes again, a restart, a form saving the older date back, the clock set back and on again and another
// time zone each meet occurrences already written and write nothing.
TEST_F(FixedExpenseGeneratorTest, NoOccurrenceIsWrittenTwice) {
    addFixedExpense("fe1", R"({"hours":[9]})", "2024-03-01 08:00", "2024-03-04 09:00");
    // Gives four dates up to 7 March: 15 and 31 January, 15 and 29 February. The doubled 15 counts
    // once and 31 falls back to the month's last day. With three from fe1 that makes seven.
    addFixedExpense("fe2", R"({"daysOfMonth":[15,15,31]})", "2024-01-01 00:00");
    pass();
    const std::vector<QString> written = expenses();
    ASSERT_EQ(written.size(), 7u);
    EXPECT_EQ(notifier.shown.back().body, "Se generaron 7 gastos fijos");
    pass();
    // A fresh generator remembers nothing of the first one's passes, so what the database holds
    // must be enough to stop a second write.
    FixedExpenseGenerator restarted(scope.db.app(), scope.interceptor, scope.mode, language, notifier,
                                    [this] { return now; });
    QCoro::waitFor(restarted.generateDueExpenses());
    scope.db.execute("UPDATE fixed_expenses SET last_generated_date = ? WHERE id = 'fe1'",
                     {dateTimeToSeconds(moment("2024-03-04 09:00"))});
    pass();
    // Meeting only occurrences already written still moves the date forward again.
    EXPECT_EQ(lastGenerated("fe1"), "2024-03-07 09:00");
    now = now.addDays(-1);
    pass();
    now = now.addDays(1);
    pass();
    {
        // Local times follow TZ, so under another zone the same stored seconds read as different
        // hours and days.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "America/Havana");
        tzset();
        pass();
        qputenv("TZ", zone);
        tzset();
    }
    // Read after the zone is restored, because expenses() formats local times and would give other
    // texts in Havana.
    EXPECT_EQ(expenses(), written);
    // Passes that write nothing show no notice.
    EXPECT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(scope.journal("expense").size(), 7u);
}

TEST_F(FixedExpenseGeneratorTest, TheEndDayIsWrittenAndThePassAfterItEndsTheFixedExpense) {
    addFixedExpense("onDay", R"({"daysOfMonth":[15]})", "2024-01-01 00:00", "2024-02-15 00:00",
                    "2024-03-15 00:00");
    addFixedExpense("after", R"({"daysOfMonth":[20]})", "2024-01-01 00:00", "2024-02-20 00:00",
                    "2024-03-15 00:00");
    // The end date is stored as midnight but covers its whole day, so 08:00 on 15 March is still
    // due. With onDay's occurrence that makes two; the next for "after" would be 20 March, past
    // the end.
    addFixedExpense("daily", R"({"hours":[8]})", "2024-01-01 00:00", "2024-03-14 09:00", "2024-03-15 00:00");
    now = moment("2024-03-15 12:00");
    pass();
    EXPECT_EQ(expenses().size(), 2u);
    // At noon on the end day the fixed expense is still active; it is ended by a pass on a later
    // day.
    EXPECT_TRUE(active("onDay"));
    EXPECT_TRUE(active("daily"));
    now = moment("2024-04-30 00:00");
    pass();
    EXPECT_EQ(expenses().size(), 2u);
    for (const char* id : {"onDay", "after", "daily"})
        EXPECT_FALSE(active(id)) << id;
}

TEST_F(FixedExpenseGeneratorTest, ALongDescriptionIsCutToFitWithItsSuffix) {
    addFixedExpense("fe1", R"({"daysOfMonth":[1]})", "2024-02-10 10:00", nullptr, nullptr, "Alquiler", 10,
                    QString(500, u'x'));
    pass();
    const QString stored = dao::textValue(scope.db.scalar("SELECT description FROM expenses"));
    // The suffix with its space takes 13 characters, so 487 of the 500 x's remain.
    EXPECT_EQ(stored.size(), 500);
    EXPECT_TRUE(stored.endsWith("x (recurrente)"));
}

TEST_F(FixedExpenseGeneratorTest, AFailedNoticeSetUpIsLoggedAndGenerationGoesOn) {
    notifier.failInitialization = true;
    addFixedExpense("fe1", R"({"hours":[9]})", "2024-03-06 10:00");
    generator.start();
    // No notice can come here, so the log line is the sign that the pass is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logs.empty() && logs.back().contains("generated 1"); }));
    EXPECT_EQ(expenses().size(), 1u);
    EXPECT_TRUE(notifier.shown.empty());
    ASSERT_FALSE(logs.empty());
    EXPECT_TRUE(logs[0].startsWith("FixedExpenseGenerator: notifications unavailable"));
}

TEST_F(FixedExpenseGeneratorTest, OnlyAServerPcGeneratesAtOnceAndAfterEachPeriod) {
    addFixedExpense("fe1", R"({"hours":[9]})", "2024-03-06 10:00");
    int passes = 0;
    // The lambda refers to a local variable, so no pass may finish after the test body; the last
    // steps leave server mode and wait for any running pass.
    QObject::connect(&generator, &FixedExpenseGenerator::passFinished, [&passes] { ++passes; });
    for (const SyncOperationMode mode : {SyncOperationMode::local, SyncOperationMode::client}) {
        scope.mode.setMode(mode);
        generator.start();
        pass();
        // Two full periods of 150 ms, long enough for a wrongly started timer to show itself.
        QTest::qWait(300);
        EXPECT_EQ(passes, 0);
        EXPECT_FALSE(generator.isScheduled());
    }
    EXPECT_TRUE(expenses().empty());

    scope.mode.setMode(SyncOperationMode::server);
    // The change of mode alone sets off the first pass; start() is not called again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes >= 1; }));
    EXPECT_EQ(expenses().size(), 1u);
    EXPECT_TRUE(generator.isScheduled());
    now = moment("2024-03-08 10:00");
    // The next period's pass finds the new day's occurrence.
    EXPECT_TRUE(QTest::qWaitFor([&] { return expenses().size() == 2; }, test::loadedWaitMs));

    scope.mode.setMode(SyncOperationMode::client);
    EXPECT_FALSE(generator.isScheduled());
    // Leaving server mode stops the timer at once but lets a running pass finish, so the count is
    // taken after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !generator.isPassRunning(); }));
    const int before = passes;
    QTest::qWait(400);
    EXPECT_EQ(passes, before);
}

} // namespace
} // namespace brixo
