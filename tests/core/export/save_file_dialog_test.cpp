/*
 * Tests how a save location is proposed, chosen and confirmed. Two tests check the path functions
 * alone. The others load the real QML dialog in a window and bind it to a SaveFileRequests object:
 * ask() starts a request, the dialog opens, clicks on its items answer it, and the waiting
 * coroutine stores the result in m_answer. HOME must point to the temporary folder before the
 * window loads.
 */
#include "core/export/save_file_requests.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

// The QML modules are linked statically. Without these references the linker could drop their
// plugins, and the import in SetUp would fail.
Q_IMPORT_QML_PLUGIN(Brixo_ExportPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_FormsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo {
namespace {

using test::ScreenHarness;

TEST(SaveLocationTest, TheProposedFolderExistsOrIsTheHomeFolder) {
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents"));
    EXPECT_EQ(proposedSaveFolder(documents, home.path()), documents) << "a missing documents folder is made";
    EXPECT_TRUE(QDir(documents).exists());
    EXPECT_EQ(proposedSaveFolder(documents, home.path()), documents) << "an existing one is kept";

    // A plain file stands where a folder would be needed, so creating file/Documents fails
    // whatever rights the user has.
    QFile blocker(home.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_EQ(proposedSaveFolder(home.filePath(QStringLiteral("file/Documents")), home.path()), home.path())
        << "a documents folder that cannot be made gives the home folder";
    EXPECT_EQ(proposedSaveFolder(QString(), home.path()), home.path());
}

TEST(SaveLocationTest, ATypedFullPathIsTakenAsItIs) {
    struct Case {
        QString folder;
        QString name;
        QString path;
    };
    // Spaces around the name are trimmed, a full path replaces the folder, and ".." is resolved:
    // "../ventas.pdf" in /home/ana/Documents gives /home/ana/ventas.pdf. A blank name gives an
    // empty path instead of the folder itself.
    const Case cases[] = {
        {"/home/ana/Documents", "ventas.pdf", "/home/ana/Documents/ventas.pdf"},
        {"/home/ana/Documents", "  ventas.pdf ", "/home/ana/Documents/ventas.pdf"},
        {"/home/ana/Documents", "/tmp/otra/ventas.pdf", "/tmp/otra/ventas.pdf"},
        {"/home/ana/Documents", "mes/ventas.pdf", "/home/ana/Documents/mes/ventas.pdf"},
        {"/home/ana/Documents/", "../ventas.pdf", "/home/ana/ventas.pdf"},
        {"/home/ana/Documents", "  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(chosenSavePath(c.folder, c.name), c.path);
    }
}

// The outer optional stays empty until an answer arrives; an empty inner one then means a cancel.
// Requests and answer are references, so both must outlive the task.
QCoro::Task<> choose(SaveFileRequests& requests, QString name,
                     std::optional<std::optional<QString>>& answer) {
    // Asked before the co_await: GCC 12 destroys the temporaries of a co_await expression twice.
    QCoro::Task<std::optional<QString>> asking =
        requests.chooseSaveLocation(QStringLiteral("Guardar archivo PDF"), std::move(name));
    answer = co_await std::move(asking);
}

// The application's save dialog over a home folder of its own, without a documents folder.
class SaveFileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The configuration folder moves along with HOME, because a user-dirs.dirs file in the
        // real one could send the documents folder elsewhere.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
        m_window = m_harness.show("import Brixo.Export",
                                  "SaveFileDialog { objectName: 'host'; anchors.fill: parent; "
                                  "requests: testRequests }",
                                  {{QStringLiteral("testRequests"), QVariant::fromValue(&m_requests)}});
        ASSERT_TRUE(m_window);
    }
    void TearDown() override {
        // The language is shared by the whole process, so a test that changes it must not leave it
        // to the next one.
        setCurrentLanguage(AppLanguage::en);
        EXPECT_TRUE(ScreenHarness::warnings().isEmpty())
            << ScreenHarness::warnings().join('\n').toStdString();
    }

    // Asks for a file of that name and waits for the dialog.
    void ask(const QString& name) {
        // The old answer is cleared first; otherwise answered() would return at once with the
        // result of the previous request.
        m_answer.reset();
        m_running = choose(m_requests, name, m_answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogOpen(); }, test::loadedWaitMs));
    }
    [[nodiscard]] bool dialogOpen() const {
        QObject* dialog = m_window->findChild<QObject*>(QStringLiteral("saveFileDialog"));
        return dialog && dialog->property("opened").toBool();
    }
    [[nodiscard]] QQuickItem* shown(const char* name) const {
        return ScreenHarness::findShown(m_window->contentItem(), [name](QQuickItem* item) {
            return item->objectName() == QLatin1String(name);
        });
    }
    // The assertion leaves only this helper, not the test that called it. The wait lets the dialog
    // react to the click before the next check.
    void press(const char* name) {
        QQuickItem* item = shown(name);
        ASSERT_TRUE(item) << name;
        ScreenHarness::click(*m_window, item);
        QTest::qWait(300);
    }
    // Handles events until the outer optional is filled. A timeout also returns nullopt, like a
    // cancel, but is recorded as a failure.
    [[nodiscard]] std::optional<QString> answered() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_answer.has_value(); }, test::loadedWaitMs));
        return m_answer.value_or(std::nullopt);
    }
    [[nodiscard]] QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }

    // Members are destroyed in reverse order: the window goes before the requests object its QML
    // is bound to, and the temporary folder goes last.
    QTemporaryDir m_home;
    ScreenHarness m_harness;
    SaveFileRequests m_requests;
    std::unique_ptr<QQuickWindow> m_window;
    std::optional<std::optional<QString>> m_answer;
    QCoro::Task<> m_running;
};

