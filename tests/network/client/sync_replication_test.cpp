/*
 * Exercises the client side of replication with a real client and database against a scripted
 * server, where the test itself sends the snapshot chunks, change events and delta pages. A
 * typical test calls signedIn(), then syncedAt(), which loads a snapshot and sets the cursor that
 * later sequence numbers are measured against. It then sends frames and checks the replica's
 * tables, the last applied number, the held events, the log lines and the requests the server
 * recorded. The waiting calls also run the event loop, so nothing moves on between them. A second
 * fixture adds a lost link whose catch-up the test answers.
 */
#include "core/l10n/l10n.h"
#include "network/client/sync_client.h"
#include "notifier_fixture.h"
#include "signal_waits.h"

#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::ClientPc;
using test::ScriptedServer;

// A name's position is its chunk index and the array's size is the total sent with each chunk, so
// the 32 in the expected texts comes from here. "areas" must stay first, because sendChunks() puts
// its only row into chunk 0.
constexpr std::array<const char*, 32> snapshotKeys{
    "areas",          "products",      "currencies",        "ingredients",        "users",
    "sales",          "saleItems",     "workingTurns",      "customers",          "suppliers",
    "expenses",       "purchases",     "purchaseItems",     "saleReturns",        "saleReturnItems",
    "stockMovements", "mermas",        "appSettings",       "comandas",           "comandaItems",
    "preSales",       "cartInstances", "cartItems",         "productIngredients", "userAreas",
    "auditLogs",      "exchangeRates", "expenseCategories", "productCategories",  "fixedExpenses",
    "taxes",          "paymentMethods"};

// A server that greets, answers pings and accepts every sign-in; the test sends the rest.
void answerAsServer(QWebSocket& socket, const SyncMessageV2& frame) {
    ScriptedServer::answerHelloAndPing(socket, frame);
    // The second sign-in after a lost link gets the same answer as the first, so reconnection
    // tests need no script of their own.
    if (frame.type() == SyncMessageV2Type::authRequest)
        socket.sendTextMessage(SyncMessageV2::authResponse(true, QStringLiteral("token_conn_1"), std::nullopt,
                                                           Json{{"id", "u1"},
                                                                {"name", "Ana"},
                                                                {"role", "admin"},
                                                                {"modules", Json::array()},
                                                                {"areaIds", Json::array()}})
                                   .encode());
}

Json product(const char* id, const char* name) {
    return Json{{"id", id}, {"name", name}, {"code", id}, {"stock", 5}};
}

SyncMessageV2 changeEvent(qint64 seq, const char* entityType, const Json& data,
                          const char* commandType = "update") {
    // The entity id is read from the data, so the frame and its payload cannot name different
    // rows. Data without an id gives an empty one.
    return SyncMessageV2::changeEvent(QString::fromLatin1(commandType), data,
                                      QString::fromStdString(data.value("id", std::string())),
                                      QString::fromLatin1(entityType), seq);
}

Json deltaEntry(qint64 id, const Json& payload, const char* entityType = "product") {
    // "id" is the entry's sequence number, which is compared with the cursor, while the row's own
    // id goes into "entityId": deltaEntry(6, product("p1", "Pan")) has id 6 and entityId "p1".
    return Json{{"id", id},
                {"commandType", "update"},
                {"opType", "update"},
                {"entityType", entityType},
                {"entityId", payload.value("id", std::string())},
                {"payload", payload},
                {"createdAt", "2026-01-02T10:00:00.000"}};
}

SyncMessageV2 withoutSeq(SyncMessageV2 message) {
    // The frame is built anew with only the type, payload and entity type carried over, so any
    // other field set on the original is left behind together with the number.
    SyncMessageFields fields = SyncMessageV2::fresh(message.type());
    fields.payload = message.payload();
    fields.entityType = message.entityType();
    return SyncMessageV2(std::move(fields));
}

