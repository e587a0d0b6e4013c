/*
 * Runs ComandasDao against a real temporary database and checks the rows it leaves behind, not
 * only what its calls return. The fixture seeds the rows a comanda refers to; each test then
 * creates comandas, acts on them through the DAO and reads them back by id. Calls go through the
 * database worker by way of `db.run`, or through `db.refusal` where the text of a refusal matters.
 * GoogleTest builds a new fixture for each test, so numbering and counts start from an empty
 * comandas table. Some tests install SQL triggers to force a write to fail or to change nothing.
 */
#include "core/exceptions/dao_errors.h"
#include "dao_test_database.h"
#include "data/daos/comandas_dao.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using S = ComandaStatus;

// Holds one database and one DAO for a test. `create` and `get` keep the tests short by filling in
// the seeded names and unwrapping the result.
class ComandasDaoTest : public ::testing::Test {
protected:
    // The order follows the references: the user comes before the turns and the cart, and the cart
    // before the pre-sale. The pre-sale "ps" is tied to "cart", which belongs to "u"; the history
    // test relies on that chain to find a user.
    void SetUp() override {
        db.addUser(QStringLiteral("u"));
        db.addWorkingTurn(QStringLiteral("t1"), QStringLiteral("u"));
        db.addWorkingTurn(QStringLiteral("t2"), QStringLiteral("u"));
        db.addArea(QStringLiteral("kitchen"));
        db.addArea(QStringLiteral("bar"));
        db.addCartInstance(QStringLiteral("cart"), QStringLiteral("u"));
        db.addPreSale(QStringLiteral("ps"), QStringLiteral("cart"));
        db.addProduct(QStringLiteral("soup"), 10);
        db.addProduct(QStringLiteral("wine"), 10);
    }

    // Creates a comanda of the pre-sale "ps" and returns its id. The status is written as given,
    // so a test can start from a late state such as `entregado` without walking through the
    // earlier ones. Priority and turn number stay unset here, which leaves the DAO to number the
    // comanda.
    QString create(const QString& area, S status = S::pendiente, const QString& turn = QStringLiteral("t1"),
                   std::vector<NewComandaItem> items = {}, std::optional<QString> dependsOn = std::nullopt) {
        return db.run([&](Connection& c) {
            return dao.createComanda(c, NewComanda{.areaId = area,
                                                   .items = std::move(items),
                                                   .preSaleId = QStringLiteral("ps"),
                                                   .status = status,
                                                   .workingTurnId = turn,
                                                   .dependsOnProductId = dependsOn});
        });
    }

    // Dereferences the result without a check, so the id must belong to a stored comanda.
    Comanda get(const QString& id) {
        return *db.run([&](Connection& c) { return dao.getComandaById(c, id); });
    }

    test::DaoTestDatabase db;
    ComandasDao dao;
};

// Tries each ordered pair of the six states, 36 in all, of which 7 are allowed. The other 29 must
// be refused, including the six that go from a state to itself. A new state has to be added to
// `all`, and its moves to `allowed`, or this test does not cover it.
TEST_F(ComandasDaoTest, TransitionTable) {
    const S all[] = {S::bloqueado, S::pendiente, S::enPreparacion, S::listo, S::entregado, S::cancelado};
    const std::set<std::pair<S, S>> allowed = {
        {S::pendiente, S::enPreparacion}, {S::pendiente, S::cancelado}, {S::pendiente, S::bloqueado},
        {S::bloqueado, S::pendiente},     {S::bloqueado, S::cancelado}, {S::enPreparacion, S::listo},
        {S::listo, S::entregado},
    };
    for (const S from : all) {
        for (const S to : all) {
            // A new comanda for each pair, since an accepted change moves the row away from `from`
            // and would spoil the next case.
            const QString id = create(QStringLiteral("kitchen"), from);
            const QString message = db.refusal([&](Connection& c) { dao.updateComandaStatus(c, id, to); });
            // An empty message means that no PlainError was thrown. The stored status is read as
            // well, so that a refusal which had already written the row would show.
            if (allowed.contains({from, to})) {
                EXPECT_EQ(message, QString())
                    << toName(from).toStdString() << " → " << toName(to).toStdString();
                EXPECT_EQ(get(id).status, to);
            } else {
                EXPECT_EQ(message, QStringLiteral("Transición de estado no válida: ") + toName(from) + " → " +
                                       toName(to));
                EXPECT_EQ(get(id).status, from);
            }
        }
    }
    // An unknown id has its own message. It is reported before any transition could be judged, as
    // there is no stored state to start from.
    EXPECT_EQ(
        db.refusal([&](Connection& c) { dao.updateComandaStatus(c, QStringLiteral("none"), S::listo); }),
        QStringLiteral("Comanda no encontrada: none"));
}

