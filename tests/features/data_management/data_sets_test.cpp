/*
 * Reads each data set from a filled database and checks its headers, cells and row order, then how
 * those cells come out as CSV and as a workbook. Tests go through read(), which turns a key into a
 * DataSet, and rowOf(), which finds a row by its id so that they need not rely on row order.
 * Columns are then addressed by index, so moving a column means changing the indexes here as well.
 * The current language is shared by the process and is put back to Spanish around each test.
 */
#include "core/export/csv_exporter.h"
#include "core/export/xls_exporter.h"
#include "core/export/xlsx_reader.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/database/connection.h"
#include "data/enums/labels/enum_labels.h"
#include "data/records/product.h"
#include "data/records/product_category.h"
#include "data_management_fixture.h"
#include "features/data_management/data_management_model.h"
#include "features/data_management/data_set_tables.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

QString cellText(const ExportValue& value) {
    return CsvExporter::plainText(value);
}

// The row of a data set whose first cell is this id.
const ExportRow* rowOf(const DataSet& data, const QString& id) {
    // The answer points into data.rows, so the data set must be a named variable that outlives it;
    // passing a temporary would leave the pointer dangling. Null means that no row has the id.
    for (const auto& row : data.rows) {
        if (!row.empty() && cellText(row[0]) == id)
            return &row;
    }
    return nullptr;
}

class DataSetsTest : public testing::Test {
protected:
    DataSetsTest() { setCurrentLanguage(AppLanguage::es); }
    // One test switches to English, which would otherwise carry over to the tests after it.
    ~DataSetsTest() override { setCurrentLanguage(AppLanguage::es); }

    DataSet read(const QString& key) { return resultOf(readDataSet(key, f.repositories)); }

    DataManagementFixture f;
};

TEST_F(DataSetsTest, EveryDataSetHasItsColumnsInScreenOrder) {
    // The order of this list is checked as well as its content, so a new data set belongs here at
    // the place where its tile stands.
    const std::vector<std::pair<QString, QStringList>> expected{
        {"products",
         {"ID", "Nombre", "Código", "Precio Compra", "Precio Venta", "Stock", "Stock Mín", "Activo",
          "Categoría", "Descripción"}},
        {"ingredients",
         {"ID", "Nombre", "Código", "Precio Compra", "Stock", "Stock Mín", "Unidad", "Descripción"}},
        {"stock_movements",
         {"ID", "Tipo de Entidad", "ID Entidad", "Tipo de Movimiento", "Cantidad", "Razón", "ID Usuario",
          "ID Turno", "Fecha"}},
        {"mermas",
         {"ID", "Tipo de Entidad", "ID Entidad", "Razón", "Cantidad", "Descripción", "ID Usuario", "ID Turno",
          "Fecha"}},
        {"returns", {"ID", "ID Venta", "Razón", "Total", "Notas", "ID Usuario", "Fecha"}},
        {"purchases", {"ID", "ID Proveedor", "Total", "Notas", "ID Usuario", "ID Turno", "Fecha"}},
        {"transactions",
         {"ID", "Fecha", "Total", "Método de Pago", "Recibido", "Cambio", "Usuario", "Moneda"}},
        {"working_turns",
         {"ID", "ID Usuario Apertura", "ID Usuario Cierre", "Inicio", "Fin", "Caja Inicial",
          "Ventas Acumuladas", "Caja Declarada", "Notas"}},
        {"audit_logs",
         {"ID", "Acción", "Tipo de Entidad", "ID Entidad", "Detalles", "ID Usuario", "Nombre Usuario",
          "Rol Usuario", "Fecha"}},
        {"comandas",
         {"ID", "ID Área", "ID Pre-Venta", "ID Venta", "ID Turno", "Estado", "Número de Turno", "Prioridad",
          "Razón de Cancelación", "Fecha"}},
        {"users", {"ID", "Nombre", "Rol", "Avatar", "Fecha Creación"}},
        {"customers",
         {"ID", "Nombre", "Teléfono", "Email", "Dirección", "Notas", "Tipo Descuento", "Valor Descuento",
          "Fecha Creación"}},
        {"suppliers",
         {"ID", "Nombre", "Contacto", "Teléfono", "Email", "Dirección", "Notas", "Fecha Creación"}},
        {"areas", {"ID", "Nombre", "Descripción", "Código de Icono", "Color", "Activo", "Fecha Creación"}},
        {"expenses", {"ID", "Categoría", "Descripción", "Monto", "ID Usuario", "Fecha"}},
        {"fixed_expenses",
         {"ID", "Categoría", "Descripción", "Monto", "Frecuencia", "Intervalo", "ID Usuario",
          "Última Generación", "Fecha Fin", "Activo", "Fecha Creación"}},
        {"expense_categories", {"ID", "Nombre", "Código de Icono", "Color", "Fecha Creación"}},
        {"product_categories", {"ID", "Nombre", "Código de Icono", "Color", "Fecha Creación"}},
        {"payment_methods",
         {"ID", "Etiqueta", "Código de Icono", "Color", "Requiere Evidencia", "Integrado", "Activo",
          "Orden"}},
        {"currencies", {"ID", "Código", "Nombre", "Símbolo", "Tasa de Cambio", "Base"}},
        {"exchange_rates", {"ID", "ID Moneda", "Tasa", "Fecha"}},
    };
    f.fillEveryTable();
    std::vector<QString> keys;
    for (const auto& [key, headers] : expected) {
        SCOPED_TRACE(key.toStdString());
        keys.push_back(key);
        const DataSet data = read(key);
        EXPECT_EQ(data.headers, headers);
        // Fatal, because with no rows the loop over the cell counts would pass without checking
        // anything.
        ASSERT_FALSE(data.rows.empty()) << "every table holds a row";
        for (const auto& row : data.rows)
            EXPECT_EQ(row.size(), std::size_t(headers.size()));
    }
    // Tiles are addressed by index elsewhere, so the keys and the tiles must agree in order and
    // not only in content.
    EXPECT_EQ(dataSetKeys(), keys);
    EXPECT_EQ(DataManagementModel::tileKeys(), keys);
    // Users are exported without a password column, and this names that rule apart from the header
    // list.
    EXPECT_FALSE(read("users").headers.contains("Contraseña"));
}

