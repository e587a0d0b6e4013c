#pragma once

#include <QFont>
#include <QString>

namespace brixo {

enum class TextStyle {
    displayLarge,
    displayMedium,
    headlineMedium,
    titleLarge,
    titleMedium,
    bodyLarge,
    bodyMedium,
    labelLarge,
    labelMedium,
    labelSmall
};

// Size, weight, letter spacing (in ems) and line height (pixels) of one style of the type scale.
struct TextStyleSpec {
    int pixelSize;
    int weight;
    double letterSpacing;
    int lineHeight;
};

[[nodiscard]] QString brixoFontFamily();
[[nodiscard]] TextStyleSpec textStyleSpec(TextStyle style);
[[nodiscard]] QFont textStyle(TextStyle style);

} // namespace brixo
