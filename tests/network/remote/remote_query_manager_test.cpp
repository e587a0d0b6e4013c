/*
 * Drives the client's query manager without a socket. The fixture gives it a link that stores sent
 * frames in a vector, and frames from the server are handed straight to its message handler, so
 * most checks need no event loop. Published lists and error texts from the watches are gathered in
 * shared members. The connection's state is played in two ways: the flags the link reads, and the
 * state changes and sign-in answers passed to the manager, which a test must keep in step. Merging
 * of deltas and the manager's lifetime are tested on their own, outside the fixture.
 */
#include "core/services/timer_durations.h"
#include "network/models/sync_message_v2.h"
#include "network/remote/remote_query_manager.h"
#include "recording_remote.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

// A manager over a fake connection that keeps every frame sent and whose state the test sets.
class QueryManagerTest : public testing::Test {
protected:
    // The link reads the fixture's members at the time of each call, so a test can change state or
    // signedIn midway. Sending while not connected throws before the frame is stored, so sent
    // holds just the frames that really went out.
    QueryManagerTest()
        : manager(RemoteQueryManager::Link{[this](const SyncMessageV2& frame) {
                                               if (state != SyncClientState::connected)
                                                   throw StateError(
                                                       QStringLiteral("Not connected to server"));
                                               sent.push_back(frame);
                                           },
                                           [this] { return state; }, [this] { return signedIn; }}) {}

    // Starts a watch whose lists and errors land in the fixture's members, in order of arrival and
    // without telling watches apart. The handler expects errors that derive from TextFormError;
    // another type would escape from it.
    WatchHandle watch(const QString& type, std::optional<Json> params = std::nullopt) {
        return manager.watchQuery(
            type, std::move(params), [this](QueryRows rows) { lists.push_back(std::move(rows)); },
            [this](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const TextFormError& failure) {
                    errors.append(failure.message());
                }
            });
    }
    // Reads the id from the newest frame, so it must be called right after the watch it is meant
    // for, with at least one frame sent.
    [[nodiscard]] QString lastQueryId() const {
        return QString::fromStdString(sent.back().payload()->at("queryId").get<std::string>());
    }
    void receive(const SyncMessageV2& frame) { manager.handleMessage(frame); }
    [[nodiscard]] std::vector<SyncMessageV2Type> sentTypes() const {
        std::vector<SyncMessageV2Type> types;
        for (const SyncMessageV2& frame : sent)
            types.push_back(frame.type());
        return types;
    }

    SyncClientState state = SyncClientState::connected;
    bool signedIn = true;
    std::vector<SyncMessageV2> sent;
    // Stays declared after state, signedIn and sent: the link uses them, and members are destroyed
    // in reverse order, so they are still there while the manager ends.
    RemoteQueryManager manager;
    std::vector<QueryRows> lists;
    QStringList errors;
};

// Takes the text of a JSON array and gives its elements in the same order.
QueryRows rowList(const char* text) {
    QueryRows list;
    for (const Json& row : Json::parse(text))
        list.push_back(row);
    return list;
}

