/*
 * Checks the history model behind the turns table: its cell texts, sorting, export and filtering.
 * The fixture stores four turns at fixed offsets from one base time and connects the model to the
 * repositories and filters. Rows load asynchronously, so each change of filter is followed by a
 * wait for the expected row count before anything is read.
 */
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/working_turns_history/working_turns_filters.h"
#include "features/working_turns_history/working_turns_history_model.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

const QDateTime base(QDate(2026, 3, 2), QTime(8, 0));

class WorkingTurnsHistoryTest : public testing::Test {
protected:
    WorkingTurnsHistoryTest() {
        setCurrentLanguage(AppLanguage::en);
        scope.db.addUser("u1", "Lucía");
        scope.db.addUser("u2", "Pedro");
        // Closed turns of 10 min, 45 min and 2 h, and an open one that started five hours before "now".
        addTurn("t10", "u1", 0, 10, 12.5);
        addTurn("t45", "u2", 60, 45, 0);
        addTurn("t120", "u1", 180, 120, 99);
        addTurn("open", "u1", 400, -1, 7);
        // The turns are stored before the model gets its repositories, and the constructor waits
        // for all four, so each test starts with a loaded table.
        model.setRepositories(&providers);
        model.setFilters(&filters);
        waitForRows(4);
    }

    void addTurn(const QString& id, const QString& user, int startMinute, int minutes, double sales) {
        const QDateTime start = base.addSecs(startMinute * 60);
        scope.db.addWorkingTurn(id, user, start.toSecsSinceEpoch());
        scope.db.execute("UPDATE working_turns SET accumulated_sales = ? WHERE id = ?", {sales, id});
        // A negative length leaves the end time unset, which is what makes a turn open.
        if (minutes >= 0)
            scope.db.execute("UPDATE working_turns SET end_time = ? WHERE id = ?",
                             {start.addSecs(minutes * 60).toSecsSinceEpoch(), id});
    }
    void waitForRows(int rows) {
        // Requires loading to have ended as well as the count to match, so rows are not read in
        // the middle of a load.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.rowCount() == rows; }, test::loadedWaitMs))
            << model.rowCount();
    }
    [[nodiscard]] QStringList columnTexts(int column) const {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.index(row, column).data(SortableTableModel::TextRole).toString());
        return texts;
    }
    // Sorts by the column ascending.
    void sortAscending(int column) {
        // Sorting by the same column again reverses the direction, so a second call is made only
        // if the first one ended up descending.
        model.sortBy(column);
        if (!model.ascending())
            model.sortBy(column);
    }

    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    WorkingTurnsFilters filters;
    // The clock is fixed at 700 minutes after base, so the open turn, started at minute 400, has a
    // constant 300 minutes elapsed.
    WorkingTurnsHistoryModel model{nullptr, [] { return base.addSecs(700 * 60); }};
    // Checks the model's signals and indexes throughout each test and aborts on an inconsistency.
    // Declared last, it is destroyed before the model it watches.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(WorkingTurnsHistoryTest, AnOpenTurnReadsInProgressAndSortsFirstOnEnd) {
    EXPECT_EQ(columnTexts(0), (QStringList{"Lucía", "Lucía", "Pedro", "Lucía"})); // newest start first
    EXPECT_EQ(model.index(0, 2).data(SortableTableModel::TextRole).toString(), "—");
    EXPECT_EQ(model.index(0, 3).data(SortableTableModel::TextRole).toString(), "In progress");
    EXPECT_TRUE(model.isOpenAt(0));
    const WorkingTurnStatusBadge badge = workingTurnStatusBadge(true);
    EXPECT_EQ(badge.text, "Abierto");
    EXPECT_EQ(badge.color.rgba(), 0xFF2E7D32);
    EXPECT_EQ(workingTurnStatusBadge(false).text, "Cerrado");
    // Row 1 is t120, the second newest start, with sales of 99.
    EXPECT_EQ(model.index(1, 5).data(SortableTableModel::TextRole).toString(), "$99.00");

    // The open turn has no end time and still comes first in ascending order.
    sortAscending(2);
    EXPECT_TRUE(model.isOpenAt(0));
}

TEST_F(WorkingTurnsHistoryTest, DurationSortsByElapsedTimeAndExportsItsText) {
    sortAscending(3);
    // The order follows minutes: 10, 45, 120, then 300 for the open turn. Sorting by text would
    // put "2 h 0 m" before "45 min".
    EXPECT_EQ(columnTexts(3), (QStringList{"10 min", "45 min", "2 h 0 m", "In progress"}));

    const TableExport exported = model.exportTable();
    ASSERT_EQ(exported.rows.size(), 4u);
    EXPECT_EQ(exported.headers[3], "Duration");
    EXPECT_EQ(std::get<QString>(exported.rows[1][3]), "45 min");
    EXPECT_EQ(std::get<QString>(exported.rows[3][3]), "In progress");
    // The end column holds a QString for an open turn and a QDateTime for a closed one; std::get
    // throws if the type differs.
    EXPECT_EQ(std::get<QString>(exported.rows[3][2]), "");
    EXPECT_EQ(std::get<QDateTime>(exported.rows[0][2]), base.addSecs(10 * 60));
    EXPECT_EQ(std::get<double>(exported.rows[3][4]), 0.0);
}

TEST_F(WorkingTurnsHistoryTest, FiltersCountNameAndStatusAndClearKeepsTheDates) {
    // Both ends are 08:00 on the same day, yet turns starting as late as 14:40 remain, so the
    // range covers the whole day.
    filters.setDateRange(base, base);
    waitForRows(4);
    filters.setFilterStatus(false);
    filters.setSearchQuery("luc");
    // The date range is set too but is not counted. Lucía has three turns, matched regardless of
    // case, and the status filter removes her open one, leaving two.
    EXPECT_EQ(filters.extraFilterCount(), 2);
    waitForRows(2);

    filters.clearExtraFilters();
    EXPECT_EQ(filters.extraFilterCount(), 0);
    EXPECT_EQ(filters.startDate(), base);
    waitForRows(4);

    filters.setSearchQuery("nadie");
    waitForRows(0);
    // Finding no match is an ordinary result and must not be reported as an error.
    EXPECT_EQ(model.error(), "");
}

} // namespace
} // namespace brixo