// The controller of a client PC against a scripted server on 127.0.0.1, with a real replica file.
class SyncReplicationTest : public testing::Test {
protected:
    SyncReplicationTest() {
        // Some expected failures are Spanish texts, such as the snapshot timeout, so the language
        // must not depend on the process default.
        setCurrentLanguage(AppLanguage::es);
        TimerDurations durations = test::clientDurations();
        // These waits leave time for a test that answers by hand. A test about a wait running out
        // shortens that one itself.
        durations.syncClientSignIn = std::chrono::seconds(5);
        durations.syncClientSnapshotWait = std::chrono::seconds(5);
        durations.syncClientCatchUpWait = std::chrono::seconds(5);
        // How long a held event may wait for the missing ones before a delta is requested. It is
        // short so that the gap test is quick; the test that must see no request raises it to two
        // seconds.
        durations.syncClientEventGap = std::chrono::milliseconds(100);
        setTimerDurations(durations);
    }
    ~SyncReplicationTest() override {
        // Durations and language outlive the fixture object, so they are put back for whichever
        // test runs next. This body runs before the client and the server are destroyed.
        setTimerDurations({});
        setCurrentLanguage(AppLanguage::en);
    }

    // Connected and signed in as Ana.
    void signedIn() {
        // An empty text means success. A failed assertion leaves only this helper, not the test
        // that called it, so such a test carries on and fails further down as well.
        ASSERT_EQ(pc.connectTo(server.port()), QString());
        ASSERT_EQ(pc.signIn(QStringLiteral("Ana"), QStringLiteral("clave1")), QString());
    }
    // The snapshot asked for; its outcome.
    std::shared_ptr<test::Outcome> requestSnapshot() {
        // Recorded frames pile up over the test, so the wait compares with the count from before.
        // With one request already recorded it waits for the second instead of returning at once.
        const std::size_t before = server.framesOf(SyncMessageV2Type::snapshotRequest).size();
        // The task is started but not awaited, because the test has to send the chunks that let it
        // finish. The shared outcome is read once its done flag is set.
        auto outcome = test::started(pc.notifier.syncInitialData());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return server.framesOf(SyncMessageV2Type::snapshotRequest).size() > before; }, test::loadedWaitMs));
        return outcome;
    }
    // Every chunk but the skipped one; the areas chunk holds one area.
    void sendChunks(std::optional<qint64> skipped = std::nullopt) {
        for (qint64 index = 0; index < qint64(snapshotKeys.size()); ++index) {
            // An empty optional equals no index, so without an argument all chunks are sent.
            if (index == skipped)
                continue;
            SyncMessageFields fields = SyncMessageV2::fresh(SyncMessageV2Type::snapshotChunk);
            fields.entityType = QString::fromLatin1(snapshotKeys[std::size_t(index)]);
            fields.chunkIndex = index;
            fields.totalChunks = qint64(snapshotKeys.size());
            fields.isLastChunk = index == qint64(snapshotKeys.size()) - 1;
            // The other chunks are empty but still have to go out, since completeness is judged by
            // chunk index and not by rows. An empty products chunk also means that the replica
            // holds no products after a snapshot.
            const Json rows = index == 0 ? Json::array({Json{{"id", "a1"}, {"name", "Bar"}}}) : Json::array();
            fields.payload = Json{{"rows", rows}};
            server.send(SyncMessageV2(std::move(fields)));
        }
    }
    // A snapshot applied at the sequence number.
    void syncedAt(qint64 seq) {
        const auto outcome = requestSnapshot();
        sendChunks();
        // The chunks carry no sequence number; the cursor comes from this end frame alone.
        server.send(SyncMessageV2::snapshotEnd(seq));
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, test::loadedWaitMs));
        ASSERT_EQ(outcome->failure, QString());
        ASSERT_EQ(pc.notifier.lastAppliedSeq(), seq);
    }
    bool waitForSeq(qint64 seq) {
        // The comparison is for equality, so a cursor that has already gone past the number runs
        // into the five-second limit and the wait fails.
        return QTest::qWaitFor([&] { return pc.notifier.lastAppliedSeq() == seq; }, 5000);
    }
    QString productName(const char* id) {
        const SqlValue name =
            pc.db.scalar(QStringLiteral("SELECT name FROM products WHERE id = ?"), {QString::fromLatin1(id)});
        return isNull(name) ? QStringLiteral("<none>") : std::get<QString>(name);
    }
    // Lets the queue work off what has arrived.
    void settle(int ms = 150) { QTest::qWait(ms); }
    void refuseProduct(const char* id) {
        // The failure is raised by the database itself, so the client goes through its real error
        // path. Only an insert of this one id is refused. The id becomes part of the trigger's
        // name, as in refuse_p9, by which a test can drop it again.
        pc.db.execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON products WHEN NEW.id = '%1' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(QString::fromLatin1(id)));
    }

    // Members are destroyed from the last to the first, so the client goes before the server it is
    // connected to, and the log capture outlives both.
    test::LogLines log;
    ScriptedServer server{answerAsServer};
    ClientPc pc;
};