// Rows are matched by the text of their id, so the number 5 in a row and the string "5" in a delta
// mean the same row.
TEST(QueryDeltaMergeTest, MergesByTheTextOfEachId) {
    struct MergeCase {
        const char* name;
        const char* rows;
        const char* delta;
        const char* merged;
    };
    // Two traces: with rows a, b, c and the order c, zz, a, the unknown zz is skipped and the
    // unlisted b goes last, giving c, a, b. With a (v 1), b, a (v 2), the repeated row keeps the
    // first place but takes the later value, giving a (v 2), b. An added row without an id is
    // dropped, while one already in the list stays at the end.
    const MergeCase cases[] = {
        {"added rows take the order of orderedIds", "[]",
         R"({"added":[{"id":"A"},{"id":"B"}],"orderedIds":["B","A"]})", R"([{"id":"B"},{"id":"A"}])"},
        {"a numeric id is removed by its text", R"([{"id":5,"n":1},{"id":6}])", R"({"removed":["5"]})",
         R"([{"id":6}])"},
        {"a numeric id is updated in its place", R"([{"id":5,"n":1},{"id":6}])",
         R"({"updated":[{"id":5,"n":2}]})", R"([{"id":5,"n":2},{"id":6}])"},
        {"rows without id stay last and untouched", R"([{"x":1},{"id":"a"}])",
         R"({"added":[{"id":"b"},{"n":"dropped"}],"removed":["a"]})", R"([{"id":"b"},{"x":1}])"},
        {"unknown ordered ids are skipped, unlisted rows follow", R"([{"id":"a"},{"id":"b"},{"id":"c"}])",
         R"({"orderedIds":["c","zz","a"]})", R"([{"id":"c"},{"id":"a"},{"id":"b"}])"},
        {"a repeated id keeps its first place", R"([{"id":"a","v":1},{"id":"b"},{"id":"a","v":2}])", "{}",
         R"([{"id":"a","v":2},{"id":"b"}])"},
        {"a removed id listed in orderedIds is gone", R"([{"id":"a"},{"id":"b"}])",
         R"({"removed":["a"],"orderedIds":["a","b"]})", R"([{"id":"b"}])"},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QueryRows merged = mergeQueryDelta(rowList(c.rows), Json::parse(c.delta));
        // Comparing the dumped text checks the order of the rows and also the kind of each id, as
        // 5 and "5" are written differently.
        EXPECT_EQ(Json(merged).dump(), Json::parse(c.merged).dump());
    }
}

// Asking the same query twice must open two separate subscriptions. The number at the end of the
// id, _0 and then _1, keeps them apart even when the rest of the id is equal.
TEST_F(QueryManagerTest, TwoWatchesInOneMicrosecondGetDifferentIds) {
    WatchHandle first = watch(QStringLiteral("watchAll:product"));
    const QString firstId = lastQueryId();
    WatchHandle second = watch(QStringLiteral("watchAll:product"));
    EXPECT_NE(lastQueryId(), firstId);
    EXPECT_TRUE(firstId.startsWith(QStringLiteral("q_")));
    EXPECT_TRUE(firstId.endsWith(QStringLiteral("_0")));
    EXPECT_TRUE(lastQueryId().endsWith(QStringLiteral("_1")));
}

// The first update is the whole list a, b. The delta adds c, removes a and orders c, b, and the
// listener gets the merged list c, b rather than the delta. The update for q_other matches no
// subscription and publishes nothing, so two lists remain.
TEST_F(QueryManagerTest, FullAndDeltaUpdatesPublishCompleteLists) {
    WatchHandle handle = watch(QStringLiteral("watchAll:product"), Json::object());
    const QString id = lastQueryId();
    // An empty params object is still sent; it is not treated as if no params were given.
    EXPECT_TRUE(sent.back().payload()->contains("params"));
    receive(SyncMessageV2::queryUpdate(id, Json::parse(R"([{"id":"a"},{"id":"b"}])")));
    receive(SyncMessageV2::queryDeltaUpdate(id, Json::parse(R"([{"id":"c"}])"), Json::array(),
                                            Json::parse(R"(["a"])"), Json::parse(R"(["c","b"])")));
    receive(SyncMessageV2::queryUpdate(QStringLiteral("q_other"), Json::array()));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(Json(lists[1]).dump(), R"([{"id":"c"},{"id":"b"}])");
}

TEST_F(QueryManagerTest, StoppingAWatchSendsOneUnwatch) {
    WatchHandle handle = watch(QStringLiteral("watchAll:product"));
    const QString id = lastQueryId();
    handle.stop();
    // Stopping again must do nothing, or the server would get a second unwatch for an id that is
    // already gone.
    handle.stop();
    EXPECT_EQ(sentTypes(),
              (std::vector{SyncMessageV2Type::watchQueryRequest, SyncMessageV2Type::unwatchQueryRequest}));
    EXPECT_EQ(manager.subscriptionCount(), 0u);
    // An update already on its way when the watch stopped is dropped, not delivered to the old
    // listener.
    receive(SyncMessageV2::queryUpdate(id, Json::array()));
    EXPECT_TRUE(lists.empty());
}

