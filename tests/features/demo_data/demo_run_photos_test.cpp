// A demo run with its picture services on a local stub: portraits in list order, the fall-back pictures when
// the services are gone, and no request with the switch off.
#include "core/services/timer_durations.h"
#include "data/converters/date_time_converter.h"
#include "data/converters/images_list_converter.h"
#include "demo_run_fixture.h"
#include "features/demo_data/mock_image.h"
#include "local_http_server.h"

#include <QDir>
#include <QFile>

namespace brixo::test {
namespace {

// The base constructor has already filled in the photos-off config; this one then overrides the
// endpoints and the switch.
class DemoRunPhotosTest : public DemoRunFixture {
protected:
    DemoRunPhotosTest() {
        // A short limit keeps runs with unanswered requests quick. The setting is not part of the
        // fixture, so the destructor puts the defaults back for the tests that follow.
        setTimerDurations(TimerDurations{.mockPhotoRequest = std::chrono::milliseconds(300)});
        // All four services share one address, so the stub tells them apart by path alone.
        const QUrl base = stub.url({});
        config.endpoints = {base, base, base, base};
        config.downloadPhotos = true;
    }
    ~DemoRunPhotosTest() override { setTimerDurations({}); }

    // A file that cannot be opened gives an empty array, which then fails the caller's check on
    // its beginning.
    QByteArray avatarFile(const QString& userName) {
        const QString stored = text("SELECT avatar_path FROM users WHERE name = ?", {userName});
        EXPECT_EQ(stored, "user_" + text("SELECT id FROM users WHERE name = ?", {userName}) + ".jpg");
        QFile file(QDir(avatars.path()).filePath(stored));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    LocalHttpServer stub;
};

TEST_F(DemoRunPhotosTest, UsersWithoutAnAvatarTakePortraitsInListOrder) {
    // Kept users are read newest first: Bea, who has a portrait, then the administrator.
    db.execute(
        "INSERT INTO users (id, name, password, role, avatar_path, created_at) VALUES ('bea', 'Bea', 'x', "
        "'cashier', 'user_bea.png', ?)",
        {dateTimeToSeconds(local("2026-02-01 08:00"))});
    // Only portrait requests get a picture. The prefix "/300?img=" is 9 characters long, so mid(9)
    // leaves the number, and each body names the portrait it stands for.
    stub.serveFallback([](const QString& path) {
        if (!path.startsWith("/300?img="))
            return LocalHttpServer::Response{.status = 404};
        return LocalHttpServer::Response{.body = "portrait " + path.mid(9).toUtf8() + QByteArray(500, '.')};
    });
    generate();
    EXPECT_EQ(text("SELECT avatar_path FROM users WHERE id = 'bea'"), "user_bea.png");
    // Bea uses up no number: the administrator takes 1 and the staff 2 to 6 in the order of their
    // creation.
    const struct {
        const char* user;
        const char* portrait;
    } expected[] = {{"Ana Admin", "portrait 1"},     {"Olivia Bennett", "portrait 2"},
                    {"Marcus Reyes", "portrait 3"},  {"Hannah Kim", "portrait 4"},
                    {"Diego Alvarez", "portrait 5"}, {"Samuel Okafor", "portrait 6"}};
    // The dot closes the number, so "portrait 1" cannot be mistaken for "portrait 10".
    for (const auto& e : expected)
        EXPECT_TRUE(avatarFile(e.user).startsWith(QByteArray(e.portrait) + '.')) << e.user;
    // No stray temporary file is left beside the portraits.
    EXPECT_EQ(QDir(avatars.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

TEST_F(DemoRunPhotosTest, WithTheServicesGoneTheRunUsesGeneratedPicturesAndGivesNoAvatar) {
    // Closed before the run, so that every request fails, not just some.
    stub.close();
    generate();
    EXPECT_EQ(text("SELECT COUNT(*) FROM users WHERE avatar_path IS NOT NULL"), "0");
    const std::vector<SqlRow> images = db.run([](Connection& connection) {
        return connection.select(
            "SELECT images FROM ingredients WHERE images IS NOT NULL ORDER BY rowid LIMIT 1");
    });
    ASSERT_EQ(images.size(), 1u);
    // The query leaves out NULL, so the value is a blob and std::get does not throw.
    const QList<QByteArray> stored = ImagesListConverter::fromSql(std::get<QByteArray>(images[0].value(0)));
    ASSERT_EQ(stored.size(), 1);
    // The BMP signature and the size are those of a picture from mockImageBytes().
    EXPECT_TRUE(stored[0].startsWith("BM"));
    EXPECT_EQ(stored[0].size(), 27702);
}

TEST_F(DemoRunPhotosTest, DownloadedPicturesReplaceTheGeneratedOnes) {
    // Only this path has an answer set. The second ingredient, whose picture has none, falls back
    // to the generated one with seed 2.
    stub.serve("/ingredients_250x250/coffee-beans.jpg",
               LocalHttpServer::Response{.body = QByteArray(600, 'c')});
    generate();
    const QString stored = cellText(db.scalar("SELECT images FROM ingredients WHERE code = 'ING-0001'"));
    const QList<QByteArray> images = ImagesListConverter::fromSql(
        std::get<QByteArray>(db.scalar("SELECT images FROM ingredients WHERE code = 'ING-0001'")));
    // The first ingredient drew a picture (its roll was not 0) and took the downloaded one.
    EXPECT_EQ(images, QList<QByteArray>{QByteArray(600, 'c')}) << stored.toStdString();
    const QList<QByteArray> second = ImagesListConverter::fromSql(
        std::get<QByteArray>(db.scalar("SELECT images FROM ingredients WHERE code = 'ING-0002'")));
    EXPECT_EQ(second, QList<QByteArray>{mockImageBytes(2)});
}

TEST_F(DemoRunPhotosTest, WithTheSwitchOffNoRequestIsSent) {
    // The endpoints still point to the stub, so a request sent despite the switch would be
    // recorded.
    config.downloadPhotos = false;
    generate();
    EXPECT_TRUE(stub.requests().isEmpty());
}

} // namespace
} // namespace brixo::test
