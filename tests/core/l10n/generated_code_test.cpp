// Runs the code that gen_l10n.py generates from the small text set in fixture/ (one small file per
// language), so plural selection and argument order are seen in real generated code, independently of
// the application's texts.
#include "core/l10n/app_localizations.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>
#include <vector>

namespace brixo {
namespace {

// One count in one language with the text it must give. The text is UTF-8 and the test decodes it
// with fromUtf8, since rows hold accents, Cyrillic, Japanese and Chinese.
struct MessageCase {
    AppLanguage language;
    qint64 count;
    const char* text;
};

class ItemsCountTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ItemsCountTest, TakesTheFormOfTheCountCategory) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(newAppLocalizations(c.language)->itemsCount(c.count), QString::fromUtf8(c.text));
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MessageCase. A failing row then reads like "ru 21" instead of a dump of bytes.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << languageCode(c.language).toStdString() << " " << c.count;
}

using enum AppLanguage;
// The form follows the count itself, not the shortened number on show: 1000000 in Spanish is
// written as 1 and M, joined by a no-break space, yet takes "elementos". In Russian 21 shares the
// noun of 1, whereas 11, 12 and 14 share that of 5. No name generator is given, so rows are
// numbered from 0 and a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Languages, ItemsCountTest,
    testing::Values(MessageCase{es, 1, "1 elemento"}, MessageCase{es, 0, "0 elementos"},
                    MessageCase{es, 2, "2 elementos"}, MessageCase{es, 1000000, "1\u00a0M elementos"},
                    MessageCase{es, 1500, "1,5\u00a0mil elementos"}, MessageCase{en, 1, "1 item"},
                    MessageCase{en, 1500, "1.5K items"}, MessageCase{fr, 0, "0 élément"},
                    MessageCase{fr, 1, "1 élément"}, MessageCase{fr, 2, "2 éléments"},
                    MessageCase{fr, 1000000, "1\u00a0M éléments"}, MessageCase{ru, 1, "1 элемент"},
                    MessageCase{ru, 21, "21 элемент"}, MessageCase{ru, 2, "2 элемента"},
                    MessageCase{ru, 3, "3 элемента"}, MessageCase{ru, 4, "4 элемента"},
                    MessageCase{ru, 22, "22 элемента"}, MessageCase{ru, 5, "5 элементов"},
                    MessageCase{ru, 11, "11 элементов"}, MessageCase{ru, 12, "12 элементов"},
                    MessageCase{ru, 14, "14 элементов"}, MessageCase{ru, 25, "25 элементов"},
                    MessageCase{ja, 1, "1件"}, MessageCase{ja, 2, "2件"}, MessageCase{zh, 1, "1项"},
                    MessageCase{de, 1, "1 Element"}, MessageCase{de, 3, "3 Elemente"},
                    MessageCase{it, 0, "0 elementi"}, MessageCase{pt, 0, "0 elemento"}));

TEST(GeneratedCodeTest, EachSelectionFollowsItsOwnCount) {
    // This local hides the enumerator es that "using enum" brought in, so the languages below are
    // written with AppLanguage in front.
    const auto es = newAppLocalizations(AppLanguage::es);
    // Zero has a wording of its own for the first count only: here it becomes "ninguna", while a
    // zero as second count stays "0 avisos".
    EXPECT_EQ(es->recSummary(0, 1), QStringLiteral("ninguna alerta y 1 aviso"));
    EXPECT_EQ(es->recSummary(1, 0), QStringLiteral("1 alerta y 0 avisos"));
    // This message writes its counts in full digits, unlike itemsCount, which shortens a million.
    EXPECT_EQ(es->recSummary(1000000, 2), QStringLiteral("1000000 alertas y 2 avisos"));
    EXPECT_EQ(newAppLocalizations(AppLanguage::en)->recSummary(2, 1),
              QStringLiteral("2 alerts and 1 notice"));
    EXPECT_EQ(newAppLocalizations(AppLanguage::ru)->recSummary(22, 5), QString::fromUtf8("22 тревоги; 5"));
}

TEST(GeneratedCodeTest, LanguagesMayReorderOrLeaveOutArguments) {
    EXPECT_EQ(newAppLocalizations(AppLanguage::es)->sArg0DeArg1(QStringLiteral("Ana"), 5),
              QStringLiteral("Ana de 5"));
    EXPECT_EQ(newAppLocalizations(AppLanguage::fr)->sArg0DeArg1(QStringLiteral("Ana"), 5),
              QStringLiteral("5 pour Ana"));
    // The Russian text drops the name and shows just the number, so an argument that is passed but
    // unused must do no harm.
    EXPECT_EQ(newAppLocalizations(AppLanguage::ru)->sArg0DeArg1(QStringLiteral("Ana"), -5),
              QString::fromUtf8("Всего: -5"));
    // The spaces around the name come through untouched, and 1500 gets no grouping sign.
    EXPECT_EQ(newAppLocalizations(AppLanguage::ja)->sArg0DeArg1(QStringLiteral(" Ana "), 1500),
              QString::fromUtf8(" Ana （1500）"));
}

TEST(GeneratedCodeTest, ArgumentsOfEveryKind) {
    const auto ja = newAppLocalizations(AppLanguage::ja);
    EXPECT_EQ(ja->sCantidadArg0(2.0), QString::fromUtf8("2.0 × "));
    EXPECT_EQ(ja->sErrorE(QVariant(QStringLiteral("timeout"))), QString::fromUtf8("エラー：timeout"));
    // A real inside a QVariant keeps the decimal point even in French, where a shortened count
    // would follow the language.
    EXPECT_EQ(newAppLocalizations(AppLanguage::fr)->sErrorE(QVariant(0.5)), QStringLiteral("Erreur : 0.5"));
}

TEST(GeneratedCodeTest, EachLanguageAnswersFromItsOwnFile) {
    const auto de = newAppLocalizations(AppLanguage::de);
    EXPECT_EQ(de->localeName(), QStringLiteral("de"));
    EXPECT_EQ(de->commonAccept(), QString::fromUtf8("Übernehmen"));
    EXPECT_EQ(newAppLocalizations(AppLanguage::zh)->sErrorE(QVariant(QStringLiteral("x"))),
              QString::fromUtf8("错误：x"));
}

} // namespace
} // namespace brixo
