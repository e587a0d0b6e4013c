/*
 * Covers the life of a working turn in WorkingTurnsDao: opening, adding sales, closing and
 * listing. DAO calls run on a Connection passed in by db.run, or by db.refusal where the call
 * should be turned down and its message is compared. Some turns are inserted directly with
 * addWorkingTurn to reach states that openWorkingTurn refuses, such as several open turns at once.
 */
#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "dao_test_database.h"
#include "data/daos/working_turns_dao.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class WorkingTurnsDaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected messages are localized and one of them is written out below in Spanish, so
        // the language must be fixed first.
        setCurrentLanguage(AppLanguage::es);
        db.addUser(QStringLiteral("ana"), QStringLiteral("Ana"));
        db.addUser(QStringLiteral("bob"), QStringLiteral("Bob"));
    }


    test::DaoTestDatabase db;
    WorkingTurnsDao dao;
};

TEST_F(WorkingTurnsDaoTest, OpenAndCloseRefusals) {
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString id = db.run([&](Connection& c) {
        return dao.openWorkingTurn(c, QStringLiteral("ana"), 100.0, QStringLiteral("morning"));
    });
    const auto open = db.run([&](Connection& c) { return dao.getOpenWorkingTurn(c); });
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id, id);
    EXPECT_EQ(open->accumulatedSales, 0.0);
    EXPECT_GE(open->startTime.toSecsSinceEpoch(), before);

    const QDateTime end = QDateTime::currentDateTime();
    const struct {
        std::function<void(Connection&)> body;
        QString message;
    } cases[] = {
        {[&](Connection& c) { (void)dao.openWorkingTurn(c, QStringLiteral("bob"), 0.0, std::nullopt); },
         currentL10n().sYaHayUnTurnoDeCajaAbierto()},
        {[&](Connection& c) {
             dao.closeWorkingTurn(c, QStringLiteral("none"), end, QStringLiteral("ana"), {}, 0.0);
         },
         QStringLiteral("Turno no encontrado: none")},
    };
    // Both refusals happen while the first turn is still open: bob cannot open a second one, and
    // an unknown id is reported with that id.
    for (const auto& c : cases)
        EXPECT_EQ(db.refusal(c.body), c.message);
    EXPECT_EQ(db.count(QStringLiteral("working_turns")), 1);

    // The result is the number of rows closed. The turn was opened by ana, and bob may close it.
    EXPECT_EQ(db.run([&](Connection& c) {
        return dao.closeWorkingTurn(c, id, end, QStringLiteral("bob"), {}, 120.0);
    }),
              1);
    const auto closed = db.run([&](Connection& c) { return dao.getWorkingTurns(c); }).front().workingTurn;
    EXPECT_EQ(closed.closedByUserId, QStringLiteral("bob"));
    EXPECT_EQ(closed.declaredCash, 120.0);
    EXPECT_EQ(closed.notes, std::nullopt); // null notes at closing clear the opening ones
    // The end value carries milliseconds, so the comparison is made in whole seconds.
    EXPECT_EQ(closed.endTime->toSecsSinceEpoch(), end.toSecsSinceEpoch());
    EXPECT_EQ(
        db.refusal([&](Connection& c) { dao.closeWorkingTurn(c, id, end, QStringLiteral("ana"), {}, 1.0); }),
        currentL10n().sElTurnoYaEstaCerrado());
    EXPECT_FALSE(db.run([&](Connection& c) { return dao.getOpenWorkingTurn(c); }));
}

TEST_F(WorkingTurnsDaoTest, CloseWhoseGuardedUpdateChangesNothing) {
    db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("ana"));
    // Another closing lands between this close's read and its write.
    db.execute(QStringLiteral("CREATE TEMP TRIGGER close_first BEFORE UPDATE ON working_turns BEGIN "
                              "SELECT RAISE(IGNORE); END"));
    // The trigger makes SQLite skip the UPDATE without an error, so the close reads an open turn
    // and then changes 0 rows. That case has its own message, distinct from the one for a turn
    // found closed at the read.
    EXPECT_EQ(db.refusal([&](Connection& c) {
                  dao.closeWorkingTurn(c, QStringLiteral("t"), QDateTime::currentDateTime(),
                                       QStringLiteral("ana"), {}, 1.0);
              }),
              currentL10n().sElTurnoYaFueCerradoPorOtroUsuario());
}

