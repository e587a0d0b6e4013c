/*
 * Drives the inventory stock table from database rows to shown texts, counts and exported files. A
 * test seeds rows, calls show() to build a model over the providers and wait for loading, then
 * changes the sort or the shared filter and reads cells back. For exports, the exporter asks for a
 * file through SaveFileRequests, the fixture answers with a path in a temporary folder, and the
 * written file is read from there. The filter belongs to the report providers and not to the
 * model, so it stays set when the model is replaced.
 */
#include "core/export/save_file_requests.h"
#include "core/export/table_exporter.h"
#include "core/export/xlsx_reader.h"
#include "core/l10n/app_localizations.h"
#include "features/reports/inventory_stock_table.h"
#include "features/reports/report_fixture.h"
#include "signal_waits.h"

#include <QDate>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace brixo {
namespace {

// A file that can't be opened gives empty bytes, so the failure shows up in the caller's checks on
// the content.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The table over the report providers of a real database, hooked to the exporters through a chooser that
// answers at once with the suggested name in a temporary folder.
class InventoryStockTableTest : public test::ReportTest {
protected:
    // The lambda answers inside the signal, so no dialog is needed. It keeps just the file name of
    // the suggested URL and places it in the temporary folder, whatever directory was suggested.
    InventoryStockTableTest() {
        QObject::connect(&saveFiles, &SaveFileRequests::requested,
                         [this](int request, const QString&, const QUrl& suggested) {
                             suggestedNames.append(suggested.fileName());
                             saveFiles.answer(request,
                                              QUrl::fromLocalFile(folder.filePath(suggested.fileName())));
                         });
        hook.setSaveFiles(&saveFiles);
    }

    // Builds a new model on each call and points the exporter at its table. Replacing the model
    // destroys the previous one, so table pointers taken earlier must not be used afterwards.
    void show() {
        model = std::make_unique<InventoryStockTableModel>();
        model->setProviders(&reports);
        hook.setTable(model->table());
        settle();
    }
    // A failed ASSERT leaves just this function, so after a timeout the calling test still runs on
    // and may report further failures.
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->loading(); }, test::loadedWaitMs));
    }
    // Reads the texts as displayed, in the current sort order, so the result changes after
    // sortBy() or a filter change.
    QStringList column(int c) const {
        QStringList texts;
        for (int row = 0; row < model->table()->rowCount(); ++row)
            texts.append(model->table()->data(model->table()->index(row, c), SortableTableModel::TextRole).toString());
        return texts;
    }
    // Both spies are attached before the export starts, because it may finish within the call;
    // waiting for a signal already emitted would time out. The returned path comes from the last
    // name suggested to the chooser, or is empty if none was requested.
    QString exportAs(SortableTableModel::ExportFormat format) {
        QSignalSpy finished(model->table(), &SortableTableModel::exportFinished);
        QSignalSpy failed(model->table(), &SortableTableModel::exportFailed);
        model->table()->exportAs(format);
        if (finished.isEmpty() && failed.isEmpty()) {
            EXPECT_TRUE(finished.wait(test::loadedWaitMs));
        }
        EXPECT_TRUE(failed.isEmpty()) << (failed.isEmpty() ? "" : failed.at(0).at(0).toString().toStdString());
        return suggestedNames.isEmpty() ? QString() : folder.filePath(suggestedNames.last());
    }

    // Members are destroyed in reverse order: the model goes first, the folder is removed with its
    // files, and saveFiles outlives the exporter that was given its address.
    SaveFileRequests saveFiles;
    TableExporter hook;
    QTemporaryDir folder;
    QStringList suggestedNames;
    std::unique_ptr<InventoryStockTableModel> model;
};

TEST_F(InventoryStockTableTest, RowsShowTheirFiguresAndStatusesSortedByStockFirst) {
    addProduct("agotado", 0, 2, 3);
    addProduct("inactivo", 0, 5, 1, 2, false);
    addProduct("cafe", 40, 5, 2.5);
    addIngredient("leche", 2.5, 3);
    show();
    EXPECT_EQ(model->countText(), "4 artículos");
    // Rows start sorted by stock, ascending, so leche at 2.5 comes before cafe at 40.
    EXPECT_EQ(column(2), (QStringList{"agotado", "inactivo", "leche", "cafe"}));
    // Whole numbers are shown without decimals and fractions with two, so 2.5 reads "2.50".
    EXPECT_EQ(column(3), (QStringList{"0", "0", "2.50", "40"}));
    EXPECT_EQ(column(4), (QStringList{"2", "5", "3", "5"}));
    EXPECT_EQ(column(8), (QStringList{"Sin stock", "Inactivo", "Stock bajo", "Disponible"}));
    const struct {
        int row;
        InventoryStockStatus status;
        bool isProduct;
    } infos[] = {{0, InventoryStockStatus::outOfStock, true},
                 {1, InventoryStockStatus::inactive, true},
                 {2, InventoryStockStatus::lowStock, false},
                 {3, InventoryStockStatus::inStock, true}};
    for (const auto& c : infos) {
        // The row is the position in the sorted table, matching the column checks above. The
        // status comes as an int.
        const QVariantMap info = model->rowInfo(c.row);
        EXPECT_EQ(info.value("status").toInt(), int(c.status)) << c.row;
        EXPECT_EQ(info.value("isProduct").toBool(), c.isProduct) << c.row;
    }
    // Row 3 is cafe: 40 in stock at a unit cost of 2.5.
    EXPECT_DOUBLE_EQ(model->rowInfo(3).value("stockValue").toDouble(), 100.0);

    // By stock value, as stock × unit cost and not as the text shown: 2.50 before 100.00.
    model->table()->sortBy(7);
    // The first two rows are skipped because both have a value of 0. Sorting again by the same
    // column turns the order to descending.
    EXPECT_EQ(column(2).mid(2), (QStringList{"leche", "cafe"}));
    model->table()->sortBy(7);
    EXPECT_EQ(column(2).first(), "cafe");
}