TEST_F(SyncReplicationTest, ASnapshotOf32ChunksReplacesTheReplicaAndSetsTheCursor) {
    pc.db.addArea(QStringLiteral("old"));
    signedIn();
    syncedAt(57);
    // Replaced, not merged: with "old" kept beside the "a1" of the snapshot the count would be 2.
    EXPECT_EQ(pc.db.count("areas"), 1);
    EXPECT_EQ(pc.notifier.client()->lastSeq(), 57);
    EXPECT_EQ(log.matching("Snapshot applied successfully").size(), 1);
}

TEST_F(SyncReplicationTest, AMissingChunkFailsTheSnapshotAndLeavesTheReplicaAsItWas) {
    pc.db.addArea(QStringLiteral("old"));
    signedIn();
    const auto outcome = requestSnapshot();
    // Index 7 is "workingTurns", whose chunk would have been empty anyway. Its absence still has
    // to fail the snapshot, because the client cannot know what the chunk held.
    sendChunks(7);
    server.send(SyncMessageV2::snapshotEnd(57));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, test::loadedWaitMs));
    EXPECT_EQ(outcome->failure, "Snapshot incomplete: missing chunks [7]");
    EXPECT_EQ(log.matching("Snapshot incomplete: missing chunk indexes [7] of 32").size(), 1);
    EXPECT_EQ(pc.db.count("areas"), 1);
    // The end frame said 57, but the cursor keeps its starting 0. Moving it would make the client
    // skip events for data it does not have.
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 0);
}

TEST_F(SyncReplicationTest, AnEndWithoutItsChunksOrWithoutARequestChangesNothing) {
    pc.db.addArea(QStringLiteral("old"));
    signedIn();
    server.send(SyncMessageV2::snapshotEnd(99));
    // A fixed pause, since there is no change to wait for when the frame is expected to be
    // ignored.
    settle();
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 0);
    EXPECT_EQ(log.matching("Ignoring snapshotEnd without a snapshot request").size(), 1);

    const auto outcome = requestSnapshot();
    server.send(SyncMessageV2::snapshotEnd(99));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, test::loadedWaitMs));
    // All 32 indexes are missing, 0 to 31, so only the two ends of the long list are compared.
    EXPECT_TRUE(outcome->failure.startsWith("Snapshot incomplete: missing chunks [0, 1, 2, "));
    EXPECT_TRUE(outcome->failure.endsWith(", 30, 31]"));
    EXPECT_EQ(pc.db.count("areas"), 1);
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 0);
}