// With force set, a delivered comanda goes back to `pendiente`, a move the transition table
// refuses.
TEST_F(ComandasDaoTest, ForceBypassesTheChecks) {
    const QString id = create(QStringLiteral("kitchen"), S::entregado);
    db.run([&](Connection& c) {
        dao.updateComandaStatus(c, id, S::pendiente, true);
        // Force also silences the missing id: this call must return without throwing, although it
        // has no row to update.
        dao.updateComandaStatus(c, QStringLiteral("none"), S::listo, true);
    });
    EXPECT_EQ(get(id).status, S::pendiente);
    const QString cooking = create(QStringLiteral("kitchen"), S::enPreparacion);
    // Without force, cancelling keeps to the same table: `enPreparacion` leads only to `listo`.
    // The forced call below cancels the same comanda and stores the reason with it.
    EXPECT_EQ(
        db.refusal([&](Connection& c) { dao.cancelComanda(c, cooking, QStringLiteral("late"), false); }),
        QStringLiteral("No se puede cancelar una comanda en estado enPreparacion"));
    db.run([&](Connection& c) { dao.cancelComanda(c, cooking, QStringLiteral("late"), true); });
    EXPECT_EQ(get(cooking).status, S::cancelado);
    EXPECT_EQ(get(cooking).cancellationReason, QStringLiteral("late"));
}

// Covers the gap between reading a status and writing the new one. Each of the three writers must
// notice that its update reached no row and refuse, instead of reporting success.
TEST_F(ComandasDaoTest, ChangedStatusBetweenReadAndWriteIsRefused) {
    const QString id = create(QStringLiteral("kitchen"));
    // Stands for another writer: the checked write finds a status other than the one it read.
    db.execute(QStringLiteral("CREATE TEMP TRIGGER moved BEFORE UPDATE OF status ON comandas "
                              "WHEN OLD.status = 'pendiente' BEGIN SELECT RAISE(IGNORE); END"));
    const QString expected = QStringLiteral("La comanda cambió de estado: ") + id;
    // The three target changes are all allowed from `pendiente`, so the transition check passes
    // and the refusal can come only from the write. As the row stays `pendiente`, the trigger
    // fires again for each call.
    EXPECT_EQ(db.refusal([&](Connection& c) { dao.updateComandaStatus(c, id, S::enPreparacion); }), expected);
    EXPECT_EQ(db.refusal([&](Connection& c) { dao.cancelComanda(c, id, std::nullopt, false); }), expected);
    EXPECT_EQ(
        db.refusal([&](Connection& c) { dao.updateComandaSendStrategy(c, id, S::bloqueado, std::nullopt); }),
        expected);
}

TEST_F(ComandasDaoTest, SendStrategyMovesOnlyWaitingComandas) {
    const QString id = create(QStringLiteral("kitchen"));
    // Keeps the status at `pendiente` and changes only the product waited for.
    // `updateComandaStatus` refuses this same move from a state to itself, so the two methods do
    // not share one rule.
    db.run(
        [&](Connection& c) { dao.updateComandaSendStrategy(c, id, S::pendiente, QStringLiteral("wine")); });
    EXPECT_EQ(get(id).dependsOnProductId, QStringLiteral("wine"));
    // A second call replaces both values at once: the comanda is now held back and waits for
    // another product.
    db.run(
        [&](Connection& c) { dao.updateComandaSendStrategy(c, id, S::bloqueado, QStringLiteral("soup")); });
    EXPECT_EQ(get(id).status, S::bloqueado);
    // Once a comanda is `listo` its strategy is fixed, and the refusal names the current state.
    const QString ready = create(QStringLiteral("kitchen"), S::listo);
    EXPECT_EQ(db.refusal([&](Connection& c) {
        dao.updateComandaSendStrategy(c, ready, S::pendiente, std::nullopt);
    }),
              QStringLiteral("No se puede cambiar la marcha de una comanda en estado listo"));
}

