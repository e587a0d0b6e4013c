// Spot checks of the German texts: every fragment, word order and capital that is fixed for German, the
// toolkit's standard buttons, and one call of each plural message.
#include "text_case.h"

#include <QVariant>
#include <vector>

namespace brixo {
namespace {

class GermanTexts : public testing::TestWithParam<LocalizedTextCase> {};

TEST_P(GermanTexts, MatchesExpectedText) {
    expectLocalized(GetParam());
}

constexpr AppLanguage de = AppLanguage::de;

const std::vector<LocalizedTextCase> fixedCases = {
    {"Cancel", de, [](L l) { return l.commonCancel(); }, "Abbrechen"},
    {"Close", de, [](L l) { return l.commonClose(); }, "Schließen"},
    {"Delete", de, [](L l) { return l.commonDelete(); }, "Löschen"},
    {"Save", de, [](L l) { return l.commonSave(); }, "Speichern"},
    {"Today", de, [](L l) { return l.commonToday(); }, "Heute"},
    {"InProgress", de, [](L l) { return l.sEnCurso(); }, "Läuft"},
    {"BaseCurrency", de, [](L l) { return l.sBaseArg0(u("USD")); }, "Basis: USD"},
    {"AreaLabel", de, [](L l) { return l.productAreaLabel(); }, "Bereich"},
    {"PosTab", de, [](L l) { return l.sPos(); }, "POS"},
    {"Versus", de, [](L l) { return l.sVs(); }, " vs. "},
    {"TaxIdLine", de, [](L l) { return l.sRucBusinesstaxid(QVariant{u("DE123")}); }, "Steuer-ID: DE123"},
    {"TicketLine", de, [](L l) { return l.sTicketArg0(QVariant{u("42")}); }, "Beleg Nr. 42"},
    {"SampleTicket", de, [](L l) { return l.sTicket001(); }, "Beleg Nr. 001"},
    {"SampleDate", de, [](L l) { return l.sFecha100920261430(); }, "Datum: 10.09.2026 14:30"},
    {"TaxIdElement", de, [](L l) { return l.sRucNit(); }, "Steuer-ID"},
    {"TaxIdField", de, [](L l) { return l.sRucNitTaxId(); }, "Steuer-ID / USt-IdNr."},
    {"TicketAmountAfter", de, [](L l) { return l.commonAmount(QVariant{u("1,234.50")}); }, "1,234.50 $"},
    {"PreviewAmountBefore", de, [](L l) { return l.sArg05(QVariant{u("1,234.50")}); }, "$1,234.50"},
    {"SaleNumber", de, [](L l) { return l.sVentaShortid(u("12")); }, "Verkauf Nr. 12"},
    {"ProductNumber", de, [](L l) { return l.productNumberId(u("7")); }, "Produkt Nr. 7"},
    {"ReturnFromSale", de, [](L l) { return l.returnSelectItemsFromSale(u("12")); },
     "Wählen Sie die zurückzugebenden Artikel aus Verkauf Nr. 12"},
    {"SaleInformation", de, [](L l) { return l.sInformacionDeLaVentaArg0(u("12")); },
     "Informationen zu Verkauf Nr. 12"},
    {"PickerLabelFirst", de, [](L l) { return l.sSeleccionarArg0(u("Produkt")); }, "Produkt auswählen"},
    {"ProductCategoryNameBeforeVerb", de,
     [](L l) { return l.sEliminarCategoriaArg0LosProductos(u("Getränke")); },
     "Kategorie 'Getränke' löschen? Vorhandene Produkte haben dann keine Kategorie mehr."},
    {"ExpenseCategoryNameBeforeVerb", de, [](L l) { return l.sEliminarCategoriaArg0LosGastos(u("Miete")); },
     "Kategorie 'Miete' löschen? Vorhandene Ausgaben behalten den zugewiesenen Namen."},
    {"DeleteNameBeforeVerb", de, [](L l) { return l.sEliminarArg0(u("IVA")); }, "\"IVA\" löschen?"},
    {"DeleteCurrencyNameBeforeVerb", de,
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("Euro")); },
     "\"Euro\" löschen? Vorhandene Transaktionen behalten ihre erfasste Währung."},
    {"DeleteMethodNameBeforeVerb", de,
     [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Karte")); },
     "\"Karte\" löschen? Vorhandene Verkäufe behalten ihre erfasste Zahlungsmethode."},
    {"FixedExpensesCountFirst", de, [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); },
     "1500 Fixausgaben erzeugt"},
    {"ConcentrationPercentFirst", de, [](L l) { return l.recConcentrationHighBody(u("62")); },
     "62 % Ihrer Verkäufe stammen von nur 3 Produkten. Verkauft sich eines nicht mehr, trifft das Ihr "
     "Geschäft stark. Erwägen Sie, Ihr Angebot breiter aufzustellen oder andere Produkte zu bewerben."},
    {"SecondsAgo", de, [](L l) { return l.syncTimeAgoSeconds(5); }, "vor 5 Sek."},
    {"MinutesAgo", de, [](L l) { return l.syncTimeAgoMinutes(59); }, "vor 59 Min."},
    {"HoursAgo", de, [](L l) { return l.syncTimeAgoHours(25); }, "vor 25 Std."},
    {"ClientInfo", de, [](L l) { return l.syncClientInfo(u("3 min"), u("192.168.1.7"), u("jetzt"), u("—")); },
     "IP: 192.168.1.7  ·  Ping: —  ·  Verbunden: 3 min  ·  Letzte Aktivität: jetzt"},
    {"AllInCapitals", de, [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); },
     "Sind Sie sicher? Diese Aktion löscht ALLE Daten der Datenbank und kann nicht rückgängig gemacht "
     "werden."},
    {"BaseChipInCapitals", de, [](L l) { return l.sBase(); }, "BASIS"},
    {"TotalToPayInCapitals", de, [](L l) { return l.sTotalAPagar(); }, "ZU ZAHLEN"},
    {"TotalToPayIn", de, [](L l) { return l.sTotalAPagarEnArg0Arg1(u("USD"), u("1,234.50")); },
     "Zu zahlen in USD: 1,234.50"},
    {"RequiredMark", de, [](L l) { return l.sNombre(); }, "Name *"},
    {"TrailingBlank", de, [](L l) { return l.sPrecioUnitario(); }, "Stückpreis: "},
    {"SoldUngrouped", de, [](L l) { return l.sVendidosMaxqty(1500); }, "Verkauft: 1500 × "},
    {"ImageLimit", de, [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); },
     "Das Bild überschreitet die maximale Größe von 500 KB"},
};
INSTANTIATE_TEST_SUITE_P(Fixed, GermanTexts, testing::ValuesIn(fixedCases),
                         [](const auto& info) { return info.param.name; });

