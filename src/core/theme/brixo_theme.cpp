/*
 * Works out from a chosen mode and the desktop's brightness which of two colour tables is in
 * force. Both setters go through update(), which drops repeats. Bindings learn of the rest by
 * signal.
 */
#include "core/theme/brixo_theme.h"

#include <QQmlEngine>

namespace brixo {

BrixoTheme::BrixoTheme(QObject* parent)
    : QObject(parent) {}

BrixoTheme* BrixoTheme::instance() {
    static auto* const theme = new BrixoTheme;
    return theme;
}

BrixoTheme* BrixoTheme::create(QQmlEngine*, QJSEngine*) {
    auto* theme = instance();
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void BrixoTheme::setMode(const QString& setting) {
    update(themeModeFromSetting(setting), m_systemDark);
}

void BrixoTheme::setSystemDark(bool dark) {
    update(m_mode, dark);
}

bool BrixoTheme::dark() const {
    return m_mode == ThemeMode::dark || (m_mode == ThemeMode::system && m_systemDark);
}

const ColorScheme& BrixoTheme::scheme() const {
    return dark() ? darkColorScheme() : lightColorScheme();
}

void BrixoTheme::update(ThemeMode mode, bool systemDark) {
    if (mode == m_mode && systemDark == m_systemDark)
        return;
    // Taken before the fields change, since dark() reads them; after the assignments the old
    // result could no longer be compared.
    const bool wasDark = dark();
    m_mode = mode;
    m_systemDark = systemDark;
    emit modeChanged();
    if (dark() != wasDark)
        emit colorsChanged();
}

} // namespace brixo
