// Frames made to exhaust the server's reader, from a client on 127.0.0.1: a connection that has not signed
// in is held to small frames, a signed-in one to a bounded nesting and width, and the server goes on
// answering everybody. A frame that would take minutes to read or crash the reader is refused at once.
#include "data/database/heap_tuning.h"
#include "signal_waits.h"
#include "sync_server_fixture.h"

#include <QFile>
#include <QTest>
#include <functional>
#include <unistd.h>

namespace brixo::test {
namespace {

constexpr qint64 largeFrameLimit = 64 * 1024 * 1024;

QString repeated(const char* text, int count) {
    return QString::fromLatin1(text).repeated(count);
}

// A list nested `depth` levels deep.
QString nested(int depth) {
    return repeated("[", depth) + repeated("]", depth);
}

// One object of `keys` distinct keys.
QString wide(int keys) {
    QString text = QStringLiteral("{");
    for (int i = 0; i < keys; ++i)
        text += QStringLiteral("%1\"k%2\":0").arg(i == 0 ? "" : ",").arg(i);
    return text + QLatin1Char('}');
}

// A ping whose payload holds the value: the frame nests two levels deeper than the value.
QString pingWith(const QString& value) {
    return QStringLiteral(R"({"id":"m1","type":"ping","timestamp":"2024-05-01T10:00:00","payload":{"v":)") +
           value + QStringLiteral("}}");
}

// closed: the rest of a frame that large is still on its way when the server closes, and the reset that
// answers it may overtake the close frame and its code.
enum class Outcome { closedTooLarge, closed, refusedWith, answered };

struct FrameCase {
    const char* name;
    bool signedIn;
    std::function<QString()> frame;
    Outcome outcome;
    const char* error = "";
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

const FrameCase frameCases[] = {
    {"200 KB nested 100,000 deep before hello", false, [] { return nested(100'000); },
     Outcome::closedTooLarge},
    {"3.9 MB of 200,000 keys before hello", false, [] { return wide(200'000); }, Outcome::closed},
    {"16 KB nested 8,000 deep before hello", false, [] { return nested(8'000); }, Outcome::refusedWith,
     "JSON nested deeper than 64 levels"},
    {"1,001 keys before hello", false, [] { return wide(1'001); }, Outcome::refusedWith,
     "JSON object with more than 1000 keys"},
    {"nested 100,000 deep once signed in", true, [] { return pingWith(nested(100'000)); },
     Outcome::refusedWith, "JSON nested deeper than 64 levels"},
    {"200,000 keys once signed in", true, [] { return pingWith(wide(200'000)); }, Outcome::refusedWith,
     "JSON object with more than 1000 keys"},
    {"65 levels once signed in", true, [] { return pingWith(nested(63)); }, Outcome::refusedWith,
     "JSON nested deeper than 64 levels"},
    {"64 levels once signed in", true, [] { return pingWith(nested(62)); }, Outcome::answered},
    {"1,000 keys once signed in", true, [] { return pingWith(wide(1'000)); }, Outcome::answered},
};

class HostileFrameTest : public SyncServerTest, public testing::WithParamInterface<FrameCase> {
protected:
    HostileFrameTest()
        : SyncServerTest(largeFrameLimit) {
        addUser("u1", "ana", "1234", UserRole::cashier, {BrixoModules::pos});
    }
};

TEST_P(HostileFrameTest, IsRefusedAtOnceAndTheServerGoesOn) {
    const FrameCase& c = GetParam();
    std::unique_ptr<TestClient> client = c.signedIn ? signedIn("ana", "1234") : connectClient();
    client->sendText(c.frame());
    switch (c.outcome) {
    case Outcome::closedTooLarge:
        ASSERT_TRUE(client->waitClosed());
        EXPECT_EQ(client->socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        break;
    case Outcome::closed:
        EXPECT_TRUE(client->waitClosed());
        break;
    case Outcome::refusedWith:
        EXPECT_EQ(client->expect(SyncMessageV2Type::error).errorMessage(), c.error);
        EXPECT_TRUE(client->isOpen());
        break;
    case Outcome::answered:
        client->expect(SyncMessageV2Type::pong);
        break;
    }
    std::unique_ptr<TestClient> next = connectClient();
    next->hello();
    next->send(SyncMessageV2::ping());
    next->expect(SyncMessageV2Type::pong);
}

INSTANTIATE_TEST_SUITE_P(Frames, HostileFrameTest, testing::ValuesIn(frameCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
});

class FrameSizeTest : public SyncServerTest {
protected:
    FrameSizeTest() { addUser("u1", "ana", "1234", UserRole::cashier, {BrixoModules::pos}); }
};

// The sign-in lifts the limit to the signed-in one; a failed sign-in puts the small one back.
TEST_F(FrameSizeTest, TheLimitFollowsTheSignIn) {
    const QString signInSized =
        pingWith(QLatin1Char('"') + QString(20 * 1024, QLatin1Char('x')) + QLatin1Char('"'));
    std::unique_ptr<TestClient> client = signedIn("ana", "1234");
    client->sendText(signInSized);
    client->expect(SyncMessageV2Type::pong);

    EXPECT_EQ(client->signIn("ana", "0000")["success"], false);
    client->sendText(signInSized);
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
}

TEST_F(FrameSizeTest, AFrameAboveTheSignedInLimitClosesItsConnection) {
    std::unique_ptr<TestClient> client = signedIn("ana", "1234");
    client->sendText(QString(smallFrameLimit + 1, QLatin1Char('x')));
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_server->clientCount() == 0; }, test::loadedWaitMs));
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

class LargeFrameMemoryTest : public SyncServerTest {
protected:
    LargeFrameMemoryTest()
        : SyncServerTest(largeFrameLimit) {
        addUser("u1", "ana", "1234", UserRole::cashier, {BrixoModules::pos});
        // As the application keeps its freed heap.
        keepFreedHeapForReuse();
    }
};

// Half a million small objects make a frame of 4 MB and a tree of some 50 MB in small pieces, which the
// heap would otherwise keep for good.
TEST_F(LargeFrameMemoryTest, MemoryIsGivenBackAfterLargeFrames) {
    std::unique_ptr<TestClient> client = signedIn("ana", "1234");
    const QString frame =
        pingWith(QLatin1Char('[') + repeated(R"({"a":1},)", 500'000) + QStringLiteral("{}]"));
    const qint64 before = residentBytes();
    for (int i = 0; i < 4; ++i) {
        client->sendText(frame);
        client->expect(SyncMessageV2Type::pong);
    }
    QTest::qWait(100);
    const qint64 grown = residentBytes() - before;
    EXPECT_LT(grown, 32 * 1024 * 1024) << grown / (1024 * 1024) << " MB kept";
}

} // namespace
} // namespace brixo::test