TEST_F(SyncReplicationTest, ASnapshotThatDoesNotComeOrThatTheServerRefusesFailsTheWait) {
    // Starting from the durations in force keeps the fixture's other values, which a fresh
    // TimerDurations would lose.
    TimerDurations durations = timerDurations();
    durations.syncClientSnapshotWait = std::chrono::milliseconds(200);
    setTimerDurations(durations);
    signedIn();
    auto outcome = requestSnapshot();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, test::loadedWaitMs));
    EXPECT_EQ(outcome->failure, "Timeout esperando snapshot del servidor");
    EXPECT_FALSE(pc.notifier.isSnapshotInProgress());

    // A timed-out snapshot does not block a new one. The 200 ms limit applies here too, so the
    // refusal must arrive within it for its text to become the outcome.
    outcome = requestSnapshot();
    // A live query's error is not the snapshot's.
    server.send(SyncMessageV2::error(QStringLiteral("Query error: x"), QStringLiteral("q1")));
    // Unlike the error before it, this one names no query, so it is taken as the answer to the
    // snapshot request and ends the wait.
    server.send(SyncMessageV2::error(QStringLiteral("Error sending snapshot: disk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, test::loadedWaitMs));
    EXPECT_EQ(outcome->failure, "Error del servidor: Error sending snapshot: disk");
}

TEST_F(SyncReplicationTest, ChangeEventsAreAppliedInSequenceSkippingTheAppliedOnes) {
    signedIn();
    syncedAt(5);
    // Forgets the notifications so far, the snapshot's among them, so that the list below holds
    // only what the events cause.
    pc.changes.clear();
    // Number 5 equals the cursor and counts as applied, so "Viejo" is not written; 6 is the next
    // one expected and goes in.
    server.send(changeEvent(5, "product", product("p1", "Viejo")));
    server.send(changeEvent(6, "product", product("p1", "Pan")));
    ASSERT_TRUE(waitForSeq(6));
    EXPECT_EQ(log.matching("Skipping already applied changeEvent seq=5").size(), 1);
    EXPECT_EQ(productName("p1"), "Pan");

    // Without a number it is applied as it comes and moves nothing.
    server.send(withoutSeq(changeEvent(0, "area", Json{{"id", "a2"}, {"name", "Sala"}})));
    // Three events were sent but two notifications are due: the skipped 5 announces nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pc.changes.size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 6);
    EXPECT_EQ(pc.changes, (std::vector<QStringList>{{"product"}, {"area"}}));
    EXPECT_EQ(pc.db.count("areas"), 2);
}

TEST_F(SyncReplicationTest, ALaterEventIsHeldUntilTheOnesBeforeItCome) {
    TimerDurations durations = timerDurations();
    // Far longer than the pause below, so the held events can be inspected before the gap would
    // lead to a delta request.
    durations.syncClientEventGap = std::chrono::seconds(2);
    setTimerDurations(durations);
    signedIn();
    syncedAt(5);
    // With the cursor at 5, both 8 and 7 have to wait for 6. They arrive in the wrong order on
    // purpose: all three write p1, so its final name tells which was applied last.
    server.send(changeEvent(8, "product", product("p1", "Tercero")));
    server.send(changeEvent(7, "product", product("p1", "Segundo")));
    settle();
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 5);
    EXPECT_EQ(pc.notifier.heldEventCount(), 2);
    server.send(changeEvent(6, "product", product("p1", "Primero")));
    // Event 6 closes the gap and releases 7 and then 8. "Tercero" shows that they went in by
    // number, since in order of arrival "Segundo" would have come after it.
    ASSERT_TRUE(waitForSeq(8));
    EXPECT_EQ(productName("p1"), "Tercero");
    EXPECT_EQ(pc.notifier.heldEventCount(), 0);
    EXPECT_TRUE(server.framesOf(SyncMessageV2Type::deltaRequest).empty());
}

TEST_F(SyncReplicationTest, HeldEventsThatDoNotConnectAskForADeltaFromTheCursor) {
    signedIn();
    syncedAt(5);
    // The cursor is at 5, so 6 is missing. Nothing more arrives, and after the 100 ms gap the
    // client asks for what follows 5, not for what follows the held 7.
    server.send(changeEvent(7, "product", product("p2", "Leche")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !server.framesOf(SyncMessageV2Type::deltaRequest).empty(); }, test::loadedWaitMs));
    EXPECT_EQ(server.framesOf(SyncMessageV2Type::deltaRequest).front().seq(), 5);
    // The page runs from 5 to 7 with no more to follow. It also contains 7, which is still held as
    // an event; the count of 0 below shows that the held copy does not linger.
    server.send(SyncMessageV2::deltaResponse(
        Json::array({deltaEntry(6, product("p1", "Pan")), deltaEntry(7, product("p2", "Leche"))}), 5, 7,
        false));
    ASSERT_TRUE(waitForSeq(7));
    EXPECT_EQ(productName("p1"), "Pan");
    EXPECT_EQ(productName("p2"), "Leche");
    EXPECT_EQ(pc.notifier.heldEventCount(), 0);
}

