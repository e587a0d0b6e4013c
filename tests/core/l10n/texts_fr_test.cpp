// Spot checks of the French texts: every fragment, blank before a colon or question mark, quote and capital
// that is fixed for French, the toolkit's standard buttons, one call of each plural message, and the plural
// choice at 0 and 1, which share the category one in French.
#include "text_case.h"

#include <QVariant>
#include <vector>

namespace brixo {
namespace {

class FrenchTexts : public testing::TestWithParam<LocalizedTextCase> {};

TEST_P(FrenchTexts, MatchesExpectedText) {
    expectLocalized(GetParam());
}

constexpr AppLanguage fr = AppLanguage::fr;

const std::vector<LocalizedTextCase> fixedCases = {
    {"Cancel", fr, [](L l) { return l.commonCancel(); }, "Annuler"},
    {"Close", fr, [](L l) { return l.commonClose(); }, "Fermer"},
    {"Delete", fr, [](L l) { return l.commonDelete(); }, "Supprimer"},
    {"Save", fr, [](L l) { return l.commonSave(); }, "Enregistrer"},
    {"Today", fr, [](L l) { return l.commonToday(); }, "Aujourd'hui"},
    {"InProgress", fr, [](L l) { return l.sEnCurso(); }, "En cours"},
    {"PosTab", fr, [](L l) { return l.sPos(); }, "PDV"},
    {"BaseCurrency", fr, [](L l) { return l.sBaseArg0(u("USD")); }, "Base : USD"},
    {"Top3", fr, [](L l) { return l.sTop3(); }, "Top 3 : "},
    {"Versus", fr, [](L l) { return l.sVs(); }, " vs "},
    {"TaxIdLine", fr, [](L l) { return l.sRucBusinesstaxid(QVariant{u("FR123")}); }, "N° fiscal : FR123"},
    {"TicketLine", fr, [](L l) { return l.sTicketArg0(QVariant{u("42")}); }, "Ticket n° 42"},
    {"SampleTicket", fr, [](L l) { return l.sTicket001(); }, "Ticket n° 001"},
    {"NotAvailable", fr, [](L l) { return l.commonNa(); }, "N/D"},
    {"TicketAmountAfter", fr, [](L l) { return l.commonAmount(QVariant{u("1,234.50")}); }, "1,234.50 $"},
    {"PreviewAmountAfter", fr, [](L l) { return l.sArg05(QVariant{u("1,234.50")}); }, "1,234.50 $"},
    {"SaleNumber", fr, [](L l) { return l.sVentaShortid(u("12")); }, "Vente n° 12"},
    {"ProductNumber", fr, [](L l) { return l.productNumberId(u("7")); }, "Produit n° 7"},
    {"SaleInformation", fr, [](L l) { return l.sInformacionDeLaVentaArg0(u("12")); },
     "Informations de la vente n° 12"},
    {"ImageLimitInKo", fr, [](L l) { return l.sLaImagenExcedeElTamanoMaximoDeArg0(500); },
     "L'image dépasse la taille maximale de 500 Ko"},
    {"LanguageInfoGuillemets", fr, [](L l) { return l.settingsLanguageInfo(); },
     "Langue de l'interface de l'application. « Système » suit la configuration de l'appareil."},
    {"ClientInfoBlankBeforeColons", fr,
     [](L l) { return l.syncClientInfo(u("3 min"), u("192.168.1.7"), u("maintenant"), u("—")); },
     "IP : 192.168.1.7  ·  Ping : —  ·  Connecté : 3 min  ·  Dernière activité : maintenant"},
    {"SecondsAgo", fr, [](L l) { return l.syncTimeAgoSeconds(5); }, "il y a 5 s"},
    {"MinutesAgo", fr, [](L l) { return l.syncTimeAgoMinutes(59); }, "il y a 59 min"},
    {"HoursAgo", fr, [](L l) { return l.syncTimeAgoHours(25); }, "il y a 25 h"},
    {"DeleteBlankBeforeQuestionMark", fr, [](L l) { return l.sEliminarArg0(u("TVA")); },
     "Supprimer \"TVA\" ?"},
    {"DeleteCurrency", fr,
     [](L l) { return l.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(u("Euro")); },
     "Supprimer \"Euro\" ? Les transactions existantes conserveront leur devise enregistrée."},
    {"DeleteMethod", fr, [](L l) { return l.sEliminarArg0LasVentasExistentesMantendranSuMetodo(u("Carte")); },
     "Supprimer \"Carte\" ? Les ventes existantes conserveront leur mode de paiement enregistré."},
    {"FixedExpensesCountFirst", fr, [](L l) { return l.sSeGeneraronArg0GastosFijos(1500); },
     "1500 dépenses fixes générées"},
    {"ConcentrationPercentFirst", fr, [](L l) { return l.recConcentrationHighBody(u("62")); },
     "62 % de vos ventes proviennent de seulement 3 produits. Si l'un d'eux ne se vend plus, votre commerce "
     "sera "
     "fortement affecté. Envisagez de diversifier votre offre ou de promouvoir d'autres produits."},
    {"AllInCapitals", fr, [](L l) { return l.sEstasSeguroEstaAccionEliminaraTodosLosDatos(); },
     "Êtes-vous sûr ? Cette action supprimera TOUTES les données de la base de données et est irréversible."},
    {"BaseChipInCapitals", fr, [](L l) { return l.sBase(); }, "BASE"},
    {"TotalToPayInCapitals", fr, [](L l) { return l.sTotalAPagar(); }, "TOTAL À PAYER"},
    {"TotalToPayIn", fr, [](L l) { return l.sTotalAPagarEnArg0Arg1(u("USD"), u("1,234.50")); },
     "Total à payer en USD : 1,234.50"},
    {"RequiredMark", fr, [](L l) { return l.sNombre(); }, "Nom *"},
    {"TrailingBlank", fr, [](L l) { return l.sPrecioUnitario(); }, "Prix unitaire : "},
    {"SoldUngrouped", fr, [](L l) { return l.sVendidosMaxqty(1500); }, "Vendus : 1500 × "},
};
INSTANTIATE_TEST_SUITE_P(Fixed, FrenchTexts, testing::ValuesIn(fixedCases),
                         [](const auto& info) { return info.param.name; });

// One call of each plural message.
const std::vector<LocalizedTextCase> pluralCases = {
    {"Images", fr, [](L l) { return l.imagesCountReorder(2); }, "2 images · Faites glisser pour réordonner"},
    {"RestockTitle", fr, [](L l) { return l.recRestockTitle(3); }, "Réapprovisionner 3 produits"},
    {"RestockBody", fr, [](L l) { return l.recRestockBody(1, u("$40.00"), u(""), u("Lait")); },
     "1 produit a un stock bas ou épuisé : Lait. Coût estimé du réapprovisionnement : $40.00. Contactez vos "
     "fournisseurs pour passer commande."},
    {"Overstock", fr, [](L l) { return l.recOverstockBody(2, u("$90.00")); },
     "Vous avez 2 produits avec un stock bien au-dessus du minimum. $90.00 sont immobilisés en stock. "
     "Envisagez "
     "de suspendre les achats ou de faire des promotions pour réduire l'excédent."},
    {"LossProducts", fr, [](L l) { return l.recLossProductsBody(2, u(" et 1 autres"), u("Thé, Café")); },
     "2 produits ont un prix de vente inférieur ou égal au prix d'achat : Thé, Café et 1 autres. Vous perdez "
     "de "
     "l'argent à chaque vente. Ajustez les prix immédiatement."},
    {"FewCustomers", fr, [](L l) { return l.recFewCustomersBody(1); },
     "Vous n'avez que 1 client enregistré. Envisagez d'enregistrer plus de clients pour améliorer le suivi "
     "et les "
     "promotions."},
    {"Loyalty", fr, [](L l) { return l.recLoyaltyBody(4, u("$12.00"), QVariant{u("Ana")}); },
     "Votre meilleur client est \"Ana\" avec 4 achats pour $12.00. Envisagez de lui envoyer une offre "
     "spéciale ou "
     "une remise pour conserver sa fidélité."},
    {"AlertsBoth", fr, [](L l) { return l.recAlertsSummaryBoth(2, 3); },
     "2 alertes prioritaires et 3 recommandations de priorité moyenne"},
    {"AlertsMedium", fr, [](L l) { return l.recAlertsSummaryMedium(5); },
     "5 recommandations de priorité moyenne"},
};
INSTANTIATE_TEST_SUITE_P(Plurals, FrenchTexts, testing::ValuesIn(pluralCases),
                         [](const auto& info) { return info.param.name; });

// 0 and 1 share the category one: its form shows the count, so a count of 0 never reads as one item.
const std::vector<LocalizedTextCase> pluralChoiceCases = {
    {"ComandaItemsZero", fr, [](L l) { return l.comandaReadyItems(0); }, "0 article"},
    {"ComandaItemsOne", fr, [](L l) { return l.comandaReadyItems(1); }, "1 article"},
    {"ComandaItemsTwo", fr, [](L l) { return l.comandaReadyItems(2); }, "2 articles"},
    {"ImagesZero", fr, [](L l) { return l.imagesCountReorder(0); },
     "0 image · Faites glisser pour réordonner"},
    {"ImagesOne", fr, [](L l) { return l.imagesCountReorder(1); },
     "1 image · Faites glisser pour réordonner"},
    {"PurchasesZero", fr, [](L l) { return l.customerPurchases(0); }, "0 achat"},
    {"PurchasesOne", fr, [](L l) { return l.customerPurchases(1); }, "1 achat"},
    {"PurchasesTwo", fr, [](L l) { return l.customerPurchases(2); }, "2 achats"},
    {"RestockTitleZero", fr, [](L l) { return l.recRestockTitle(0); }, "Réapprovisionner 0 produit"},
    {"AlertsBothZeroAndOne", fr, [](L l) { return l.recAlertsSummaryBoth(0, 1); },
     "0 alerte prioritaire et 1 recommandation de priorité moyenne"},
};
INSTANTIATE_TEST_SUITE_P(PluralChoice, FrenchTexts, testing::ValuesIn(pluralChoiceCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace brixo
