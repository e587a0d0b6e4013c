/*
 * Drives the comanda board over the fixture's database and session, and checks the groups, cards
 * and signals it produces for different users, writes and drops. A test seeds comandas, signs
 * somebody in, calls settle so that the watches deliver, and only then reads the board; an earlier
 * read could still see the state from before the write. Actions are checked at both ends: in the
 * cards shown and in the rows, audit entries or journal entries they leave behind. Refusals land
 * in the fixture's notices, which is why accepted drops expect that list to be empty.
 */
#include "comandas_fixture.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/repositories/product_repository.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// A value that is not text, such as NULL, comes back as an empty string, so a comparison fails
// with a readable message instead of std::get throwing.
QString textOf(ComandasFixture& f, const QString& sql, const QString& id) {
    const SqlValue value = f.scope.db.scalar(sql, {id});
    return std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString();
}

class ComandaBoardTest : public testing::Test {
protected:
    void SetUp() override {
        f.scope.db.addArea(QStringLiteral("kitchen"), QStringLiteral("Cocina"));
        f.scope.db.addArea(QStringLiteral("bar"), QStringLiteral("Bar"));
        // Differs from the name of "bar" only in the case of its first letter, so sorting or
        // grouping without regard to case would show up in the group names.
        f.scope.db.addArea(QStringLiteral("lbar"), QStringLiteral("bar"));
        f.scope.db.addProduct(QStringLiteral("soup"), 10);
    }
    ComandasFixture f;
};

// In code unit order B is 66, C is 67 and b is 98, which gives Bar, Cocina, bar. A sort that
// ignored case would put the two bars side by side.
TEST_F(ComandaBoardTest, GroupsTheOpenTurnByAreaNameInCodeUnitOrderAndNamesMissingAreas) {
    f.signIn(UserRole::manager);
    f.openTurn();
    f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente, {QStringLiteral("soup")});
    f.addComanda(QStringLiteral("lbar"), ComandaStatus::listo);
    f.addComanda(QStringLiteral("bar"), ComandaStatus::enPreparacion);
    // Attached before settle, so it watches the rows arrive; in Fatal mode the first breach of the
    // item model contract aborts the test program.
    QAbstractItemModelTester tester(&f.board(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.settle();
    EXPECT_FALSE(f.board().loading());
    EXPECT_EQ(f.groupNames(), (QStringList{"Bar", "Cocina", "bar"}));
    EXPECT_TRUE(f.board().showFilterBar());
    EXPECT_TRUE(f.board().showAreaSelector());
    EXPECT_TRUE(f.board().reorderMode());
    // Only the comanda at "lbar" is ready, so the other two groups must vanish rather than stay
    // behind without cards.
    f.filter.setStatus(ComandaFilterStatus::listo);
    f.settle();
    EXPECT_FALSE(f.board().reorderMode()) << "reorder mode needs status all";
    EXPECT_EQ(f.groupNames(), (QStringList{"bar"}));
}

TEST_F(ComandaBoardTest, AWaiterSeesOnlyReadyComandasAndNoFilterBar) {
    f.openTurn();
    f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente);
    const QString ready = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::listo);
    const QString readyAtBar = f.addComanda(QStringLiteral("bar"), ComandaStatus::listo);
    // The manager narrows the filter first so that the sign-in under another id has something to
    // reset. Had the waiter inherited area "bar" and status pendiente, the ready kitchen card
    // would be missing below.
    f.signIn(UserRole::manager, {}, QStringLiteral("manager"));
    f.filter.setAreaId(QStringLiteral("bar"));
    f.filter.setStatus(ComandaFilterStatus::pendiente);
    f.signIn(UserRole::waiter, {}, QStringLiteral("waiter"));
    f.settle();
    EXPECT_FALSE(f.board().showFilterBar());
    EXPECT_FALSE(f.board().reorderMode());
    EXPECT_EQ(f.filter.filter(), ComandasFilter{}) << "another user starts from every area and status";
    // The filter is back to every status here, so it is the waiter's role that keeps the pending
    // kitchen comanda out.
    EXPECT_EQ(f.cardIds(QStringLiteral("kitchen")), QStringList{ready});
    EXPECT_EQ(f.cardIds(QStringLiteral("bar")), QStringList{readyAtBar});
}

