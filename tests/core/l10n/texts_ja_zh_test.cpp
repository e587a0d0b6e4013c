// Spot checks of the Japanese and Chinese texts: the fixed fragments, the order of names and counts, the
// corner quotes and full-width punctuation, the toolkit's button labels, and one call of each plural
// message. Neither language selects a plural form, so every count reads the same single form.
#include "text_case.h"

#include <QVariant>
#include <vector>

namespace brixo {
namespace {

// Checks Japanese and Chinese messages in two ways. Five tables of rows feed one parameterized
// test, which fetches the texts of the row's language, runs the row's lambda on them and compares
// the result with the whole expected string. A separate plain test then loops over the plural
// messages and derives the expected text for each count from the text for 7, so it needs no
// literals. Both languages share the tables, which is why each row names its own. The sample
// values at the top are constants, so tests don't depend on each other or on their order.
struct LocalizedCase {
    // Becomes the end of the test name, so it must be unique within its table and hold only ASCII
    // letters, digits and underscores; GoogleTest rejects anything else. The Ja or Zh at the front
    // keeps the two rows of one message apart.
    const char* name;
    // Holds the call with its arguments already chosen, so messages with different parameter lists
    // fit in one table. It receives the texts from the test body and must not pick a language
    // itself.
    std::function<QString(const AppLocalizations&)> text;
    // Selects the texts the lambda receives. It has to agree with the Ja or Zh in the name, as
    // nothing compares the two.
    AppLanguage language;
    // The complete text, not a part of it: blanks at either end and the choice between full-width
    // and ASCII punctuation both count.
    const char* expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failure would describe the parameter as a dump of its
// bytes, since the struct has no stream operator; with it the output shows, for example,
// JaInStock.
void PrintTo(const LocalizedCase& c, std::ostream* os) {
    *os << c.name;
}

// Empty on purpose: the base class supplies GetParam, and no setup is needed because each row
// brings everything the test uses.
class JapaneseChineseTexts : public testing::TestWithParam<LocalizedCase> {};

// The single body behind all five instantiations below. Each row becomes a test of its own, so one
// wrong text is reported under its own name and the rest still run.
TEST_P(JapaneseChineseTexts, Text) {
    // Bound by reference, which avoids copying the std::function; GoogleTest keeps the parameter
    // alive for the whole test.
    const LocalizedCase& c = GetParam();
    // For the JaInStock row this calls sArg0EnStock with "3" on the Japanese texts and requires
    // "在庫3個". The ZhInStock row makes the same call on the Chinese texts and requires "库存3件".
    EXPECT_EQ(c.text(l10nForLanguage(c.language)), u(c.expected));
}

// Short names keep the language column of the tables narrow; the loop of the plural test uses them
// too.
constexpr AppLanguage ja = AppLanguage::ja;
constexpr AppLanguage zh = AppLanguage::zh;
// Defined at namespace scope so that the lambdas in the tables can use it without a capture. The
// Latin letters make it easy to see where the name lands: sNoHayMasStockDisponibleDeArg0Stock must
// open with "Ana" in both languages.
const QVariant name{u("Ana")};
// Stands in for the error detail in the export, mock data and delete messages. The expected texts
// contain it unchanged after a full-width colon, as in "导出Ventas错误：timeout".
const QVariant error{u("timeout")};

// Most messages appear once per language with the same arguments, so a pair shows where the word
// order parts: for the title "Ventas" the Japanese export error opens with the title, while the
// Chinese one puts it after the verb. Not all punctuation is full-width: " vs. " and " / " keep
// ASCII blanks on both sides. A count of 1500 must appear as "1500", without a group separator. In
// the trend rows the label and the value touch, "傾向上昇", so a blank left in the pattern would fail.
const std::vector<LocalizedCase> fragmentCases = {
    {"JaInStock", [](L l) { return l.sArg0EnStock(u("3")); }, ja, "在庫3個"},
    {"ZhInStock", [](L l) { return l.sArg0EnStock(u("3")); }, zh, "库存3件"},
    {"JaSalesCount", [](L l) { return l.sArg0V(12); }, ja, "12件"},
    {"ZhSalesCount", [](L l) { return l.sArg0V(12); }, zh, "12次"},
    {"JaRecurring", [](L l) { return l.expenseRecurrentDescription(u("Alquiler")); }, ja, "Alquiler（定期）"},
    {"ZhRecurring", [](L l) { return l.expenseRecurrentDescription(u("Alquiler")); }, zh, "Alquiler（定期）"},
    {"JaFixedExpensesCountFirst", [](L l) { return l.sSeGeneraronArg0GastosFijos(5); }, ja,
     "5件の固定費を生成しました"},
    {"ZhFixedExpenses", [](L l) { return l.sSeGeneraronArg0GastosFijos(5); }, zh, "已生成5个固定费用"},
    {"ZhFixedExpensesUngrouped", [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); }, zh,
     "已生成1500个固定费用"},
    {"JaVersus", [](L l) { return l.sVs(); }, ja, " vs. "},
    {"ZhVersus", [](L l) { return l.sVs(); }, zh, " vs. "},
    {"JaOf", [](L l) { return l.sDe(); }, ja, " / "},
    {"ZhOf", [](L l) { return l.sDe(); }, zh, " / "},
    {"JaTaxId", [](L l) { return l.sRucBusinesstaxid(u("123-45")); }, ja, "納税者番号：123-45"},
    {"ZhTaxId", [](L l) { return l.sRucBusinesstaxid(u("123-45")); }, zh, "税号：123-45"},
    {"JaTicket", [](L l) { return l.sTicketArg0(u("42")); }, ja, "レシートNo. 42"},
    {"ZhTicket", [](L l) { return l.sTicketArg0(u("42")); }, zh, "收据No. 42"},
    {"JaSampleDate", [](L l) { return l.sFecha100920261430(); }, ja, "日付：2026/09/10 14:30"},
    {"ZhSampleDate", [](L l) { return l.sFecha100920261430(); }, zh, "日期：2026/09/10 14:30"},
    {"ZhSelectedTaxes", [](L l) { return l.sArg0Seleccionados(2); }, zh, "已选2个"},
    {"JaExportFormat",
     [](L l) { return l.sSeleccionaElFormatoParaExportarTitleArg1Registros(u("Ventas"), 1); }, ja,
     "「Ventas」をエクスポートする形式を選択（1件）。"},
    {"ZhExportFormat",
     [](L l) { return l.sSeleccionaElFormatoParaExportarTitleArg1Registros(u("Ventas"), 1); }, zh,
     "选择导出「Ventas」的格式（1条记录）。"},
    {"JaExcel", [](L l) { return l.sExcelXlsx(); }, ja, "Excel（.xlsx）"},
    {"ZhExcel", [](L l) { return l.sExcelXlsx(); }, zh, "Excel（.xlsx）"},
    {"JaExportErrorTitleFirst", [](L l) { return l.sErrorExportandoTitleE(u("Ventas"), error); }, ja,
     "Ventasのエクスポートエラー：timeout"},
    {"ZhExportError", [](L l) { return l.sErrorExportandoTitleE(u("Ventas"), error); }, zh,
     "导出Ventas错误：timeout"},
    {"JaImageTooLarge", [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); }, ja,
     "画像が最大サイズ500 KBを超えています"},
    {"ZhImageTooLarge", [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); }, zh,
     "图片超过500 KB的最大尺寸"},
    {"JaVersionAvailable", [](L l) { return l.sVersionArg0Disponible(u("2.1.0")); }, ja,
     "バージョン2.1.0が利用可能です。"},
    {"ZhVersionAvailable", [](L l) { return l.sVersionArg0Disponible(u("2.1.0")); }, zh, "版本2.1.0可用。"},
    {"JaTicketAmountFirst", [](L l) { return l.commonAmount(u("1,234.50")); }, ja, "1,234.50 $"},
    {"ZhTicketAmountFirst", [](L l) { return l.commonAmount(u("1,234.50")); }, zh, "1,234.50 $"},
    {"JaPreviewAmount", [](L l) { return l.sArg05(u("1,234.50")); }, ja, "$1,234.50"},
    {"ZhPreviewAmount", [](L l) { return l.sArg05(u("1,234.50")); }, zh, "$1,234.50"},
    {"JaSaleNumber", [](L l) { return l.sVentaShortid(u("42")); }, ja, "販売No. 42"},
    {"ZhSaleNumber", [](L l) { return l.sVentaShortid(u("42")); }, zh, "销售No. 42"},
    {"JaProductNumber", [](L l) { return l.productNumberId(u("7")); }, ja, "商品No. 7"},
    {"ZhProductNumber", [](L l) { return l.productNumberId(u("7")); }, zh, "商品No. 7"},
    {"JaSaleInfoNumberInside", [](L l) { return l.sInformacionDeLaVentaArg0(u("42")); }, ja,
     "販売No. 42の情報"},
    {"ZhSaleInfoNumberInside", [](L l) { return l.sInformacionDeLaVentaArg0(u("42")); }, zh,
     "销售No. 42的信息"},
    {"JaReturnFromSaleNumberInside", [](L l) { return l.returnSelectItemsFromSale(u("42")); }, ja,
     "販売No. 42から返品する品目を選択してください"},
    {"ZhReturnFromSaleNumberInside", [](L l) { return l.returnSelectItemsFromSale(u("42")); }, zh,
     "请从销售No. 42中选择要退货的商品"},
    {"JaItemsFullWidthBrackets", [](L l) { return l.sItemsArg0(QVariant(3)); }, ja, "品目（3）"},
    {"ZhItemsFullWidthBrackets", [](L l) { return l.sItemsArg0(QVariant(3)); }, zh, "明细（3）"},
    {"JaTotalToPayCurrencyFirst", [](L l) { return l.sTotalAPagarEnArg0Arg1(u("USD"), u("12.50")); }, ja,
     "USDでのお支払い合計：12.50"},
    {"JaSelectLabelFirst", [](L l) { return l.sSeleccionarArg0(u("商品")); }, ja, "商品を選択"},
    {"JaTrendNoBlank", [](L l) { return l.sTendenciaTrendR2Arg1(u("上昇"), u("0.82")); }, ja,
     "傾向上昇 · R² = 0.82"},
    {"ZhTrendNoBlank", [](L l) { return l.sTendenciaTrendR2Arg1(u("上升"), u("0.82")); }, zh,
     "趋势上升 · R² = 0.82"},
    {"JaNoMoreStockNameFirst", [](L l) { return l.sNoHayMasStockDisponibleDeArg0Stock(name, 2); }, ja,
     "Anaの在庫はもうありません（2個）。"},
    {"ZhNoMoreStockNameFirst", [](L l) { return l.sNoHayMasStockDisponibleDeArg0Stock(name, 2); }, zh,
     "Ana没有更多库存了（2件）。"},
    {"JaCategoriesJoined", [](L l) { return l.sArg0Categorias(1); }, ja, "1カテゴリ"},
    {"ZhCategoriesJoined", [](L l) { return l.sArg0Categorias(1); }, zh, "1个分类"},
    {"JaTaxesJoined", [](L l) { return l.sArg0Impuestos(3); }, ja, "3件の税"},
    {"ZhCurrenciesJoined", [](L l) { return l.sArg0Monedas(3); }, zh, "3种货币"},
    {"JaRateTextAfterCode", [](L l) { return l.sCuantasUnidadesDeEstaMonedaEquivalenA1(u("USD")); }, ja,
     "1 USDあたりのこの通貨の単位数"},
};

