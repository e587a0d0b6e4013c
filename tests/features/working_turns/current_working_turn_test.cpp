/*
 * Exercises the working-turn state and the two dialog models that open and close a turn, against a
 * real test database. Tests seed rows through the shared scope, sign a user in, then call the
 * state directly or drive a dialog form and its confirmation. Results are checked on two sides:
 * the rows in working_turns and the value the state holds. Rows written straight to the table
 * reach that value asynchronously, so such checks poll, while those after an awaited open or close
 * read at once.
 */
#include "working_turns/turn_fixture.h"

#include "core/components/dirty_tracker.h"
#include "core/l10n/l10n.h"
#include "data/database/wait_for_task.h"
#include "features/working_turns/close_working_turn_dialog_model.h"
#include "features/working_turns/open_working_turn_dialog_model.h"
#include "network/commands/mutation_service.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// "" when the task succeeds, else the failure's text form.
QString failureOf(QCoro::Task<> task) {
    try {
        // Rethrows what the task threw, so the handler below can turn any exception type into text
        // the tests compare.
        waitForTask(std::move(task));
    } catch (...) {
        return failureText(std::current_exception());
    }
    return {};
}

// The language is fixed because the tests compare whole message texts. Each test gets its own
// scope, so turns and users do not carry over.
class WorkingTurnTest : public testing::Test {
protected:
    WorkingTurnTest() { setCurrentLanguage(AppLanguage::en); }

    // Counts in the table itself, so a test can compare what was stored with what scope.turns
    // reports.
    [[nodiscard]] qint64 openTurns() { return dao::integerValue(scope.db.scalar("SELECT COUNT(*) FROM working_turns WHERE end_time IS NULL")); }

    TurnScope scope;
};

const QString unauthorized = QStringLiteral("Unauthorized");
const QString alreadyOpen = QStringLiteral("Unknown error: There is already an open shift");
const QString notOpen = QStringLiteral("Unknown error: Shift is not open");
const QString notTheOpener =
    QStringLiteral("Exception: Only the cashier who opened the shift or a supervisor can close it");

// Each row is one user attempting one move. An empty failure means the move must succeed; any
// other text must match exactly.
TEST_F(WorkingTurnTest, RolesOpenAndCloseAsTheRulesSay) {
    enum class Move { open, closeOwn, closeOthers, closeStale };
    const struct {
        const char* name;
        UserRole role;
        Move move;
        QString failure;
    } cases[] = {
        {"admin opens", UserRole::admin, Move::open, {}},
        {"manager opens", UserRole::manager, Move::open, {}},
        {"cashier opens", UserRole::cashier, Move::open, {}},
        {"waiter opens", UserRole::waiter, Move::open, unauthorized},
        {"area worker opens", UserRole::areaWorker, Move::open, unauthorized},
        {"cashier closes own", UserRole::cashier, Move::closeOwn, {}},
        {"cashier closes another cashier's", UserRole::cashier, Move::closeOthers, notTheOpener},
        {"manager closes another's", UserRole::manager, Move::closeOthers, {}},
        {"admin closes another's", UserRole::admin, Move::closeOthers, {}},
        {"waiter closes another's", UserRole::waiter, Move::closeOthers, notTheOpener},
        {"a stale turn id", UserRole::admin, Move::closeStale, notOpen},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends whatever the previous round left open. Otherwise the next open would be refused for
        // that turn instead of being judged by the user's role.
        scope.db.execute("UPDATE working_turns SET end_time = 1 WHERE end_time IS NULL");
        // A new id for each round matters because signIn inserts with OR IGNORE: a reused id would
        // keep the role of its first round in the users table.
        const QString user = QStringLiteral("user%1").arg(++round);
        scope.signIn(user, c.role);
        const QString turn = QStringLiteral("turn%1").arg(round);
        // Closing needs a turn to exist first. The stale case also gets an open one, but passes
        // the id "gone", so that turn must still be open afterwards.
        if (c.move != Move::open)
            scope.addOpenTurn(turn, c.move == Move::closeOwn ? user : QStringLiteral("other"));
        // Taken after seeding, so a later difference can come only from the move under test.
        const qint64 before = dao::integerValue(scope.db.scalar("SELECT COUNT(*) FROM working_turns"));

        const QString failure = c.move == Move::open
                                    ? failureOf(scope.turns.openTurn(10.0, std::nullopt))
                                    : failureOf(scope.turns.closeTurn(c.move == Move::closeStale ? "gone" : turn,
                                                                      5.0, std::nullopt));
        EXPECT_EQ(failure, c.failure);
        const bool moved = c.failure.isEmpty();
        if (c.move == Move::open) {
            EXPECT_EQ(openTurns(), moved ? 1 : 0);
            // Read without polling: the state must already agree once the awaited task has ended.
            EXPECT_EQ(scope.turns.open(), moved);
        } else {
            // A refused close leaves the seeded turn open, hence 1; a successful one leaves 0.
            EXPECT_EQ(openTurns(), moved ? 0 : 1);
        }
        if (!moved) {
            EXPECT_EQ(dao::integerValue(scope.db.scalar("SELECT COUNT(*) FROM working_turns")), before)
                << "a refusal writes nothing";
        }
    }
}

