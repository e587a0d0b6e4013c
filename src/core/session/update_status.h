#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace brixo {

enum class UpdateStatus {
    idle,
    checking,
    available,
    upToDate,
    downloading,
    ready,
    installing,
    installed,
    error
};

// The status as the logs and the resume on return name it: the enumerator's own name.
[[nodiscard]] QString updateStatusName(UpdateStatus status);

// What resuming asks of the update process when the window comes back.
class UpdateResume {
public:
    virtual ~UpdateResume() = default;
    [[nodiscard]] virtual QString statusName() const = 0;
    virtual void resumeAfterBackground() = 0;
};

// What the shell reads of the update checker: its status and the flag that the update dialog was shown
// for the current check (each new check clears it); what the settings show of it and ask of it.
class UpdateStatusSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual UpdateStatus status() const = 0;
    [[nodiscard]] virtual bool dialogShown() const = 0;
    virtual void markDialogShown() = 0;
    // The download's share from 0 to 1.
    [[nodiscard]] virtual double progress() const { return 0.0; }
    // The version the update manifest offers, empty without one.
    [[nodiscard]] virtual QString latestVersion() const { return {}; }
    [[nodiscard]] virtual QString errorText() const { return {}; }
    virtual void requestCheck() {}
    virtual void requestCancelDownload() {}
    virtual void requestInstall() {}
    // After the setting was stored.
    virtual void setAutoUpdateEnabled(bool) {}

signals:
    void statusChanged();
    // Any change of the status, progress, manifest or error.
    void detailsChanged();
};

} // namespace brixo
