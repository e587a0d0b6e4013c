// Spot checks of the messages of recommendations, tickets and export, settings, sync, updates and
// administration, taxes, currencies and payment methods: each one in Spanish and English.
#include "text_case.h"

#include <QVariant>
#include <vector>

namespace brixo {
namespace {

// Compares expected Spanish and English sentences with what the text catalogue returns for sample
// arguments. A table row names a case, holds a lambda without captures that builds the message,
// and gives the expected Spanish text followed by the English one. GoogleTest hands the rows one
// at a time to a single parameterized test, which passes them on to a shared helper, so everything
// that varies lives in the tables. The fixture adds no state of its own, and cases pass nothing to
// each other through it. A row runs only because an instantiation at the end names its table.
class Messages : public testing::TestWithParam<TextCase> {};

// GoogleTest registers this body once for each row of each instantiated table. The full name joins
// prefix, suite, test and case, for example
// Recommendations/Messages.SpanishAndEnglish/RestockTitleOne, and --gtest_filter matches against
// that, so renaming the fixture, the test or a prefix changes which filters still apply. The
// anonymous namespace keeps the class local to this source file, but not the suite name:
// GoogleTest accepts one fixture class per suite name in a program, so another source linked into
// the same test binary cannot bring a different class called Messages.
TEST_P(Messages, SpanishAndEnglish) {
    // GetParam() yields the current row. Nested calls in its lambda use the same l as the outer
    // one, so a text built from several messages stays in one language: l.recAndMore(2) gives " y
    // 2 más" inside the Spanish sentence and " and 2 more" inside the English one. Plain arguments
    // are not translated, which is why "Producto dañado" and "Alquiler" stand unchanged in the
    // English expectations. Argument order can differ from reading order: recExpensesHighBody
    // takes 45, Alquiler and 80, but its sentence opens with the 80% and puts the 45% after the
    // category.
    expectSpanishAndEnglish(GetParam());
}

// Whole numbers chosen so that 1 takes the one form, 0 does not, and one million (Spanish
// category many, which no message has) falls back to the other form.
const std::vector<TextCase> recommendationCases = {
    {"SalesDownBody", [](L l) { return l.recSalesDownBody(u("$800.00"), u("20.0"), u("$1,000.00")); },
     "Tus ventas bajaron 20.0% comparado con el período anterior ($1,000.00 → $800.00). Revisa qué productos "
     "dejaron de venderse y considera promociones para recuperar.",
     "Your sales dropped 20.0% compared to the previous period ($1,000.00 → $800.00). Check which products "
     "stopped selling and consider promotions to recover."},
    {"SalesDownMildBody", [](L l) { return l.recSalesDownMildBody(u("4.5")); },
     "Tus ventas bajaron 4.5% vs el período anterior. Es una variación pequeña pero conviene monitorear.",
     "Your sales dropped 4.5% vs the previous period. It's a small variation but worth monitoring."},
    {"GrowthStrongBody", [](L l) { return l.recGrowthStrongBody(u("32.1")); },
     "Tus ventas subieron 32.1% vs el período anterior. Asegúrate de tener suficiente inventario y personal "
     "para sostener el ritmo.",
     "Your sales rose 32.1% vs the previous period. Make sure you have enough inventory and staff to sustain "
     "the pace."},
    {"ConcentrationHighBody", [](L l) { return l.recConcentrationHighBody(u("72")); },
     "El 72% de tus ventas vienen de solo 3 productos. Si uno deja de venderse, tu negocio se verá muy "
     "afectado. Considera diversificar tu oferta o promocionar otros productos.",
     "72% of your sales come from only 3 products. If one stops selling, your business will be heavily "
     "affected. Consider diversifying your offer or promoting other products."},
    {"ConcentrationMidBody", [](L l) { return l.recConcentrationMidBody(u("55")); },
     "El 55% de tus ventas vienen de 3 productos. No es crítico pero conviene promocionar otros productos "
     "para "
     "reducir la dependencia.",
     "55% of your sales come from 3 products. Not critical but worth promoting other products to reduce "
     "dependence."},
    {"DeadStockHighBody", [](L l) { return l.recDeadStockHighBody(12, 1500); },
     "Tienes 12 productos que no se vendieron en este período (1500 unidades en stock). Considera ofertas, "
     "descuentos o liquidaciones para recuperar ese capital inmovilizado.",
     "You have 12 products that didn't sell this period (1500 units in stock). Consider offers, discounts or "
     "clearance sales to recover that tied-up capital."},
    {"DeadStockMidBody", [](L l) { return l.recDeadStockMidBody(4); },
     "Tienes 4 productos sin ventas en este período. Revisa si son productos de rotación lenta o si "
     "necesitan "
     "promociones para moverse.",
     "You have 4 products with no sales this period. Check if they're slow-moving products or if they need "
     "promotions to move."},
    {"DeadStockLowBody", [](L l) { return l.recDeadStockLowBody(QVariant(u("Té verde"))); },
     "El producto \"Té verde\" no se vendió en este período. Considera una promoción o revisar su precio.",
     "The product \"Té verde\" didn't sell this period. Consider a promotion or reviewing its price."},
    {"ReturnsHighBodyThenReason",
     [](L l) { return l.recReturnsHighBody(7, u("12.5")) + l.recReturnsReasonSuffix(u("Producto dañado")); },
     "El 12.5% de tus ventas terminaron en devolución (7 devoluciones). El motivo principal es \"Producto "
     "dañado\". Revisa calidad o descripciones de producto.",
     "12.5% of your sales ended in a return (7 returns). The main reason is \"Producto dañado\". Check "
     "quality "
     "or product descriptions."},
    {"ReturnsMidBody", [](L l) { return l.recReturnsMidBody(u("6.0")); },
     "El 6.0% de tus ventas tuvieron devolución. No es crítico pero vale la pena revisar los motivos para "
     "prevenir más devoluciones.",
     "6.0% of your sales had a return. Not critical but worth reviewing the reasons to prevent more "
     "returns."},
    {"ExpensesHighBodyUsesItsParametersOutOfOrder",
     [](L l) { return l.recExpensesHighBody(u("45"), QVariant(u("Alquiler")), u("80")); },
     "Tus gastos representan el 80% de tus ingresos. La categoría \"Alquiler\" es la mayor (45% del total). "
     "Busca formas de reducir este gasto para mejorar tu margen.",
     "Your expenses represent 80% of your revenue. The category \"Alquiler\" is the largest (45% of total). "
     "Look for ways to reduce this expense to improve your margin."},
    {"ExpensesMidBody", [](L l) { return l.recExpensesMidBody(u("60")); },
     "Tus gastos representan el 60% de tus ingresos. Considera revisar si hay categorías donde puedas "
     "ahorrar.",
     "Your expenses represent 60% of your revenue. Consider checking if there are categories where you can "
     "save."},
    {"WeakDayBodyQuotesTheWeekday", [](L l) { return l.recWeakDayBody(l.weekdaySunday(), u("$120.00")); },
     "Los domingos son tu día más débil con $120.00 en ventas. Considera promociones especiales o eventos "
     "ese "
     "día para atraer más clientes.",
     "Sundays are your weakest day with $120.00 in sales. Consider special promotions or events that day to "
     "attract more customers."},
    {"SellerGapBodyNamesTheTopSellerFirst",
     [](L l) { return l.recSellerGapBody(u("Luis"), u("$200.00"), u("Ana"), u("$900.00")); },
     "Ana vendió $900.00 mientras que Luis solo $200.00. Considera capacitación o revisar los horarios "
     "asignados.",
     "Ana sold $900.00 while Luis only sold $200.00. Consider training or reviewing assigned schedules."},
    {"TrendDownBody", [](L l) { return l.recTrendDownBody(u("$3,000.00"), u("0.45")); },
     "La proyección muestra una tendencia decreciente con una confianza moderada (R²=0.45). Se estima que en "
     "30 días podrías vender $3,000.00. Planifica inventario y gastos en consecuencia.",
     "The projection shows a decreasing trend with moderate confidence (R²=0.45). It's estimated that in 30 "
     "days you could sell $3,000.00. Plan inventory and expenses accordingly."},
    {"SalesVariableBody", [](L l) { return l.recSalesVariableBody(u("0.12")); },
     "Tus ventas muestran variabilidad (R²=0.12). La tendencia es ligeramente a la baja pero no es "
     "concluyente. Sigue monitoreando.",
     "Your sales show variability (R²=0.12). The trend is slightly downward but inconclusive. Keep "
     "monitoring."},
    {"MarginLowBody", [](L l) { return l.recMarginLowBody(u("8"), u("8.0")); },
     "Tu margen de ganancia es solo 8.0%. Por cada $100 que vendes, solo ganas $8. Considera subir precios o "
     "reducir costos.",
     "Your profit margin is only 8.0%. For every $100 you sell, you only earn $8. Consider raising prices or "
     "reducing costs."},
    {"MarginTightBody", [](L l) { return l.recMarginTightBody(u("15.0")); },
     "Tu margen es 15.0%. Es funcional pero hay poco espacio para imprevistos. Revisa si puedes optimizar "
     "costos.",
     "Your margin is 15.0%. It's functional but leaves little room for surprises. Check if you can optimize "
     "costs."},
    {"RestockTitleOne", [](L l) { return l.recRestockTitle(1); }, "Reabastecer 1 producto",
     "Restock 1 product"},
    {"RestockTitleThree", [](L l) { return l.recRestockTitle(3); }, "Reabastecer 3 productos",
     "Restock 3 products"},
    {"RestockTitleZero", [](L l) { return l.recRestockTitle(0); }, "Reabastecer 0 productos",
     "Restock 0 products"},
    {"RestockTitleOneMillion", [](L l) { return l.recRestockTitle(1000000); },
     "Reabastecer 1000000 productos", "Restock 1000000 products"},
    {"RestockBodyOneProductWithoutMore",
     [](L l) { return l.recRestockBody(1, u("$80.00"), QString(), u("Leche (2/10)")); },
     "Hay 1 producto con stock bajo o agotado: Leche (2/10). Costo estimado de reabastecimiento: $80.00. "
     "Contacta a tus proveedores para hacer el pedido.",
     "There is 1 product with low or no stock: Leche (2/10). Estimated restocking cost: $80.00. Contact your "
     "suppliers to place the order."},
    {"RestockBodyFiveProductsEndsWithAndMore",
     [](L l) {
         // The arguments are count, cost, tail and list, while the sentence reads count, list,
         // tail and cost, so follow the signature and not the text. recAndMore supplies its own
         // leading blank and the list ends without one, which leaves exactly one blank in "Café
         // (1/4) y 2 más". The 5 is the total: three products are listed and two are left for the
         // tail, 3 + 2 = 5, and the row has to keep these numbers consistent by hand. With nothing
         // left over the tail is an empty QString, as in the case above, and the full stop follows
         // the list directly.
         return l.recRestockBody(5, u("$250.00"), l.recAndMore(2), u("Leche (2/10), Pan (0/5), Café (1/4)"));
     },
     "Hay 5 productos con stock bajo o agotado: Leche (2/10), Pan (0/5), Café (1/4) y 2 más. Costo estimado "
     "de "
     "reabastecimiento: $250.00. Contacta a tus proveedores para hacer el pedido.",
     "There are 5 products with low or no stock: Leche (2/10), Pan (0/5), Café (1/4) and 2 more. Estimated "
     "restocking cost: $250.00. Contact your suppliers to place the order."},
    {"AndMoreBeginsWithABlank", [](L l) { return l.recAndMore(1500); }, " y 1500 más", " and 1500 more"},
    {"OverstockBodyOne", [](L l) { return l.recOverstockBody(1, u("$500.00")); },
     "Tienes 1 producto con stock muy por encima del mínimo. Hay $500.00 inmovilizados en inventario. "
     "Considera pausar compras o hacer promociones para reducir el exceso.",
     "You have 1 product with stock well above minimum. There's $500.00 tied up in inventory. Consider "
     "pausing purchases or running promotions to reduce the excess."},
    {"OverstockBodyMany", [](L l) { return l.recOverstockBody(4, u("$2,100.00")); },
     "Tienes 4 productos con stock muy por encima del mínimo. Hay $2,100.00 inmovilizados en inventario. "
     "Considera pausar compras o hacer promociones para reducir el exceso.",
     "You have 4 products with stock well above minimum. There's $2,100.00 tied up in inventory. Consider "
     "pausing purchases or running promotions to reduce the excess."},
    {"LossProductsBodyOne", [](L l) { return l.recLossProductsBody(1, QString(), u("Pan")); },
     "1 producto tiene precio de venta menor o igual al de compra: Pan. Estás perdiendo dinero en cada "
     "venta. "
     "Ajusta los precios inmediatamente.",
     "1 product has a sale price lower than or equal to purchase price: Pan. You're losing money on each "
     "sale. "
     "Adjust the prices immediately."},
    {"LossProductsBodyMany",
     [](L l) { return l.recLossProductsBody(5, l.recAndMore(2), u("Pan, Leche, Café")); },
     "5 productos tienen precio de venta menor o igual al de compra: Pan, Leche, Café y 2 más. Estás "
     "perdiendo "
     "dinero en cada venta. Ajusta los precios inmediatamente.",
     "5 products have a sale price lower than or equal to purchase price: Pan, Leche, Café and 2 more. "
     "You're "
     "losing money on each sale. Adjust the prices immediately."},
    {"FewCustomersBodyOne", [](L l) { return l.recFewCustomersBody(1); },
     "Solo tienes 1 cliente registrado. Considera registrar más clientes para mejorar el seguimiento y las "
     "promociones.",
     "You only have 1 registered customer. Consider registering more customers to improve tracking and "
     "promotions."},
    {"FewCustomersBodyThree", [](L l) { return l.recFewCustomersBody(3); },
     "Solo tienes 3 clientes registrados. Considera registrar más clientes para mejorar el seguimiento y las "
     "promociones.",
     "You only have 3 registered customers. Consider registering more customers to improve tracking and "
     "promotions."},
    {"LowAssignmentBody", [](L l) { return l.recLowAssignmentBody(u("15")); },
     "Solo el 15% de tus ventas tienen un cliente asociado. Asociar clientes a las compras te permite "
     "generar "
     "estadísticas, identificar tus mejores clientes y ofrecer promociones personalizadas.",
     "Only 15% of your sales have an associated customer. Linking customers to purchases lets you generate "
     "statistics, identify your best customers and offer personalized promotions."},
    {"ImproveAssignmentBody", [](L l) { return l.recImproveAssignmentBody(u("45")); },
     "El 45% de tus ventas tienen cliente asociado. Pide a tus vendedores que pregunten el nombre del "
     "cliente "
     "en cada compra para mejorar el seguimiento.",
     "45% of your sales have an associated customer. Ask your sellers to ask for the customer's name on each "
     "purchase to improve tracking."},
    {"LoyaltyTitle", [](L l) { return l.recLoyaltyTitle(QVariant(u("Ana"))); },
     "Oferta de fidelidad para Ana", "Loyalty offer for Ana"},
    {"LoyaltyBodyOne", [](L l) { return l.recLoyaltyBody(1, u("$50.00"), QVariant(u("Ana"))); },
     "Tu mejor cliente es \"Ana\" con 1 compra por $50.00. Considera enviarle una oferta especial o "
     "descuento "
     "para mantener su lealtad.",
     "Your best customer is \"Ana\" with 1 purchase for $50.00. Consider sending them a special offer or "
     "discount to keep their loyalty."},
    {"LoyaltyBodyMany", [](L l) { return l.recLoyaltyBody(12, u("$640.00"), QVariant(u("Ana"))); },
     "Tu mejor cliente es \"Ana\" con 12 compras por $640.00. Considera enviarle una oferta especial o "
     "descuento para mantener su lealtad.",
     "Your best customer is \"Ana\" with 12 purchases for $640.00. Consider sending them a special offer or "
     "discount to keep their loyalty."},
    {"AtRiskBodyKeepsTheNounSingular", [](L l) { return l.recAtRiskBody(3, QVariant(u("Luis"))); },
     "\"Luis\" solo tiene 3 compra en el período. Podrías contactarlo para ofrecerle una promoción y "
     "recuperar "
     "su interés.",
     "\"Luis\" only has 3 purchase in the period. You could contact them to offer a promotion and win back "
     "their interest."},
    {"BuySuggestionTitle", [](L l) { return l.recBuySuggestionTitle(QVariant(u("Café"))); },
     "Sugerencia de compra: Café", "Purchase suggestion: Café"},
    {"BuySuggestionBody", [](L l) { return l.recBuySuggestionBody(QVariant(u("Café")), 120, 130); },
     "Tu producto más vendido es \"Café\" con 120 unidades. Si la tendencia continúa, necesitarás ~130 "
     "unidades para el próximo mes. Considera hacer un pedido anticipado para evitar quiebres de stock.",
     "Your best-selling product is \"Café\" with 120 units. If the trend continues, you'll need ~130 units "
     "for next month. Consider placing an early order to avoid stockouts."},
    {"LowTicketBody", [](L l) { return l.recLowTicketBody(u("$4.50")); },
     "Tu ticket promedio es $4.50 por venta. Considera combos, upselling o promociones para aumentar el "
     "valor "
     "de cada transacción.",
     "Your average ticket is $4.50 per sale. Consider combos, upselling or promotions to increase the value "
     "of "
     "each transaction."},
    {"AlertsSummaryBothTwoAndZero", [](L l) { return l.recAlertsSummaryBoth(2, 0); },
     "2 alertas prioritarias y 0 recomendaciones de atención media",
     "2 priority alerts and 0 medium-priority recommendations"},
    {"AlertsSummaryBothOneAndOne", [](L l) { return l.recAlertsSummaryBoth(1, 1); },
     "1 alerta prioritaria y 1 recomendación de atención media",
     "1 priority alert and 1 medium-priority recommendation"},
    {"AlertsSummaryBothEachCountSelectsItsOwnForm", [](L l) { return l.recAlertsSummaryBoth(1, 5); },
     "1 alerta prioritaria y 5 recomendaciones de atención media",
     "1 priority alert and 5 medium-priority recommendations"},
    {"AlertsSummaryMediumOne", [](L l) { return l.recAlertsSummaryMedium(1); },
     "1 recomendación de atención media", "1 medium-priority recommendation"},
    {"AlertsSummaryMediumMany", [](L l) { return l.recAlertsSummaryMedium(4); },
     "4 recomendaciones de atención media", "4 medium-priority recommendations"},
    {"CustomerPurchasesOne", [](L l) { return l.customerPurchases(1); }, "1 compra", "1 purchase"},
    {"CustomerPurchasesZero", [](L l) { return l.customerPurchases(0); }, "0 compras", "0 purchases"},
    {"CustomerPurchasesWithoutGrouping", [](L l) { return l.customerPurchases(1500); }, "1500 compras",
     "1500 purchases"},
    {"CustomerPurchasesOneMillion", [](L l) { return l.customerPurchases(1000000); }, "1000000 compras",
     "1000000 purchases"},
};

// Arguments come out exactly as they went in. The amount 1,234.50 already carries its grouping and
// only gains the dollar sign, the date arrives as finished text, and the qint64 1500 prints as
// 1500 without a separator. The long ticket id must appear in full, so shortening it inside the
// message would fail here. Names such as Efectivo or Movimientos de Stock stay Spanish in the
// English text because they are data, not messages. Where a message has a single form, the count 1
// is used to show it: "1 elementos", "1 records". An empty version leaves both surrounding blanks
// in place, hence the two blanks in a row in that expectation.
const std::vector<TextCase> ticketAndSettingsCases = {
    {"TaxIdLine", [](L l) { return l.sRucBusinesstaxid(QVariant(u("20123456789"))); }, "RUC: 20123456789",
     "Tax ID: 20123456789"},
    {"PhoneLine", [](L l) { return l.sTelBusinessphone(QVariant(u("555-1234"))); }, "Tel: 555-1234",
     "Tel: 555-1234"},
    {"TicketNumberShowsTheWholeId",
     [](L l) { return l.sTicketArg0(QVariant(u("3f2a9c1e-77aa-4b1e-9d0c-0123456789ab"))); },
     "Ticket #3f2a9c1e-77aa-4b1e-9d0c-0123456789ab", "Ticket #3f2a9c1e-77aa-4b1e-9d0c-0123456789ab"},
    {"TicketNumberOfAWholeNumber", [](L l) { return l.sTicketArg0(QVariant(qint64{1500})); }, "Ticket #1500",
     "Ticket #1500"},
    {"PreSaleLine", [](L l) { return l.sPreVentaInstancename(QVariant(u("Mesa 4"))); }, "Pre-Venta - Mesa 4",
     "Pre-Sale - Mesa 4"},
    {"DateLine", [](L l) { return l.sFechaArg0(u("10/09/2026 14:30")); }, "Fecha: 10/09/2026 14:30",
     "Date: 10/09/2026 14:30"},
    {"PaymentLine", [](L l) { return l.sPagoArg0(QVariant(u("Efectivo"))); }, "Pago: Efectivo",
     "Payment: Efectivo"},
    {"AmountOfTheTicket", [](L l) { return l.commonAmount(QVariant(u("1,234.50"))); }, "$1,234.50",
     "$1,234.50"},
    {"AmountOfThePreview", [](L l) { return l.sArg05(QVariant(u("0.00"))); }, "$0.00", "$0.00"},
    {"ElementCountHasNoSingular", [](L l) { return l.sArg0Elementos(1); }, "1 elementos", "1 elements"},
    {"SelectedCountHasNoSingular", [](L l) { return l.sArg0Seleccionados(1); }, "1 seleccionados",
     "1 selected"},
    {"ExportFormatQuestionHasNoSingular",
     [](L l) { return l.sSeleccionaElFormatoParaExportarTitleArg1Registros(u("Productos"), 1); },
     "Selecciona el formato para exportar \"Productos\" (1 registros).",
     "Select the format to export \"Productos\" (1 records)."},
    {"ExportSucceededKeepsTheTitle",
     [](L l) { return l.sTitleExportadosCorrectamente(u("Movimientos de Stock")); },
     "Movimientos de Stock exportados correctamente", "Movimientos de Stock exported successfully"},
    {"ExportFailed", [](L l) { return l.sErrorExportandoTitleE(u("Ventas"), QVariant(u("disco lleno"))); },
     "Error exportando Ventas: disco lleno", "Error exporting Ventas: disco lleno"},
    {"ImageTooLarge", [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); },
     "La imagen excede el tamaño máximo de 500 KB", "The image exceeds the maximum size of 500 KB"},
    {"ImageLoadFailed", [](L l) { return l.sNoSePudoCargarLaImagenE(QVariant(u("formato no soportado"))); },
     "No se pudo cargar la imagen: formato no soportado", "Could not load the image: formato no soportado"},
    {"VersionAvailable", [](L l) { return l.sVersionArg0Disponible(u("1.4.0")); },
     "Versión 1.4.0 disponible.", "Version 1.4.0 available."},
    {"VersionAvailableWithoutManifest", [](L l) { return l.sVersionArg0Disponible(QString()); },
     "Versión  disponible.", "Version  available."},
    {"DownloadingAtZero", [](L l) { return l.sDescargandoArg0(0); }, "Descargando... 0%",
     "Downloading... 0%"},
    {"DownloadingAtHundred", [](L l) { return l.sDescargandoArg0(100); }, "Descargando... 100%",
     "Downloading... 100%"},
};

// syncClientInfo takes connected time, address, last activity and ping, but prints address, ping,
// connected time and activity. The four sample values all differ, so a swapped pair shows up in
// the result: 5m must land after "Conectado" and the dash after "Ping". The activity comes from
// l.syncTimeAgoNow(), which makes it "ahora" or "now" to match the sentence around it, while 5m is
// plain text and the same in both. The relative times only wrap the number they get: 25 hours
// stays "hace 25h" and is not turned into a day and an hour. Error details such as "database is
// locked" pass through untranslated.
const std::vector<TextCase> syncAdminAndManagementCases = {
    {"ClientInfoShowsAddressPingConnectedActivity",
     [](L l) { return l.syncClientInfo(u("5m"), u("192.168.1.20"), l.syncTimeAgoNow(), u("—")); },
     "IP: 192.168.1.20  ·  Ping: —  ·  Conectado: 5m  ·  Última actividad: ahora",
     "IP: 192.168.1.20  ·  Ping: —  ·  Connected: 5m  ·  Last activity: now"},
    {"TimeAgoSeconds", [](L l) { return l.syncTimeAgoSeconds(5); }, "hace 5s", "5s ago"},
    {"TimeAgoMinutes", [](L l) { return l.syncTimeAgoMinutes(59); }, "hace 59m", "59m ago"},
    {"TimeAgoHoursHasNoDays", [](L l) { return l.syncTimeAgoHours(25); }, "hace 25h", "25h ago"},
    {"LegalLastUpdated", [](L l) { return l.sUltimaActualizacionLegallastupdated(u("2026-09-10")); },
     "Última actualización: 2026-09-10", "Last updated: 2026-09-10"},
    {"VersionLine", [](L l) { return l.sBrixoV(QVariant(u("1.2.3"))); }, "Brixo v1.2.3", "Brixo v1.2.3"},
    {"VersionLineWhileUnknown", [](L l) { return l.sBrixoV(QVariant(u("..."))); }, "Brixo v...",
     "Brixo v..."},
    {"MockDataFailed", [](L l) { return l.sErrorGenerandoMockDataE(QVariant(u("database is locked"))); },
     "Error generando mock data: database is locked", "Error generating mock data: database is locked"},
    {"DeleteDataFailed", [](L l) { return l.sErrorEliminandoDataE(QVariant(u("database is locked"))); },
     "Error eliminando data: database is locked", "Error deleting data: database is locked"},
    {"TaxCount", [](L l) { return l.sArg0Impuestos(3); }, "3 impuestos", "3 taxes"},
    {"CurrencyCountHasNoSingular", [](L l) { return l.sArg0Monedas(1); }, "1 monedas", "1 currencies"},
    {"BaseCountOfZero", [](L l) { return l.sBasecountBase(0); }, "0 base", "0 base"},
    {"MethodCountWithoutGrouping", [](L l) { return l.sArg0Metodos(1500); }, "1500 métodos", "1500 methods"},
    {"ExchangeRateHint", [](L l) { return l.sCuantasUnidadesDeEstaMonedaEquivalenA1(u("USD")); },
     "Cuántas unidades de esta moneda equivalen a 1 USD", "How many units of this currency equal 1 USD"},
    {"DeleteTax", [](L l) { return l.sEliminarArg0(u("IVA")); }, "¿Eliminar \"IVA\"?", "Delete \"IVA\"?"},
    {"DeleteCurrency",
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("Euro")); },
     "¿Eliminar \"Euro\"? Las transacciones existentes mantendrán su moneda registrada.",
     "Delete \"Euro\"? Existing transactions will keep their recorded currency."},
    {"DeletePaymentMethod",
     [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Tarjeta")); },
     "¿Eliminar \"Tarjeta\"? Las ventas existentes mantendrán su método de pago registrado.",
     "Delete \"Tarjeta\"? Existing sales will keep their recorded payment method."},
};

