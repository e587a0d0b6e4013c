/*
 * Tests the audit log from its filter state up to the texts in the table. The first tests check
 * plain functions and values: filter setters, badge count, layout breakpoints, user names and
 * column setup. The later ones use the fixture, where rows go into the database and come back
 * through the model's watches, so each write or filter change is followed by settle before
 * anything is read. Most cases are small tables of input and expected result.
 */
#include "audit_log_fixture.h"
#include "core/components/layout_policy.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "features/audit_log/audit_log_layout.h"
#include "features/audit_log/audit_log_table.h"

#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Rows are placed at this moment plus some seconds, which fixes their order.
const QDateTime may10(QDate(2026, 5, 10), QTime(12, 0));

TEST(AuditLogFilterTest, EachSetterReplacesItsFieldAndClearAllRestoresTheStart) {
    AuditLogFilter filter;
    const QDateTime start(QDate(2026, 5, 1), QTime(0, 0));
    const QDateTime end(QDate(2026, 5, 31), QTime(0, 0));
    filter.setRange(start, end);
    filter.setAction("sale");
    filter.setUser("u2");
    filter.setSearchQuery("tarjeta");
    // The fields are given by position: action, end, search text, start, user. End comes before
    // start.
    const AuditLogFilterState all{AuditAction::sale, end, "tarjeta", start, QString("u2")};
    EXPECT_EQ(filter.record(), all);

    struct SetterCase {
        const char* name;
        std::function<void(AuditLogFilter&)> set;
        AuditLogFilterState expected;
    };
    const QDateTime june(QDate(2026, 6, 1), QTime(0, 0));
    // An empty text clears the user or the action to no value, and an invalid QDateTime clears
    // that end of the range. The search text is kept as typed, so two blanks stay two blanks.
    const std::vector<SetterCase> cases{
        {"user",
         [](AuditLogFilter& f) { f.setUser(""); },
         {AuditAction::sale, end, "tarjeta", start, std::nullopt}},
        {"action",
         [](AuditLogFilter& f) { f.setAction(""); },
         {std::nullopt, end, "tarjeta", start, QString("u2")}},
        {"search",
         [](AuditLogFilter& f) { f.setSearchQuery("  "); },
         {AuditAction::sale, end, "  ", start, QString("u2")}},
        {"range",
         [&](AuditLogFilter& f) { f.setRange(june, QDateTime()); },
         {AuditAction::sale, std::nullopt, "tarjeta", june, QString("u2")}},
    };
    for (const SetterCase& c : cases) {
        // Each case starts from the full state, so a setter that touched a second field would show
        // up in the comparison.
        filter.setState(all);
        c.set(filter);
        EXPECT_EQ(filter.record(), c.expected) << c.name;
    }
    filter.clearAll();
    EXPECT_EQ(filter.record(), AuditLogFilterState{});
}

