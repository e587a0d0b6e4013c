#pragma once

#include <QColor>
#include <QString>

namespace brixo {

// The colour roles of one brightness, as the theme object hands them to QML.
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor onSurfaceVariant, outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary, surfaceTint;
    // Component colours that are not roles of the scheme.
    QColor navigationInactive;
};

[[nodiscard]] const ColorScheme& lightColorScheme();
[[nodiscard]] const ColorScheme& darkColorScheme();

enum class ThemeMode { system, light, dark };

// The stored "themeMode" setting: an exact name, anything else (or nothing) follows the system.
[[nodiscard]] ThemeMode themeModeFromSetting(const QString& setting);
[[nodiscard]] QString themeModeName(ThemeMode mode);

} // namespace brixo
