/*
 * Checks the comanda history in three layers: the search over entries built in memory, the filter
 * object on its own, and the model that joins both with the database. Dates go into the query,
 * while status and search can narrow the loaded list at once. Tests show that difference by what
 * they leave out: a read right after a filter change, without settle, can pass only if no new
 * query was needed. Writes to the database do need settle before the list follows them.
 */
#include "comandas_fixture.h"
#include "core/components/date_presets.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "features/comandas/comandas_history_filter.h"
#include "features/comandas/comandas_history_model.h"
#include "features/comandas/comandas_history_table.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Builds an entry without a database. The default names repeat from entry to entry, so a search
// case depends only on the text its entry overrides. Names are read as UTF-8 because some hold
// accents.
ComandaHistoryEntry entry(const char* id, std::optional<qint64> turnNumber, const char* product = "Sopa",
                          const char* cart = "Mesa 1", const char* owner = "Olga") {
    ComandaHistoryEntry e;
    e.comanda.id = QString::fromLatin1(id);
    e.comanda.turnNumber = turnNumber;
    e.comanda.status = ComandaStatus::pendiente;
    e.comanda.priority = 0;
    Product p{};
    p.name = QString::fromUtf8(product);
    e.items.push_back({ComandaItem{}, p});
    CartInstance c{};
    c.name = QString::fromUtf8(cart);
    e.cartInstance = c;
    User u{};
    u.name = QString::fromUtf8(owner);
    e.user = u;
    return e;
}

QStringList idsOf(const std::vector<ComandaHistoryEntry>& entries) {
    QStringList ids;
    for (const auto& e : entries)
        ids.append(e.comanda.id);
    return ids;
}

// Shown rows reach their entry through a pointer-like handle, hence a second overload for the same
// comparison.
QStringList idsOf(const std::vector<HistoryRow>& rows) {
    QStringList ids;
    for (const auto& row : rows)
        ids.append(row->comanda.id);
    return ids;
}

TEST(HistorySearch, MatchesNamesAndIdsAsSubstringsAndTheTurnNumberExactly) {
    const std::vector<ComandaHistoryEntry> entries{
        entry("aaa-turn12", 12),
        entry("bbb-turn112", 112),
        entry("ccc", 3, "Tarta"),
        entry("ddd", 4, "Sopa", "Terraza"),
        entry("eee", 5, "Sopa", "Mesa 1", "Ramón"),
        entry("f12ff", 6),
    };
    const struct {
        const char* query;
        QStringList ids;
    } cases[] = {
        {"12",
         {"aaa-turn12", "bbb-turn112", "f12ff"}}, // 112's id holds "12"; its turn number alone would not
        {"  TARTA ", {"ccc"}},
        {"terraza", {"ddd"}},
        {"ramón", {"eee"}},
        {"RAMÓN", {"eee"}}, // a capital beyond ASCII is lowered too
        {"ddd", {"ddd"}},
        {"   ", idsOf(entries)},
        {"zzz", {}},
    };
    // The trace adds the query to a failure message, since all the cases share one assertion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(idsOf(applySearch(entries, QString::fromUtf8(c.query))), c.ids);
    }
    // The texts are searched one by one: a needle that runs from one into the next matches neither.
    const QString acrossTwo = QStringLiteral("sopa") + QChar(u'\0') + QStringLiteral("mesa");
    // Four of the entries hold both "Sopa" and "Mesa 1", so a search over texts joined with a null
    // character would have found them.
    EXPECT_EQ(idsOf(applySearch(entries, acrossTwo)), QStringList{});
    // Neither id contains "12", so the turn number alone decides: 12 is equal to the needle, while
    // 112 merely contains it.
    std::vector<ComandaHistoryEntry> turnOnly{entry("x1", 12), entry("x2", 112)};
    EXPECT_EQ(idsOf(applySearch(turnOnly, QStringLiteral("12"))), QStringList{"x1"})
        << "12 keeps 12, not 112";
}

