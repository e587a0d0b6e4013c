/*
 * Stateless rules that judge the length of a cart's name, word its line count and pick the narrow
 * layout.
 */
#include "features/pos/cart_tab_rules.h"

#include "core/components/breakpoints.h"

#include <QList>

namespace brixo {

CartNameCheck checkCartName(const QString& text) {
    // Counts code points: an emoji stored as two UTF-16 units is one character here.
    const qsizetype characters = text.trimmed().toUcs4().size();
    if (characters < 2)
        return CartNameCheck::tooShort;
    if (characters > 30)
        return CartNameCheck::tooLong;
    return CartNameCheck::ok;
}

QString productCountText(int lineCount) {
    return QString::number(lineCount) +
           (lineCount == 1 ? QStringLiteral(" producto") : QStringLiteral(" productos"));
}

bool isNarrowPosLayout(double width) {
    return width < breakpoints::compact;
}

} // namespace brixo
