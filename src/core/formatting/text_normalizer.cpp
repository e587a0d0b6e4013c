/*
 * Folds text to plain lower-case letters and uses that for substring search. Both the text and the
 * query pass through the same folding, so "Ñandú" is found by "nandu" and "Straße" by "STRASSE".
 */
#include "core/formatting/text_normalizer.h"

#include <QHash>

namespace brixo {

namespace {

// Every key is a single UTF-16 unit, so a surrogate half never matches and passes through unchanged.
const QHash<char16_t, QString>& foldingTable() {
    // Built once, on first use, and shared by later calls; initialization of a function-local
    // static is thread-safe.
    static const QHash<char16_t, QString> table = [] {
        const struct {
            const char16_t* characters;
            const char* replacement;
        } groups[] = {
            {u"àáâãäåā", "a"}, {u"èéêëē", "e"}, {u"ìíîïī", "i"}, {u"òóôõöøō", "o"},
            {u"ùúûüū", "u"},   {u"ñń", "n"},    {u"çć", "c"},    {u"ýÿ", "y"},
            {u"ß", "ss"},      {u"þ", "th"},    {u"ð", "d"},
        };
        QHash<char16_t, QString> entries;
        for (const auto& group : groups) {
            // Each group is a null-terminated string whose characters all map to the same
            // replacement.
            for (const char16_t* c = group.characters; *c; ++c)
                entries.insert(*c, QString::fromLatin1(group.replacement));
        }
        return entries;
    }();
    return table;
}

} // namespace

QString TextNormalizer::normalize(const QString& text) {
    // Lowering comes first because the table lists only lower-case letters; "É" would otherwise
    // miss its entry.
    const QString lower = text.toLower();
    const auto& table = foldingTable();
    QString result;
    // Only an estimate, since "ß" and "þ" each grow to two letters.
    result.reserve(lower.size());
    for (const QChar c : lower) {
        const auto found = table.constFind(c.unicode());
        if (found == table.cend())
            result.append(c);
        else
            result.append(*found);
    }
    return result;
}

bool TextNormalizer::fuzzyContains(const QString& text, const QString& query) {
    // The query is folded first, so an empty one returns true without normalizing the text.
    const QString normalizedQuery = normalize(query);
    return normalizedQuery.isEmpty() || normalize(text).contains(normalizedQuery);
}

} // namespace brixo
