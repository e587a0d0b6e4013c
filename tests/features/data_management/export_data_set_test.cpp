/*
 * Runs exportDataSet() against a scripted chooser and sharer and checks what is written, shared
 * and recorded. A workbook asks the chooser for a path, while a CSV text goes to the sharer with
 * its file name as subject. The result is true for a finished export, false for a cancelled one
 * and a failure when writing breaks, and only the first leaves an audit entry. Answers must be set
 * on the fixture before the export is started.
 */
#include "core/export/xlsx_reader.h"
#include "core/l10n/l10n.h"
#include "data_management_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// Twelve stock movements as their data set holds them.
DataSet twelveMovements() {
    // Each row has a text, a real and a text, so both cell types of a workbook occur. Twelve rows
    // under a header end at sheet row 13, with the id m11.
    DataSet data{{"ID", "Cantidad", "Fecha"}, {}};
    for (int index = 0; index < 12; ++index)
        data.rows.push_back(
            {QStringLiteral("m%1").arg(index), 2.5, QStringLiteral("2026-03-05T14:30:00.000")});
    return data;
}

class ExportDataSetTest : public testing::Test {
protected:
    ExportDataSetTest() { setCurrentLanguage(AppLanguage::es); }

    // Key and title stay the same in each call, so an entry always names stock movements, whatever
    // data is passed.
    bool exportAs(DataExportFormat format, DataSet data = twelveMovements()) {
        return resultOf(exportDataSet("stock_movements", std::move(data), format, currentL10n(),
                                      "Movimientos de Stock", f.services()));
    }

    DataManagementFixture f;
    QTemporaryDir folder;
};

TEST_F(ExportDataSetTest, AWorkbookIsNamedAfterTheLowerCasedTitleWithTheTitleAsSheet) {
    const QString path = folder.filePath("movimientos.xlsx");
    f.chooser.answer = path;
    EXPECT_TRUE(exportAs(DataExportFormat::xls));
    ASSERT_EQ(f.chooser.suggestedNames.size(), 1);
    // The thirteen digits differ from run to run, so the name is matched by a pattern. The title
    // is lower-cased but keeps its spaces.
    EXPECT_TRUE(QRegularExpression("^movimientos de stock_\\d{13}\\.xlsx$")
                    .match(f.chooser.suggestedNames[0])
                    .hasMatch())
        << f.chooser.suggestedNames[0].toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const XlsxSheet sheet = readFirstSheet(file.readAll());
    EXPECT_EQ(sheet.name, "Movimientos de Stock");
    EXPECT_EQ(sheet.cells.value("A1").value, "ID");
    EXPECT_EQ(sheet.cells.value("B13").type, "n");
    EXPECT_EQ(sheet.cells.value("C13").type, "s") << "a date-time stays a text";
    // The entry keeps the title's capitals and counts the data rows without the header.
    EXPECT_EQ(f.exportEntries(), QStringList{"stock_movements Movimientos de Stock exportados: 12"});
}

TEST_F(ExportDataSetTest, ACsvTextGoesToTheShareUnderItsSubject) {
    EXPECT_TRUE(exportAs(DataExportFormat::csv));
    ASSERT_EQ(f.sharer.subjects.size(), 1);
    EXPECT_TRUE(
        QRegularExpression("^movimientos de stock_\\d{13}\\.csv$").match(f.sharer.subjects[0]).hasMatch())
        << f.sharer.subjects[0].toStdString();
    const QStringList records = f.sharer.texts[0].split("\r\n");
    // One header and twelve rows; a line break after the last row would add an empty fourteenth
    // record.
    ASSERT_EQ(records.size(), 13);
    EXPECT_EQ(records[0], "ID,Cantidad,Fecha");
    EXPECT_EQ(records[12], "m11,2.5,2026-03-05T14:30:00.000");
    EXPECT_TRUE(f.chooser.suggestedNames.isEmpty()) << "no save dialog for CSV";
    EXPECT_EQ(f.exportEntries(), QStringList{"stock_movements Movimientos de Stock exportados: 12"});
}

TEST_F(ExportDataSetTest, AnEmptyDataSetExportsItsHeaderRowAlone) {
    // No rows is still a finished export: it answers true and is recorded with a count of 0.
    EXPECT_TRUE(exportAs(DataExportFormat::csv, DataSet{{"ID", "Nombre"}, {}}));
    EXPECT_EQ(f.sharer.texts, QStringList{"ID,Nombre"});
    EXPECT_EQ(f.exportEntries(), QStringList{"stock_movements Movimientos de Stock exportados: 0"});
}

// A cancelled dialog or share is no export: nothing written and nothing recorded.
TEST_F(ExportDataSetTest, ACancelRecordsNothing) {
    // An empty optional stands for a closed dialog, and accepts = false for a share that was
    // turned down; both make the export answer false.
    f.chooser.answer = std::nullopt;
    EXPECT_FALSE(exportAs(DataExportFormat::xls));
    f.sharer.accepts = false;
    EXPECT_FALSE(exportAs(DataExportFormat::csv));
    EXPECT_TRUE(f.exportEntries().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ExportDataSetTest, AFailingExportReachesTheCallerAndRecordsNothing) {
    // The parent folder does not exist, so opening the file fails. That reaches the caller as a
    // failure and not as false, which would look like a cancel.
    f.chooser.answer = folder.filePath("missing/movimientos.xlsx");
    const QString failure =
        failureOf(exportDataSet("stock_movements", twelveMovements(), DataExportFormat::xls, currentL10n(),
                                "Movimientos de Stock", f.services()));
    EXPECT_TRUE(failure.startsWith("cannot write")) << failure.toStdString();
    EXPECT_TRUE(f.exportEntries().isEmpty());
}

TEST_F(ExportDataSetTest, TheDesktopShareSavesTheTextWhereTheDialogAnswers) {
    const QString path = folder.filePath("datos.csv");
    // The sharer works through this chooser, as the changed answer further down shows, so the
    // chooser is declared first and outlives it.
    FixedChooser chooser(path);
    SaveDialogTextSharer share(chooser);
    EXPECT_TRUE(resultOf(share.shareText("ID,Nombre\r\n1,Café", "productos_1.csv")));
    EXPECT_EQ(chooser.suggestedNames, QStringList{"productos_1.csv"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the decoded bytes shows that the é was written as UTF-8 and the line break was
    // left as it was.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "ID,Nombre\r\n1,Café");
    chooser.answer = std::nullopt;
    EXPECT_FALSE(resultOf(share.shareText("x", "y.csv")));
}

} // namespace
} // namespace brixo::test
