// Spot checks of the Italian texts: the fragments and forms fixed for Italian, the toolkit's button labels,
// and one call of every plural message.
#include "language_text_case.h"

#include <vector>

namespace brixo {
namespace {

// Runs one parameterized test over four tables of Italian messages. Each row carries a case name,
// a lambda that calls one message with fixed arguments, the language and the whole text expected;
// GoogleTest hands the rows to the Text test one at a time, and that passes them to
// expectLanguageText. A table reaches the test only through its INSTANTIATE line at the end, so
// rows in a table without one would never run. Rows share no state and may run in any order. The
// constant here fills the language column.
constexpr AppLanguage it = AppLanguage::it;

// Has no members of its own; it only fixes the parameter type and gives the suite its name. That
// name must stay unique in the test program, because GoogleTest files parameterized suites by name
// even when the classes sit in unnamed namespaces.
class ItalianTexts : public testing::TestWithParam<LanguageTextCase> {};

// Registers a pattern, not a test: GoogleTest makes one test from it for each row of each
// instantiated table, with a fresh fixture each time, so a failing row doesn't stop the others.
TEST_P(ItalianTexts, Text) {
    expectLanguageText(GetParam());
}

// Several rows guard details that are easy to lose in an edit. sTotalAPagar2 and sPrecioUnitario
// end in a blank, and sVs has one on both sides. commonAmount puts the dollar sign after the
// number and a blank, "1,234.50 $", while sArg05 puts it in front, "$1,234.50". The theme hint
// quotes \"Claro\" and \"Oscuro\" in Spanish inside an Italian sentence.
const std::vector<LanguageTextCase> italianFixedCases = {
    {"Cancel", [](L l) { return l.commonCancel(); }, it, "Annulla"},
    {"Close", [](L l) { return l.commonClose(); }, it, "Chiudi"},
    {"Delete", [](L l) { return l.commonDelete(); }, it, "Elimina"},
    {"Save", [](L l) { return l.commonSave(); }, it, "Salva"},
    {"Today", [](L l) { return l.commonToday(); }, it, "Oggi"},
    {"ShiftInProgress", [](L l) { return l.sEnCurso(); }, it, "In corso"},
    {"TotalToPayNotInCapitals", [](L l) { return l.sTotalAPagar(); }, it, "Totale da pagare"},
    {"TotalToPayKeepsBlank", [](L l) { return l.sTotalAPagar2(); }, it, "Totale da pagare: "},
    {"UnitPriceKeepsBlank", [](L l) { return l.sPrecioUnitario(); }, it, "Prezzo unitario: "},
    {"TicketNumber", [](L l) { return l.sTicketArg0(v("42")); }, it, "Scontrino n. 42"},
    {"SampleTicket", [](L l) { return l.sTicket001(); }, it, "Scontrino n. 001"},
    {"TaxId", [](L l) { return l.sRucBusinesstaxid(v("01234567890")); }, it, "P.IVA: 01234567890"},
    {"TaxIdElement", [](L l) { return l.sRucNit(); }, it, "P.IVA / C.F."},
    {"TaxIdField", [](L l) { return l.sRucNitTaxId(); }, it, "P.IVA / C.F. / Tax ID"},
    {"NotAvailable", [](L l) { return l.commonNa(); }, it, "N/D"},
    {"Versus", [](L l) { return l.sVs(); }, it, " vs "},
    {"PosTab", [](L l) { return l.sPos(); }, it, "POS"},
    {"BaseChip", [](L l) { return l.sBase(); }, it, "BASE"},
    {"AppVersion", [](L l) { return l.sBrixoV(v("1.4.2")); }, it, "Brixo v1.4.2"},
    {"SalesInChart", [](L l) { return l.sArg0V(12); }, it, "12v"},
    {"TicketAmountAfter", [](L l) { return l.commonAmount(v("1,234.50")); }, it, "1,234.50 $"},
    {"PreviewAmountBefore", [](L l) { return l.sArg05(v("1,234.50")); }, it, "$1,234.50"},
    {"ThemeHintNamesTheSpanishLabels", [](L l) { return l.sAspectoVisualDeLaAplicacionSistemaSigueLa(); }, it,
     "Aspetto visivo dell'applicazione. \"Sistema\" segue l'impostazione del dispositivo, \"Claro\" e "
     "\"Oscuro\" impongono un tema chiaro o scuro."},
    {"DeleteAllData", [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); }, it,
     "Sei sicuro? Questa azione eliminerà TUTTI i dati del database e non si può annullare."},
};

// Italian writes "n. " where Spanish puts "#" before a sale or product number.
const std::vector<LanguageTextCase> italianNumberSignCases = {
    {"SaleNumber", [](L l) { return l.sVentaShortid(u("42")); }, it, "Vendita n. 42"},
    {"ProductNumber", [](L l) { return l.productNumberId(u("7")); }, it, "Prodotto n. 7"},
    {"ReturnFromSale", [](L l) { return l.returnSelectItemsFromSale(u("42")); }, it,
     "Seleziona gli articoli da rendere della vendita n. 42"},
    {"SaleInformation", [](L l) { return l.sInformacionDeLaVentaArg0(u("42")); }, it,
     "Informazioni sulla vendita n. 42"},
};

// Counts first, relative times with the unit and the word after the count, "and more" ending in the number.
const std::vector<LanguageTextCase> italianOrderCases = {
    {"FixedExpensesGenerated", [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); }, it,
     "1500 spese fisse generate"},
    {"AndMore", [](L l) { return l.recAndMore(2); }, it, " e altri 2"},
    {"SecondsAgo", [](L l) { return l.syncTimeAgoSeconds(5); }, it, "5s fa"},
    {"MinutesAgo", [](L l) { return l.syncTimeAgoMinutes(59); }, it, "59m fa"},
    {"HoursAgo", [](L l) { return l.syncTimeAgoHours(25); }, it, "25h fa"},
    {"ClientInfo", [](L l) { return l.syncClientInfo(u("5m"), u("192.168.1.20"), u("adesso"), u("—")); }, it,
     "IP: 192.168.1.20  ·  Ping: —  ·  Connesso: 5m  ·  Ultima attività: adesso"},
    {"SalesByDay", [](L l) { return l.sArg0Arg1CountVentas(u("Lun"), u("$10.00"), 1); }, it,
     "Lun: $10.00 (1 vendite)"},
};