TEST_F(SyncReplicationTest, EventsArrivingDuringASnapshotWaitForItAndOnlyNewerOnesAreApplied) {
    signedIn();
    const auto outcome = requestSnapshot();
    // The two numbers lie on either side of the snapshot's 10: event 3 is covered by it and
    // dropped, while 11 follows it directly and is applied.
    server.send(changeEvent(3, "product", product("p1", "Viejo")));
    server.send(changeEvent(11, "product", product("p2", "Nuevo")));
    settle();
    EXPECT_EQ(pc.db.count("products"), 0);
    sendChunks();
    server.send(SyncMessageV2::snapshotEnd(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, test::loadedWaitMs));
    EXPECT_EQ(outcome->failure, QString());
    // No further wait is needed: when the snapshot's outcome is done, the events held for it have
    // been worked off as well, which takes the cursor from 10 to 11.
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 11);
    EXPECT_EQ(productName("p1"), "<none>");
    EXPECT_EQ(productName("p2"), "Nuevo");
}

TEST_F(SyncReplicationTest, AFailedEventIsRetriedFirstAndHoldsTheLaterOnesUntilItIsIn) {
    signedIn();
    syncedAt(5);
    refuseProduct("p9");
    server.send(changeEvent(6, "product", product("p9", "Rechazado")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pc.notifier.hasPendingChangeEvent(); }, test::loadedWaitMs));
    EXPECT_EQ(log.matching("Error applying changeEvent seq=6, will retry: ").size(), 1);
    // Event 7 would succeed on its own, but applying it would move the cursor past the failed 6,
    // which would then be lost.
    server.send(changeEvent(7, "product", product("p1", "Pan")));
    settle();
    EXPECT_EQ(productName("p1"), "<none>");
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 5);

    // With the cause gone the next try succeeds. Event 6 goes in first, then 7 and 8 behind it, so
    // the cursor goes from 5 to 8 without a gap.
    pc.db.execute(QStringLiteral("DROP TRIGGER refuse_p9"));
    server.send(changeEvent(8, "product", product("p2", "Leche")));
    ASSERT_TRUE(waitForSeq(8));
    EXPECT_EQ(productName("p9"), "Rechazado");
    EXPECT_EQ(productName("p1"), "Pan");
    EXPECT_EQ(productName("p2"), "Leche");
    EXPECT_FALSE(pc.notifier.hasPendingChangeEvent());
}

TEST_F(SyncReplicationTest, TheThirdFailedRetryDropsTheHeldEventsAndTakesASnapshot) {
    signedIn();
    syncedAt(5);
    refuseProduct("p9");
    server.send(changeEvent(6, "product", product("p9", "Rechazado")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pc.notifier.hasPendingChangeEvent(); }, test::loadedWaitMs));
    // Three later events give the failed one three more tries. None of the three may be applied
    // themselves, hence no p1 below.
    for (qint64 seq : {7, 8, 9})
        server.send(changeEvent(seq, "product", product("p1", "Pan")));
    // The first request is the one made by syncedAt(); the second is the client's own.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.framesOf(SyncMessageV2Type::snapshotRequest).size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(log.matching("changeEvent seq=6 failed 3 times, forcing snapshot resync: ").size(), 1);
    EXPECT_FALSE(pc.notifier.hasPendingChangeEvent());
    EXPECT_EQ(productName("p1"), "<none>");
    EXPECT_TRUE(pc.notifier.isSnapshotInProgress());
    sendChunks();
    // The end at 9 covers the failed event and the three dropped ones, so none of them has to be
    // sent again.
    server.send(SyncMessageV2::snapshotEnd(9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pc.notifier.isSnapshotInProgress(); }, test::loadedWaitMs));
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 9);
    EXPECT_EQ(pc.notifier.heldEventCount(), 0);
}

