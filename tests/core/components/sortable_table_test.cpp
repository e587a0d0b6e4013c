/*
 * Checks the table logic without a model: which column and direction a tap selects, the sorted
 * copy and when it is reused, filtered rows, export rows, and the keys that sorting compares. Most
 * tests build a table from the same three columns and sort the same three constant rows. The last
 * ones test the comparison functions directly, holding the quick key order against the plain value
 * order.
 */
#include "core/components/sortable_table.h"

#include <gtest/gtest.h>
#include <numeric>

namespace brixo {
namespace {

// The defaulted equality compares all the fields, so a changed row can be told from an equal one
// by content.
struct Row {
    QString name;
    double amount;
    QDateTime when;
    bool operator==(const Row&) const = default;
};

// One column for each kind of value. The last flag says whether a tap may sort the column, which
// the date column refuses.
std::vector<SortableColumn<Row>> columns() {
    return {
        {"Name", [](const Row& r) { return SortValue(r.name); }, false, 120, true},
        {"Amount", [](const Row& r) { return SortValue(r.amount); }, true, 100, true},
        {"When", [](const Row& r) { return SortValue(r.when); }, false, 140, false},
    };
}

QStringList names(const std::vector<Row>& rows) {
    QStringList out;
    for (const auto& row : rows)
        out.append(row.name);
    return out;
}

// Must stay above rows: objects at namespace scope in one file are initialised in the order they
// are written, and rows is built from t0.
const QDateTime t0(QDate(2026, 1, 1), QTime(8, 0));
// The columns disagree on purpose: by name the order is Alpha, alpha, beta, but by amount it is
// Alpha 2.5, beta 10, alpha 100. A sort by the wrong column therefore shows.
const std::vector<Row> rows{{"beta", 10, t0}, {"Alpha", 2.5, t0.addDays(1)}, {"alpha", 100, t0.addDays(-1)}};

TEST(SortableTableTest, SortsACopyByTheColumnsNaturalOrder) {
    SortableTable<Row> table(columns(), 0, true);
    EXPECT_EQ(names(table.sorted(rows)), (QStringList{"Alpha", "alpha", "beta"})) << "capitals first";
    EXPECT_EQ(rows.front().name, QStringLiteral("beta")) << "the caller's rows keep their order";
    table.sortBy(1);
    EXPECT_EQ(names(table.sorted(rows)), (QStringList{"Alpha", "beta", "alpha"}));
    table.sortBy(1);
    EXPECT_FALSE(table.ascending());
    EXPECT_EQ(names(table.sorted(rows)), (QStringList{"alpha", "beta", "Alpha"}));
    table.sortBy(1);
    EXPECT_TRUE(table.ascending()) << "two taps return to the first direction";
}

TEST(SortableTableTest, HeaderTapRules) {
    SortableTable<Row> table(columns(), 1, false);
    table.sortBy(2);
    EXPECT_EQ(table.sortColumn(), 1) << "a column that does not sort ignores taps";
    table.sortBy(0);
    EXPECT_EQ(table.sortColumn(), 0);
    EXPECT_TRUE(table.ascending()) << "another column always starts ascending";
    // There are only three columns, so index 7 is out of range and must leave the sort as it was.
    table.sortBy(7);
    EXPECT_EQ(table.sortColumn(), 0);
}

TEST(SortableTableTest, SortedCopyFollowsContentNotIdentity) {
    SortableTable<Row> table(columns(), 1, true);
    std::vector<Row> live = rows;
    // Holds the address of the first sorted row. The same address on the next call shows that the
    // copy was not built anew.
    const auto* first = &table.sorted(live).front();
    EXPECT_EQ(&table.sorted(live).front(), first) << "unchanged rows reuse the copy";
    // Changes a row in place, which leaves the vector's address and length alone. Only a
    // comparison of the contents can notice it; alpha falls from 100 to 1 and moves to the front.
    live[2].amount = 1;
    EXPECT_EQ(table.sorted(live).front().name, QStringLiteral("alpha"))
        << "same list, same length, new content";
    EXPECT_TRUE(table.sorted({}).empty());
}

TEST(SortableTableTest, KeptRowsShowInTheListsSortedOrder) {
    SortableTable<Row> table(columns(), 1, true);
    std::vector<Row> all = rows;
    std::vector<Row> kept;
    // The flags follow the caller's row positions: beta and Alpha stay, alpha goes. The result is
    // in sorted order, while kept is filled in the caller's order.
    EXPECT_EQ(names(table.sortedKept(all, {true, true, false}, kept)), (QStringList{"Alpha", "beta"}));
    EXPECT_EQ(names(kept), (QStringList{"beta", "Alpha"})) << "the kept rows in the caller's order";
    EXPECT_EQ(names(table.sortedKept(all, {true, false, true}, kept)), (QStringList{"beta", "alpha"}));
    // Sorting the kept rows by themselves must agree with picking them out of the sorted full
    // list.
    EXPECT_EQ(names(table.sorted(kept)), (QStringList{"beta", "alpha"})) << "the same rows, the same order";
    table.sortBy(1);
    EXPECT_EQ(names(table.sortedKept(all, {true, false, true}, kept)), (QStringList{"alpha", "beta"}))
        << "another direction sorts the list again";
    // The direction is now descending, so beta with 1000 passes alpha with 100.
    all[0].amount = 1000;
    EXPECT_EQ(names(table.sortedKept(all, {true, false, true}, kept)), (QStringList{"beta", "alpha"}))
        << "new content sorts the list again";
    EXPECT_TRUE(table.sortedKept(all, {false, false, false}, kept).empty());
    // The output vector is emptied as well, so rows from the call before do not remain in it.
    EXPECT_TRUE(kept.empty());
}

TEST(SortableTableTest, ExportWritesEveryColumnInDisplayOrder) {
    SortableTable<Row> table(columns(), 1, false);
    EXPECT_EQ(table.exportHeaders(), (QList<QString>{"Name", "Amount", "When"}));
    const auto out = table.exportRows(rows);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(std::get<QString>(out[0][0]), QStringLiteral("alpha"));
    // Cells keep their type, here a double and not a formatted text, so the writer can decide how
    // to show them.
    EXPECT_EQ(std::get<double>(out[0][1]), 100);
    EXPECT_EQ(std::get<QDateTime>(out[0][2]), t0.addDays(-1));
    EXPECT_TRUE(table.exportRows({}).empty());
}

TEST(SortableTableTest, DurationsSortChronologically) {
    using std::chrono::milliseconds;
    EXPECT_TRUE(sortValueLess(SortValue(milliseconds(5)), SortValue(milliseconds(60))));
    // Equal values are not less than each other. std::sort needs this strict order; a comparison
    // that says true for equals is undefined behaviour.
    EXPECT_FALSE(sortValueLess(SortValue(2.0), SortValue(2.0)));
}

// A sort compares keys made once per row; they must order exactly as the values do, a date by its
// instant whatever its time spec.
TEST(SortableTableTest, SortKeysOrderAsTheirValues) {
    using std::chrono::milliseconds;
    const QDateTime utc = t0.toUTC();
    // The same instant as t0 written with an offset of three hours. In the list below it is moved
    // one second later, so it must sort just after t0 although its clock time may be hours away.
    const QDateTime east = t0.toOffsetFromUtc(3 * 3600);
    const std::vector<SortValue> values{-1.5,
                                        2.0,
                                        QString("B"),
                                        QString("a"),
                                        t0,
                                        utc,
                                        east.addSecs(1),
                                        t0.addDays(-400),
                                        milliseconds(5),
                                        milliseconds(-5)};
    // Every value meets every other one and itself, in both directions, so pairs of different
    // kinds are covered too.
    for (const SortValue& a : values)
        for (const SortValue& b : values)
            EXPECT_EQ(sortKeyOf(a) < sortKeyOf(b), sortValueLess(a, b)) << a.index() << " " << b.index();
    EXPECT_FALSE(sortKeyOf(t0) < sortKeyOf(utc));
    EXPECT_FALSE(sortKeyOf(utc) < sortKeyOf(t0));
    // The valid date lies before 1970 and so counts as negative seconds; an invalid date must
    // still come before it.
    EXPECT_TRUE(sortKeyOf(QDateTime()) < sortKeyOf(QDateTime::fromSecsSinceEpoch(-1'000'000'000)))
        << "an invalid date sorts before every valid one";
}

// A column of plain numbers sorts over the numbers themselves: the order, ties included, is the one of
// the same sort over the keys as variants.
TEST(SortableTableTest, AColumnOfOneKindOfNumberSortsAsOverTheVariants) {
    const auto column = [](auto value) {
        std::vector<SortKey> keys;
        // The remainder leaves only 13 different values for 3000 rows, so there are many ties,
        // scattered over the list. The largest product is about 23.7 million, well within an int.
        for (int i = 0; i < 3000; ++i)
            keys.push_back(value((i * 7919) % 13));
        return keys;
    };
    const struct {
        const char* kind;
        std::vector<SortKey> keys;
    } columns[] = {
        {"numbers", column([](int v) { return SortKey(double(v) / 2); })},
        {"instants", column([](int v) { return SortKey(qint64(v) * 1000); })},
        {"mixed", column([](int v) { return v % 3 ? SortKey(double(v)) : SortKey(qint64(v)); })},
    };
    for (const auto& c : columns) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(std::string(c.kind) + (ascending ? " ascending" : " descending"));
            std::vector<std::size_t> expected(c.keys.size());
            std::iota(expected.begin(), expected.end(), std::size_t(0));
            // std::sort is not stable, so the place of ties depends on the algorithm, the starting
            // order and the comparison results. The expected order starts from 0, 1, 2 and so on;
            // sortOrder must match it tie for tie. Descending swaps the operands, which keeps the
            // order strict, where negating the result would not.
            std::sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                return ascending ? c.keys[a] < c.keys[b] : c.keys[b] < c.keys[a];
            });
            EXPECT_EQ(sortOrder(c.keys, ascending), expected);
        }
    }
}

} // namespace
} // namespace brixo
