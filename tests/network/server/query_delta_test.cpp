/*
 * Checks how two versions of a query result, written as JSON arrays of rows, become lists of added
 * rows, updated rows and removed ids, and when the whole result has to go instead. Tables of
 * before and after texts are parsed by rows() and passed to computeDelta, whose result
 * needsFullUpdate takes together with the same two lists. The JSON equality is tested by itself,
 * since counting 2 and 2.0 as equal decides what a change is.
 */
#include "network/commands/json_compare.h"
#include "network/server/query_delta.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

// The text must hold an array, whose elements become the rows; malformed text makes parse throw
// and the test fail.
std::vector<Json> rows(const char* text) {
    const Json list = Json::parse(text);
    return {list.begin(), list.end()};
}

TEST(QueryDeltaTest, RowsAreMatchedByTheTextOfTheirId) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        const char* added;
        const char* updated;
        const char* removed;
    };
    const Case cases[] = {
        {"a number id is indexed by its digits", R"([{"id": 5, "n": 1}])", R"([{"id": "5", "n": 1}])", "[]",
         R"([{"id": "5", "n": 1}])", "[]"},
        {"keys in another order and 2 for 2.0 are no change",
         R"([{"id": "a", "n": 2, "m": {"x": 1, "y": [1, 2]}}])",
         R"([{"m": {"y": [1.0, 2], "x": 1.0}, "id": "a", "n": 2.0}])", "[]", "[]", "[]"},
        {"a list in another order is a change", R"([{"id": "a", "l": [1, 2]}])",
         R"([{"id": "a", "l": [2, 1]}])", "[]", R"([{"id": "a", "l": [2, 1]}])", "[]"},
        {"added in the new order, removed in the old", R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])",
         R"([{"id": "d"}, {"id": "b"}, {"id": "e"}])", R"([{"id": "d"}, {"id": "e"}])", "[]",
         R"(["a", "c"])"},
        {"a repeated id takes the later row", R"([{"id": "a", "n": 1}])",
         R"([{"id": "a", "n": 1}, {"id": "a", "n": 2}])", "[]", R"([{"id": "a", "n": 2}])", "[]"},
        {"rows without an id are left out", R"([{"n": 1}, {"id": null}])", R"([{"n": 2}, {"id": "a"}])",
         R"([{"id": "a"}])", "[]", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first case ids 5 and "5" find each other as the text "5", so nothing is added or
        // removed; the row counts as updated because its id field itself went from number to
        // string.
        const QueryDelta delta = computeDelta(rows(c.before), rows(c.after));
        EXPECT_EQ(Json(delta.added), Json::parse(c.added));
        EXPECT_EQ(Json(delta.updated), Json::parse(c.updated));
        // Ids come back as QString and are converted so that they can be compared as a JSON array,
        // order included.
        std::vector<std::string> removed;
        for (const QString& id : delta.removed)
            removed.push_back(id.toStdString());
        EXPECT_EQ(Json(removed), Json::parse(c.removed));
    }
    // Unlike the delta, the id list keeps repeats: 5 appears twice, and the row without an id
    // leaves no gap.
    EXPECT_EQ(orderedIds(rows(R"([{"id": 5}, {"n": 1}, {"id": "a"}, {"id": 5}])")),
              Json::parse(R"(["5", "a", "5"])"));
}

TEST(QueryDeltaTest, TheWholeResultGoesWhenMoreThanHalfChangedOrRowsWithoutIdsChangedText) {
    struct Case {
        const char* before;
        const char* after;
        bool full;
    };
    // One row added beside two kept ones stays a delta, while two added beside one kept are more
    // than half. Rows without ids can't be matched, so their text decides: 1 against 1.0 sends
    // everything, although the numbers are equal.
    const Case cases[] = {
        {R"([{"total": 1}])", R"([{"total": 1.0}])", true},
        {R"([{"total": 1}])", R"([{"total": 1}])", false},
        {R"([])", R"([])", false},
        {R"([{"id": "a"}])", R"([])", true},
        {R"([{"id": "a"}, {"id": "b"}])", R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])", false},
        {R"([{"id": "a"}])", R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])", true},
        {R"([{"total": 1}])", R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])", true},
    };
    for (const Case& c : cases) {
        const std::vector<Json> before = rows(c.before);
        const std::vector<Json> after = rows(c.after);
        EXPECT_EQ(needsFullUpdate(before, after, computeDelta(before, after)), c.full)
            << c.before << " → " << c.after;
    }
}

TEST(QueryDeltaTest, SameJsonComparesMapsInAnyKeyOrderAndNumbersByValue) {
    EXPECT_TRUE(sameJson(Json::parse(R"({"a": 5, "b": {"c": [1, {"d": null}]}})"),
                         Json::parse(R"({"b": {"c": [1.0, {"d": null}]}, "a": 5.0})")));
    EXPECT_FALSE(sameJson(Json::parse(R"({"a": 5})"), Json::parse(R"({"a": 5, "b": 1})")));
    EXPECT_FALSE(sameJson(Json::parse(R"({"a": "5"})"), Json::parse(R"({"a": 5})")));
    // An array never equals a map, even when its index 0 and the key "0" hold the same value.
    EXPECT_FALSE(sameJson(Json::parse(R"([1])"), Json::parse(R"({"0": 1})")));
    EXPECT_FALSE(sameJson(Json::parse(R"({"a": [1, 2]})"), Json::parse(R"({"a": [2, 1]})")));
}

} // namespace
} // namespace brixo::test
