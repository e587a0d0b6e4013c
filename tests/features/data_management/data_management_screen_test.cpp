/*
 * Shows the data management view in a real window, drives it through its buttons' object names and
 * checks layout, retry, format dialog and exports. A test calls show(), which waits until no tile
 * is loading, then openDialog() and press(), and then polls, because the effects arrive through
 * the event loop. CSV texts end in the recording sharer, workbook paths come from the fixture's
 * chooser, and finished exports are read back as audit entries. Tests that export or load a tile
 * end by requiring that the QML engine gave no warnings.
 */
#include "core/l10n/l10n.h"
#include "core/theme/brixo_theme.h"
#include "data_management_fixture.h"
#include "features/data_management/data_exports.h"
#include "features/data_management/data_set_tables.h"
#include "screen_harness.h"
#include "signal_waits.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Statically linked QML modules must be imported by hand; without these lines the linker can drop
// them and the import in show() would not resolve.
Q_IMPORT_QML_PLUGIN(Brixo_DataManagementPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Brixo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Brixo_L10nPlugin)

namespace brixo::test {
namespace {

// The data tab over a server PC's file, exporting through the fixture's chooser and sharer.
class DataManagementScreenTest : public testing::Test {
protected:
    // The expected dialog and snackbar texts are Spanish, so the language is set before a test
    // builds its window.
    DataManagementScreenTest() { setCurrentLanguage(AppLanguage::es); }
    // The theme is one instance for the whole process, so a dark mode left behind would reach the
    // next test.
    ~DataManagementScreenTest() override { BrixoTheme::instance()->setMode(QStringLiteral("light")); }

    // Gives a null pointer when the window cannot be made, which callers must check. The view uses
    // pointers to this object's members, and the tests keep the window in a local, so it goes
    // before they do.
    std::unique_ptr<QQuickWindow> show(int width) {
        auto window = harness.show("import Brixo.DataManagement",
                                   "SnackbarHost { id: bars }\n"
                                   "DataManagementView { objectName: 'dataView'; anchors.fill: parent; "
                                   "repositories: testRepositories; exports: testExports; snackbars: bars }",
                                   {{"testRepositories", QVariant::fromValue(&f.repositories)},
                                    {"testExports", QVariant::fromValue(&exports)}},
                                   {width, 800});
        // loaded() needs a live window, so a failed one skips the wait.
        if (window) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return loaded(*window); }, 10000));
        }
        return window;
    }

    // The model holds a list of tile states, and one "loading" among them is enough to answer
    // false. A tile in "error" counts as loaded.
    static bool loaded(QQuickWindow& window) {
        QObject* model =
            ScreenHarness::findNamed(window.contentItem(), "dataView")->property("model").value<QObject*>();
        return !model->property("states").toStringList().contains("loading");
    }
    // Also waits for the other tiles to settle, so a test can check a healthy tile right after
    // this turns true.
    static bool failedTile(QQuickWindow& window) {
        QObject* model =
            ScreenHarness::findNamed(window.contentItem(), "dataView")->property("model").value<QObject*>();
        return model->property("states").toStringList().contains("error") && loaded(window);
    }
    // Looks for the tile first and then inside it, since the tiles use the same object names for
    // their buttons. Answers null when either is missing.
    static QQuickItem* tileControl(QQuickWindow& window, const char* tile, const char* control) {
        QQuickItem* item = ScreenHarness::findNamed(window.contentItem(), QString("tile_") + tile);
        return item ? ScreenHarness::findNamed(item, control) : nullptr;
    }
    // Presses the tile's "Exportar" and answers the dialog's message once it shows.
    QString openDialog(QQuickWindow& window, const char* tile) {
        // A missing or hidden button gives an empty text, so the caller's comparison fails instead
        // of the process crashing.
        QQuickItem* button = tileControl(window, tile, "exportButton");
        if (button == nullptr || !button->isVisible())
            return {};
        // Emits the signal directly, so the button need not be scrolled into view or hit by a
        // pointer.
        QMetaObject::invokeMethod(button, "clicked");
        QQuickItem* message = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                // Searched again at each poll, because the message item may not exist until the
                // dialog opens.
                message = ScreenHarness::findNamed(window.contentItem(), "formatMessage");
                return message && message->isVisible();
            },
            5000);
        return shown ? message->property("text").toString() : QString();
    }
    // A fatal assertion needs a void function and leaves only this helper; the calling test runs
    // on.
    static void press(QQuickWindow& window, const char* name) {
        QQuickItem* button = ScreenHarness::findNamed(window.contentItem(), name);
        ASSERT_NE(button, nullptr) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }

    ScreenHarness harness;
    DataManagementFixture f;
    // The exports object owns this sharer through the unique_ptr below; the raw pointer is kept to
    // read the shared texts. It must be declared before exports, whose initialiser wraps it, and f
    // must come before both uses of its members.
    RecordingSharer* sharer = new RecordingSharer;
    DataExports exports{f.chooser, f.scope.audit, std::unique_ptr<TextSharer>(sharer)};
    QTemporaryDir folder;
};