TEST_F(ComandaBoardTest, AnAreaWorkerSeesOnlyTheirAreasAndWithoutAreasNothing) {
    f.openTurn();
    f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente);
    const QString atBar = f.addComanda(QStringLiteral("bar"), ComandaStatus::pendiente);
    f.signIn(UserRole::areaWorker, {QStringLiteral("bar")});
    f.settle();
    EXPECT_TRUE(f.board().showFilterBar());
    EXPECT_FALSE(f.board().showAreaSelector());
    EXPECT_EQ(f.groupNames(), QStringList{"Bar"});
    EXPECT_EQ(f.cardIds(QStringLiteral("bar")), QStringList{atBar});

    // An empty area list means no area at all, not every area: the comandas of both areas still
    // exist, yet none may show.
    f.signIn(UserRole::areaWorker, {}, QStringLiteral("other"));
    f.settle();
    EXPECT_TRUE(f.board().empty());
}

TEST_F(ComandaBoardTest, AComandaOfAnAreaMissingFromTheListShowsUnderAPlaceholder) {
    f.openTurn();
    // Written before its area went away; the schema's reference is not what this test is about.
    f.scope.db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // No area row has this id, so the insert depends on foreign keys being off, and the board
    // finds no name to show.
    f.addComanda(QStringLiteral("gone"), ComandaStatus::pendiente);
    // The worker is assigned the same id, which lets the card pass the limit to their own areas
    // and leaves the missing name as the only thing under test.
    f.signIn(UserRole::areaWorker, {QStringLiteral("gone")});
    f.settle();
    EXPECT_EQ(f.groupNames(), QStringList{QStringLiteral("Área eliminada")});
}

TEST_F(ComandaBoardTest, WithoutAnOpenTurnOrAUserTheBoardIsEmpty) {
    // The two causes of an empty board are taken one at a time: first a user without a turn, then,
    // after the logout, a turn with a comanda but no user.
    f.signIn(UserRole::admin);
    f.settle();
    EXPECT_TRUE(f.board().empty()) << "no turn is open";
    f.openTurn();
    f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente);
    f.settle();
    // Rows of the board are area groups, not cards; one comanda in one area makes one group.
    EXPECT_EQ(f.board().rowCount(), 1);
    resultOf(f.auth.logout());
    f.settle();
    EXPECT_TRUE(f.board().empty());
}

