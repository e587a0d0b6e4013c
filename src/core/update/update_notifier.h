#pragma once

#include "core/session/update_status.h"
#include "core/update/connectivity_monitor.h"
#include "core/update/update_state.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace brixo {

class UpdateService;

// The application-wide update state and the update process: checks at start-up, periodically and when the
// network comes back; downloads and verifies the installer (by itself when automatic updates are on);
// installs it on request and restarts. No failure leaves an operation: each ends in the error status with a
// text for the user. UI thread.
class UpdateNotifier : public UpdateStatusSource, public UpdateResume {
    Q_OBJECT
    Q_PROPERTY(int status READ statusValue NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool bannerDismissed READ bannerDismissed NOTIFY bannerDismissedChanged)

public:
    // The stored "autoUpdateEnabled" setting, none when there is none.
    using SettingReader = std::function<QCoro::Task<std::optional<QString>>()>;

    UpdateNotifier(UpdateService& service, SettingReader readAutoUpdateSetting,
                   ConnectivityMonitor& connectivity, QObject* parent = nullptr);
    ~UpdateNotifier() override;

    [[nodiscard]] const UpdateState& state() const { return m_state; }
    [[nodiscard]] UpdateStatus status() const override { return m_state.status; }
    [[nodiscard]] QString statusName() const override { return updateStatusName(m_state.status); }
    [[nodiscard]] bool dialogShown() const override { return m_dialogShown; }
    [[nodiscard]] bool bannerDismissed() const { return m_bannerDismissed; }
    [[nodiscard]] bool autoUpdateEnabled() const { return m_autoUpdate; }
    [[nodiscard]] double progress() const override { return m_state.progress; }
    [[nodiscard]] QString errorText() const override { return m_state.error.value_or(QString()); }
    [[nodiscard]] QString latestVersion() const override;
    void requestCheck() override;
    void requestCancelDownload() override { cancelDownload(); }
    void requestInstall() override;

    // Once after the first frame: reads the setting, starts the watchers and, with automatic updates on,
    // checks after a short wait.
    QCoro::Task<> start();
    QCoro::Task<> checkForUpdates();
    QCoro::Task<> downloadUpdate();
    QCoro::Task<> installUpdate();
    QCoro::Task<> relaunch();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void dismissBanner();
    void markDialogShown() override;
    // After the setting was stored: on starts the watchers anew (no check at once); off stops them.
    void setAutoUpdateEnabled(bool on) override;
    void resumeAfterBackground() override;
    QCoro::Task<> resume();

signals:
    void stateChanged();
    void bannerDismissedChanged();

private:
    [[nodiscard]] int statusValue() const { return int(m_state.status); }
    void change(UpdateStateChange change);
    void startWatchers();
    void stopWatchers();
    void setBannerDismissed(bool dismissed);
    // A download that was cancelled reports nothing afterwards.
    void forgetDownload() { ++m_download; }

    UpdateService& m_service;
    SettingReader m_readAutoUpdateSetting;
    ConnectivityMonitor& m_connectivity;
    UpdateState m_state;
    bool m_autoUpdate = true;
    bool m_dialogShown = false;
    bool m_checking = false;
    bool m_bannerDismissed = false;
    bool m_subscribed = false;
    // The start resumed after its notifier went (its scope closed during the read) stops there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    quint64 m_download = 0;
    QTimer m_periodic;
    QMetaObject::Connection m_connectivityConnection;
};

} // namespace brixo
