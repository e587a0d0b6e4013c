/*
 * Keeps one flag, whether the desktop looks dark, up to date from two sources. The application
 * palette gives an answer at once; the portal's reply comes later over D-Bus and overrides it when
 * it states a preference. Palette events, the reply and the portal's change signal all end in
 * update(), which weighs both sources again and signals only a real change.
 */
#include "core/theme/system_brightness.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace brixo {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

} // namespace

// Unwraps however many variant layers there are, then takes only int or uint from 0 to 2. The type
// check is needed because toUInt() would also convert a string such as "1"; a 3 fails the range
// check.
std::optional<PortalColorScheme> portalColorScheme(const QVariant& value) {
    QVariant inner = value;
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    bool isNumber = false;
    const uint number = inner.toUInt(&isNumber);
    const bool isInteger =
        inner.metaType() == QMetaType::fromType<uint>() || inner.metaType() == QMetaType::fromType<int>();
    if (!isInteger || !isNumber || number > uint(PortalColorScheme::preferLight))
        return std::nullopt;
    return PortalColorScheme(number);
}

// A missing value and noPreference both fall through to the palette. Equal lightness counts as
// light.
bool systemPrefersDark(std::optional<PortalColorScheme> portal, const QColor& window,
                       const QColor& windowText) {
    if (portal == PortalColorScheme::preferDark)
        return true;
    if (portal == PortalColorScheme::preferLight)
        return false;
    return window.lightness() < windowText.lightness();
}

SystemBrightness::SystemBrightness(QObject* parent)
    : QObject(parent) {
    // A filter on the application object also sees other objects' events, hence the check of
    // watched in eventFilter().
    qApp->installEventFilter(this);
    // Runs before anyone can connect to darkChanged, so an owner must read dark() once after
    // construction.
    update();
    readPortal();
}

bool SystemBrightness::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void SystemBrightness::readPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the read is sent, so that a change in between is not missed.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceNamespace << colorSchemeKey;
    // Asynchronous: a desktop without the portal must not hold up the start.
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &SystemBrightness::portalRead);
}

void SystemBrightness::portalRead(QDBusPendingCallWatcher* call) {
    // Deferred, because this runs inside the watcher's own signal.
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError())
        return;
    // An unusable value clears the earlier choice and leaves the decision to the palette; an error
    // reply leaves it untouched.
    m_portal = portalColorScheme(QVariant::fromValue(reply.value()));
    update();
}

void SystemBrightness::portalSettingChanged(const QString& group, const QString& key,
                                            const QDBusVariant& value) {
    // The portal sends this signal for its other settings too.
    if (group != appearanceNamespace || key != colorSchemeKey)
        return;
    m_portal = portalColorScheme(QVariant::fromValue(value));
    update();
}

void SystemBrightness::update() {
    const QPalette palette = QGuiApplication::palette();
    const bool dark =
        systemPrefersDark(m_portal, palette.color(QPalette::Window), palette.color(QPalette::WindowText));
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged(dark);
}

} // namespace brixo