TEST_F(ComandaBoardTest, AReEmissionKeepsTheRowsOfUnchangedCards) {
    f.signIn(UserRole::admin);
    f.openTurn();
    const QString first = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente);
    const QString second = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente);
    f.settle();
    // The spies below hang on this object. Their zero counts mean something only if the board goes
    // on using it, so the pointer is compared again after the writes.
    auto* cards = f.board().cardsOf(QStringLiteral("kitchen"));
    ASSERT_TRUE(cards);
    QAbstractItemModelTester tester(cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(cards, &QAbstractItemModel::modelReset);
    QSignalSpy removed(cards, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(cards, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(cards, &QAbstractItemModel::dataChanged);

    // The changed card sits in row 1, so an update that reported row 0 regardless would be caught
    // when the row is traced back to its id.
    resultOf(f.commands.updateComandaStatus(second, ComandaStatus::enPreparacion));
    // Adds a whole group to the board, which must not disturb the card model of the kitchen.
    f.addComanda(QStringLiteral("bar"), ComandaStatus::pendiente);
    f.settle();
    EXPECT_EQ(f.board().cardsOf(QStringLiteral("kitchen")), cards) << "the group keeps its card model";
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1) << "only the changed card";
    // The first argument of dataChanged is the top left index, whose row leads back to the card.
    EXPECT_EQ(cards->entryAt(changed.front().at(0).toModelIndex().row()).comanda.id, second);
    EXPECT_EQ(cards->comandaIds(), (QStringList{first, second}));
}

TEST_F(ComandaBoardTest, AProductWriteChangesOnlyTheCardsThatShowWhatChanged) {
    f.signIn(UserRole::admin);
    f.openTurn();
    f.scope.db.addProduct(QStringLiteral("beer"), 10);
    const QString soup =
        f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente, {QStringLiteral("soup")});
    // Lists beer only, so it must stay silent when the soup is renamed later.
    f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente, {QStringLiteral("beer")});
    f.settle();
    auto* cards = f.board().cardsOf(QStringLiteral("kitchen"));
    ASSERT_TRUE(cards);
    QSignalSpy changed(cards, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(cards, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(cards, &QAbstractItemModel::rowsRemoved);
    QSignalSpy refreshed(&f.board(), &ComandaBoardModel::refreshed);

    // A unit of soup reserved at a counter re-emits the board; no card shows the stock.
    EXPECT_TRUE(resultOf(f.repositories.productRepository()->reserveStock(QStringLiteral("soup"), 1)));
    f.settle();
    // Proves that the write arrived; otherwise the zero in the next check could just mean that
    // nothing had been delivered yet. The number of refreshes is left open.
    EXPECT_GE(refreshed.count(), 1) << "the write re-emitted the board";
    EXPECT_EQ(changed.count(), 0);

    // Plain SQL with no repository call, so the board has to learn of the new name from the
    // database.
    f.scope.db.execute(QStringLiteral("UPDATE products SET name = 'Sopa del día' WHERE id = 'soup'"));
    f.settle();
    ASSERT_EQ(changed.count(), 1) << "a renamed product changes the card that lists it";
    EXPECT_EQ(cards->entryAt(changed.front().at(0).toModelIndex().row()).comanda.id, soup);
    // The signal alone does not prove that the new name arrived, so the card's item list is read
    // as well.
    EXPECT_EQ(cards->index(changed.front().at(0).toModelIndex().row())
                  .data(ComandaCardListModel::ItemsRole)
                  .toList()
                  .front()
                  .toMap()
                  .value(QStringLiteral("name")),
              QStringLiteral("Sopa del día"));
    // Counts cannot be negative, so a sum of zero means that neither signal fired.
    EXPECT_EQ(inserted.count() + removed.count(), 0);
}

TEST_F(ComandaBoardTest, ADropReordersTheAreaAndADropInPlaceSendsNothing) {
    f.signIn(UserRole::cashier);
    f.openTurn();
    QStringList ids;
    for (int i = 0; i < 4; ++i)
        ids.append(f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente));
    f.settle();
    const QStringList before = f.cardIds(QStringLiteral("kitchen"));
    const auto auditRows = [&] { return f.scope.db.count(QStringLiteral("audit_logs")); };
    const qint64 auditBefore = auditRows();

    // Source and target row are equal, so the drop must end before any write; an audit row would
    // betray a needless command.
    f.board().reorder(QStringLiteral("kitchen"), 2, 2);
    f.settle();
    EXPECT_EQ(f.cardIds(QStringLiteral("kitchen")), before);
    EXPECT_EQ(auditRows(), auditBefore) << "nothing was sent";

    // The target is the row the card ends up in: moving row 0 to row 3 turns A B C D into B C D A.
    f.board().reorder(QStringLiteral("kitchen"), 0, 3);
    f.settle();
    EXPECT_EQ(f.cardIds(QStringLiteral("kitchen")),
              (QStringList{before[1], before[2], before[3], before[0]}));
    EXPECT_TRUE(f.notices.isEmpty()) << f.notices.join(QLatin1Char('\n')).toStdString();
}

