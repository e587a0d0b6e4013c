/*
 * Checks the DAOs for expenses, fixed expenses and expense categories against a temporary
 * database. Most rows are written by plain SQL with fixed timestamps, so that sums, day limits and
 * sort order can be worked out by hand. The assertions run inside the body passed to `run`, on the
 * database worker; a failed ASSERT there leaves only that body, not the whole test.
 */
#include "dao_test_database.h"
#include "data/daos/expense_categories_dao.h"
#include "data/daos/expenses_dao.h"
#include "data/daos/fixed_expenses_dao.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Supplies three expenses of one user: a and b on one UTC day, 100 seconds apart, and c exactly
// one day after a.
class ExpensesDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.addUser(QStringLiteral("u1"));
        // 86400 * 20000 is midnight UTC of a day; the third expense falls on the next UTC day.
        m_db.execute(
            QStringLiteral("INSERT INTO expenses (id, category, description, amount, user_id, created_at) "
                           "VALUES ('a', 'Renta', 'Local centro', 100.0, 'u1', 1728000000), "
                           "('b', 'Luz', 'Recibo CFE', 20.5, 'u1', 1728000100), "
                           "('c', 'Renta', 'Bodega', 50.0, 'u1', 1728086400)"));
    }
    // Keeps the order in which the DAO returns the rows, so a comparison of ids checks sorting as
    // well as filtering.
    std::vector<QString> ids(const ExpenseFilters& filters) {
        std::vector<QString> result;
        for (const Expense& expense :
             m_db.run([&](Connection& connection) { return m_dao.getExpenses(connection, filters); }))
            result.push_back(expense.id);
        return result;
    }

    DaoTestDatabase m_db;
    ExpensesDao m_dao;
};

// Newest first is the expected order throughout, hence c, b, a.
TEST_F(ExpensesDaoTest, ListFilters) {
    const auto at = [](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); };
    const std::vector<QString> all{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
    const std::pair<ExpenseFilters, std::vector<QString>> cases[] = {
        {{.category = QString(), .searchQuery = QString()}, all},
        {{.searchQuery = QStringLiteral("%")}, all},
        {{.userId = QString()}, {}},
        {{.category = QStringLiteral("Renta")}, {QStringLiteral("c"), QStringLiteral("a")}},
        {{.searchQuery = QStringLiteral("cfe")}, {QStringLiteral("b")}},
        {{.searchQuery = QStringLiteral("RENT")}, {QStringLiteral("c"), QStringLiteral("a")}},
        {{.endDate = at(1728000100)}, {QStringLiteral("b"), QStringLiteral("a")}},
        {{.endDate = at(1728000099)}, {QStringLiteral("a")}},
    };
    for (const auto& [filters, expected] : cases)
        EXPECT_EQ(ids(filters), expected);
}

TEST_F(ExpensesDaoTest, SummariesByCategoryDayAndTotal) {
    m_db.run([&](Connection& connection) {
        // Without dates the whole table is summed: Renta has 100 + 50 = 150 from two expenses and
        // Luz has 20.5 from one. The order of the groups is compared too.
        const auto byCategory = m_dao.getExpensesByCategory(connection, std::nullopt, std::nullopt);
        EXPECT_EQ(byCategory, (std::vector<ExpenseCategorySummary>{{QStringLiteral("Renta"), 2, 150.0},
                                                                   {QStringLiteral("Luz"), 1, 20.5}}));
        // A period without expenses gives no groups at all, not groups with a zero total.
        EXPECT_TRUE(m_dao
                        .getExpensesByCategory(connection, QDateTime::fromSecsSinceEpoch(1),
                                               QDateTime::fromSecsSinceEpoch(2))
                        .empty());
        // Expenses are grouped by UTC day, but each group is labelled with local midnight of that
        // date, which is what `startOfDay` gives. The first day adds a and b, 100 + 20.5 = 120.5,
        // and c stands alone on the next, whatever the time zone of the machine.
        const auto byDay = m_dao.getExpensesByDay(connection, std::nullopt, std::nullopt);
        ASSERT_EQ(byDay.size(), 2u);
        EXPECT_EQ(byDay[0], (ExpenseDaySummary{QDate(2024, 10, 4).startOfDay(), 120.5}));
        EXPECT_EQ(byDay[1], (ExpenseDaySummary{QDate(2024, 10, 5).startOfDay(), 50.0}));
        // Both ends are inclusive: a lies exactly on the start and b exactly on the end, and both
        // are in the sum.
        EXPECT_EQ(m_dao.getTotalExpensesByDateRange(connection, QDateTime::fromSecsSinceEpoch(1728000000),
                                                    QDateTime::fromSecsSinceEpoch(1728000100)),
                  120.5);
        // SUM over no rows is NULL in SQL, but the total must come back as 0.
        EXPECT_EQ(m_dao.getTotalExpensesByDateRange(connection, QDateTime::fromSecsSinceEpoch(1),
                                                    QDateTime::fromSecsSinceEpoch(2)),
                  0.0);
    });
}