TEST_F(SyncReplicationTest, AnEventThatKeepsFailingWithNothingAfterItIsRetriedAndThenTakesASnapshot) {
    TimerDurations durations = timerDurations();
    // No later event comes along to prompt another try, so the retries here depend on this timer
    // alone.
    durations.syncClientEventRetry = std::chrono::milliseconds(50);
    setTimerDurations(durations);
    signedIn();
    syncedAt(5);
    refuseProduct("p9");
    server.send(changeEvent(6, "product", product("p9", "Rechazado")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.framesOf(SyncMessageV2Type::snapshotRequest).size() == 2; }, test::loadedWaitMs));
    // The first failure has its own log line. Of the three failed retries after it, two are logged
    // as "failed again" and the third as the forced resync.
    EXPECT_EQ(log.matching("changeEvent seq=6 failed again (").size(), 2);
    EXPECT_EQ(log.matching("changeEvent seq=6 failed 3 times, forcing snapshot resync: ").size(), 1);
    EXPECT_FALSE(pc.notifier.hasPendingChangeEvent());
    sendChunks();
    server.send(SyncMessageV2::snapshotEnd(6));
    ASSERT_TRUE(waitForSeq(6));
    // Four retry periods of 50 ms, enough for a timer left running to show itself.
    settle(200);
    EXPECT_EQ(server.framesOf(SyncMessageV2Type::snapshotRequest).size(), 2u)
        << "no retry after the snapshot";
}

TEST_F(SyncReplicationTest, ADeltaPageSkipsWhatIsInAndAppliesTheRestInOneTransaction) {
    signedIn();
    syncedAt(11);
    pc.changes.clear();
    // The cursor is 11, so entries 10 and 11 are skipped and only 12 is applied. They are the only
    // ones that name p1, which is why it must not exist afterwards.
    server.send(SyncMessageV2::deltaResponse(
        Json::array({deltaEntry(10, product("p1", "Diez")), deltaEntry(11, product("p1", "Once")),
                     deltaEntry(12, product("p2", "Doce"))}),
        11, 12, false));
    ASSERT_TRUE(waitForSeq(12));
    EXPECT_EQ(productName("p1"), "<none>");
    EXPECT_EQ(productName("p2"), "Doce");
    // The page is announced once, after its entries, and not entry by entry.
    EXPECT_EQ(pc.changes, std::vector<QStringList>{{"product"}});

    // A failing entry undoes the whole page and keeps the cursor.
    Json turn = deltaEntry(14, Json{{"id", "t1"}}, "workingTurn");
    // A working turn with nothing but an id cannot be created, so entry 14 fails after the sound
    // entry 13 has been handled. That order is what makes the rollback visible.
    turn["opType"] = "create";
    server.send(SyncMessageV2::deltaResponse(Json::array({deltaEntry(13, product("p3", "Trece")), turn}), 12,
                                             14, false));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !log.matching("Error applying deltaResponse: ").isEmpty(); }, test::loadedWaitMs));
    EXPECT_EQ(productName("p3"), "<none>");
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 12);

    // "opType" null with "commandType" "custom" is an update.
    Json custom = deltaEntry(13, product("p4", "Custom"));
    custom["opType"] = nullptr;
    custom["commandType"] = "custom";
    // Number 13 can be used again because the failed page left the cursor at 12.
    server.send(SyncMessageV2::deltaResponse(Json::array({custom}), 12, 13, false));
    ASSERT_TRUE(waitForSeq(13));
    EXPECT_EQ(productName("p4"), "Custom");
}