// The lambda turns the row's name into the test suffix, which gives names such as
// Fragments/JapaneseChineseTexts.Text/JaInStock. Its parameter is auto, so it needn't spell out
// GoogleTest's info type.
INSTANTIATE_TEST_SUITE_P(Fragments, JapaneseChineseTexts, testing::ValuesIn(fragmentCases),
                         [](const auto& info) { return info.param.name; });

// Names in corner quotes; in the delete questions of categories, currencies and payment methods the
// verb follows the name.
const std::vector<LocalizedCase> cjkQuoteCases = {
    {"JaDeleteArea", [](L l) { return l.sEliminarArg0LosProductosAsignadosAEstaArea(u("Cocina")); }, ja,
     "「Cocina」を削除しますか？このエリアに割り当てられた商品は送信先がなくなり、オーダーが作成されなくなり"
     "ます。"},
    {"ZhDeleteArea", [](L l) { return l.sEliminarArg0LosProductosAsignadosAEstaArea(u("Cocina")); }, zh,
     "删除「Cocina」？分配到此区域的商品将没有目的地，也不会生成点单。"},
    {"JaDeleteSupplier", [](L l) { return l.sEliminarAName(u("Ana")); }, ja, "「Ana」を削除しますか？"},
    {"ZhDeleteSupplier", [](L l) { return l.sEliminarAName(u("Ana")); }, zh, "删除「Ana」？"},
    {"JaDeleteProductCategory", [](L l) { return l.sEliminarCategoriaArg0LosProductos(u("Bebidas")); }, ja,
     "カテゴリ「Bebidas」を削除しますか？既存の商品はカテゴリなしになります。"},
    {"ZhDeleteProductCategory", [](L l) { return l.sEliminarCategoriaArg0LosProductos(u("Bebidas")); }, zh,
     "要将分类「Bebidas」删除吗？现有商品将变为无分类。"},
    {"JaDeleteExpenseCategory", [](L l) { return l.sEliminarCategoriaArg0LosGastos(u("Luz")); }, ja,
     "カテゴリ「Luz」を削除しますか？既存の経費には割り当てた名前が残ります。"},
    {"ZhDeleteExpenseCategory", [](L l) { return l.sEliminarCategoriaArg0LosGastos(u("Luz")); }, zh,
     "删除分类「Luz」？现有费用将保留已分配的名称。"},
    {"JaDeleteTax", [](L l) { return l.sEliminarArg0(u("IVA")); }, ja, "「IVA」を削除しますか？"},
    {"ZhDeleteTax", [](L l) { return l.sEliminarArg0(u("IVA")); }, zh, "要将「IVA」删除吗？"},
    {"JaDeleteCurrency",
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("EUR")); }, ja,
     "「EUR」を削除しますか？既存の取引には記録された通貨が残ります。"},
    {"ZhDeleteCurrency",
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("EUR")); }, zh,
     "要将「EUR」删除吗？现有交易将保留其记录的货币。"},
    {"JaDeleteMethod", [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Yape")); },
     ja, "「Yape」を削除しますか？既存の販売には記録された支払方法が残ります。"},
    {"ZhDeleteMethod", [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Yape")); },
     zh, "要将「Yape」删除吗？现有销售将保留其记录的支付方式。"},
    {"JaAtRiskOpensWithCornerQuote", [](L l) { return l.recAtRiskBody(1, name); }, ja,
     "「Ana」はこの期間の購入が1回だけです。キャンペーンを案内して、再び関心を持ってもらうために連絡してみま"
     "しょう。"},
    {"ZhAtRiskOpensWithCornerQuote", [](L l) { return l.recAtRiskBody(1, name); }, zh,
     "「Ana」在本期间只有1次购买。您可以联系对方提供促销，重新唤起其兴趣。"},
};

// Chinese has two shapes of delete question here, and the rows hold them apart. Areas, suppliers
// and expense categories put the verb first, "删除「Ana」？"; product categories, taxes, currencies and
// payment methods put it after the name, "要将「IVA」删除吗？". Japanese has the verb after the name in
// all seven. recAtRiskBody takes the count first, yet its text must open with the quoted name.
INSTANTIATE_TEST_SUITE_P(Quotes, JapaneseChineseTexts, testing::ValuesIn(cjkQuoteCases),
                         [](const auto& info) { return info.param.name; });

// Sync and updates: full-width colons, the order address, ping, connected time, last activity, and
// the relative times as a unit word joined to the count.
const std::vector<LocalizedCase> syncUpdateCases = {
    {"JaClientInfo",
     [](L l) { return l.syncClientInfo(u("5 min"), u("192.168.1.20"), u("3秒前"), u("12ms")); }, ja,
     "IP：192.168.1.20  ·  Ping：12ms  ·  接続時間：5 min  ·  最終アクティビティ：3秒前"},
    {"ZhClientInfo", [](L l) { return l.syncClientInfo(u("5 min"), u("192.168.1.20"), u("3秒前"), u("—")); },
     zh, "IP：192.168.1.20  ·  延迟：—  ·  连接时长：5 min  ·  最后活动：3秒前"},
    {"JaSecondsAgo", [](L l) { return l.syncTimeAgoSeconds(30); }, ja, "30秒前"},
    {"JaMinutesAgo", [](L l) { return l.syncTimeAgoMinutes(5); }, ja, "5分前"},
    {"JaHoursAgo", [](L l) { return l.syncTimeAgoHours(2); }, ja, "2時間前"},
    {"ZhSecondsAgo", [](L l) { return l.syncTimeAgoSeconds(30); }, zh, "30秒前"},
    {"ZhMinutesAgo", [](L l) { return l.syncTimeAgoMinutes(5); }, zh, "5分钟前"},
    {"ZhHoursAgo", [](L l) { return l.syncTimeAgoHours(2); }, zh, "2小时前"},
    {"JaLastUpdated", [](L l) { return l.sUltimaActualizacionLegallastupdated(u("2026-09-10")); }, ja,
     "最終更新日：2026-09-10"},
    {"ZhLastUpdated", [](L l) { return l.sUltimaActualizacionLegallastupdated(u("2026-09-10")); }, zh,
     "最后更新：2026-09-10"},
    {"JaMockDataError", [](L l) { return l.sErrorGenerandoMockDataE(error); }, ja,
     "モックデータの生成エラー：timeout"},
    {"ZhDeleteDataError", [](L l) { return l.sErrorEliminandoDataE(error); }, zh, "删除数据出错：timeout"},
    {"JaDeleteAllNoCapitals", [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); }, ja,
     "本当によろしいですか？この操作はデータベースのすべてのデータを削除し、元に戻せません。"},
    {"ZhDeleteAllNoCapitals", [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); }, zh,
     "确定吗？此操作将删除数据库中的所有数据，且无法撤销。"},
    {"JaBrixoVersion", [](L l) { return l.sBrixoV(QVariant(u("1.2.3"))); }, ja, "Brixo v1.2.3"},
};

