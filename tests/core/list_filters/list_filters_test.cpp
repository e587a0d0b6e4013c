/*
 * Checks the holders that keep what a user picked in a list's filter bar, and the small helpers
 * around them. A holder stores dates, drop-down choices and search text in a record; the count of
 * extra filters, the change signals and the database query are all derived from that record. The
 * tests drive the holders through the same setters and then read the record, the signals or
 * queryFilters(). Two further tests cover the width limits of the filter layout and the reuse of
 * the index that finds stock items by kind and id.
 */
#include "core/components/date_presets.h"
#include "core/components/layout_policy.h"
#include "core/list_filters/list_filters.h"
#include "core/list_filters/stock_item_names.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace brixo {
namespace {

// Both ends lie at midnight, as a date picker without a time would report them. Taken literally,
// the end would leave out nearly all of 31 March, which is why the query tests look at how it is
// widened.
const QDateTime marchFirst(QDate(2024, 3, 1), QTime(0, 0));
const QDateTime marchLast(QDate(2024, 3, 31), QTime(0, 0));

// One holder set up by the bar's own calls: the dates, then each choice by field, then the search.
struct CountCase {
    const char* name;
    // A factory rather than an object, because the rows use different holder classes and each row
    // has to start from a fresh one.
    std::function<std::unique_ptr<ListFilter>()> make;
    // A list of pairs, not a map, since order and repetition matter: a later pair for the same
    // field replaces the earlier one. {"reason", "damaged"} followed by {"reason", ""} ends with
    // no reason set.
    std::vector<std::pair<QString, QString>> choices;
    QString search;
    int expected;
};

// Hides the concrete class behind ListFilter, so one table can mix all the holders; the unique_ptr
// converts to the base type on return.
template <class Filter> std::function<std::unique_ptr<ListFilter>()> holder() {
    return [] { return std::make_unique<Filter>(); };
}

// The "at most" rows set every drop-down of their holder plus the search. Transactions, for
// example, has three choices and a search text, which makes 4. A choice that is emptied again or
// has an unknown name adds nothing, while a search of a single blank adds 1.
TEST(ListFilterCount, CountsTheSearchAndEachSetDropDownButNeverTheDates) {
    const CountCase cases[] = {
        {"fresh movements", holder<StockMovementsFilter>(), {}, {}, 0},
        {"blank search counts", holder<StockMovementsFilter>(), {}, QStringLiteral(" "), 1},
        {"movements at most 2", holder<StockMovementsFilter>(), {{"movementType", "out"}}, "x", 2},
        {"waste at most 3", holder<MermasFilter>(), {{"reason", "damaged"}, {"entityType", "product"}}, "x", 3},
        {"purchases at most 2", holder<PurchasesFilter>(), {{"userId", "u1"}}, "x", 2},
        {"returns at most 3", holder<ReturnsFilter>(), {{"reason", "error"}, {"userId", "u1"}}, "x", 3},
        {"fixed expenses at most 3", holder<FixedExpensesFilter>(), {{"category", "Luz"}, {"active", "true"}}, "x", 3},
        {"expenses at most 3", holder<ExpensesFilter>(), {{"category", "Luz"}, {"userId", "u1"}}, "x", 3},
        {"transactions at most 4",
         holder<TransactionsFilter>(),
         {{"paymentMethod", "cash"}, {"currencyId", "cup"}, {"userId", "u1"}},
         "x",
         4},
        {"an all-entry makes the field absent",
         holder<MermasFilter>(),
         {{"reason", "damaged"}, {"entityType", "product"}, {"reason", ""}},
         {},
         1},
        {"\"Pausados\" counts", holder<FixedExpensesFilter>(), {{"active", "false"}}, {}, 1},
        {"\"Todos\" removes it", holder<FixedExpensesFilter>(), {{"active", "false"}, {"active", ""}}, {}, 0},
        {"an unknown name is none", holder<StockMovementsFilter>(), {{"movementType", "sideways"}}, {}, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto filter = c.make();
        // Dates are set for every row, including the one that expects 0, so counting them would
        // break the whole table.
        filter->setRange(marchFirst, marchLast);
        for (const auto& [field, value] : c.choices)
            filter->setChoice(field, value);
        filter->setSearchQuery(c.search);
        EXPECT_EQ(filter->extraFilterCount(), c.expected);
    }
}

TEST(ListFilterHolders, StoreWhatTheyAreGivenAndClearAllGoesBackToTheFirstRecord) {
    FixedExpensesFilter fixed;
    fixed.setChoice(QStringLiteral("active"), QStringLiteral("false"));
    EXPECT_EQ(fixed.record().active, std::optional(false)) << "\"Pausados\" stores active = no";
    EXPECT_EQ(fixed.choice(QStringLiteral("active")), QStringLiteral("false"));

    MermasFilter waste;
    // The spies must be attached before the first change, or the totals below would come out too
    // low.
    QSignalSpy changed(&waste, &ListFilter::changed);
    QSignalSpy searches(&waste, &ListFilter::searchChanged);
    QSignalSpy queries(&waste, &ListFilter::queryChanged);
    waste.setRange(marchLast, marchFirst);
    waste.setReason(MermaReason::damaged);
    waste.setSearchQuery(QStringLiteral("  Har "));
    // Repeats the same text on purpose: the record stays equal, so no signal may follow.
    waste.setSearchQuery(QStringLiteral("  Har "));
    // The three are the range, the reason and the first search text.
    EXPECT_EQ(changed.count(), 3) << "an unchanged record notifies nobody";
    EXPECT_EQ(searches.count(), 1);
    // The range and the reason change what is asked of the database. The search text does not,
    // because waste rows are searched later, so it raises searchChanged instead.
    EXPECT_EQ(queries.count(), 2);
    EXPECT_EQ(waste.record().startDate, marchLast) << "the range is stored as given, end before start";
    EXPECT_EQ(waste.record().searchQuery, QStringLiteral("  Har ")) << "not trimmed";

    waste.clearAll();
    // Comparing with a default record also covers fields that this test never set.
    EXPECT_EQ(waste.record(), MermasFilterRecord{}) << "dates included";
    EXPECT_FALSE(waste.startDateValue().isValid());

    TransactionsFilter transactions;
    transactions.setDateRange(marchFirst, QDateTime());
    EXPECT_EQ(transactions.record().startDate, marchFirst);
    EXPECT_EQ(transactions.record().endDate, std::nullopt) << "an invalid date is none";
}

// The end of 31 March 00:00 becomes 31 March 23:59:59.999 in the query only. The record keeps
// midnight, so the bar shows the date that was picked and the widening is not applied to its own
// result.
TEST(ListFilterQueries, EndIncludesItsWholeDayAndTheRecordKeepsItAsReported) {
    StockMovementsFilter movements;
    movements.setRange(marchFirst, marchLast);
    movements.setMovementType(MovementType::out);
    movements.setSearchQuery(QStringLiteral("har"));
    const StockMovementFilters query = movements.queryFilters();
    EXPECT_EQ(query.endDate, inclusiveEnd(marchLast));
    EXPECT_EQ(query.endDate->time(), QTime(23, 59, 59, 999));
    EXPECT_EQ(query.movementType, MovementType::out);
    EXPECT_EQ(movements.record().endDate, marchLast);

    ExpensesFilter expenses;
    EXPECT_EQ(expenses.queryFilters().searchQuery, std::nullopt) << "no search text, no search";
    expenses.setSearchQuery(QStringLiteral("luz"));
    EXPECT_EQ(expenses.queryFilters().searchQuery, QStringLiteral("luz"));
    EXPECT_EQ(MermasFilter().queryFilters().searchQuery, std::nullopt) << "waste is searched after the join";
}

// Widths come in pairs on both sides of a limit, 599 with 600 and 1023 with 1024, to pin down that
// the limit itself belongs to the wider layout.
TEST(ListFilterLayout, ToggleIsAChipFrom600AndThePanelOneRowFrom1024) {
    const struct {
        double width;
        bool chip;
        bool oneRow;
    } cases[] = {{400, false, false}, {599, false, false}, {600, true, false}, {1023, true, false},
                 {1024, true, true}, {1280, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(filterToggleIsChip(c.width), c.chip);
        EXPECT_EQ(filterPanelOneRow(c.width), c.oneRow);
    }
}

// Reads in turn: the index stays while the lists read back are the same, and names what the last read
// names once they differ.
TEST(StockItemNameIndex, IsKeptWhileTheNamesReadBackAreTheSame) {
    // Varies only the flour's name and unit; the product stays the same so that it can be looked
    // up after every read.
    const auto lists = [](const char* flour, std::optional<UnitType> unit) {
        return StockItemNameLists{.products = {{"cola", "Cola", std::nullopt}},
                                  .ingredients = {{"flour", QString::fromUtf8(flour), unit}}};
    };
    const struct {
        const char* read;
        StockItemNameLists lists;
        // True when this read must return the very same object as the read before it. The first
        // row is false because there is nothing earlier to match.
        bool kept;
        QString flour;
    } reads[] = {
        {"first", lists("Harina", UnitType::kg), false, "Harina"},
        {"the same again", lists("Harina", UnitType::kg), true, "Harina"},
        {"renamed", lists("Harina 000", UnitType::kg), false, "Harina 000"},
        {"another unit", lists("Harina 000", UnitType::g), false, "Harina 000"},
        {"an item gone", StockItemNameLists{.products = {{"cola", "Cola", std::nullopt}}}, false, {}},
    };
    StockItemNameIndex index;
    // Holding the previous index keeps it alive, so a new one cannot land at the same address and
    // pass for the old one in the comparison.
    std::shared_ptr<const StockItemNames> last;
    for (const auto& r : reads) {
        SCOPED_TRACE(r.read);
        const std::shared_ptr<const StockItemNames> names = index.of(r.lists);
        EXPECT_EQ(names == last, r.kept);
        const StockItemName* flour = names->find(StockEntityType::ingredient, QStringLiteral("flour"));
        // In the last row the ingredient is gone, so find gives null and the empty name is
        // compared instead.
        EXPECT_EQ(flour ? flour->name : QString(), r.flour);
        EXPECT_EQ(names->find(StockEntityType::product, QStringLiteral("cola"))->name,
                  QStringLiteral("Cola"));
        EXPECT_EQ(names->find(StockEntityType::product, QStringLiteral("flour")), nullptr) << "kinds apart";
        last = names;
    }
}

} // namespace
} // namespace brixo
