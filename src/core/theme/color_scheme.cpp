/*
 * Holds the two fixed colour tables and translates between theme modes and their setting names.
 * Each table is built once, on first use, and handed out by reference, so reading a colour does
 * not build the table again. Which table applies is decided by the caller; nothing here keeps a
 * current mode.
 */
#include "core/theme/color_scheme.h"

namespace brixo {
namespace {

// The literals carry no alpha byte. fromRgb() ignores alpha and gives an opaque colour, whereas
// fromRgba() would read 0x00324B as fully transparent.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

} // namespace

const ColorScheme& lightColorScheme() {
    // Designated initialisers must follow the order of the fields in ColorScheme. A field left out
    // would still compile and hold an invalid QColor, so a new role has to be added to both
    // tables.
    static const ColorScheme scheme{
        .primary = rgb(0x00324B),
        .onPrimary = rgb(0xFFFFFF),
        .primaryContainer = rgb(0x1B4965),
        .onPrimaryContainer = rgb(0x8EB8D8),
        .secondary = rgb(0x00687A),
        .onSecondary = rgb(0xFFFFFF),
        .secondaryContainer = rgb(0x97E9FF),
        .onSecondaryContainer = rgb(0x006A7D),
        .tertiary = rgb(0x003248),
        .onTertiary = rgb(0xFFFFFF),
        .tertiaryContainer = rgb(0x004A68),
        .onTertiaryContainer = rgb(0x72BAE6),
        .error = rgb(0xBA1A1A),
        .onError = rgb(0xFFFFFF),
        .errorContainer = rgb(0xFFDAD6),
        .onErrorContainer = rgb(0x93000A),
        .surface = rgb(0xF6FAFD),
        .onSurface = rgb(0x171C1F),
        .surfaceDim = rgb(0xD6DBDD),
        .surfaceBright = rgb(0xF6FAFD),
        .surfaceContainerLowest = rgb(0xFFFFFF),
        .surfaceContainerLow = rgb(0xF0F4F7),
        .surfaceContainer = rgb(0xEAEFF1),
        .surfaceContainerHigh = rgb(0xE5E9EC),
        .surfaceContainerHighest = rgb(0xDFE3E6),
        .onSurfaceVariant = rgb(0x41474D),
        .outline = rgb(0x72787E),
        .outlineVariant = rgb(0xC1C7CE),
        .shadow = rgb(0x000000),
        .scrim = rgb(0x000000),
        .inverseSurface = rgb(0x2C3134),
        .onInverseSurface = rgb(0xEDF1F4),
        .inversePrimary = rgb(0xA1CCED),
        .surfaceTint = rgb(0x386380),
        .navigationInactive = rgb(0x757575),
    };
    return scheme;
}

const ColorScheme& darkColorScheme() {
    // The inverse roles mirror the light table: inversePrimary here is the light primary,
    // 0x00324B, and the light inversePrimary, 0xA1CCED, is primary here. Changing one side alone
    // breaks that match.
    static const ColorScheme scheme{
        .primary = rgb(0xA1CCED),
        .onPrimary = rgb(0x00324B),
        .primaryContainer = rgb(0x1B4965),
        .onPrimaryContainer = rgb(0xC9E6FF),
        .secondary = rgb(0x7FD2E8),
        .onSecondary = rgb(0x00333C),
        .secondaryContainer = rgb(0x004E5C),
        .onSecondaryContainer = rgb(0xABEDFF),
        .tertiary = rgb(0x87CFFC),
        .onTertiary = rgb(0x00333C),
        .tertiaryContainer = rgb(0x004A68),
        .onTertiaryContainer = rgb(0xC6E7FF),
        .error = rgb(0xFFB4AB),
        .onError = rgb(0x690005),
        .errorContainer = rgb(0x93000A),
        .onErrorContainer = rgb(0xFFDAD6),
        .surface = rgb(0x171C1F),
        .onSurface = rgb(0xE5E9EC),
        .surfaceDim = rgb(0x15191C),
        .surfaceBright = rgb(0x3C4245),
        .surfaceContainerLowest = rgb(0x0F1316),
        .surfaceContainerLow = rgb(0x1E2226),
        .surfaceContainer = rgb(0x22272B),
        .surfaceContainerHigh = rgb(0x2D3236),
        .surfaceContainerHighest = rgb(0x383D41),
        .onSurfaceVariant = rgb(0xC1C7CE),
        .outline = rgb(0x8B9198),
        .outlineVariant = rgb(0x41474D),
        .shadow = rgb(0x000000),
        .scrim = rgb(0x000000),
        .inverseSurface = rgb(0xEDF1F4),
        .onInverseSurface = rgb(0x2C3134),
        .inversePrimary = rgb(0x00324B),
        .surfaceTint = rgb(0xA1CCED),
        .navigationInactive = rgb(0xBDBDBD),
    };
    return scheme;
}

// Compares against themeModeName(), so the two directions can't drift apart in spelling. Case
// counts: "dark" matches on the third pass, "Dark" matches nothing. A new mode must join the list
// or its stored name would read back as system.
ThemeMode themeModeFromSetting(const QString& setting) {
    for (const auto mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        if (themeModeName(mode) == setting)
            return mode;
    return ThemeMode::system;
}

// There is no default label, so a compiler can warn about an enumerator without a case. System and
// out-of-range values share the final return.
QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

} // namespace brixo
