#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>

namespace brixo {

class SyncModeNotifier;
class SyncServerControl;

// What the factory reset acts on, in the order it acts; owned by the application scope.
struct FactoryResetSteps {
    // The audited sign-out of the signed-in user.
    std::function<QCoro::Task<>()> signOut;
    SyncServerControl& server;
    SyncModeNotifier& mode;
    // The whole data deletion; raises the general failure.
    std::function<QCoro::Task<>()> deleteAllData;
    // After a deletion: the cleared preferences read again and the currency list rebuilt.
    std::function<void()> reload;
};

// Takes this PC out of service and back to a new installation: sign-out, sync server stopped, local mode,
// then every table, file and preference deleted. The order matters: the sign-out's audit entry goes with the
// wipe, and no client is served while the tables empty.
class FactoryReset : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    enum State { Idle, Busy, Failed };
    Q_ENUM(State)

    explicit FactoryReset(FactoryResetSteps steps, QObject* parent = nullptr);

    // Fails with the first failed step's error, which then is the state; the steps done before it stay done.
    [[nodiscard]] QCoro::Task<> run();

    [[nodiscard]] int state() const { return m_state; }
    // The failure's text while failed, else empty.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] std::exception_ptr error() const { return m_error; }

signals:
    void stateChanged();

private:
    void setState(State state, std::exception_ptr error = {});

    FactoryResetSteps m_steps;
    State m_state = Idle;
    std::exception_ptr m_error;
};

} // namespace brixo
