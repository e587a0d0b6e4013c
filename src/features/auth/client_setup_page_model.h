#pragma once

#include "core/session/session_services.h"
#include "features/auth/startup_page_model.h"

#include <QCoroTask>
#include <QVariantList>
#include <optional>

namespace brixo {

class AppLocalizations;

// The message for a typed server address ("IPv4" or "IPv4:port"), or none when it is valid.
[[nodiscard]] std::optional<QString> validateIpInput(const AppLocalizations& texts, const QString& text);

// Connects a client PC to a discovered or typed server under this device's name. Only the device name is
// stored before an attempt; the server and client mode only once the connection stands.
class ClientSetupPageModel : public StartupPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY changed)
    Q_PROPERTY(QString serverAddress READ serverAddress WRITE setServerAddress NOTIFY changed)
    Q_PROPERTY(bool manual READ manual WRITE setManual NOTIFY changed)
    Q_PROPERTY(QString addressMessage READ addressMessage NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(QString connectedServerName READ connectedServerName NOTIFY changed)
    Q_PROPERTY(QVariantList servers READ servers NOTIFY serversChanged)

public:
    explicit ClientSetupPageModel(QObject* parent = nullptr);
    ~ClientSetupPageModel() override;

    [[nodiscard]] QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString& name);
    [[nodiscard]] QString serverAddress() const { return m_serverAddress; }
    void setServerAddress(const QString& address);
    [[nodiscard]] bool manual() const { return m_manual; }
    void setManual(bool manual);
    [[nodiscard]] QString addressMessage() const { return m_addressMessage.value_or(QString()); }
    [[nodiscard]] bool connecting() const { return m_connecting; }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool connected() const;
    [[nodiscard]] QString connectedServerName() const;
    // Each server as {name, address, port}.
    [[nodiscard]] QVariantList servers() const;

    Q_INVOKABLE void connectToDiscovered(int index);
    Q_INVOKABLE void connectToTyped();
    Q_INVOKABLE void back();

signals:
    void changed();
    void serversChanged();

protected:
    void start() override;

private:
    static QCoro::Task<> attempt(QPointer<ClientSetupPageModel> self, StartupServices& services,
                                 DiscoveredServer server, QString deviceName);
    void clientStateChanged();

    QString m_deviceName;
    QString m_serverAddress;
    bool m_manual = false;
    std::optional<QString> m_addressMessage;
    bool m_connecting = false;
    bool m_reported = false;
    QString m_errorMessage;
};

} // namespace brixo
