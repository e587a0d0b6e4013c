// Which plural form a count takes, by language. Russian follows the last digits of the count (21 is "one"
// but still shows 21); Portuguese and French put 0 in "one" with the count shown; only exactly 1 takes the
// fixed text for one item.
#include "language_text_case.h"

#include <vector>

namespace brixo {
namespace {

// The parameter carries its own language, so rows of different languages can share one table and
// one test.
class PluralChoice : public testing::TestWithParam<LanguageTextCase> {};

// The row's accessor is run on the texts of the row's language, so the current language plays no
// part and the rows can run in any order.
TEST_P(PluralChoice, Form) {
    expectLanguageText(GetParam());
}

// Short names for the three languages, so that a row of the table fits on one line.
constexpr AppLanguage ru = AppLanguage::ru;
constexpr AppLanguage pt = AppLanguage::pt;
constexpr AppLanguage fr = AppLanguage::fr;

// Three messages with a single count are checked in Russian or French at the borders of the rule.
// 101 ends in 1 and reads like 1, but 111 ends in 11 and reads like 5. In French the change comes
// between 1 and 2: "0 article" and "1 article", then "2 articles". The last row has two counts, 0
// and 1, and both nouns are singular. The first field becomes part of the test name, so it must be
// unique and use only letters, digits and underscores.
const std::vector<LanguageTextCase> choiceCases = {
    {"RuItems1", [](L l) { return l.comandaReadyItems(1); }, ru, "1 позиция"},
    {"RuItems2", [](L l) { return l.comandaReadyItems(2); }, ru, "2 позиции"},
    {"RuItems5", [](L l) { return l.comandaReadyItems(5); }, ru, "5 позиций"},
    {"RuItems11", [](L l) { return l.comandaReadyItems(11); }, ru, "11 позиций"},
    {"RuItems21", [](L l) { return l.comandaReadyItems(21); }, ru, "21 позиция"},
    {"RuItems22", [](L l) { return l.comandaReadyItems(22); }, ru, "22 позиции"},
    {"RuItems25", [](L l) { return l.comandaReadyItems(25); }, ru, "25 позиций"},
    {"RuItems101", [](L l) { return l.comandaReadyItems(101); }, ru, "101 позиция"},
    {"RuItems111", [](L l) { return l.comandaReadyItems(111); }, ru, "111 позиций"},
    {"RuPurchases1", [](L l) { return l.customerPurchases(1); }, ru, "1 покупка"},
    {"RuPurchases2", [](L l) { return l.customerPurchases(2); }, ru, "2 покупки"},
    {"RuPurchases5", [](L l) { return l.customerPurchases(5); }, ru, "5 покупок"},
    {"RuPurchases11", [](L l) { return l.customerPurchases(11); }, ru, "11 покупок"},
    {"RuPurchases21", [](L l) { return l.customerPurchases(21); }, ru, "21 покупка"},
    {"RuPurchases22", [](L l) { return l.customerPurchases(22); }, ru, "22 покупки"},
    {"RuPurchases25", [](L l) { return l.customerPurchases(25); }, ru, "25 покупок"},
    {"PtItems0", [](L l) { return l.comandaReadyItems(0); }, pt, "0 item"},
    {"PtItems1", [](L l) { return l.comandaReadyItems(1); }, pt, "1 item"},
    {"PtPurchases0", [](L l) { return l.customerPurchases(0); }, pt, "0 compra"},
    {"PtPurchases1", [](L l) { return l.customerPurchases(1); }, pt, "1 compra"},
    {"FrComandaItemsZero", [](L l) { return l.comandaReadyItems(0); }, fr, "0 article"},
    {"FrComandaItemsOne", [](L l) { return l.comandaReadyItems(1); }, fr, "1 article"},
    {"FrComandaItemsTwo", [](L l) { return l.comandaReadyItems(2); }, fr, "2 articles"},
    {"FrImagesZero", [](L l) { return l.imagesCountReorder(0); }, fr,
     "0 image · Faites glisser pour réordonner"},
    {"FrImagesOne", [](L l) { return l.imagesCountReorder(1); }, fr,
     "1 image · Faites glisser pour réordonner"},
    {"FrPurchasesZero", [](L l) { return l.customerPurchases(0); }, fr, "0 achat"},
    {"FrPurchasesOne", [](L l) { return l.customerPurchases(1); }, fr, "1 achat"},
    {"FrPurchasesTwo", [](L l) { return l.customerPurchases(2); }, fr, "2 achats"},
    {"FrRestockTitleZero", [](L l) { return l.recRestockTitle(0); }, fr, "Réapprovisionner 0 produit"},
    {"FrAlertsBothZeroAndOne", [](L l) { return l.recAlertsSummaryBoth(0, 1); }, fr,
     "0 alerte prioritaire et 1 recommandation de priorité moyenne"},
};

// languageCaseName names each test after its row, for example
// ByLanguage/PluralChoice.Form/RuItems21, so a single row can be run by filter and new rows do not
// rename the others.
INSTANTIATE_TEST_SUITE_P(ByLanguage, PluralChoice, testing::ValuesIn(choiceCases), languageCaseName);

} // namespace
} // namespace brixo