TEST(HistoryFilter, CountsExtraFiltersAndClearAllKeepsTheDates) {
    ComandasHistoryFilter filter;
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime end(QDate(2026, 3, 5), QTime(0, 0));
    filter.setDateRange(start, end);
    EXPECT_EQ(filter.extraFilterCount(), 0) << "dates do not count";
    filter.setSearchQuery(QStringLiteral("   "));
    // The count looks at whether a query was set, not at its effect: three spaces match every
    // entry, yet they count.
    EXPECT_EQ(filter.extraFilterCount(), 1) << "a blank search counts";
    filter.setArea(QStringLiteral("kitchen"));
    filter.setStatus(int(ComandaStatus::listo));
    // Search, area and status make three.
    EXPECT_EQ(filter.extraFilterCount(), 3);
    // The end was given as midnight at the start of 5 March; the query moves it so that the rest
    // of that day falls inside the range.
    EXPECT_EQ(filter.queryFilters().endDate, inclusiveEnd(end)) << "the range includes its whole last day";

    // Created after the setters, so it counts only what clearAll emits.
    QSignalSpy queries(&filter, &ComandasHistoryFilter::queryChanged);
    filter.clearAll();
    EXPECT_EQ(queries.count(), 1) << "area and status in one query";
    EXPECT_EQ(filter.extraFilterCount(), 0);
    EXPECT_EQ(filter.record().startDate, start);
    EXPECT_EQ(filter.record().endDate, end);
    EXPECT_EQ(filter.searchQuery(), QString());
}

class ComandasHistoryTest : public testing::Test {
protected:
    void SetUp() override {
        f.scope.db.addArea(QStringLiteral("kitchen"), QStringLiteral("Cocina"));
        f.scope.db.addProduct(QStringLiteral("soup"), 10);
        // The search compares product names, so the soup gets a known one.
        f.scope.db.execute(QStringLiteral("UPDATE products SET name = 'Sopa' WHERE id = 'soup'"));
        f.openTurn();
        model.setFilter(&filter);
        model.setRepositories(&f.repositories);
        model.setAreaCommands(&f.areaCommands);
    }

    // Reads the rows left after the filter and the search, in display order.
    QStringList shownIds() { return idsOf(model.shown()); }

    // The model is declared after the fixture and the filter it points to, so it is destroyed
    // before them.
    ComandasFixture f;
    ComandasHistoryFilter filter;
    ComandasHistoryModel model;
};

TEST_F(ComandasHistoryTest, ACustomRangeIncludesItsLastDayAndSearchFiltersTheQueriedList) {
    const QString late =
        f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente, {QStringLiteral("soup")});
    const QString early = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::listo);
    const QString after = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::listo);
    // Replaces the creation time that addComanda wrote with a fixed local date, which keeps the
    // range checks independent of the day the test runs.
    const auto at = [&](const QString& id, QDateTime when) {
        f.scope.db.execute(QStringLiteral("UPDATE comandas SET created_at = ? WHERE id = ?"),
                           {when.toSecsSinceEpoch(), id});
    };
    at(late, QDateTime(QDate(2026, 3, 5), QTime(18, 0)));
    at(early, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    at(after, QDateTime(QDate(2026, 3, 6), QTime(0, 0, 1)));
    // The range ends at 00:00 on 5 March. The comanda of 18:00 that day is in only because the end
    // is extended, and the one at 00:00:01 on 6 March shows that the extension stops at that day.
    filter.setDateRange(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    f.settle();
    EXPECT_EQ(shownIds(), (QStringList{late, early})) << "newest first; 18:00 of the last day is in";

    // No settle follows, so the loaded list itself must be narrowed. The earlier comanda has no
    // items and cannot match a product name.
    filter.setSearchQuery(QStringLiteral("sopa"));
    EXPECT_EQ(shownIds(), QStringList{late}) << "searched without a new query";
    filter.setSearchQuery({});
    EXPECT_EQ(shownIds().size(), 2);
}

TEST_F(ComandasHistoryTest, AStatusNarrowsTheQueriedListAndFollowsTheStoredStatus) {
    const QString waiting =
        f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente, {QStringLiteral("soup")});
    const QString ready = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::listo);
    f.settle();
    filter.setStatus(int(ComandaStatus::listo));
    EXPECT_EQ(shownIds(), QStringList{ready}) << "narrowed without a new query";
    filter.setSearchQuery(QStringLiteral("sopa"));
    // The pending comanda has the soup but not the status, and the ready one has the status but
    // not the soup, so nothing satisfies both.
    EXPECT_EQ(shownIds(), QStringList{}) << "the status and the search both hold";
    filter.setSearchQuery({});

    // The filter is still set to ready, so the changed row has to enter a list that had left it
    // out.
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET status = 'listo' WHERE id = ?"), {waiting});
    f.settle();
    EXPECT_EQ(model.table()->rowCount(), 2) << "a comanda that became ready joins the list";
    // The opposite direction: a shown comanda loses the status and must leave the list.
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET status = 'entregado' WHERE id = ?"), {ready});
    f.settle();
    EXPECT_EQ(shownIds(), QStringList{waiting});
    // -1 stands for no status filter and brings back both comandas, whatever their status, again
    // without settle.
    filter.setStatus(-1);
    EXPECT_EQ(model.table()->rowCount(), 2);
}

