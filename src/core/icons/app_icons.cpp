/*
 * Builds the icon list once from a table compiled in from an include file and answers lookups by
 * scanning it from the front, so the table's order decides which entry wins when a code repeats.
 */
#include "core/icons/app_icons.h"

#include <QSet>

namespace brixo {
namespace {

struct Row {
    const char16_t* name;
    qint64 icon;
};

constexpr Row catalogue[] = {
#include "core/icons/app_icons_catalogue.inc"
};

} // namespace

const QList<IconEntry>& appIcons() {
    // Filled on the first call and shared from then on, so the returned reference stays valid
    // between calls.
    static const QList<IconEntry> entries = [] {
        QList<IconEntry> list;
        list.reserve(std::size(catalogue));
        for (const auto& row : catalogue)
            list.append({QString::fromUtf16(row.name), row.icon});
        return list;
    }();
    return entries;
}

qint64 iconByCodePoint(std::optional<qint64> code) {
    const auto& entries = appIcons();
    if (code)
        for (const auto& entry : entries)
            if (entry.icon == *code)
                return entry.icon;
    return entries.first().icon;
}

QList<IconEntry> deduplicatedIconEntries() {
    QList<IconEntry> kept;
    QSet<qint64> seen;
    for (const auto& entry : appIcons())
        if (!seen.contains(entry.icon)) {
            seen.insert(entry.icon);
            kept.append(entry);
        }
    return kept;
}

} // namespace brixo