// One call of each plural message; only exactly 1 takes the fixed text for one item.
const std::vector<LanguageTextCase> italianPluralCases = {
    {"ImagesOne", [](L l) { return l.imagesCountReorder(1); }, it, "1 immagine · Trascina per riordinare"},
    {"ImagesZero", [](L l) { return l.imagesCountReorder(0); }, it, "0 immagini · Trascina per riordinare"},
    {"ComandaItemsOne", [](L l) { return l.comandaReadyItems(1); }, it, "1 articolo"},
    {"ComandaItemsMany", [](L l) { return l.comandaReadyItems(12); }, it, "12 articoli"},
    {"RestockTitle", [](L l) { return l.recRestockTitle(1); }, it, "Riassortire 1 prodotto"},
    {"RestockBody",
     [](L l) { return l.recRestockBody(5, u("$80.00"), u(" e altri 2"), u("Pane, Latte, Uova")); }, it,
     "Ci sono 5 prodotti con giacenza bassa o esaurita: Pane, Latte, Uova e altri 2. Costo stimato del "
     "riassortimento: $80.00. Contatta i tuoi fornitori per fare l'ordine."},
    {"Overstock", [](L l) { return l.recOverstockBody(2, u("$300.00")); }, it,
     "Hai 2 prodotti con giacenza molto superiore al minimo. Ci sono $300.00 immobilizzati in inventario. "
     "Valuta di sospendere gli acquisti o di fare promozioni per ridurre l'eccesso."},
    {"LossProducts", [](L l) { return l.recLossProductsBody(1, u(""), u("Pane")); }, it,
     "1 prodotto ha un prezzo di vendita minore o uguale a quello di acquisto: Pane. Stai perdendo denaro a "
     "ogni vendita. Correggi subito i prezzi."},
    {"FewCustomers", [](L l) { return l.recFewCustomersBody(3); }, it,
     "Hai solo 3 clienti registrati. Valuta di registrare più clienti per migliorare il monitoraggio e le "
     "promozioni."},
    {"Loyalty", [](L l) { return l.recLoyaltyBody(1, u("$50.00"), v("Ana")); }, it,
     "Il tuo miglior cliente è \"Ana\" con 1 acquisto per $50.00. Valuta di inviargli un'offerta speciale o "
     "uno sconto per mantenerne la fedeltà."},
    {"AlertsBoth", [](L l) { return l.recAlertsSummaryBoth(1, 2); }, it,
     "1 avviso prioritario e 2 consigli di media importanza"},
    {"AlertsMedium", [](L l) { return l.recAlertsSummaryMedium(1); }, it, "1 consiglio di media importanza"},
    {"CustomerPurchases", [](L l) { return l.customerPurchases(21); }, it, "21 acquisti"},
};

// The first argument becomes the prefix of the test name, and languageCaseName supplies the
// suffix. GoogleTest demands that suffixes be unique within one instantiation.
INSTANTIATE_TEST_SUITE_P(Fixed, ItalianTexts, testing::ValuesIn(italianFixedCases), languageCaseName);
// A separate prefix lets a filter such as NumberSign/ItalianTexts.* run these rows alone.
INSTANTIATE_TEST_SUITE_P(NumberSign, ItalianTexts, testing::ValuesIn(italianNumberSignCases),
                         languageCaseName);
// The hours row passes 25 and expects "25h fa", so the message doesn't roll over into days.
// syncClientInfo takes connected time, address, last activity and ping, but prints address, ping,
// connected time and activity; four different values make a swapped placeholder show.
INSTANTIATE_TEST_SUITE_P(Order, ItalianTexts, testing::ValuesIn(italianOrderCases), languageCaseName);
// Zero takes the plural, "0 immagini", and so does 21, "21 acquisti". recAlertsSummaryBoth(1, 2)
// shows each count choosing its own form: "1 avviso" beside "2 consigli". The restock row passes "
// e altri 2" as a literal whose leading blank separates it from the names, so a new wording of
// recAndMore must be changed here by hand as well.
INSTANTIATE_TEST_SUITE_P(Plurals, ItalianTexts, testing::ValuesIn(italianPluralCases), languageCaseName);

} // namespace
} // namespace brixo