// The two numbers count over different groups. Turn numbers run from 1 within a working turn
// across all areas; priorities run from 0 within an area across all turns. For example, the third
// comanda is the first of "t2" but the second of the kitchen, so it gets turn number 1 and
// priority 1.
TEST_F(ComandasDaoTest, TurnNumbersPerTurnAndPrioritiesPerArea) {
    const QString a = create(QStringLiteral("kitchen"), S::entregado, QStringLiteral("t1"));
    const QString b = create(QStringLiteral("bar"), S::pendiente, QStringLiteral("t1"));
    const QString c = create(QStringLiteral("kitchen"), S::pendiente, QStringLiteral("t2"));
    // Delivered and cancelled comandas take part in the numbering too: this one is the third of
    // "t1" and, after the delivered one and the one of "t2", the third of the kitchen, hence 3 and
    // 2.
    const QString d = create(QStringLiteral("kitchen"), S::cancelado, QStringLiteral("t1"));
    EXPECT_EQ(get(a).turnNumber, 1);
    EXPECT_EQ(get(b).turnNumber, 2);
    EXPECT_EQ(get(c).turnNumber, 1);
    EXPECT_EQ(get(d).turnNumber, 3);
    EXPECT_EQ(get(a).priority, 0);
    EXPECT_EQ(get(b).priority, 0);
    EXPECT_EQ(get(c).priority, 1);
    EXPECT_EQ(get(d).priority, 2);
    // Given numbers are kept as they are, even zero. Left to the DAO they would be 1 and 4,
    // because the bar already has a comanda with priority 0 and "t1" has reached 3; a test for
    // zero in place of a test for absence would fail here.
    const QString given = db.run([&](Connection& conn) {
        return dao.createComanda(conn, NewComanda{.areaId = QStringLiteral("bar"),
                                                  .preSaleId = QStringLiteral("ps"),
                                                  .workingTurnId = QStringLiteral("t1"),
                                                  .priority = 0,
                                                  .turnNumber = 0});
    });
    EXPECT_EQ(get(given).priority, 0);
    EXPECT_EQ(get(given).turnNumber, 0);
}

// The second item with the same product makes the creation throw. Neither the comanda nor the
// first item may remain, so both tables are counted.
TEST_F(ComandasDaoTest, ItemsOfOneProductTwiceRollBackTheComanda) {
    EXPECT_ANY_THROW(create(QStringLiteral("kitchen"), S::pendiente, QStringLiteral("t1"),
                            {{QStringLiteral("soup"), 1, {}}, {QStringLiteral("soup"), 2, {}}}));
    EXPECT_EQ(db.count(QStringLiteral("comandas")), 0);
    EXPECT_EQ(db.count(QStringLiteral("comanda_items")), 0);
}

// Before the call the kitchen holds a, b and c with priorities 0, 1 and 2. Listed ids take the
// first places in the order given, and comandas of the area that are not listed follow.
TEST_F(ComandasDaoTest, ReorderPutsTheGivenIdsFirst) {
    const QString a = create(QStringLiteral("kitchen"));
    const QString b = create(QStringLiteral("kitchen"));
    const QString c = create(QStringLiteral("kitchen"));
    const QString other = create(QStringLiteral("bar"));
    const auto changed = db.run([&](Connection& conn) {
        // The comanda of the bar sits in the middle of the list on purpose: it is skipped and uses
        // up no position, so a gets 1 and not 2, and b, which is not listed, comes last with 2.
        return dao.reorderComandasInArea(conn, "kitchen", {c, other, a});
    });
    EXPECT_EQ(changed, (std::vector<ComandaPriority>{{c, 0}, {a, 1}, {b, 2}}));
    EXPECT_EQ(get(other).priority, 0);
    // Only changed priorities are reported. Asking for the order that is already stored gives an
    // empty result.
    EXPECT_TRUE(db.run([&](Connection& conn) {
                      return dao.reorderComandasInArea(conn, "kitchen", {c, a, b});
                  }).empty());
    QStringList queue;
    for (const Comanda& comanda :
         db.run([&](Connection& conn) { return dao.getComandasByArea(conn, "kitchen"); }))
        queue << comanda.id;
    EXPECT_EQ(queue, (QStringList{c, a, b}));
}

// Two views of open work that differ: the board by areas shows what can be worked on, while the
// count of a turn also includes what is held back.
TEST_F(ComandasDaoTest, BoardLeavesOutHeldBackComandasTheCountKeepsThem) {
    create(QStringLiteral("kitchen"), S::bloqueado);
    const QString pending = create(QStringLiteral("kitchen"));
    create(QStringLiteral("kitchen"), S::entregado);
    create(QStringLiteral("bar"), S::listo);
    const auto active = db.run([&](Connection& c) { return dao.getActiveComandasByAreas(c, {"kitchen"}); });
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.front().id, pending);
    // No areas means no comandas, not all of them.
    EXPECT_TRUE(db.run([&](Connection& c) { return dao.getActiveComandasByAreas(c, {}); }).empty());
    // Counts across areas: the held back and the waiting one in the kitchen and the `listo` one in
    // the bar make 3; the delivered one is left out.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.getPendingComandasCountByWorkingTurn(c, "t1"); }), 3);
}