// syncClientInfo takes connected time, address, last activity and ping, but its text runs address,
// ping, connected time, activity; the four different values expose a mix-up. They are inserted as
// given, so "5 min" stays as it is in both languages. "30秒前" is the same text in Japanese and
// Chinese, so only the minute and hour rows, "5分前" against "5分钟前" and "2時間前" against "2小时前", can
// tell whether the right language answered.
INSTANTIATE_TEST_SUITE_P(SyncUpdates, JapaneseChineseTexts, testing::ValuesIn(syncUpdateCases),
                         [](const auto& info) { return info.param.name; });

// Fixed texts shared with other parts of the application, the toolkit's button labels, and the whole
// texts whose caller appends a value after their trailing blank.
const std::vector<LocalizedCase> cjkFixedCases = {
    {"JaInProgress", [](L l) { return l.sEnCurso(); }, ja, "進行中"},
    {"ZhInProgress", [](L l) { return l.sEnCurso(); }, zh, "进行中"},
    {"JaCancel", [](L l) { return l.commonCancel(); }, ja, "キャンセル"},
    {"JaClose", [](L l) { return l.commonClose(); }, ja, "閉じる"},
    {"JaDelete", [](L l) { return l.commonDelete(); }, ja, "削除"},
    {"JaSave", [](L l) { return l.commonSave(); }, ja, "保存"},
    {"JaToday", [](L l) { return l.commonToday(); }, ja, "今日"},
    {"ZhCancel", [](L l) { return l.commonCancel(); }, zh, "取消"},
    {"ZhClose", [](L l) { return l.commonClose(); }, zh, "关闭"},
    {"ZhDelete", [](L l) { return l.commonDelete(); }, zh, "删除"},
    {"ZhSave", [](L l) { return l.commonSave(); }, zh, "保存"},
    {"ZhToday", [](L l) { return l.commonToday(); }, zh, "今天"},
    {"JaProductName", [](L l) { return l.appTitle(); }, ja, "Brixo"},
    {"ZhPos", [](L l) { return l.sPos(); }, zh, "POS"},
    {"JaUnitPriceTrailingBlank", [](L l) { return l.sPrecioUnitario(); }, ja, "単価: "},
    {"ZhUnitPriceTrailingBlank", [](L l) { return l.sPrecioUnitario(); }, zh, "单价: "},
    {"JaTotalToPayTrailingBlank", [](L l) { return l.sTotalAPagar2(); }, ja, "お支払い合計: "},
    {"ZhTotalToPayTrailingBlank", [](L l) { return l.sTotalAPagar2(); }, zh, "应付总额: "},
    {"JaTotalTrailingBlank", [](L l) { return l.sTotal2(); }, ja, "合計: "},
    {"ZhTotalTrailingBlank", [](L l) { return l.sTotal2(); }, zh, "合计: "},
    {"JaTop3TrailingBlank", [](L l) { return l.sTop3(); }, ja, "上位3: "},
    {"ZhTop3TrailingBlank", [](L l) { return l.sTop3(); }, zh, "前3名: "},
    {"JaSoldUngroupedTrailingBlank", [](L l) { return l.sVendidosMaxqty(1500); }, ja, "販売数：1500 × "},
    {"ZhWarningSign", [](L l) { return l.sDependenciaAltaDePocosProductosSiUnoDeja(); }, zh,
     "⚠ 高度依赖少数商品。如果其中一个卖不出去，将对您的店铺造成很大影响。"},
};

