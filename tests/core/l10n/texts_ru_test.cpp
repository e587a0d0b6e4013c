// Spot checks of the Russian texts: the fragments fixed for Russian, its "label: count" forms and quotation
// marks, the toolkit's button labels, and one call of every plural message.
#include "language_text_case.h"

#include <vector>

namespace brixo {
namespace {

// Compares expected Russian texts with what the text catalogue returns for sample arguments. A row
// names a case, asks for the text through a lambda, and states the language and the expected
// result, so the language travels with the row and not with the fixture. One parameterized test
// hands the rows to a shared helper, and the instantiations at the end connect the tables to it.
// Two of the tables show the two ways of dealing with a count: a label before the number, or a
// noun that changes its form.
constexpr AppLanguage ru = AppLanguage::ru;

// No set-up is needed, since a row brings its language and its arguments along. The class name
// becomes part of the test names, as in Fixed/RussianTexts.Text/Cancel, so filters depend on it.
class RussianTexts : public testing::TestWithParam<LanguageTextCase> {};

// One body serves all six tables. It runs once for each row, and a failing row does not keep the
// following ones from running.
TEST_P(RussianTexts, Text) {
    // Sample arguments are expected back unchanged within the Russian text: "2.5 kg" keeps its
    // Latin unit, and $80.00 keeps its leading sign and decimal point. Only the words of the
    // message itself are Russian.
    expectLanguageText(GetParam());
}

// Blanks at the ends count: " vs. " has one on both sides and "Итого к оплате: " ends in one, so
// trimming an expectation would break it. The two amounts differ on purpose of the check:
// commonAmount gives "1,234.50 $" with a blank before the sign, sArg05 gives "$1,234.50".
const std::vector<LanguageTextCase> russianFixedCases = {
    {"Cancel", [](L l) { return l.commonCancel(); }, ru, "Отмена"},
    {"Close", [](L l) { return l.commonClose(); }, ru, "Закрыть"},
    {"Delete", [](L l) { return l.commonDelete(); }, ru, "Удалить"},
    {"Save", [](L l) { return l.commonSave(); }, ru, "Сохранить"},
    {"Today", [](L l) { return l.commonToday(); }, ru, "Сегодня"},
    {"ShiftInProgress", [](L l) { return l.sEnCurso(); }, ru, "В процессе"},
    {"TicketNumber", [](L l) { return l.sTicketArg0(v("42")); }, ru, "Чек № 42"},
    {"SampleTicket", [](L l) { return l.sTicket001(); }, ru, "Чек № 001"},
    {"SampleDate", [](L l) { return l.sFecha100920261430(); }, ru, "Дата: 10.09.2026 14:30"},
    {"TaxId", [](L l) { return l.sRucBusinesstaxid(v("7701234567")); }, ru, "ИНН: 7701234567"},
    {"TaxIdElement", [](L l) { return l.sRucNit(); }, ru, "ИНН"},
    {"Versus", [](L l) { return l.sVs(); }, ru, " vs. "},
    {"PosTab", [](L l) { return l.sPos(); }, ru, "POS"},
    {"TotalToPayInCapitals", [](L l) { return l.sTotalAPagar(); }, ru, "ИТОГО К ОПЛАТЕ"},
    {"TotalToPayKeepsBlank", [](L l) { return l.sTotalAPagar2(); }, ru, "Итого к оплате: "},
    {"BaseChip", [](L l) { return l.sBase(); }, ru, "БАЗА"},
    {"TicketAmountAfter", [](L l) { return l.commonAmount(v("1,234.50")); }, ru, "1,234.50 $"},
    {"PreviewAmountBefore", [](L l) { return l.sArg05(v("1,234.50")); }, ru, "$1,234.50"},
    {"ThemeHintNamesTheSpanishLabels", [](L l) { return l.sAspectoVisualDeLaAplicacionSistemaSigueLa(); }, ru,
     "Внешний вид приложения. «Sistema» следует настройкам устройства, «Claro» и «Oscuro» всегда включают "
     "светлую или тёмную тему."},
    {"SalesInChart", [](L l) { return l.sArg0V(12); }, ru, "12пр"},
    {"ImageTooLarge", [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); }, ru,
     "Изображение превышает максимальный размер 500 КБ"},
    {"DeleteAllData", [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); }, ru,
     "Вы уверены? Это действие удалит ВСЕ данные из базы данных, и его нельзя отменить."},
};

// "№ " stands where Spanish puts "#" before a sale or product number.
const std::vector<LanguageTextCase> russianNumberSignCases = {
    {"SaleNumber", [](L l) { return l.sVentaShortid(u("42")); }, ru, "Продажа № 42"},
    {"ProductNumber", [](L l) { return l.productNumberId(u("7")); }, ru, "Товар № 7"},
    {"ReturnFromSale", [](L l) { return l.returnSelectItemsFromSale(u("42")); }, ru,
     "Выберите позиции для возврата из продажи № 42"},
    {"SaleInformation", [](L l) { return l.sInformacionDeLaVentaArg0(u("42")); }, ru,
     "Сведения о продаже № 42"},
    {"ReturnSearchHint", [](L l) { return l.sVentaNotasOId(); }, ru, "№ продажи, примечания или ID"},
};

