/*
 * Checks the in-memory parts behind live queries without a server or a database. A query type and
 * its parameters are turned into a key; the registry keeps one entry per key with its
 * subscriptions, the cache keeps rows under such a key for a limited time, and the dependency
 * table says which entity types make a query's rows out of date. The cache tests run on a clock
 * they move by hand, so no test has to sleep.
 */
#include "network/server/query_cache.h"
#include "network/server/query_dependencies.h"
#include "network/server/query_registry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

TEST(QueryKeyTest, NamesAreSortedAndValuesWrittenAsJson) {
    struct Case {
        const char* params;
        const char* key;
    };
    // Names are sorted by character code, which puts B before a. Values stay as JSON text, so
    // strings keep their quotes and null is written out, and an empty object adds no question
    // mark.
    const Case cases[] = {
        {R"({"limit": 5})", "watchTopCustomers:sale?limit=5"},
        {R"({})", "watchTopCustomers:sale"},
        {R"({"start": "2026-01-01", "limit": null, "areaIds": ["a2", "a1"]})",
         R"(watchTopCustomers:sale?areaIds=["a2","a1"]&limit=null&start="2026-01-01")"},
        {R"({"B": 1, "a": 2})", "watchTopCustomers:sale?B=1&a=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryEntry::computeKey("watchTopCustomers:sale", Json::parse(c.params)), c.key) << c.params;

    const auto key = [](const char* params) { return QueryEntry::computeKey("q", Json::parse(params)); };
    // Sorting reaches the top-level names only. The order inside an array or a nested object is
    // part of the key, so two requests that differ there do not share an entry.
    EXPECT_EQ(key(R"({"a": 1, "b": {"x": 1, "y": 2}})"), key(R"({"b": {"x": 1, "y": 2}, "a": 1})"));
    EXPECT_NE(key(R"({"ids": [1, 2]})"), key(R"({"ids": [2, 1]})"));
    EXPECT_NE(key(R"({"b": {"x": 1, "y": 2}})"), key(R"({"b": {"y": 2, "x": 1}})"));
}

TEST(QueryRegistryTest, OneEntryPerKeyLivesWhileWatched) {
    QueryRegistry registry;
    QueryEntry& first = registry.subscribe("c1", Json{{"a", 1}, {"b", 2}}, "q1", "watchAll:sale");
    // Marks the entry with rows, so that the end of the test can tell a new entry from a revived
    // one.
    first.lastRows = std::make_shared<const std::vector<Json>>(std::vector<Json>{Json{{"id", "s1"}}});
    QueryEntry& shared = registry.subscribe("c2", Json{{"b", 2}, {"a", 1}}, "q9", "watchAll:sale");
    // The same address, not merely equal content: the order in which the second client named its
    // parameters makes no difference.
    EXPECT_EQ(&shared, &first);
    EXPECT_EQ(shared.params.begin().key(), "a");
    registry.subscribe("c1", Json::object(), "q2", "products.all");
    ASSERT_EQ(registry.entries().size(), 2u);

    // The result is the entry that lost a watch and still has others. It is null when nothing
    // matched, and also when the last watch left and the entry went with it, as happens for q9
    // below.
    EXPECT_EQ(registry.unsubscribe("c1", "nope"), nullptr);
    EXPECT_EQ(registry.entries().size(), 2u);
    EXPECT_EQ(registry.unsubscribe("c1", "q1"), &first);
    EXPECT_EQ(registry.unsubscribe("c2", "q9"), nullptr);
    ASSERT_EQ(registry.entries().size(), 1u);
    EXPECT_EQ(registry.entries()[0]->queryType, "products.all");

    const QueryEntry& fresh = registry.subscribe("c1", Json{{"a", 1}, {"b", 2}}, "q1", "watchAll:sale");
    EXPECT_EQ(fresh.lastRows, nullptr);
}

TEST(QueryRegistryTest, AnUnwatchRemovesOnlyTheSendersFirstWatchWithThatId) {
    QueryRegistry registry;
    registry.subscribe("c1", Json::object(), "same", "products.all");
    registry.subscribe("c2", Json::object(), "same", "products.all");
    registry.subscribe("c2", Json::object(), "same", "products.all");

    // c2 holds the id twice and c1 once. One call takes away one of c2's two watches, which leaves
    // c1 and c2 in their order.
    QueryEntry* entry = registry.unsubscribe("c2", "same");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->subscriptions.size(), 2u);
    EXPECT_EQ(entry->subscriptions[0].connectionId, "c1");
    EXPECT_EQ(entry->subscriptions[1].connectionId, "c2");
    EXPECT_EQ(registry.unsubscribe("c3", "same"), nullptr);
    EXPECT_EQ(entry->subscriptions.size(), 2u);
}

TEST(QueryRegistryTest, ADisconnectRemovesTheConnectionsWatchesAndTheEntriesOnlyItHeld) {
    QueryRegistry registry;
    registry.subscribe("c1", Json::object(), "a", "products.all");
    registry.subscribe("c1", Json{{"limit", 5}}, "b", "watchTopProducts:sale");
    registry.subscribe("c2", Json{{"limit", 5}}, "c", "watchTopProducts:sale");
    registry.subscribe("c1", Json::object(), "d", "areas.all");

    // The returned list names the query types whose entries went away, in the order they were
    // first watched. watchTopProducts:sale is not among them because c2 still holds it.
    EXPECT_TRUE(registry.unsubscribeAll("c9").empty());
    EXPECT_EQ(registry.unsubscribeAll("c1"), (std::vector<QString>{"products.all", "areas.all"}));
    ASSERT_EQ(registry.entries().size(), 1u);
    ASSERT_EQ(registry.entries()[0]->subscriptions.size(), 1u);
    EXPECT_EQ(registry.entries()[0]->subscriptions[0].connectionId, "c2");
}

class QueryCacheTest : public testing::Test {
protected:
    static QueryRows rows(const char* id) {
        return std::make_shared<const std::vector<Json>>(std::vector<Json>{Json{{"id", id}}});
    }

    // Declared before the cache, whose clock reads it, so that it has a value before the cache is
    // built.
    QDateTime m_now = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    QueryCache m_cache{[this] { return m_now; }};
};

TEST_F(QueryCacheTest, AnEntryIsAHitUpToItsLifeAndAReadDoesNotRenewIt) {
    const QueryRows stored = rows("p1");
    m_cache.put("products.all", "products.all", stored);
    // The life is 5,000 ms from the put. Reads at 3,000 and 5,000 hit and the one at 5,001 misses;
    // had the read at 3,000 renewed the entry, it would have lasted until 8,000.
    m_now = m_now.addMSecs(3'000);
    EXPECT_EQ(m_cache.get("products.all"), stored);
    m_now = m_now.addMSecs(2'000);
    EXPECT_EQ(m_cache.get("products.all"), stored);
    m_now = m_now.addMSecs(1);
    EXPECT_EQ(m_cache.get("products.all"), std::nullopt);
    // Gone, not only stale: a clock moved back does not bring it back.
    m_now = m_now.addMSecs(-4'000);
    EXPECT_EQ(m_cache.get("products.all"), std::nullopt);
    EXPECT_EQ(m_cache.get("never"), std::nullopt);
}

TEST_F(QueryCacheTest, AChangeDropsEveryKeyOfEveryTypeReadingIt) {
    m_cache.put("products.all", "products.all", rows("a"));
    m_cache.put("filterByName:product?query=\"te\"", "filterByName:product", rows("b"));
    m_cache.put("watchTopProducts:sale?limit=5", "watchTopProducts:sale", rows("c"));
    m_cache.put("customers.all", "customers.all", rows("d"));
    m_cache.put("getById:tax?id=\"t1\"", "getById:tax", rows("e"));

    // The three dropped keys belong to different query types that all read products. The type is
    // given to put() beside the key, and customers.all stays because it does not read them.
    m_cache.invalidate(EntityType::product);
    EXPECT_FALSE(m_cache.get("products.all"));
    EXPECT_FALSE(m_cache.get("filterByName:product?query=\"te\""));
    EXPECT_FALSE(m_cache.get("watchTopProducts:sale?limit=5"));
    EXPECT_TRUE(m_cache.get("customers.all"));
    // A type without dependencies only ever leaves by age.
    m_cache.invalidate(EntityType::tax);
    EXPECT_TRUE(m_cache.get("getById:tax?id=\"t1\""));
}

TEST(QueryDependenciesTest, EachQueryTypeReadsItsTables) {
    using E = EntityType;
    struct Case {
        const char* queryType;
        std::vector<EntityType> dependencies;
    };
    // The lists are compared in order, so a reordered dependency fails here too. An unknown type
    // has an empty list, just like a known one without dependencies.
    const Case cases[] = {
        {"products.all", {E::product, E::area}},
        {"watchProducts:product", {E::product, E::ingredient, E::productIngredient}},
        {"watchTransactions:sale", {E::sale, E::saleItem, E::user, E::currency}},
        {"watchSalesByDay:sale", {E::sale, E::saleItem}},
        {"watchZReport:sale", {E::sale, E::workingTurn, E::paymentMethod}},
        {"getComandasHistory:comanda",
         {E::comanda, E::comandaItem, E::product, E::area, E::preSale, E::cartInstance, E::user, E::workingTurn}},
        {"watchAll:return",
         {E::saleReturn, E::saleReturnItem, E::product, E::ingredient, E::sale, E::saleItem}},
        {"getById:exchangeRate", {E::exchangeRate, E::currency}},
        {"userAreas.byUser", {E::userArea, E::area, E::user}},
        {"getById:tax", {}},
        {"getById:sale", {}},
        {"getById:return", {}},
        {"unknown", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryDependencies(c.queryType), c.dependencies) << c.queryType;

    QStringList all = queriesWithDependencies();
    // The exact count has to be raised or lowered here together with the table. removeDuplicates()
    // returns how many it took out, so 0 means that no type is listed twice.
    EXPECT_EQ(all.size(), 151);
    EXPECT_EQ(all.removeDuplicates(), 0);
}

} // namespace
} // namespace brixo::test
