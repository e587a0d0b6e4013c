/*
 * Holds the operation mode in memory and offers it to C++ as an enum and to QML as a name. The
 * three public setters all lead to one private method, which alone writes the member and emits the
 * signal.
 */
#pragma once

#include "network/commands/sync_operation_mode.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The operation mode of this PC for this run.
class SyncModeNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")
    Q_PROPERTY(QString modeName READ modeName NOTIFY modeChanged)

public:
    using QObject::QObject;

    [[nodiscard]] SyncOperationMode mode() const { return m_mode; }
    [[nodiscard]] QString modeName() const { return syncOperationModeName(m_mode); }
    Q_INVOKABLE void setLocalMode() { setMode(SyncOperationMode::local); }
    Q_INVOKABLE void setServerMode() { setMode(SyncOperationMode::server); }
    Q_INVOKABLE void setClientMode() { setMode(SyncOperationMode::client); }

signals:
    void modeChanged();

private:
    void setMode(SyncOperationMode mode);

    // Nothing is read from the stored settings here, so a new notifier starts as local.
    SyncOperationMode m_mode = SyncOperationMode::local;
};

} // namespace brixo