// A label and a colon before the count, so one form serves every count.
const std::vector<LanguageTextCase> labelCountCases = {
    {"Available", [](L l) { return l.sArg0Disponibles(u("2.5 kg")); }, ru, "Доступно: 2.5 kg"},
    {"InStock", [](L l) { return l.sArg0EnStock(u("7")); }, ru, "На складе: 7"},
    {"Modules", [](L l) { return l.sArg0Modulos(1); }, ru, "Модулей: 1"},
    {"Areas", [](L l) { return l.sArg0Areas(3); }, ru, "Зон: 3"},
    {"Categories", [](L l) { return l.sArg0Categorias(21); }, ru, "Категорий: 21"},
    {"Elements", [](L l) { return l.sArg0Elementos(5); }, ru, "Элементов: 5"},
    {"Selected", [](L l) { return l.sArg0Seleccionados(2); }, ru, "Выбрано: 2"},
    {"FixedExpensesGenerated", [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); }, ru,
     "Сгенерировано постоянных расходов: 1500"},
    {"Taxes", [](L l) { return l.sArg0Impuestos(4); }, ru, "Налогов: 4"},
    {"Currencies", [](L l) { return l.sArg0Monedas(1); }, ru, "Валют: 1"},
    {"BaseCurrencies", [](L l) { return l.sBasecountBase(0); }, ru, "Базовых: 0"},
    {"PaymentMethods", [](L l) { return l.sArg0Metodos(11); }, ru, "Способов: 11"},
};

// Guillemets in place of double and single quotation marks, also around a button's name.
const std::vector<LanguageTextCase> russianQuoteCases = {
    {"DeleteArea", [](L l) { return l.sEliminarArg0LosProductosAsignadosAEstaArea(u("Кухня")); }, ru,
     "Удалить «Кухня»? Товары этой зоны останутся без места назначения и не будут создавать заказы."},
    {"DeleteProductCategory", [](L l) { return l.sEliminarCategoriaArg0LosProductos(u("Напитки")); }, ru,
     "Удалить категорию «Напитки»? Существующие товары останутся без категории."},
    {"DeleteSupplier", [](L l) { return l.sEliminarAName(u("Молоко ООО")); }, ru, "Удалить «Молоко ООО»?"},
    {"DeleteExpenseCategory", [](L l) { return l.sEliminarCategoriaArg0LosGastos(u("Аренда")); }, ru,
     "Удалить категорию «Аренда»? Существующие расходы сохранят назначенное название."},
    {"DeleteTax", [](L l) { return l.sEliminarArg0(u("НДС")); }, ru, "Удалить «НДС»?"},
    {"DeleteCurrency",
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("Евро")); }, ru,
     "Удалить «Евро»? Существующие транзакции сохранят записанную валюту."},
    {"DeletePaymentMethod",
     [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Карта")); }, ru,
     "Удалить «Карта»? Существующие продажи сохранят записанный способ оплаты."},
    {"ExportFormat",
     [](L l) { return l.sSeleccionaElFormatoParaExportarTitleArg1Registros(u("Продажи"), 12); }, ru,
     "Выберите формат для экспорта «Продажи» (записей: 12)."},
    {"ExportError", [](L l) { return l.sErrorExportandoTitleE(u("Продажи"), v("диск заполнен")); }, ru,
     "Ошибка экспорта «Продажи»: диск заполнен"},
    {"AtRiskCustomer", [](L l) { return l.recAtRiskBody(1, v("Анна")); }, ru,
     "«Анна» — всего покупок за период: 1. Можно связаться с клиентом, предложить акцию и вернуть его "
     "интерес."},
    {"InstallButton", [](L l) { return l.sDescargaCompletadaYVerificadaPulsaInstalarParaAplicar(); }, ru,
     "Загрузка завершена и проверена. Нажмите «Установить», чтобы применить обновление."},
};

// The percentage opens the concentration text; "and more" ends in the number; relative times put the unit
// and the word after the count.
const std::vector<LanguageTextCase> russianOrderCases = {
    {"ConcentrationHigh", [](L l) { return l.recConcentrationHighBody(u("62")); }, ru,
     "62% ваших продаж приходится всего на 3 товара. Если один из них перестанет продаваться, ваша компания "
     "сильно пострадает. Подумайте о расширении ассортимента или продвижении других товаров."},
    {"AndMore", [](L l) { return l.recAndMore(2); }, ru, " и ещё 2"},
    {"SecondsAgo", [](L l) { return l.syncTimeAgoSeconds(5); }, ru, "5 с назад"},
    {"MinutesAgo", [](L l) { return l.syncTimeAgoMinutes(59); }, ru, "59 мин назад"},
    {"HoursAgo", [](L l) { return l.syncTimeAgoHours(25); }, ru, "25 ч назад"},
    {"ClientInfo", [](L l) { return l.syncClientInfo(u("5 мин"), u("192.168.1.20"), u("сейчас"), u("—")); },
     ru, "IP: 192.168.1.20  ·  Пинг: —  ·  Подключено: 5 мин  ·  Последняя активность: сейчас"},
};

