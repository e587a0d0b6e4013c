/*
 * Checks the localization engine from its parts upwards: plural categories and number formats
 * first, then whole messages, the lookup of a locale, and the switching of the current language.
 * Most checks name their language in the call, so they do not depend on what ran before. The
 * current language is state shared by the whole process: the tests at the end change it, do not
 * restore it, and read it back through currentL10n, from other threads too, or through the change
 * signal.
 */
#include "core/l10n/l10n.h"
#include "core/l10n/l10n_format.h"
#include "qstring_printer.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace brixo {
namespace {

// A count in one locale and its plural category. The count is a double so that fractions can be
// listed too: 1.5 in Russian is "other", a category that none of the whole Russian counts here
// takes.
struct PluralCase {
    const char* locale;
    double count;
    PluralCategory category;
};

// Found by GoogleTest through the namespace of PluralCase, it makes a failing row show its locale
// and count.
void PrintTo(const PluralCase& c, std::ostream* os) {
    *os << c.locale << " " << c.count;
}

class PluralCategoryTest : public testing::TestWithParam<PluralCase> {};

TEST_P(PluralCategoryTest, FollowsTheLanguageRule) {
    const PluralCase& c = GetParam();
    EXPECT_EQ(pluralCategory(QString::fromLatin1(c.locale), c.count), c.category);
}

using enum PluralCategory;
// Russian looks at the last two digits: 21 ends in 1 and is "one", 22 is "few", but 11, 12 and 14
// are "many", as are 0, 5 and 25. Spanish gives "many" to 1000000 and 2000000 but "other" to
// 1000001. French and Portuguese count 0 as "one", and the Japanese and Chinese rows are "other"
// whatever the count.
INSTANTIATE_TEST_SUITE_P(
    Languages, PluralCategoryTest,
    testing::Values(PluralCase{"en", 1, one}, PluralCase{"en", 0, other}, PluralCase{"en", 2, other},
                    PluralCase{"de", 1, one}, PluralCase{"de", 1000000, other}, PluralCase{"es", 1, one},
                    PluralCase{"es", 0, other}, PluralCase{"es", 2, other}, PluralCase{"es", 1000000, many},
                    PluralCase{"es", 2000000, many}, PluralCase{"es", 1000001, other},
                    PluralCase{"it", 1000000, many}, PluralCase{"it", 1, one}, PluralCase{"fr", 0, one},
                    PluralCase{"fr", 1, one}, PluralCase{"fr", 2, other}, PluralCase{"fr", 1000000, many},
                    PluralCase{"pt", 0, one}, PluralCase{"pt", 1, one}, PluralCase{"pt", 1000000, many},
                    PluralCase{"ru", 1, one}, PluralCase{"ru", 21, one}, PluralCase{"ru", 2, few},
                    PluralCase{"ru", 3, few}, PluralCase{"ru", 4, few}, PluralCase{"ru", 22, few},
                    PluralCase{"ru", 5, many}, PluralCase{"ru", 11, many}, PluralCase{"ru", 12, many},
                    PluralCase{"ru", 14, many}, PluralCase{"ru", 25, many}, PluralCase{"ru", 0, many},
                    PluralCase{"ru", 1.5, other}, PluralCase{"ja", 1, other}, PluralCase{"ja", 2, other},
                    PluralCase{"zh", 1, other}, PluralCase{"zh", 0, other}));

TEST(PluralMessageTest, SelectsTheFormOfTheInstanceLanguage) {
    struct Case {
        AppLanguage language;
        qint64 count;
        const char* text;
    };
    // Zero is a plural in Spanish, so 0 and 2 share "imágenes" and only 1 takes "imagen".
    const std::vector<Case> cases{
        {AppLanguage::es, 1, "1 imagen · Arrastra para reordenar"},
        {AppLanguage::es, 0, "0 imágenes · Arrastra para reordenar"},
        {AppLanguage::es, 2, "2 imágenes · Arrastra para reordenar"},
        {AppLanguage::en, 1, "1 image · Drag to reorder"},
        {AppLanguage::en, 2, "2 images · Drag to reorder"},
    };
    for (const Case& c : cases) {
        // The loop has no parameter name to tell rows apart, so language and count are added to
        // the failure text. EXPECT lets the remaining rows run after a failure.
        EXPECT_EQ(l10nForLanguage(c.language).imagesCountReorder(c.count), QString::fromUtf8(c.text))
            << languageCode(c.language).toStdString() << " " << c.count;
    }
}

TEST(PluralMessageTest, OneMillionTakesTheOtherFormWhereManyHasNone) {
    // Spanish puts 1000000 in "many", but this message gives the same wording as for 2, so a
    // category without a form of its own has to fall back to "other". The second count chooses
    // separately and gets the singular.
    const QString text = l10nForLanguage(AppLanguage::es).recAlertsSummaryBoth(1000000, 1);
    EXPECT_EQ(text, QString::fromUtf8("1000000 alertas prioritarias y 1 recomendación de atención media"));
}

// Below a thousand the digits stay as they are. 1500 becomes 1.5K in English, but in Spanish it
// takes a decimal comma and a no-break space before "mil", so an ordinary space in the expected
// text would fail. A minus sign is kept.
TEST(CompactNumberTest, UsesTheLanguageShortFormat) {
    EXPECT_EQ(formatCompact(QStringLiteral("en"), qint64(999)), QStringLiteral("999"));
    EXPECT_EQ(formatCompact(QStringLiteral("en"), qint64(1500)), QStringLiteral("1.5K"));
    EXPECT_EQ(formatCompact(QStringLiteral("en"), qint64(-2000000)), QStringLiteral("-2M"));
    EXPECT_EQ(formatCompact(QStringLiteral("es"), qint64(1500)), QString::fromUtf8("1,5\u00a0mil"));
    // A message with a count goes through the same short format, and 1500 still takes the plural
    // "images".
    EXPECT_EQ(l10nForLanguage(AppLanguage::en).imagesCountReorder(1500),
              QStringLiteral("1.5K images · Drag to reorder"));
}

TEST(WeekdayNameTest, RunsMondayToSundayInTheLanguageWithACapital) {
    QStringList english;
    // Days are numbered from 1 for Monday to 7 for Sunday, as in QDate::dayOfWeek, so 0 is not a
    // day here.
    for (int day = 1; day <= 7; ++day)
        english.append(weekdayShortName(QStringLiteral("en"), day));
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(english, (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    EXPECT_EQ(weekdayShortName(QStringLiteral("es"), 1), QStringLiteral("Lun"));
    EXPECT_EQ(weekdayShortName(QStringLiteral("es"), 6), QString::fromUtf8("Sáb"));
}

TEST(ArgumentFormatTest, WholeNumbersHaveNoGrouping) {
    EXPECT_EQ(formatInt(-5), QStringLiteral("-5"));
    EXPECT_EQ(formatInt(1500), QStringLiteral("1500"));
    // The lowest qint64 has no positive counterpart, so a formatter that negates first and then
    // writes digits would overflow on it.
    EXPECT_EQ(formatInt(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));
}

TEST(ArgumentFormatTest, RealsAreShortestAndAlwaysHaveAFraction) {
    // The shortest digits that read back as the same double are used, so 0.1 stays "0.1" and a
    // third takes sixteen digits. Whole values get ".0". Plain notation reaches up to 1e20 and
    // down to 0.000001; 1e21 and 1.5e-7 switch to an exponent, which has a sign and at least two
    // digits, as in "1.5e-07".
    const std::vector<std::pair<double, const char*>> cases{
        {2.0, "2.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {-0.5, "-0.5"},
        {1.0 / 3, "0.3333333333333333"},
        {100000.0, "100000.0"},
        {1e20, "100000000000000000000.0"},
        {1e21, "1e+21"},
        {1.5e-7, "1.5e-07"},
        {0.000001, "0.000001"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatReal(value), QString::fromLatin1(text)) << value;
}

// The type held by the QVariant decides the form: a string comes back with its outer spaces, a
// double follows the rule for reals ("2.0"), a whole number has no fraction, and a bool is spelled
// as a word.
TEST(ArgumentFormatTest, ObjectsUseTheirTextForm) {
    EXPECT_EQ(formatObject(QVariant(QStringLiteral("  as is "))), QStringLiteral("  as is "));
    EXPECT_EQ(formatObject(QVariant(2.0)), QStringLiteral("2.0"));
    EXPECT_EQ(formatObject(QVariant(qint64(-5))), QStringLiteral("-5"));
    EXPECT_EQ(formatObject(QVariant(true)), QStringLiteral("true"));
}

// A locale, given as language, script and country in that order, and the name of the texts that
// must answer for it.
struct LookupCase {
    L10nLocale locale;
    const char* localeName;
};

// Only the language part selects the texts: Chinese with script Hant and country TW gets the same
// "zh" as would be found with both left empty.
TEST(LookupTest, ScriptAndCountryPlayNoPart) {
    const std::vector<LookupCase> cases{
        {{QStringLiteral("es"), {}, QStringLiteral("MX")}, "es"},
        {{QStringLiteral("zh"), QStringLiteral("Hant"), QStringLiteral("TW")}, "zh"},
        {{QStringLiteral("pt"), {}, QStringLiteral("BR")}, "pt"},
        {{QStringLiteral("de"), {}, {}}, "de"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_TRUE(isSupportedLocale(c.locale)) << c.localeName;
        EXPECT_EQ(lookupAppLocalizations(c.locale)->localeName(), QLatin1String(c.localeName));
    }
}

// Running over supportedLanguages covers a language added to that list without a change here. Its
// code must be accepted by the lookup and come back as the name of the texts.
TEST(LookupTest, EveryInterfaceLanguageAnswers) {
    for (const AppLanguage language : supportedLanguages) {
        const auto texts = lookupAppLocalizations({languageCode(language), {}, {}});
        EXPECT_EQ(texts->localeName(), languageCode(language));
        EXPECT_FALSE(texts->commonAccept().isEmpty());
    }
}

TEST(LookupTest, DeprecatedCodeOfAnUnsupportedLanguageFails) {
    // The old code "iw" is turned into "he" before the lookup fails, which is why the message
    // below names he_IL although iw was asked for.
    const L10nLocale hebrew{QStringLiteral("iw"), {}, QStringLiteral("IL")};
    EXPECT_FALSE(isSupportedLocale(hebrew));
    // EXPECT_THROW would check just the type; the message matters too, so the error is caught by
    // hand, and FAIL reports a lookup that returns normally.
    try {
        (void)lookupAppLocalizations(hebrew);
        FAIL() << "lookup of iw succeeded";
    } catch (const UnsupportedLocaleError& error) {
        const std::string message = error.what();
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the message starts with this text.
        EXPECT_EQ(message.rfind("AppLocalizations.delegate failed to load unsupported locale \"he_IL\". ", 0),
                  0u)
            << message;
        EXPECT_NE(message.find("reproducible sample app"), std::string::npos);
    }
    EXPECT_THROW((void)lookupAppLocalizations({QStringLiteral("xx"), {}, {}}), UnsupportedLocaleError);
    // An empty locale is refused like an unknown code; there is no default language in the lookup.
    EXPECT_THROW((void)lookupAppLocalizations({}), UnsupportedLocaleError);
}

TEST(LookupTest, EachCallMakesANewInstance) {
    const L10nLocale english{QStringLiteral("en"), {}, {}};
    // Both instances are alive until the end of the statement, so their addresses must differ.
    // Made one after the other in separate statements, the second could reuse the address of the
    // first.
    EXPECT_NE(lookupAppLocalizations(english), lookupAppLocalizations(english));
}

TEST(CurrentLanguageTest, FollowsSetCurrentLanguage) {
    setCurrentLanguage(AppLanguage::es);
    EXPECT_EQ(currentL10n().sEnCurso(), QStringLiteral("En curso"));
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(currentL10n().sEnCurso(), QStringLiteral("In progress"));
    // Addresses are compared: the current language is served by the very instance that
    // l10nForLanguage returns, not by a copy, in contrast to the lookup, which makes a new one.
    EXPECT_EQ(&currentL10n(), &l10nForLanguage(AppLanguage::en));
    setCurrentLanguage(AppLanguage::system);
    EXPECT_EQ(&currentL10n(), &l10nForLanguage(AppLanguage::system));
}

// Four threads read without pause while this thread switches 2000 times between English and
// Spanish. A mismatch between the name and the text of one instance is counted as torn.
TEST(CurrentLanguageTest, ReadersOnOtherThreadsAlwaysSeeAWholeLanguage) {
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::unique_ptr<QThread>> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back(QThread::create([&] {
            while (!stop.load()) {
                // The reference is taken once per round, so name and text come from one instance.
                // Asking currentL10n twice could see a switch in between and count a mismatch that
                // is none.
                const AppLocalizations& texts = currentL10n();
                const QString text = texts.sEnCurso();
                const bool spanish = texts.localeName() == QLatin1String("es");
                if (text != (spanish ? QStringLiteral("En curso") : QStringLiteral("In progress")))
                    ++torn;
            }
        }));
        readers.back()->start();
    }
    for (int i = 0; i < 2000; ++i)
        setCurrentLanguage(i % 2 ? AppLanguage::es : AppLanguage::en);
    // The flag has to be set before waiting, or the readers would loop forever. Waiting also comes
    // before the end of the test because the threads use stop and torn by reference.
    stop = true;
    for (auto& reader : readers)
        reader->wait();
    EXPECT_EQ(torn.load(), 0);
}

TEST(CurrentLanguageTest, ChangesAreSignalled) {
    // The starting language is set before connecting, so this change is not counted.
    setCurrentLanguage(AppLanguage::es);
    int changes = 0;
    const auto connection = QObject::connect(&currentLanguageSignal(),
                                             &CurrentLanguageSignal::languageChanged, [&] { ++changes; });
    setCurrentLanguage(AppLanguage::en);
    // Setting the language that is already current sends no signal. Spanish to English counts one,
    // English again none, and French one, which makes 2.
    setCurrentLanguage(AppLanguage::en);
    setCurrentLanguage(AppLanguage::fr);
    // The lambda writes to a local variable, so it must be disconnected before the test returns;
    // otherwise the next change of language would write to a dead one.
    QObject::disconnect(connection);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace brixo