TEST_F(ComandasHistoryTest, StatusSortsByStoredNamesAndTheExportWritesTurnNumbersAndNames) {
    // Seeded out of alphabetical order, so the expected list cannot come from insertion order.
    for (const ComandaStatus status :
         {ComandaStatus::pendiente, ComandaStatus::listo, ComandaStatus::bloqueado, ComandaStatus::cancelado,
          ComandaStatus::entregado, ComandaStatus::enPreparacion})
        f.addComanda(QStringLiteral("kitchen"), status);
    // c1 is the first comanda of the loop, the pending one that the export below narrows to.
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET turn_number = NULL WHERE id = 'c1'"));
    f.settle();
    SortableTableModel* table = model.table();
    table->sortBy(4);
    QStringList statuses;
    for (int row = 0; row < table->rowCount(); ++row)
        statuses.append(table->index(row, 4).data(SortableTableModel::TextRole).toString());
    // Stored names decide the order: "enPreparacion" comes before "entregado" because P sorts
    // ahead of t at the third letter.
    EXPECT_EQ(statuses,
              (QStringList{"bloqueado", "cancelado", "enPreparacion", "entregado", "listo", "pendiente"}));

    filter.setStatus(int(ComandaStatus::pendiente));
    f.settle();
    TableExport exported;
    // This exporter keeps the data in a local instead of writing a file. It is a coroutine, so the
    // test settles before it reads the result.
    table->setExporter([&](TableExport data) -> QCoro::Task<> {
        exported = std::move(data);
        co_return;
    });
    table->exportAs(SortableTableModel::Pdf);
    f.settle();
    EXPECT_EQ(exported.fileName, "comandas");
    ASSERT_EQ(exported.rows.size(), 1u);
    EXPECT_EQ(std::get<double>(exported.rows[0][0]), 0.0) << "no turn number exports 0";
    // The cell carries the stored name, while the subtitle checked next carries the label in the
    // current language.
    EXPECT_EQ(std::get<QString>(exported.rows[0][4]), "pendiente");
    EXPECT_TRUE(exported.subtitle.contains(currentL10n().sPendiente())) << exported.subtitle.toStdString();
}

TEST_F(ComandasHistoryTest, TheDetailShowsTheReasonOnlyForACancelledComandaAndItsItems) {
    const QString cancelled =
        f.addComanda(QStringLiteral("kitchen"), ComandaStatus::cancelado, {QStringLiteral("soup")});
    f.scope.db.execute(QStringLiteral("UPDATE comandas SET cancellation_reason = 'sin gas' WHERE id = ?"),
                       {cancelled});
    f.settle();
    ASSERT_EQ(model.table()->rowCount(), 1);
    const QVariantMap detail = model.detail(0);
    EXPECT_EQ(detail.value("cancellationReason").toString(), "sin gas");
    EXPECT_EQ(detail.value("areaName").toString(), "Cocina");
    // The fixture passes "cart" for the cart instance, and that text comes back as its name.
    EXPECT_EQ(detail.value("cartName").toString(), "cart");
    EXPECT_EQ(detail.value("userName").toString(), "Olga");
    // The comanda hangs on a pre-sale and no sale was made, so the id is empty.
    EXPECT_EQ(detail.value("saleId").toString(), QString());
    EXPECT_EQ(detail.value("items").toList().size(), 1);
    EXPECT_EQ(detail.value("displayId").toString(), "#1");
}

} // namespace
} // namespace brixo::test
