/*
 * Checks the legal texts and the width rules of the help screens without opening a window. A
 * content file is parsed into numbered sections, the support addresses replace the placeholders in
 * their bodies, and a body is then split into paragraphs for display. The layout rules are plain
 * functions of the body width.
 */
#include "core/help/help_content_file.h"
#include "core/help/help_layout.h"
#include "features/legal/legal_content.h"
#include "features/shell/support_links.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// The split is at each pair of line breaks, so four in a row are two separators with an empty
// paragraph between them, and a pair at the end leaves an empty last one. A single break stays
// inside its paragraph, which keeps bullet lists together.
TEST(LegalContentTest, ParagraphsAreThePiecesBetweenEmptyLinesEmptyOnesKept) {
    const struct {
        const char* body;
        QStringList paragraphs;
    } cases[] = {
        {"one paragraph", {"one paragraph"}},
        {"• a\n• b", {"• a\n• b"}},
        {"a\n\nb", {"a", "b"}},
        {"a\n\n\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(legalParagraphs(QString::fromUtf8(c.body)), c.paragraphs);
    }
}

TEST(LegalContentTest, EachLanguageHasBothDocumentsNumberedWithTheSupportAddresses) {
    const QStringList addresses{SupportContact::emailAddress(), SupportContact::telegramHandle(),
                                SupportContact::whatsappNumber()};
    for (const AppLanguage language : supportedLanguages) {
        // A different language in return means the terms have no text of their own in this one, so
        // it is skipped.
        if (help::contentLanguage(QStringLiteral("legal/terms"), language) != language)
            continue;
        SCOPED_TRACE(languageCode(language).toStdString());
        const QList<LegalSection>& terms = termsSections(language);
        const QList<LegalSection>& privacy = privacySections(language);
        ASSERT_EQ(terms.size(), 13);
        ASSERT_EQ(privacy.size(), 15);
        for (const QList<LegalSection>* document : {&terms, &privacy})
            for (qsizetype i = 0; i < document->size(); ++i) {
                EXPECT_TRUE((*document)[i].title.startsWith(QString::number(i + 1) + QStringLiteral(". ")));
                // An opening brace left in a body would be a placeholder that was not replaced.
                EXPECT_FALSE((*document)[i].body.contains(u'{')) << "every address filled in";
            }
        for (const LegalSection* contact : {&terms.last(), &privacy.first(), &privacy.last()})
            for (const QString& address : addresses)
                EXPECT_TRUE(contact->body.contains(address)) << contact->title.toStdString();
        EXPECT_FALSE(privacy[3].body.contains(QStringLiteral("PIN"))) << "no PIN is built";
    }
    EXPECT_EQ(termsSections(AppLanguage::es).first().title, "1. Aceptación de los términos");
    EXPECT_EQ(privacySections(AppLanguage::en).last().title, "15. Privacy contact");
    EXPECT_EQ(SupportContact::telegramHandle().front(), u'@');
}

TEST(LegalContentTest, AFileWithoutSectionsIsRefused) {
    EXPECT_THROW((void)parseLegalSections("{}", {}), std::runtime_error);
    // The same placeholder stands twice in the body, so replacing just the first one would fail.
    const auto sections = parseLegalSections(R"({"sections":[{"title":"1. A","body":"{email} {email}"}]})",
                                             {QStringLiteral("a@b.c"), {}, {}});
    EXPECT_EQ(sections.first().body, "a@b.c a@b.c");
}

TEST(HelpLayoutTest, EveryRuleFollowsTheBodyWidth) {
    // The widths sit on both sides of each limit: 799 and 800 for the wide manual, 1023 and 1024
    // for the caps. Below 1024 everything takes the full width; the manual column stops growing at
    // 1200.
    const struct {
        double width;
        bool manualWide;
        double manualColumn, legalCard, legalDocument, contact;
    } cases[] = {
        {400, false, 400, 400, 400, 400},
        {799, false, 799, 799, 799, 799},
        {800, true, 800, 800, 800, 800},
        {1023, true, 1023, 1023, 1023, 1023},
        {1024, true, 1024, 600, 720, 500},
        {1600, true, 1200, 600, 720, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(HelpLayout::manualWide(c.width), c.manualWide);
        EXPECT_EQ(HelpLayout::manualColumnWidth(c.width), c.manualColumn);
        EXPECT_EQ(HelpLayout::legalCardWidth(c.width), c.legalCard);
        EXPECT_EQ(HelpLayout::legalDocumentWidth(c.width), c.legalDocument);
        EXPECT_EQ(HelpLayout::contactColumnWidth(c.width), c.contact);
    }
}

} // namespace
} // namespace brixo