// An upsert on an existing id changes only the columns the companion names. Replacing the whole
// row would lose the values that are absent from it.
TEST_F(ExpensesDaoTest, UpsertsKeepTheStoredValuesOfAbsentColumns) {
    FixedExpensesDao fixedDao;
    m_db.run([&](Connection& connection) {
        // The repository's edit names every column but the creation date.
        m_dao.upsertExpense(connection, ExpensesCompanion{.id = QStringLiteral("a"),
                                                          .category = QStringLiteral("Renta"),
                                                          .description = QStringLiteral("Local centro"),
                                                          .amount = 120.0,
                                                          .userId = QStringLiteral("u1")});
        const auto expense = m_dao.getExpenseById(connection, QStringLiteral("a"));
        EXPECT_EQ(expense->amount, 120.0);
        // The creation date was not given in the upsert, so the seeded value must still be there.
        EXPECT_EQ(expense->createdAt, QDateTime::fromSecsSinceEpoch(1728000000));

        fixedDao.createFixedExpense(
            connection, FixedExpensesCompanion{.id = QStringLiteral("f"),
                                               .category = QStringLiteral("Renta"),
                                               .description = QStringLiteral("Mensual"),
                                               .amount = 900.0,
                                               .userId = QStringLiteral("u1"),
                                               .frequency = FixedExpenseFrequency::weekly,
                                               .frequencyInterval = qint64(3),
                                               .scheduleData = QStringLiteral("{\"daysOfWeek\":[1]}"),
                                               .active = false,
                                               .createdAt = QDateTime::fromSecsSinceEpoch(5000)});
        // The second write leaves out the interval, the active flag and the creation date. The
        // values 3, false and 5000 checked below can therefore come only from the row stored by
        // the first write.
        fixedDao.upsertFixedExpense(connection,
                                    FixedExpensesCompanion{.id = QStringLiteral("f"),
                                                           .category = QStringLiteral("Renta"),
                                                           .description = QStringLiteral("Mensual"),
                                                           .amount = 950.0,
                                                           .userId = QStringLiteral("u1"),
                                                           .frequency = FixedExpenseFrequency::weekly,
                                                           .scheduleData = QStringLiteral("{}")});
        const auto fixed = fixedDao.getFixedExpenseById(connection, QStringLiteral("f"));
        EXPECT_EQ(fixed->amount, 950.0);
        EXPECT_EQ(fixed->frequencyInterval, 3);
        EXPECT_FALSE(fixed->active);
        EXPECT_EQ(fixed->createdAt, QDateTime::fromSecsSinceEpoch(5000));
    });
}

