#pragma once

#include "features/sync_mode/connected_devices_model.h"
#include "network/server/sync_server.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class SyncSettingsControl;

// The sync status screen's values: the server's state as of its last refresh, the name it is known by, the
// values read when the screen is shown (addresses, version, size of the data file) and the devices
// connected. While the server runs a one-second tick moves the uptime and the devices' times, and reads the
// traffic counters and the file's size (its write-ahead log included) again.
class SyncModeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("core/session/session_services.h")
    Q_PROPERTY(brixo::SyncServer* syncServer READ syncServer WRITE setSyncServer NOTIFY syncServerChanged)
    Q_PROPERTY(brixo::SyncSettingsControl* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    // The data file whose size shows; this PC's own when not set.
    Q_PROPERTY(QString databaseFile READ databaseFile WRITE setDatabaseFile NOTIFY databaseFileChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    // The connected devices are listed: the server runs and has its clients stream.
    Q_PROPERTY(bool listsDevices READ listsDevices NOTIFY stateChanged)
    Q_PROPERTY(QString localServerName READ localServerName NOTIFY nameChanged)
    Q_PROPERTY(QString nameText READ nameText NOTIFY nameChanged)
    Q_PROPERTY(QString ipText READ ipText NOTIFY loadedChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY loadedChanged)
    Q_PROPERTY(QString databaseSizeText READ databaseSizeText NOTIFY loadedChanged)
    Q_PROPERTY(QString portText READ portText NOTIFY stateChanged)
    Q_PROPERTY(QString clientsText READ clientsText NOTIFY stateChanged)
    Q_PROPERTY(QString operationsText READ operationsText NOTIFY stateChanged)
    Q_PROPERTY(QString sentText READ sentText NOTIFY stateChanged)
    Q_PROPERTY(QString receivedText READ receivedText NOTIFY stateChanged)
    Q_PROPERTY(QString uptimeText READ uptimeText NOTIFY ticked)
    Q_PROPERTY(bool ticking READ ticking NOTIFY stateChanged)
    Q_PROPERTY(brixo::ConnectedDevicesModel* devices READ devices CONSTANT)

public:
    explicit SyncModeModel(QObject* parent = nullptr);
    ~SyncModeModel() override;

    [[nodiscard]] SyncServer* syncServer() const { return m_server; }
    void setSyncServer(SyncServer* server);
    [[nodiscard]] SyncSettingsControl* settings() const { return m_settings; }
    void setSettings(SyncSettingsControl* settings);
    [[nodiscard]] QString databaseFile() const { return m_databaseFile; }
    void setDatabaseFile(const QString& file);

    [[nodiscard]] bool running() const;
    [[nodiscard]] bool listsDevices() const;
    [[nodiscard]] QString localServerName() const;
    [[nodiscard]] QString nameText() const;
    [[nodiscard]] QString ipText() const { return m_ip; }
    [[nodiscard]] QString versionText() const { return m_version; }
    [[nodiscard]] QString databaseSizeText() const { return m_databaseSize; }
    [[nodiscard]] QString portText() const;
    [[nodiscard]] QString clientsText() const;
    [[nodiscard]] QString operationsText() const;
    [[nodiscard]] QString sentText() const;
    [[nodiscard]] QString receivedText() const;
    [[nodiscard]] QString uptimeText() const;
    [[nodiscard]] bool ticking() const { return m_tick.isActive(); }
    [[nodiscard]] ConnectedDevicesModel* devices() { return &m_devices; }

    // Reads the addresses, the version and the file's size; the screen calls it when it shows.
    Q_INVOKABLE void load();
    Q_INVOKABLE void start();
    Q_INVOKABLE void restart();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void disconnectClient(const QString& connectionId);
    // One step of the tick, as the timer takes it.
    void tick();

signals:
    void syncServerChanged();
    void settingsChanged();
    void databaseFileChanged();
    void stateChanged();
    void nameChanged();
    void loadedChanged();
    void ticked();
    // A start or restart failed, with its text.
    void failed(const QString& message);
    void deviceDisconnected(const QString& message);

private:
    [[nodiscard]] SyncServerState state() const;
    [[nodiscard]] QString readDatabaseSize() const;
    void followState();
    void followClients();
    // Starts the server, or restarts it when again.
    QCoro::Task<> launch(bool again);

    QPointer<SyncServer> m_server;
    QPointer<SyncSettingsControl> m_settings;
    QString m_databaseFile;
    QString m_ip;
    QString m_version;
    QString m_databaseSize;
    QTimer m_tick;
    ConnectedDevicesModel m_devices;
    QMetaObject::Connection m_clientsConnection;
    std::optional<QDateTime> m_tickingSince;
};

} // namespace brixo
