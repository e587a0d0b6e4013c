/*
 * Checks the measures of the profile page at different widths and the handling of avatar files.
 * The layout test calls plain functions. The AvatarTest cases make small pictures in a temporary
 * directory, hand them to AvatarChooser through choose(), and compare the emitted message, the
 * stored avatar_path and the content of the avatars folder. The last test covers the way back,
 * from a stored value to a file.
 */
#include "audit_summaries.h"
#include "core/components/avatar_files.h"
#include "features/users/avatar_chooser.h"
#include "features/users/profile_layout.h"
#include "users_fixture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace brixo {
namespace {

TEST(ProfileLayoutTest, CompactBelow600CardsFrom600TwoColumnsFrom1024) {
    // The pairs 599/600 and 1023/1024 pin the limits to the exact pixel: 600 already leaves the
    // compact layout, 1024 already has two columns.
    const struct {
        double width;
        ProfileLayout layout;
    } cases[] = {
        {320, {true, 8, 12, 1}},    {599, {true, 8, 12, 1}},    {600, {false, 16, 16, 1}},
        {1023, {false, 16, 16, 1}}, {1024, {false, 16, 16, 2}}, {1600, {false, 16, 16, 2}},
    };
    for (const auto& rule : cases) {
        SCOPED_TRACE(rule.width);
        EXPECT_EQ(profileLayout(rule.width), rule.layout);
    }
    // The width jumps at 800: from there it is fixed at 600, while 799 still takes 95 percent,
    // about 759. The dialog is therefore wider just below the limit than at it.
    EXPECT_DOUBLE_EQ(profileDialogWidth(800), 600);
    EXPECT_DOUBLE_EQ(profileDialogWidth(1400), 600);
    EXPECT_DOUBLE_EQ(profileDialogWidth(799), 799 * 0.95);
}

class AvatarTest : public test::UsersFixture {
protected:
    AvatarTest() { QDir().mkpath(folder()); }

