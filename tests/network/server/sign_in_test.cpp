/*
 * Checks how the sync server answers sign-ins: the exact payload of a refusal and of a success,
 * the loss of an earlier sign-in, the name a connection is listed under and the growing wait after
 * repeated failures. The tests talk to a running server over sockets through TestClient, while
 * listed names and the client count are read straight from the server object.
 */
#include "sync_server_fixture.h"
#include "signal_waits.h"

#include <QElapsedTimer>
#include <QTest>

namespace brixo::test {
namespace {

class SignInTest : public SyncServerTest {
protected:
    // The base constructor has already started the server, so these rows reach a running one. Two
    // areas exist but the user gets only a2, which lets the success answer show that areas are
    // picked per user.
    SignInTest() {
        m_db.addArea("a1");
        m_db.addArea("a2");
        addUser("u1", "ana", "1234", UserRole::waiter,
                {BrixoModules::pos, BrixoModules::comandas, BrixoModules::dashboard});
        m_db.execute("INSERT INTO user_areas (id, user_id, area_id) VALUES ('ua1', 'u1', 'a2')");
    }

    // Builds the frame by hand, since SyncMessageV2::authRequest takes a name and a password and
    // could not leave one out or send 1234 as a number.
    static SyncMessageV2 authRequestWith(std::optional<Json> payload) {
        SyncMessageFields fields = SyncMessageV2::fresh(SyncMessageV2Type::authRequest);
        fields.payload = std::move(payload);
        return SyncMessageV2(std::move(fields));
    }

    QString clientName(int index) const { return m_server->currentClients().at(index).name; }
};

TEST_F(SignInTest, AFailedSignInNamesWhatIsWrongAndTheRightOneThenSucceeds) {
    std::unique_ptr<TestClient> client = connectClient();
    const QString id = client->hello();
    struct Case {
        const char* name;
        std::optional<Json> payload;
        const char* error;
    };
    const Case cases[] = {
        {"no payload", std::nullopt, "Missing credentials"},
        {"no password", Json{{"username", "ana"}}, "Missing username or password"},
        {"empty user name", Json{{"username", ""}, {"password", "1234"}}, "Missing username or password"},
        {"password not a text", Json{{"username", "ana"}, {"password", 1234}},
         "Missing username or password"},
        {"wrong password", Json{{"username", "ana"}, {"password", "9999"}}, "Invalid credentials"},
        {"unknown user", Json{{"username", "bob"}, {"password", "1234"}}, "Invalid credentials"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->send(authRequestWith(c.payload));
        const Json answer = client->expect(SyncMessageV2Type::authResponse).payload().value_or(Json());
        // Comparing the dumps covers the whole payload, so a field added, or left out instead of
        // sent as null, fails the case too.
        EXPECT_EQ(answer.dump(),
                  Json({{"success", false}, {"token", nullptr}, {"errorMessage", c.error}, {"user", nullptr}})
                      .dump());
    }
    // Still the same connection after six refusals; its token is built from the id that helloAck
    // gave it.
    const Json answer = client->signIn("ana", "1234");
    EXPECT_EQ(answer.dump(), Json({{"success", true},
                                   {"token", ("token_" + id).toStdString()},
                                   {"errorMessage", nullptr},
                                   {"user",
                                    {{"id", "u1"},
                                     {"name", "ana"},
                                     {"role", "waiter"},
                                     {"modules", {"pos", "comandas", "dashboard"}},
                                     {"areaIds", {"a2"}}}}})
                                 .dump());
}

TEST_F(SignInTest, AFailedSignInSignsTheConnectionOut) {
    std::unique_ptr<TestClient> client = signedIn("ana", "1234");
    EXPECT_EQ(client->signIn("ana", "0000")["errorMessage"], "Invalid credentials");
    // The refusal alone would not show the sign-out; this request does, being turned away on a
    // connection that was signed in before.
    client->send(SyncMessageV2::snapshotRequest());
    EXPECT_EQ(client->expect(SyncMessageV2Type::error).errorMessage(), "Authentication required");
}

TEST_F(SignInTest, TheListedNameComesFromTheClientItsDeviceOrItsUser) {
    std::unique_ptr<TestClient> first = connectClient();
    first->hello(QStringLiteral("Caja 1"), "dev-a");
    first->socket().close();
    // The closed client must be off the list first, or the returning one would not be at index 0
    // below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server->clientCount() == 0; }, test::loadedWaitMs));

    std::unique_ptr<TestClient> returning = connectClient();
    returning->hello(QStringLiteral(""), "dev-a");
    std::unique_ptr<TestClient> unnamed = connectClient();
    unnamed->send(SyncMessageV2(SyncMessageV2::fresh(SyncMessageV2Type::hello)));
    unnamed->expect(SyncMessageV2Type::helloAck);
    EXPECT_EQ(clientName(0), "Caja 1");
    EXPECT_EQ(clientName(1), "Cliente");

    EXPECT_EQ(unnamed->signIn("ana", "1234")["success"], true);
    EXPECT_EQ(clientName(1), "ana");
}

TEST_F(SignInTest, RepeatedFailuresFromOneAddressAreAnsweredEverSlowerUntilASuccess) {
    // The guesses take longer than the fixture gives a connection to sign in.
    setSignInWait(std::chrono::minutes(1));
    // Connects only after the longer wait is set, as a connection takes it when accepted. The
    // three delays below alone add up to 600 + 1200 + 1200 = 3000 ms, the fixture's whole 3
    // seconds.
    std::unique_ptr<TestClient> client = connectClient();
    client->hello();
    const auto timedFailure = [&] {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(client->signIn("ana", "0000")["errorMessage"], "Invalid credentials");
        return timer.elapsed();
    };
    // The password check alone stays well below the fixture's first wait of 600 ms.
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(timedFailure(), 600) << "failure " << i + 1;
    // The sixth waits the first delay, the seventh twice that, the eighth no longer than the longest.
    EXPECT_GE(timedFailure(), 600);
    EXPECT_GE(timedFailure(), 1200);
    // Doubling once more would give 2400 ms; the fixture's maximum holds it at 1200, and the upper
    // bound tells the two apart.
    const qint64 capped = timedFailure();
    EXPECT_GE(capped, 1200);
    EXPECT_LT(capped, 2400);

    EXPECT_EQ(client->signIn("ana", "1234")["success"], true);
    // Quick again because the success cleared the earlier failures; otherwise this one would wait
    // 1200 ms like the eighth.
    EXPECT_LT(timedFailure(), 600);
}

} // namespace
} // namespace brixo::test
