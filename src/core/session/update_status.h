#pragma once

#include <QObject>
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

// The update checker until one exists: idle for the whole run, unless a test sets a status.
class MemoryUpdateStatus : public UpdateStatusSource {
    Q_OBJECT

public:
    using UpdateStatusSource::UpdateStatusSource;

    [[nodiscard]] UpdateStatus status() const override { return m_status; }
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