// One call of each plural message, each with the count in its form.
const std::vector<LanguageTextCase> russianPluralCases = {
    {"ImagesOneCategory", [](L l) { return l.imagesCountReorder(21); }, ru,
     "21 изображение · Перетащите, чтобы изменить порядок"},
    {"ImagesFew", [](L l) { return l.imagesCountReorder(3); }, ru,
     "3 изображения · Перетащите, чтобы изменить порядок"},
    {"ComandaItemsMany", [](L l) { return l.comandaReadyItems(12); }, ru, "12 позиций"},
    {"RestockTitle", [](L l) { return l.recRestockTitle(5); }, ru, "Пополнить 5 товаров"},
    {"RestockBody", [](L l) { return l.recRestockBody(2, u("$80.00"), u(""), u("Хлеб, Молоко")); }, ru,
     "Низкий или нулевой остаток у 2 товаров: Хлеб, Молоко. Ориентировочная стоимость пополнения: $80.00. "
     "Свяжитесь с поставщиками, чтобы оформить закупку."},
    {"Overstock", [](L l) { return l.recOverstockBody(3, u("$300.00")); }, ru,
     "У вас 3 товара с остатком намного выше минимума. В запасах заморожено $300.00. Подумайте о паузе в "
     "закупках или об акциях, чтобы сократить излишки."},
    {"LossProducts", [](L l) { return l.recLossProductsBody(1, u(""), u("Хлеб")); }, ru,
     "У 1 товара цена продажи не выше закупочной: Хлеб. Вы теряете деньги на каждой продаже. Срочно "
     "скорректируйте цены."},
    {"FewCustomers", [](L l) { return l.recFewCustomersBody(4); }, ru,
     "У вас всего 4 зарегистрированных клиента. Регистрируйте больше клиентов, чтобы лучше отслеживать "
     "покупки и проводить акции."},
    {"Loyalty", [](L l) { return l.recLoyaltyBody(21, u("$50.00"), v("Анна")); }, ru,
     "Ваш лучший клиент — «Анна»: 21 покупка на сумму $50.00. Отправьте ему специальное предложение или "
     "скидку, чтобы сохранить его лояльность."},
    {"AlertsBoth", [](L l) { return l.recAlertsSummaryBoth(1, 5); }, ru,
     "1 приоритетное предупреждение и 5 рекомендаций средней важности"},
    {"AlertsMedium", [](L l) { return l.recAlertsSummaryMedium(22); }, ru,
     "22 рекомендации средней важности"},
    {"CustomerPurchases", [](L l) { return l.customerPurchases(11); }, ru, "11 покупок"},
};

// languageCaseName is passed in each of these instantiations, so the tests carry names instead of
// numbers. Names must be unique within one prefix only: DeleteTax could appear here and under
// Quotes without a clash.
INSTANTIATE_TEST_SUITE_P(Fixed, RussianTexts, testing::ValuesIn(russianFixedCases), languageCaseName);
// The sign is followed by a blank, unlike the Spanish "#": id 42 gives "Продажа № 42". The ids are
// passed bare, since the message adds the sign, and a "№" in the argument would appear twice.
INSTANTIATE_TEST_SUITE_P(NumberSign, RussianTexts, testing::ValuesIn(russianNumberSignCases),
                         languageCaseName);
// The counts 1, 3, 5 and 21 would need different noun forms after the number. With the noun in
// front it stays the same: "Модулей: 1", "Категорий: 21". Zero needs no special case either:
// "Базовых: 0".
INSTANTIATE_TEST_SUITE_P(LabelCount, RussianTexts, testing::ValuesIn(labelCountCases), languageCaseName);
// Names are passed without quotation marks and the message adds them, so "НДС" becomes «НДС». The
// export question also moves its count into brackets after a label, "(записей: 12)", and thereby
// needs no plural form.
INSTANTIATE_TEST_SUITE_P(Quotes, RussianTexts, testing::ValuesIn(russianQuoteCases), languageCaseName);
// syncClientInfo takes connected time, address, activity and ping but prints address, ping,
// connected time and activity. recAndMore must keep its leading blank, because it is appended
// straight to a list.
INSTANTIATE_TEST_SUITE_P(Order, RussianTexts, testing::ValuesIn(russianOrderCases), languageCaseName);
// Russian picks the form from the last digits: 1 and 21 take the first (21 изображение), 3, 4 and
// 22 the second (22 рекомендации), 5, 11 and 12 the third (11 покупок). The tens matter, so 11
// does not follow 1. In recAlertsSummaryBoth the counts 1 and 5 choose separately. After "у" the
// noun is in the genitive, hence "у 2 товаров" but "3 товара" in the overstock text.
INSTANTIATE_TEST_SUITE_P(Plurals, RussianTexts, testing::ValuesIn(russianPluralCases), languageCaseName);

} // namespace
} // namespace brixo