// A remote repository's stream keeps the manager in its handlers: when the last such stream stops, the
// manager ends inside its own clean-up, whose unwatch must go out before the connection's link is gone.
TEST(QueryManagerOwnershipTest, AWatchWhoseHandlerOwnsTheManagerSendsItsUnwatchBeforeTheManagerGoes) {
    // Writes to the log when it is destroyed. The link's send function holds it, so the entry
    // marks the moment the link itself goes.
    struct LinkEnd {
        explicit LinkEnd(std::vector<QString>* log)
            : events(log) {}
        // Copying is forbidden, as a copy would log a second end.
        LinkEnd(const LinkEnd&) = delete;
        LinkEnd& operator=(const LinkEnd&) = delete;
        std::vector<QString>* events;
        ~LinkEnd() { events->push_back(QStringLiteral("link gone")); }
    };
    std::vector<QString> events;
    auto end = std::make_shared<LinkEnd>(&events);
    auto manager = std::make_shared<RemoteQueryManager>(RemoteQueryManager::Link{
        [end](const SyncMessageV2& frame) { end->events->push_back(toName(frame.type())); },
        [] { return SyncClientState::connected; }});
    // From here the link is the sole owner, so the entry cannot be delayed by this local pointer.
    end.reset();
    // A QPointer does not own its object; it turns null when the manager is destroyed, which is
    // how the end is observed.
    const QPointer<RemoteQueryManager> alive(manager.get());
    // This closes a ring: the manager holds the subscription, whose handler holds the manager.
    // After the reset below, the handler alone keeps it alive.
    WatchHandle handle = manager->watchQuery(QStringLiteral("watchAll:user"), std::nullopt,
                                             [owner = manager](QueryRows) {}, {});
    manager.reset();
    ASSERT_TRUE(alive);
    // Stopping removes the handler and with it the last owner, so the manager dies during this
    // call. The expected log shows the unwatch going out before that.
    handle.stop();
    EXPECT_FALSE(alive);
    EXPECT_EQ(events, (std::vector<QString>{"watchQueryRequest", "unwatchQueryRequest", "link gone"}));
}

// An error frame with a queryId belongs to that query: its watch gets the error, and the manager
// sends the unwatch itself. The later stop finds nothing left to end, so the count stays at two
// frames, the watch and one unwatch.
TEST_F(QueryManagerTest, AQueryErrorWithoutTextIsQueryErrorAndEndsTheQuery) {
    WatchHandle handle = watch(QStringLiteral("watchNothing:product"));
    const QString id = lastQueryId();
    SyncMessageFields fields = SyncMessageV2::fresh(SyncMessageV2Type::error);
    fields.payload = Json{{"queryId", id.toStdString()}};
    receive(SyncMessageV2(fields));
    EXPECT_EQ(errors, QStringList{QStringLiteral("Query error")});
    EXPECT_EQ(sent.back().type(), SyncMessageV2Type::unwatchQueryRequest);
    handle.stop();
    EXPECT_EQ(sent.size(), 2u);
}

// The failure is thrown to the caller and not passed to the error handler. The subscription must
// be taken back, or the next sign-in would send a query that nobody holds a handle for.
TEST_F(QueryManagerTest, AWatchThatCannotBeSentFailsAtOnceAndLeavesNothing) {
    state = SyncClientState::disconnected;
    EXPECT_THROW((void)watch(QStringLiteral("watchAll:product")), StateError);
    EXPECT_EQ(manager.subscriptionCount(), 0u);
}

// The manager of a connection that has not signed in yet, or that is coming back after a loss.
class QueryManagerBeforeSignInTest : public QueryManagerTest {
protected:
    // The base class has built the manager as signed in, so the flag and the state are both set
    // back here, before the test asks its first query.
    QueryManagerBeforeSignInTest() {
        signedIn = false;
        manager.handleStateChange(SyncClientState::connecting);
    }
};

