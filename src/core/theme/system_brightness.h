#pragma once

#include <QColor>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>
#include <optional>

class QDBusPendingCallWatcher;

namespace brixo {

// The desktop's choice through the freedesktop settings portal ("org.freedesktop.appearance",
// "color-scheme"): 0 no preference, 1 prefer dark, 2 prefer light.
enum class PortalColorScheme : uint { noPreference = 0, preferDark = 1, preferLight = 2 };

// The portal's value out of a Read reply or a SettingChanged argument, which wrap it in one or two D-Bus
// variants; nothing for any other value.
[[nodiscard]] std::optional<PortalColorScheme> portalColorScheme(const QVariant& value);

// Whether the "system" theme mode shows dark: the portal's choice when it makes one, else the platform
// palette, which is dark when its window is darker than the text drawn on it.
[[nodiscard]] bool systemPrefersDark(std::optional<PortalColorScheme> portal, const QColor& window,
                                     const QColor& windowText);

// Follows the desktop's brightness: the settings portal over the session bus where there is one, and the
// application palette's changes.
class SystemBrightness : public QObject {
    Q_OBJECT

public:
    explicit SystemBrightness(QObject* parent = nullptr);

    [[nodiscard]] bool dark() const { return m_dark; }

signals:
    void darkChanged(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void readPortal();
    void portalRead(QDBusPendingCallWatcher* call);
    void update();

    std::optional<PortalColorScheme> m_portal;
    bool m_dark = false;
};

} // namespace brixo
