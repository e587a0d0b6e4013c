// What one host on the shop's network can do to the server before signing in, from clients on 127.0.0.1:
// connections that only say hello take no client slot and are closed when they do not sign in, the idle
// check is not fooled by pings or by a clock set back, and password guesses over many connections wait
// their turn as they would on one.
#include "signal_waits.h"
#include "sync_server_fixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>

namespace brixo::test {
namespace {

class SlotsTest : public SyncServerTest {
protected:
    SlotsTest() {
        for (int i = 0; i <= WebSocketServer::maxClients; ++i)
            addUser(QStringLiteral("u%1").arg(i), name(i), "1234", UserRole::cashier, {BrixoModules::pos});
    }

    static QString name(int i) { return QStringLiteral("user%1").arg(i); }

    // Squatters that said hello and ping, as the reported attack did.
    std::vector<std::unique_ptr<TestClient>> squat(int count) {
        std::vector<std::unique_ptr<TestClient>> squatters;
        for (int i = 0; i < count; ++i) {
            squatters.push_back(connectClient());
            squatters.back()->hello(std::nullopt, QStringLiteral("squatter-%1").arg(i));
            squatters.back()->send(SyncMessageV2::ping());
            squatters.back()->expect(SyncMessageV2Type::pong);
        }
        return squatters;
    }
};

TEST_F(SlotsTest, OnlySignedInConnectionsTakeTheTwentySlots) {
    setSignInWait(std::chrono::minutes(1));
    const auto squatters = squat(WebSocketServer::maxClients);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < WebSocketServer::maxClients; ++i)
        clients.push_back(signedIn(name(i), "1234"));
    EXPECT_EQ(m_server->signedInCount(), WebSocketServer::maxClients);

    std::unique_ptr<TestClient> late = connectClient();
    late->send(SyncMessageV2::hello("client_21", std::nullopt, "d21"));
    EXPECT_EQ(late->expect(SyncMessageV2Type::error).errorMessage(), "Server full: max 20 clients reached");
    EXPECT_TRUE(late->waitClosed());

    // A squatter's sign-in is refused before its password is looked at.
    const Json refused = squatters.front()->signIn(name(WebSocketServer::maxClients), "1234");
    EXPECT_EQ(refused["success"], false);
    EXPECT_EQ(refused["errorMessage"], "Server full: max 20 clients reached");
    EXPECT_TRUE(squatters.front()->waitClosed());

    clients.front()->socket().close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server->signedInCount() == 19; }, test::loadedWaitMs));
    EXPECT_TRUE(signedIn(name(WebSocketServer::maxClients), "1234")->isOpen());
}

TEST_F(SlotsTest, AConnectionThatDoesNotSignInWithinTheWaitIsClosed) {
    // The wait is taken when a connection is accepted. The signers get one that a sign-in on a loaded machine
    // meets; the rest a short one, which a failed sign-in after a good one starts again.
    constexpr std::chrono::milliseconds signersWait = std::chrono::seconds(5);
    setSignInWait(signersWait);
    QElapsedTimer sinceSignersConnected;
    sinceSignersConnected.start();
    const std::unique_ptr<TestClient> signer = signedIn(name(0), "1234");
    const std::unique_ptr<TestClient> signsInThenFails = signedIn(name(1), "1234");

    setSignInWait(std::chrono::milliseconds(600));
    EXPECT_EQ(signsInThenFails->signIn(name(1), "0000")["success"], false);
    const std::unique_ptr<TestClient> silent = connectClient();
    const std::unique_ptr<TestClient> pinger = connectClient();
    pinger->send(SyncMessageV2::hello(QStringLiteral("squatter"), std::nullopt, QStringLiteral("s")));
    pinger->send(SyncMessageV2::ping());

    struct Case {
        const char* name;
        TestClient* client;
    };
    for (const Case& c : {Case{"never says hello", silent.get()}, Case{"says hello and pings", pinger.get()},
                          Case{"signs in, then fails a sign-in", signsInThenFails.get()}})
        EXPECT_TRUE(c.client->waitClosed(30'000)) << c.name;
    QTest::qWait(std::max<qint64>(0, signersWait.count() + 500 - sinceSignersConnected.elapsed()));
    EXPECT_TRUE(signer->isOpen()) << "signed in within its wait";
}

// However many there are: they run out together and are closed a few at a time.
TEST_F(SlotsTest, EveryConnectionOfAFloodIsClosedWhenItsTimeRunsOut) {
    // Signed in under a wait a loaded machine meets; the flood's is short.
    setSignInWait(std::chrono::minutes(1));
    const std::unique_ptr<TestClient> signedInClient = signedIn(name(0), "1234");
    setSignInWait(std::chrono::milliseconds(600));
    std::vector<std::unique_ptr<TestClient>> flood;
    for (int i = 0; i < 60; ++i)
        flood.push_back(connectClient());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::none_of(flood.begin(), flood.end(), [](const auto& c) { return c->isOpen(); }); },
        loadedWaitMs));
    EXPECT_TRUE(signedInClient->isOpen());
}

