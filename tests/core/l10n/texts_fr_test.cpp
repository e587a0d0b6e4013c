// Spot checks of the French texts: every fragment, blank before a colon or question mark, quote and capital
// that is fixed for French, the toolkit's standard buttons, and one call of each plural message.
#include "language_text_case.h"

#include <vector>

namespace brixo {
namespace {

// Checks French texts against fixed strings, with the accessor, its arguments, the language and
// the expected text all held in the row. The body only forwards the row to expectLanguageText, so
// the cases lie wholly in the two tables: fixed wording first, then messages that depend on a
// count. Much of what the rows pin down is typography, such as the blank before a colon or
// question mark, which is easy to lose when a text is edited.
class FrenchTexts : public testing::TestWithParam<LanguageTextCase> {};

// One body serves both tables, so a row of either kind must be complete in itself: nothing is
// prepared before the call and nothing is carried over from another row.
TEST_P(FrenchTexts, MatchesExpectedText) {
    expectLanguageText(GetParam());
}

// Being constexpr at namespace scope, the name is local to this source file and can't clash with a
// constant of the same name elsewhere.
constexpr AppLanguage fr = AppLanguage::fr;

// The blank before a colon is part of the message, also where the text ends in one: "Top 3 : " has
// a blank on both sides of it. Names being deleted stand in straight quotes, as in "Supprimer
// "TVA" ?", while the language help uses guillemets with inner blanks. Here commonAmount and
// sArg05 agree and both give "1,234.50 $", with the separators of the argument left alone. The
// image limit is a bare 500; the unit "Ko" comes from the message, so a caller must not add one.
const std::vector<LanguageTextCase> frenchFixedCases = {
    {"Cancel", [](L l) { return l.commonCancel(); }, fr, "Annuler"},
    {"Close", [](L l) { return l.commonClose(); }, fr, "Fermer"},
    {"Delete", [](L l) { return l.commonDelete(); }, fr, "Supprimer"},
    {"Save", [](L l) { return l.commonSave(); }, fr, "Enregistrer"},
    {"Today", [](L l) { return l.commonToday(); }, fr, "Aujourd'hui"},
    {"InProgress", [](L l) { return l.sEnCurso(); }, fr, "En cours"},
    {"PosTab", [](L l) { return l.sPos(); }, fr, "PDV"},
    {"BaseCurrency", [](L l) { return l.sBaseArg0(u("USD")); }, fr, "Base : USD"},
    {"Top3", [](L l) { return l.sTop3(); }, fr, "Top 3 : "},
    {"Versus", [](L l) { return l.sVs(); }, fr, " vs "},
    {"TaxIdLine", [](L l) { return l.sRucBusinesstaxid(v("FR123")); }, fr, "N° fiscal : FR123"},
    {"TicketLine", [](L l) { return l.sTicketArg0(v("42")); }, fr, "Ticket n° 42"},
    {"SampleTicket", [](L l) { return l.sTicket001(); }, fr, "Ticket n° 001"},
    {"NotAvailable", [](L l) { return l.commonNa(); }, fr, "N/D"},
    {"TicketAmountAfter", [](L l) { return l.commonAmount(v("1,234.50")); }, fr, "1,234.50 $"},
    {"PreviewAmountAfter", [](L l) { return l.sArg05(v("1,234.50")); }, fr, "1,234.50 $"},
    {"SaleNumber", [](L l) { return l.sVentaShortid(u("12")); }, fr, "Vente n° 12"},
    {"ProductNumber", [](L l) { return l.productNumberId(u("7")); }, fr, "Produit n° 7"},
    {"SaleInformation", [](L l) { return l.sInformacionDeLaVentaArg0(u("12")); }, fr,
     "Informations de la vente n° 12"},
    {"ImageLimitInKo", [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); }, fr,
     "L'image dépasse la taille maximale de 500 Ko"},
    {"LanguageInfoGuillemets", [](L l) { return l.settingsLanguageInfo(); }, fr,
     "Langue de l'interface de l'application. « Système » suit la configuration de l'appareil."},
    {"ClientInfoBlankBeforeColons",
     [](L l) { return l.syncClientInfo(u("3 min"), u("192.168.1.7"), u("maintenant"), u("—")); }, fr,
     "IP : 192.168.1.7  ·  Ping : —  ·  Connecté : 3 min  ·  Dernière activité : maintenant"},
    {"SecondsAgo", [](L l) { return l.syncTimeAgoSeconds(5); }, fr, "il y a 5 s"},
    {"MinutesAgo", [](L l) { return l.syncTimeAgoMinutes(59); }, fr, "il y a 59 min"},
    {"HoursAgo", [](L l) { return l.syncTimeAgoHours(25); }, fr, "il y a 25 h"},
    {"DeleteBlankBeforeQuestionMark", [](L l) { return l.sEliminarArg0(u("TVA")); }, fr,
     "Supprimer \"TVA\" ?"},
    {"DeleteCurrency",
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("Euro")); }, fr,
     "Supprimer \"Euro\" ? Les transactions existantes conserveront leur devise enregistrée."},
    {"DeleteMethod", [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Carte")); }, fr,
     "Supprimer \"Carte\" ? Les ventes existantes conserveront leur mode de paiement enregistré."},
    {"FixedExpensesCountFirst", [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); }, fr,
     "1500 dépenses fixes générées"},
    {"ConcentrationPercentFirst", [](L l) { return l.recConcentrationHighBody(u("62")); }, fr,
     "62 % de vos ventes proviennent de seulement 3 produits. Si l'un d'eux ne se vend plus, votre commerce "
     "sera "
     "fortement affecté. Envisagez de diversifier votre offre ou de promouvoir d'autres produits."},
    {"AllInCapitals", [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); }, fr,
     "Êtes-vous sûr ? Cette action supprimera TOUTES les données de la base de données et est irréversible."},
    {"BaseChipInCapitals", [](L l) { return l.sBase(); }, fr, "BASE"},
    {"TotalToPayInCapitals", [](L l) { return l.sTotalAPagar(); }, fr, "TOTAL À PAYER"},
    {"TotalToPayIn", [](L l) { return l.sTotalAPagarEnArg0Arg1(u("USD"), u("1,234.50")); }, fr,
     "Total à payer en USD : 1,234.50"},
    {"RequiredMark", [](L l) { return l.sNombre(); }, fr, "Nom *"},
    {"TrailingBlank", [](L l) { return l.sPrecioUnitario(); }, fr, "Prix unitaire : "},
    {"SoldUngrouped", [](L l) { return l.sVendidosMaxqty(1500); }, fr, "Vendus : 1500 × "},
};
// The table must stand above this line because the macro refers to it by name. Fixed and Plurals
// are separate prefixes on one fixture, so a row name may occur in both tables without a clash.
INSTANTIATE_TEST_SUITE_P(Fixed, FrenchTexts, testing::ValuesIn(frenchFixedCases), languageCaseName);