TEST_F(QueryManagerBeforeSignInTest, AQueryWaitsForTheSignInAndItsTimeStartsWhenItGoesOut) {
    // The limit of 100 ms is well below the 250 ms waited later, so a clock started at the call
    // would show up as a failure text.
    TimerDurations durations;
    durations.remoteQueryOnce = std::chrono::milliseconds(100);
    setTimerDurations(durations);
    // Runs the same steps with one manager for both kinds of waiting: connected but not signed in,
    // and coming back after a loss.
    for (const SyncClientState waiting : {SyncClientState::connected, SyncClientState::reconnecting}) {
        state = waiting;
        QueryRows answer;
        QString failure;
        // Named and not called in place: a coroutine lambda reads its captures from the lambda
        // object, which must live until the task has ended.
        auto ask = [this, &answer, &failure]() -> QCoro::Task<> {
            try {
                QCoro::Task<QueryRows> reading =
                    manager.queryOnce(QStringLiteral("watchAll:currency"), std::nullopt);
                answer = co_await std::move(reading);
            } catch (const TextFormError& error) {
                failure = error.message();
            }
        };
        QCoro::Task<> asking = ask();
        QTest::qWait(250);
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(failure, QString());
        // Set before the sign-in is answered, because the held request goes out while that message
        // is handled and the link throws when not connected. The signedIn flag stays false
        // throughout; the accepted answer is what releases the query.
        state = SyncClientState::connected;
        receive(SyncMessageV2::authResponse(false));
        EXPECT_TRUE(sent.empty()) << "a refused sign-in sends nothing";
        receive(SyncMessageV2::authResponse(true));
        ASSERT_EQ(sentTypes(), std::vector{SyncMessageV2Type::watchQueryRequest});
        receive(SyncMessageV2::queryUpdate(lastQueryId(), Json::parse(R"([{"id":"usd"}])")));
        QCoro::waitFor(std::move(asking));
        EXPECT_EQ(Json(answer).dump(), R"([{"id":"usd"}])");
        // Clears the frames so the next round counts from zero, and puts the manager back into
        // waiting.
        sent.clear();
        manager.handleStateChange(SyncClientState::reconnecting);
    }
    // The durations are shared by the whole program, so they are put back for the tests that
    // follow.
    setTimerDurations({});
}

// This error carries no queryId, so it is taken as the connection's state and not as the failure
// of one query. The first watch is marked to be sent again and a later one is held back. After the
// sign-in there are three frames: the first request, its repeat under the same id, and the held
// one.
TEST_F(QueryManagerTest, ARefusalForWantOfASignInSendsTheQueriesAgainAfterTheNextOne) {
    WatchHandle products = watch(QStringLiteral("watchAll:product"));
    const QString id = lastQueryId();
    receive(SyncMessageV2::error(QStringLiteral("Authentication required")));
    EXPECT_TRUE(errors.isEmpty()) << "not the query's failure";
    EXPECT_TRUE(manager.needsResubscribe());
    WatchHandle later = watch(QStringLiteral("watchAll:area"));
    EXPECT_EQ(sent.size(), 1u) << "held until the sign-in";
    receive(SyncMessageV2::authResponse(true));
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].payload()->at("queryId"), id.toStdString()) << "under its own id";
    EXPECT_FALSE(manager.needsResubscribe());
}

// Nothing answers, so the 50 ms limit runs out while the event loop waits. The timeout must also
// tell the server to stop watching, so both frames are expected and no subscription is left.
TEST_F(QueryManagerTest, QueryOnceWithoutAnswerTimesOutAndUnwatches) {
    TimerDurations durations;
    durations.remoteQueryOnce = std::chrono::milliseconds(50);
    setTimerDurations(durations);
    const QString failure = failureText(manager.queryOnce(QStringLiteral("watchAll:product"), std::nullopt));
    setTimerDurations({});
    EXPECT_EQ(failure, QStringLiteral("queryOnce timeout for watchAll:product"));
    EXPECT_EQ(sentTypes(),
              (std::vector{SyncMessageV2Type::watchQueryRequest, SyncMessageV2Type::unwatchQueryRequest}));
    EXPECT_EQ(manager.subscriptionCount(), 0u);
}