// A cashier may open a turn, as the role table shows, so this refusal comes from the turn that is
// already open, even though somebody else opened it.
TEST_F(WorkingTurnTest, OpeningWhileATurnIsOpenIsRefused) {
    scope.addOpenTurn("t1", "other");
    scope.signIn("c1", UserRole::cashier);
    EXPECT_EQ(failureOf(scope.turns.openTurn(10.0, std::nullopt)), alreadyOpen);
    EXPECT_EQ(openTurns(), 1);
}

TEST_F(WorkingTurnTest, PendingComandasOfTheTurnBlockItsClosing) {
    scope.signIn("c1", UserRole::cashier);
    scope.addOpenTurn("t1", "c1");
    scope.addOpenTurn("old", "c1");
    // The second turn exists only to own a comanda outside t1. Ending it leaves t1 as the one open
    // turn.
    scope.db.execute("UPDATE working_turns SET end_time = 1 WHERE id = 'old'");
    for (const auto& [id, status] : {std::pair{"k1", "pendiente"}, std::pair{"k2", "bloqueado"},
                                     std::pair{"k3", "entregado"}, std::pair{"k4", "cancelado"}})
        scope.addComanda(id, "t1", status);
    // Pending, but in the other turn, so it must not count. Of t1's four, k1 (pendiente) and k2
    // (bloqueado) block while k3 and k4 do not, which gives the 2 in the message.
    scope.addComanda("k5", "old", "pendiente");

    EXPECT_EQ(failureOf(scope.turns.closeTurn("t1", 0.0, std::nullopt)),
              "Exception: No se puede cerrar el turno: hay 2 comanda(s) pendiente(s)");
    // Only the two blocking comandas change. k4 stays cancelled and k5 stays pending in the old
    // turn, so the successful close shows that neither holds t1 back.
    scope.db.execute("UPDATE comandas SET status = 'entregado' WHERE id IN ('k1', 'k2')");
    EXPECT_EQ(failureOf(scope.turns.closeTurn("t1", 0.0, std::nullopt)), "");
    EXPECT_FALSE(scope.turns.open());
}

TEST_F(WorkingTurnTest, TheValueFollowsSignInSignOutAndOtherPcs) {
    scope.addOpenTurn("t1", "other", 100.0);
    // The table has an open turn here, yet the state gives none until a user is signed in.
    EXPECT_FALSE(waitForTask(scope.turns.currentTurn())) << "nobody signed in";

    scope.signIn("c1", UserRole::cashier);
    const std::optional<WorkingTurnViewModel> turn = waitForTask(scope.turns.currentTurn());
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->id, "t1");
    EXPECT_EQ(turn->initialCash, 100.0);

    // Closed elsewhere: the stream brings it.
    scope.db.execute("UPDATE working_turns SET end_time = 5 WHERE id = 't1'");
    // The update bypasses scope.turns, so the change arrives later through the event loop and has
    // to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scope.turns.open(); }, test::loadedWaitMs));

    scope.addOpenTurn("t2", "other");
    EXPECT_TRUE(QTest::qWaitFor([&] { return scope.turns.open(); }, test::loadedWaitMs));
    waitForTask(scope.auth.logout());
    // t2 is still open in the table; signing out alone empties the value, and the next sign-in
    // finds the same turn again.
    EXPECT_FALSE(scope.turns.turnNow());
    scope.signIn("c1", UserRole::cashier);
    EXPECT_EQ(waitForTask(scope.turns.currentTurn())->id, "t2");
}

// Adds to the turn fixture a way to run a dialog's confirmation to its end, for the open and the
// close model alike.
class TurnDialogTest : public WorkingTurnTest {
protected:
    // How a confirmation ended: "ok: <text>" or "failed: <text>", once.
    static QString confirmed(TurnDialogModel& dialog) {
        QStringList outcomes;
        // Context object for both connections. It is declared after outcomes and so destroyed
        // before it, which cuts the connections before the list they write to is gone.
        const QObject listening;
        QObject::connect(&dialog, &TurnDialogModel::saved, &listening,
                         [&](const QString& text) { outcomes << "ok: " + text; });
        QObject::connect(&dialog, &TurnDialogModel::failed, &listening,
                         [&](const QString& text) { outcomes << "failed: " + text; });
        // Confirms only after both signals are connected, so an outcome emitted during the call
        // itself is caught too.
        dialog.confirm();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }, test::loadedWaitMs));
        // Keeps the event loop running a little longer, so that a second outcome would show up in
        // the size check below.
        QTest::qWait(20);
        EXPECT_EQ(outcomes.size(), 1) << outcomes.join(" | ").toStdString();
        // value(0) gives an empty string when the wait timed out with no outcome, where indexing
        // would be out of bounds.
        return outcomes.value(0);
    }
};