TEST_F(DataSetsTest, LiteralHeadersStayWhileKeyedHeadersAndLabelsFollowTheLanguage) {
    f.fillEveryTable();
    // Headers and labels take the language in force when the data set is read, so the switch has
    // to come before read().
    setCurrentLanguage(AppLanguage::en);
    const DataSet products = read("products");
    // Two kinds of header stand side by side here: "Nombre" and "Precio Compra" are fixed texts,
    // while column 2 comes from the translations and turns into "Code".
    EXPECT_EQ(products.headers[1], "Nombre");
    EXPECT_EQ(products.headers[3], "Precio Compra");
    EXPECT_EQ(products.headers[2], "Code");
    EXPECT_EQ(products.headers[2], currentL10n().productCodeLabel());
    const ExportRow* water = rowOf(products, "p1");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(cellText((*water)[7]), "Sí") << "yes/no stays Spanish";
    const DataSet ingredients = read("ingredients");
    const ExportRow* flour = rowOf(ingredients, "i1");
    ASSERT_NE(flour, nullptr);
    // The unit is written as its translated label, unlike the yes/no above.
    EXPECT_EQ(cellText((*flour)[6]), label(UnitType::kg));
}

TEST_F(DataSetsTest, CellsKeepTheirKindAndAbsentValuesAreEmptyTexts) {
    f.fillEveryTable();
    const DataSet products = read("products");
    const ExportRow* water = rowOf(products, "p1");
    const ExportRow* bread = rowOf(products, "p2");
    ASSERT_TRUE(water && bread);
    // std::get throws when the cell holds another type, so these lines check the kind of a cell
    // along with its value.
    EXPECT_EQ(std::get<double>((*water)[4]), 10.0);
    EXPECT_EQ(std::get<qint64>((*water)[5]), 5);
    EXPECT_EQ(cellText((*water)[8]), "Bebidas");
    EXPECT_EQ(std::get<QString>((*bread)[8]), "") << "no category";
    EXPECT_EQ(std::get<QString>((*bread)[9]), "") << "no description";
    EXPECT_EQ(cellText((*bread)[7]), "No");

    const DataSet movements = read("stock_movements");
    const ExportRow* movement = rowOf(movements, "m1");
    ASSERT_NE(movement, nullptr);
    // A moment is exported as ISO text with milliseconds, not as a date cell.
    EXPECT_EQ(std::get<QString>((*movement)[8]), "2026-03-05T14:30:00.000");
    EXPECT_EQ(std::get<QString>((*movement)[5]), "") << "no reason";

    const DataSet turns = read("working_turns");
    const ExportRow* open = rowOf(turns, "t1");
    const ExportRow* closed = rowOf(turns, "t2");
    ASSERT_TRUE(open && closed);
    EXPECT_EQ(std::get<QString>((*open)[4]), "") << "an open turn has no end";
    // A missing amount becomes an empty text and not 0, so one column can hold texts and reals:
    // the open turn has "" where the closed one has 80.5.
    EXPECT_EQ(std::get<QString>((*open)[7]), "") << "nor declared cash";
    EXPECT_EQ(std::get<double>((*closed)[7]), 80.5);

    // Only texts, integers and reals: never none, a yes/no or a moment.
    for (const QString& key : dataSetKeys()) {
        // The loop binds to a member of the temporary data set, which keeps the whole temporary
        // alive until the loop ends.
        for (const auto& row : read(key).rows) {
            for (const auto& cell : row)
                EXPECT_TRUE(std::holds_alternative<QString>(cell) || std::holds_alternative<qint64>(cell) ||
                            std::holds_alternative<double>(cell))
                    << key.toStdString();
        }
    }

    // In CSV the price keeps its decimal point and the stock is a whole number; in XLSX both are numbers
    // while the yes/no stays a text.
    const QString csv = CsvExporter::exportTable(products.headers, products.rows);
    // The purchase price 4.5 and the sale price 10.0 show that a whole real still gets one
    // decimal, while the stock 5 gets none.
    EXPECT_TRUE(csv.contains("p1,Agua,A1,4.5,10.0,5,1,Sí,Bebidas,Fría")) << csv.toStdString();
    const XlsxSheet sheet = readFirstSheet(XlsExporter::build(products.headers, products.rows, "Productos"));
    // Sheet row 1 holds the headers, so the first data row is 2 and the second is 3. Comparing
    // addresses finds which of them is the water.
    const int row = water == &products.rows[0] ? 2 : 3;
    // Columns E, F and H are the cells with index 4, 5 and 7: sale price, stock and active. Type
    // "n" marks a number and "s" a text.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("E%1").arg(row)).type, "n");
    EXPECT_EQ(sheet.cells.value(QStringLiteral("F%1").arg(row)).value, "5");
    EXPECT_EQ(sheet.cells.value(QStringLiteral("H%1").arg(row)).type, "s");
}

