/*
 * Tests the list and the form of the areas against a real database, without drawing a screen. The
 * model and the form share one `AreaCommands`: the form saves through it, the model toggles and
 * deletes through it, and the model follows the table by itself, so the tests wait for its counts
 * to change. Outcomes arrive as signals, which are caught by spies. The cart port counts its
 * calls, which shows whether a delete went through to the carts.
 */
#include "core/components/inventory_item_view_model.h"
#include "core/l10n/l10n.h"
#include "data/providers/area_commands.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/records/comanda.h"
#include "data/repositories/sync_test_scope.h"
#include "features/areas/area_form.h"
#include "features/areas/areas_list_model.h"
#include "signal_waits.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The point of sale is not part of these screens: its ports only count what they are asked.
class CountingCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override {
        ++cleared;
        co_return;
    }
    int cleared = 0;
};

class NoComandaMoves : public ComandaMoves {
public:
    QCoro::Task<> deliverComanda(Comanda) override { co_return; }
    QCoro::Task<> advanceStatus(Comanda, ComandaStatus) override { co_return; }
};

class AreasScreenTest : public testing::Test {
protected:
    AreasScreenTest() {
        setCurrentLanguage(AppLanguage::en);
        model.setProperty("commands", QVariant::fromValue(&commands));
        model.setRepositories(&providers);
        form.setProperty("commands", QVariant::fromValue(&commands));
        // Waits for the first, empty load, so that a test does not mistake it for the result of
        // its own change.
        waitForAreas(0);
    }

    void waitForAreas(int count) {
        // Both conditions are needed: while the model is loading, its count may still be that of
        // an earlier state.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.count() == count; }, test::loadedWaitMs))
            << model.count();
    }
    // Returns an empty text after a save and the message after a refusal. The spies exist before
    // `submit`, because a refusal may be signalled during the call; in that case there is nothing
    // to wait for. If neither signal comes, the expectation fails, although the text returned is
    // empty.
    [[nodiscard]] QString saveForm() {
        QSignalSpy saved(&form, &AreaForm::saved);
        QSignalSpy failed(&form, &AreaForm::failed);
        form.submit();
        if (failed.isEmpty() && saved.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        }
        return failed.isEmpty() ? QString() : failed.front().front().toString();
    }
    [[nodiscard]] SqlValue column(const char* name, const QString& id) {
        // The column name is put into the text because SQL cannot bind a name as a parameter; the
        // id is a value and is bound.
        return scope.db.scalar(QStringLiteral("SELECT %1 FROM areas WHERE id = ?").arg(QLatin1String(name)),
                               {id});
    }

    // The order of these members matters. The providers are built from the scope, the commands
    // from the providers and both ports, and the model and form use the commands, so each is built
    // after what it refers to and destroyed before it.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
    CountingCarts carts;
    NoComandaMoves moves;
    AreaCommands commands{providers, carts, moves};
    AreasListModel model;
    // Checks the model's signals and indexes on every change and aborts the test program on a
    // breach, so a wrong row update shows up even where no test looks for it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    AreaForm form;
};

TEST_F(AreasScreenTest, ANewAreaSavedUntouchedGetsTheDefaults) {
    form.startNew();
    form.setName("  Cocina  ");
    ASSERT_EQ(saveForm(), "");
    waitForAreas(1);
    const QString id = model.areas().front().id;
    EXPECT_EQ(dao::textValue(column("name", id)), "Cocina");
    EXPECT_EQ(dao::integerValue(column("icon_code", id)), 62124);
    EXPECT_EQ(dao::integerValue(column("color_value", id)), 0xFF1976D2);
    EXPECT_EQ(dao::integerValue(column("active", id)), 1);
    // A description left untouched is stored as NULL, not as an empty text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(column("description", id)));
    EXPECT_FALSE(form.dirty());
}

TEST_F(AreasScreenTest, ANameOfBlanksIsRefusedAndWritesNothing) {
    form.startNew();
    form.setName("   ");
    EXPECT_EQ(saveForm(), "Name is required");
    EXPECT_EQ(scope.db.count("areas"), 0);
}

TEST_F(AreasScreenTest, HeaderCountsFollowTheToggle) {
    for (const char* id : {"a1", "a2", "a3"})
        scope.db.addArea(id);
    scope.db.execute("UPDATE areas SET active = 0 WHERE id = 'a3'");
    waitForAreas(3);
    // The watch may first show the three rows before the deactivation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeCount() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(model.countText(), "3 areas");
    EXPECT_EQ(model.activeCountText(), "2 active");

    // Two of the three areas are active, so switching a1 off leaves one.
    model.toggleActive("a1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeCount() == 1; }, test::loadedWaitMs));
    EXPECT_EQ(model.activeCountText(), "1 active");
}

TEST_F(AreasScreenTest, AnAreaWithADeliveredComandaIsKeptButCanBeDeactivated) {
    scope.db.addArea("a1", "Cocina");
    // The comanda needs an area, a pre-sale and a working turn to point to, and the turn needs a
    // user, so these rows come first.
    scope.db.addUser("u");
    scope.db.addWorkingTurn("t", "u");
    scope.db.addPreSale("ps");
    scope.db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                     "VALUES ('k1', 'a1', 'ps', 't', 'entregado')");
    waitForAreas(1);
    QSignalSpy failed(&model, &AreasListModel::failed);
    model.deleteArea("a1");
    ASSERT_TRUE(test::waitForSignals(failed));
    EXPECT_TRUE(failed.front().front().toString().contains(
        "Cannot delete the area because it has associated orders. Consider deactivating it instead."));
    EXPECT_EQ(scope.db.count("areas"), 1);
    // The refused delete must not reach the open carts; the count moves to 1 only with the
    // successful delete of a2 below, an area without comandas.
    EXPECT_EQ(carts.cleared, 0);

    model.toggleActive("a1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.activeCount() == 0; }, test::loadedWaitMs));

    scope.db.addArea("a2");
    QSignalSpy deleted(&model, &AreasListModel::deleted);
    model.deleteArea("a2");
    ASSERT_TRUE(test::waitForSignals(deleted));
    EXPECT_EQ(carts.cleared, 1);
}

TEST_F(AreasScreenTest, EditsAreDirtyAfterOnlyTheSwitchAndStoreTrimmedValues) {
    scope.db.addArea("a1", "Cocina");
    waitForAreas(1);
    form.startEdit(model.areaAt(0));
    EXPECT_TRUE(form.editing());
    EXPECT_FALSE(form.dirty());
    // The switch alone has to make the form dirty; the texts are changed only after that check, so
    // they cannot hide a missed one.
    form.setActive(false);
    EXPECT_TRUE(form.dirty());

    form.setName(" Barra ");
    form.setDescription("Bebidas");
    ASSERT_EQ(saveForm(), "");
    EXPECT_EQ(dao::textValue(column("name", "a1")), "Barra");
    EXPECT_EQ(dao::textValue(column("description", "a1")), "Bebidas");
    // The switch set before the texts is stored by the same save.
    EXPECT_EQ(dao::integerValue(column("active", "a1")), 0);
}

} // namespace
} // namespace brixo