// Two comandas of one pre-sale contain soup, and a third waits for it. One finished soup is not
// enough: the waiting comanda moves only once both have reached `listo`.
TEST_F(ComandasDaoTest, ReleaseWaitsForEveryComandaOfTheProduct) {
    const QString first =
        create(QStringLiteral("kitchen"), S::listo, QStringLiteral("t1"), {{"soup", 1, {}}});
    const QString second =
        create(QStringLiteral("kitchen"), S::enPreparacion, QStringLiteral("t1"), {{"soup", 1, {}}});
    const QString held =
        create(QStringLiteral("bar"), S::bloqueado, QStringLiteral("t1"), {{"wine", 1, {}}}, "soup");
    const auto release = [&] {
        return db.run([&](Connection& c) { return dao.releaseBlockedComandas(c, "ps", "soup"); });
    };
    EXPECT_TRUE(release().empty());
    EXPECT_EQ(get(held).status, S::bloqueado);
    db.run([&](Connection& c) { dao.updateComandaStatus(c, second, S::listo); });
    const auto released = release();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released.front().id, held);
    // The returned comandas are copies read before the update, so they still say `bloqueado` while
    // the stored row is already `pendiente`. A caller that needs the new status must read it
    // again.
    EXPECT_EQ(released.front().status, S::bloqueado); // as read
    EXPECT_EQ(get(held).status, S::pendiente);
    // A product that no held comanda waits for releases nothing and is not an error.
    EXPECT_TRUE(
        db.run([&](Connection& c) { return dao.releaseBlockedComandas(c, "ps", "wine-less"); }).empty());
    (void)first;
}

// Releasing several comandas is all or nothing: when the write of one fails, the other must not
// stay released.
TEST_F(ComandasDaoTest, FailedReleaseHoldsEveryComandaBack) {
    create(QStringLiteral("kitchen"), S::listo, QStringLiteral("t1"), {{"soup", 1, {}}});
    const QString one = create(QStringLiteral("bar"), S::bloqueado, QStringLiteral("t1"), {}, "soup");
    const QString two = create(QStringLiteral("bar"), S::bloqueado, QStringLiteral("t1"), {}, "soup");
    // SQLite allows no bound parameters in a trigger, so the id is put into the text as a quoted
    // literal. RAISE(ABORT) turns the update of this one comanda into an error, while that of the
    // other goes through.
    db.execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON comandas WHEN NEW.id = ? "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .replace(u'?', u'\'' + two + u'\''));
    EXPECT_ANY_THROW(db.run([&](Connection& c) { return dao.releaseBlockedComandas(c, "ps", "soup"); }));
    EXPECT_EQ(get(one).status, S::bloqueado);
    EXPECT_EQ(get(two).status, S::bloqueado);
}

TEST_F(ComandasDaoTest, ComandasWithItemsAndHistory) {
    const QString withItems = create(QStringLiteral("kitchen"), S::pendiente, QStringLiteral("t1"),
                                     {{"soup", 2, QStringLiteral("hot")}, {"wine", 1, {}}});
    // A comanda without items must still be listed, with an empty item list; a plain inner join
    // over the items would lose it.
    const QString empty = create(QStringLiteral("kitchen"));
    // A pre-sale with no cart. The user of a history entry is reached through the cart, so this
    // comanda must appear in the history with neither cart nor user, yet with its area, turn and
    // item.
    db.addPreSale(QStringLiteral("orphan"));
    const QString orphan = db.run([&](Connection& c) {
        return dao.createComanda(c, NewComanda{.areaId = QStringLiteral("bar"),
                                               .items = {{"soup", 1, {}}},
                                               .preSaleId = QStringLiteral("orphan"),
                                               .workingTurnId = QStringLiteral("t1")});
    });
    const auto lists = db.run([&](Connection& c) { return dao.getComandasWithItemsByPreSale(c, "ps"); });
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].comanda.id, withItems);
    EXPECT_EQ(lists[0].items.size(), 2u);
    EXPECT_EQ(lists[1].comanda.id, empty);
    EXPECT_TRUE(lists[1].items.empty());
    // The filters are combined: the kitchen has waiting comandas, but they belong to "t1", so
    // asking for "t2" gives none.
    EXPECT_EQ(db.run([&](Connection& c) {
                    return dao.getComandasWithItemsByAreas(c, {"kitchen"}, S::pendiente, "t2");
                }).size(),
              0u);

    const auto history = db.run([&](Connection& c) { return dao.getComandasHistory(c, {}); });
    ASSERT_EQ(history.size(), 3u);
    for (const ComandaHistoryEntry& entry : history) {
        ASSERT_TRUE(entry.area);
        ASSERT_TRUE(entry.workingTurn);
        if (entry.comanda.id == orphan) {
            EXPECT_FALSE(entry.cartInstance);
            EXPECT_FALSE(entry.user);
            EXPECT_EQ(entry.items.size(), 1u);
        } else {
            EXPECT_EQ(entry.user->id, QStringLiteral("u"));
        }
    }
    // The start date is inclusive: the comanda created at exactly that moment counts, which gives
    // 2 for the kitchen. The one of the bar is dropped by the area filter.
    const QDateTime created = get(withItems).createdAt;
    EXPECT_EQ(db.run([&](Connection& c) {
                    return dao.getComandasHistory(
                        c, {.areaId = QStringLiteral("kitchen"), .startDate = created});
                }).size(),
              2u);
}