    [[nodiscard]] QString folder() const { return QDir(m_dir.path()).filePath("avatars"); }
    [[nodiscard]] QString picture(const QString& name, Qt::GlobalColor color = Qt::red) const {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(m_dir.path()).filePath(name);
        // The format comes from the suffix, "a.jpg" giving "JPG", so content and extension agree.
        // The temporary byte array lives until the end of the full expression, which keeps the
        // pointer valid during save().
        EXPECT_TRUE(image.save(path, QFileInfo(name).suffix().toUpper().toLatin1().constData()));
        return path;
    }
    // A failed ASSERT here leaves only this helper, and the calling test carries on.
    void touch(const QString& path) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // Folders are listed too because one test puts a folder where an avatar file would go. Sorting
    // by name makes the result comparable with a fixed list.
    [[nodiscard]] QStringList files() const {
        return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    [[nodiscard]] QString stored() {
        return dao::textValue(scope.db.scalar("SELECT avatar_path FROM users WHERE id = 'a1'"));
    }
    // The message of saved or failed.
    QString choose(const QString& path) {
        // Both spies are local, so each call reports its own signals and none from an earlier
        // choice. A failure takes precedence over a saved message.
        QSignalSpy saved(&chooser, &AvatarChooser::saved);
        QSignalSpy failed(&chooser, &AvatarChooser::failed);
        test::resultOf(chooser.chooseFile("a1", path));
        if (!failed.isEmpty())
            return "failed: " + failed.front().front().toString();
        return saved.isEmpty() ? QString("<nothing>") : saved.front().front().toString();
    }

    // Must stay above the chooser, whose initialiser calls folder() and so needs the temporary
    // directory to exist.
    QTemporaryDir m_dir;
    AvatarChooser chooser{providers, scope.audit, folder()};
};

TEST_F(AvatarTest, ANewPictureReplacesTheUsersFileAndNobodyElses) {
    QSignalSpy announcements(&auth, &AuthSession::authStateChanges);
    touch(QDir(folder()).filePath("user_b2.png"));
    // This name begins with "user_a1" but has no dot after it. Removing old avatars by that prefix
    // alone would delete it.
    touch(QDir(folder()).filePath("user_a1x"));

    EXPECT_EQ(choose(picture("a.jpg")), "Avatar updated");
    EXPECT_EQ(stored(), "user_a1.jpg");
    EXPECT_EQ(choose(picture("b.png")), "Avatar updated");
    EXPECT_EQ(stored(), "user_a1.png");
    // The earlier user_a1.jpg is gone although the new file has another extension, so a user keeps
    // a single avatar file.
    EXPECT_EQ(files(), (QStringList{"user_a1.png", "user_a1x", "user_b2.png"}));

    // Picking the current avatar file keeps the picture.
    EXPECT_EQ(choose(QDir(folder()).filePath("user_a1.png")), "Avatar updated");
    // Source and target are the same file here. Deleting the old avatar before reading the new one
    // would lose the picture, so the file must still decode.
    EXPECT_FALSE(QImage(QDir(folder()).filePath("user_a1.png")).isNull());
    EXPECT_EQ(files(), (QStringList{"user_a1.png", "user_a1x", "user_b2.png"}));

    EXPECT_EQ(dao::textValue(scope.db.scalar(
                  "SELECT action || ' ' || entity_type || ' ' || entity_id || ' ' || details FROM audit_logs "
                  "WHERE entity_type = 'user_avatar' ORDER BY rowid DESC LIMIT 1")),
              "update user_avatar a1 Avatar actualizado");
    EXPECT_EQ(test::auditSummaries(scope.db, "user_avatar").last(), "Avatar actualizado");
    // A new avatar must not be announced as a change of the signed-in session.
    EXPECT_EQ(announcements.count(), 0);
}

TEST_F(AvatarTest, RefusalsAndFailuresKeepTheOldPictureAndValue) {
    // A valid picture is stored first, so that there is something for the failures below to leave
    // untouched.
    ASSERT_EQ(choose(picture("b.png")), "Avatar updated");
    const QString text = QDir(m_dir.path()).filePath("notes.txt");
    touch(text);
    // The extension is right but the content is text. It is refused like notes.txt, so the
    // extension alone does not get a file accepted.
    const QString fakePng = QDir(m_dir.path()).filePath("fake.png");
    touch(fakePng);
    for (const QString& path : {text, fakePng}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(choose(path).startsWith("failed: Could not load the image: "));
    }
    // A folder in the way of the target: the rename fails.
    QDir(folder()).mkdir("user_a1.bmp");
    // The message has another prefix than the refusals above: this picture can be read, and the
    // failure comes later, when it is put in place.
    EXPECT_TRUE(choose(picture("c.bmp")).startsWith("failed: Error: "));
    EXPECT_EQ(stored(), "user_a1.png");
    // Besides the blocking folder only the old avatar remains, so the failed attempt leaves no
    // partial file behind.
    EXPECT_EQ(files(), (QStringList{"user_a1.bmp", "user_a1.png"}));
}

TEST_F(AvatarTest, AStoredValueOpensOnlyItsNameInTheAvatarsFolder) {
    const QString inside = QDir(folder()).filePath("user_a1.png");
    touch(inside);
    // This file really exists one level above the avatars folder, so following "../secret.png" as
    // a path would find it and fail the test.
    touch(QDir(m_dir.path()).filePath("secret.png"));
    // Full paths with either kind of separator are reduced to their last part, so both long
    // examples give user_a1.png in the current folder. Values without a usable name, and names
    // with no file in the folder such as user_b2.png, give an empty result.
    const struct {
        const char* stored;
        QString file;
    } cases[] = {
        {"user_a1.png", inside},
        {"/home/someone/.local/share/Brixo/avatars/user_a1.png", inside},
        {"C:\\Users\\ana\\AppData\\Roaming\\Brixo\\avatars\\user_a1.png", inside},
        {"../secret.png", {}},
        {"..", {}},
        {"", {}},
        {"avatars/", {}},
        {"user_b2.png", {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stored);
        EXPECT_EQ(resolveAvatarFile(folder(), entry.stored), entry.file);
    }
}

} // namespace
} // namespace brixo