TEST_F(DataManagementScreenTest, SectionsStackBelow1024AndAlternateInTwoColumnsFrom1024) {
    f.fillEveryTable();
    // 900 lies below the switch to two columns, and 1024 is the first width that has them.
    for (const int width : {400, 900, 1024, 1280}) {
        SCOPED_TRACE(width);
        auto window = show(width);
        ASSERT_TRUE(window);
        QList<QQuickItem*> sections;
        for (int index = 0; index < 4; ++index)
            sections.append(
                ScreenHarness::findNamed(window->contentItem(), QStringLiteral("dataSection%1").arg(index)));
        ASSERT_FALSE(sections.contains(nullptr));
        // Scene coordinates make sections comparable even when they have different parents.
        const auto at = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)); };
        if (width < 1024) {
            for (int index = 1; index < 4; ++index) {
                EXPECT_EQ(at(sections[index]).x(), at(sections[0]).x());
                EXPECT_GT(at(sections[index]).y(), at(sections[index - 1]).y());
            }
        } else {
            // Sections 0 and 2 share the left column and 1 and 3 the right, so reading order runs
            // across before it runs down.
            EXPECT_EQ(at(sections[2]).x(), at(sections[0]).x());
            EXPECT_GT(at(sections[2]).y(), at(sections[0]).y());
            EXPECT_EQ(at(sections[3]).x(), at(sections[1]).x());
            EXPECT_GT(at(sections[3]).y(), at(sections[1]).y());
            // The one pixel of slack lets columns that touch, or whose widths are rounded, still
            // count as side by side.
            EXPECT_GT(at(sections[1]).x(), at(sections[0]).x() + sections[0]->width() - 1);
            EXPECT_EQ(at(sections[1]).y(), at(sections[0]).y());
        }
        int tiles = 0;
        for (const QString& key : dataSetKeys()) {
            // The temporary byte array lives until the end of this statement, long enough for the
            // call that reads its pointer.
            QQuickItem* button = tileControl(*window, key.toLatin1().constData(), "exportButton");
            tiles += button && button->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(tiles, 21);
        // The boundary width is checked for layout only; the other three give a picture in each
        // mode, six in all.
        if (width != 1024) {
            for (const char* mode : {"light", "dark"}) {
                BrixoTheme::instance()->setMode(QString::fromLatin1(mode));
                EXPECT_TRUE(ScreenHarness::screenshot(
                    *window, QStringLiteral("data_management_%1_%2").arg(width).arg(mode)));
            }
            BrixoTheme::instance()->setMode(QStringLiteral("light"));
        }
    }
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(DataManagementScreenTest, AFailingDataSetOffersOnlyItsOwnRetry) {
    // Dropped before the view exists, so the very first load of this one tile fails while the
    // others can still read their tables.
    f.scope.db.execute("DROP TABLE exchange_rates");
    auto window = show(900);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failedTile(*window); }, 10000));
    EXPECT_TRUE(tileControl(*window, "exchange_rates", "retryButton")->isVisible());
    EXPECT_FALSE(tileControl(*window, "exchange_rates", "exportButton")->isVisible());
    EXPECT_FALSE(tileControl(*window, "currencies", "retryButton")->isVisible());
    EXPECT_TRUE(tileControl(*window, "currencies", "exportButton")->isVisible());
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(DataManagementScreenTest, TheDialogCountsWhatIsStoredAndCancelExportsNothing) {
    auto window = show(900);
    ASSERT_TRUE(window);
    EXPECT_EQ(openDialog(*window, "products"),
              "Selecciona el formato para exportar \"Productos\" (0 registros).");
    EXPECT_TRUE(ScreenHarness::screenshot(*window, "data_management_dialog"));
    press(*window, "cancelButton");
    // The dialog may hide its message or destroy it, and either counts as closed.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* message = ScreenHarness::findNamed(window->contentItem(), "formatMessage");
            return message == nullptr || !message->isVisible();
        }, test::loadedWaitMs));
    EXPECT_TRUE(sharer->texts.isEmpty());
    EXPECT_TRUE(f.chooser.suggestedNames.isEmpty());
    EXPECT_TRUE(f.exportEntries().isEmpty());

    // A product stored after the tile loaded is counted and exported.
    f.scope.db.addProduct("p1", 3);
    EXPECT_EQ(openDialog(*window, "products"),
              "Selecciona el formato para exportar \"Productos\" (1 registros).");
    press(*window, "csvButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sharer->texts.size() == 1; }, test::loadedWaitMs));
    // The header and one product make two records, and no line break follows the last one.
    EXPECT_EQ(sharer->texts[0].split("\r\n").size(), 2);
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

TEST_F(DataManagementScreenTest, EachExportIsRecordedAndReportedInASnackbar) {
    auto window = show(900);
    ASSERT_TRUE(window);
    for (int round = 0; round < 2; ++round) {
        openDialog(*window, "products");
        press(*window, "csvButton");
        // Waiting for round + 1 entries lets one export finish before the next begins. An empty
        // table is still exported and recorded, with a count of 0.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.exportEntries().size() == round + 1; }, test::loadedWaitMs));
    }
    EXPECT_EQ(f.exportEntries(),
              QStringList({"products Productos exportados: 0", "products Productos exportados: 0"}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ScreenHarness::findText(window->contentItem(), "Productos exportados correctamente"); }, test::loadedWaitMs));

    // The folder "missing" is never created, so the workbook cannot be written there.
    f.chooser.answer = folder.filePath("missing/productos.xlsx");
    openDialog(*window, "products");
    press(*window, "xlsxButton");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Only the start of the message is compared, as the reason after it comes from the
            // failure.
            QQuickItem* shown = ScreenHarness::findShown(window->contentItem(), [](QQuickItem* item) {
                return item->property("text").toString().startsWith("Error exportando Productos: ");
            });
            return shown != nullptr;
        }, test::loadedWaitMs));
    EXPECT_EQ(f.exportEntries().size(), 2) << "a failed export is not recorded";
    EXPECT_TRUE(ScreenHarness::warnings().isEmpty()) << ScreenHarness::warnings().join('\n').toStdString();
}

} // namespace
} // namespace brixo::test