TEST(AuditLogFilterTest, TheBadgeCountsUserSearchAndActionButNeverTheDates) {
    const QDateTime day(QDate(2026, 5, 1), QTime(0, 0));
    // A single blank counts as a search because the text is not trimmed. In the last case action,
    // search and user give 3, and the two dates add nothing.
    const struct {
        AuditLogFilterState state;
        int count;
    } cases[] = {
        {{}, 0},
        {{std::nullopt, day, "", day, std::nullopt}, 0},
        {{std::nullopt, std::nullopt, " ", std::nullopt, std::nullopt}, 1},
        {{AuditAction::login, day, "x", day, QString("u1")}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extraFilterCount(c.state), c.count);
}

TEST(AuditLogLayoutTest, BreakpointsOfTheCountersThePanelAndTheToggle) {
    // The widths lie on both sides of each limit. From 1024 the six counters and the filter panel
    // each fit in one row; from 600 the counters form two rows of three and the toggle is a chip;
    // below that they form three rows of two.
    const struct {
        double width;
        QList<int> kpiRows;
        bool panelInOneRow;
        bool chip;
    } cases[] = {
        {1280, {6}, true, true},    {1024, {6}, true, true},        {1023, {3, 3}, false, true},
        {600, {3, 3}, false, true}, {599, {2, 2, 2}, false, false}, {400, {2, 2, 2}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kpiRowSizes(6, c.width), c.kpiRows) << c.width;
        EXPECT_EQ(auditFilterPanelInOneRow(c.width), c.panelInOneRow) << c.width;
        EXPECT_EQ(filterToggleIsChip(c.width), c.chip) << c.width;
    }
}

TEST(AuditLogTableTest, UserNamesComeFromTheRowThenTheUsersList) {
    const QHash<QString, QString> names{{"u1", "Ana"}};
    // The name stored in the row wins, even when the list has another one for that id. An empty
    // name counts as absent and falls back to the list, and an id the list does not know gives
    // "-".
    const struct {
        std::optional<QString> userId;
        std::optional<QString> userName;
        const char* expected;
    } cases[] = {
        {QString("u1"), QString("Ana M."), "Ana M."},
        {QString("u1"), QString(""), "Ana"},
        {QString("u1"), std::nullopt, "Ana"},
        {QString("gone"), std::nullopt, "-"},
        {std::nullopt, std::nullopt, "-"},
    };
    for (const auto& c : cases) {
        AuditLog row;
        row.userId = c.userId;
        row.userName = c.userName;
        EXPECT_EQ(auditRowUserName(row, names), c.expected) << c.userId.value_or("-").toStdString();
    }
}

TEST(AuditLogTableTest, ColumnsWidthsAndTheFirstSortByDateDescending) {
    // Set before the table is built, because the labels are taken from the current language at
    // that point.
    setCurrentLanguage(AppLanguage::es);
    const AppLocalizations& t = currentL10n();
    const SortableTable<AuditTableRow> table = auditLogTable(t);
    const QStringList labels{t.sFecha(), "ID", t.sAccion(), t.sUsuario(), t.sRol(), t.sDetalles()};
    // Stops here on a wrong size, since the loop indexes six columns.
    ASSERT_EQ(table.columns().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(table.columns()[i].label, labels[qsizetype(i)]);
        // The ID column is wider than the others.
        EXPECT_EQ(table.columns()[i].width, i == 1 ? 200 : 120);
        EXPECT_TRUE(table.columns()[i].sortable);
    }
    EXPECT_EQ(table.sortColumn(), 0);
    EXPECT_FALSE(table.ascending());
}

TEST(AuditLogModelTest, OnlyTheNewest100AreListedAndCounted) {
    AuditLogFixture f;
    // The ids are padded to three digits, r000 to r149, one second apart. Even numbers are create
    // and odd ones sale.
    for (int i = 0; i < 150; ++i)
        f.addRow(QString("r%1").arg(i, 3, 10, QChar('0')), i % 2 ? AuditAction::sale : AuditAction::create,
                 "sale", "", may10.addSecs(i));
    f.settle();
    // The newest 100 are 50 to 149, half of them sales. The counters cover those listed rows, so
    // sales is 50 and not the 75 stored.
    ASSERT_EQ(f.model.shown().size(), 100u);
    EXPECT_EQ(f.shownIds().first(), "r149");
    EXPECT_EQ(f.shownIds().last(), "r050");
    const QVariantMap counts = f.model.counts();
    EXPECT_EQ(counts.value("total").toInt(), 100);
    EXPECT_EQ(counts.value("sales").toInt(), 50);
    EXPECT_EQ(counts.value("created").toInt(), 50);
    EXPECT_EQ(f.model.table()->rowCount(), 100);
}

TEST(AuditLogModelTest, TheFiltersNarrowTheListAndTheEndDayIsIncluded) {
    AuditLogFixture f;
    const QDate end(2026, 5, 31);
    // The range below ends on May 31 at midnight, yet this row at 23:30 that day must be included,
    // while "nextDay", half an hour later, must not.
    f.addRow("lastMinute", AuditAction::sale, "sale", "Total: 5.00 - Método: Tarjeta",
             QDateTime(end, QTime(23, 30)));
    f.addRow("nextDay", AuditAction::sale, "sale", "Total: 6.00", QDateTime(end.addDays(1), QTime(0, 0)));
    f.addRow("luis", AuditAction::login, "auth", "", QDateTime(end, QTime(9, 0)), "u2", "Luis", "cashier");
    f.addRow("blanks", AuditAction::update, "product", "Cafe  doble", QDateTime(end, QTime(8, 0)));
    f.addRow("percent", AuditAction::update, "product", "50% off", QDateTime(end, QTime(7, 0)));
    f.addRow("under", AuditAction::update, "product_x", "", QDateTime(end, QTime(6, 0)));
    f.settle();

    f.filter.setRange(QDateTime(QDate(2026, 5, 1), QTime(0, 0)), QDateTime(end, QTime(0, 0)));
    f.settle();
    EXPECT_EQ(f.shownIds(), (QStringList{"lastMinute", "luis", "blanks", "percent", "under"}));

    // The search runs over the details and the entity type, ignores case ("tarjeta" finds
    // "Tarjeta") and passes SQL wildcards through. "e%o" matches "Cafe  doble" from the first e to
    // an o after it, but not "Método", since é is not e. "t_x" matches the end of "product_x".
    const struct {
        const char* name;
        std::function<void(AuditLogFilter&)> set;
        QStringList ids;
    } cases[] = {
        {"action", [](AuditLogFilter& a) { a.setAction("login"); }, {"luis"}},
        {"user", [](AuditLogFilter& a) { a.setUser("u2"); }, {"luis"}},
        {"details", [](AuditLogFilter& a) { a.setSearchQuery("tarjeta"); }, {"lastMinute"}},
        {"entity type", [](AuditLogFilter& a) { a.setSearchQuery("auth"); }, {"luis"}},
        {"two blanks", [](AuditLogFilter& a) { a.setSearchQuery("  "); }, {"blanks"}},
        {"percent is a wildcard", [](AuditLogFilter& a) { a.setSearchQuery("e%o"); }, {"blanks"}},
        {"underscore is a wildcard", [](AuditLogFilter& a) { a.setSearchQuery("t_x"); }, {"under"}},
    };
    for (const auto& c : cases) {
        // Starts from the current state and clears all but the dates, so each case is its own
        // condition within the May range.
        AuditLogFilterState state = f.filter.record();
        state.action.reset();
        state.userId.reset();
        state.searchQuery.clear();
        f.filter.setState(state);
        c.set(f.filter);
        f.settle();
        EXPECT_EQ(f.shownIds(), c.ids) << c.name;
    }
}

TEST(AuditLogModelTest, ARowWrittenWhileShownAppearsWithoutAReload) {
    AuditLogFixture f;
    EXPECT_TRUE(f.model.empty());
    // Written through the audit repository instead of plain SQL, so the watch has to notice a
    // write made by the application itself.
    ASSERT_TRUE(
        resultOf(f.scope.audit.log(AuditAction::sale, "sale", QString("s1"), QString("Total: 3.00"))));
    f.settle();
    EXPECT_FALSE(f.model.empty());
    // Column 5 holds the details, worded for display: the stored "Total: 3.00" of a sale reads
    // "Venta: 3.00".
    EXPECT_EQ(f.column(5), QStringList{"Venta: 3.00"});
}

TEST(AuditLogModelTest, UserAndRoleCellsSortAndExportAsTheirTexts) {
    AuditLogFixture f;
    f.addRow("named", AuditAction::login, "auth", "", may10.addSecs(3), "u2", "Luis", "cashier");
    // With no name in the row, "u2" is looked up in the users list and gives the same "Luis" as
    // the row above. The role has no such fallback.
    f.addRow("byId", AuditAction::login, "auth", "", may10.addSecs(2), "u2", "", "cashier");
    f.addRow("nobody", AuditAction::login, "auth", "", may10.addSecs(1), "", "", "");
    f.settle();
    EXPECT_EQ(f.column(0).first(), may10.addSecs(3).toString("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(f.column(3), (QStringList{"Luis", "Luis", "-"}));
    EXPECT_EQ(f.column(4), (QStringList{"Cajero", "Cajero", "-"}));

    f.model.table()->sortBy(4);
    EXPECT_EQ(f.column(4), (QStringList{"-", "Cajero", "Cajero"})) << "no role sorts as the empty text";
    for (int column = 0; column < 6; ++column)
        EXPECT_TRUE(f.model.table()->columnSortable(column));
}

TEST(AuditLogModelTest, TheExportSubtitleNamesEveryFilter) {
    AuditLogFixture f;
    // The fixture switches to Spanish when it is built, so English has to be set after it. The
    // description follows the language in force when it is asked for.
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(f.model.filterDescription(), "No filters applied");
    f.filter.setRange(QDateTime(QDate(2026, 5, 1), QTime(0, 0)), QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
    f.filter.setAction("sale");
    f.filter.setUser("admin");
    f.filter.setSearchQuery("tarjeta");
    f.settle();
    // Stored values appear as readable texts: the action "sale" as its label and the user id
    // "admin" as the name Ana.
    EXPECT_EQ(f.model.filterDescription(),
              "Fecha: 01/05/2026 - 31/05/2026 | Action: Sale | Usuario: Ana | Search: tarjeta");
    EXPECT_EQ(f.model.table()->exportSubtitle(), f.model.filterDescription());
}

TEST(AuditLogModelChoicesTest, AllActionsThenTheTwentyTwoAndAllUsersThenThoseOfThisPc) {
    AuditLogFixture f;
    const QVariantList actions = AuditLogModel::actionChoices();
    // The entry for all actions comes first, so 22 actions make 23 entries and entry 7 is the
    // seventh action. The first entry's value is empty, which setAction takes as no filter.
    ASSERT_EQ(actions.size(), 23);
    EXPECT_EQ(actions[0].toMap().value("label").toString(), currentL10n().sTodasLasAcciones());
    EXPECT_EQ(actions[0].toMap().value("value").toString(), "");
    EXPECT_EQ(actions[1].toMap().value("value").toString(), "create");
    EXPECT_EQ(actions[7].toMap().value("value").toString(), "return_");
    EXPECT_EQ(actions[7].toMap().value("label").toString(), currentL10n().sDevolucion());
    EXPECT_EQ(actions[22].toMap().value("value").toString(), "printTicket");

    // Already false here, because the fixture waits for the users before it returns.
    EXPECT_FALSE(f.model.usersLoading());
    QStringList names;
    for (const QVariant& user : f.model.userChoices())
        names.append(user.toMap().value("name").toString());
    // Sorted first, so the check covers which users are offered and not their order.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Ana", "Luis"}));
}

} // namespace
} // namespace brixo::test
