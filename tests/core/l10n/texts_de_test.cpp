// Spot checks of the German texts: every fragment, word order and capital that is fixed for German, the
// toolkit's standard buttons, and one call of each plural message.
#include "language_text_case.h"

#include <vector>

namespace brixo {
namespace {

// Checks German texts against fixed strings, one accessor call to a row. Two tables feed the
// fixture: one for labels and sentences whose wording is fixed, and one for messages whose wording
// depends on a count. Unlike a row that pairs Spanish with English, a row here names its language
// and holds a single expected text. The parameterised body passes the row on to
// expectLanguageText, so the tables carry all that is particular to German.
class GermanTexts : public testing::TestWithParam<LanguageTextCase> {};

// A row becomes a test of its own, so one wrong translation is reported under that row's name and
// leaves the other rows to run.
TEST_P(GermanTexts, MatchesExpectedText) {
    // The row brings its language along with its lambda and expected text, which is why the body
    // doesn't mention German.
    expectLanguageText(GetParam());
}

// Keeps the language column of the rows short. It is a constant expression, so it has its value
// before the tables below are built at program start, whatever the order of initialisation.
constexpr AppLanguage de = AppLanguage::de;

// Arguments don't appear in the order in which they are passed. syncClientInfo takes "3 min", the
// IP, "jetzt" and "—", but shows the second first, then the fourth, the first and the third.
// Amounts keep the digits and separators they arrive with, so "1,234.50" isn't turned into German
// notation; only the place of the dollar sign differs, after the number for commonAmount and
// before it for sArg05. Times stay in the unit of their accessor: 25 hours give "vor 25 Std.", not
// a day and an hour.
const std::vector<LanguageTextCase> germanFixedCases = {
    {"Cancel", [](L l) { return l.commonCancel(); }, de, "Abbrechen"},
    {"Close", [](L l) { return l.commonClose(); }, de, "Schließen"},
    {"Delete", [](L l) { return l.commonDelete(); }, de, "Löschen"},
    {"Save", [](L l) { return l.commonSave(); }, de, "Speichern"},
    {"Today", [](L l) { return l.commonToday(); }, de, "Heute"},
    {"InProgress", [](L l) { return l.sEnCurso(); }, de, "Läuft"},
    {"BaseCurrency", [](L l) { return l.sBaseArg0(u("USD")); }, de, "Basis: USD"},
    {"AreaLabel", [](L l) { return l.productAreaLabel(); }, de, "Bereich"},
    {"PosTab", [](L l) { return l.sPos(); }, de, "POS"},
    {"Versus", [](L l) { return l.sVs(); }, de, " vs. "},
    {"TaxIdLine", [](L l) { return l.sRucBusinesstaxid(v("DE123")); }, de, "Steuer-ID: DE123"},
    {"TicketLine", [](L l) { return l.sTicketArg0(v("42")); }, de, "Beleg Nr. 42"},
    {"SampleTicket", [](L l) { return l.sTicket001(); }, de, "Beleg Nr. 001"},
    {"SampleDate", [](L l) { return l.sFecha100920261430(); }, de, "Datum: 10.09.2026 14:30"},
    {"TaxIdElement", [](L l) { return l.sRucNit(); }, de, "Steuer-ID"},
    {"TaxIdField", [](L l) { return l.sRucNitTaxId(); }, de, "Steuer-ID / USt-IdNr."},
    {"TicketAmountAfter", [](L l) { return l.commonAmount(v("1,234.50")); }, de, "1,234.50 $"},
    {"PreviewAmountBefore", [](L l) { return l.sArg05(v("1,234.50")); }, de, "$1,234.50"},
    {"SaleNumber", [](L l) { return l.sVentaShortid(u("12")); }, de, "Verkauf Nr. 12"},
    {"ProductNumber", [](L l) { return l.productNumberId(u("7")); }, de, "Produkt Nr. 7"},
    {"ReturnFromSale", [](L l) { return l.returnSelectItemsFromSale(u("12")); }, de,
     "Wählen Sie die zurückzugebenden Artikel aus Verkauf Nr. 12"},
    {"SaleInformation", [](L l) { return l.sInformacionDeLaVentaArg0(u("12")); }, de,
     "Informationen zu Verkauf Nr. 12"},
    {"PickerLabelFirst", [](L l) { return l.sSeleccionarArg0(u("Produkt")); }, de, "Produkt auswählen"},
    {"ProductCategoryNameBeforeVerb", [](L l) { return l.sEliminarCategoriaArg0LosProductos(u("Getränke")); },
     de, "Kategorie 'Getränke' löschen? Vorhandene Produkte haben dann keine Kategorie mehr."},
    {"ExpenseCategoryNameBeforeVerb", [](L l) { return l.sEliminarCategoriaArg0LosGastos(u("Miete")); }, de,
     "Kategorie 'Miete' löschen? Vorhandene Ausgaben behalten den zugewiesenen Namen."},
    {"DeleteNameBeforeVerb", [](L l) { return l.sEliminarArg0(u("IVA")); }, de, "\"IVA\" löschen?"},
    {"DeleteCurrencyNameBeforeVerb",
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("Euro")); }, de,
     "\"Euro\" löschen? Vorhandene Transaktionen behalten ihre erfasste Währung."},
    {"DeleteMethodNameBeforeVerb",
     [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Karte")); }, de,
     "\"Karte\" löschen? Vorhandene Verkäufe behalten ihre erfasste Zahlungsmethode."},
    {"FixedExpensesCountFirst", [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); }, de,
     "1500 Fixausgaben erzeugt"},
    {"ConcentrationPercentFirst", [](L l) { return l.recConcentrationHighBody(u("62")); }, de,
     "62 % Ihrer Verkäufe stammen von nur 3 Produkten. Verkauft sich eines nicht mehr, trifft das Ihr "
     "Geschäft stark. Erwägen Sie, Ihr Angebot breiter aufzustellen oder andere Produkte zu bewerben."},
    {"SecondsAgo", [](L l) { return l.syncTimeAgoSeconds(5); }, de, "vor 5 Sek."},
    {"MinutesAgo", [](L l) { return l.syncTimeAgoMinutes(59); }, de, "vor 59 Min."},
    {"HoursAgo", [](L l) { return l.syncTimeAgoHours(25); }, de, "vor 25 Std."},
    {"ClientInfo", [](L l) { return l.syncClientInfo(u("3 min"), u("192.168.1.7"), u("jetzt"), u("—")); }, de,
     "IP: 192.168.1.7  ·  Ping: —  ·  Verbunden: 3 min  ·  Letzte Aktivität: jetzt"},
    {"AllInCapitals", [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); }, de,
     "Sind Sie sicher? Diese Aktion löscht ALLE Daten der Datenbank und kann nicht rückgängig gemacht "
     "werden."},
    {"BaseChipInCapitals", [](L l) { return l.sBase(); }, de, "BASIS"},
    {"TotalToPayInCapitals", [](L l) { return l.sTotalAPagar(); }, de, "ZU ZAHLEN"},
    {"TotalToPayIn", [](L l) { return l.sTotalAPagarEnArg0Arg1(u("USD"), u("1,234.50")); }, de,
     "Zu zahlen in USD: 1,234.50"},
    {"RequiredMark", [](L l) { return l.sNombre(); }, de, "Name *"},
    {"TrailingBlank", [](L l) { return l.sPrecioUnitario(); }, de, "Stückpreis: "},
    {"SoldUngrouped", [](L l) { return l.sVendidosMaxqty(1500); }, de, "Verkauft: 1500 × "},
    {"ImageLimit", [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); }, de,
     "Das Bild überschreitet die maximale Größe von 500 KB"},
};
// languageCaseName is passed as the name generator, so gtest calls it for each row and needs a
// different, valid name from each one within this table. The same row names can appear in the
// tables of another language, because the fixture's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Fixed, GermanTexts, testing::ValuesIn(germanFixedCases), languageCaseName);