// GoogleTest calls this for each row while it registers the tests and uses the result as the last
// part of the test's name. The result must be non-empty, unique within its instantiation and made
// of ASCII letters, digits and underscores only; otherwise the program aborts before a test has
// run. That is why case names run their words together, as in AndMoreBeginsWithABlank, and contain
// no accents, blanks or hyphens. Uniqueness counts per prefix, so two tables may share a case name
// as long as they are instantiated under different prefixes. When copying a row, change its name
// first.
std::string caseName(const testing::TestParamInfo<TextCase>& info) {
    // Only the row's own name is used and info.index is ignored. GoogleTest's default naming would
    // number the rows instead, giving names such as Recommendations/Messages.SpanishAndEnglish/0,
    // and then a row inserted at the top of a table would shift the number of each row behind it.
    // With names taken from the row, tables can be reordered or extended without changing what the
    // other cases are called, and a failure report points straight to the row to look at. The
    // price is that the name has to be kept valid and unique by hand.
    return info.param.name;
}

// GoogleTest evaluates ValuesIn when it is initialised, after main has started, and by then the
// vectors at namespace scope have been built. ValuesIn copies the rows, so the tests work on
// copies and the table itself is not touched. The lambdas are copied with them, and since they
// capture nothing there is no lifetime to watch: the sample strings are created inside the lambda
// each time it is called. A new row in recommendationCases becomes a test of its own without any
// change here.
INSTANTIATE_TEST_SUITE_P(Recommendations, Messages, testing::ValuesIn(recommendationCases), caseName);
INSTANTIATE_TEST_SUITE_P(TicketsExportAndSettings, Messages, testing::ValuesIn(ticketAndSettingsCases),
                         caseName);
// The last argument is optional for GoogleTest, so leaving out caseName would still compile and
// quietly switch this group to numbered tests. The test body is shared with the two groups above:
// a change to it affects all three tables, whereas a change to this line affects only the rows of
// syncAdminAndManagementCases. One of its tests is called
// SyncAdminAndManagement/Messages.SpanishAndEnglish/TimeAgoHoursHasNoDays, which shows how the
// prefix and the row's name frame the part that the groups have in common.
INSTANTIATE_TEST_SUITE_P(SyncAdminAndManagement, Messages, testing::ValuesIn(syncAdminAndManagementCases),
                         caseName);

} // namespace
} // namespace brixo
