/*
 * Defines the type scale as a table of sizes, weights and spacings, and turns an entry into a
 * QFont.
 */
#include "core/theme/text_styles.h"

namespace brixo {

QString brixoFontFamily() {
    return QStringLiteral("Manrope");
}

TextStyleSpec textStyleSpec(TextStyle style) {
    switch (style) {
    case TextStyle::displayLarge:
        return {32, 700, -0.02, 40};
    case TextStyle::displayMedium:
        return {28, 700, 0, 32};
    case TextStyle::headlineMedium:
        return {24, 600, -0.01, 32};
    case TextStyle::titleLarge:
        return {20, 600, 0, 28};
    case TextStyle::titleMedium:
        return {16, 600, 0, 24};
    case TextStyle::bodyLarge:
        return {16, 400, 0, 24};
    case TextStyle::bodyMedium:
        return {14, 400, 0, 20};
    case TextStyle::labelLarge:
        return {14, 500, 0, 20};
    case TextStyle::labelMedium:
        return {12, 500, 0.01, 16};
    case TextStyle::labelSmall:
        return {11, 500, 0.02, 14};
    }
    // Reached only by a value outside the enum; the same numbers as bodyMedium.
    return {14, 400, 0, 20};
}

// For displayLarge the spacing is -0.02 * 32 = -0.64 pixels. A QFont has no line height, so code
// that needs it must take it from textStyleSpec().
QFont textStyle(TextStyle style) {
    const auto spec = textStyleSpec(style);
    QFont font(brixoFontFamily());
    font.setPixelSize(spec.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(spec.weight));
    // Letter spacing is given in ems; Qt takes absolute pixels.
    if (spec.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spec.letterSpacing * spec.pixelSize);
    return font;
}

} // namespace brixo
