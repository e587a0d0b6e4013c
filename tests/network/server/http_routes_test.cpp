#include "sync_server_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>

namespace brixo::test {
namespace {

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    [[nodiscard]] QByteArray header(const char* name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

class HttpRoutesTest : public SyncServerTest {
protected:
    HttpRoutesTest() { m_network.setProxy(QNetworkProxy::NoProxy); }

    HttpAnswer request(const QByteArray& method, const QString& path) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path)));
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method));
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                reply->rawHeaderPairs()};
    }

    QNetworkAccessManager m_network;
};

void expectCors(const HttpAnswer& answer) {
    EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(answer.header("Access-Control-Allow-Methods"), "GET, POST, OPTIONS");
    EXPECT_EQ(answer.header("Access-Control-Allow-Headers"), "Content-Type");
}

TEST_F(HttpRoutesTest, OptionsAnswersNoContentWithTheCorsHeaders) {
    const HttpAnswer answer = request("OPTIONS", "/api/status");
    EXPECT_EQ(answer.status, 204);
    EXPECT_TRUE(answer.body.isEmpty());
    expectCors(answer);
}

TEST_F(HttpRoutesTest, TheStatusCountsEveryClientThatSaidHello) {
    addUser("u1", "ana", "1234", UserRole::cashier, {BrixoModules::pos});
    std::unique_ptr<TestClient> signedInClient = signedIn("ana", "1234");
    std::unique_ptr<TestClient> greeted = connectClient();
    greeted->hello();
    std::unique_ptr<TestClient> silent = connectClient();

    const HttpAnswer answer = request("GET", "/api/status");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"status":"ok","clients":2,"name":"Brixo Server"})");
    EXPECT_EQ(answer.header("Content-Type"), "application/json");
    expectCors(answer);
}

TEST_F(HttpRoutesTest, AnythingElseIsNotFound) {
    for (const char* path : {"/ws", "/api/statusx", "/api/images/product/p1/0", "/"}) {
        SCOPED_TRACE(path);
        const HttpAnswer answer = request("GET", QString::fromLatin1(path));
        EXPECT_EQ(answer.status, 404);
        expectCors(answer);
    }
    TestClient elsewhere(port(), QStringLiteral("/other"));
    EXPECT_FALSE(elsewhere.isOpen());
    EXPECT_EQ(m_server->clientCount(), 0);
}

} // namespace
} // namespace brixo::test
