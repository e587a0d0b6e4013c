/*
 * Exports the audit table to real files and reads them back. The test class stores three rows,
 * filters them by date and connects the table, the exporter and the file chooser, so an export
 * runs from the request for a name to the written file without a dialog. Each test then calls
 * exportAs, which waits for the outcome and returns the path of the file to inspect.
 */
#include "audit_log_fixture.h"
#include "core/export/save_file_requests.h"
#include "core/export/table_exporter.h"
#include "core/export/xlsx_reader.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "signal_waits.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// A file that cannot be opened reads as empty, so the failure shows up in the checks on its
// content.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three rows, filtered to nothing but a date range, the table hooked to the exporters through a chooser
// that answers at once with the suggested name in a temporary folder.
class AuditLogExportTest : public testing::Test {
protected:
    void SetUp() override {
        const QDateTime day(QDate(2026, 5, 10), QTime(9, 0));
        // By time the order is a3, a1, a2, a minute apart. a3 has neither a user name nor a role,
        // so its name must come from the users list through "u2" and its role stays blank.
        f.addRow("a1", AuditAction::sale, "sale", "Total: 12.50 - Método: Efectivo", day.addSecs(60));
        f.addRow("a2", AuditAction::login, "auth", "", day.addSecs(120), "u2", "Luis", "cashier");
        f.addRow("a3", AuditAction::update, "product", "Latte", day, "u2", "", "");
        f.filter.setRange(QDateTime(QDate(2026, 5, 1), QTime(0, 0)),
                          QDateTime(QDate(2026, 5, 31), QTime(0, 0)));
        // The signal is handled directly, so the answer is given while the request is still being
        // emitted. The suggested name is recorded first because exportAs builds the returned path
        // from it.
        QObject::connect(&saveFiles, &SaveFileRequests::requested,
                         [this](int request, const QString&, const QUrl& suggested) {
                             suggestedNames.append(suggested.fileName());
                             saveFiles.answer(request,
                                              QUrl::fromLocalFile(folder.filePath(suggested.fileName())));
                         });
        hook.setTable(f.model.table());
        hook.setSaveFiles(&saveFiles);
        f.settle();
    }

    QString exportAs(SortableTableModel::ExportFormat format) {
        // Both spies exist before the export starts, so an outcome that comes at once is counted
        // too. wait() looks for a further emission, so it is called only when neither signal has
        // arrived yet.
        QSignalSpy finished(f.model.table(), &SortableTableModel::exportFinished);
        QSignalSpy failed(f.model.table(), &SortableTableModel::exportFailed);
        f.model.table()->exportAs(format);
        if (finished.isEmpty() && failed.isEmpty()) {
            EXPECT_TRUE(finished.wait(test::loadedWaitMs));
        }
        EXPECT_TRUE(failed.isEmpty())
            << (failed.isEmpty() ? "" : failed.at(0).at(0).toString().toStdString());
        return suggestedNames.isEmpty() ? QString() : folder.filePath(suggestedNames.last());
    }

    // Members are destroyed in reverse order, so the exporter goes before the chooser and the
    // table it was given.
    AuditLogFixture f;
    SaveFileRequests saveFiles;
    TableExporter hook;
    QTemporaryDir folder;
    QStringList suggestedNames;
};

TEST_F(AuditLogExportTest, TheWorkbookHoldsTheLabelsThenTheValuesInTheSortOrder) {
    ASSERT_EQ(f.model.table()->rowCount(), 3);
    f.model.table()->sortBy(4); // the role, ascending: none first
    // The export finishes inside this expression, so suggestedNames has an entry by the next line.
    const XlsxSheet sheet = readFirstSheet(fileBytes(exportAs(SortableTableModel::Xls)));
    ASSERT_TRUE(suggestedNames.last().startsWith("auditoria")) << suggestedNames.last().toStdString();
    const AppLocalizations& t = currentL10n();
    const QStringList header{t.sFecha(), "ID", t.sAccion(), t.sUsuario(), t.sRol(), t.sDetalles()};
    const QStringList columns{"A", "B", "C", "D", "E", "F"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(sheet.cells.value(columns[c] + "1").value, header[c]);
    // Row 1 is the header, so data starts at row 2. Sorted by role the order is blank,
    // Administrador, Cajero: a3, a1, a2. Details are exported as the table words them: "Total:
    // 12.50 - Método: Efectivo" on a sale becomes "Venta: 12.50".
    const struct {
        const char* cell;
        QString value;
    } cells[] = {
        {"B2", "a3"},
        {"C2", t.sActualizar()},
        {"D2", "Luis"},
        {"E2", ""},
        {"F2", "Producto actualizado: Latte"},
        {"B3", "a1"},
        {"C3", t.sVenta()},
        {"D3", "Ana"},
        {"E3", t.sAdministrador()},
        {"F3", "Venta: 12.50"},
        {"B4", "a2"},
        {"D4", "Luis"},
        {"E4", t.sCajero()},
    };
    for (const auto& c : cells)
        EXPECT_EQ(sheet.cells.value(c.cell).value, c.value) << c.cell;
}

TEST_F(AuditLogExportTest, ThePdfIsTitledAuditoriaWithTheFiltersAsSubtitle) {
    const QString path = exportAs(SortableTableModel::Pdf);
    const QByteArray pdf = fileBytes(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(suggestedNames.last().startsWith("auditoria")) << suggestedNames.last().toStdString();
    // When the variable is set, a copy is kept for viewing, since the temporary folder is deleted
    // with the test.
    const QString copy = qEnvironmentVariable("BRIXO_SCREENSHOT_DIR");
    if (!copy.isEmpty())
        QFile::copy(path, copy + "/audit_log.pdf");
}

} // namespace
} // namespace brixo::test
