// Spot checks of the shared and shell texts, the texts of users, areas and shifts, and those of the
// point of sale and comandas: every message in Spanish and English, plus the plain texts whose blanks,
// line breaks or quotation marks are easy to lose.
#include "text_case.h"

#include <QVariant>
#include <vector>

namespace brixo {
namespace {

// Carries no state of its own; it exists so that one test body can run over several tables. Each
// TextCase row becomes a separate test whose name joins the instantiation prefix, the suite, the
// test and the row, for example Shell/SharedTexts.SpanishAndEnglish/ImagesOne, so a failure points
// straight at the row.
class SharedTexts : public testing::TestWithParam<TextCase> {};

// A row holds its name, a lambda that asks the localizations for one text, then the expected
// Spanish and the expected English, in that order. Swapping the last two still compiles, because
// both are plain strings, and shows up only as a failing test.
TEST_P(SharedTexts, SpanishAndEnglish) {
    expectSpanishAndEnglish(GetParam());
}

// Stands for an error whose own text is already in Spanish. The messages insert it as it is, so
// the English rows expect a mixed line such as "Error opening shift: Error desconocido: timeout".
// Only the words around the error are translated.
const QVariant sharedTimeoutError{u("Error desconocido: timeout")};

// The image count is a plural in the compact number format; only exactly 1 takes the fixed one form.
// Spanish compact numbers put a no-break space before "mil".
const std::vector<TextCase> shellCases = {
    {"ImagesOne", [](L l) { return l.imagesCountReorder(1); }, "1 imagen · Arrastra para reordenar",
     "1 image · Drag to reorder"},
    {"ImagesZero", [](L l) { return l.imagesCountReorder(0); }, "0 imágenes · Arrastra para reordenar",
     "0 images · Drag to reorder"},
    {"ImagesTwo", [](L l) { return l.imagesCountReorder(2); }, "2 imágenes · Arrastra para reordenar",
     "2 images · Drag to reorder"},
    {"ImagesCompact", [](L l) { return l.imagesCountReorder(1500); },
     "1,5\u00a0mil imágenes · Arrastra para reordenar", "1.5K images · Drag to reorder"},
    {"Base", [](L l) { return l.sBaseArg0(u("USD")); }, "Base: USD", "Base: USD"},
    {"AmountInBase", [](L l) { return l.sArg0Basecode(u("1,234.50"), u("USD")); }, "1,234.50 USD",
     "1,234.50 USD"},
    {"StockPart", [](L l) { return l.sArg03(u("3 en stock")); }, " · 3 en stock", " · 3 en stock"},
    {"Available", [](L l) { return l.sArg0Disponibles(u("2.5 kg")); }, "2.5 kg disponibles",
     "2.5 kg available"},
    {"InStock", [](L l) { return l.sArg0EnStock(u("7")); }, "7 en stock", "7 in stock"},
    {"QuantityTimesWhole", [](L l) { return l.sArg02(2.0); }, "2.0 × ", "2.0 × "},
    {"QuantityTimesFraction", [](L l) { return l.sArg02(0.25); }, "0.25 × ", "0.25 × "},
    {"CountDotUngrouped", [](L l) { return l.sArg04(1500); }, "1500 · ", "1500 · "},
    {"SalesCount", [](L l) { return l.sArg0V(12); }, "12v", "12v"},
    {"QuantityXNegative", [](L l) { return l.sArg0X(-5); }, "-5x", "-5x"},
    {"XQuantity", [](L l) { return l.sXArg0(3); }, " x 3", " x 3"},
    {"DateAndUser", [](L l) { return l.sDatestrUsername(u("10/09/2026 14:30"), u("Ana")); },
     "10/09/2026 14:30 · Ana", "10/09/2026 14:30 · Ana"},
    {"ActiveEntries", [](L l) { return l.sActivecountActivos(1); }, "1 activos", "1 active"},
    {"UnitPriceKeepsTrailingBlank", [](L l) { return l.sPrecioUnitario(); },
     "Precio unitario: ", "Unit price: "},
    {"OverlayTwoLines", [](L l) { return l.sNoSePuedenRealizarOperacionesNreconectandoAutomaticamente(); },
     "No se pueden realizar operaciones.\nReconectando automáticamente...",
     "Cannot perform operations.\nReconnecting automatically..."},
    {"RequiredNameMark", [](L l) { return l.sNombre(); }, "Nombre *", "Name *"},
};

// The row name becomes the test name, so it must be unique within this table and made of letters,
// digits or underscores. The table holds two treatments of the same number:
// imagesCountReorder(1500) shortens to "1.5K" in English, while sArg04(1500) stays "1500", with
// neither grouping nor shortening. A fraction argument keeps at least one decimal, so 2.0 reads
// "2.0 × ". Amounts such as "1,234.50" arrive as finished text and read the same in both
// languages.
INSTANTIATE_TEST_SUITE_P(Shell, SharedTexts, testing::ValuesIn(shellCases),
                         [](const auto& info) { return info.param.name; });

// Counts of modules, areas and active areas keep the plural word for 1.
const std::vector<TextCase> usersAreasShiftCases = {
    {"ModulesWithAccess", [](L l) { return l.sModulosConAccesoArg0(3); }, "Módulos con acceso: 3",
     "Modules with access: 3"},
    {"DeleteUser", [](L l) { return l.sEstasSeguroDeEliminarAlUsuarioArg0(QVariant(u("Ana"))); },
     "¿Estás seguro de eliminar al usuario Ana?", "Are you sure you want to delete user Ana?"},
    {"ModulesOneKeepsPlural", [](L l) { return l.sArg0Modulos(1); }, "1 módulos", "1 modules"},
    {"AreasOneKeepsPlural", [](L l) { return l.sArg0Areas(1); }, "1 áreas", "1 areas"},
    {"ActiveAreasOneKeepsPlural", [](L l) { return l.sActivecountActivas(1); }, "1 activas", "1 active"},
    {"DeleteAreaQuotesName", [](L l) { return l.sEliminarArg0LosProductosAsignadosAEstaArea(u("Cocina")); },
     "¿Eliminar \"Cocina\"? Los productos asignados a esta área quedarán sin destino y no generarán "
     "comandas.",
     "Delete \"Cocina\"? Products assigned to this area will have no destination and won't generate orders."},
    {"OpenShiftError", [](L l) { return l.sErrorAlAbrirTurnoE(sharedTimeoutError); },
     "Error al abrir turno: Error desconocido: timeout", "Error opening shift: Error desconocido: timeout"},
    {"CloseShiftError", [](L l) { return l.sErrorAlCerrarTurnoE(sharedTimeoutError); },
     "Error al cerrar turno: Error desconocido: timeout", "Error closing shift: Error desconocido: timeout"},
    {"ServerModeTwoLines", [](L l) { return l.sAccesoLocalCompletoNgestionDeDatosYUsuarios(); },
     "Acceso local completo.\nGestión de datos y usuarios.", "Full local access.\nData and user management."},
    {"StartingCashRowColon", [](L l) { return l.sDineroInicial() + u("|") + l.sDineroInicial2(); },
     "Dinero Inicial|Dinero Inicial:", "Starting Cash|Starting Cash:"},
};

// Names passed in, such as "Ana" or "Cocina", must come out untouched in both languages; only the
// sentence around them changes. The area question also puts quotation marks around the name, while
// the user question does not. The last row joins two nearly equal texts with "|" so that one
// comparison shows that the first has no colon and the second has one.
INSTANTIATE_TEST_SUITE_P(UsersAreasShifts, SharedTexts, testing::ValuesIn(usersAreasShiftCases),
                         [](const auto& info) { return info.param.name; });

// The ready-comanda notification joins its three pieces with " · ".
QString readyBody(L l, const QString& area, qint64 items) {
    // The blanks on both sides belong to the separator, since the pieces bring none of their own.
    // Without them the result would run together as "Área: Cocina·2 items·Ve a recogerla".
    const QString dot = u(" · ");
    // The order is area, count, call to action. For area "Cocina" and 2 items in English this
    // gives "Area: Cocina · 2 items · Go pick it up". The area is inserted as text, so the name of
    // a deleted area has to be supplied by the caller, as the ReadyBodyDeletedArea row does with
    // deletedArea().
    return l.comandaReadyAreaLine(area) + dot + l.comandaReadyItems(items) + dot + l.comandaReadyGoPickUp();
}

// Two item counters live side by side here and must not be merged. sArg0Items(1) gives "1 items",
// while comandaReadyItems(1) gives "1 item" and also shortens large numbers: 999 stays "999 items"
// and 1500 becomes "1.5K items". An empty currency is simply inserted as nothing, which leaves the
// blank before the colon in "Total to pay in : 0.00". In the DiscountType row the argument is
// itself a localized text, so both parts change with the language.
const std::vector<TextCase> posComandaCases = {
    {"DiscountType", [](L l) { return l.sDescuentoArg0(l.sPorcentaje()); }, "Descuento (Porcentaje)",
     "Discount (Percentage)"},
    {"PreSalePrintError", [](L l) { return l.sNoSePudoImprimirLaPreVentaE(sharedTimeoutError); },
     "No se pudo imprimir la pre-venta: Error desconocido: timeout",
     "Could not print the pre-sale: Error desconocido: timeout"},
    {"NoMoreStock", [](L l) { return l.sNoHayMasStockDisponibleDeArg0Stock(QVariant(u("Café")), 2); },
     "No hay más stock disponible de Café (2 unidades).", "No more stock available for Café (2 units)."},
    {"AddedToCart", [](L l) { return l.sArg0AgregadoAlCarrito(u("Café")); }, "Café agregado al carrito",
     "Café added to cart"},
    {"ProductNotFound", [](L l) { return l.sProductoNoEncontradoCode(u("7501234")); },
     "Producto no encontrado: 7501234", "Product not found: 7501234"},
    {"WaitFor", [](L l) { return l.sEsperarAArg0(QVariant(u("Pizza"))); }, "Esperar a: Pizza",
     "Wait for: Pizza"},
    {"Error", [](L l) { return l.sErrorErr(sharedTimeoutError); }, "Error: Error desconocido: timeout",
     "Error: Error desconocido: timeout"},
    {"TotalInCurrency", [](L l) { return l.sTotalAPagarEnArg0Arg1(u("USD"), u("1,234.50")); },
     "Total a pagar en USD: 1,234.50", "Total to pay in USD: 1,234.50"},
    {"TotalWithoutCurrency", [](L l) { return l.sTotalAPagarEnArg0Arg1(QString(), u("0.00")); },
     "Total a pagar en : 0.00", "Total to pay in : 0.00"},
    {"ReceiptPrintError", [](L l) { return l.sNoSePudoImprimirElValeE(sharedTimeoutError); },
     "No se pudo imprimir el vale: Error desconocido: timeout",
     "Could not print the receipt: Error desconocido: timeout"},
    {"ItemsOneKeepsPlural", [](L l) { return l.sArg0Items(1); }, "1 items", "1 items"},
    {"CancellationReason", [](L l) { return l.sMotivoDeCancelacionArg0(QVariant(u("Cliente se fue"))); },
     "Motivo de cancelación: Cliente se fue", "Cancellation reason: Cliente se fue"},
    {"ReadyTitle", [](L l) { return l.comandaReadyTitle(u("#12")); }, "Comanda #12 lista", "Order #12 ready"},
    {"ReadyBody", [](L l) { return readyBody(l, u("Cocina"), 2); }, "Área: Cocina · 2 items · Ve a recogerla",
     "Area: Cocina · 2 items · Go pick it up"},
    {"ReadyBodyDeletedArea", [](L l) { return readyBody(l, l.deletedArea(), 1); },
     "Área: Área eliminada · 1 item · Ve a recogerla", "Area: Area deleted · 1 item · Go pick it up"},
    {"ReadyItemsCompact", [](L l) { return l.comandaReadyItems(1500); }, "1,5\u00a0mil items", "1.5K items"},
    {"ReadyItemsBelowThousandPlain", [](L l) { return l.comandaReadyItems(999); }, "999 items", "999 items"},
    {"FireStrategyReasonQuotes", [](L l) { return l.sEstrategiaDeMarchaCambiadaANoMarchado(); },
     "Estrategia de marcha cambiada a \"No marchado\"", "Fire strategy changed to \"Not rushed\""},
    {"TotalToPayTrailingBlank", [](L l) { return l.sTotalAPagar2(); }, "Total a pagar: ", "Total to pay: "},
    {"EvidenceRequiredMark", [](L l) { return l.sEvidenciaReferencia(); }, "Evidencia / Referencia *",
     "Evidence / Reference *"},
};

// This prefix keeps these rows apart from the other two tables, so a row name may be used again in
// another table but not twice in this one. A new row needs no further registration, because
// ValuesIn takes whatever the vector holds.
INSTANTIATE_TEST_SUITE_P(PosComandas, SharedTexts, testing::ValuesIn(posComandaCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace brixo