TEST_F(WorkingTurnsDaoTest, SalesAddUpWhateverTheState) {
    db.addWorkingTurn(QStringLiteral("t"), QStringLiteral("ana"));
    // A set end_time marks the turn as closed, yet sales are still added; an unknown id gives 0
    // instead of a refusal.
    db.execute(QStringLiteral("UPDATE working_turns SET end_time = 5"));
    db.run([&](Connection& c) {
        EXPECT_EQ(dao.updateWorkingTurnSales(c, QStringLiteral("t"), 12.5), 1);
        EXPECT_EQ(dao.updateWorkingTurnSales(c, QStringLiteral("none"), 1.0), 0);
    });
    EXPECT_EQ(dao::realValue(db.scalar(QStringLiteral("SELECT accumulated_sales FROM working_turns"))), 12.5);
}

TEST_F(WorkingTurnsDaoTest, SeveralOpenTurnsGiveTheLatestStarted) {
    db.addWorkingTurn(QStringLiteral("a"), QStringLiteral("ana"), 2000);
    db.addWorkingTurn(QStringLiteral("c"), QStringLiteral("ana"), 3000);
    // Turns b and c tie at 3000 and c is expected, so the start time alone does not settle the
    // choice.
    db.addWorkingTurn(QStringLiteral("b"), QStringLiteral("bob"), 3000);
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getOpenWorkingTurn(c); })->id, QStringLiteral("c"));
    EXPECT_EQ(db.refusal([&](Connection& c) {
                  (void)dao.openWorkingTurn(c, QStringLiteral("ana"), 0.0, std::nullopt);
              }),
              currentL10n().sYaHayUnTurnoDeCajaAbierto());
}

TEST_F(WorkingTurnsDaoTest, ListFiltersOnTheLocalDayOfTheEndDate) {
    const QDate day(2024, 5, 14);
    db.addWorkingTurn(QStringLiteral("last-second"), QStringLiteral("ana"),
                      QDateTime(day, QTime(23, 59, 59)).toSecsSinceEpoch());
    db.addWorkingTurn(QStringLiteral("next-day"), QStringLiteral("bob"),
                      QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch());
    db.execute(QStringLiteral("UPDATE working_turns SET end_time = start_time + 60 WHERE id = 'next-day'"));
    const auto ids = [&](const WorkingTurnFilters& filters) {
        QStringList result;
        for (const auto& turn : db.run([&](Connection& c) { return dao.getWorkingTurns(c, filters); }))
            result << turn.workingTurn.id;
        return result;
    };
    // The time of day in endDate is ignored: 08:00 on 14 May still admits the turn started at
    // 23:59:59 that day and leaves out the one starting a second later.
    EXPECT_EQ(ids({.endDate = QDateTime(day, QTime(8, 0))}), QStringList{QStringLiteral("last-second")});
    EXPECT_EQ(ids({}), (QStringList{QStringLiteral("next-day"), QStringLiteral("last-second")}));
    EXPECT_EQ(ids({.isOpen = false}), QStringList{QStringLiteral("next-day")});
    // The search ignores case: AN finds the turn of ana and leaves out that of bob.
    EXPECT_EQ(ids({.searchQuery = QStringLiteral("AN")}), QStringList{QStringLiteral("last-second")});
    // A turn starting at exactly startDate is included.
    EXPECT_EQ(ids({.startDate = QDateTime(day.addDays(1), QTime(0, 0))}),
              QStringList{QStringLiteral("next-day")});
}

} // namespace
} // namespace brixo
