/*
 * Sends plain HTTP requests to a running sync server and checks the status, body, content type and
 * cross-origin headers that come back. The base fixture supplies the server, its port and its
 * database; request() turns one exchange into an HttpAnswer, which the tests compare with the rows
 * they wrote beforehand. The image test also follows the server's character counter across each
 * request.
 */
#include "data/converters/images_list_converter.h"
#include "signal_waits.h"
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

    // Names are compared without regard to case, as HTTP header names are, and the first match
    // wins. An absent header gives an empty array, so a comparison with an expected value fails.
    [[nodiscard]] QByteArray header(const char* name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

class HttpRoutesTest : public SyncServerTest {
protected:
    // A proxy set on the machine must not come between the test and the loopback address.
    HttpRoutesTest() { m_network.setProxy(QNetworkProxy::NoProxy); }

    HttpAnswer request(const QByteArray& method, const QString& path) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path)));
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method));
        // The wait keeps the event loop running, which the reply needs in order to finish. A
        // timeout is recorded but does not stop the function; the status then reads as 0.
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, test::loadedWaitMs));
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
    // Connected but without a hello, so the count below is 2 and not 3.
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

// Only the images stored in product and ingredient rows are served; the path's parts are looked up, never
// opened, so a path that climbs out of a folder finds nothing.
TEST_F(HttpRoutesTest, TheImageRouteServesTheStoredImagesOfARow) {
    const QByteArray png("\x89PNG\r\n\x1a\n-png", 11);
    const QByteArray jpeg("\xFF\xD8\xFF\xE0-jpeg", 9);
    // The length is given because the array holds zero bytes: 4 for RIFF, 4 for the size, 8 for
    // the rest. Without it the array would end before the first zero, after five bytes.
    const QByteArray webp("RIFF\x10\0\0\0WEBPVP8 ", 16);
    m_db.addProduct("p1", 1);
    m_db.execute(QStringLiteral("UPDATE products SET images = ? WHERE id = 'p1'"),
                 {ImagesListConverter::toSql({png, jpeg})});
    m_db.addProduct("p2", 1);
    m_db.execute(QStringLiteral("UPDATE products SET images = ? WHERE id = 'p2'"),
                 {ImagesListConverter::toSql({QByteArray("GI", 2), QByteArray("GIF89a")})});
    m_db.addIngredient("i1", 1);
    m_db.execute(QStringLiteral("UPDATE ingredients SET images = ? WHERE id = 'i1'"),
                 {ImagesListConverter::toSql({webp})});
    m_db.addProduct("p3", 1);

    struct Case {
        const char* path;
        int status;
        QByteArray body;
        const char* type;
    };
    // The last part is the index into the row's list. One that is no number, such as x, gives
    // image 0, and parts after the index are ignored, while -1 is answered with 500. An index past
    // the end, a row without images and a table other than the two served give 404. The content
    // type follows the leading bytes: GI is too short to be recognised, GIF89a is enough.
    const Case cases[] = {
        {"/api/images/product/p1/0", 200, png, "image/png"},
        {"/api/images/product/p1/1", 200, jpeg, "image/jpeg"},
        {"/api/images/product/p1/2", 404, {}, nullptr},
        {"/api/images/product/p1/x", 200, png, "image/png"},
        {"/api/images/product/p1/1/more", 200, jpeg, "image/jpeg"},
        {"/api/images/product/p1", 404, {}, nullptr},
        {"/api/images/product/p2/0", 200, QByteArray("GI", 2), "application/octet-stream"},
        {"/api/images/product/p2/1", 200, QByteArray("GIF89a"), "image/gif"},
        {"/api/images/ingredient/i1/0", 200, webp, "image/webp"},
        {"/api/images/product/p3/0", 404, {}, nullptr},
        {"/api/images/category/p1/0", 404, {}, nullptr},
        {"/api/images/product/-1/0", 404, {}, nullptr},
        {"/api/images/product/p1/-1", 500, {}, nullptr},
        {"/api/images/product/..%2F..%2Fetc%2Fpasswd/0", 404, {}, nullptr},
        {"/api/images/product/../../../etc/passwd/0", 404, {}, nullptr},
    };
    qint64 served = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The counter is read around each request: it must grow by the body alone, so by 0 for a
        // 404 and not by the length of the headers.
        const qint64 before = m_server->charactersSent();
        const HttpAnswer answer = request("GET", QString::fromLatin1(c.path));
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        expectCors(answer);
        if (c.type) {
            EXPECT_EQ(answer.header("Content-Type"), c.type);
        }
        EXPECT_EQ(m_server->charactersSent() - before, c.body.size());
        served += c.body.size();
    }
    EXPECT_GT(served, 0);
}

} // namespace
} // namespace brixo::test