TEST_F(QueryManagerTest, QueryOnceGivesTheFirstAnswerAndEnds) {
    QueryRows answer;
    auto ask = [this, &answer]() -> QCoro::Task<> {
        QCoro::Task<QueryRows> reading =
            manager.queryOnce(QStringLiteral("getById:product"), Json{{"id", "p1"}});
        answer = co_await std::move(reading);
    };
    // The coroutine runs up to its first wait during this call, so the request is already in sent
    // and its id can be read on the next line.
    QCoro::Task<> asking = ask();
    receive(SyncMessageV2::queryUpdate(lastQueryId(), Json::parse(R"([{"id":"p1"}])")));
    QCoro::waitFor(std::move(asking));
    EXPECT_EQ(Json(answer).dump(), R"([{"id":"p1"}])");
    // A one-off read is a watch that ends itself: the first answer is taken and an unwatch
    // follows.
    EXPECT_EQ(sent.back().type(), SyncMessageV2Type::unwatchQueryRequest);
}

TEST_F(QueryManagerTest, TheFirstSignInAfterADropResendsEveryLiveQueryOnce) {
    WatchHandle products = watch(QStringLiteral("watchAll:product"));
    const QString productsId = lastQueryId();
    WatchHandle summary = watch(QStringLiteral("watchSalesSummary:sale"), Json::object());
    const QString summaryId = lastQueryId();
    // Hides the fixture's flag of the same name; here it is the accepted sign-in message, used
    // three times.
    const SyncMessageV2 signedIn = SyncMessageV2::authResponse(true);
    receive(signedIn);
    EXPECT_EQ(sent.size(), 2u) << "no drop, nothing to send again";

    // The drop is what marks the queries for sending again. The frames go 2 before it, 2 after the
    // refused sign-in, 4 after the accepted one, and still 4 after another, as the mark was
    // cleared.
    manager.handleStateChange(SyncClientState::reconnecting);
    state = SyncClientState::reconnecting;
    manager.handleStateChange(SyncClientState::connected);
    state = SyncClientState::connected;
    receive(SyncMessageV2::authResponse(false));
    EXPECT_EQ(sent.size(), 2u) << "a refused sign-in resends nothing";
    receive(signedIn);
    ASSERT_EQ(sent.size(), 4u);
    QStringList resent;
    for (std::size_t i = 2; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].type(), SyncMessageV2Type::watchQueryRequest);
        resent.append(QString::fromStdString(sent[i].payload()->at("queryId").get<std::string>()));
    }
    // Both lists are sorted because the order of sending again is not part of the contract.
    resent.sort();
    QStringList expected{productsId, summaryId};
    expected.sort();
    EXPECT_EQ(resent, expected);
    receive(signedIn);
    EXPECT_EQ(sent.size(), 4u);

    // The old id still leads to the listener, which is why a query is sent again under its own id:
    // the handle and its handler need no change.
    receive(SyncMessageV2::queryUpdate(productsId, Json::parse(R"([{"id":"p"}])")));
    EXPECT_EQ(lists.size(), 1u) << "the listener keeps its feed";
}

TEST_F(QueryManagerTest, AResubscriptionThatCannotBeSentWaitsForTheNextSignIn) {
    WatchHandle products = watch(QStringLiteral("watchAll:product"));
    manager.handleStateChange(SyncClientState::reconnecting);
    state = SyncClientState::reconnecting;
    // The sign-in is accepted, but the link throws since state is not connected. The mark must
    // survive that, or the watch would stay silent for good. The second sign-in sends it, making
    // two frames with the first request.
    receive(SyncMessageV2::authResponse(true));
    EXPECT_TRUE(manager.needsResubscribe());
    state = SyncClientState::connected;
    receive(SyncMessageV2::authResponse(true));
    EXPECT_FALSE(manager.needsResubscribe());
    EXPECT_EQ(sent.size(), 2u);
}

} // namespace
} // namespace brixo::test