TEST_F(SaveFileDialogTest, AFreshHomeGetsItsDocumentsFolderAndAFullPathIsTakenAsTyped) {
    ask(QStringLiteral("ventas.pdf"));
    EXPECT_EQ(shown("saveFileFolder")->property("text").toString(), documents());
    EXPECT_TRUE(QDir(documents()).exists());
    EXPECT_EQ(shown("saveFileName")->property("text").toString(), "ventas.pdf");
    press("saveFileConfirm");
    EXPECT_EQ(answered(), documents() + "/ventas.pdf");
    EXPECT_FALSE(dialogOpen());

    // The folder "caja" does not exist. The dialog only reports the path and leaves writing to its
    // caller, so the path still comes back as typed.
    const QString elsewhere = m_home.filePath(QStringLiteral("caja/ventas.pdf"));
    ask(QStringLiteral("ventas.pdf"));
    shown("saveFileName")->setProperty("text", elsewhere);
    press("saveFileConfirm");
    EXPECT_EQ(answered(), elsewhere);

    ask(QStringLiteral("ventas.pdf"));
    press("saveFileCancel");
    EXPECT_EQ(answered(), std::nullopt);
}

TEST_F(SaveFileDialogTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
    ASSERT_TRUE(QDir().mkpath(documents()));
    QFile existing(documents() + "/ventas.pdf");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // An empty file is enough, as only its existence calls for the question.
    existing.close();
    // The window was loaded in SetUp, so the dialog has to follow a language change made while it
    // is up.
    setCurrentLanguage(AppLanguage::es);
    const AppLocalizations& texts = currentL10n();

    ask(QStringLiteral("ventas.pdf"));
    EXPECT_EQ(shown("saveFileFolder")->property("label").toString(), texts.saveFileFolder());
    EXPECT_TRUE(ScreenHarness::findText(m_window->contentItem(), texts.commonSave()));
    press("saveFileConfirm");
    const QString question = texts.saveFileReplaceMessage(documents() + "/ventas.pdf");
    ASSERT_TRUE(ScreenHarness::findText(m_window->contentItem(), question));
    ScreenHarness::click(*m_window, ScreenHarness::findText(m_window->contentItem(), texts.commonCancel()));
    QTest::qWait(300);
    // Had the click cancelled the save dialog instead of the question, the answer would now hold
    // an empty inner value.
    EXPECT_FALSE(m_answer.has_value()) << "keeping the file leaves the dialog open";
    EXPECT_TRUE(dialogOpen());

    press("saveFileConfirm");
    QQuickItem* replace = ScreenHarness::findText(m_window->contentItem(), texts.saveFileReplace());
    ASSERT_TRUE(replace);
    ScreenHarness::click(*m_window, replace);
    EXPECT_EQ(answered(), documents() + "/ventas.pdf");
}

} // namespace
} // namespace brixo
