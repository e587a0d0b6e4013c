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
// for the current check (each new check clears it).
class UpdateStatusSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual UpdateStatus status() const = 0;
    [[nodiscard]] virtual bool dialogShown() const = 0;
    virtual void markDialogShown() = 0;

signals:
    void statusChanged();
};

// The update checker until one exists, for the shell and the resume alike: idle for the whole run, unless
// a test sets a status; there is no download to resume.
class MemoryUpdateStatus : public UpdateStatusSource, public UpdateResume {
    Q_OBJECT

public:
    using UpdateStatusSource::UpdateStatusSource;

    [[nodiscard]] UpdateStatus status() const override { return m_status; }
    [[nodiscard]] QString statusName() const override { return updateStatusName(m_status); }
    void resumeAfterBackground() override {}
    [[nodiscard]] bool dialogShown() const override { return m_dialogShown; }
    void markDialogShown() override { m_dialogShown = true; }
    // A new check clears the shown flag.
    void startCheck();
    void setStatus(UpdateStatus status);

private:
    UpdateStatus m_status = UpdateStatus::idle;
    bool m_dialogShown = false;
};

} // namespace brixo