// The frames sent right behind the sign-in are all answered, in order, and so is a frame only a signed-in
// connection may send.
TEST_F(SlotsTest, FramesRightBehindTheSignInAreAllAnswered) {
    setSignInWait(std::chrono::minutes(1));
    const std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    client->send(SyncMessageV2::authRequest(name(0), "1234"));
    constexpr int pings = 200;
    for (int i = 0; i < pings; ++i)
        client->send(SyncMessageV2::ping());
    EXPECT_EQ(client->expect(SyncMessageV2Type::authResponse).payload().value_or(Json())["success"], true);
    for (int i = 0; i < pings; ++i)
        ASSERT_EQ(client->expect(SyncMessageV2Type::pong).type(), SyncMessageV2Type::pong) << "pong " << i;
    SyncMessageFields large = SyncMessageV2::fresh(SyncMessageV2Type::ping);
    large.payload = Json{{"pad", std::string(32 * 1024, 'x')}};
    client->send(SyncMessageV2(large));
    client->expect(SyncMessageV2Type::pong);
    EXPECT_TRUE(client->isOpen());
}

// The idle limit of six minutes, on a clock that moving the time of day does not move, and counting only
// what a signed-in connection sends.
TEST_F(SlotsTest, TheIdleCheckIsNotFooledByPingsOrAClockSetBack) {
    setSignInWait(std::chrono::hours(1));
    struct Case {
        const char* name;
        bool signIn;
        bool pingsAtFiveMinutes;
        bool clockSetBackAnHour;
        bool staysAtSixMinutes;
    };
    const Case cases[] = {
        {"signed in and silent", true, false, false, false},
        {"signed in and silent, the clock set back an hour", true, false, true, false},
        {"only said hello, pings", false, true, false, false},
        {"signed in, pings", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TestClient> client =
            c.signIn ? signedIn(name(0), "1234") : std::move(squat(1).front());
        if (c.clockSetBackAnHour)
            setClock(-3600);
        advance(5 * 60);
        if (c.pingsAtFiveMinutes) {
            client->send(SyncMessageV2::ping());
            client->expect(SyncMessageV2Type::pong);
        }
        advance(60);
        EXPECT_EQ(!client->waitClosed(c.staysAtSixMinutes ? 300 : 5000), c.staysAtSixMinutes);
    }
}

class ThrottleTest : public SyncServerTest {
protected:
    ThrottleTest() {
        addUser("u1", "ana", "1234", UserRole::cashier, {BrixoModules::pos});
        // The guesses wait longer than the fixture's wait for a sign-in.
        setSignInWait(std::chrono::minutes(1));
    }
};

// Eight guesses over eight connections at once are answered one after another, the sixth a first wait
// after the fifth, each later one the longest wait after the one before.
TEST_F(ThrottleTest, GuessesOverManyConnectionsWaitTheirTurn) {
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(connectClient());
        clients.back()->hello(std::nullopt, QStringLiteral("guess-%1").arg(i));
    }
    QElapsedTimer clock;
    clock.start();
    for (const auto& client : clients)
        client->send(SyncMessageV2::authRequest("ana", "0000"));
    std::vector<qint64> answeredAt(clients.size(), -1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (std::size_t i = 0; i < clients.size(); ++i)
                if (answeredAt[i] < 0 && clients[i]->hasFrame()) {
                    answeredAt[i] = clock.elapsed();
                    EXPECT_EQ(clients[i]
                                  ->expect(SyncMessageV2Type::authResponse)
                                  .payload()
                                  .value_or(Json())["errorMessage"],
                              "Invalid credentials");
                }
            return std::count(answeredAt.begin(), answeredAt.end(), -1) == 0;
        },
        20'000));
    std::sort(answeredAt.begin(), answeredAt.end());
    // The fixture's waits: 600 ms first, 1200 ms the longest; a timer may end a millisecond early.
    const qint64 minimumGap[] = {0, 0, 0, 0, 0, 599, 1199, 1199};
    for (std::size_t i = 1; i < answeredAt.size(); ++i)
        EXPECT_GE(answeredAt[i] - answeredAt[i - 1], minimumGap[i]) << "answer " << i + 1;

    // The right password waits its turn too, then starts the address afresh.
    EXPECT_EQ(clients.front()->signIn("ana", "1234")["success"], true);
    QElapsedTimer fresh;
    fresh.start();
    EXPECT_EQ(clients.back()->signIn("ana", "0000")["success"], false);
    EXPECT_LT(fresh.elapsed(), 600);
}

} // namespace
} // namespace brixo::test