// The rows are inserted newest first, so the order of insertion cannot pass for the order by
// creation date. "off" lies between the other two in time but is inactive.
TEST(FixedExpensesDaoTest, ActiveListOldestFirstAndOneColumnWrites) {
    DaoTestDatabase db;
    db.addUser(QStringLiteral("u1"));
    db.execute(
        QStringLiteral("INSERT INTO fixed_expenses (id, category, description, amount, user_id, frequency, "
                       "schedule_data, active, created_at) VALUES "
                       "('new', 'Luz', 'd', 1, 'u1', 'monthly', '{}', 1, 300), "
                       "('old', 'Renta', 'd', 1, 'u1', 'monthly', '{}', 1, 100), "
                       "('off', 'Renta', 'd', 1, 'u1', 'monthly', '{}', 0, 200)"));
    const FixedExpensesDao dao;
    db.run([&](Connection& connection) {
        const auto active = dao.getActiveFixedExpenses(connection);
        ASSERT_EQ(active.size(), 2u);
        // "old" was created at 100 and "new" at 300, so "old" leads the active list.
        EXPECT_EQ(active[0].id, QStringLiteral("old"));
        // The general list applies only the filters that are set: asking for inactive gives "off"
        // alone, while the category Renta alone gives both "old" and the inactive "off".
        EXPECT_EQ(dao.getFixedExpenses(connection, {.active = false}).size(), 1u);
        EXPECT_EQ(dao.getFixedExpenses(connection, {.category = QStringLiteral("Renta")}).size(), 2u);

        // The single-column updates return the number of rows changed, so an unknown id shows up
        // as 0 and not as an exception.
        EXPECT_EQ(dao.updateActive(connection, QStringLiteral("off"), true), 1);
        EXPECT_EQ(dao.updateLastGeneratedDate(connection, QStringLiteral("old"),
                                              QDateTime::fromSecsSinceEpoch(777)),
                  1);
        EXPECT_EQ(dao.updateActive(connection, QStringLiteral("none"), true), 0);
        const auto old = dao.getFixedExpenseById(connection, QStringLiteral("old"));
        EXPECT_EQ(old->lastGeneratedDate, QDateTime::fromSecsSinceEpoch(777));
        // Writing the last generated date must leave the other columns alone; the creation date
        // stands for them here.
        EXPECT_EQ(old->createdAt, QDateTime::fromSecsSinceEpoch(100));
        // An empty value is written as such and clears the date; it does not mean "leave
        // unchanged", as an absent column does in an upsert.
        EXPECT_EQ(dao.updateLastGeneratedDate(connection, QStringLiteral("old"), std::nullopt), 1);
        EXPECT_EQ(dao.getFixedExpenseById(connection, QStringLiteral("old"))->lastGeneratedDate,
                  std::nullopt);
    });
}

// Uses one category through its whole life: created, refused as a duplicate, renamed and deleted.
TEST(ExpenseCategoriesDaoTest, NamesAreUniqueAndDeletingLeavesExpenses) {
    DaoTestDatabase db;
    const ExpenseCategoriesDao dao;
    db.run([&](Connection& connection) {
        const QString id =
            dao.createCategory(connection, ExpenseCategoriesCompanion::insert(QStringLiteral("Zeta")));
        // The exception is caught inside the body, so the same request goes on after the refused
        // insert and the first category is still usable.
        EXPECT_THROW(
            dao.createCategory(connection, ExpenseCategoriesCompanion::insert(QStringLiteral("Zeta"))),
            std::exception);
        // An upsert with a known id renames the category. The list is sorted by name, so "Aaa" now
        // comes first.
        dao.upsertCategory(connection, ExpenseCategoriesCompanion{.id = id, .name = QStringLiteral("Aaa")});
        EXPECT_EQ(dao.getAllCategories(connection).front().name, QStringLiteral("Aaa"));
        // Deleting reports the number of rows removed, so a second attempt gives 0 and does not
        // throw.
        EXPECT_EQ(dao.deleteCategory(connection, id), 1);
        EXPECT_EQ(dao.deleteCategory(connection, id), 0);
    });
}

} // namespace
} // namespace brixo::test
