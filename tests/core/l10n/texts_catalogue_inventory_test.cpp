// Spot checks of the texts of the catalogue, inventory, purchases, waste, returns, expenses,
// transactions, reports and dashboard: every message in Spanish and English, and the plain texts
// whose blanks, line breaks or quotation marks are easy to lose.
#include "text_case.h"

#include <QVariant>
#include <vector>

namespace brixo {
namespace {

// Calls accessors of the localised texts and compares their results, blanks and line breaks
// included, with fixed Spanish and English strings. A row of a table carries a test name, a lambda
// that picks the accessor and supplies its arguments, and the two expected texts. Four tables feed
// this one fixture: gtest makes a separate test of each row, and the shared body hands that row to
// expectSpanishAndEnglish. The fixture itself holds no state, so a further message needs only a
// row in the fitting table, not another test body.
class CatalogueInventoryTexts : public testing::TestWithParam<TextCase> {};

// Runs once for each row of the tables instantiated below, so the body has to suit all of them.
// Whatever is special to one message, such as its arguments, belongs in the row's lambda.
TEST_P(CatalogueInventoryTexts, SpanishAndEnglish) {
    // The helper calls the row's lambda twice, with the Spanish texts and then with the English
    // ones. Its checks are EXPECT_EQ, which lets the test go on after a mismatch, so one run can
    // report both languages as wrong.
    expectSpanishAndEnglish(GetParam());
}

// Stands in for an error that reaches a message as a ready-made text. The English rows expect it
// still in Spanish, as in "Error searching sales: Error desconocido: timeout", because a message
// translates its own words and not its argument. The lambdas can use it without a capture because
// it is a namespace-scope constant.
const QVariant timeoutError{u("Error desconocido: timeout")};

// Counts keep the plural word for 0 and 1 and are never grouped.
const std::vector<TextCase> catalogueCases = {
    {"CategoriasZero", [](L l) { return l.sArg0Categorias(0); }, "0 categorías", "0 categories"},
    {"CategoriasOneKeepsPlural", [](L l) { return l.sArg0Categorias(1); }, "1 categorías", "1 categories"},
    {"CategoriasUngrouped", [](L l) { return l.sArg0Categorias(1500); }, "1500 categorías",
     "1500 categories"},
    {"DeleteProductCategory", [](L l) { return l.sEliminarCategoriaArg0LosProductos(u("Bebidas")); },
     "¿Eliminar la categoría 'Bebidas'? Los productos existentes quedarán sin categoría.",
     "Delete category 'Bebidas'? Existing products will have no category."},
    {"PurchasePriceHelpQuotesProductionCost", [](L l) { return l.sElPrecioAlQueSeAdquiereElProducto(); },
     "El precio al que se adquiere el producto del proveedor. Se utiliza para calcular el margen de "
     "ganancia. "
     "Si agregas ingredientes, este campo pasará a llamarse \"Costo de Producción\" y se calculará "
     "automáticamente.",
     "The price at which the product is bought from the supplier. It is used to calculate the profit margin. "
     "If you add ingredients, this field will be renamed \"Production Cost\" and will be calculated "
     "automatically."},
};

// The lambda names each test after its row, as in
// Catalogue/CatalogueInventoryTexts.SpanishAndEnglish/CategoriasZero. gtest accepts only letters,
// digits and underscores there and needs the names to be unique within one instantiation, so a
// row's name can't hold blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueInventoryTexts, testing::ValuesIn(catalogueCases),
                         [](const auto& info) { return info.param.name; });

// Arguments go into the text as they are: "Producto" stays Spanish in "Select Producto". The item
// count is given once as a qint64 and once as a string, and both must come out as "Items (1500)",
// without a thousands separator. Labels such as "Total: " and "Sold: 1500 × " end in a blank that
// belongs to the expected text, so trimming a literal here makes the row fail.
const std::vector<TextCase> inventoryCases = {
    {"SelectItemKind", [](L l) { return l.sSeleccionarArg0(u("Producto")); }, "Seleccionar Producto",
     "Select Producto"},
    {"ItemsCountAsNumber", [](L l) { return l.sItemsArg0(QVariant(qint64{1500})); }, "Items (1500)",
     "Items (1500)"},
    {"ItemsCountAsText", [](L l) { return l.sItemsArg0(QVariant(u("1500"))); }, "Items (1500)",
     "Items (1500)"},
    {"DeleteNamedInStraightQuotes", [](L l) { return l.sEliminarAName(u("Ana")); }, "¿Eliminar a \"Ana\"?",
     "Delete \"Ana\"?"},
    {"SelectItemsFromSale", [](L l) { return l.returnSelectItemsFromSale(u("ab12cd34")); },
     "Selecciona los artículos a devolver de la venta #ab12cd34",
     "Select the items to return from sale #ab12cd34"},
    {"SearchSalesError", [](L l) { return l.sErrorAlBuscarVentasE(timeoutError); },
     "Error al buscar ventas: Error desconocido: timeout",
     "Error searching sales: Error desconocido: timeout"},
    {"SaleHeading", [](L l) { return l.sVentaShortid(u("ab12cd34")); }, "Venta #ab12cd34", "Sale #ab12cd34"},
    {"LoadItemsError", [](L l) { return l.sErrorAlCargarItemsE(timeoutError); },
     "Error al cargar items: Error desconocido: timeout", "Error loading items: Error desconocido: timeout"},
    {"MissingProduct", [](L l) { return l.productNumberId(u("p-42")); }, "Producto #p-42", "Product #p-42"},
    {"SoldQuantityEndsInBlank", [](L l) { return l.sVendidosMaxqty(1500); }, "Vendidos: 1500 × ",
     "Sold: 1500 × "},
    {"RecordReturnError", [](L l) { return l.sErrorAlRegistrarDevolucionE(timeoutError); },
     "Error al registrar devolución: Error desconocido: timeout",
     "Error recording return: Error desconocido: timeout"},
    {"RequiredQuantityLabel", [](L l) { return l.sCantidad2(); }, "Cantidad *", "Quantity *"},
    {"TotalEndsInBlank", [](L l) { return l.sTotal2(); }, "Total: ", "Total: "},
};

// The prefix Inventory has to differ from the other prefixes used with this fixture, since it is
// what keeps the four instantiations apart in the test names.
INSTANTIATE_TEST_SUITE_P(Inventory, CatalogueInventoryTexts, testing::ValuesIn(inventoryCases),
                         [](const auto& info) { return info.param.name; });

// The interval help has five lines made by four \n escapes. Adjacent literals are joined without
// anything between them, so where the source wraps has no effect on the text, while a lost \n or a
// lost blank at the end of a piece does. In "Alquiler: $1500.00" the colon and the amount come
// from the argument; the message adds only "Se generó: " or "Generated: ".
const std::vector<TextCase> expenseCases = {
    {"DeleteExpenseCategory", [](L l) { return l.sEliminarCategoriaArg0LosGastos(u("Servicios")); },
     "¿Eliminar la categoría 'Servicios'? Los gastos existentes mantendrán el nombre asignado.",
     "Delete category 'Servicios'? Existing expenses will keep the assigned name."},
    {"RecurrentDescriptionKeepsBlank",
     [](L l) { return l.expenseRecurrentDescription(QVariant(u("Alquiler"))); }, "Alquiler (recurrente)",
     "Alquiler (recurring)"},
    {"OneGenerated", [](L l) { return l.sSeGeneroArg0(u("Alquiler: $1500.00")); },
     "Se generó: Alquiler: $1500.00", "Generated: Alquiler: $1500.00"},
    {"ManyGeneratedUngrouped", [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); },
     "Se generaron 1500 gastos fijos", "Generated 1500 fixed expenses"},
    {"PrintTicketError", [](L l) { return l.sNoSePudoImprimirElTicketE(timeoutError); },
     "No se pudo imprimir el ticket: Error desconocido: timeout",
     "Could not print the ticket: Error desconocido: timeout"},
    {"SaleInformation", [](L l) { return l.sInformacionDeLaVentaArg0(u("ab12cd34")); },
     "Información de la venta #ab12cd34", "Information for sale #ab12cd34"},
    {"IntervalHelpHasFiveLines", [](L l) { return l.sCadaCuantosPeriodosSeRepiteElGastoNdiario(); },
     "Cada cuántos períodos se repite el gasto.\nDiario 2 → cada 2 días\nSemanal 2 → cada 2 semanas\n"
     "Mensual 3 → cada 3 meses\nAnual 2 → cada 2 años",
     "How often the expense repeats.\nDaily 2 → every 2 days\nWeekly 2 → every 2 weeks\n"
     "Monthly 3 → every 3 months\nYearly 2 → every 2 years"},
};

