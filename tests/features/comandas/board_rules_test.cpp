/*
 * Checks the rules behind the comandas board as plain values, with no board on screen: how wide
 * cards are, which buttons and texts they carry, how they are grouped and which ones a viewer
 * gets. Most tests walk a table of inputs and expected results through a function that takes
 * everything it needs as arguments, including the current time. The elapsed ticker is the
 * exception, since it is one shared instance that counts its holders; its test must release what
 * it acquires. Two small builders supply the rows for the grouping tests.
 */
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "features/comandas/board_geometry.h"
#include "features/comandas/board_grouping.h"
#include "features/comandas/card_actions.h"
#include "features/comandas/elapsed_ticker.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// A single column takes the width less 24, so 400 gives 376. From two columns on, cards stay at
// 380: 790 is still too narrow for two, 820 is enough. The count stops at 8 even at 5000, and a
// width of 10 gives 0 rather than a negative card.
TEST(BoardGeometry, ColumnsAndCardWidthFollowTheWidth) {
    const struct {
        double width;
        int columns;
        double cardWidth;
    } cases[] = {{400, 1, 376},  {700, 1, 676},  {790, 1, 766}, {820, 2, 380},
                 {1200, 3, 380}, {5000, 8, 380}, {10, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(boardGrid(c.width), (BoardGrid{c.columns, c.cardWidth}));
    }
    // While reordering, the card is again the width less 24 up to 359, which gives 335; from 360
    // on it is a fixed 380.
    const struct {
        double width;
        double cardWidth;
    } reorder[] = {{300, 276}, {359, 335}, {360, 380}, {2000, 380}, {10, 0}};
    for (const auto& c : reorder)
        EXPECT_EQ(reorderCardWidth(c.width), c.cardWidth) << c.width;
}

TEST(CardActions, EachRoleGetsTheButtonsOfItsRightsOnEachStatus) {
    using S = ComandaStatus;
    // The viewer name merely labels a failing case; cardActions receives the two rights and the
    // status.
    struct Case {
        const char* viewer;
        bool manage, deliver;
        S status;
        CardActions actions;
    };
    // Moving on to enPreparacion or listo takes the manage right, moving on to entregado takes
    // deliver. A blocked comanda has no next status for anyone, and its last flag is set even for
    // a viewer with no rights. Delivered and cancelled ones offer nothing, even to an admin.
    const Case cases[] = {
        {"admin", true, true, S::pendiente, {S::enPreparacion, true, false}},
        {"admin", true, true, S::enPreparacion, {S::listo, false, false}},
        {"admin", true, true, S::bloqueado, {std::nullopt, true, true}},
        {"admin", true, true, S::listo, {S::entregado, false, false}},
        {"admin", true, true, S::entregado, {}},
        {"admin", true, true, S::cancelado, {}},
        {"waiter", false, true, S::listo, {S::entregado, false, false}},
        {"waiter", false, true, S::pendiente, {}},
        {"areaWorker", true, false, S::listo, {}},
        {"areaWorker", true, false, S::pendiente, {S::enPreparacion, true, false}},
        {"nobody", false, false, S::bloqueado, {std::nullopt, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewer << " " << toName(c.status).toStdString());
        EXPECT_EQ(cardActions(c.status, c.manage, c.deliver), c.actions);
    }
}

TEST(ElapsedBadge, TextsAndLatenessByElapsedTime) {
    const QDateTime created(QDate(2026, 3, 5), QTime(10, 0));
    // Units are cut off, not rounded: 14 min 59 s reads as 14 minutes and 1 h 59 min as 1 hour.
    // Lateness starts at exactly 15 minutes. From 24 hours on, the creation date and time replace
    // the elapsed time, and a creation time in the future reads as now.
    const struct {
        qint64 seconds;
        const char* text;
        bool late;
    } cases[] = {
        {0, "ahora", false},
        {59, "ahora", false},
        {60, "hace 1 min", false},
        {14 * 60 + 59, "hace 14 min", false},
        {15 * 60, "hace 15 min", true},
        {3600 + 59 * 60, "hace 1 h", true},
        {24 * 3600, "05/03 10:00", true},
        {-3600, "ahora", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatElapsed(created, created.addSecs(c.seconds)),
                  (ElapsedText{QString::fromUtf8(c.text), c.late}));
    }
}

TEST(ElapsedTicker, RunsOnlyWhileABadgeHoldsItAtTheSharedInterval) {
    // QCoreApplication keeps a reference to argc, so it has to be a variable that outlives the
    // application object.
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    auto* ticker = ElapsedTicker::instance();
    EXPECT_FALSE(ticker->running());
    ticker->acquire();
    ticker->acquire();
    EXPECT_TRUE(ticker->running());
    EXPECT_EQ(ticker->interval(), std::chrono::milliseconds(15000));
    ticker->release();
    EXPECT_TRUE(ticker->running()) << "one badge is still shown";
    ticker->release();
    EXPECT_FALSE(ticker->running());
    ticker->release();
    EXPECT_FALSE(ticker->running()) << "an extra release does not underflow";
    // Had the extra release taken the count to -1, this acquire would bring it back to just 0 and
    // the ticker would stay stopped.
    ticker->acquire();
    EXPECT_TRUE(ticker->running());
    // Leaves the shared instance without holders for whatever runs next in the process.
    ticker->release();
}

// Active, with a creation time other than zero, so a real area differs from the placeholder in
// both fields.
Area area(const char* id, const char* name) {
    Area a{};
    a.id = QString::fromLatin1(id);
    a.name = QString::fromUtf8(name);
    a.active = true;
    a.createdAt = QDateTime::fromSecsSinceEpoch(1700000000);
    return a;
}

ComandaWithItems comanda(const char* id, const char* areaId) {
    ComandaWithItems row;
    row.comanda.id = QString::fromLatin1(id);
    row.comanda.areaId = QString::fromLatin1(areaId);
    row.comanda.status = ComandaStatus::pendiente;
    row.comanda.priority = 0;
    return row;
}

// Comanda 3 points to an area that the map lacks; it must still appear, in a group of its own. The
// ids b and B are distinct keys, so their comandas must not be merged.
TEST(BoardGrouping, GroupsByAreaInCodeUnitOrderWithAPlaceholderForMissingAreas) {
    const QHash<QString, Area> areas{
        {"k", area("k", "Cocina")}, {"b", area("b", "bar")}, {"B", area("B", "Bar")}};
    auto entries = boardEntries(
        {comanda("1", "b"), comanda("2", "k"), comanda("3", "gone"), comanda("4", "B"), comanda("5", "k")},
        areas);
    const auto groups = groupByArea(std::move(entries));
    std::vector<QString> names;
    for (const auto& g : groups)
        names.push_back(g.area.name);
    EXPECT_EQ(names, (std::vector<QString>{"Bar", "Cocina", "bar", QStringLiteral("Área eliminada")}))
        << "upper case before lower case; Á (U+00C1) after ASCII";
    // Comandas 2 and 5 both belong to Cocina though others stand between them in the input.
    ASSERT_EQ(groups[1].entries.size(), 2u);
    EXPECT_EQ(groups[1].entries[0].comanda.id, "2") << "stream order within a group";
    // The placeholder keeps the missing area's id, and is inactive with a creation time of zero.
    const Area& placeholder = groups[3].area;
    EXPECT_EQ(placeholder.id, "gone");
    EXPECT_FALSE(placeholder.active);
    EXPECT_EQ(placeholder.createdAt.toSecsSinceEpoch(), 0);
}

TEST(BoardGrouping, TheViewerDecidesAreasAndStatusOverTheFilter) {
    const std::vector<Area> areas{area("k", "Cocina"), area("b", "Bar")};
    UserViewModel viewer{QStringLiteral("u"), QStringLiteral("U"), UserRole::manager, {}, {}, {}};
    const ComandasFilter kitchenPending{QStringLiteral("k"), ComandaFilterStatus::pendiente};
    // An empty filter gives a manager all the areas, and no status value means no restriction by
    // status.
    EXPECT_EQ(boardQuery(viewer, {}, areas), (BoardQuery{{"k", "b"}, std::nullopt}));
    EXPECT_EQ(boardQuery(viewer, kitchenPending, areas), (BoardQuery{{"k"}, ComandaStatus::pendiente}));

    // A waiter gets listo whatever status the filter asks for; here it asks for cancelado.
    viewer.role = UserRole::waiter;
    EXPECT_EQ(boardQuery(viewer, {std::nullopt, ComandaFilterStatus::cancelado}, areas),
              (BoardQuery{{"k", "b"}, ComandaStatus::listo}));

    // The worker's own areas replace the k of the filter, while its status still applies.
    viewer.role = UserRole::areaWorker;
    viewer.areaIds = {QStringLiteral("b")};
    EXPECT_EQ(boardQuery(viewer, kitchenPending, areas), (BoardQuery{{"b"}, ComandaStatus::pendiente}));
    viewer.areaIds.clear();
    EXPECT_TRUE(boardQuery(viewer, {}, areas).areaIds.isEmpty())
        << "an area worker without areas sees nothing";
}

// The arguments are the old and the new position. Moving 0 to 3 first takes A out, leaving B, C,
// D, and then inserts it at 3, the end. Counting before the removal would put it ahead of D.
TEST(BoardGrouping, ADropMovesTheIdWithTheNewPlaceCountedAfterRemoval) {
    const QStringList ids{"A", "B", "C", "D"};
    EXPECT_EQ(reorderedIds(ids, 0, 3), (QStringList{"B", "C", "D", "A"}));
    EXPECT_EQ(reorderedIds(ids, 3, 0), (QStringList{"D", "A", "B", "C"}));
    EXPECT_EQ(reorderedIds(ids, 1, 2), (QStringList{"A", "C", "B", "D"}));
    EXPECT_EQ(reorderedIds(ids, 7, 0), ids) << "a position outside the list changes nothing";
}

TEST(BoardFilter, StatusLabelsStartWithTheFixedTodas) {
    const QStringList labels = ComandasFilterNotifier::statusLabels();
    // One entry for no restriction plus the six statuses. Callers that map a position to a status
    // must allow for that first entry: listo is at 3.
    ASSERT_EQ(labels.size(), 7);
    EXPECT_EQ(labels[0], "Todas");
    EXPECT_EQ(labels[3], currentL10n().sListo());
}

} // namespace
} // namespace brixo