TEST_F(SyncReplicationTest, StaleCursorErrorsStartASnapshotAndOtherErrorsDoNot) {
    struct Case {
        QString text;
        bool snapshot;
    };
    signedIn();
    syncedAt(5);
    std::size_t requests = server.framesOf(SyncMessageV2Type::snapshotRequest).size();
    for (const Case& c : {Case{"staleCursor: requested seq 9 > server lastSeq 5", true},
                          Case{"staleCursor: sync log gap (first available seq 40 > 6)", true},
                          Case{"Error sending delta: disk", false}}) {
        server.send(SyncMessageV2::error(c.text));
        settle();
        const std::size_t now = server.framesOf(SyncMessageV2Type::snapshotRequest).size();
        // The third text also reports a failed delta but does not start with "staleCursor", so the
        // number of requests must stay the same.
        EXPECT_EQ(now, requests + (c.snapshot ? 1 : 0)) << c.text.toStdString();
        requests = now;
        if (c.snapshot) {
            // The snapshot is completed before the next case; otherwise the next error would
            // arrive while it is still in progress.
            sendChunks();
            server.send(SyncMessageV2::snapshotEnd(5));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !pc.notifier.isSnapshotInProgress(); }, test::loadedWaitMs));
        }
    }
}

// A lost link that comes back at once, the test answering the catch-up.
class SyncCatchUpTest : public SyncReplicationTest {
protected:
    void reconnectAfterSync(qint64 seq) {
        signedIn();
        syncedAt(seq);
        server.goAway();
        // The loss must have been noticed before the server returns, or the test could go on with
        // the old connection's state.
        ASSERT_TRUE(pc.waitFor(SyncClientState::reconnecting));
        ASSERT_TRUE(server.comeBack());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !server.framesOf(SyncMessageV2Type::deltaRequest).empty(); }, test::loadedWaitMs));
        // One sign-in came from signedIn(), the other was sent by the client itself on the new
        // connection.
        EXPECT_EQ(server.framesOf(SyncMessageV2Type::authRequest).size(), 2);
    }
    [[nodiscard]] std::vector<SyncMessageV2> deltaRequests() const {
        return server.framesOf(SyncMessageV2Type::deltaRequest);
    }
};

TEST_F(SyncCatchUpTest, PagesWithMoreAreFollowedAndTheLastOneEndsTheCatchUp) {
    reconnectAfterSync(1000);
    EXPECT_EQ(deltaRequests().front().seq(), 1000);
    EXPECT_EQ(pc.notifier.state(), SyncClientState::reconnecting);
    Json entries = Json::array();
    for (qint64 id = 1001; id <= 1500; ++id)
        entries.push_back(deltaEntry(id, Json{{"id", "a" + std::to_string(id)}, {"name", "Area"}}, "area"));
    // True announces more pages. The client must continue from this page's end, 1500, and may not
    // report itself connected yet.
    server.send(SyncMessageV2::deltaResponse(entries, 1000, 1500, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return deltaRequests().size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(deltaRequests().back().seq(), 1500);
    EXPECT_EQ(pc.notifier.state(), SyncClientState::reconnecting);
    server.send(SyncMessageV2::deltaResponse(Json::array({deltaEntry(1501, product("p1", "Pan"))}), 1500,
                                             1501, false));
    ASSERT_TRUE(pc.waitFor(SyncClientState::connected));
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 1501);
    // One area from the snapshot and 500 from the entries 1001 to 1500.
    EXPECT_EQ(pc.db.count("areas"), 501);
}

TEST_F(SyncCatchUpTest, ACatchUpThatDoesNotEndTakesASnapshotBeforeConnected) {
    TimerDurations durations = timerDurations();
    durations.syncClientCatchUpWait = std::chrono::milliseconds(300);
    setTimerDurations(durations);
    reconnectAfterSync(5);
    // More to come, but no page end to ask from: neither continued nor ended.
    server.send(withoutSeq(SyncMessageV2::deltaResponse(Json::array(), 5, 5, true)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.framesOf(SyncMessageV2Type::snapshotRequest).size() == 2; }, test::loadedWaitMs));
    // Still the single request made on reconnecting: the client did not follow the page, so only
    // the 300 ms limit could end the catch-up.
    EXPECT_EQ(deltaRequests().size(), 1);
    EXPECT_EQ(log.matching("Delta after reconnect timed out, continuing").size(), 1);
    // After a timeout the snapshot belongs to the reconnection, so the state changes only once it
    // is in. A page that fails to apply is handled the other way round, with connected first.
    EXPECT_EQ(pc.notifier.state(), SyncClientState::reconnecting);
    sendChunks();
    server.send(SyncMessageV2::snapshotEnd(20));
    ASSERT_TRUE(pc.waitFor(SyncClientState::connected));
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 20);
}