INSTANTIATE_TEST_SUITE_P(Expenses, CatalogueInventoryTexts, testing::ValuesIn(expenseCases),
                         [](const auto& info) { return info.param.name; });

// Two rows join fragments the way a line is put together from them: "Top 3: " + "$700.00" + " de "
// + "$1,000.00" gives "Top 3: $700.00 de $1,000.00". The amounts bring no blanks, so the fragments
// must supply exactly one at each joint. The two unit texts differ only in the final period, "12
// u." against "12 u", and come from separate accessors that can't be swapped. The percent sign of
// "45.5%" belongs to the message, the comma in "$1,200.00" to the argument.
const std::vector<TextCase> reportCases = {
    {"Trend", [](L l) { return l.sTendenciaTrendR2Arg1(u("alcista"), u("0.87")); },
     "Tendencia alcista · R² = 0.87", "Trend alcista · R² = 0.87"},
    {"UnitsWithPeriod", [](L l) { return l.sArg0U(12); }, "12 u.", "12 u."},
    {"UnitsTodayWithoutPeriod", [](L l) { return l.sQuantityU(12); }, "12 u", "12 u"},
    {"CustomerShare", [](L l) { return l.sArg0DeLasVentasTienenClienteAsociado(u("45.5")); },
     "45.5% de las ventas tienen cliente asociado", "45.5% of sales have an associated customer"},
    {"WeekdayBarKeepsPluralForOne", [](L l) { return l.sArg0Arg1CountVentas(u("Lun"), u("$1,200.00"), 1); },
     "Lun: $1,200.00 (1 ventas)", "Lun: $1,200.00 (1 sales)"},
    {"StockNegative", [](L l) { return l.sStockArg0(-5); }, "Stock: -5", "Stock: -5"},
    {"MoreProductsEndsInEllipsis", [](L l) { return l.sArg0ProductosMas(3); }, "+ 3 productos más…",
     "+ 3 more products…"},
    {"ChargedVia", [](L l) { return l.sTotalDeVentasCobradasMedianteArg0(u("efectivo")); },
     "Total de ventas cobradas mediante efectivo.", "Total sales charged via efectivo."},
    {"ConcentrationLineJoinsWithSingleBlanks",
     [](L l) { return l.sTop3() + u("$700.00") + l.sDe() + u("$1,000.00"); }, "Top 3: $700.00 de $1,000.00",
     "Top 3: $700.00 of $1,000.00"},
    {"GrowthLineJoinsWithSingleBlanks", [](L l) { return u("$1,200.00") + l.sVs() + u("$1,000.00"); },
     "$1,200.00 vs $1,000.00", "$1,200.00 vs $1,000.00"},
    {"BreakEvenHelpKeepsBlankLineAndBullets", [](L l) { return l.sElPuntoDeEquilibrioEsCuandoTusVentas(); },
     "El punto de equilibrio es cuando tus ventas cubren exactamente todos tus gastos. Si vendes más que "
     "eso, "
     "ganas dinero. Si vendes menos, pierdes.\n\n• Ingresos (verde): lo que vendiste\n• Costos Totales "
     "(rojo): "
     "costo de productos + gastos operativos\n• Costos Fijos (naranja): gastos que no cambian (alquiler, "
     "servicios, etc.)",
     "The break-even point is when your sales cover exactly all your expenses. If you sell more than that, "
     "you "
     "earn money. If you sell less, you lose.\n\n• Revenue (green): what you sold\n• Total Costs (red): "
     "product cost + operating expenses\n• Fixed Costs (orange): expenses that don't change (rent, "
     "utilities, "
     "etc.)"},
};

INSTANTIATE_TEST_SUITE_P(Reports, CatalogueInventoryTexts, testing::ValuesIn(reportCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace brixo
