#pragma once

#include <QCoroTask>
#include <QObject>
#include <exception>
#include <functional>

namespace brixo {

// What every editor with a background save shares: busy while the write runs, then saved(message) or
// failed(message). The editor gives the message of a failure, the one of a success (none unless it shows
// one) and what a save that went through changes.
class SavingForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // The message a failed write shows.
    using FailureText = std::function<QString(const std::exception_ptr&)>;
    // The write of one save; a throw is its failure.
    using Write = std::function<QCoro::Task<>()>;

    [[nodiscard]] bool busy() const { return m_busy; }

signals:
    void busyChanged();
    void saved(const QString& message);
    void failed(const QString& message);

protected:
    SavingForm(FailureText failureText, QObject* parent);

    // Busy while the write runs; then, unless the editor is gone, not busy and failed(message) with the
    // values kept, or takeSavedValues() and saved(savedMessage()). A save forgotten meanwhile only ends its
    // busy state.
    [[nodiscard]] QCoro::Task<> runSave(Write write);
    // The running save reports nothing when it ends: the editor shows other values now.
    void forgetRunningSave() { ++m_saveRound; }
    // A save went through: the saved values are the new starting point, and closing asks nothing.
    virtual void takeSavedValues() = 0;
    // What a save that went through tells the user; empty where closing the editor says enough.
    [[nodiscard]] virtual QString savedMessage() const { return {}; }

private:
    void setBusy(bool busy);

    FailureText m_failureText;
    bool m_busy = false;
    int m_saveRound = 0;
};

} // namespace brixo