// One call of each plural message.
const std::vector<LanguageTextCase> frenchPluralCases = {
    {"Images", [](L l) { return l.imagesCountReorder(2); }, fr, "2 images · Faites glisser pour réordonner"},
    {"RestockTitle", [](L l) { return l.recRestockTitle(3); }, fr, "Réapprovisionner 3 produits"},
    {"RestockBody", [](L l) { return l.recRestockBody(1, u("$40.00"), u(""), u("Lait")); }, fr,
     "1 produit a un stock bas ou épuisé : Lait. Coût estimé du réapprovisionnement : $40.00. Contactez vos "
     "fournisseurs pour passer commande."},
    {"Overstock", [](L l) { return l.recOverstockBody(2, u("$90.00")); }, fr,
     "Vous avez 2 produits avec un stock bien au-dessus du minimum. $90.00 sont immobilisés en stock. "
     "Envisagez "
     "de suspendre les achats ou de faire des promotions pour réduire l'excédent."},
    {"LossProducts", [](L l) { return l.recLossProductsBody(2, u(" et 1 autres"), u("Thé, Café")); }, fr,
     "2 produits ont un prix de vente inférieur ou égal au prix d'achat : Thé, Café et 1 autres. Vous perdez "
     "de "
     "l'argent à chaque vente. Ajustez les prix immédiatement."},
    {"FewCustomers", [](L l) { return l.recFewCustomersBody(1); }, fr,
     "Vous n'avez que 1 client enregistré. Envisagez d'enregistrer plus de clients pour améliorer le suivi "
     "et les "
     "promotions."},
    {"Loyalty", [](L l) { return l.recLoyaltyBody(4, u("$12.00"), v("Ana")); }, fr,
     "Votre meilleur client est \"Ana\" avec 4 achats pour $12.00. Envisagez de lui envoyer une offre "
     "spéciale ou "
     "une remise pour conserver sa fidélité."},
    {"AlertsBoth", [](L l) { return l.recAlertsSummaryBoth(2, 3); }, fr,
     "2 alertes prioritaires et 3 recommandations de priorité moyenne"},
    {"AlertsMedium", [](L l) { return l.recAlertsSummaryMedium(5); }, fr,
     "5 recommandations de priorité moyenne"},
};
// The counts run from 1 to 5, and verbs and adjectives follow them: 1 gives "1 produit a" and "1
// client enregistré", 2 gives "2 produits ont". The text for further products is composed by the
// caller and inserted unchanged, so " et 1 autres" keeps its plural word and its leading blank:
// "Thé, Café" + " et 1 autres". Amounts such as "$40.00" arrive with their sign already in front,
// which is why it doesn't follow the number here as it does in commonAmount.
INSTANTIATE_TEST_SUITE_P(Plurals, FrenchTexts, testing::ValuesIn(frenchPluralCases), languageCaseName);

} // namespace
} // namespace brixo
