/*
 * Runs the list model and the edit form of payment methods against a seeded test database, through
 * the commands and streams they are given. A change goes from the model or form to the commands
 * and into the table, and comes back through the streams, so a test waits before it reads the
 * model. A drag is the exception: its order shows at once and is written afterwards. The table and
 * the journal are also read directly, to tell what was stored from what is merely shown.
 */
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/payment_methods/payment_method_commands.h"
#include "features/payment_methods/payment_method_form.h"
#include "features/payment_methods/payment_method_streams.h"
#include "features/payment_methods/payment_methods_list_model.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// A server PC's database, which seeds Efectivo, Tarjeta and Transferencia (sort orders 0 to 2).
class PaymentMethodsScreenTest : public testing::Test {
protected:
    PaymentMethodsScreenTest() {
        setCurrentLanguage(AppLanguage::en);
        model.setProperty("commands", QVariant::fromValue(&commands));
        model.setMethods(&streams);
        form.setProperty("commands", QVariant::fromValue(&commands));
        // The seeded rows arrive later than the constructor's calls, so wait for them here; test
        // bodies can then use row numbers straight away.
        waitFor([&] { return model.count() == 3; });
    }

    // A timeout marks the test as failed but does not stop it, so the lines after a wait still
    // run. The count text in the message tells how far the model had come.
    void waitFor(const std::function<bool()>& condition) {
        EXPECT_TRUE(QTest::qWaitFor(condition, test::loadedWaitMs)) << model.countText().toStdString();
    }
    // Returns the error text, or an empty string when the form saved. Both spies exist before
    // submit(), because an answer may come during the call itself; the wait is needed only when
    // neither signal has come by then.
    [[nodiscard]] QString save() {
        QSignalSpy saved(&form, &PaymentMethodForm::saved);
        QSignalSpy failed(&form, &PaymentMethodForm::failed);
        form.submit();
        if (failed.isEmpty() && saved.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        }
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    // A failed ASSERT returns from this helper only, and the calling test goes on.
    void addCustom(const QString& label) {
        form.startNew();
        form.setLabel(label);
        ASSERT_EQ(save(), "");
    }
    // Labels and sort orders as stored.
    [[nodiscard]] std::vector<QString> stored() {
        return scope.db.run([](Connection& connection) {
            std::vector<QString> rows;
            // The label settles the order of rows that share a sort order, as they do after a pass
            // that failed halfway.
            for (const SqlRow& row : connection.select(QStringLiteral(
                     "SELECT label || ':' || sort_order FROM payment_methods ORDER BY sort_order, label")))
                rows.push_back(dao::textValue(row.value(0)));
            return rows;
        });
    }
    [[nodiscard]] std::vector<QString> shownLabels() const {
        std::vector<QString> labels;
        for (const PaymentMethodModel& method : model.shown())
            labels.push_back(method.label);
        return labels;
    }
    // Counts over the whole journal, so a test takes the number before its action and compares the
    // difference.
    [[nodiscard]] int updatesLogged() {
        int updates = 0;
        for (const QString& row : scope.journal("paymentMethod"))
            updates += row.startsWith("update ") ? 1 : 0;
        return updates;
    }
    // Waits for every queued write to end and the stream to show it.
    void settle() {
        // The local order is given up once the model is no longer reordered. The fixed pause after
        // it leaves time for writes queued behind the pass.
        waitFor([&] { return !model.reordered(); });
        QTest::qWait(100);
    }

    // Each member is built on the ones above it. Destruction runs in reverse, so the database
    // scope outlives the providers, streams, commands, model and form.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    PaymentMethodStreams streams{providers};
    PaymentMethodCommands commands{providers};
    PaymentMethodsListModel model;
    // Follows the model's signals through each test and aborts at the first one that does not fit
    // its rows.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    PaymentMethodForm form;
};

TEST_F(PaymentMethodsScreenTest, ANewMethodGoesLastWithTheDefaults) {
    EXPECT_EQ(model.countText(), "3 methods");
    EXPECT_EQ(model.activeCountText(), "3 active");
    form.startNew();
    EXPECT_EQ(save(), "Name is required");
    // A name made of blanks counts as missing, and the row count below shows that neither attempt
    // stored anything.
    form.setLabel("   ");
    EXPECT_EQ(save(), "Name is required");
    EXPECT_EQ(scope.db.count("payment_methods"), 3);

    addCustom("  Vales  ");
    waitFor([&] { return model.count() == 4; });
    const QVariantMap created = model.methodAt(3);
    EXPECT_EQ(created.value("label"), "Vales");
    // The seeded methods hold 0 to 2, so the next free position is 3.
    EXPECT_EQ(created.value("sortOrder").toLongLong(), 3);
    EXPECT_EQ(created.value("iconCode").toLongLong(), 61578);
    EXPECT_EQ(created.value("colorValue").toLongLong(), 0xFF1976D2);
    EXPECT_EQ(created.value("requiresEvidence"), false);
    EXPECT_EQ(created.value("isBuiltIn"), false);
    EXPECT_EQ(created.value("active"), true);
    EXPECT_FALSE(form.dirty());
    const std::vector<QString> journal = scope.journal("paymentMethod");
    ASSERT_FALSE(journal.empty());
    EXPECT_TRUE(journal.back().startsWith("create " + created.value("id").toString()));
}

TEST_F(PaymentMethodsScreenTest, DraggingTheFirstOfFourToTheEndWritesEveryShiftedRow) {
    addCustom("Vales");
    waitFor([&] { return model.count() == 4; });
    const int before = updatesLogged();
    // All four positions change: rows 1, 2 and 3 move to 0, 1 and 2, and row 0 moves to 3. That
    // makes the four updates counted below.
    model.moveMethod(0, 4);
    // The shown order follows the drag at once.
    EXPECT_EQ(shownLabels(), (std::vector<QString>{"Tarjeta", "Transferencia", "Vales", "Efectivo"}));
    settle();
    EXPECT_EQ(stored(), (std::vector<QString>{"Tarjeta:0", "Transferencia:1", "Vales:2", "Efectivo:3"}));
    EXPECT_EQ(updatesLogged() - before, 4);

    // Swapping the two middle ones leaves the first and the last in place.
    model.moveFromView(1, 2);
    // The 2 given to moveFromView is the index where the row ends up. Read as a drop slot, as in
    // moveMethod, it would leave row 1 where it is.
    settle();
    EXPECT_EQ(stored(), (std::vector<QString>{"Tarjeta:0", "Vales:1", "Transferencia:2", "Efectivo:3"}));
    // Two more rows were written, those at positions 1 and 2: 4 + 2 = 6.
    EXPECT_EQ(updatesLogged() - before, 6);
}

TEST_F(PaymentMethodsScreenTest, DragsMadeWhileAPassWritesRunAfterItAndAToggleKeepsTheirOrder) {
    addCustom("Vales");
    waitFor([&] { return model.count() == 4; });
    // Each drag works on the order the one before it left on screen. From Efectivo, Tarjeta,
    // Transferencia, Vales the first two drags give Transferencia, Vales, Efectivo, Tarjeta, and
    // the third brings Efectivo, then at row 2, to the front.
    model.moveMethod(0, 4);
    model.moveMethod(0, 4);
    model.moveMethod(2, 0);
    // Before any pass has written: the toggle waits its turn and writes the stored sort order.
    const QString vales = model.shown()[2].id;
    model.toggleActive(vales);
    EXPECT_EQ(shownLabels(), (std::vector<QString>{"Efectivo", "Transferencia", "Vales", "Tarjeta"}));
    settle();
    // settle() watches the order only. The toggle has arrived when three of the four methods are
    // still active.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeCount() == 3; }, test::loadedWaitMs));
    EXPECT_EQ(stored(), (std::vector<QString>{"Efectivo:0", "Transferencia:1", "Vales:2", "Tarjeta:3"}));
    EXPECT_EQ(dao::integerValue(scope.db.scalar("SELECT active FROM payment_methods WHERE label = 'Vales'")),
              0);
}

TEST_F(PaymentMethodsScreenTest, AFailedPassShowsTheErrorAndTheStoredOrder) {
    // The trigger refuses any update of Efectivo. After the drag the pass writes Tarjeta as 0 and
    // Transferencia as 1, then fails on Efectivo, which was to become 2.
    scope.db.execute("CREATE TRIGGER keep_cash BEFORE UPDATE ON payment_methods WHEN OLD.label = 'Efectivo' "
                     "BEGIN SELECT RAISE(ABORT, 'cash locked'); END");
    QSignalSpy failed(&model, &PaymentMethodsListModel::failed);
    model.moveMethod(0, 3);
    EXPECT_TRUE(model.reordered());
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_TRUE(failed.front().front().toString().startsWith("Error: "));
    EXPECT_TRUE(failed.front().front().toString().contains("cash locked"));
    // The failure ends the local order, so the list falls back to what the stream delivers.
    EXPECT_FALSE(model.reordered());
    // The rows before the refused one stay written.
    EXPECT_EQ(stored(), (std::vector<QString>{"Efectivo:0", "Tarjeta:0", "Transferencia:1"}));
    // Row 1 held sort order 1 before the drag. It shows 0 once the stream has brought the row of
    // Tarjeta that was written before the failure.
    waitFor([&] { return model.shown()[1].sortOrder == 0; });
}

TEST_F(PaymentMethodsScreenTest, EveryMethodMayBeDeactivatedAndTheActiveStreamFollows) {
    (void)streams.active();
    // Wait until the active list holds all three, so that its being empty later proves a change
    // and not a list that never loaded.
    waitFor([&] { return streams.activeLoaded() && streams.active().size() == 3; });
    for (const PaymentMethodModel& method : model.shown())
        model.toggleActive(method.id);
    waitFor([&] { return model.activeCount() == 0; });
    EXPECT_EQ(model.activeCountText(), "0 active");
    EXPECT_TRUE(QTest::qWaitFor([&] { return streams.active().empty(); }, test::loadedWaitMs));
    EXPECT_EQ(model.count(), 3);
}

TEST_F(PaymentMethodsScreenTest, AnEditKeepsTheStoredSortOrderAndAnEditOfAGoneMethodWritesNothing) {
    addCustom("Vales");
    waitFor([&] { return model.count() == 4; });
    form.startEdit(model.methodAt(3));
    EXPECT_TRUE(form.editing());
    form.setRequiresEvidence(true);
    EXPECT_TRUE(form.dirty());
    // The drag happens while the form is open. The map the form was started from still says sort
    // order 3, and saving must not put that back over the new 0.
    model.moveMethod(3, 0);
    form.setLabel(" Cupones ");
    ASSERT_EQ(save(), "");
    settle();
    EXPECT_EQ(stored().front(), "Cupones:0");
    EXPECT_EQ(dao::integerValue(
                  scope.db.scalar("SELECT requires_evidence FROM payment_methods WHERE label = 'Cupones'")),
              1);

    // Take the map before the row is deleted, since the form needs it to start an edit of a method
    // that no longer exists.
    const QVariantMap gone = model.methodAt(0);
    scope.db.execute("DELETE FROM payment_methods WHERE id = ?", {gone.value("id").toString()});
    const int before = updatesLogged();
    form.startEdit(gone);
    form.setLabel("Otro");
    // Saving an edit of a missing row counts as success. The unchanged update count and the three
    // remaining rows show that it was neither written nor created again.
    ASSERT_EQ(save(), "");
    EXPECT_EQ(updatesLogged(), before);
    EXPECT_EQ(scope.db.count("payment_methods"), 3);
}

TEST_F(PaymentMethodsScreenTest, DeletingAMethodLeavesTheSalesThatNameIt) {
    addCustom("Vales");
    waitFor([&] { return model.count() == 4; });
    const QString id = model.methodAt(3).value("id").toString();
    scope.db.addWorkingTurn("t", "admin");
    scope.db.execute("INSERT INTO sales (id, total, payment_method, amount_paid, change, working_turn_id) "
                     "VALUES ('s1', 10, ?, 10, 0, 't')",
                     {id});
    QSignalSpy deleted(&model, &PaymentMethodsListModel::deleted);
    model.deleteMethod(id);
    ASSERT_TRUE(test::waitForSignals(deleted));
    waitFor([&] { return model.count() == 3; });
    // The sale keeps the id as a plain value, although no payment method carries it any more.
    EXPECT_EQ(dao::textValue(scope.db.scalar("SELECT payment_method FROM sales WHERE id = 's1'")), id);
}

} // namespace
} // namespace brixo