// Items come back in the order they were given, wine before soup, and not sorted by name. An item
// whose product row is gone is left out, while its comanda stays in the list.
TEST_F(ComandasDaoTest, ListsGiveItemsInStoredOrderWithTheirProductsAndLeaveOutGoneProducts) {
    db.addProduct(QStringLiteral("cake"), 10);
    const QString id = create(QStringLiteral("kitchen"), S::pendiente, QStringLiteral("t1"),
                              {{"wine", 1, {}}, {"soup", 2, {}}, {"cake", 1, {}}});
    const QString other =
        create(QStringLiteral("kitchen"), S::pendiente, QStringLiteral("t1"), {{"soup", 3, {}}});
    // With foreign keys enforced, the item that refers to "cake" could block the deletion or be
    // removed along with it. Switching them off leaves the item behind without a product.
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db.execute(QStringLiteral("DELETE FROM products WHERE id = 'cake'"));
    const auto productsOf = [](const std::vector<ComandaItemWithProduct>& items) {
        QStringList ids;
        for (const auto& [item, product] : items) {
            EXPECT_EQ(item.productId, product.id);
            ids.append(product.id);
        }
        return ids;
    };
    const auto board = db.run([&](Connection& c) { return dao.getComandasWithItemsByAreas(c, {"kitchen"}); });
    const auto history = db.run([&](Connection& c) { return dao.getComandasHistory(c, {}); });
    ASSERT_EQ(board.size(), 2u);
    ASSERT_EQ(history.size(), 2u);
    // The order of the history is not assumed here, so the expected products are chosen by the id
    // of the comanda. The trace adds that id to a failure message.
    for (const auto& [comanda, items] :
         {std::pair(board[0].comanda, board[0].items), std::pair(history[0].comanda, history[0].items),
          std::pair(history[1].comanda, history[1].items)}) {
        SCOPED_TRACE(comanda.id.toStdString());
        EXPECT_EQ(productsOf(items), comanda.id == id ? QStringList({"wine", "soup"}) : QStringList{"soup"});
    }
    EXPECT_EQ(board[1].comanda.id, other);
    EXPECT_EQ(board[1].items.front().first.quantity, 3);
}

// A comanda has one item per product, so writing "soup" again updates the existing item: the
// quantity goes from 1 to 3 and the count stays 1. Notes are absent from the companion and
// therefore keep "x".
TEST_F(ComandasDaoTest, ItemUpsertKeepsOneItemPerProduct) {
    const QString id =
        create(QStringLiteral("kitchen"), S::pendiente, QStringLiteral("t1"), {{"soup", 1, "x"}});
    const QString first = db.run([&](Connection& c) {
        return dao.upsertComandaItem(
            c, ComandaItemsCompanion{.comandaId = id, .productId = "soup", .quantity = 3});
    });
    const auto items = db.run([&](Connection& c) { return dao.getComandaItems(c, id); });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, first);
    EXPECT_EQ(items[0].quantity, 3);
    EXPECT_EQ(items[0].notes, QStringLiteral("x"));
    // Returns the id of the item it changed. Here an empty value clears the notes on request,
    // unlike the absent field above; for a product the comanda does not contain there is no item
    // and no id.
    EXPECT_EQ(db.run([&](Connection& c) { return dao.updateComandaItemNotes(c, id, "soup", std::nullopt); }),
              first);
    EXPECT_EQ(db.run([&](Connection& c) { return dao.updateComandaItemNotes(c, id, "wine", "y"); }),
              std::nullopt);
}

} // namespace
} // namespace brixo