// A server PC with a long history: a drop writes and reports only what the board shows.
TEST_F(ComandaBoardTest, ADropAmongALongHistoryRenumbersOnlyTheShownComandas) {
    constexpr int past = 50'000;
    f.signIn(UserRole::manager);
    f.scope.db.addWorkingTurn(QStringLiteral("earlier"), QStringLiteral("owner"));
    // One statement seeds i from 0 to 49,999, each row with turn number i + 1 and priority i.
    // Every fourth is cancelled and the rest are delivered, and all belong to the earlier turn, so
    // none may show on the board although they share the kitchen with the shown ones.
    f.scope.db.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, turn_number, priority, "
        "created_at) SELECT 'past' || i, 'kitchen', 'presale', 'earlier', "
        "CASE i % 4 WHEN 0 THEN 'cancelado' ELSE 'entregado' END, i + 1, i, 1700000000 + i FROM n")
                           .arg(past - 1));
    f.openTurn();
    QStringList active;
    // Ages run from 20 minutes down to 1, so no two of the shown comandas share a creation time.
    for (int i = 0; i < 20; ++i)
        active.append(f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente, {}, 20 - i));
    f.settle();
    const QStringList before = f.cardIds(QStringLiteral("kitchen"));
    ASSERT_EQ(before.size(), 20);
    // The seed gave every past row a priority one below its turn number. Counting the rows where
    // that still holds reveals any rewritten priority without a copy of all 50,000.
    const QString pastPriorities =
        QStringLiteral("SELECT count(*) FROM comandas WHERE id LIKE 'past%' AND priority = turn_number - 1");
    const auto history = [&] {
        QStringList ids;
        for (const ComandaHistoryEntry& entry : f.scope.db.run([](Connection& c) {
                 return ComandasDao().getComandasHistory(c, {.areaId = QStringLiteral("kitchen")});
             }))
            ids.append(entry.comanda.id);
        return ids;
    };
    const QStringList historyBefore = history();
    // The history spans both turns, so it holds 50,020 entries: the seeded ones and the 20 on the
    // board.
    ASSERT_EQ(historyBefore.size(), past + 20);
    const size_t journalBefore = f.scope.journal(QStringLiteral("comanda")).size();

    // Moving the last card to the top shifts each of the 20 positions, the largest renumbering the
    // shown list can need.
    f.board().reorder(QStringLiteral("kitchen"), 19, 0);
    f.settle();

    QStringList dropped = before;
    dropped.move(19, 0);
    EXPECT_EQ(f.cardIds(QStringLiteral("kitchen")), dropped);
    const std::vector<QString> reported = f.scope.journal(QStringLiteral("comanda"));
    // One journal entry for each shown comanda; renumbering the whole area would add far more.
    ASSERT_EQ(reported.size() - journalBefore, 20u);
    // The last entry names the card that is now at the bottom, so the entries end where the new
    // order ends.
    EXPECT_TRUE(reported.back().contains(dropped.back())) << reported.back().toStdString();
    EXPECT_EQ(std::get<qint64>(f.scope.db.scalar(pastPriorities)), past);
    EXPECT_EQ(history(), historyBefore);
    EXPECT_TRUE(f.notices.isEmpty()) << f.notices.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComandaBoardTest, CardActionsGoThroughTheServiceAndRefusalsReachTheNotices) {
    f.signIn(UserRole::admin);
    f.openTurn();
    const QString id = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente);
    f.settle();
    EXPECT_FALSE(f.board().cancel(id, QStringLiteral("   "))) << "a blank reason keeps the dialog open";
    f.board().advance(id, int(ComandaStatus::enPreparacion));
    f.settle();
    EXPECT_EQ(textOf(f, QStringLiteral("SELECT status FROM comandas WHERE id = ?"), id), "enPreparacion");

    // Skips the ready state: a comanda in preparation cannot go straight to delivered.
    f.board().advance(id, int(ComandaStatus::entregado));
    f.settle();
    // Exactly one notice also shows that the blank cancellation and the accepted advance before it
    // published none.
    ASSERT_EQ(f.notices.size(), 1);
    EXPECT_TRUE(f.notices.front().contains(QStringLiteral("Transición de estado no válida")))
        << f.notices.front().toStdString();

    const QString waiting = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::bloqueado);
    f.settle();
    // The spaces around the reason are trimmed before it is stored, so "  sin gas " is saved as
    // "sin gas".
    EXPECT_TRUE(f.board().cancel(waiting, QStringLiteral("  sin gas ")));
    f.settle();
    EXPECT_EQ(textOf(f, QStringLiteral("SELECT cancellation_reason FROM comandas WHERE id = ?"), waiting),
              "sin gas");
}

} // namespace
} // namespace brixo::test