// Texts that end in a blank for the caller's value use an ASCII colon, "単価: ", whereas those that
// insert the value themselves use the full-width one, as in "販売数：1500 × ". That last text has a
// blank at its end too, after the multiplication sign. \"保存\" is spelled alike in both languages,
// so the save rows can't reveal a mix-up of the two.
INSTANTIATE_TEST_SUITE_P(Fixed, JapaneseChineseTexts, testing::ValuesIn(cjkFixedCases),
                         [](const auto& info) { return info.param.name; });

// One call of each plural message per language.
const std::vector<LocalizedCase> cjkPluralCases = {
    {"JaImages", [](L l) { return l.imagesCountReorder(1); }, ja, "1枚の画像 · ドラッグして並べ替え"},
    {"ZhImages", [](L l) { return l.imagesCountReorder(3); }, zh, "3张图片 · 拖动以重新排序"},
    {"JaImagesCompact", [](L l) { return l.imagesCountReorder(15000); }, ja,
     "1.5万枚の画像 · ドラッグして並べ替え"},
    {"ZhReadyItemsCompact", [](L l) { return l.comandaReadyItems(15000); }, zh, "1.5万项"},
    {"JaReadyItems", [](L l) { return l.comandaReadyItems(1); }, ja, "1品目"},
    {"ZhReadyItems", [](L l) { return l.comandaReadyItems(21); }, zh, "21项"},
    {"JaRestockTitle", [](L l) { return l.recRestockTitle(2); }, ja, "2件の商品を補充"},
    {"ZhRestockTitle", [](L l) { return l.recRestockTitle(1); }, zh, "补货1种商品"},
    {"JaRestockBody", [](L l) { return l.recRestockBody(4, u("$120.00"), l.recAndMore(1), u("Pan, Leche")); },
     ja,
     "在庫が少ないか在庫切れの商品が4件あります：Pan, Leche ほか1件。補充費用の見積もり：$120.00。"
     "仕入先に連絡して発注しましょう。"},
    {"ZhRestockBody", [](L l) { return l.recRestockBody(1, u("$12.00"), u(""), u("Pan")); }, zh,
     "有1种商品库存不足或已缺货：Pan。预计补货成本：$12.00。请联系您的供应商下单。"},
    {"JaOverstockBody", [](L l) { return l.recOverstockBody(1, u("$300.00")); }, ja,
     "在庫が最低在庫を大きく上回っている商品が1件あります。在庫に$300.00が寝ています。"
     "過剰分を減らすため、仕入の一時停止や販促を検討しましょう。"},
    {"ZhOverstockBody", [](L l) { return l.recOverstockBody(5, u("$300.00")); }, zh,
     "您有5种商品的库存远高于最低库存。库存中积压了$300.00。请考虑暂停采购或开展促销以减少过剩。"},
    {"JaLossProductsBody", [](L l) { return l.recLossProductsBody(2, u(""), u("Pan, Leche")); }, ja,
     "2件の商品の販売価格が仕入価格以下です：Pan, "
     "Leche。販売するたびに損をしています。すぐに価格を調整しましょう。"},
    {"ZhLossProductsBody", [](L l) { return l.recLossProductsBody(3, l.recAndMore(1), u("Pan, Leche")); }, zh,
     "有3种商品的售价低于或等于进价：Pan, Leche 及另外1种。您每卖一件都在亏钱。请立即调整价格。"},
    {"JaFewCustomersBody", [](L l) { return l.recFewCustomersBody(1); }, ja,
     "登録された顧客は1人だけです。追跡とキャンペーンを改善するため、もっと顧客を登録しましょう。"},
    {"ZhFewCustomersBody", [](L l) { return l.recFewCustomersBody(2); }, zh,
     "您只有2位已登记的客户。请考虑登记更多客户，以便更好地跟踪和促销。"},
    {"JaLoyaltyBody", [](L l) { return l.recLoyaltyBody(12, u("$450.00"), name); }, ja,
     "最も優良な顧客は「Ana」で、12回の購入、合計$450."
     "00です。関係を保つため、特別オファーや割引を送ることを検討しましょう。"},
    {"ZhLoyaltyBody", [](L l) { return l.recLoyaltyBody(1, u("$45.00"), name); }, zh,
     "您最好的客户是「Ana」，共购买1次，金额$45.00。请考虑向其发送特别优惠或折扣以保持忠诚度。"},
    {"JaAlertsSummaryBoth", [](L l) { return l.recAlertsSummaryBoth(1, 0); }, ja,
     "優先アラート1件、中程度の提案0件"},
    {"ZhAlertsSummaryBoth", [](L l) { return l.recAlertsSummaryBoth(2, 1); }, zh,
     "2条优先提醒和1条中等关注建议"},
    {"JaAlertsSummaryMedium", [](L l) { return l.recAlertsSummaryMedium(3); }, ja, "中程度の提案3件"},
    {"ZhAlertsSummaryMedium", [](L l) { return l.recAlertsSummaryMedium(1); }, zh, "1条中等关注建议"},
    {"JaCustomerPurchases", [](L l) { return l.customerPurchases(1500); }, ja, "1500回の購入"},
    {"ZhCustomerPurchases", [](L l) { return l.customerPurchases(1); }, zh, "1次购买"},
};