// One call of each plural message; German takes the one form for 1 only.
const std::vector<LocalizedTextCase> pluralCases = {
    {"Images", de, [](L l) { return l.imagesCountReorder(1); }, "1 Bild · Zum Sortieren ziehen"},
    {"ComandaItems", de, [](L l) { return l.comandaReadyItems(2); }, "2 Artikel"},
    {"RestockTitle", de, [](L l) { return l.recRestockTitle(1); }, "1 Produkt nachbestellen"},
    {"RestockBody", de,
     [](L l) { return l.recRestockBody(3, u("$40.00"), u(" und 1 weitere"), u("Milch, Zucker")); },
     "3 Produkte haben niedrigen oder keinen Bestand: Milch, Zucker und 1 weitere. Geschätzte "
     "Nachbestellkosten: "
     "$40.00. Wenden Sie sich an Ihre Lieferanten, um zu bestellen."},
    {"Overstock", de, [](L l) { return l.recOverstockBody(1, u("$90.00")); },
     "Sie haben 1 Produkt mit einem Bestand weit über dem Minimum. Im Lager sind $90.00 gebunden. Erwägen "
     "Sie, "
     "Einkäufe zu pausieren oder Aktionen zu starten, um den Überschuss abzubauen."},
    {"LossProducts", de, [](L l) { return l.recLossProductsBody(1, u(""), u("Tee")); },
     "1 Produkt hat einen Verkaufspreis kleiner oder gleich dem Einkaufspreis: Tee. Sie verlieren bei jedem "
     "Verkauf Geld. Passen Sie die Preise sofort an."},
    {"FewCustomers", de, [](L l) { return l.recFewCustomersBody(2); },
     "Sie haben nur 2 angelegte Kunden. Legen Sie mehr Kunden an, um Nachverfolgung und Aktionen zu "
     "verbessern."},
    {"Loyalty", de, [](L l) { return l.recLoyaltyBody(1, u("$12.00"), QVariant{u("Ana")}); },
     "Ihr bester Kunde ist \"Ana\" mit 1 Einkauf über $12.00. Erwägen Sie, ihm ein besonderes Angebot oder "
     "einen "
     "Rabatt zu schicken, um ihn zu halten."},
    {"AlertsBoth", de, [](L l) { return l.recAlertsSummaryBoth(2, 1); },
     "2 dringende Warnungen und 1 Empfehlung mittlerer Priorität"},
    {"AlertsMedium", de, [](L l) { return l.recAlertsSummaryMedium(0); },
     "0 Empfehlungen mittlerer Priorität"},
    {"Purchases", de, [](L l) { return l.customerPurchases(1); }, "1 Einkauf"},
};
INSTANTIATE_TEST_SUITE_P(Plurals, GermanTexts, testing::ValuesIn(pluralCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace brixo
