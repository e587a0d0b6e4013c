/*
 * Pins down how the theme picks light or dark and what follows from it. A stored setting becomes a
 * mode; system mode takes its brightness from a flag, and that brightness can be worked out from
 * the desktop portal's answer or, without a preference there, from the palette's colours. The
 * colour test works on the shared theme instance, while the others call plain functions with
 * tables of cases.
 */
#include "core/l10n/qstring_printer.h"
#include "core/theme/brixo_theme.h"
#include "core/theme/system_brightness.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The setting must match exactly: another letter case, a leading blank or an empty text all give
// the system mode.
TEST(ThemeTest, ModeFromTheStoredSetting) {
    const struct {
        const char* setting;
        ThemeMode mode;
    } cases[] = {{"light", ThemeMode::light}, {"dark", ThemeMode::dark}, {"system", ThemeMode::system},
                 {"Dark", ThemeMode::system}, {"", ThemeMode::system},   {" light", ThemeMode::system}};
    for (const auto& c : cases)
        EXPECT_EQ(themeModeFromSetting(QString::fromUtf8(c.setting)), c.mode) << c.setting;
}

TEST(ThemeTest, ColourRolesFollowTheMode) {
    // The instance is shared by the whole process, so what is set here outlasts the test.
    auto* theme = BrixoTheme::instance();
    QSignalSpy colors(theme, &BrixoTheme::colorsChanged);
    theme->setMode(QStringLiteral("light"));
    EXPECT_EQ(theme->primary(), QColor(QStringLiteral("#00324B")));
    EXPECT_EQ(theme->surfaceContainer(), QColor(QStringLiteral("#EAEFF1")));
    theme->setMode(QStringLiteral("dark"));
    EXPECT_TRUE(theme->dark());
    EXPECT_EQ(theme->primary(), QColor(QStringLiteral("#A1CCED")));
    EXPECT_EQ(theme->onSurface(), QColor(QStringLiteral("#E5E9EC")));
    theme->setMode(QStringLiteral("system"));
    EXPECT_FALSE(theme->dark()) << "the system brightness is light until a platform tells otherwise";
    theme->setSystemDark(true);
    EXPECT_TRUE(theme->dark());
    // Four calls give three signals: the first sets light on a theme that already shows light,
    // then come dark, light again through the system mode, and dark through the system flag.
    EXPECT_EQ(colors.count(), 3);
    // Puts the flag back for whoever uses the shared instance next; it follows the count, which it
    // would otherwise change.
    theme->setSystemDark(false);
}

TEST(ThemeTest, TypeScale) {
    EXPECT_EQ(textStyle(TextStyle::displayLarge).pixelSize(), 32);
    EXPECT_EQ(textStyle(TextStyle::displayLarge).weight(), QFont::Bold);
    // Qt keeps letter spacing in 1/64 pixel steps.
    EXPECT_NEAR(textStyle(TextStyle::displayLarge).letterSpacing(), -0.64, 1.0 / 64);
    EXPECT_EQ(textStyle(TextStyle::labelSmall).pixelSize(), 11);
    EXPECT_EQ(textStyle(TextStyle::labelLarge).weight(), QFont::Medium);
    // QFont has no line height, so this value is read from the style's specification.
    EXPECT_EQ(textStyleSpec(TextStyle::bodyMedium).lineHeight, 20);
    EXPECT_EQ(textStyle(TextStyle::titleMedium).family(), QStringLiteral("Manrope"));
}

TEST(ThemeTest, PortalValueOutOfItsVariants) {
    // Each QDBusVariant adds a layer around the number 1, and the reader has to unwrap all of
    // them. Signed and unsigned numbers both count, but 3 is outside the known values and the text
    // "1" is not converted.
    const QVariant once = QVariant::fromValue(QDBusVariant(1u));
    const QVariant twice = QVariant::fromValue(QDBusVariant(once));
    const struct {
        const char* name;
        QVariant value;
        std::optional<PortalColorScheme> scheme;
    } cases[] = {
        {"bare", QVariant(2u), PortalColorScheme::preferLight},
        {"one variant (SettingChanged)", once, PortalColorScheme::preferDark},
        {"two variants (Read)", twice, PortalColorScheme::preferDark},
        {"no preference", QVariant::fromValue(QDBusVariant(0u)), PortalColorScheme::noPreference},
        {"int", QVariant(1), PortalColorScheme::preferDark},
        {"unknown number", QVariant(3u), std::nullopt},
        {"text", QVariant(QStringLiteral("1")), std::nullopt},
        {"empty", QVariant(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portalColorScheme(c.value), c.scheme) << c.name;
}

TEST(ThemeTest, SystemDarkFromThePortalElseThePalette) {
    const QColor lightWindow(0xEF, 0xEF, 0xEF), darkText(Qt::black);
    const QColor darkWindow(0x2A, 0x2E, 0x32), lightText(0xFC, 0xFC, 0xFC);
    // An explicit portal preference wins even over a palette that says the opposite. With no
    // preference or no portal, a window darker than its text means dark; equal greys count as
    // light.
    const struct {
        std::optional<PortalColorScheme> portal;
        QColor window, text;
        bool dark;
    } cases[] = {
        {PortalColorScheme::preferDark, lightWindow, darkText, true},
        {PortalColorScheme::preferLight, darkWindow, lightText, false},
        {PortalColorScheme::noPreference, darkWindow, lightText, true},
        {PortalColorScheme::noPreference, lightWindow, darkText, false},
        {std::nullopt, darkWindow, lightText, true},
        {std::nullopt, lightWindow, darkText, false},
        {std::nullopt, QColor(Qt::gray), QColor(Qt::gray), false},
    };
    for (const auto& c : cases) {
        // In the trace, -1 stands for a portal that gave no answer.
        SCOPED_TRACE(testing::Message()
                     << (c.portal ? int(*c.portal) : -1) << " " << c.window.name().toStdString());
        EXPECT_EQ(systemPrefersDark(c.portal, c.window, c.text), c.dark);
    }
}

} // namespace
} // namespace brixo
