/*
 * Lets a client PC choose a server, either a discovered one or a typed address, and connects to
 * it. Both ways end in a DiscoveredServer that runs through attempt(), with m_connecting blocking
 * a second start. A thrown failure is handled in attempt(), while the connection's own success or
 * error arrives in clientStateChanged(), which stores the client mode and reports to the route.
 * start() has to run first, as it listens to the client and begins discovery.
 */
#include "features/auth/client_setup_page_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "core/session/sync_mode_notifier.h"
#include "features/auth/startup_services.h"

#include <QTimer>

namespace brixo {

namespace {

// The whole text must be a number within the limits, both included: with 0 to 255, "255" passes,
// while "256", "1a" and an empty text give nullopt.
std::optional<int> wholeNumber(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

// Returns the message for the first problem found, or nullopt for a valid address. "1.2.3:80"
// splits into host "1.2.3" and port "80" and is refused for its three octets before the port is
// looked at.
std::optional<QString> validateIpInput(const AppLocalizations& texts, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return texts.validationHostRequired();
    QString host = trimmed;
    std::optional<QString> port;
    if (trimmed.contains(QLatin1Char(':'))) {
        const QStringList parts = trimmed.split(QLatin1Char(':'));
        // More than one colon, as in an IPv6 address, gives three or more parts and is refused.
        if (parts.size() != 2)
            return texts.sFormatoInvalidoUsaIpPuerto();
        host = parts[0].trimmed();
        port = parts[1].trimmed();
    }
    if (host.isEmpty())
        return texts.sFaltaLaDireccionIp();
    const QStringList octets = host.split(QLatin1Char('.'));
    if (octets.size() != 4)
        return texts.sLaIpDebeTener4OctetosEj192();
    // split keeps empty parts, so "1..2.3" has four octets and is refused here for the empty one.
    for (const QString& octet : octets)
        if (!wholeNumber(octet, 0, 255))
            return QStringLiteral("Octeto inválido: \"%1\". Debe estar entre 0 y 255").arg(octet);
    // A colon with nothing after it gives an empty port, which is refused too, while an address
    // without a colon passes.
    if (port && !wholeNumber(*port, 1, 65535))
        return texts.sPuertoInvalidoDebeEstarEntre1Y65535();
    return std::nullopt;
}

ClientSetupPageModel::ClientSetupPageModel(QObject* parent)
    : StartupPageModel(parent)
    , m_addressMessage(validateIpInput(currentL10n(), {})) {}

// The services are the timer's context, so the call is dropped if they are destroyed first.
ClientSetupPageModel::~ClientSetupPageModel() {
    // Stopped once the page is gone, not while it is still being taken down.
    if (StartupServices* services = this->services())
        QTimer::singleShot(0, services, [services] { services->discovery.stopDiscovery(); });
}

void ClientSetupPageModel::start() {
    m_deviceName = services()->settings.clientName().value_or(QString());
    emit changed();
    connect(&services()->client, &SyncClientControl::stateChanged, this, &ClientSetupPageModel::clientStateChanged);
    connect(&services()->discovery, &ServerDiscovery::serversChanged, this, &ClientSetupPageModel::serversChanged);
    // Started after the connections, so no change is missed; the signal below shows servers
    // already known.
    services()->discovery.startDiscovery();
    emit serversChanged();
}

void ClientSetupPageModel::setDeviceName(const QString& name) {
    m_deviceName = name;
    emit changed();
}

void ClientSetupPageModel::setServerAddress(const QString& address) {
    m_serverAddress = address;
    m_addressMessage = validateIpInput(currentL10n(), address);
    emit changed();
}

void ClientSetupPageModel::setManual(bool manual) {
    m_manual = manual;
    emit changed();
}

bool ClientSetupPageModel::connected() const {
    return services() && services()->client.state() == SyncClientState::connected;
}

QString ClientSetupPageModel::connectedServerName() const {
    const auto server = services() ? services()->client.connectedServer() : std::nullopt;
    return server ? server->name : QStringLiteral("Servidor");
}

QVariantList ClientSetupPageModel::servers() const {
    QVariantList list;
    if (!services())
        return list;
    for (const DiscoveredServer& server : services()->discovery.servers())
        list.append(QVariantMap{{QStringLiteral("name"), server.name},
                                {QStringLiteral("address"), server.address},
                                {QStringLiteral("port"), server.port}});
    return list;
}

void ClientSetupPageModel::connectToDiscovered(int index) {
    if (!services() || m_connecting)
        return;
    // The list may have changed since the view read it, so the index is checked against the
    // current one.
    const std::vector<DiscoveredServer> found = services()->discovery.servers();
    if (index < 0 || index >= static_cast<int>(found.size()))
        return;
    spawn(attempt(this, *services(), found[static_cast<std::size_t>(index)], m_deviceName));
}

void ClientSetupPageModel::connectToTyped() {
    if (!services() || m_connecting)
        return;
    const QString text = m_serverAddress.trimmed();
    m_addressMessage = validateIpInput(currentL10n(), text);
    emit changed();
    if (m_addressMessage)
        return;
    DiscoveredServer server;
    server.address = text;
    if (text.contains(QLatin1Char(':'))) {
        // The text has passed validation, so it holds exactly one colon and a port that toInt()
        // can read; without a colon the port keeps its initial value.
        server.address = text.section(QLatin1Char(':'), 0, 0).trimmed();
        server.port = text.section(QLatin1Char(':'), 1).trimmed().toInt();
    }
    server.name = QStringLiteral("Servidor (%1:%2)").arg(server.address).arg(server.port);
    spawn(attempt(this, *services(), std::move(server), m_deviceName));
}

QCoro::Task<> ClientSetupPageModel::attempt(QPointer<ClientSetupPageModel> self, StartupServices& services,
                                            DiscoveredServer server, QString deviceName) {
    self->m_connecting = true;
    self->m_errorMessage.clear();
    emit self->changed();
    std::exception_ptr failure;
    try {
        // A blank name keeps the one stored before.
        const QString name = deviceName.trimmed();
        if (!name.isEmpty())
            co_await services.settings.setClientName(name);
        co_await services.client.connectToServer(std::move(server));
    } catch (...) {
        failure = std::current_exception();
    }
    // Without a failure m_connecting stays set, as clientStateChanged() may still report an error
    // of the connection.
    if (!self || !failure)
        co_return;
    self->m_errorMessage = friendlyErrorMessage(currentL10n(), failure);
    self->m_connecting = false;
    emit self->changed();
}

void ClientSetupPageModel::clientStateChanged() {
    const SyncClientState state = services()->client.state();
    if (state == SyncClientState::connected && !m_reported) {
        // Without a known server nothing is marked as reported, so a later change can still do it.
        if (const std::optional<DiscoveredServer> server = services()->client.connectedServer()) {
            m_reported = true;
            spawn(services()->settings.setClientMode(*server));
            report(QStringLiteral("onConnected"), true);
        }
    } else if (state == SyncClientState::error && m_connecting) {
        // Clearing it lets the user try again; an error while no attempt runs does not get here.
        m_connecting = false;
        m_errorMessage = currentL10n().sErrorDeConexionConElServidor();
    }
    emit changed();
}

void ClientSetupPageModel::back() {
    if (!services())
        return;
    services()->mode.setLocalMode();
    closePage();
}

} // namespace brixo
