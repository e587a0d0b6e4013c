/*
 * Pins the folding of case and accents, and the search that finds a text inside another whichever
 * of the two carries the accents or capitals.
 */
#include "core/formatting/text_normalizer.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// One letter may become two, as ß to ss and Þ to th, so positions in the result need not match
// those in the input.
TEST(TextNormalizer, FoldsCaseAndAccents) {
    const struct {
        QString text;
        QString normalized;
    } cases[] = {
        {QStringLiteral("Ñandú Café"), QStringLiteral("nandu cafe")},
        {QStringLiteral("Straße"), QStringLiteral("strasse")},
        {QStringLiteral("ÀÁÂÃÄÅĀ èéêëē ÌÍÎÏĪ"), QStringLiteral("aaaaaaa eeeee iiiii")},
        {QStringLiteral("ØÖÕ Ùü ŃÇĆ Ýÿ Þorn ð"), QStringLiteral("ooo uu ncc yy thorn d")},
        // Outside the table: kept after lower-casing; a surrogate pair passes whole.
        {QStringLiteral("Łódź Œuvre 😀"), QStringLiteral("łodź œuvre 😀")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextNormalizer::normalize(c.text), c.normalized) << c.text.toStdString();
}

// An empty query matches any text, but an empty text does not match a query.
TEST(TextNormalizer, FuzzyContains) {
    EXPECT_TRUE(TextNormalizer::fuzzyContains(QStringLiteral("Café con leche"), QStringLiteral("cafe")));
    EXPECT_TRUE(TextNormalizer::fuzzyContains(QStringLiteral("cafe con leche"), QStringLiteral("CAFÉ")));
    EXPECT_TRUE(TextNormalizer::fuzzyContains(QStringLiteral("anything"), QString()));
    EXPECT_FALSE(TextNormalizer::fuzzyContains(QStringLiteral("Té"), QStringLiteral("cafe")));
    EXPECT_FALSE(TextNormalizer::fuzzyContains(QString(), QStringLiteral("a")));
}

} // namespace
} // namespace brixo
