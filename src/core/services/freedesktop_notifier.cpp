/*
 * Sends notices as asynchronous D-Bus calls and turns error replies into exceptions, which the
 * awaiting caller receives. The factory at the end picks this notifier or the log one by asking
 * the bus once.
 */
#include "core/services/freedesktop_notifier.h"

#include "core/services/log_desktop_notifier.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <stdexcept>

namespace brixo {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

// The service's name is also its interface name, so it is passed twice.
QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(service, path, service, method);
}

// An error reply does not throw by itself; it is checked here so that a failed call cannot pass
// for a shown notice.
QCoro::Task<QDBusMessage> callChecked(QDBusMessage message) {
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message);
    QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error(
            (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    co_return reply;
}

} // namespace

bool FreedesktopNotifier::isAvailable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The order matters: the interface pointer is tested before use. A failed query yields false,
    // which leads to the log notifier.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value();
}

QCoro::Task<> FreedesktopNotifier::initialize() {
    co_await callChecked(methodCall(QStringLiteral("GetServerInformation")));
}

QCoro::Task<> FreedesktopNotifier::show(DesktopNotice notice) {
    QDBusMessage message = methodCall(QStringLiteral("Notify"));
    // The platform has no channels: the channel travels as a hint for servers that group by it.
    const QVariantMap hints{{QStringLiteral("x-brixo-channel"), notice.channelName}};
    // The order and types form the method's signature, hence the cast to unsigned. The id goes in
    // as the notice to replace, and -1 leaves the display time to the server.
    message << QStringLiteral("Brixo") << static_cast<uint>(notice.id) << QString() << notice.title
            << notice.body << QStringList() << hints << -1;
    co_await callChecked(std::move(message));
}

std::unique_ptr<DesktopNotifier> makeDesktopNotifier() {
    // Decided at creation: a service that starts later is not picked up by the notifier already
    // made.
    if (FreedesktopNotifier::isAvailable())
        return std::make_unique<FreedesktopNotifier>();
    return std::make_unique<LogDesktopNotifier>();
}

} // namespace brixo