// The rows with 15000 expect a compact count in units of ten thousand: 15000 / 10000 gives "1.5万".
// A count of 1500 stays "1500". recRestockBody takes the cost before the "and more" part and the
// names, but prints names, "and more", then cost. Some rows pass recAndMore(1) straight in, so
// they also check that its leading blank fits after the names; an empty string there leaves the
// names directly before the full stop, "Pan。". Expected texts split over two literals are joined
// by the compiler, so a break may fall inside an amount such as "$450.00".
INSTANTIATE_TEST_SUITE_P(Plurals, JapaneseChineseTexts, testing::ValuesIn(cjkPluralCases),
                         [](const auto& info) { return info.param.name; });

// Every plural message reads one form: its text for any count is its text for 7 with the count in
// place of the 7. The counts are those that change the category in the other languages.
TEST(JapaneseChinesePluralChoice, OneFormForEveryCount) {
    using Count = std::function<QString(const AppLocalizations&, qint64)>;
    // Each entry leaves only the count open and fixes the other arguments. Those must not contain
    // the digit 7, because the check below treats the single 7 in the text as the count.
    // recAlertsSummaryBoth has two counts and therefore two entries, each varying one of them
    // while the other stays at 3. A new plural message has to be added to this list by hand.
    const std::vector<std::pair<const char*, Count>> messages = {
        {"imagesCountReorder", [](L l, qint64 n) { return l.imagesCountReorder(n); }},
        {"comandaReadyItems", [](L l, qint64 n) { return l.comandaReadyItems(n); }},
        {"recRestockTitle", [](L l, qint64 n) { return l.recRestockTitle(n); }},
        {"recRestockBody", [](L l, qint64 n) { return l.recRestockBody(n, u("$1.00"), u(""), u("Pan")); }},
        {"recOverstockBody", [](L l, qint64 n) { return l.recOverstockBody(n, u("$1.00")); }},
        {"recLossProductsBody", [](L l, qint64 n) { return l.recLossProductsBody(n, u(""), u("Pan")); }},
        {"recFewCustomersBody", [](L l, qint64 n) { return l.recFewCustomersBody(n); }},
        {"recLoyaltyBody", [](L l, qint64 n) { return l.recLoyaltyBody(n, u("$1.00"), name); }},
        {"recAlertsSummaryBothHigh", [](L l, qint64 n) { return l.recAlertsSummaryBoth(n, 3); }},
        {"recAlertsSummaryBothMedium", [](L l, qint64 n) { return l.recAlertsSummaryBoth(3, n); }},
        {"recAlertsSummaryMedium", [](L l, qint64 n) { return l.recAlertsSummaryMedium(n); }},
        {"customerPurchases", [](L l, qint64 n) { return l.customerPurchases(n); }},
    };
    // Both languages go through the same list, so the failure message must name the language as
    // well as the message.
    for (AppLanguage language : {ja, zh}) {
        // Fetched once per language and handed to each lambda below, so all texts compared with
        // one another come from the same set.
        const AppLocalizations& l = l10nForLanguage(language);
        // A reference, so the std::function in each pair isn't copied on each pass.
        for (const auto& [key, text] : messages) {
            // 7 serves as the marker because none of the fixed arguments contains it, and because
            // it isn't among the counts tried below, so no comparison is made against itself.
            const QString form = text(l, 7);
            // Guards the replacement below. With no 7 in the text the count would be missing and
            // nothing would be replaced; with two, a digit that isn't the count would change as
            // well. ASSERT leaves the whole test at once, so later messages and the other language
            // are then not checked.
            ASSERT_EQ(form.count(u'7'), 1) << key;
            // All counts must stay small enough to be written as plain digits. The comparison
            // expects QString::number, so adding 15000 would fail for the messages that shorten it
            // to "1.5万". Zero belongs in the list because languages treat it differently:
            // Portuguese gives it the singular form, Italian the plural.
            for (qint64 count : {0, 1, 2, 3, 5, 11, 21, 22, 25, 101}) {
                // QString::replace changes the string it is called on, so a copy is taken and form
                // stays intact for the next count. For customerPurchases in Chinese, the text for
                // 7 is "7次购买", and for 101 the replacement gives "101次购买". EXPECT lets the
                // remaining counts run after a mismatch.
                EXPECT_EQ(text(l, count), QString(form).replace(u'7', QString::number(count)))
                    << languageCode(language).toStdString() << " " << key << " " << count;
            }
        }
    }
}

} // namespace
} // namespace brixo
