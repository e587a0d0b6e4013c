#pragma once

#include "core/session/session_services.h"

#include <memory>

class QSettings;

namespace brixo {

class AuditService;

// This PC's own sync preferences, kept in its preference store (QSettings, organisation and application
// "brixo") rather than in the replicated database: the names it shows as a server and as a client, its
// device id, and the last mode and server chosen. Every write is read back and published.
class SyncSettingsNotifier final : public SyncSettingsControl {
    Q_OBJECT

public:
    // settingsFile: an INI file in place of the user's store.
    explicit SyncSettingsNotifier(AuditService& audit, QString settingsFile = {}, QObject* parent = nullptr);
    ~SyncSettingsNotifier() override;

    // Opens the store and reads the settings. Every setter opens it first when this has not run, so no
    // write is skipped.
    void load();
    [[nodiscard]] bool isLoaded() const { return m_store != nullptr; }

    QCoro::Task<> clearSettings() override;
    [[nodiscard]] QString storedServerUrl() const override;
    // "server", "client" or empty: the mode stored by the last choice, kept across runs.
    [[nodiscard]] QString storedModeName() const;
    QCoro::Task<> setServerMode() override;
    QCoro::Task<> setClientMode(DiscoveredServer server) override;
    QCoro::Task<> setClientName(QString name) override;
    [[nodiscard]] std::optional<QString> clientName() const override { return m_clientName; }
    QCoro::Task<> setLocalServerName(QString name) override;
    [[nodiscard]] std::optional<QString> localServerName() const override { return m_localServerName; }
    QCoro::Task<QString> getOrCreateDeviceId() override;
    [[nodiscard]] std::optional<QString> deviceId() const override { return m_deviceId; }

private:
    enum class SyncMode { none, server, client };

    QSettings& store();
    // Both fail when the store cannot be written; what was written before stays.
    void write(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void writeMode(SyncMode mode);
    void republish();

    AuditService& m_audit;
    QString m_settingsFile;
    std::unique_ptr<QSettings> m_store;
    std::optional<QString> m_localServerName;
    std::optional<QString> m_clientName;
    std::optional<QString> m_deviceId;
};

} // namespace brixo
