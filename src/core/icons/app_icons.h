#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brixo {

// One icon the picker offers: a lower-case Spanish name and the stored code of its glyph.
struct IconEntry {
    QString name;
    qint64 icon = 0;
};

// The icon catalogue in its fixed order; a few names repeat and several entries share a code.
[[nodiscard]] const QList<IconEntry>& appIcons();

// The code of the first entry with this code; the first entry's (place) for none, an unknown code or a
// brand id.
[[nodiscard]] qint64 iconByCodePoint(std::optional<qint64> code);

// The catalogue keeping only the first entry of each code.
[[nodiscard]] QList<IconEntry> deduplicatedIconEntries();

} // namespace brixo
