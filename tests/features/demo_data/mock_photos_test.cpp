// The picture download against a local stub: the lookup, the tries of one name, the acceptance and failure
// rules, the batches and their limits.
#include "core/services/timer_durations.h"
#include "data/database/wait_for_task.h"
#include "features/demo_data/mock_photo_fetcher.h"
#include "local_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using Response = LocalHttpServer::Response;

// The default of 500 bytes lies above the 400 that an answer must exceed to be taken as a picture;
// the fill letter tells a test which answer it got.
Response picture(char fill, qsizetype size = 500, int delayMs = 0) {
    return Response{.body = QByteArray(size, fill), .delayMs = delayMs};
}

Response json(const QJsonObject& object) {
    return Response{.body = QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

QJsonObject entry(const char* from, const char* to) {
    return {{"from", from}, {"to", to}};
}

// Sets the time limits before a test body runs. The network is declared after the stub, so it is
// destroyed first, while the server it talks to still exists.
class MockPhotosTest : public testing::Test {
protected:
    // A limit the stub's answers meet on a loaded machine; the test of unanswered requests shortens it.
    MockPhotosTest() { setRequestLimit(std::chrono::seconds(10)); }
    // Replaces the whole set of durations, so the batch limit must be given again; 60 seconds
    // keeps it out of the way of other tests.
    static void setRequestLimit(std::chrono::milliseconds limit) {
        setTimerDurations(
            TimerDurations{.mockPhotoRequest = limit, .mockPhotoBatches = std::chrono::milliseconds(60'000)});
    }
    ~MockPhotosTest() override { setTimerDurations({}); }

    [[nodiscard]] PhotoEndpoints endpoints() const {
        const QUrl base = stub.url({});
        return {base, base, base, base};
    }
    // The tests count on nothing listening at this loopback port: the connection fails, unlike a
    // 404, which is an answer.
    [[nodiscard]] QUrl closed(const QString& path) const { return QUrl("http://127.0.0.1:9" + path); }
    // The requests after the encyclopedia lookups.
    [[nodiscard]] QStringList pictureRequests() const {
        QStringList paths;
        for (const QString& path : stub.requests())
            if (!path.startsWith("/w/api.php"))
                paths << path;
        return paths;
    }

    LocalHttpServer stub;
    PhotoNetwork network;
};

// The titles sent by one lookup, decoded.
QStringList lookupTitles(const QString& path) {
    // The query is taken apart while still encoded, so "%26" inside a title does not end the
    // parameter; decoding comes next and the split at "|" last.
    const QUrlQuery query(QUrl(path).query());
    return query.queryItemValue("titles", QUrl::FullyDecoded).split('|');
}

TEST_F(MockPhotosTest, TheLookupAsksFiftyTitlesAtATimeAndFollowsItsAliases) {
    const QString lead = stub.url("/lead/").toString();
    stub.serveFallback([&](const QString& path) {
        if (!path.startsWith("/w/api.php"))
            return Response{.status = 404};
        // "Coffee bean" is normalized to "Coffee Bean" and redirected to "Coffee seed", which has
        // a thumbnail. "h0" would need five steps to "h5"; "h4" and "h5" both have a picture, so
        // the result shows where the chain was cut. "Plain" has no thumbnail and must not appear.
        const QJsonObject query{
            {"normalized", QJsonArray{entry("Coffee bean", "Coffee Bean"), entry("h0", "h1")}},
            {"redirects", QJsonArray{entry("Coffee Bean", "Coffee seed"), entry("h1", "h2"),
                                     entry("h2", "h3"), entry("h3", "h4"), entry("h4", "h5")}},
            {"pages",
             QJsonArray{QJsonObject{{"title", "Coffee seed"},
                                    {"thumbnail", QJsonObject{{"source", lead + "seed.jpg"}}}},
                        QJsonObject{{"title", "h4"}, {"thumbnail", QJsonObject{{"source", lead + "h4.jpg"}}}},
                        QJsonObject{{"title", "h5"}, {"thumbnail", QJsonObject{{"source", lead + "h5.jpg"}}}},
                        QJsonObject{{"title", "Plain"}}}}};
        return json(QJsonObject{{"query", query}});
    });
    // The first of a pair is the key of the result, the second the title asked for.
    std::vector<std::pair<QString, QString>> titles;
    titles.emplace_back("Espresso Beans", "Coffee bean");
    titles.emplace_back("Deep", "h0");
    titles.emplace_back("Plain item", "Plain");
    // Adds 114 entries to the three above, 117 in all, for batches of 50, 50 and 17. Entry i
    // carries the number i; blanks, ampersand and slash need encoding.
    for (int i = 3; i < 117; ++i)
        titles.emplace_back(QString("Name %1").arg(i), QString("Title %1 & co/x").arg(i));

    const QHash<QString, QUrl> found = waitForTask(fetchWikiLeadImages(network, stub.url({}), titles));
    // "h0" reaches "h4" in four steps and stops there.
    EXPECT_EQ(found, (QHash<QString, QUrl>{{"Espresso Beans", QUrl(lead + "seed.jpg")},
                                           {"Deep", QUrl(lead + "h4.jpg")}}));

    ASSERT_EQ(stub.requests().size(), 3);
    const QList<int> sizes{50, 50, 17};
    for (int i = 0; i < 3; ++i) {
        const QString path = stub.requests()[i];
        ASSERT_TRUE(path.startsWith("/w/api.php?action=query&format=json&formatversion=2&prop=pageimages"
                                    "&pithumbsize=400&redirects=1&titles="))
            << path.toStdString();
        const QStringList sent = lookupTitles(path);
        EXPECT_EQ(sent.size(), sizes[i]);
        // Batches start at titles 0, 50 and 100, so the list's order is kept across requests.
        EXPECT_EQ(sent.front(), titles[static_cast<std::size_t>(i * 50)].second);
    }
    EXPECT_TRUE(stub.requests()[1].contains("Title%2050%20%26%20co%2Fx")) << stub.requests()[1].toStdString();
    for (const QByteArray& head : stub.requestHeads())
        EXPECT_TRUE(head.contains("\r\nUser-Agent: BrixoPOS/1.0 (mock data generator)\r\n"))
            << head.toStdString();
}

// A refused batch ends the lookup but keeps what the earlier batch found. The 500 carries valid
// JSON, so its status alone must end it; "<html>" comes without an error status, so there the
// parse must fail.
TEST_F(MockPhotosTest, TheLookupEndsAtAReplyOtherThan200OrThatIsNoJson) {
    for (const Response& refusal : {Response{.status = 500, .body = "{}"}, Response{.body = "<html>"}}) {
        LocalHttpServer server;
        int asked = 0;
        server.serveFallback([&](const QString&) {
            return ++asked == 1
                       ? json(QJsonObject{
                             {"query",
                              QJsonObject{
                                  {"pages",
                                   QJsonArray{QJsonObject{
                                       {"title", "A"},
                                       {"thumbnail", QJsonObject{{"source", "http://127.0.0.1:9/a"}}}}}}}}})
                       : refusal;
        });
        std::vector<std::pair<QString, QString>> titles;
        for (int i = 0; i < 117; ++i)
            titles.emplace_back(QString("N%1").arg(i), i == 0 ? QString("A") : QString("T%1").arg(i));
        const QHash<QString, QUrl> found = waitForTask(fetchWikiLeadImages(network, server.url({}), titles));
        EXPECT_EQ(found, (QHash<QString, QUrl>{{"N0", QUrl("http://127.0.0.1:9/a")}}));
        // 117 titles would take three requests; the third is not sent after the second is refused.
        EXPECT_EQ(server.requests().size(), 2);
    }
}

TEST_F(MockPhotosTest, ANameTriesItsSlugThenItsMediaFileThenItsLeadImage) {
    stub.serve("/lead/eggs.jpg", picture('e'));
    // Nothing is served at the slug or the media file of "Large Eggs", so the fetcher must go
    // through both before it reaches the lead image passed in here.
    MockPhotoFetcher fetcher(network, endpoints(), {{"Large Eggs", stub.url("/lead/eggs.jpg")}});
    EXPECT_EQ(waitForTask(fetcher.photo("Large Eggs")), QByteArray(500, 'e'));
    EXPECT_EQ(stub.requests(),
              (QStringList{"/ingredients_250x250/egg.jpg",
                           "/wiki/Special:FilePath/6-Pack-Chicken-Eggs.jpg?width=400", "/lead/eggs.jpg"}));

    stub.serve("/ingredients_250x250/brewed-coffee.jpg", picture('d'));
    // The slug has a picture, so the search ends there and the total rises by one, from three to
    // four.
    EXPECT_EQ(waitForTask(fetcher.photo("Drip Coffee")), QByteArray(500, 'd'));
    EXPECT_EQ(stub.requests().size(), 4);
    // A name the services do not know asks nothing.
    EXPECT_EQ(waitForTask(fetcher.photo("Unknown")), std::nullopt);
    EXPECT_EQ(stub.requests().size(), 4);
}

TEST_F(MockPhotosTest, PortraitsComeFromTheirNumberOneToSeventy) {
    MockPhotoFetcher fetcher(network, endpoints(), {});
    // The index wraps round at 70 and the numbers start at one: 69 gives 70, 70 gives 1 again, and
    // 141 leaves a remainder of 1, so 2. The answers do not matter and are dropped.
    for (int index : {0, 9, 69, 70, 141})
        (void)waitForTask(fetcher.avatar(index));
    EXPECT_EQ(stub.requests(),
              (QStringList{"/300?img=1", "/300?img=10", "/300?img=70", "/300?img=1", "/300?img=2"}));
}

TEST_F(MockPhotosTest, OnlyALargerAnswerIsTakenAndThreeFailuresInARowSwitchTheFetchOff) {
    // 401 and 400 bytes sit on either side of the limit. The 404 carries 900 bytes, so its status,
    // not its size, must be what refuses it.
    stub.serve("/big", picture('b', 401));
    stub.serve("/small", picture('s', 400));
    stub.serve("/missing", Response{.status = 404, .body = QByteArray(900, 'm')});
    const struct {
        const char* name;
        QStringList steps;
        bool disabled;
    } cases[] = {
        {"a small answer neither counts nor resets", {"fail", "fail", "/small", "/missing", "fail"}, true},
        {"a picture resets the count", {"fail", "fail", "/big", "fail", "fail"}, false},
        {"two failures only", {"fail", "fail"}, false},
    };
    // In the first case the count goes 1, 2, stays at 2 through the small answer and the 404, and
    // reaches 3. In the second "/big" sets it back to 0, and two more failures bring it to 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MockPhotoFetcher fetcher(network, endpoints(), {});
        for (const QString& step : c.steps) {
            const QUrl address = step == "fail" ? closed("/x") : stub.url(step);
            const std::optional<QByteArray> got = waitForTask(fetcher.tryGet(address));
            EXPECT_EQ(got.has_value(), step == "/big") << step.toStdString();
        }
        EXPECT_EQ(fetcher.disabled(), c.disabled);
        if (c.disabled) {
            // Once switched off, the fetcher must answer without asking. "Drip Coffee" has a slug
            // and would otherwise send a request.
            const qsizetype asked = stub.requests().size();
            EXPECT_EQ(waitForTask(fetcher.avatar(1)), std::nullopt);
            EXPECT_EQ(waitForTask(fetcher.photo("Drip Coffee")), std::nullopt);
            EXPECT_EQ(stub.requests().size(), asked);
        }
    }
    MockPhotoFetcher fetcher(network, endpoints(), {});
    EXPECT_EQ(waitForTask(fetcher.tryGet(std::nullopt)), std::nullopt);
}

TEST_F(MockPhotosTest, BatchesKeepSixteenInFlightInListOrder) {
    // Refusing the lookup leaves the names with their slug and media file. The delay holds
    // requests open so that they overlap and the stub can count them; "a" and "p" tell portraits
    // from other pictures.
    stub.serveFallback([](const QString& path) {
        return path.startsWith("/w/api.php") ? Response{.status = 404}
                                             : picture(path.contains("img=") ? 'a' : 'p', 500, 30);
    });
    const MockPhotos photos = waitForTask(fetchMockPhotos(endpoints()));
    EXPECT_EQ(photos.avatars.size(), 10);
    // Names with an image slug or a media file; the lookup found no lead images.
    EXPECT_EQ(photos.byKey.size(), 69);
    EXPECT_EQ(photos.first("ing:Espresso Beans"), QByteArray(500, 'p'));
    EXPECT_EQ(photos.first("prod:Local Honey Jar (12 oz)"), std::nullopt); // neither slug nor media file
    EXPECT_EQ(stub.mostInFlight(), 16);

    const QStringList paths = pictureRequests();
    // Requests sent together may arrive in a different order, so the first sixteen are compared as
    // a set: ten portraits, then the first six pictures of the list.
    const QSet<QString> firstBatch(paths.begin(), paths.begin() + 16);
    QSet<QString> expected;
    for (int img = 1; img <= 10; ++img)
        expected << QString("/300?img=%1").arg(img);
    for (const char* slug : {"coffee-beans", "coffee", "tea-bags", "garam-masala", "matcha-powder", "milk"})
        expected << QString("/ingredients_250x250/%1.jpg").arg(slug);
    EXPECT_EQ(firstBatch, expected);
}

TEST_F(MockPhotosTest, NoBatchStartsOnceTheBatchTimeHasPassed) {
    // The batch limit of 1 ms has passed by the time the first answers arrive after 20 ms. The
    // request limit stays long, so the sixteen requests under way still succeed.
    setTimerDurations(TimerDurations{.mockPhotoRequest = std::chrono::seconds(10),
                                     .mockPhotoBatches = std::chrono::milliseconds(1)});
    stub.serveFallback([](const QString& path) {
        return path.startsWith("/w/api.php") ? Response{.status = 404} : picture('p', 500, 20);
    });
    const MockPhotos photos = waitForTask(fetchMockPhotos(endpoints()));
    EXPECT_EQ(pictureRequests().size(), 16);
    EXPECT_EQ(photos.avatars.size(), 10);
    EXPECT_EQ(photos.byKey.size(), 6);
}

TEST_F(MockPhotosTest, TheBatchUnderWayFinishesAfterTheThirdFailureAndNoOtherStarts) {
    // Pictures are never answered: each request fails at its time limit.
    setRequestLimit(std::chrono::milliseconds(300));
    // The lookup is refused at once; the pictures wait out their 300 ms together. The batch limit
    // is still 60 seconds, so the stop comes from the failures.
    stub.serveFallback([](const QString& path) {
        return path.startsWith("/w/api.php") ? Response{.status = 404} : Response{.answer = false};
    });
    const MockPhotos photos = waitForTask(fetchMockPhotos(endpoints()));
    EXPECT_TRUE(photos.avatars.isEmpty());
    EXPECT_TRUE(photos.byKey.isEmpty());
    EXPECT_EQ(pictureRequests().size(), 16);
    // One lookup and sixteen pictures: at the third failure the other thirteen had already been
    // sent.
    EXPECT_EQ(stub.requests().size(), 17);
}

} // namespace
} // namespace brixo
