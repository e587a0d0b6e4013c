#pragma once

#include <QString>

namespace brixo {

// Makes searches blind to case and to the accents of Latin letters.
class TextNormalizer {
public:
    // Lower case, then each accented letter of the folding table replaced by its base letters.
    [[nodiscard]] static QString normalize(const QString& text);
    // True for a query that normalizes to nothing; else whether the normalized text holds the query.
    [[nodiscard]] static bool fuzzyContains(const QString& text, const QString& query);
};

} // namespace brixo