TEST_F(InventoryStockTableTest, ThePillCountsTheFilteredRowsAndTheFilterOutlivesTheTable) {
    show();
    EXPECT_EQ(model->count(), 0);
    EXPECT_EQ(model->countText(), "0 artículos");
    // Added while the table is already shown, so the count can reach 13 only if the model follows
    // the database.
    for (int i = 0; i < 12; ++i)
        addProduct(QString("p%1").arg(i, 2, 10, QChar('0')), 10 + i, 1);
    addIngredient("leche entera", 5, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->count() == 13; }, test::loadedWaitMs));

    reports.stockFilter()->setType(InventoryStockTypeFilter::product);
    // Read without waiting: a filter change has to reach the count within the setter call.
    EXPECT_EQ(model->countText(), "12 artículos");
    reports.stockFilter()->setType(InventoryStockTypeFilter::all);
    reports.stockFilter()->setSearchQuery("LECHE");
    EXPECT_EQ(model->countText(), "1 artículo");
    EXPECT_EQ(model->activeFilters(), 1);

    // A query of spaces counts as no filter, both in the number of active filters and in the
    // export subtitle.
    reports.stockFilter()->setSearchQuery("   ");
    EXPECT_EQ(model->activeFilters(), 0);
    EXPECT_EQ(model->table()->exportSubtitle(), "Sin filtros aplicados");
    EXPECT_EQ(model->count(), 13);

    reports.stockFilter()->setSearchQuery("leche");
    // Destroyed before show() so that for a moment no table exists; show() alone would build the
    // new model before dropping the old one.
    model.reset();
    show();
    EXPECT_EQ(reports.stockFilter()->searchQuery(), "leche");
    EXPECT_EQ(column(2), QStringList{"leche entera"});
}

TEST_F(InventoryStockTableTest, ExportsWriteTheFilteredRowsInTheSortOrderUnderTheNineHeaders) {
    addProduct("yogur", 0, 2, 1.5);
    addIngredient("leche", 2.5, 3);
    addIngredient("leche de soya", 1, 3);
    addProduct("pan", 30, 2, 0.5);
    show();
    reports.stockFilter()->setSearchQuery("leche");
    reports.stockFilter()->setStatus(InventoryStockStatusFilter::lowStock);
    // The first call sorts ascending and the second reverses it, which puts "leche de soya" above
    // "leche".
    model->table()->sortBy(2);
    model->table()->sortBy(2); // by name, descending
    ASSERT_EQ(model->count(), 2);

    const test::XlsxSheet sheet = test::readFirstSheet(fileBytes(exportAs(SortableTableModel::Xls)));
    EXPECT_TRUE(suggestedNames.last().startsWith("existencias_inventario")) << suggestedNames.last().toStdString();
    const AppLocalizations& t = currentL10n();
    const QStringList headers{t.sTipo(),   t.productCodeLabel(), t.sArticulo(),      t.sStock(),    t.sMinimo(),
                              t.sUnidad(), t.sCostoUnitario(),   t.sValorStock(), t.productStatus()};
    const QStringList columns{"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(sheet.cells.value(columns[c] + "1").value, headers[c]);
    // Row 1 holds the headers, so data starts at row 2. Figures must be numeric cells ("n") with
    // their plain value, so 2.5 is expected here and not the "2.50" of the table. H3 is 2.5 in
    // stock at a unit cost of 1.
    const struct {
        const char* cell;
        QString type;
        QString value;
    } cells[] = {
        {"A2", "s", "Ingrediente"}, {"C2", "s", "leche de soya"}, {"D2", "n", "1"},   {"E2", "n", "3"},
        {"G2", "n", "1"},           {"H2", "n", "1"},             {"I2", "s", "Stock bajo"},
        {"C3", "s", "leche"},       {"D3", "n", "2.5"},           {"H3", "n", "2.5"},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(sheet.cells.value(c.cell).type, c.type) << c.cell;
        EXPECT_EQ(sheet.cells.value(c.cell).value, c.value) << c.cell;
    }
    // Two rows pass the filter, so a third data row would mean that the export ignored it.
    EXPECT_FALSE(sheet.cells.contains("C4"));

    const QByteArray pdf = fileBytes(exportAs(SortableTableModel::Pdf));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The file name carries the date and the subtitle's filters: the "ú" is dropped, and spaces
    // and punctuation between words become single underscores.
    EXPECT_EQ(suggestedNames.last(), "existencias_inventario_" + QDate::currentDate().toString(Qt::ISODate) +
                                         "_Bsqueda_leche_Estado_Stock_bajo.pdf");
    EXPECT_EQ(model->table()->exportSubtitle(), "Búsqueda: leche | Estado: Stock bajo");
}

} // namespace
} // namespace brixo
