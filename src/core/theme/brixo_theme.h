/*
 * Gives QML and C++ one shared object to read colours and fonts from. A colour getter asks
 * scheme() at each call, which picks the light or dark table by dark(), so no colour is held here
 * and a switch of brightness copies nothing. The state is two fields, the mode and the desktop's
 * brightness; both setters pass through update(), whose two signals tell bindings what to read
 * again. Fonts do not depend on either field and are constant properties. A new colour role needs
 * a field in ColorScheme, a value in both tables, a getter and a property notified by
 * colorsChanged.
 */
#pragma once

#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The one theme object: the colour roles of the active brightness and the type scale. The shell sets
// mode from the "themeMode" setting and systemDark from the desktop (SystemBrightness); light until told.
class BrixoTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY colorsChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY colorsChanged)
    Q_PROPERTY(QColor navigationInactive READ navigationInactive NOTIFY colorsChanged)
    Q_PROPERTY(QFont displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(QFont displayMedium READ displayMedium CONSTANT)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(QFont titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(QFont titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(QFont labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(QFont labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(QFont labelSmall READ labelSmall CONSTANT)

public:
    // Made on the first call and kept until the process ends. C++ callers and QML get the same
    // object, so a mode set on one side shows on the other.
    [[nodiscard]] static BrixoTheme* instance();
    // The factory through which the QML engine gets the singleton. It returns instance() marked as
    // owned by C++; without that mark the engine could delete an object that C++ code still uses.
    // Both parameters are ignored.
    [[nodiscard]] static BrixoTheme* create(QQmlEngine*, QJSEngine*);

    // Gives the name of the mode in force, not the text last set: after setMode("Dark"), which
    // matches no name exactly, this returns "system".
    [[nodiscard]] QString mode() const { return themeModeName(m_mode); }
    // Text that names no mode does not fail but selects the system mode. The stored desktop
    // brightness stays as it is.
    void setMode(const QString& setting);
    [[nodiscard]] bool systemDark() const { return m_systemDark; }
    // Stored in every mode, so a later return to the system mode shows the last reported
    // brightness at once. In light or dark mode a new value emits modeChanged but alters no
    // colour.
    void setSystemDark(bool dark);
    // An explicit mode wins over the desktop: light with systemDark true gives false, while system
    // with systemDark true gives true.
    [[nodiscard]] bool dark() const;
    [[nodiscard]] QString fontFamily() const { return brixoFontFamily(); }
    // Refers to one of two static tables, so the reference stays valid after a switch but goes on
    // showing the old brightness. Call again after colorsChanged instead of keeping it.
    [[nodiscard]] const ColorScheme& scheme() const;

    // The colour getters return a copy of the entry in force at the time of the call. C++ code
    // that stores one must read it again on colorsChanged; QML bindings do so through NOTIFY.
    [[nodiscard]] QColor primary() const { return scheme().primary; }
    [[nodiscard]] QColor onPrimary() const { return scheme().onPrimary; }
    [[nodiscard]] QColor primaryContainer() const { return scheme().primaryContainer; }
    [[nodiscard]] QColor onPrimaryContainer() const { return scheme().onPrimaryContainer; }
    [[nodiscard]] QColor secondary() const { return scheme().secondary; }
    [[nodiscard]] QColor onSecondary() const { return scheme().onSecondary; }
    [[nodiscard]] QColor secondaryContainer() const { return scheme().secondaryContainer; }
    [[nodiscard]] QColor onSecondaryContainer() const { return scheme().onSecondaryContainer; }
    [[nodiscard]] QColor tertiary() const { return scheme().tertiary; }
    [[nodiscard]] QColor onTertiary() const { return scheme().onTertiary; }
    [[nodiscard]] QColor tertiaryContainer() const { return scheme().tertiaryContainer; }
    [[nodiscard]] QColor onTertiaryContainer() const { return scheme().onTertiaryContainer; }
    [[nodiscard]] QColor error() const { return scheme().error; }
    [[nodiscard]] QColor onError() const { return scheme().onError; }
    [[nodiscard]] QColor errorContainer() const { return scheme().errorContainer; }
    [[nodiscard]] QColor onErrorContainer() const { return scheme().onErrorContainer; }
    [[nodiscard]] QColor surface() const { return scheme().surface; }
    [[nodiscard]] QColor onSurface() const { return scheme().onSurface; }
    [[nodiscard]] QColor surfaceDim() const { return scheme().surfaceDim; }
    [[nodiscard]] QColor surfaceBright() const { return scheme().surfaceBright; }
    [[nodiscard]] QColor surfaceContainerLowest() const { return scheme().surfaceContainerLowest; }
    [[nodiscard]] QColor surfaceContainerLow() const { return scheme().surfaceContainerLow; }
    [[nodiscard]] QColor surfaceContainer() const { return scheme().surfaceContainer; }
    [[nodiscard]] QColor surfaceContainerHigh() const { return scheme().surfaceContainerHigh; }
    [[nodiscard]] QColor surfaceContainerHighest() const { return scheme().surfaceContainerHighest; }
    [[nodiscard]] QColor onSurfaceVariant() const { return scheme().onSurfaceVariant; }
    [[nodiscard]] QColor outline() const { return scheme().outline; }
    [[nodiscard]] QColor outlineVariant() const { return scheme().outlineVariant; }
    [[nodiscard]] QColor shadow() const { return scheme().shadow; }
    [[nodiscard]] QColor scrim() const { return scheme().scrim; }
    [[nodiscard]] QColor inverseSurface() const { return scheme().inverseSurface; }
    [[nodiscard]] QColor onInverseSurface() const { return scheme().onInverseSurface; }
    [[nodiscard]] QColor inversePrimary() const { return scheme().inversePrimary; }
    [[nodiscard]] QColor surfaceTint() const { return scheme().surfaceTint; }
    [[nodiscard]] QColor navigationInactive() const { return scheme().navigationInactive; }
    // The font getters build a new QFont at each call. Their properties are CONSTANT, so a style
    // that came to depend on the mode would need a notifying signal, or bindings would keep the
    // old font.
    [[nodiscard]] QFont displayLarge() const { return textStyle(TextStyle::displayLarge); }
    [[nodiscard]] QFont displayMedium() const { return textStyle(TextStyle::displayMedium); }
    [[nodiscard]] QFont headlineMedium() const { return textStyle(TextStyle::headlineMedium); }
    [[nodiscard]] QFont titleLarge() const { return textStyle(TextStyle::titleLarge); }
    [[nodiscard]] QFont titleMedium() const { return textStyle(TextStyle::titleMedium); }
    [[nodiscard]] QFont bodyLarge() const { return textStyle(TextStyle::bodyLarge); }
    [[nodiscard]] QFont bodyMedium() const { return textStyle(TextStyle::bodyMedium); }
    [[nodiscard]] QFont labelLarge() const { return textStyle(TextStyle::labelLarge); }
    [[nodiscard]] QFont labelMedium() const { return textStyle(TextStyle::labelMedium); }
    [[nodiscard]] QFont labelSmall() const { return textStyle(TextStyle::labelSmall); }

signals:
    // Serves both mode and systemDark, so it also comes when just one of them has changed.
    void modeChanged();
    // Serves dark and the colour roles together, and is sent only when dark() flips. Going from
    // system to dark on a dark desktop sends modeChanged alone.
    void colorsChanged();

private:
    // Private so that the QML engine can't default-construct a second object and has to use
    // create().
    explicit BrixoTheme(QObject* parent = nullptr);
    // Takes both values, so each setter passes its own and the current other one. Both are stored
    // before a signal goes out, so a slot that reads the theme sees the new state.
    void update(ThemeMode mode, bool systemDark);

    ThemeMode m_mode = ThemeMode::system;
    bool m_systemDark = false;
};

} // namespace brixo
