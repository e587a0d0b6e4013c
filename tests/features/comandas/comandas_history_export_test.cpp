/*
 * Exports the filtered comanda history through the table's own export call and inspects the
 * workbook or PDF that lands on disk. The request for a file name is answered from inside its
 * signal, so an export runs from the menu action to the written file without a dialog. A last test
 * converts single values without any table.
 */
#include "comandas_fixture.h"
#include "core/export/pdf_exporter.h"
#include "core/export/save_file_requests.h"
#include "core/export/table_exporter.h"
#include "core/export/xlsx_reader.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"
#include "features/comandas/comandas_history_filter.h"
#include "features/comandas/comandas_history_model.h"
#include "signal_waits.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// A file that cannot be opened reads as empty, so a missing export fails in the checks on its
// contents.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The history of one pending comanda without a turn number and one ready one, filtered to pending, its
// table hooked to the exporters through the application's chooser, whose dialog answers at once with the
// suggested name in a temporary folder.
class ComandasHistoryExportTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QGuiApplication keeps using argc and argv for as long as it lives, so they are static;
        // the application itself lasts until the process ends.
        static int argc = 1;
        static char name[] = "comandas_history_export_test";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }

    void SetUp() override {
        // Set before the model is used, because headers and file names are later compared with
        // texts in the current language.
        setCurrentLanguage(AppLanguage::en);
        f.scope.db.addArea(QStringLiteral("kitchen"), QStringLiteral("Cocina"));
        f.openTurn();
        pending = f.addComanda(QStringLiteral("kitchen"), ComandaStatus::pendiente);
        f.addComanda(QStringLiteral("kitchen"), ComandaStatus::listo);
        // Clears the number after creation to reach the case of a comanda without one.
        f.scope.db.execute(QStringLiteral("UPDATE comandas SET turn_number = NULL WHERE id = ?"), {pending});
        model.setFilter(&filter);
        model.setRepositories(&f.repositories);
        model.setAreaCommands(&f.areaCommands);
        filter.setStatus(int(ComandaStatus::pendiente));
        QObject::connect(&saveFiles, &SaveFileRequests::requested,
                         [this](int request, const QString&, const QUrl& suggested) {
                             suggestedNames.append(suggested.fileName());
                             saveFiles.answer(request,
                                              QUrl::fromLocalFile(folder.filePath(suggested.fileName())));
                         });
        hook.setTable(model.table());
        hook.setSaveFiles(&saveFiles);
        f.settle();
    }

    // The path written by one export of the table's menu.
    QString exportAs(SortableTableModel::ExportFormat format) {
        // Both spies exist before the export starts, since it may finish before exportAs returns.
        QSignalSpy finished(model.table(), &SortableTableModel::exportFinished);
        QSignalSpy failed(model.table(), &SortableTableModel::exportFailed);
        model.table()->exportAs(format);
        // QSignalSpy::wait sees only signals that arrive after it is called, so waiting for one
        // that has already fired would run into the timeout.
        if (finished.isEmpty() && failed.isEmpty()) {
            EXPECT_TRUE(finished.wait(test::loadedWaitMs));
        }
        EXPECT_TRUE(failed.isEmpty())
            << (failed.isEmpty() ? "" : failed.at(0).at(0).toString().toStdString());
        return suggestedNames.isEmpty() ? QString() : folder.filePath(suggestedNames.last());
    }

    // Declared first and so destroyed last: the model was given pointers to its repositories and
    // area commands.
    ComandasFixture f;
    ComandasHistoryFilter filter;
    ComandasHistoryModel model;
    SaveFileRequests saveFiles;
    TableExporter hook;
    QTemporaryDir folder;
    QStringList suggestedNames;
    QString pending;
};

TEST_F(ComandasHistoryExportTest, TheWorkbookHoldsTurnNumberZeroAndTheStoredStatusOfTheShownRows) {
    // Two comandas are stored; one row shows that the filter is already in effect before the
    // export.
    ASSERT_EQ(model.table()->rowCount(), 1);
    const XlsxSheet sheet = readFirstSheet(fileBytes(exportAs(SortableTableModel::Xls)));
    ASSERT_TRUE(suggestedNames.last().startsWith("comandas_")) << suggestedNames.last().toStdString();
    EXPECT_EQ(sheet.name, "Datos");
    EXPECT_EQ(sheet.cells.value("A1").value, currentL10n().sComanda());
    // Type "n" marks a numeric cell in the workbook format, so the 0 is a number and not text.
    EXPECT_EQ(sheet.cells.value("A2").type, "n");
    EXPECT_EQ(sheet.cells.value("A2").value, "0") << "no turn number exports 0";
    // Column E is the fifth column, the status.
    EXPECT_EQ(sheet.cells.value("E2").value, "pendiente") << "the stored name, not the label";
    EXPECT_FALSE(sheet.cells.contains("A3")) << "only the rows the filter shows";
}

TEST_F(ComandasHistoryExportTest, ThePdfCarriesTheFilterDescriptionAsSubtitleAndInItsName) {
    const QString description = model.filterDescription();
    ASSERT_TRUE(description.contains(label(ComandaStatus::pendiente))) << description.toStdString();
    const QByteArray pdf = fileBytes(exportAs(SortableTableModel::Pdf));
    // A PDF file begins with this signature.
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(suggestedNames.last(),
              PdfExporter::fileName("comandas", QDate::currentDate(), description, currentL10n()));
    // Without this check the previous one would also pass if the description had no effect on the
    // name.
    EXPECT_NE(suggestedNames.last(),
              PdfExporter::fileName("comandas", QDate::currentDate(), {}, currentL10n()));
}

TEST(TableExportRows, EveryKindOfValueKeepsItsKind) {
    const QDateTime when(QDate(2026, 3, 5), QTime(18, 0));
    // A duration comes out as whole milliseconds, 1500 and not 1.5. std::get throws on the wrong
    // alternative, so each line below checks the kind along with the value.
    const ExportRow row = exportRow({SortValue(0.0), SortValue(QStringLiteral("listo")), SortValue(when),
                                     SortValue(std::chrono::milliseconds(1500))});
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(std::get<double>(row[0]), 0.0);
    EXPECT_EQ(std::get<QString>(row[1]), "listo");
    EXPECT_EQ(std::get<QDateTime>(row[2]), when);
    EXPECT_EQ(std::get<qint64>(row[3]), 1500);
}

} // namespace
} // namespace brixo::test