// One call of each plural message; German takes the one form for 1 only.
const std::vector<LanguageTextCase> germanPluralCases = {
    {"Images", [](L l) { return l.imagesCountReorder(1); }, de, "1 Bild · Zum Sortieren ziehen"},
    {"ComandaItems", [](L l) { return l.comandaReadyItems(2); }, de, "2 Artikel"},
    {"RestockTitle", [](L l) { return l.recRestockTitle(1); }, de, "1 Produkt nachbestellen"},
    {"RestockBody",
     [](L l) { return l.recRestockBody(3, u("$40.00"), u(" und 1 weitere"), u("Milch, Zucker")); }, de,
     "3 Produkte haben niedrigen oder keinen Bestand: Milch, Zucker und 1 weitere. Geschätzte "
     "Nachbestellkosten: "
     "$40.00. Wenden Sie sich an Ihre Lieferanten, um zu bestellen."},
    {"Overstock", [](L l) { return l.recOverstockBody(1, u("$90.00")); }, de,
     "Sie haben 1 Produkt mit einem Bestand weit über dem Minimum. Im Lager sind $90.00 gebunden. Erwägen "
     "Sie, "
     "Einkäufe zu pausieren oder Aktionen zu starten, um den Überschuss abzubauen."},
    {"LossProducts", [](L l) { return l.recLossProductsBody(1, u(""), u("Tee")); }, de,
     "1 Produkt hat einen Verkaufspreis kleiner oder gleich dem Einkaufspreis: Tee. Sie verlieren bei jedem "
     "Verkauf Geld. Passen Sie die Preise sofort an."},
    {"FewCustomers", [](L l) { return l.recFewCustomersBody(2); }, de,
     "Sie haben nur 2 angelegte Kunden. Legen Sie mehr Kunden an, um Nachverfolgung und Aktionen zu "
     "verbessern."},
    {"Loyalty", [](L l) { return l.recLoyaltyBody(1, u("$12.00"), v("Ana")); }, de,
     "Ihr bester Kunde ist \"Ana\" mit 1 Einkauf über $12.00. Erwägen Sie, ihm ein besonderes Angebot oder "
     "einen "
     "Rabatt zu schicken, um ihn zu halten."},
    {"AlertsBoth", [](L l) { return l.recAlertsSummaryBoth(2, 1); }, de,
     "2 dringende Warnungen und 1 Empfehlung mittlerer Priorität"},
    {"AlertsMedium", [](L l) { return l.recAlertsSummaryMedium(0); }, de,
     "0 Empfehlungen mittlerer Priorität"},
    {"Purchases", [](L l) { return l.customerPurchases(1); }, de, "1 Einkauf"},
};
// The count changes more than the noun: 3 gives "3 Produkte haben", 1 gives "1 Produkt hat". A
// message with two counts picks a form for each, so recAlertsSummaryBoth(2, 1) reads "2 dringende
// Warnungen und 1 Empfehlung", and 0 takes the plural, "0 Empfehlungen". In recRestockBody the
// product names come last among the arguments but stand before the third one in the text: "Milch,
// Zucker" + " und 1 weitere". That third argument brings its own leading blank, as the message
// puts none between the two.
INSTANTIATE_TEST_SUITE_P(Plurals, GermanTexts, testing::ValuesIn(germanPluralCases), languageCaseName);

} // namespace
} // namespace brixo
