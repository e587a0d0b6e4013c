/*
 * Checks the list of pictures a user builds by picking, dropping, moving and removing files. Files
 * are read asynchronously, so the tests write real ones to a temporary folder and wait for
 * imagesChanged or loadFailed before looking at the list. Order matters throughout, because the
 * first picture is the main one.
 */
#include "core/components/image_picker_model.h"
#include "core/forms/form_control.h"
#include "signal_waits.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo {
namespace {

QStringList namesOf(const ImagePickerModel& picker) {
    QStringList names;
    for (const PlatformImage& image : picker.images())
        names.append(image.name);
    return names;
}

class ImagePickerModelTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "image_picker_model_test";
        static char* argv[] = {name, nullptr};
        // Left undeleted on purpose of lifetime: the application stays until the process ends, and
        // static argc and argv stay with it.
        new QCoreApplication(argc, argv);
    }

    // The file is closed when the local QFile goes out of scope, so its bytes are on disk before
    // the picker gets the URL. One byte is enough, as these tests look at names and not at picture
    // content.
    QUrl file(const QString& name, const QByteArray& bytes = "x") {
        QFile out(m_dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(out.fileName());
    }

    // Adds the files and waits for the list to change. A read that ends before the picker awaits it changes
    // the list inside the call, so the spy listens first and a change already seen counts.
    void addAndWait(void (ImagePickerModel::*add)(const QList<QUrl>&), const QList<QUrl>& files) {
        QSignalSpy changed(&m_picker, &ImagePickerModel::imagesChanged);
        (m_picker.*add)(files);
        // Runs the event loop until a change is seen or the time is up. It returns at the first
        // change, so the tests rely on the files of one call arriving together.
        EXPECT_TRUE(QTest::qWaitFor([&changed] { return !changed.isEmpty(); }, test::loadedWaitMs));
    }

    // Members are destroyed in reverse order: the picker goes first, while its control and the
    // folder still exist.
    QTemporaryDir m_dir;
    FormControl m_control;
    ImagePickerModel m_picker;
};

TEST_F(ImagePickerModelTest, DropKeepsImageFilesInDropOrderAfterTheExistingOnes) {
    m_picker.setControl(&m_control);
    addAndWait(&ImagePickerModel::addPicked, {file("first.jpg")});
    // The extension is compared without regard to case, so b.PNG stays. The text file and the SVG
    // are skipped without holding back the others.
    addAndWait(&ImagePickerModel::addDropped,
               {file("b.PNG"), file("notes.txt"), file("logo.svg"), file("a.webp")});
    EXPECT_EQ(namesOf(m_picker), (QStringList{"first.jpg", "b.PNG", "a.webp"}));
}

// A drop is all or nothing: ok.png can be read, but the missing file beside it keeps both out of
// the list.
TEST_F(ImagePickerModelTest, AnUnreadableDropAddsNothingAndReportsTheFailure) {
    m_picker.setControl(&m_control);
    QSignalSpy failed(&m_picker, &ImagePickerModel::loadFailed);
    m_picker.addDropped({file("ok.png"), QUrl::fromLocalFile(m_dir.filePath("missing.png"))});
    ASSERT_TRUE(QTest::qWaitFor([&failed] { return !failed.isEmpty(); }, test::loadedWaitMs));
    EXPECT_TRUE(failed.first().first().toString().startsWith("No se pudieron cargar las imágenes: "));
    EXPECT_TRUE(m_picker.images().isEmpty());
}

TEST_F(ImagePickerModelTest, MoveAndRemoveChangeWhichPictureIsMain) {
    m_picker.setControl(&m_control);
    addAndWait(&ImagePickerModel::addPicked, {file("a.png"), file("b.png"), file("c.png")});
    // Takes the picture out of position 2 and inserts it at 0. The others shift by one; it is not
    // a swap, which would give c, b, a.
    m_picker.move(2, 0);
    EXPECT_EQ(namesOf(m_picker), (QStringList{"c.png", "a.png", "b.png"}))
        << "the last tile moved first is main";
    m_picker.remove(0);
    EXPECT_EQ(namesOf(m_picker), (QStringList{"a.png", "b.png"}));
    m_picker.remove(5);
    EXPECT_EQ(m_picker.images().size(), 2) << "a position outside the list changes nothing";
}

} // namespace
} // namespace brixo