TEST_F(DataSetsTest, AProductWhoseCategoryNamesNoneHasAnEmptyCategory) {
    Product product{};
    product.id = "p9";
    // The id is set but no category in the list has it, which is a different case from a product
    // without a category id.
    product.categoryId = QStringLiteral("gone");
    ProductCategory category{};
    category.id = "c1";
    category.name = "Bebidas";
    const DataSet data = productsDataSet({product}, {category});
    ASSERT_EQ(data.rows.size(), 1u);
    EXPECT_EQ(std::get<QString>(data.rows[0][8]), "");
}

// The audit log's data set is the whole log, not the 100 newest entries the audit screen lists.
TEST_F(DataSetsTest, TheAuditDataSetHoldsEveryStoredEntry) {
    // 250 rows are well past the 100 that the screen lists, so a reused screen query would show up
    // as a short result. The time grows by one with each index, which makes a249 the newest.
    f.scope.db.run([](Connection& connection) {
        for (int index = 0; index < 250; ++index)
            connection.execute(QStringLiteral("INSERT INTO audit_logs (id, action, entity_type, created_at) "
                                              "VALUES (?, 'login', 'user', ?)"),
                               {QStringLiteral("a%1").arg(index), qint64(1772700000 + index)});
    });
    const DataSet audit = read("audit_logs");
    ASSERT_EQ(audit.rows.size(), 250u);
    EXPECT_EQ(cellText(audit.rows.front()[0]), "a249") << "newest first";
}

TEST_F(DataSetsTest, EveryTileTitleIsASheetNameInEveryLanguage) {
    for (const AppLanguage language : supportedLanguages) {
        const AppLocalizations& texts = l10nForLanguage(language);
        // A title's tile index runs over the same range as the keys.
        for (int tile = 0; tile < int(dataSetKeys().size()); ++tile) {
            const QString title = DataManagementModel::tileTitle(texts, tile);
            ASSERT_FALSE(title.isEmpty());
            // Workbook sheet names are limited in length and in the characters they may hold, so a
            // translation that breaks those limits would make build() throw here. An empty row
            // list is enough to try the name.
            EXPECT_NO_THROW((void)XlsExporter::build({"ID"}, {}, title)) << title.toStdString();
        }
    }
}

} // namespace
} // namespace brixo::test