TEST_F(SyncCatchUpTest, APageTheReplicaCannotApplyIsReplacedByASnapshotAndTheLinkStaysUp) {
    reconnectAfterSync(5);
    refuseProduct("p9");
    server.send(SyncMessageV2::deltaResponse(
        Json::array({deltaEntry(6, product("p1", "Pan")), deltaEntry(7, product("p9", "Rechazado"))}), 5, 7,
        false));
    // No chunk has been sent yet, so the state does not wait for the replacement snapshot.
    ASSERT_TRUE(pc.waitFor(SyncClientState::connected));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.framesOf(SyncMessageV2Type::snapshotRequest).size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(log.matching("Error applying deltaResponse: ").size(), 1);
    EXPECT_TRUE(log.matching("Error applying deltaResponse: ").value(0).endsWith(", requesting snapshot"));
    EXPECT_EQ(productName("p1"), "<none>") << "the page is undone whole";
    // Sent while the snapshot is open, so it is held; the end at 7 makes 8 the next number.
    server.send(changeEvent(8, "product", product("p2", "Leche")));
    sendChunks();
    server.send(SyncMessageV2::snapshotEnd(7));
    ASSERT_TRUE(waitForSeq(8));
    EXPECT_EQ(productName("p2"), "Leche");
    EXPECT_EQ(pc.notifier.state(), SyncClientState::connected);
}

TEST_F(SyncCatchUpTest, AStaleCursorEndsTheCatchUpWithASnapshotAndHoldsTheEventsForIt) {
    reconnectAfterSync(5);
    // The client is at 5 but the server's log ends at 2, so no delta could bring the two together.
    server.send(SyncMessageV2::error(QStringLiteral("staleCursor: requested seq 5 > server lastSeq 2")));
    ASSERT_TRUE(pc.waitFor(SyncClientState::connected));
    EXPECT_TRUE(pc.notifier.isSnapshotInProgress());
    server.send(changeEvent(3, "product", product("p1", "Pan")));
    settle();
    EXPECT_EQ(productName("p1"), "<none>");
    sendChunks();
    // The snapshot moves the cursor back from 5 to 2. Event 3 would have counted as already
    // applied under the old cursor; now it is the next one due.
    server.send(SyncMessageV2::snapshotEnd(2));
    ASSERT_TRUE(waitForSeq(3));
    EXPECT_EQ(productName("p1"), "Pan");
}

TEST_F(SyncReplicationTest, AReconnectionWhileTheFirstSnapshotIsAwaitedSignsInAgainAndAsksForItAgain) {
    signedIn();
    const auto outcome = requestSnapshot();
    server.goAway();
    ASSERT_TRUE(pc.waitFor(SyncClientState::reconnecting));
    ASSERT_TRUE(server.comeBack());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.framesOf(SyncMessageV2Type::snapshotRequest).size() == 2; }, test::loadedWaitMs));
    EXPECT_EQ(server.framesOf(SyncMessageV2Type::authRequest).size(), 2);
    // No snapshot has been applied, so there is no position to catch up from, and the client
    // repeats the snapshot request instead.
    EXPECT_TRUE(server.framesOf(SyncMessageV2Type::deltaRequest).empty());
    sendChunks();
    server.send(SyncMessageV2::snapshotEnd(8));
    // This is the outcome of the request made before the link was lost: the caller's wait survives
    // the reconnection and ends with the second snapshot.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->done; }, test::loadedWaitMs));
    EXPECT_EQ(outcome->failure, QString());
    EXPECT_EQ(pc.notifier.state(), SyncClientState::connected);
    EXPECT_EQ(pc.notifier.lastAppliedSeq(), 8);
}

} // namespace
} // namespace brixo