TEST_F(TurnDialogTest, TheAmountIsRequiredAndZeroIsAllowed) {
    OpenWorkingTurnDialogModel open;
    CloseWorkingTurnDialogModel close;
    for (TurnDialogModel* dialog : std::initializer_list<TurnDialogModel*>{&open, &close}) {
        dialog->setTurns(&scope.turns);
        // The two forms name their amount differently, while the rule for it is the same: missing
        // or negative blocks confirming, zero does not.
        FormControl* amount = dialog->form()->control(dialog == &open ? "initialCash" : "declaredCash");
        EXPECT_FALSE(dialog->canConfirm()) << "empty";
        amount->setValue(0.0);
        EXPECT_TRUE(dialog->canConfirm()) << "zero";
        amount->setValue(-1.0);
        EXPECT_FALSE(dialog->canConfirm()) << "negative";
    }
}

TEST_F(TurnDialogTest, ARefusalIsReportedOnceWithItsTextAndTheValuesStay) {
    scope.addOpenTurn("t1", "other");
    scope.signIn("c1", UserRole::cashier);
    OpenWorkingTurnDialogModel open;
    open.setTurns(&scope.turns);
    open.form()->control("initialCash")->setValue(25.0);
    open.form()->control("notes")->setValue("morning");
    EXPECT_EQ(confirmed(open), "failed: Error opening shift: " + alreadyOpen);
    // Comparing the whole map checks both that the typed values survive the refusal and that the
    // form has no further controls.
    EXPECT_EQ(open.form()->rawValue(), (QVariantMap{{"initialCash", 25.0}, {"notes", "morning"}}));

    // Makes sure the state holds t1 before the close dialog loads from it. The opener is "other",
    // so c1's attempt to close it must be refused.
    ASSERT_TRUE(waitForTask(scope.turns.currentTurn()));
    CloseWorkingTurnDialogModel close;
    close.setTurns(&scope.turns);
    close.load();
    close.form()->control("declaredCash")->setValue(10.0);
    EXPECT_EQ(confirmed(close), "failed: Error closing shift: " + notTheOpener);
    EXPECT_EQ(close.form()->control("declaredCash")->value(), 10.0);
}

TEST_F(TurnDialogTest, ASuccessIsReportedAndTheTurnFollows) {
    scope.signIn("c1", UserRole::cashier);
    OpenWorkingTurnDialogModel open;
    open.setTurns(&scope.turns);
    open.form()->control("initialCash")->setValue(100.0);
    EXPECT_EQ(confirmed(open), "ok: Shift opened successfully");
    EXPECT_FALSE(open.tracker()->isDirty()) << "closing the dialog asks nothing";
    // Stops the test here if there is no turn, because the next lines dereference turnNow().
    ASSERT_TRUE(scope.turns.open());
    EXPECT_EQ(scope.turns.turnNow()->initialCash, 100.0);
    EXPECT_EQ(scope.turns.turnNow()->openedByUserId, "c1");

    CloseWorkingTurnDialogModel close;
    close.setTurns(&scope.turns);
    close.load();
    close.form()->control("declaredCash")->setValue(100.0);
    close.form()->control("notes")->setValue("");
    EXPECT_EQ(confirmed(close), "ok: Shift closed successfully");
    EXPECT_FALSE(scope.turns.open());
    // The table has a single row in this test, so the query needs no WHERE. SQL NULL comes back as
    // std::monostate.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(scope.db.scalar("SELECT notes FROM working_turns")))
        << "no closing note clears them";
}

TEST_F(TurnDialogTest, ExpectedCashIsTheStartingCashAndTheCashSalesReadOnce) {
    scope.addOpenTurn("t1", "c1", 100.0);
    scope.addSale("t1", 200.50, "Efectivo");
    scope.addSale("t1", 50.00, "Efectivo");
    scope.addSale("t1", 40.00, "Tarjeta");
    // addSale inserts only the sale row, so the turn's running total is set by hand: 200.50 +
    // 50.00 + 40.00 = 290.50, card sale included.
    scope.db.execute("UPDATE working_turns SET accumulated_sales = 290.50");
    scope.signIn("c1", UserRole::cashier);
    ASSERT_TRUE(waitForTask(scope.turns.currentTurn()));

    CloseWorkingTurnDialogModel close;
    close.setTurns(&scope.turns);
    QSignalSpy read(&close, &CloseWorkingTurnDialogModel::turnRead);
    close.load();
    // Loading emits turnRead twice, and the figures are compared after the second. The spy is
    // created before load() so that neither is missed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return read.count() == 2; }, test::loadedWaitMs));
    EXPECT_DOUBLE_EQ(close.initialCash(), 100.0);
    EXPECT_DOUBLE_EQ(close.accumulatedSales(), 290.50);
    EXPECT_DOUBLE_EQ(close.cashSales(), 250.50);
    // 100.00 starting cash plus 200.50 and 50.00 in cash make 350.50; the 40.00 paid by card stays
    // out.
    EXPECT_DOUBLE_EQ(close.expectedCash(), 350.50);

    scope.addSale("t1", 30.00, "Efectivo");
    // Gives a reread time to happen if one were triggered. Counting the new sale would raise the
    // expected cash to 380.50.
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(close.expectedCash(), 350.50) << "sales while the dialog is open change nothing";
    EXPECT_DOUBLE_EQ(close.cashSales(), 250.50);
}

} // namespace
} // namespace brixo::test
